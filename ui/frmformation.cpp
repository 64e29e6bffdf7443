#include "ui/frmformation.h"

#include "core/formation.h"
#include "core/numbers.h"
#include "ui/design.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace mamekazoe {
namespace {
constexpr CalculatorClient kClient{{3900, 2760, 3345, 7425}, true};
constexpr CalculatorMenuDesign kMenus{
    u"他のツール(&T)",
    {{u"MnuBox", u"ボックス(&B)", Calculator::Box}, {u"MnuMulti", u"マルチ(流し)(&M)", Calculator::Multi}},
    u"MnuVersion"};
constexpr int kBoxes = 18;
constexpr int kBrackets = 8;

// Twips; the option buttons are placed inside Fra式別, the horse boxes
// (made apart, by one rule) inside Fra馬.
constexpr DesignRow kDesign[] = {
    {u"Fra式別", Kind::Frame, nullptr, u"式別", 120, 0, 3135, 975},
    {u"Opt式別(0)", Kind::Option, u"Fra式別", u"馬連・ワイド", 120, 240, 1335, 255},
    {u"Opt式別(1)", Kind::Option, u"Fra式別", u"枠連", 1560, 240, 735, 255},
    {u"Opt式別(2)", Kind::Option, u"Fra式別", u"馬単", 120, 600, 735, 255},
    {u"Opt式別(3)", Kind::Option, u"Fra式別", u"3連複", 1080, 600, 855, 255},
    {u"Opt式別(4)", Kind::Option, u"Fra式別", u"3連単", 2160, 600, 855, 255},
    {u"TxtNum馬", Kind::Text, nullptr, u"18", 240, 1080, 615, 270, {}, DesignFlag::RightAlign},
    {u"Label1", Kind::Label, nullptr, u"頭立て", 960, 1080, 615, 255},
    {u"Label3", Kind::Label, nullptr, u"金額：", 1560, 1080, 495, 255},
    {u"Txt金額", Kind::Text, nullptr, u"100", 2040, 1080, 735, 270, {}, DesignFlag::RightAlign, 5},
    {u"Label4", Kind::Label, nullptr, u"円", 2880, 1080, 255, 255},
    {u"Fra馬(0)", Kind::Frame, nullptr, u"1頭目", 120, 1440, 855, 4695},
    {u"Fra馬(1)", Kind::Frame, nullptr, u"2頭目", 1200, 1440, 855, 4695},
    {u"Fra馬(2)", Kind::Frame, nullptr, u"3頭目", 2280, 1440, 855, 4695},
    {u"Chk全選択1", Kind::Check, nullptr, u"全選択", 240, 6240, 855, 180},
    {u"Chk全選択2", Kind::Check, nullptr, u"全選択", 1200, 6240, 855, 180},
    {u"Chk全選択3", Kind::Check, nullptr, u"全選択", 2280, 6240, 855, 180},
    {u"CmdCalc", Kind::Button, nullptr, u"計算！", 120, 6480, 1335, 735},
    {u"LblAns", Kind::Label, nullptr, u"", 1560, 6600, 1575, 255, {u"MS UI Gothic", 14.25}, DesignFlag::RightAlign},
    {u"Txt総額", Kind::Label, nullptr, u"", 1560, 6960, 1575, 255, {u"MS UI Gothic", 12}, DesignFlag::RightAlign},
};

struct BetType {
    const char16_t* column1;
    const char16_t* column2;
    const char16_t* column3; // nullptr: the third column is hidden
};

// By the index of Opt式別.
constexpr BetType kBetTypes[] = {
    {u"1頭目", u"2頭目", nullptr}, // 馬連・ワイド
    {u"1枠目", u"2枠目", nullptr}, // 枠連
    {u"1着", u"2着", nullptr},     // 馬単
    {u"1頭目", u"2頭目", u"3頭目"}, // 3連複
    {u"1着", u"2着", u"3着"},       // 3連単
};

constexpr const char16_t* kLineLabels[] = {u"1着(1番目): ", u"2着(2番目): ", u"3着(3番目): "};

// Brackets that 枠番 shows for a field-size text: 8 above 7 horses, else
// one per horse. A text with no number, or one below a single horse, has no
// bracket count of its own; all 8 brackets stay on offer then.
int bracketBoxes(const QString& fieldSize)
{
    const std::string text = fieldSize.toStdString();
    const std::optional<double> value = ToDouble(text);
    if (!value || *value > 7)
        return kBrackets;
    const std::optional<std::int16_t> count = ToInt16(text);
    return count && *count >= 1 ? *count : kBrackets;
}
} // namespace

