#pragma once
// The formation calculator: up to three columns of ticked horse numbers
// (bracket numbers for 枠連), each distinct ticket counted once.
#include "core/table.h"
#include "ui/calculatorpage.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mamekazoe {

class FrmFormation : public CalculatorPage {
    Q_OBJECT

public:
    explicit FrmFormation(QWidget* parent = nullptr);

    std::int16_t num馬() const { return Num馬; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void calculate() override;

private:
    void createControls();
    void createConnections();
    void setTabOrder();

    void betTypeClick(int index);
    void fieldSizeChange();
    void 枠番();
    void selectAllClick(int column, bool ticked);
    void ClrChkBox();
    void showBoxes(int count);
    void DispClip();
    QString tickedNumbers(int column) const;

    std::int16_t Num馬 = 18;
    mamekazoe::Table Table;

    std::array<QRadioButton*, 5> Opt式別{};
    QButtonGroup* m_betType = nullptr; // Opt式別 by index
    QLineEdit* TxtNum馬 = nullptr;
    QLineEdit* Txt金額 = nullptr;
    std::array<QGroupBox*, 3> Fra馬{};
    // Chk馬[c][k] is box k (1..18) of column c + 1; index 0 is unused.
    std::array<std::array<QCheckBox*, 19>, 3> Chk馬{};
    std::array<QCheckBox*, 3> Chk全選択{};
    QPushButton* CmdCalc = nullptr;
    QLabel* LblAns = nullptr;
    QLabel* Txt総額 = nullptr;
};

} // namespace mamekazoe
