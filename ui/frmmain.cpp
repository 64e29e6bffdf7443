/*
 * Builds the box calculator page and works out its result from one number field, an amount and
 * four bet type buttons. The constructor turns the design table into widgets, then groups the
 * buttons. From then on the checked button's id is the bet type. A calculation turns that id and
 * the number field into a ticket count, passes the count on for display, and publishes the bet
 * text only when a total came out.
 */
#include "ui/frmmain.h"

#include "core/box.h"
#include "core/numbers.h"
#include "ui/design.h"
#include "ui/module1.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mamekazoe {
namespace {
// Twips: the client area below the menu bar, and its place on the screen.
constexpr CalculatorClient kClient{{1890, 2025, 3915, 2625}, true};

constexpr CalculatorMenuDesign kMenus{u"他のツール(&E)",
                                      {{u"MnuFormation", u"フォーメーション(&F)", Calculator::Formation},
                                       {u"MnuMulti", u"マルチ(流し)(&M)", Calculator::Multi}},
                                      u"MenuVersion"};

// Twips; the option buttons are placed inside Fra式別. Table order is the
// focus order.
constexpr DesignRow kDesign[] = {
    {u"Fra式別", Kind::Frame, nullptr, u"式別", 120, 120, 2055, 1815},
    {u"Opt式別(0)", Kind::Option, u"Fra式別", u"馬連・枠連・ワイド", 120, 240, 1815, 495},
    {u"Opt式別(1)", Kind::Option, u"Fra式別", u"馬単", 120, 720, 855, 255},
    {u"Opt式別(2)", Kind::Option, u"Fra式別", u"3連複", 120, 1080, 855, 255},
    {u"Opt式別(3)", Kind::Option, u"Fra式別", u"3連単", 120, 1440, 855, 255},
    {u"TxtLeft", Kind::Text, nullptr, u"6", 2280, 240, 495, 270, {}, DesignFlag::RightAlign},
    {u"Label1", Kind::Label, nullptr, u"頭BOX", 2880, 240, 735, 255},
    {u"Label3", Kind::Label, nullptr, u"金額：", 2280, 720, 495, 255},
    {u"Txt金額", Kind::Text, nullptr, u"100", 2760, 720, 735, 270, {}, DesignFlag::RightAlign, 5},
    {u"Label4", Kind::Label, nullptr, u"円", 3600, 720, 255, 255},
    {u"CmdCalc", Kind::Button, nullptr, u"計算！", 2280, 1440, 1335, 495},
    {u"LblAns", Kind::Label, nullptr, u"", 120, 2040, 1215, 375, {u"MS UI Gothic", 14.25}, DesignFlag::RightAlign},
    {u"Lbl総額", Kind::Label, nullptr, u"", 1920, 2040, 1815, 375, {u"MS UI Gothic", 11.25}, DesignFlag::RightAlign},
};

} // namespace

FrmMain::FrmMain(QWidget* parent)
    : CalculatorPage(QStringLiteral("FrmMain"), QStringLiteral("ボックス"), kClient, kMenus, parent)
{
    // Must run first, since createConnections groups the option buttons whose pointers are filled
    // in here.
    createControls();
    createConnections();
}

void FrmMain::createControls()
{
    const Design design(this, kDesign);
    // The number in the object name becomes the array index, so the table rows must run from 0
    // without gaps: Opt式別(2), 3連複, lands in element 2.
    for (std::size_t i = 0; i < Opt式別.size(); ++i)
        Opt式別[i] = design.get<QRadioButton>(QStringLiteral("Opt式別(%1)").arg(i));
    TxtLeft = design.get<QLineEdit>(u"TxtLeft");
    Txt金額 = design.get<QLineEdit>(u"Txt金額");
    CmdCalc = design.get<QPushButton>(u"CmdCalc");
    LblAns = design.get<QLabel>(u"LblAns");
    Lbl総額 = design.get<QLabel>(u"Lbl総額");

    setUpShared(TxtLeft, QStringLiteral("頭BOX"),
                LeaveCheck{2, 18, QStringLiteral("点数に間違いがあります。\r\n2～18の範囲でお願いします"),
                           QStringLiteral("入力エラー"), true},
                Txt金額, CmdCalc, LblAns, Lbl総額);

    Opt式別[0]->setChecked(true);
    Opt式別[0]->setFocus();
}

void FrmMain::createConnections()
{
    // The group holds the selection: a click or a selection made from code
    // changes it, and the calculation reads it.
    m_family = optionGroup(QStringLiteral("Opt式別"), Opt式別);
}

std::int16_t FrmMain::selType() const
{
    // checkedId gives -1 when no button is checked; the default selection set in createControls
    // prevents that.
    return static_cast<std::int16_t>(m_family->checkedId());
}

void FrmMain::calculate()
{
    // The cast needs the BoxFamily values to follow the button order, 0 for 馬連・枠連・ワイド up to 3 for
    // 3連単.
    const auto family = static_cast<BoxFamily>(selType());
    // Text that gives no number leaves count empty, and BoxCount is not called.
    const std::optional<std::int16_t> n = ToInt16(TxtLeft->text().toStdString());
    const std::optional<std::int32_t> count = n ? BoxCount(*n, family) : std::nullopt;
    const QString label = QString::fromUtf8(BoxLabel(family));
    if (count)
        Module1::setClipText(label);
    // An empty count is passed on too, and the focus returns to TxtLeft either way. With 6 and 100
    // in the fields, the published text is the label followed by 6頭ボックス 各100円.
    const bool priced = showResults(count);
    TxtLeft->setFocus(Qt::OtherFocusReason);

    // Without a total there is nothing sound to copy.
    if (priced)
        publishBetText(label + TxtLeft->text() + u"頭ボックス 各" + Txt金額->text() + u"円");
}

} // namespace mamekazoe