FrmFormation::FrmFormation(QWidget* parent)
    : CalculatorPage(QStringLiteral("FrmFormation"), QStringLiteral("フォーメーション"), kClient, kMenus, parent)
{
    createControls();
    createConnections();
    setTabOrder();
}

void FrmFormation::createControls()
{
    const Design design(this, kDesign);
    for (std::size_t i = 0; i < Opt式別.size(); ++i)
        Opt式別[i] = design.get<QRadioButton>(QStringLiteral("Opt式別(%1)").arg(i));
    TxtNum馬 = design.get<QLineEdit>(u"TxtNum馬");
    Txt金額 = design.get<QLineEdit>(u"Txt金額");
    CmdCalc = design.get<QPushButton>(u"CmdCalc");
    LblAns = design.get<QLabel>(u"LblAns");
    Txt総額 = design.get<QLabel>(u"Txt総額");

    // A number's box needs the same width in every column: measured once.
    std::array<int, kBoxes + 1> needed{};
    for (int c = 0; c < 3; ++c) {
        const QString column = QString::number(c + 1);
        Fra馬[c] = design.get<QGroupBox>(QStringLiteral("Fra馬(%1)").arg(c));
        Chk全選択[c] = design.get<QCheckBox>(QStringLiteral("Chk全選択%1").arg(c + 1));
        Chk全選択[c]->setAccessibleDescription(QStringLiteral("%1列目").arg(c + 1));
        // Box k stands for horse (or bracket) number k.
        for (int k = 1; k <= kBoxes; ++k) {
            auto* box = new QCheckBox(QString::number(k), Fra馬[c]);
            // Joined, not formatted: 54 names at every opening.
            const QString name = u"Chk馬" + column + u'(' + box->text() + u')';
            box->setObjectName(name);
            box->setGeometry(twipsRect(120, 240 * k, 495, 255));
            if (c == 0)
                needed[k] = captionedButtonWidth(box);
            // Two-digit numbers need a little more than the design gives
            // with the fonts here; the frame has the room.
            const int room = Fra馬[c]->contentsRect().right() - box->x();
            box->resize(std::clamp(needed[k], box->width(), std::max(box->width(), room)), box->height());
            box->installEventFilter(this);
            Chk馬[c][k] = box;
        }
    }
    for (QGroupBox* frame : Fra馬)
        keepBelowTitle(frame);
    for (QCheckBox* all : Chk全選択)
        all->installEventFilter(this);
    // Each select-all box under its column, flush with the column's frame
    // as the second and third are by design.
    for (int c = 0; c < 3; ++c)
        Chk全選択[c]->move(Fra馬[c]->x(), Chk全選択[c]->y());
    Fra馬[2]->hide();
    Chk全選択[2]->hide();

    setUpShared(TxtNum馬, QStringLiteral("頭立て"),
                LeaveCheck{2, 18, QStringLiteral("頭数に誤りがあります"), QStringLiteral("エラー"), true}, Txt金額,
                CmdCalc, LblAns, Txt総額);

    Opt式別[0]->setChecked(true);
    Opt式別[0]->setFocus();
}

void FrmFormation::createConnections()
{
    m_betType = optionGroup(QStringLiteral("Opt式別"), Opt式別);
    // toggled: a selection from code runs the switch too, and a click on
    // the selected button changes nothing (the ticks stay).
    connect(m_betType, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            betTypeClick(id);
    });
    // textChanged, not textEdited: the bet type switch relies on the text
    // set from code running this handling too.
    connect(TxtNum馬, &QLineEdit::textChanged, this, &FrmFormation::fieldSizeChange);
    for (int c = 0; c < 3; ++c)
        connect(Chk全選択[c], &QCheckBox::clicked, this, [this, c](bool ticked) { selectAllClick(c, ticked); });
}

