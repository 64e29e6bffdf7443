#pragma once
// The box calculator, the page the tool starts with.
#include "ui/calculatorpage.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mamekazoe {

class FrmMain : public CalculatorPage {
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);

    // The selected bet family, the index of the selected Opt式別 button.
    std::int16_t selType() const;

protected:
    void calculate() override;

private:
    void createControls();
    void createConnections();

    std::array<QRadioButton*, 4> Opt式別{};
    QButtonGroup* m_family = nullptr; // Opt式別 by index
    QLineEdit* TxtLeft = nullptr;
    QLineEdit* Txt金額 = nullptr;
    QPushButton* CmdCalc = nullptr;
    QLabel* LblAns = nullptr;
    QLabel* Lbl総額 = nullptr;
};

} // namespace mamekazoe
