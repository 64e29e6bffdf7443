#pragma once
// The multi (nagashi) calculator: one or two axis horses against a number
// of other horses, for 馬単 and 3連単, with or without マルチ.
#include "ui/calculatorpage.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mamekazoe {

class FrmMulti : public CalculatorPage {
    Q_OBJECT

public:
    explicit FrmMulti(QWidget* parent = nullptr);

protected:
    void calculate() override;

private:
    void createControls();
    void createConnections();

    void betTypeClick(int index);
    void axisClick(int index);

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
};

} // namespace mamekazoe
