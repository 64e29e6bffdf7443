// The box window: its calculation, family selection and bet text switch,
// driven through real key and mouse events.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmmain.h"
#include "ui/windows.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmMain;
namespace Windows = mamekazoe::Windows;

// Each private slot runs as a test against a window that init has just opened, so no test depends
// on what another typed or switched. The private accessors find the controls by object name.
class TstFrmMain : public QObject {
    Q_OBJECT

private:
    // The window under test. switchFlipsAndMirrors deletes it and points this at a second one.
    FrmMain* w = nullptr;
    // Looked up anew at each call, as in the accessors below, so the result follows w when it
    // changes.
    QLineEdit* txtLeft() { return child<QLineEdit>(w, u"TxtLeft"_s); }
    QLineEdit* txt金額() { return child<QLineEdit>(w, u"Txt金額"_s); }
    QLabel* lblAns() { return child<QLabel>(w, u"LblAns"_s); }
    QLabel* lbl総額() { return child<QLabel>(w, u"Lbl総額"_s); }
    // The index is also the value of selType(): 0 is 馬連・枠連・ワイド, 1 is 馬単, 2 is 3連複 and 3 is 3連単.
    QRadioButton* opt(int i) { return child<QRadioButton>(w, u"Opt式別(%1)"_s.arg(i)); }
    QAction* mnuCopyPaste() { return child<QAction>(w, u"MnuCopyPaste"_s); }

private slots:
    // Qt Test calls this before each test and before each data row. The wait matters because
    // QApplication::focusWidget() is null while no window of the application is active.
    void init()
    {
        beginUiTest();
        w = Windows::frmMain();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup() { endUiTest(); }

    void startsInDesignState()
    {
        QCOMPARE(w->windowTitle(), u"ボックス"_s);
        QVERIFY(opt(0)->isChecked());
        QCOMPARE(opt(0)->text(), u"馬連・枠連・ワイド"_s);
        QCOMPARE(w->selType(), 0);
        QCOMPARE(txtLeft()->text(), u"6"_s);
        QCOMPARE(txt金額()->text(), u"100"_s);
        QCOMPARE(lblAns()->text(), QString());
        QCOMPARE(lbl総額()->text(), QString());
        QCOMPARE(QApplication::focusWidget(), opt(0));
        QVERIFY(!mnuCopyPaste()->isChecked());
        QVERIFY(child<QAction>(w, u"MnuFormation"_s)->isEnabled());
        QVERIFY(child<QAction>(w, u"MnuMulti"_s)->isEnabled());
    }

    // With n horses the counts are n(n-1)/2 for family 0, n(n-1) for 1, n(n-1)(n-2)/6 for 2 and
    // n(n-1)(n-2) for 3. The bet text repeats both fields as typed, even where the number read
    // from them looks different.
    void calculates_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("horses");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("betText"); // empty: no bet text window

        QTest::newRow("design values") << 0 << u"6"_s << u"100"_s << u"15点"_s << u"1,500円"_s
                                       << u"馬連・枠連・ワイド6頭ボックス 各100円"_s;
        // 2 × 1 × 0 gives no combination, which is a valid result and not an error; the zero total
        // is written with three digits.
        QTest::newRow("3連単 of 2 horses") << 3 << u"2"_s << u"100"_s << u"0点"_s << u"000円"_s
                                           << u"3連単2頭ボックス 各100円"_s;
        // 18 × 17 × 16 / 6 = 816, and 816 × 99,000 = 80,784,000.
        QTest::newRow("3連複 of 18 at 99000") << 2 << u"18"_s << u"99000"_s << u"816点"_s << u"80,784,000円"_s
                                              << u"3連複18頭ボックス 各99000円"_s;
        QTest::newRow("3連単 of 18 at 99000") << 3 << u"18"_s << u"99000"_s << u"4896点"_s << u"484,704,000円"_s
                                              << u"3連単18頭ボックス 各99000円"_s;
        QTest::newRow("2.5 reads as 2, text kept") << 0 << u"2.5"_s << u"100"_s << u"1点"_s << u"100円"_s
                                                   << u"馬連・枠連・ワイド2.5頭ボックス 各100円"_s;
        QTest::newRow("馬単 amount 0100") << 1 << u"6"_s << u"0100"_s << u"30点"_s << u"3,000円"_s
                                          << u"馬単6頭ボックス 各0100円"_s;
        // 19 × 18 / 2 = 171. This window sets no upper limit of 18 horses.
        QTest::newRow("19 with Enter, no check") << 0 << u"19"_s << u"100"_s << u"171点"_s << u"17,100円"_s
                                                 << u"馬連・枠連・ワイド19頭ボックス 各100円"_s;
        QTest::newRow("full-width digits") << 2 << u"１０"_s << u"２００"_s << u"120点"_s << u"24,000円"_s
                                           << u"3連複１０頭ボックス 各２００円"_s;
        // When the count fails, the first label shows the error and the label of the total says
        // which field to look at.
        QTest::newRow("horse count not a number") << 0 << u"abc"_s << u"100"_s << u"エラー"_s << u"頭数を確認"_s
                                                  << QString();
        QTest::newRow("horse count empty") << 0 << QString() << u"100"_s << u"エラー"_s << u"頭数を確認"_s
                                           << QString();
        // The formula alone would give -3 × -4 = 12, so the sign has to be refused before
        // multiplying.
        QTest::newRow("negative horse count") << 1 << u"-3"_s << u"100"_s << u"エラー"_s << u"頭数を確認"_s
                                              << QString();
        // 40 × 39 × 38 = 59,280, above the signed 16-bit maximum of 32,767.
        QTest::newRow("3連単 of 40 leaves 16 bits") << 3 << u"40"_s << u"100"_s << u"エラー"_s
                                                    << u"頭数を確認"_s << QString();
        QTest::newRow("amount not a number") << 0 << u"6"_s << u"abc"_s << u"15点"_s << u"金額を確認"_s
                                             << QString();
        // 4896 × 1,000,000,000 is far above 2,147,483,647. The count is still shown, because only
        // the total fails.
        QTest::newRow("total overflows 32 bits") << 3 << u"18"_s << u"1e9"_s << u"4896点"_s << u"金額を確認"_s
                                                 << QString();
    }
    void calculates()
    {
        QFETCH(int, family);
        QFETCH(QString, horses);
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, total);
        QFETCH(QString, betText);

