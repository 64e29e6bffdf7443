// Every caption of every window must show whole with the fonts installed
// here, and no two controls may overlap; a font falling back to wider glyphs
// shows up here first.
#include "uitest.h"

#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmulti.h"
#include "ui/frmmain.h"
#include "ui/frmversion.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;
Q_DECLARE_METATYPE(std::span<const mamekazoe::DesignRow>)

namespace {
// Why a control's caption does not show whole, or an empty string.
QString clipped(QWidget* w)
{
    const QFontMetrics fm(w->font());
    const QString name = w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QRect r = label->contentsRect();
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : fm.horizontalAdvance(label->text()) <= r.width() && fm.height() <= r.height();
        if (!fits)
            return name + u": label text "_s + label->text();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, radio) +
                              radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, radio);
        if (fm.horizontalAdvance(radio->text()) > radio->width() - indicator || fm.lineSpacing() > radio->height())
            return name + u": option caption "_s + radio->text();
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        const int indicator = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, check) +
                              check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, check);
        if (fm.horizontalAdvance(check->text()) > check->width() - indicator)
            return name + u": check box caption "_s + check->text();
        // Stray parent widths: a box must lie inside its frame.
        if (!check->parentWidget()->rect().contains(check->geometry()))
            return name + u": outside its frame"_s;
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (fm.horizontalAdvance(button->text()) + 8 > button->width() || fm.height() + 4 > button->height())
            return name + u": button caption"_s;
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (fm.horizontalAdvance(box->title()) + 16 > box->width())
            return name + u": frame caption"_s;
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (fm.horizontalAdvance(edit->text()) + 6 > edit->width() || fm.height() + 2 > edit->height())
            return name + u": field text "_s + edit->text();
    }
    return {};
}

QStringList problems(QWidget* window)
{
    QStringList found;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty())
            continue;
        if (QString why = clipped(w); !why.isEmpty())
            found << why;
        for (QWidget* other : all) {
            if (other != w && other->parentWidget() == w->parentWidget() && !other->objectName().isEmpty() &&
                other->isVisibleTo(window) && w->objectName() < other->objectName() &&
                // Rows of the tables overlap by up to 15 twips (box rows 240
                // apart, 255 high): a pixel at 96 dpi, two at 144.
                [](QRect r) { return r.width() > mamekazoe::twips(15) && r.height() > mamekazoe::twips(15); }(
                    w->geometry().intersected(other->geometry())))
                found << w->objectName() + u" overlaps "_s + other->objectName();
        }
        // A caption that runs up to the field beside it reads as part of it.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && !label->text().isEmpty() &&
                                                    !label->alignment().testFlag(Qt::AlignRight)) {
            const int textEnd = label->x() + label->contentsRect().left() +
                                QFontMetrics(label->font()).horizontalAdvance(label->text());
            for (QWidget* other : all)
                if (other != w && other->parentWidget() == w->parentWidget() && other->isVisibleTo(window) &&
                    other->x() > label->x() && other->y() < label->geometry().bottom() &&
                    label->y() < other->geometry().bottom() && textEnd + 2 > other->x())
                    found << w->objectName() + u" touches "_s + other->objectName();
        }
        // A one-line label's box ends before the control on its right or
        // below, not a pixel inside it, however its twips round.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            for (QWidget* other : all)
                if (other != w && other->parentWidget() == w->parentWidget() && other->isVisibleTo(window) &&
                    !other->objectName().isEmpty() &&
                    (other->x() > label->geometry().center().x() || other->y() > label->geometry().center().y()) &&
                    label->geometry().intersects(other->geometry()))
                    found << w->objectName() + u" reaches into "_s + other->objectName();
        // A caption reads on the line of the field it names: a control grown
        // for a taller font keeps its middle where the two shared it (the
        // tables make fields 15 twips taller than their captions).
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && !label->alignment().testFlag(Qt::AlignRight))
            for (QWidget* other : all)
                if (auto* field = qobject_cast<QLineEdit*>(other);
                    field && field->parentWidget() == w->parentWidget() && field->isVisibleTo(window) &&
                    field->y() < label->geometry().bottom() && label->y() < field->geometry().bottom() &&
                    std::abs(2 * label->y() + label->height() - 2 * field->y() - field->height()) > 2 * mamekazoe::twips(15))
                    found << w->objectName() + u" off the line of "_s + field->objectName();
        // The focus frame drawn about a caption stays inside its button, or
        // a keyboard user sees it cut.
        if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
            const auto* button = static_cast<QAbstractButton*>(w);
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            const QRect focus = button->style()->subElementRect(
                qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect, &opt,
                button);
            if (!button->rect().contains(focus))
                found << w->objectName() + u": focus frame outside the button"_s;
        }
        // A field's text has its font's full height inside the frame, below
        // and above the pixel Qt keeps on either side, or its digits are cut.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
            const QRect contents =
                edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
            if (contents.height() - 2 < QFontMetrics(edit->font()).height())
                found << w->objectName() + u": text cut at top or bottom"_s;
        }
        // Nothing in a frame may sit on the line drawn below its caption.
        if (auto* frame = qobject_cast<QGroupBox*>(w->parentWidget());
            frame && !frame->contentsRect().contains(w->geometry()))
            found << w->objectName() + u": not inside the frame's contents"_s;
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->isReadOnly() && edit->accessibleName().isEmpty())
            found << w->objectName() + u": no accessible name"_s;
    }
    if (auto* bar = window->findChild<QMenuBar*>(); bar && bar->sizeHint().width() > window->width())
        found << u"menu bar wider than the window"_s;
    return found;
}
} // namespace

