// The multi window: its option rules, its calculation with the range check
// of each mode, the amount check and the bet text switch, driven through
// real key and mouse events.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

namespace {
// Shown for a horse count outside the range of the selected mode; the calculation then stops.
const QString kHorseMessage = u"頭数に誤りがあります"_s;
// Shown when the focus leaves the amount field with a text outside 100 to 99,000. It does not stop
// a calculation.
const QString kAmountMessage = u"金額に誤りがあります。\r\n100～99000円の範囲でお願いします。"_s;
const QString kFreshBetText = u"3連単 軸1頭マルチ 17頭流し 各100円"_s;
// Built from the constant above, so it has to stay below it: constants in one source file are
// initialized in order. 17 × 16 × 3 = 816, times 100 is 81,600.
const QString kFreshWindowText = kFreshBetText + u"\n\n816点    81,600円"_s;
} // namespace

// Unlike a fixture that opens its window in init, each test calls open() itself, because some set
// the switch first. The tests then work through clickAll and runCalculation, with the expected
// texts held in the data tables.
class TstFrmMulti : public QObject {
    Q_OBJECT

private:
    // Null until open() has run; the accessors below need it set.
    mamekazoe::FrmMulti* w = nullptr;
    QLineEdit* txtNum馬() { return child<QLineEdit>(w, u"TxtNum馬"_s); }
    QLineEdit* txt金額() { return child<QLineEdit>(w, u"Txt金額"_s); }
    QLabel* lblAns() { return child<QLabel>(w, u"LblAns"_s); }
    QLabel* lbl総額() { return child<QLabel>(w, u"Lbl総額"_s); }
    QCheckBox* chkマルチ() { return child<QCheckBox>(w, u"Chkマルチ"_s); }
    QPushButton* cmdCalc() { return child<QPushButton>(w, u"CmdCalc"_s); }
    QRadioButton* opt(const QString& name) { return child<QRadioButton>(w, name); }
    QAction* mnuCopyPaste() { return child<QAction>(w, u"MnuCopyPaste"_s); }