void FrmFormation::setTabOrder()
{
    // The bet type, the two fields, then each column followed by its
    // select-all box, and 計算！ last. Hidden boxes are passed over.
    std::vector<QWidget*> order(Opt式別.begin(), Opt式別.end());
    order.push_back(TxtNum馬);
    order.push_back(Txt金額);
    for (int c = 0; c < 3; ++c) {
        for (int k = 1; k <= kBoxes; ++k)
            order.push_back(Chk馬[c][k]);
        order.push_back(Chk全選択[c]);
    }
    order.push_back(CmdCalc);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FrmFormation::betTypeClick(int index)
{
    const BetType& type = kBetTypes[index];
    Fra馬[0]->setTitle(QString::fromUtf16(type.column1));
    Fra馬[1]->setTitle(QString::fromUtf16(type.column2));
    const bool third = type.column3 != nullptr;
    if (third)
        Fra馬[2]->setTitle(QString::fromUtf16(type.column3));
    Fra馬[2]->setVisible(third);
    Chk全選択[2]->setVisible(third);
    if (index == 1)
        枠番();

    // Each assignment runs the field-size handling to its end: the empty
    // text is refused, the kept one (when valid) clears and rebuilds.
    const QString kept = TxtNum馬->text();
    TxtNum馬->setText(QString());
    TxtNum馬->setText(kept);
}

void FrmFormation::fieldSizeChange()
{
    const std::string text = TxtNum馬->text().toStdString();
    if (!CheckNum(text, 2, 18))
        return;
    const std::optional<std::int16_t> read = ToInt16(text);
    if (!read)
        return;
    std::int16_t count = std::clamp<std::int16_t>(*read, 1, kBoxes);
    if (m_betType->checkedId() == 1 && count > kBrackets)
        count = kBrackets;
    ClrChkBox();
    showBoxes(count);
    Num馬 = count;
}

void FrmFormation::枠番()
{
    showBoxes(bracketBoxes(TxtNum馬->text()));
}

void FrmFormation::selectAllClick(int column, bool ticked)
{
    // Boxes above Num馬 are not touched.
    for (int k = std::min<int>(Num馬, kBoxes); k >= 1; --k)
        Chk馬[column][k]->setChecked(ticked);
}

void FrmFormation::ClrChkBox()
{
    for (int k = 1; k <= kBoxes; ++k)
        for (auto& column : Chk馬)
            column[k]->setChecked(false);
    for (QCheckBox* all : Chk全選択)
        all->setChecked(false);
}

void FrmFormation::showBoxes(int count)
{
    for (auto& column : Chk馬)
        for (int k = 1; k <= kBoxes; ++k)
            column[k]->setVisible(k <= count);
}

void FrmFormation::calculate()
{
    std::array<Column, 3> ticked;
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k <= kBoxes; ++k)
            ticked[c][k] = Chk馬[c][k]->isChecked();
    const auto& [s1, s2, s3] = ticked;

    std::optional<std::int32_t> count;
    switch (m_betType->checkedId()) {
    case 0:
        count = 馬連ワイド(Table, s1, s2, Num馬);
        break;
    case 1:
        // The field size as it reads now, which need not match Num馬.
        count = 枠連(Table, s1, s2, Num馬, ToInt16(TxtNum馬->text().toStdString()));
        break;
    case 2:
        count = 馬単(Table, s1, s2, Num馬);
        break;
    case 3:
        count = 三連複(Table, s1, s2, s3, Num馬);
        break;
    case 4:
        count = 三連単(Table, s1, s2, s3, Num馬);
        break;
    default:
        break;
    }
    // The focus stays where it is.
    if (showResults(count))
        DispClip();
}

QString FrmFormation::tickedNumbers(int column) const
{
    QString numbers;
    for (int k = 1; k <= std::min<int>(Num馬, kBoxes); ++k)
        if (Chk馬[column][k]->isChecked())
            numbers += QString::number(k) + u"番、";
    return numbers;
}

void FrmFormation::DispClip()
{
    QString text = QString::fromUtf16(kLineLabels[0]) + tickedNumbers(0) + u"\r\n" + QString::fromUtf16(kLineLabels[1]) +
                   tickedNumbers(1);
    // Visible in the window, also while the window itself is minimized.
    if (!Fra馬[2]->isHidden())
        text += u"\r\n" + QString::fromUtf16(kLineLabels[2]) + tickedNumbers(2);
    text += u"\r\n各" + Txt金額->text() + u"円";
    publishBetText(text);
}

bool FrmFormation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return CalculatorPage::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on a box calculates, as in the fields: a keyboard user ticking
    // boxes need not walk to 計算！ past the rest of the columns.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        calculate();
        return true;
    }
    // Up and Down move within a column of boxes, as in a list.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return CalculatorPage::eventFilter(watched, event);
    for (const auto& column : Chk馬) {
        const auto at = std::find(column.begin() + 1, column.end(), watched);
        if (at == column.end())
            continue;
        const int k = static_cast<int>(at - column.begin());
        const int next = key == Qt::Key_Up ? k - 1 : k + 1;
        if (next >= 1 && next <= kBoxes && !column[next]->isHidden())
            column[next]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return CalculatorPage::eventFilter(watched, event);
}

} // namespace mamekazoe