class TstLayout : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row, not once per test function.
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void boxWindowWithEveryResultText_data()
    {
        QTest::addColumn<int>("family");
        // An empty horse count marks the row that looks at the window before any calculation.
        QTest::addColumn<QString>("horses");
        QTest::addColumn<QString>("amount");
        QTest::newRow("largest result") << 3 << u"18"_s << u"99000"_s;
        QTest::newRow("wrong horse count") << 0 << u"x"_s << u"100"_s;
        QTest::newRow("wrong amount") << 3 << u"18"_s << u"1e9"_s;
        QTest::newRow("before any calculation") << 0 << QString() << QString();
    }
    void boxWindowWithEveryResultText()
    {
        QFETCH(int, family);
        QFETCH(QString, horses);
        QFETCH(QString, amount);
        QWidget* w = Windows::frmMain();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // setText() and click() do not move the focus, so a wrong value such as x reaches the
        // calculation without any field being left on the way. The option is chosen first, so that
        // the click on CmdCalc finds the complete input.
        if (!horses.isEmpty()) {
            child<QRadioButton>(w, u"Opt式別(%1)"_s.arg(family))->setChecked(true);
            child<QLineEdit>(w, u"TxtLeft"_s)->setText(horses);
            child<QLineEdit>(w, u"Txt金額"_s)->setText(amount);
            child<QPushButton>(w, u"CmdCalc"_s)->click();
        }
        const QStringList found = problems(w);
        // The findings are joined into one message, so a failing row lists them together.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    void formationWindowInEveryState_data()
    {
        QTest::addColumn<int>("betType");
        QTest::addColumn<QString>("fieldSize");
        QTest::addColumn<QString>("amount");
        QTest::newRow("before any calculation") << -1 << QString() << QString();
        QTest::newRow("3連単, largest result") << 4 << u"18"_s << u"99000"_s;
        QTest::newRow("3連複, all columns") << 3 << u"18"_s << u"100"_s;
        QTest::newRow("枠連, 8 brackets") << 1 << u"18"_s << u"100"_s;
        QTest::newRow("枠連, no field size") << 1 << u"x"_s << u"100"_s;
        QTest::newRow("wrong amount") << 0 << u"18"_s << u"1e9"_s;
    }
    void formationWindowInEveryState()
    {
        QFETCH(int, betType);
        QFETCH(QString, fieldSize);
        QFETCH(QString, amount);
        QWidget* w = Windows::frmFormation();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (betType >= 0) {
            child<QRadioButton>(w, u"Opt式別(%1)"_s.arg(betType))->setChecked(true);
            for (int c = 1; c <= 3; ++c)
                child<QCheckBox>(w, u"Chk全選択%1"_s.arg(c))->click();
            child<QLineEdit>(w, u"TxtNum馬"_s)->setText(fieldSize);
            child<QLineEdit>(w, u"Txt金額"_s)->setText(amount);
            child<QPushButton>(w, u"CmdCalc"_s)->click();
        }
        QStringList found = problems(w);
        // Each 全選択 flush with its column, so the three read as a row.
        for (int c = 0; c < 3; ++c) {
            const auto* all = child<QCheckBox>(w, u"Chk全選択%1"_s.arg(c + 1));
            const auto* column = child<QWidget>(w, u"Fra馬(%1)"_s.arg(c));
            if (all->x() != column->x())
                found << all->objectName() + u" at x=%1, its column at x=%2"_s.arg(all->x()).arg(column->x());
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    void multiWindowWithEveryResultText_data()
    {
        // An empty text here again means that the row skips the calculation.
        QTest::addColumn<QString>("others");
        QTest::addColumn<QString>("amount");
        QTest::newRow("before any calculation") << QString() << QString();
        QTest::newRow("largest result") << u"17"_s << u"99000"_s;
        QTest::newRow("wrong amount") << u"17"_s << u"1e9"_s;
    }
    void multiWindowWithEveryResultText()
    {
        QFETCH(QString, others);
        QFETCH(QString, amount);
        QWidget* w = Windows::frmMulti();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (!others.isEmpty()) {
            child<QLineEdit>(w, u"TxtNum馬"_s)->setText(others);
            child<QLineEdit>(w, u"Txt金額"_s)->setText(amount);
            child<QPushButton>(w, u"CmdCalc"_s)->click();
        }
        const QStringList found = problems(w);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    // Tables smaller than the windows', where a rule of the layout must act
    // with every font here, as it must in the windows with fonts not
    // installed here (taller lines, wider captions).
    void smallTableFits_data()
    {
        using mamekazoe::DesignRow;
        using mamekazoe::Kind;
        // The first caption needs more room than there is before the second
        // button, which has room to move right.
        static constexpr DesignRow kOptionBeforeOption[] = {
            {u"Fra式別", Kind::Frame, nullptr, u"式別", 120, 0, 3135, 615},
            {u"Opt式別(0)", Kind::Option, u"Fra式別", u"馬連・枠連・ワイド", 120, 240, 735, 255},
            {u"Opt式別(1)", Kind::Option, u"Fra式別", u"枠連", 960, 240, 735, 255},
        };
        // A label in a large font, a pixel below a button: it can only grow
        // downwards.
        static constexpr DesignRow kTallLabelUnderButton[] = {
            {u"CmdCalc", Kind::Button, nullptr, u"計算！", 120, 0, 1335, 375},
            {u"LblAns", Kind::Label, nullptr, u"153点", 120, 390, 1335, 255, {u"MS UI Gothic", 20}},
        };
        QTest::addColumn<std::span<const DesignRow>>("rows");
        QTest::newRow("an option moves right for the caption before it") << std::span<const DesignRow>(kOptionBeforeOption);
        QTest::newRow("a taller caption grows into free rows only") << std::span<const DesignRow>(kTallLabelUnderButton);
    }
    void smallTableFits()
    {
        QFETCH(std::span<const mamekazoe::DesignRow>, rows);
        QWidget client;
        client.setFont(mamekazoe::windowFont());
        client.setGeometry(mamekazoe::twipsRect(0, 0, 3375, 1500));
        const mamekazoe::Design design(&client, rows);
        const QStringList found = problems(&client);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    // A caption wider than its box takes room from a field with a length
    // limit on its right, but never what the field's longest number needs.
    void fieldKeepsRoomForItsLongestNumber()
    {
        using mamekazoe::DesignRow;
        using mamekazoe::Kind;
        static constexpr DesignRow kRows[] = {
            {u"Label3", Kind::Label, nullptr, u"金額（100円単位）：", 120, 0, 495, 255},
            {u"Txt金額", Kind::Text, nullptr, u"", 600, 0, 1200, 270, {}, mamekazoe::DesignFlag::RightAlign, 5},
        };
        QWidget client;
        client.setFont(mamekazoe::windowFont());
        client.setGeometry(mamekazoe::twipsRect(0, 0, 1800, 500));
        const mamekazoe::Design design(&client, kRows);
        auto* field = design.get<QLineEdit>(u"Txt金額");
        QVERIFY(field->width() < mamekazoe::twips(1200));
        const QFontMetrics fm(field->font());
        QChar widest = u'0';
        for (char16_t c = u'1'; c <= u'9'; ++c)
            if (fm.horizontalAdvance(QChar(c)) > fm.horizontalAdvance(widest))
                widest = QChar(c);
        field->setText(QString(field->maxLength(), widest));
        QCOMPARE(clipped(field), QString());
    }

    // A run for one Japanese font (tests/with-font.sh) shows something only
    // if the windows use that font, and the Latin design faces their twins.
    void fontsInUse()
    {
        const QString only = qEnvironmentVariable("MAMEKAZOE_ONLY_FONT");
        if (only.isEmpty())
            QSKIP("not started for one font");
        // By whichever of its names the locale lists it (IPA Pゴシック).
        QCOMPARE(QFontInfo(mamekazoe::windowFont()).family(), QFontInfo(QFont(only)).family());
        const struct {
            const char16_t* design;
            QString twin;
        } latin[] = {{u"Times New Roman", u"Liberation Serif"_s}, {u"Arial", u"Liberation Sans"_s}};
        for (const auto& [design, twin] : latin) {
            if (!QFontDatabase::hasFamily(twin))
                continue;
            const QString family = QFontInfo(mamekazoe::designFont({design, 9})).family();
            QVERIFY2(family == twin || family == QString::fromUtf16(design), qPrintable(family));
        }
    }

    // A message box without an icon keeps its text as far from the left
    // edge as from the right, one line or several, copyable or not.
    void messageBoxTextStandsEvenly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("copyable");
        QTest::newRow("one line") << u"頭数は2～18の範囲で入力してください。"_s << false;
        QTest::newRow("short") << u"OK?"_s << false;
        QTest::newRow("two lines, copyable") << u"メールを開けませんでした。\nmamekazoe@example.org"_s << true;
    }
    void messageBoxTextStandsEvenly()
    {
        QFETCH(QString, text);
        QFETCH(bool, copyable);
        int left = -1, right = -2;
        mamekazoe::setMessageHandler({});
        closeNextModal([&](QWidget* modal) {
            const auto* label = modal->findChild<QLabel*>(u"qt_msgbox_label"_s);
            if (!label)
                return;
            left = label->mapTo(modal, QPoint(0, 0)).x();
            right = modal->width() - left - label->width();
        });
        if (copyable)
            mamekazoe::showCopyableMessage(nullptr, u"エラー"_s, text);
        else
            mamekazoe::showMessage(nullptr, u"エラー"_s, text);
        QVERIFY(left > 0);
        QCOMPARE(left, right);
    }

    // The design font where it is installed, else the first Japanese
    // stand-in, however the locale names it: under ja_JP fontconfig and
    // Windows (Wine too) list IPAPGothic as IPA Pゴシック.
    void windowFontIsTheFirstStandInInstalled()
    {
        const QString first = [] {
            for (const QString& name : {u"MS UI Gothic"_s,
#ifdef Q_OS_WIN
                                        u"Yu Gothic UI"_s, u"Meiryo UI"_s,
#endif
                                        u"IPAPGothic"_s, u"Noto Sans CJK JP"_s})
                if (QFontDatabase::hasFamily(name))
                    return name;
            return QString();
        }();
        if (first.isEmpty())
            QSKIP("none of MS UI Gothic, IPA P Gothic and Noto Sans CJK JP is installed");
        const QFontInfo used(mamekazoe::windowFont());
        QCOMPARE(used.family(), QFontInfo(QFont(first)).family());
        // Asked for by the name Qt lists: no fallback search.
        QVERIFY(used.exactMatch());
    }

    // The measurements kept for the run give what Qt gives, each for its
    // own font and caption: asked for one after another, a kept value must
    // not stand in for a different font, text or control.
    void keptMeasurementsMatchQt()
    {
        QFont small = mamekazoe::windowFont();
        QFont large = small;
        large.setPointSizeF(14.25);
        QFont bold = small;
        bold.setBold(true);
        const std::unique_ptr<QStyle> otherStyle(
            QStyleFactory::create(QApplication::style()->name().compare(u"windows"_s, Qt::CaseInsensitive) == 0 ? u"Fusion"_s : u"Windows"_s));
        for (int round = 0; round < 2; ++round) {
            for (const QFont& font : {small, large, bold})
                for (const QString& text : {u"馬連・枠連・ワイド"_s, u"18"_s, u"bugs@mamekazoe.example"_s})
                    QCOMPARE(mamekazoe::textWidth(font, text), QFontMetrics(font).horizontalAdvance(text));

            QWidget parent;
            QCheckBox check(u"18"_s, &parent);
            QRadioButton radio(u"18"_s, &parent);
            QCOMPARE(mamekazoe::captionedButtonWidth(&check), check.sizeHint().width());
            QCOMPARE(mamekazoe::captionedButtonWidth(&radio), radio.sizeHint().width());
            check.setFont(large);
            QCOMPARE(mamekazoe::captionedButtonWidth(&check), check.sizeHint().width());
            // The same caption and font in another style: Fusion's buttons are
            // as wide as each other, the Windows style's are not.
            for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{new QCheckBox(u"18"_s, &parent),
                                                                                 new QRadioButton(u"18"_s, &parent)}) {
                button->setStyle(otherStyle.get());
                QCOMPARE(mamekazoe::captionedButtonWidth(button), button->sizeHint().width());
            }

            QLabel label(u"バグ等ありましたら上記メアドまで報告してください。"_s, &parent);
            label.setWordWrap(true);
            for (int width : {60, 120, 250})
                QCOMPARE(mamekazoe::wrappedLabelHeight(&label, width), label.heightForWidth(width));
            label.setFont(large);
            QCOMPARE(mamekazoe::wrappedLabelHeight(&label, 120), label.heightForWidth(120));
        }
    }

    // The scaled runs of this test are worth something only if Qt scales.
    void scaleFactorTakesEffect()
    {
        QWidget* w = Windows::frmMain();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Without the variable the ratio must be 1; with QT_SCALE_FACTOR=1.5 it must be 1.5. A
        // value that is no number turns into 0 and fails the comparison.
        const qreal expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                   ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                   : 1.0;
        QCOMPARE(w->devicePixelRatio(), expected);
    }

    void aboutWindow()
    {
        mamekazoe::FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList found = problems(&w);
        // A wrapped text leaves no last line of a character or two (い。):
        // each line at least half as wide as the widest.
        for (const QLabel* label : w.findChildren<QLabel*>()) {
            if (!label->wordWrap() || label->text().isEmpty())
                continue;
            QTextLayout layout(label->text(), label->font());
            layout.beginLayout();
            QList<qreal> widths;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->contentsRect().width());
                widths << line.naturalTextWidth();
            }
            layout.endLayout();
            const qreal widest = *std::max_element(widths.cbegin(), widths.cend());
            for (qreal width : widths)
                if (width < widest / 2)
                    found << label->objectName() + u": a line %1 px wide beside one of %2"_s.arg(width).arg(widest);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    void betTextWindowShowsItsLines()
    {
        // The switch and the bet text are set before DispMessage() is called. One bet text and the
        // two results passed to it are expected to give three lines.
        Module1::setClipEnabled(true);
        Module1::setClipText(u"馬連・枠連・ワイド18頭ボックス 各99000円"_s);
        mamekazoe::FrmClipBoard* w = Windows::frmClipBoard();
        w->DispMessage(u"153点"_s, u"15,147,000円"_s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QFontMetrics fm(w->font());
        const QStringList lines = w->text().split(u'\n');
        QCOMPARE(lines.size(), 3);
        for (const QString& line : lines)
            QVERIFY2(fm.horizontalAdvance(line) < w->width(), qPrintable(line));
        // The lines must also fit on top of one another: three times the line spacing has to stay
        // below the window's height.
        QVERIFY(fm.lineSpacing() * lines.size() < w->height());
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