    // Loads the window and waits until it is active, without which the focus checks would find no
    // focus widget.
    void open()
    {
        w = Windows::frmMulti();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // Clicks in the order given. The order counts, since a click on one option can change another
    // option, its enabled state or the horse count.
    void clickAll(const QStringList& names)
    {
        for (const QString& name : names) {
            // QAbstractButton is the common base of the option buttons, the check box and the push
            // button, so one list can mix them.
            auto* button = child<QAbstractButton>(w, name);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // "CmdCalc": a click on 計算！; a field's name: Enter in that field.
    void runCalculation(const QString& trigger)
    {
        if (trigger == u"CmdCalc"_s) {
            QTest::mouseClick(cmdCalc(), Qt::LeftButton);
            return;
        }
        QLineEdit* field = child<QLineEdit>(w, trigger);
        // A field that already has the focus is not clicked, so its cursor and selection stay as
        // the typing left them.
        if (!field->hasFocus())
            QTest::mouseClick(field, Qt::LeftButton);
        // The amount field gets keypad Enter and the horse count gets Return, so the tables cover
        // both keys.
        QTest::keyClick(field, field == txt金額() ? Qt::Key_Enter : Qt::Key_Return,
                        field == txt金額() ? Qt::KeypadModifier : Qt::NoModifier);
    }

    // The state each calculation has to end in, whether it succeeded or was refused: focus in the
    // horse count with the whole text selected, ready to be typed over.
    void checkFocusInHorseCount()
    {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(txtNum馬()));
        // QLineEdit reports -1 when nothing is selected, which is the only possibility for an
        // empty field.
        QCOMPARE(txtNum馬()->selectionStart(), txtNum馬()->text().isEmpty() ? -1 : 0);
        QCOMPARE(txtNum馬()->selectedText(), txtNum馬()->text());
    }

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void startsInDesignState_data()
    {
        QTest::addColumn<bool>("clipEnabled");
        QTest::newRow("bet text switch off") << false;
        QTest::newRow("bet text switch on") << true;
    }
    void startsInDesignState()
    {
        QFETCH(bool, clipEnabled);
        // Set before open(), because the menu item takes its tick from the switch while the window
        // loads.
        Module1::setClipEnabled(clipEnabled);
        open();
        QCOMPARE(w->objectName(), u"FrmMulti"_s);
        QCOMPARE(w->windowTitle(), u"マルチ(流し)"_s);

        // Each name here must belong to a button or a label, since the loop below reads the
        // caption through one of these two types.
        const QList<std::pair<QString, QString>> captions = {
            {u"Optマルチ(0)"_s, u"馬単"_s}, {u"Optマルチ(1)"_s, u"3連単"_s},  {u"Opt軸数(0)"_s, u"軸1頭"_s},
            {u"Opt軸数(1)"_s, u"軸2頭"_s},  {u"Chkマルチ"_s, u"マルチ"_s},    {u"CmdCalc"_s, u"計算！"_s},
            {u"Label1"_s, u"頭"_s},         {u"Label2"_s, u"相手の数："_s}, {u"Label3"_s, u"金額："_s},
            {u"Label4"_s, u"円"_s},
        };
        for (const auto& [name, caption] : captions) {
            QWidget* control = child<QWidget>(w, name);
            QVERIFY2(control, qPrintable(name));
            const QString text = qobject_cast<QAbstractButton*>(control) ? static_cast<QAbstractButton*>(control)->text()
                                                                          : qobject_cast<QLabel*>(control)->text();
            QCOMPARE(text, caption);
        }
        QCOMPARE(child<QGroupBox>(w, u"Frame1"_s)->title(), u"式別"_s);
        QCOMPARE(child<QGroupBox>(w, u"Frame2"_s)->title(), u"軸数"_s);

        QVERIFY(!opt(u"Optマルチ(0)"_s)->isChecked());
        QVERIFY(opt(u"Optマルチ(1)"_s)->isChecked());
        QVERIFY(opt(u"Opt軸数(0)"_s)->isChecked());
        QVERIFY(!opt(u"Opt軸数(1)"_s)->isChecked());
        // Two axes are open to choice because 3連単 is the selected bet type; 馬単 would disable this
        // button.
        QVERIFY(opt(u"Opt軸数(1)"_s)->isEnabled());
        QVERIFY(chkマルチ()->isChecked());
        QCOMPARE(txtNum馬()->text(), u"17"_s);
        QCOMPARE(txt金額()->text(), u"100"_s);
        QVERIFY(txtNum馬()->alignment() & Qt::AlignRight);
        QVERIFY(txt金額()->alignment() & Qt::AlignRight);
        for (QLabel* result : {lblAns(), lbl総額()}) {
            QCOMPARE(result->text(), QString());
            QVERIFY(result->alignment() & Qt::AlignRight);
            QCOMPARE(result->font().pointSizeF(), 14.25);
        }
        // The focus starts on the selected bet type, not on the first button of the group.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opt(u"Optマルチ(1)"_s)));

        QCOMPARE(child<QMenu>(w, u"MnuTool"_s)->title(), u"他のツール(&E)"_s);
        QCOMPARE(child<QAction>(w, u"MnuBox"_s)->text(), u"ボックス(&B)"_s);
        QCOMPARE(child<QAction>(w, u"MnuFormation"_s)->text(), u"フォーメーション(&F)"_s);
        QCOMPARE(mnuCopyPaste()->text(), u"コピペ用ウィンドウ表示(&W)"_s);
        QCOMPARE(child<QAction>(w, u"MnuVersion"_s)->text(), u"バージョン情報(&V)"_s);
        QCOMPARE(mnuCopyPaste()->isChecked(), clipEnabled);
    }

    void tabOrder_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("order");
        // The stops that follow the two option groups are the same whatever is selected in them.
        const QStringList rest = {u"TxtNum馬"_s, u"Txt金額"_s, u"Chkマルチ"_s, u"CmdCalc"_s};
        QTest::newRow("design selection") << QStringList() << QStringList{u"Optマルチ(1)"_s, u"Opt軸数(0)"_s} + rest;
        QTest::newRow("馬単 selected") << QStringList{u"Optマルチ(0)"_s}
                                       << QStringList{u"Optマルチ(0)"_s, u"Opt軸数(0)"_s} + rest;
        QTest::newRow("軸2頭 selected") << QStringList{u"Opt軸数(1)"_s}
                                        << QStringList{u"Optマルチ(1)"_s, u"Opt軸数(1)"_s} + rest;
    }
    void tabOrder()
    {
        // Only the selected option of each group is a stop; Tab wraps round.
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, order);
        // Tab passes through the amount field in both directions; its text of 100 is in range, so
        // no message may come.
        MessageLog log;
        open();
        clickAll(clicks);
        QWidget* first = child<QWidget>(w, order[0]);
        first->setFocus(Qt::TabFocusReason);
        // The index runs one past the end: with six stops the last step is 6 % 6 = 0, which checks
        // the way from the last stop back to the first.
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i % order.size()]);
        }
        // Now the focus is on the first stop again, so the first Backtab has to reach the last
        // one.
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        QCOMPARE(log.messages.size(), 0);
    }

    void arrowKeysStayInTheirGroup_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");            // the focus afterwards
        // The buttons expected to be checked, by name; the other ones of the four must be
        // unchecked.
        QTest::addColumn<QStringList>("selected"); // afterwards
        QTest::addColumn<bool>("axis2Enabled");
        QTest::addColumn<QString>("horses");

        // The selection moves with the focus and runs the rules as a click does.
        QTest::newRow("Left to 馬単 runs the bet-type rule")
            << QStringList() << u"Optマルチ(1)"_s << int(Qt::Key_Left) << u"Optマルチ(0)"_s
            << QStringList{u"Optマルチ(0)"_s, u"Opt軸数(0)"_s} << false << u"17"_s;
        // Moving to 軸2頭 turns the design value 17 into 16, as a click would.
        QTest::newRow("Right to 軸2頭 runs the axis rule")
            << QStringList() << u"Opt軸数(0)"_s << int(Qt::Key_Right) << u"Opt軸数(1)"_s
            << QStringList{u"Optマルチ(1)"_s, u"Opt軸数(1)"_s} << true << u"16"_s;
        QTest::newRow("Left back to 軸1頭 runs it again")
            << QStringList{u"Opt軸数(1)"_s} << u"Opt軸数(1)"_s << int(Qt::Key_Left) << u"Opt軸数(0)"_s
            << QStringList{u"Optマルチ(1)"_s, u"Opt軸数(0)"_s} << true << u"17"_s;
        // The last button of a frame does not lead into the next frame.
        QTest::newRow("Right at 3連単 stays in 式別")
            << QStringList() << u"Optマルチ(1)"_s << int(Qt::Key_Right) << u"Optマルチ(1)"_s
            << QStringList{u"Optマルチ(1)"_s, u"Opt軸数(0)"_s} << true << u"17"_s;
        QTest::newRow("Left at 軸1頭 stays in 軸数")
            << QStringList() << u"Opt軸数(0)"_s << int(Qt::Key_Left) << u"Opt軸数(0)"_s
            << QStringList{u"Optマルチ(1)"_s, u"Opt軸数(0)"_s} << true << u"17"_s;
        // A disabled button is passed over.
        QTest::newRow("Right at 軸1頭 with 軸2頭 disabled")
            << QStringList{u"Optマルチ(0)"_s} << u"Opt軸数(0)"_s << int(Qt::Key_Right) << u"Opt軸数(0)"_s
            << QStringList{u"Optマルチ(0)"_s, u"Opt軸数(0)"_s} << false << u"17"_s;
    }
    void arrowKeysStayInTheirGroup()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(QStringList, selected);
        QFETCH(bool, axis2Enabled);
        QFETCH(QString, horses);
        open();
        clickAll(clicks);
        // The focus is set directly, so that the arrow key is the only input that can change the
        // selection after the clicks.
        opt(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opt(from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        for (const QString& name : {u"Optマルチ(0)"_s, u"Optマルチ(1)"_s, u"Opt軸数(0)"_s, u"Opt軸数(1)"_s})
            QCOMPARE(opt(name)->isChecked(), selected.contains(name));
        QCOMPARE(opt(u"Opt軸数(1)"_s)->isEnabled(), axis2Enabled);
        QCOMPARE(txtNum馬()->text(), horses);
    }

    // With n partner horses 馬単 counts n, or 2n with multi. 3連単 with one axis counts n(n-1), or
    // three times that with multi; with two axes it counts n, or 6n with multi. Every accepted row
    // must also give the matching bet text.
    void calculates_data()
    {
        QTest::addColumn<QStringList>("clicks"); // option buttons and the check box, in order
        // The check box starts ticked, so naming it once in this list switches multi off.
        QTest::addColumn<bool>("typeHorses");    // false: the field as the clicks left it
        QTest::addColumn<QString>("horses");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("betText");

        const QString ex0 = u"Optマルチ(0)"_s;
        const QString two = u"Opt軸数(1)"_s;
        const QString chk = u"Chkマルチ"_s;
        QTest::newRow("fresh window") << QStringList() << false << QString() << u"100"_s << u"CmdCalc"_s
                                      << u"816点"_s << u"81,600円"_s << kFreshBetText;
        // 5 × 1 = 5, times 200 is 1,000. The calculation is started from the amount field.
        QTest::newRow("馬単 without multi, 5 at 200") << QStringList{ex0, chk} << true << u"5"_s << u"200"_s
                                                      << u"Txt金額"_s << u"5点"_s << u"1,000円"_s
                                                      << u"馬単軸1頭 5頭流し 各200円"_s;
        // Selecting 軸2頭 lowers 17 to 16, and 16 × 6 = 96.
        QTest::newRow("軸2頭 on a fresh window turns 17 into 16")
            << QStringList{two} << false << QString() << u"100"_s << u"CmdCalc"_s << u"96点"_s << u"9,600円"_s
            << u"3連単 軸2頭マルチ 16頭流し 各100円"_s;
        // 17 × 2 = 34.
        QTest::newRow("馬単 multi at its top 17") << QStringList{ex0} << false << QString() << u"100"_s
                                                  << u"TxtNum馬"_s << u"34点"_s << u"3,400円"_s
                                                  << u"馬単軸1頭マルチ 17頭流し 各100円"_s;
        QTest::newRow("馬単 lowest 1") << QStringList{ex0, chk} << true << u"1"_s << u"100"_s << u"TxtNum馬"_s
                                       << u"1点"_s << u"100円"_s << u"馬単軸1頭 1頭流し 各100円"_s;
        // 2 × 1 = 2. One horse less would leave nobody for the third place, so 2 is the lowest
        // count in this mode.
        QTest::newRow("3連単 軸1頭 lowest 2 without multi")
            << QStringList{chk} << true << u"2"_s << u"100"_s << u"TxtNum馬"_s << u"2点"_s << u"200円"_s
            << u"3連単 軸1頭 2頭流し 各100円"_s;
        // 5 × 4 × 3 = 60, times 300 is 18,000.
        QTest::newRow("3連単 軸1頭 5 with multi") << QStringList() << true << u"5"_s << u"300"_s << u"Txt金額"_s
                                                  << u"60点"_s << u"18,000円"_s
                                                  << u"3連単 軸1頭マルチ 5頭流し 各300円"_s;
        QTest::newRow("3連単 軸2頭 lowest 1 without multi")
            << QStringList{two, chk} << true << u"1"_s << u"100"_s << u"CmdCalc"_s << u"1点"_s << u"100円"_s
            << u"3連単 軸2頭 1頭流し 各100円"_s;
        // One partner with two axes can be ordered in 3 × 2 × 1 = 6 ways.
        QTest::newRow("3連単 軸2頭 1 with multi") << QStringList{two} << true << u"1"_s << u"100"_s
                                                  << u"TxtNum馬"_s << u"6点"_s << u"600円"_s
                                                  << u"3連単 軸2頭マルチ 1頭流し 各100円"_s;
        // The horse count goes from 17 to 16 and back to 17, because selecting 馬単 also returns the
        // axis choice to 軸1頭. Then 17 × 2 = 34.
        QTest::newRow("馬単 after 軸2頭 counts as 馬単") << QStringList{two, ex0} << false << QString() << u"100"_s
                                                         << u"CmdCalc"_s << u"34点"_s << u"3,400円"_s
                                                         << u"馬単軸1頭マルチ 17頭流し 各100円"_s;
        // 15 × 14 = 210, times 200 is 42,000. The bet text keeps the full-width digits.
        QTest::newRow("full-width １５, text kept") << QStringList{chk} << true << u"１５"_s << u"２００"_s
                                                   << u"TxtNum馬"_s << u"210点"_s << u"42,000円"_s
                                                   << u"3連単 軸1頭 １５頭流し 各２００円"_s;
        // The field holds two characters: "2.5" stops at "2.", which reads as 2.
        QTest::newRow("2.5 typed stops at 2., read as 2") << QStringList() << true << u"2.5"_s << u"100"_s
                                                          << u"TxtNum馬"_s << u"6点"_s << u"600円"_s
                                                          << u"3連単 軸1頭マルチ 2.頭流し 各100円"_s;
        // The amount is rounded for the price, 816 × 152 = 124,032, while the bet text shows 151.5
        // as typed.
        QTest::newRow("amount 151.5 reads as 152") << QStringList() << false << QString() << u"151.5"_s
                                                   << u"CmdCalc"_s << u"816点"_s << u"124,032円"_s
                                                   << u"3連単 軸1頭マルチ 17頭流し 各151.5円"_s;
        QTest::newRow("largest total") << QStringList() << false << QString() << u"99000"_s << u"Txt金額"_s
                                       << u"816点"_s << u"80,784,000円"_s
                                       << u"3連単 軸1頭マルチ 17頭流し 各99000円"_s;
    }
    void calculates()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, typeHorses);
        QFETCH(QString, horses);
        QFETCH(QString, amount);
        QFETCH(QString, trigger);
        QFETCH(QString, count);
        QFETCH(QString, total);
        QFETCH(QString, betText);

        MessageLog log;
        open();
        mnuCopyPaste()->trigger();
        QVERIFY(Module1::ClipEnabled());
        clickAll(clicks);
        // The field is left alone if it already holds the wanted amount, so rows with 100 also
        // cover its untouched state.
        if (amount != txt金額()->text())
            typeIntoCut(txt金額(), amount);
        // Typed after the clicks, since selecting an axis count may rewrite the field. It also
        // comes after the amount, so the focus leaves the amount field and its check runs; the
        // amounts in the table are all in range.
        if (typeHorses)
            typeIntoCut(txtNum馬(), horses);
        runCalculation(trigger);

        QCOMPARE(log.messages.size(), 0);
        QCOMPARE(lblAns()->text(), count);
        QCOMPARE(lbl総額()->text(), total);
        QCOMPARE(Module1::ClipText(), betText);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip && clip->isVisible());
        QCOMPARE(clip->text(), betText + u"\n\n"_s + count + u"    "_s + total);
        // Showing the bet text window must not take the activation away from the calculator.
        QCOMPARE(QApplication::activeWindow(), w->window());
        checkFocusInHorseCount();
    }

    // The accepted ranges are 1 to 17 for 馬単, 2 to 17 for 3連単 with one axis and 1 to 16 with two.
    // The rows sit just outside these limits or hold a text that gives no number.
    void horseCountOutOfRange_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("horses");
        QTest::addColumn<QString>("trigger");

        const QString ex0 = u"Optマルチ(0)"_s;
        const QString two = u"Opt軸数(1)"_s;
        // 17 has to be typed after the click, because the click itself would have turned it into
        // 16.
        QTest::newRow("17 with 3連単 軸2頭") << QStringList{two} << u"17"_s << u"CmdCalc"_s;
        QTest::newRow("0 with 3連単 軸2頭") << QStringList{two} << u"0"_s << u"TxtNum馬"_s;
        QTest::newRow("empty with 3連単 軸2頭") << QStringList{two} << QString() << u"CmdCalc"_s;
        QTest::newRow("1 with 3連単 軸1頭") << QStringList() << u"1"_s << u"CmdCalc"_s;
        QTest::newRow("18 with 3連単 軸1頭") << QStringList() << u"18"_s << u"TxtNum馬"_s;
        QTest::newRow("empty with 3連単 軸1頭") << QStringList() << QString() << u"TxtNum馬"_s;
        QTest::newRow("letters with 3連単 軸1頭") << QStringList() << u"ab"_s << u"CmdCalc"_s;
        // Enter in the amount field runs the same range check on the horse count.
        QTest::newRow("1 with Enter in the amount field") << QStringList() << u"1"_s << u"Txt金額"_s;
        QTest::newRow("0 with 馬単") << QStringList{ex0} << u"0"_s << u"CmdCalc"_s;
        QTest::newRow(".5 with 馬単 is below 1") << QStringList{ex0} << u".5"_s << u"TxtNum馬"_s;
        QTest::newRow("18 with 馬単") << QStringList{ex0} << u"18"_s << u"TxtNum馬"_s;
        QTest::newRow("empty with 馬単") << QStringList{ex0} << QString() << u"CmdCalc"_s;
        QTest::newRow("-1 with 馬単") << QStringList{ex0} << u"-1"_s << u"CmdCalc"_s;
    }
    void horseCountOutOfRange()
    {
        // After a good calculation, so there is something to keep.
        QFETCH(QStringList, clicks);
        QFETCH(QString, horses);
        QFETCH(QString, trigger);

        MessageLog log;
        open();
        mnuCopyPaste()->trigger();
        // Gives the labels, the bet text and its window known contents, which the refused
        // calculation below must leave alone.
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip);
        QCOMPARE(clip->text(), kFreshWindowText);

        clickAll(clicks);
        typeIntoCut(txtNum馬(), horses);
        // The field cuts long input, so this makes sure that the value meant by the row is the one
        // being judged.
        QCOMPARE(txtNum馬()->text(), horses);
        runCalculation(trigger);

        // Exactly one message: the amount is valid, so its own check may not add a second.
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].title, u"エラー"_s);
        QCOMPARE(log.messages[0].text, kHorseMessage);
        QCOMPARE(lblAns()->text(), u"816点"_s);
        QCOMPARE(lbl総額()->text(), u"81,600円"_s);
        // The range is checked before anything is written. Not even the start of the bet text for
        // the newly selected mode is stored.
        QCOMPARE(Module1::ClipText(), kFreshBetText);
        QCOMPARE(openFrmClipBoard(), clip);
        QCOMPARE(clip->text(), kFreshWindowText);
        QCOMPARE(txtNum馬()->text(), horses);
        checkFocusInHorseCount();
    }

    // No message handler is set here, so the real message box comes up and its title, text,
    // buttons and icon can be read.
    void horseCountMessageIsARealBox()
    {
        open();
        QTest::mouseClick(opt(u"Opt軸数(1)"_s), Qt::LeftButton);
        typeIntoCut(txtNum馬(), u"17"_s);
        SeenBox seen;
        // Has to be arranged before the click, since the modal box holds up the click until it is
        // closed.
        closeNextMessageBox(seen);
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, u"エラー"_s);
        QCOMPARE(seen.text, kHorseMessage);
        QCOMPARE(seen.buttons, 1);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(!QApplication::activeModalWidget());
        // The offscreen platform gives the window no activation back after
        // the box; its focus widget is where the focus went.
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(txtNum馬()));
        QCOMPARE(txtNum馬()->selectedText(), u"17"_s);
        // No calculation has succeeded in this window, so the labels are still empty.
        QCOMPARE(lblAns()->text(), QString());
    }

    void amountThatCannotBePriced_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("betText"); // empty: the bet text window keeps its text

        QTest::newRow("letters") << u"abc"_s << u"金額を確認"_s << QString();
        QTest::newRow("empty") << QString() << u"金額を確認"_s << QString();
        // 816 × 3,000,000 = 2,448,000,000 is above the 32-bit maximum of 2,147,483,647.
        QTest::newRow("total beyond 32 bits") << u"3e6"_s << u"金額を確認"_s << QString();
        // Below the lowest amount of 100, yet the calculation goes through: 816 × 50 = 40,800. The
        // message comes in addition to the result.
        QTest::newRow("50 is below the check but priced")
            << u"50"_s << u"40,800円"_s << u"3連単 軸1頭マルチ 17頭流し 各50円"_s;
    }
    void amountThatCannotBePriced()
    {
        // Enter in the amount field calculates with the text as it stands;
        // the amount check comes only as the calculation moves the focus on.
        QFETCH(QString, amount);
        QFETCH(QString, total);
        QFETCH(QString, betText);

        open();
        mnuCopyPaste()->trigger();
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip);
        QCOMPARE(clip->text(), kFreshWindowText);

        QList<Message> messages;
        QStringList totalsAtMessage;
        // A handler of its own instead of MessageLog, because the label of the total has to be
        // read at the moment the message arrives.
        const mamekazoe::MessageHandler previous =
            mamekazoe::setMessageHandler([&](QWidget*, const QString& title, const QString& text) {
                messages.append({title, text});
                totalsAtMessage.append(lbl総額()->text());
            });
        typeIntoCut(txt金額(), amount);
        QTest::keyClick(txt金額(), Qt::Key_Return);
        // The handler refers to local variables, so it must be gone before this function returns.
        // No check stands between setting and restoring it, since a failed one would return early.
        mamekazoe::setMessageHandler(previous);

        QCOMPARE(lblAns()->text(), u"816点"_s);
        QCOMPARE(lbl総額()->text(), total);
        // One message, from the amount check alone; an amount that cannot be priced is otherwise
        // reported only in the label.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, u"エラー"_s);
        QCOMPARE(messages[0].text, kAmountMessage);
        // The total was already on show when the message came, so the labels are written before
        // the focus moves on.
        QCOMPARE(totalsAtMessage, QStringList{total});
        QCOMPARE(openFrmClipBoard(), clip);
        if (betText.isEmpty()) {
            // A failed price leaves only the start of the bet text, with its trailing space, and
            // the window is not updated. A refused horse count, by contrast, leaves the stored
            // text untouched.
            QCOMPARE(Module1::ClipText(), u"3連単 軸1頭マルチ "_s);
            QCOMPARE(clip->text(), kFreshWindowText);
        } else {
            QCOMPARE(Module1::ClipText(), betText);
            QCOMPARE(clip->text(), betText + u"\n\n816点    "_s + total);
        }
        QCOMPARE(txt金額()->text(), amount);
        checkFocusInHorseCount();
    }

    // Both limits are allowed: 100 and 99000 pass, 99 and 99001 are reported. The horse count is
    // checked only by a calculation, so leaving it brings no message whatever it holds.
    void leaveCheck_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byClick"); // a click into the other field, or Tab
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("focusAfter");

        QTest::newRow("amount 50, Tab") << u"Txt金額"_s << u"50"_s << false << true << u"Chkマルチ"_s;
        QTest::newRow("amount 99") << u"Txt金額"_s << u"99"_s << false << true << u"Chkマルチ"_s;
        QTest::newRow("amount 99001, click") << u"Txt金額"_s << u"99001"_s << true << true << u"TxtNum馬"_s;
        QTest::newRow("amount letters") << u"Txt金額"_s << u"abc"_s << false << true << u"Chkマルチ"_s;
        QTest::newRow("amount empty") << u"Txt金額"_s << QString() << true << true << u"TxtNum馬"_s;
        QTest::newRow("amount 100 passes") << u"Txt金額"_s << u"100"_s << false << false << u"Chkマルチ"_s;
        QTest::newRow("amount 99000 passes") << u"Txt金額"_s << u"99000"_s << true << false << u"TxtNum馬"_s;
        QTest::newRow("amount full-width １００ passes") << u"Txt金額"_s << u"１００"_s << false << false
                                                       << u"Chkマルチ"_s;
        QTest::newRow("horse count has no leave-check") << u"TxtNum馬"_s << u"ab"_s << false << false
                                                        << u"Txt金額"_s;
        QTest::newRow("empty horse count, click") << u"TxtNum馬"_s << QString() << true << false << u"Txt金額"_s;
    }
    void leaveCheck()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(bool, byClick);
        QFETCH(bool, reported);
        QFETCH(QString, focusAfter);

        MessageLog log;
        open();
        QLineEdit* f = child<QLineEdit>(w, fieldName);
        typeIntoCut(f, text);
        if (byClick)
            QTest::mouseClick(fieldName == u"TxtNum馬"_s ? txt金額() : txtNum馬(), Qt::LeftButton);
        else
            QTest::keyClick(f, Qt::Key_Tab);

        if (reported) {
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].title, u"エラー"_s);
            QCOMPARE(log.messages[0].text, kAmountMessage);
        } else {
            QCOMPARE(log.messages.size(), 0);
        }
        // The message does not hold the focus back: it ends where the click or Tab was taking it.
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        // The rejected text stays as typed and is not put back to an earlier value.
        QCOMPARE(f->text(), text);
        QCOMPARE(lblAns()->text(), QString());
    }

    // Selecting 軸2頭 turns a count of 17 into 16, and selecting 軸1頭 turns 16 into 17. These are the
    // highest counts of the two modes; other values stay as they are.
    void axisRule_data()
    {
        QTest::addColumn<QString>("horses");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("after");

        const QString one = u"Opt軸数(0)"_s;
        const QString two = u"Opt軸数(1)"_s;
        QTest::newRow("17 on 軸2頭 becomes 16") << u"17"_s << QStringList{two} << u"16"_s;
        QTest::newRow("17, 軸2頭, 軸1頭 is 17 again") << u"17"_s << QStringList{two, one} << u"17"_s;
        QTest::newRow("16 stays 16 on 軸2頭") << u"16"_s << QStringList{two} << u"16"_s;
        // 16 was typed with one axis, stays 16 on two axes and still becomes 17 on the way back:
        // the rule looks only at the present value, not at where it came from.
        QTest::newRow("16 on 軸1頭 becomes 17") << u"16"_s << QStringList{two, one} << u"17"_s;
        QTest::newRow("10 stays 10 on both") << u"10"_s << QStringList{two, one} << u"10"_s;
        // The comparison is by number, and the replacement is written in ordinary digits.
        QTest::newRow("full-width １７ compares as 17") << u"１７"_s << QStringList{two} << u"16"_s;
        QTest::newRow("17. compares as 17") << u"17."_s << QStringList{two} << u"16"_s;
        QTest::newRow("empty left as it is") << QString() << QStringList{two, one} << QString();
        QTest::newRow("letters left as they are") << u"ab"_s << QStringList{two, one} << u"ab"_s;
        // Runs on a change of selection: the selected option clicked again does nothing.
        QTest::newRow("16 with 軸1頭 clicked again stays") << u"16"_s << QStringList{one} << u"16"_s;
        // 軸1頭 is already selected when 馬単 is clicked, so the axis choice does not change and the
        // rule does not run.
        QTest::newRow("16 with 軸1頭 stays on 馬単") << u"16"_s << QStringList{u"Optマルチ(0)"_s} << u"16"_s;
    }
    void axisRule()
    {
        QFETCH(QString, horses);
        QFETCH(QStringList, clicks);
        QFETCH(QString, after);

        MessageLog log;
        open();
        // Typed before the clicks, the reverse of calculates(), because the clicks are what has to
        // change the text.
        typeIntoCut(txtNum馬(), horses);
        clickAll(clicks);
        QCOMPARE(txtNum馬()->text(), after);
        // The last axis clicked must be selected; in the row that clicks only 馬単 it is the design
        // choice 軸1頭.
        QVERIFY(opt(clicks.last().startsWith(u"Opt軸数"_s) ? clicks.last() : u"Opt軸数(0)"_s)->isChecked());
        QCOMPARE(log.messages.size(), 0);
        QCOMPARE(lblAns()->text(), QString());
    }

    // Follows the axis choice from 3連単 to 馬単 and back, with the enabled state and the horse count
    // checked at each change.
    void exactaAllowsOneAxisOnly()
    {
        open();
        QRadioButton* one = opt(u"Opt軸数(0)"_s);
        QRadioButton* two = opt(u"Opt軸数(1)"_s);
        QTest::mouseClick(two, Qt::LeftButton);
        typeIntoCut(txtNum馬(), u"16"_s);

        QTest::mouseClick(opt(u"Optマルチ(0)"_s), Qt::LeftButton);
        QVERIFY(one->isChecked());
        QVERIFY(!two->isChecked());
        QVERIFY(!two->isEnabled());
        // 馬単 itself does not touch the number. It moves the selection from two axes to one, and
        // that change turns 16 into 17.
        QCOMPARE(txtNum馬()->text(), u"17"_s);

        // A click on the disabled option selects nothing.
        QTest::mouseClick(two, Qt::LeftButton);
        QVERIFY(one->isChecked());
        QCOMPARE(txtNum馬()->text(), u"17"_s);

        QTest::mouseClick(opt(u"Optマルチ(1)"_s), Qt::LeftButton);
        QVERIFY(two->isEnabled());
        // Going back to 3連単 enables 軸2頭 again but does not select it, so the earlier choice of two
        // axes is not restored.
        QVERIFY(one->isChecked());
        QCOMPARE(txtNum馬()->text(), u"17"_s);
        QTest::mouseClick(two, Qt::LeftButton);
        QVERIFY(two->isChecked());
        QCOMPARE(txtNum馬()->text(), u"16"_s);
    }

    void choicesDoNotRecalculate()
    {
        open();
        mnuCopyPaste()->trigger();
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        QCOMPARE(lblAns()->text(), u"816点"_s);
        // The check box occurs three times and so ends unticked. The last two clicks take the
        // horse count from 17 to 16 and back to 17.
        const QStringList choices = {u"Chkマルチ"_s, u"Opt軸数(1)"_s, u"Chkマルチ"_s, u"Optマルチ(0)"_s,
                                     u"Chkマルチ"_s, u"Optマルチ(1)"_s, u"Opt軸数(1)"_s, u"Opt軸数(0)"_s};
        for (const QString& name : choices) {
            QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
            QCOMPARE(lblAns()->text(), u"816点"_s);
            QCOMPARE(lbl総額()->text(), u"81,600円"_s);
            QCOMPARE(Module1::ClipText(), kFreshBetText);
            QCOMPARE(openFrmClipBoard()->text(), kFreshWindowText);
        }
        // The choices are read at the next calculation: multi is off now.
        QVERIFY(!chkマルチ()->isChecked());
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        // 3連単 with one axis, 17 partners and no multi: 17 × 16 = 272.
        QCOMPARE(lblAns()->text(), u"272点"_s);
    }

    void betTextSwitch()
    {
        MessageLog log;
        open();
        // A marker text, so the check below shows that the calculation replaced it even with the
        // switch off.
        Module1::setClipText(u"old"_s);

        // Off: the results and the prefix alone; no bet text window.
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        QCOMPARE(lblAns()->text(), u"816点"_s);
        QCOMPARE(Module1::ClipText(), u"3連単 軸1頭マルチ "_s);
        QVERIFY(!openFrmClipBoard());

        // On: the window comes up with the bet text, the focus stays here.
        mnuCopyPaste()->trigger();
        typeIntoCut(txtNum馬(), u"3"_s);
        QTest::keyClick(txtNum馬(), Qt::Key_Return);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip && clip->isVisible());
        // 3 × 2 × 3 = 18, times 100 is 1,800.
        const QString shown = u"3連単 軸1頭マルチ 3頭流し 各100円\n\n18点    1,800円"_s;
        QCOMPARE(clip->text(), shown);
        QCOMPARE(QApplication::activeWindow(), w->window());

        // Off again: the labels change, the window keeps its text.
        mnuCopyPaste()->trigger();
        QVERIFY(!Module1::ClipEnabled());
        // Without multi the same three partners give 3 × 2 = 6.
        QTest::mouseClick(chkマルチ(), Qt::LeftButton);
        QTest::mouseClick(cmdCalc(), Qt::LeftButton);
        QCOMPARE(lblAns()->text(), u"6点"_s);
        QCOMPARE(lbl総額()->text(), u"600円"_s);
        // The stored text follows the new choice while the open window still shows the earlier
        // one, so the two may differ when the switch is off.
        QCOMPARE(Module1::ClipText(), u"3連単 軸1頭 "_s);
        QCOMPARE(clip->text(), shown);
        QCOMPARE(log.messages.size(), 0);
    }

    void menusSwitchCalculator_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::newRow("ボックス") << u"MnuBox"_s << u"FrmMain"_s;
        QTest::newRow("フォーメーション") << u"MnuFormation"_s << u"FrmFormation"_s;
    }
    void menusSwitchCalculator()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        open();
        child<QAction>(w, item)->trigger();
        // Closing leaves the old window to a deferred delete, which is delivered here so that the
        // next check sees it gone. After this w no longer points to a window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openFrmMulti());
        // The casts give both branches the common type QWidget*, which the conditional expression
        // needs.
        QWidget* next = target == u"FrmMain"_s ? static_cast<QWidget*>(openFrmMain())
                                               : static_cast<QWidget*>(openFrmFormation());
        QVERIFY(next && next->isVisible());
        QCOMPARE(next->objectName(), target);
    }

    void versionItemShowsAbout()
    {
        open();
        QString seenName;
        // Arranged before the menu item is triggered, because the modal window blocks the call
        // until it is closed. The name is taken while the window still exists.
        closeNextModal([&seenName](QWidget* modal) { seenName = modal->objectName(); });
        child<QAction>(w, u"MnuVersion"_s)->trigger();
        QCOMPARE(seenName, u"FrmVersion"_s);
        // The version window opens on top of the calculator and does not replace it, unlike the
        // two items tested above.
        QVERIFY(openFrmMulti());
    }
};

QTEST_MAIN(TstFrmMulti)
#include "tst_frmmulti.moc"
