#pragma once
// The box calculator, the window the tool starts with.
#include <QMainWindow>
#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mamekazoe {

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    FrmMain();

    std::int16_t selType() const { return SelType; }

private:
    void createControls();
    void createMenus();
    void createConnections();
    void load();

    void familyClick();
    void calculate();

    std::int16_t SelType = 0;

    std::array<QRadioButton*, 4> Opt式別{};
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