        MessageLog log;
        // The switch is off in a new window, so one trigger turns it on.
        mnuCopyPaste()->trigger();
        QVERIFY(Module1::ClipEnabled());
        QTest::mouseClick(opt(family), Qt::LeftButton);
        QCOMPARE(w->selType(), family);
        // setText fills the amount without moving the focus, so the key events go to the horse
        // count alone.
        txt金額()->setText(amount);
        typeInto(txtLeft(), horses);
        QTest::keyClick(txtLeft(), Qt::Key_Return);

        QCOMPARE(lblAns()->text(), count);
        QCOMPARE(lbl総額()->text(), total);
        QCOMPARE(log.messages.size(), 0);
        QCOMPARE(QApplication::focusWidget(), txtLeft());
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        if (betText.isEmpty()) {
            QVERIFY(!clip);
        } else {
            QCOMPARE(Module1::ClipText(), betText);
            QVERIFY(clip && clip->isVisible());
            // The window shows the bet text, an empty line, then count and total with four spaces
            // between them.
            QCOMPARE(clip->text(), betText + u"\n\n"_s + count + u"    "_s + total);
        }
    }

    // With the switch off a calculation still replaces the old bet text, but with the family name
    // alone, and opens no window.
    void switchOffSetsOnlyTheLabel()
    {
        Module1::setClipText(u"old"_s);
        QTest::mouseClick(opt(1), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, u"CmdCalc"_s), Qt::LeftButton);
        QCOMPARE(lblAns()->text(), u"30点"_s);
        QCOMPARE(Module1::ClipText(), u"馬単"_s);
        QVERIFY(!openFrmClipBoard());
    }

    // Keypad Enter is another key code than Return and must calculate too. The focus arrives in
    // the horse count with its text selected, so the next digit replaces it.
    void enterInAmountSelectsHorseCount()
    {
        MessageLog log;
        QTest::mouseClick(txt金額(), Qt::LeftButton);
        QTest::keyClick(txt金額(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(lblAns()->text(), u"15点"_s);
        QCOMPARE(QApplication::focusWidget(), txtLeft());
        QCOMPARE(txtLeft()->selectedText(), u"6"_s);
        QCOMPARE(log.messages.size(), 0);
    }

    // Changing the family leaves the old result on show until the next calculation: 15 stays for 6
    // horses, then 3連複 gives 6 × 5 × 4 / 6 = 20.
    void familyChangeKeepsResults()
    {
        QTest::keyClick(txtLeft(), Qt::Key_Return);
        QCOMPARE(lblAns()->text(), u"15点"_s);
        for (int i : {3, 2, 1}) {
            QTest::mouseClick(opt(i), Qt::LeftButton);
            QCOMPARE(w->selType(), i);
            QCOMPARE(lblAns()->text(), u"15点"_s);
            QCOMPARE(lbl総額()->text(), u"1,500円"_s);
        }
        // A selection made from code runs the same handling.
        opt(2)->setChecked(true);
        // setChecked emits toggled but not clicked, so this holds only if the handling hangs on
        // the change of state.
        QCOMPARE(w->selType(), 2);
        QTest::keyClick(txtLeft(), Qt::Key_Return);
        QCOMPARE(lblAns()->text(), u"20点"_s);
    }

    void enterOnFocusedButtonCalculates()
    {
        auto* calc = child<QPushButton>(w, u"CmdCalc"_s);
        QTest::mouseClick(opt(1), Qt::LeftButton);
        calc->setFocus(Qt::TabFocusReason);
        QTest::keyClick(calc, Qt::Key_Return);
        QCOMPARE(lblAns()->text(), u"30点"_s);
        QCOMPARE(QApplication::focusWidget(), txtLeft());
    }

    void tabReachesTheSelectedFamily()
    {
        // Also after a selection made from code, Tab and Backtab land on the
        // selected button, not on the first of the group.
        opt(2)->setChecked(true);
        txtLeft()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(txtLeft(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), opt(2));
        QTest::keyClick(opt(2), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), txtLeft());
        QTest::keyClick(txtLeft(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), txt金額());
        QTest::keyClick(txt金額(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QPushButton>(w, u"CmdCalc"_s)));

        // The arrow keys move within the group and select as they go.
        QTest::keyClick(txtLeft(), Qt::Key_Backtab, Qt::ShiftModifier);
        opt(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opt(2), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), opt(3));
        QCOMPARE(w->selType(), 3);
    }

    void switchFlipsAndMirrors()
    {
        QAction* item = mnuCopyPaste();
        item->trigger();
        QVERIFY(Module1::ClipEnabled());
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(!Module1::ClipEnabled());
        QVERIFY(!item->isChecked());

        // A window loaded while the switch is on shows it ticked.
        item->trigger();
        w->close();
        // close() only schedules the deletion here; delivering the deferred delete now destroys
        // the window, and w must not be used until it is set again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openFrmMain());
        w = Windows::frmMain();
        // The tick comes from the switch kept in Module1, which outlives the window.
        QVERIFY(mnuCopyPaste()->isChecked());
        QCOMPARE(txtLeft()->text(), u"6"_s);
    }

    void secondCalculationReplacesBetText()
    {
        mnuCopyPaste()->trigger();
        QTest::keyClick(txtLeft(), Qt::Key_Return);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip);
        typeInto(txtLeft(), u"7"_s);
        QTest::keyClick(txtLeft(), Qt::Key_Return);
        // The same window object is reused; 7 × 6 / 2 = 21 replaces its text.
        QCOMPARE(openFrmClipBoard(), clip);
        QCOMPARE(clip->text(), u"馬連・枠連・ワイド7頭ボックス 各100円\n\n21点    2,100円"_s);

        // Switched off, the window keeps the old text; the results still change.
        mnuCopyPaste()->trigger();
        typeInto(txtLeft(), u"8"_s);
        QTest::keyClick(txtLeft(), Qt::Key_Return);
        QCOMPARE(lblAns()->text(), u"28点"_s);
        QCOMPARE(clip->text(), u"馬連・枠連・ワイド7頭ボックス 各100円\n\n21点    2,100円"_s);
    }

    void betTextWindowDoesNotTakeFocus()
    {
        mnuCopyPaste()->trigger();
        QTest::keyClick(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), txtLeft());
        QTest::keyClick(txtLeft(), Qt::Key_6);
        QTest::keyClick(txtLeft(), Qt::Key_Return);
        QVERIFY(openFrmClipBoard());
        QCOMPARE(QApplication::activeWindow(), w->window());
        QCOMPARE(QApplication::focusWidget(), txtLeft());
        // Typing goes on in the calculator at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
        // Tab selected the old text, so 6 replaced it. Enter in the same field selects nothing, so
        // 9 is appended.
        QCOMPARE(txtLeft()->text(), u"69"_s);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
