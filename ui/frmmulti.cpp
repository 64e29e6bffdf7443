#include "ui/frmmulti.h"

#include "core/multi.h"
#include "core/numbers.h"
#include "ui/design.h"
#include "ui/message.h"
#include "ui/module1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mamekazoe {
namespace {
// Twips; only the size is used: the window always takes the position of
// the calculator it is opened from.
constexpr CalculatorClient kClient{{0, 0, 4215, 2640}, false};

constexpr CalculatorMenuDesign kMenus{u"他のツール(&E)",
                                      {{u"MnuBox", u"ボックス(&B)", Calculator::Box},
                                       {u"MnuFormation", u"フォーメーション(&F)", Calculator::Formation}},
                                      u"MnuVersion"};

// Twips; the option buttons are placed inside their frames. Table order is
// the focus order.
constexpr DesignRow kDesign[] = {
    {u"Frame1", Kind::Frame, nullptr, u"式別", 120, 120, 1935, 615},
    {u"Optマルチ(0)", Kind::Option, u"Frame1", u"馬単", 120, 240, 735, 180},
    {u"Optマルチ(1)", Kind::Option, u"Frame1", u"3連単", 960, 240, 855, 180},
    {u"Frame2", Kind::Frame, nullptr, u"軸数", 2160, 120, 1935, 615},
    {u"Opt軸数(0)", Kind::Option, u"Frame2", u"軸1頭", 120, 240, 855, 180},
    // At 1020, not 960: with the Japanese fonts here the first caption ends
    // where a circle at 960 would begin.
    {u"Opt軸数(1)", Kind::Option, u"Frame2", u"軸2頭", 1020, 240, 855, 180},
    // Both row labels start at 120, so that 相手の数： ends where its field
    // begins instead of running under it.
    {u"Label2", Kind::Label, nullptr, u"相手の数：", 120, 1080, 960, 255},
    {u"TxtNum馬", Kind::Text, nullptr, u"17", 1080, 1080, 615, 270, {}, DesignFlag::RightAlign, 2},
    {u"Label1", Kind::Label, nullptr, u"頭", 1800, 1080, 375, 255},
    {u"Label3", Kind::Label, nullptr, u"金額：", 120, 1440, 495, 255},
    {u"Txt金額", Kind::Text, nullptr, u"100", 720, 1440, 975, 270, {}, DesignFlag::RightAlign, 5},
    {u"Label4", Kind::Label, nullptr, u"円", 1800, 1440, 375, 255},
    {u"Chkマルチ", Kind::Check, nullptr, u"マルチ", 2760, 1080, 1095, 255},
    {u"LblAns", Kind::Label, nullptr, u"", 2280, 1560, 1695, 375, {u"MS UI Gothic", 14.25}, DesignFlag::RightAlign},
    {u"CmdCalc", Kind::Button, nullptr, u"計算！", 240, 2040, 1335, 495},
    {u"Lbl総額", Kind::Label, nullptr, u"", 2280, 2040, 1695, 375, {u"MS UI Gothic", 14.25}, DesignFlag::RightAlign},
};
} // namespace

FrmMulti::FrmMulti(QWidget* parent)
    : CalculatorPage(QStringLiteral("FrmMulti"), QStringLiteral("マルチ(流し)"), kClient, kMenus, parent)
{
    createControls();
    createConnections();
}

void FrmMulti::createControls()
{
    const Design design(this, kDesign);
    for (int i = 0; i < 2; ++i) {
        Optマルチ[i] = design.get<QRadioButton>(QStringLiteral("Optマルチ(%1)").arg(i));
        Opt軸数[i] = design.get<QRadioButton>(QStringLiteral("Opt軸数(%1)").arg(i));
    }
    TxtNum馬 = design.get<QLineEdit>(u"TxtNum馬");
    Txt金額 = design.get<QLineEdit>(u"Txt金額");
    Chkマルチ = design.get<QCheckBox>(u"Chkマルチ");
    CmdCalc = design.get<QPushButton>(u"CmdCalc");
    LblAns = design.get<QLabel>(u"LblAns");
    Lbl総額 = design.get<QLabel>(u"Lbl総額");

    // The range of the horse count depends on the mode; the calculation checks it.
    setUpShared(TxtNum馬, QStringLiteral("相手の数"), std::nullopt, Txt金額, CmdCalc, LblAns, Lbl総額);

    // The design values; set before the connections, so no rule runs.
    Optマルチ[1]->setChecked(true);
    Opt軸数[0]->setChecked(true);
    Chkマルチ->setChecked(true);
    Optマルチ[1]->setFocus();
}

void FrmMulti::createConnections()
{
    m_betType = optionGroup(QStringLiteral("Optマルチ"), Optマルチ);
    m_axis = optionGroup(QStringLiteral("Opt軸数"), Opt軸数);
    // toggled: a selection made from code runs the rule as a click does;
    // a click on the selected button changes nothing.
    connect(m_betType, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            betTypeClick(id);
    });
    connect(m_axis, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            axisClick(id);
    });
}

void FrmMulti::betTypeClick(int index)
{
    if (index == 0) {
        // 馬単 has one axis horse only.
        Opt軸数[0]->setChecked(true);
        Opt軸数[1]->setEnabled(false);
    } else {
        Opt軸数[1]->setEnabled(true);
    }
}

void FrmMulti::axisClick(int index)
{
    // Keeps a count at the top of its range at the top of the new one. A
    // text with no number is left as it is; the calculation reports it.
    const std::optional<double> value = ToDouble(TxtNum馬->text().toStdString());
    if (!value)
        return;
    if (index == 1 && *value == 17)
        TxtNum馬->setText(QStringLiteral("16"));
    else if (index == 0 && *value == 16)
        TxtNum馬->setText(QStringLiteral("17"));
}

void FrmMulti::calculate()
{
    const int betType = m_betType->checkedId();
    const int axisCount = m_axis->checkedId();
    const std::string text = TxtNum馬->text().toStdString();
    const MultiBounds range = MultiRange(betType, axisCount);
    // Within every mode's range (at most 17) the 16-bit and the 32-bit
    // reading give the same whole number. Read into a plain value: GCC at
    // -Os (the Windows build) takes an optional built by a conditional for
    // maybe uninitialized.
    std::int32_t n = 0;
    bool read = false;
    if (CheckNum(text, range.min, range.max)) {
        if (const auto v = ToInt32(text)) {
            n = *v;
            read = true;
        }
    }
    if (!read) {
        showMessage(this, QStringLiteral("エラー"), QStringLiteral("頭数に誤りがあります"));
        ControlSet(TxtNum馬);
        return;
    }
    const bool multi = Chkマルチ->isChecked();
    const QString prefix = QString::fromUtf8(MultiPrefix(betType, axisCount, multi));
    Module1::setClipText(prefix);
    const bool priced = showResults(MultiCount(betType, axisCount, multi, n));
    ControlSet(TxtNum馬);

    // Without a total there is nothing sound to copy.
    if (priced)
        publishBetText(prefix + TxtNum馬->text() + u"頭流し 各" + Txt金額->text() + u"円");
}

} // namespace mamekazoe
