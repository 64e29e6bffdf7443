#pragma once
// The box calculator, the window the tool starts with.
#include <QMainWindow>
#include <array>
#include <cstdint>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mamekazoe {

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    // Without a host, a window of its own; with one, content of the host from
    // the start (the calculator window's).
    explicit FrmMain(QWidget* host = nullptr);

    // The selected bet family, the index of the selected Opt式別 button.
    std::int16_t selType() const;

private:
    void createControls();
    void createMenus();
    void createConnections();

    void calculate();

    std::array<QRadioButton*, 4> Opt式別{};
    QButtonGroup* m_family = nullptr; // Opt式別 by index
    QLineEdit* TxtLeft = nullptr;
    QLineEdit* Txt金額 = nullptr;
    QPushButton* CmdCalc = nullptr;
    QLabel* LblAns = nullptr;
    QLabel* Lbl総額 = nullptr;

    QAction* MnuFormation = nullptr;
    QAction* MnuMulti = nullptr;
    QAction* MnuCopyPaste = nullptr;
    QAction* MenuVersion = nullptr;
};

} // namespace mamekazoe
