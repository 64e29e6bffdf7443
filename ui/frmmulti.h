#pragma once
// The multi (nagashi) calculator: one or two axis horses against a number
// of other horses, for 馬単 and 3連単, with or without マルチ.
#include <QMainWindow>
#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mamekazoe {

class FrmMulti : public QMainWindow {
    Q_OBJECT

public:
    // Without a host, a window of its own; with one, content of the host from
    // the start (the calculator window's).
    explicit FrmMulti(QWidget* host = nullptr);

private:
    void createControls();
    void createMenus();
    void createConnections();

    void betTypeClick(int index);
    void axisClick(int index);
    void calculate();

    std::array<QRadioButton*, 2> Optマルチ{};
    std::array<QRadioButton*, 2> Opt軸数{};
    QButtonGroup* m_betType = nullptr; // Optマルチ by index
    QButtonGroup* m_axis = nullptr;    // Opt軸数 by index
    QLineEdit* TxtNum馬 = nullptr;
    QLineEdit* Txt金額 = nullptr;
    QCheckBox* Chkマルチ = nullptr;
    QPushButton* CmdCalc = nullptr;
    QLabel* LblAns = nullptr;
    QLabel* Lbl総額 = nullptr;

    QAction* MnuBox = nullptr;
    QAction* MnuFormation = nullptr;
    QAction* MnuCopyPaste = nullptr;
    QAction* MnuVersion = nullptr;
};

} // namespace mamekazoe
