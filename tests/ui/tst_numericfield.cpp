// The numeric entry fields, through the box window's two fields: select-all
// on entry, Enter calculates, and the leave-check with its message and where
// the focus goes afterwards.
#include "uitest.h"

#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/numericfield.h"
#include "ui/windows.h"

#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

namespace {
// The line break is \r\n, as MessageLog hands the text over. realMessageBox() reads the text off
// the box itself and finds a plain \n there, which is why its rows spell the messages out again.
const QString kHorseMessage = u"点数に間違いがあります。\r\n2～18の範囲でお願いします"_s;
const QString kAmountMessage = u"金額に誤りがあります。\r\n100～99000円の範囲でお願いします。"_s;
} // namespace

class TstNumericField : public QObject {
    Q_OBJECT

private:
    // The calculator under test. It is not deleted here, and openCalculator() may replace it, so
    // pointers to its fields must be fetched after that call.
    QWidget* w = nullptr;
    QLineEdit* field(const QString& name) { return child<QLineEdit>(w, name); }
    // Looks for any kind of control, because the focus may be expected on a button as well as on a
    // field.
    QWidget* control(const QString& name) { return child<QWidget>(w, name); }
    // The calculator a row names, in place of the box window init() opened.
    bool openCalculator(const QString& window)
    {
        // init() has already shown this window and waited for it.
        if (window == u"FrmMain"_s)
            return true;
        // The box window is closed first, so that it does not stay open beside the new one. w must
        // then point to the new window, or field() would go on searching the old one. A name other
        // than FrmMain and FrmMulti gives the formation window.
        w->close();
        w = window == u"FrmMulti"_s ? static_cast<QWidget*>(Windows::frmMulti())
                                    : static_cast<QWidget*>(Windows::frmFormation());
        w->show();
        // False when the window does not become active in time; the callers check it before they
        // send any input.
        return QTest::qWaitForWindowActive(w);
    }

private slots:
    void init()
    {
        beginUiTest();
        w = Windows::frmMain();
        w->show();
        // Waits for active, not just exposed: in an inactive window no field has the focus, and
        // QApplication::focusWidget() would not return it.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup() { endUiTest(); }

    void leaveCheck_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byClick"); // click into the other field, or Tab
        QTest::addColumn<QString>("title"); // empty: no message
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusAfter");

        // A wrong horse count sends the focus back to its field, whether the user left by Tab or
        // by a click.
        QTest::newRow("empty horse count, Tab") << u"TxtLeft"_s << QString() << false << u"入力エラー"_s
                                               << kHorseMessage << u"TxtLeft"_s;
        QTest::newRow("19 horses, click on amount") << u"TxtLeft"_s << u"19"_s << true << u"入力エラー"_s
                                                    << kHorseMessage << u"TxtLeft"_s;
        QTest::newRow("1 horse") << u"TxtLeft"_s << u"1"_s << false << u"入力エラー"_s << kHorseMessage
                                 << u"TxtLeft"_s;
        // 1.9 lies below the lower end of 2 and is not rounded up into the range.
        QTest::newRow("1.9 horses") << u"TxtLeft"_s << u"1.9"_s << false << u"入力エラー"_s << kHorseMessage
                                    << u"TxtLeft"_s;
        // 18.4 is refused although the nearest whole number is 18. Together with 18.0000001 below,
        // which passes, this pins down how little above 18 is tolerated.
        QTest::newRow("18.4 horses") << u"TxtLeft"_s << u"18.4"_s << false << u"入力エラー"_s << kHorseMessage
                                     << u"TxtLeft"_s;
        QTest::newRow("letters") << u"TxtLeft"_s << u"x"_s << false << u"入力エラー"_s << kHorseMessage
                                 << u"TxtLeft"_s;
        QTest::newRow("2 horses pass") << u"TxtLeft"_s << u"2"_s << false << QString() << QString() << u"Txt金額"_s;
        QTest::newRow("18.0000001 rounds to 18") << u"TxtLeft"_s << u"18.0000001"_s << true << QString()
                                                 << QString() << u"Txt金額"_s;
        // The amount is treated differently from the horse count: its message appears, but the
        // focus still goes where the user sent it. That is CmdCalc after Tab, and TxtLeft after
        // the click in the row for 99001.
        QTest::newRow("amount 50 is only reported") << u"Txt金額"_s << u"50"_s << false << u"エラー"_s
                                                    << kAmountMessage << u"CmdCalc"_s;
        QTest::newRow("amount 99") << u"Txt金額"_s << u"99"_s << false << u"エラー"_s << kAmountMessage
                                   << u"CmdCalc"_s;
        QTest::newRow("amount 99001") << u"Txt金額"_s << u"99001"_s << true << u"エラー"_s << kAmountMessage
                                      << u"TxtLeft"_s;
        // The ends of the range, 100 and 99000, belong to it; 99 and 99001 above are the first
        // values outside.
        QTest::newRow("amount 100 passes") << u"Txt金額"_s << u"100"_s << false << QString() << QString()
                                           << u"CmdCalc"_s;
        QTest::newRow("amount 99000 passes") << u"Txt金額"_s << u"99000"_s << false << QString() << QString()
                                             << u"CmdCalc"_s;
    }
    void leaveCheck()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(bool, byClick);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);

        // Made before the field is left, because the message is raised during the move of the
        // focus.
        MessageLog log;
        QLineEdit* f = field(fieldName);
        // The click selects the whole text, so that one Backspace empties the field. The row with
        // the empty horse count depends on this, since typeText() then has nothing to type.
        QTest::mouseClick(f, Qt::LeftButton);
        QVERIFY(f->hasFocus());
        QTest::keyClick(f, Qt::Key_Backspace);
        typeText(f, text);
        if (byClick)
            QTest::mouseClick(field(fieldName == u"TxtLeft"_s ? u"Txt金額"_s : u"TxtLeft"_s), Qt::LeftButton);
        else
            QTest::keyClick(f, Qt::Key_Tab);

        if (title.isEmpty()) {
            QCOMPARE(log.messages.size(), 0);
        } else {
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].title, title);
            QCOMPARE(log.messages[0].text, message);
        }
        // The focus is compared after the message, which is when a refused horse count has got it
        // back.
        QCOMPARE(QApplication::focusWidget(), control(focusAfter));
        // The check reports a wrong value but does not correct it: 18.0000001 also stays as typed.
        QCOMPARE(f->text(), text);
        // A field that gets the focus back has its text selected, ready to be typed over. For the
        // empty horse count both sides are empty.
        if (focusAfter == fieldName)
            QCOMPARE(f->selectedText(), text);
    }

    void enterCalculatesWithoutCheck_data()
    {
        // Key and modifiers travel as int, which QtTest can store in a column without further
        // registration, and are turned back into Qt types in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        // Qt reports the Enter key of the keypad as Key_Enter with KeypadModifier, separate from
        // Key_Return.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Alt+keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier | Qt::AltModifier);
    }
    void enterCalculatesWithoutCheck()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MessageLog log;
        QLineEdit* left = field(u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        // 19 is outside the range of 2 to 18, so leaving the field would raise the message. Enter
        // calculates with it all the same: 19 x 18 / 2 = 171.
        QTest::keyClicks(left, u"19"_s);
        QTest::keyClick(left, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(child<QLabel>(w, u"LblAns"_s)->text(), u"171点"_s);
        QCOMPARE(log.messages.size(), 0);
        QCOMPARE(left->text(), u"19"_s);
    }

    void entrySelectsAll()
    {
        QLineEdit* left = field(u"TxtLeft"_s);
        QLineEdit* amount = field(u"Txt金額"_s);
        // The key goes to the window, not to a field, and the focus is expected to land in the
        // horse count with its starting value 6 selected.
        QTest::keyClick(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), left);
        QCOMPARE(left->selectedText(), u"6"_s);
        // The digit replaces the selection; had the text not been selected, it would read 67 or
        // 76.
        QTest::keyClick(left, Qt::Key_7);
        QCOMPARE(left->text(), u"7"_s);

        // A click selects too, and the next digit replaces the text.
        QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(amount->selectedText(), u"100"_s);
        QTest::keyClick(amount, Qt::Key_2);
        QCOMPARE(amount->text(), u"2"_s);

        // Once inside, a click places the cursor as usual.
        QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() - 4, amount->height() / 2));
        // The field already had the focus, so this click is no entry and must drop the selection
        // instead of making a new one.
        QCOMPARE(amount->selectedText(), QString());
    }

    void noCheckWithoutMovingToAnotherControl()
    {
        MessageLog log;
        QLineEdit* left = field(u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        // 1 is a wrong horse count on purpose: a check run at the wrong moment would leave a
        // message in the log.
        QTest::keyClicks(left, u"1"_s);

        // Another window taking the focus is no leave.
        QWidget other;
        other.setWindowTitle(u"other"_s);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Coming back to the window must return the focus to the same field, otherwise the Tab
        // below would not leave it.
        QCOMPARE(QApplication::focusWidget(), left);

        // A move inside the window is.
        QTest::keyClick(left, Qt::Key_Tab);
        // Exactly one message covers both halves of the test. Had the change of windows been taken
        // for a leave, there would be two by now.
        QCOMPARE(log.messages.size(), 1);
    }

    void realMessageBox_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusAfter");
        // These are the texts as the box shows them, so the lines are parted by \n where the
        // constants above have \r\n.
        QTest::newRow("horse count") << u"TxtLeft"_s << u"25"_s << u"入力エラー"_s
                                     << u"点数に間違いがあります。\n2～18の範囲でお願いします"_s << u"TxtLeft"_s;
        QTest::newRow("amount") << u"Txt金額"_s << u"99001"_s << u"エラー"_s
                                << u"金額に誤りがあります。\n100～99000円の範囲でお願いします。"_s << u"CmdCalc"_s;
    }
    void realMessageBox()
    {
        // The real box: its title, its two lines, one button, no icon; then
        // the focus where the field's rule sends it.
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);
        QLineEdit* f = field(fieldName);
        QTest::mouseClick(f, Qt::LeftButton);
        typeText(f, text);
        SeenBox seen;
        // Has to be set up before the Tab key: the box opens and closes again inside keyClick(),
        // as the check right behind it shows, and without a helper waiting nobody would close it.
        closeNextMessageBox(seen);
        QTest::keyClick(f, Qt::Key_Tab);
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.buttons, 1);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        // Asks the window for its own focus widget. QApplication::focusWidget() depends on the
        // window being active, which it may not be yet just after the box has closed.
        QCOMPARE(w->focusWidget(), control(focusAfter));
        QCOMPARE(f->text(), text);
        if (focusAfter == fieldName)
            QCOMPARE(f->selectedText(), text);
        // No modal window may be left over, since it would keep input away from the calculator.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Every way into a field decides what the next digits do: entering it
    // (a click, Tab, Shift+Tab, the focus sent back after a message) selects
    // the text so they replace it; coming back to the window puts them
    // where the caret was. The messages are real boxes, whose own focus
    // round trip must not count as a way in or out.
    void nextDigitsAfterEachWayIn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("fieldName"); // has the keyboard at the end
        QTest::addColumn<QString>("expected");  // its text after typing 12
        QTest::addColumn<int>("boxes");         // messages shown

        //   set:F=T  F's text      click:F  a click into F (quick: its release
        //   tab, backtab            quickclick:F  already waits behind the press)
        //   away     another window is activated, then this one again
        QTest::newRow("box: click from a refused amount into 頭BOX")
            << u"FrmMain"_s << u"set:Txt金額=50 click:Txt金額 click:TxtLeft"_s << u"TxtLeft"_s << u"12"_s << 1;
        QTest::newRow("box: quick click from a refused amount into 頭BOX")
            << u"FrmMain"_s << u"set:Txt金額=50 click:Txt金額 quickclick:TxtLeft"_s << u"TxtLeft"_s << u"12"_s << 1;
        QTest::newRow("box: Shift+Tab from a refused amount into 頭BOX")
            << u"FrmMain"_s << u"set:Txt金額=50 click:Txt金額 backtab"_s << u"TxtLeft"_s << u"12"_s << 1;
        QTest::newRow("box: a refused 頭BOX sent back after a click on the amount")
            << u"FrmMain"_s << u"set:TxtLeft=19 click:TxtLeft click:Txt金額"_s << u"TxtLeft"_s << u"12"_s << 1;
        QTest::newRow("box: Tab into the amount") << u"FrmMain"_s << u"click:TxtLeft tab"_s << u"Txt金額"_s
                                                  << u"12"_s << 0;
        QTest::newRow("box: back to the window keeps the caret")
            << u"FrmMain"_s << u"click:TxtLeft keys:6 away"_s << u"TxtLeft"_s << u"612"_s << 0;
        QTest::newRow("formation: click from a refused amount into 頭立て")
            << u"FrmFormation"_s << u"set:Txt金額=50 click:Txt金額 click:TxtNum馬"_s << u"TxtNum馬"_s << u"12"_s
            << 1;
        QTest::newRow("formation: quick click from a refused amount into 頭立て")
            << u"FrmFormation"_s << u"set:Txt金額=50 click:Txt金額 quickclick:TxtNum馬"_s << u"TxtNum馬"_s
            << u"12"_s << 1;
        QTest::newRow("formation: a refused 頭立て sent back after a click on the amount")
            << u"FrmFormation"_s << u"set:TxtNum馬=19 click:TxtNum馬 click:Txt金額"_s << u"TxtNum馬"_s << u"12"_s
            << 1;
        QTest::newRow("multi: click from a refused amount into 相手の数")
            << u"FrmMulti"_s << u"set:Txt金額=50 click:Txt金額 click:TxtNum馬"_s << u"TxtNum馬"_s << u"12"_s << 1;
        QTest::newRow("multi: quick click from a refused amount into 相手の数")
            << u"FrmMulti"_s << u"set:Txt金額=50 click:Txt金額 quickclick:TxtNum馬"_s << u"TxtNum馬"_s << u"12"_s
            << 1;
        QTest::newRow("multi: back to the window keeps the caret")
            << u"FrmMulti"_s << u"click:Txt金額 keys:5 away"_s << u"Txt金額"_s << u"512"_s << 0;
    }
    void nextDigitsAfterEachWayIn()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        QFETCH(QString, fieldName);
        QFETCH(QString, expected);
        QFETCH(int, boxes);
        QVERIFY(openCalculator(window));

        int shown = 0;
        mamekazoe::setMessageHandler({});
        // Closes every real box as the user does, with Enter.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++shown;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        closer.start(10);

        for (const QString& step : steps.split(u' ')) {
            const QString kind = step.section(u':', 0, 0);
            const QString arg = step.section(u':', 1);
            if (kind == u"set"_s) {
                field(arg.section(u'=', 0, 0))->setText(arg.section(u'=', 1));
            } else if (kind == u"click"_s) {
                QTest::mouseClick(field(arg), Qt::LeftButton);
            } else if (kind == u"quickclick"_s) {
                // The release waits behind the press; the box takes it.
                QLineEdit* f = field(arg);
                QMetaObject::invokeMethod(
                    f, [f] { QTest::mouseRelease(f, Qt::LeftButton); }, Qt::QueuedConnection);
                QTest::mousePress(f, Qt::LeftButton);
            } else if (kind == u"tab"_s || kind == u"backtab"_s) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                kind == u"tab"_s ? Qt::NoModifier : Qt::ShiftModifier);
            } else if (kind == u"keys"_s) {
                typeText(QApplication::focusWidget(), arg);
            } else if (kind == u"away"_s) {
                QWidget other;
                other.show();
                other.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&other));
                w->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w));
            } else {
                QFAIL(qPrintable(u"unknown step "_s + step));
            }
        }
        QTRY_COMPARE(shown, boxes);
        QVERIFY(!QApplication::activeModalWidget());
        // Offscreen has no window manager to hand the window back its
        // activation after a box, as an X11 one does, a moment later.
        if (!w->isActiveWindow()) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
        QLineEdit* f = field(fieldName);
        QCOMPARE(QApplication::focusWidget(), f);
        typeText(f, u"12"_s);
        QCOMPARE(f->text(), expected);

        // The click that entered the field is spent: the next one places
        // the caret, even where the box took the first one's release.
        f->selectAll();
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(f->width() - 3, f->height() / 2));
        QCOMPARE(f->selectedText(), QString());
        QCOMPARE(f->text(), expected);
    }

    void focusSentBackIsNoLeave()
    {
        // From a bad horse count into a bad amount: the focus goes back to the
        // horse count, and the amount the user never left is not checked.
        MessageLog log;
        QLineEdit* left = field(u"TxtLeft"_s);
        QLineEdit* amount = field(u"Txt金額"_s);
        // 5 is below the least amount of 100 and would raise the other message if it were checked.
        // setText() puts it there without entering the field.
        amount->setText(u"5"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClicks(left, u"30"_s);
        QTest::mouseClick(amount, Qt::LeftButton);
        // One message, and by its title it is the one for the horse count. The amount had the
        // focus for a moment only because of the refused move.
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].title, u"入力エラー"_s);
        QCOMPARE(QApplication::focusWidget(), left);

        // Once the horse count is right, leaving the amount is checked.
        QTest::keyClicks(left, u"8"_s);
        QTest::mouseClick(amount, Qt::LeftButton);
        QTest::keyClick(amount, Qt::Key_Tab);
        // The log still holds the first message, so the second one is at index 1.
        QCOMPARE(log.messages.size(), 2);
        QCOMPARE(log.messages[1].title, u"エラー"_s);
    }

    void menuBarOnTheWayStillLeaves_data()
    {
        QTest::addColumn<bool>("backToField");
        QTest::newRow("then into the amount") << false;
        QTest::newRow("then back into the field") << true;
    }
    void menuBarOnTheWayStillLeaves()
    {
        // Alt puts the focus on the menu bar; where it goes from there decides.
        QFETCH(bool, backToField);
        MessageLog log;
        QLineEdit* left = field(u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClicks(left, u"19"_s);
        QTest::keyClick(left, Qt::Key_Alt);
        QTest::keyRelease(left, Qt::Key_Alt);
        // Makes sure that the focus really is on the menu bar; otherwise the rest would only
        // repeat the plain move from field to field.
        QVERIFY(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
        // Reaching the menu bar decides nothing yet, although 19 is a wrong count.
        QCOMPARE(log.messages.size(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape may have given the focus straight back to the field. For the row that goes on
        // into the amount, Alt is pressed again so that the click starts from the menu bar.
        if (!backToField && QApplication::focusWidget() == left) {
            QTest::keyClick(left, Qt::Key_Alt);
            QTest::keyRelease(left, Qt::Key_Alt);
        }
        // A click into the amount completes the leave and raises one message, whereas a click back
        // into the horse count means it was never left.
        QTest::mouseClick(backToField ? static_cast<QWidget*>(left) : field(u"Txt金額"_s), Qt::LeftButton);
        QCOMPARE(log.messages.size(), backToField ? 0 : 1);
        // Both rows end in the horse count, one because the user returned there and the other
        // because the message sent the focus back.
        QCOMPARE(QApplication::focusWidget(), left);
    }

    void pressedControlIsReleasedAfterTheBox_data()
    {
        QTest::addColumn<QString>("pressed");
        // The two kinds of click differ in when the release comes: already queued when the press
        // is handled, or sent after the box has gone.
        QTest::addColumn<bool>("quick"); // the release already waits behind the press
        QTest::newRow("計算！") << u"CmdCalc"_s << false;
        QTest::newRow("an option") << u"Opt式別(2)"_s << false;
        QTest::newRow("計算！, a quick click") << u"CmdCalc"_s << true;
        QTest::newRow("an option, a quick click") << u"Opt式別(2)"_s << true;
    }
    void pressedControlIsReleasedAfterTheBox()
    {
        // The press moves the focus and raises the box; the box takes the
        // release, so the pressed control must not stay down. In a quick
        // click, as a fast hand or xdotool makes one, the release is already
        // waiting when the press is handled; it must not reach the control
        // before the box.
        QFETCH(QString, pressed);
        QFETCH(bool, quick);
        QLineEdit* left = field(u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClicks(left, u"19"_s);
        SeenBox seen;
        // Set up before the press, because the box may appear while mousePress() is still running.
        closeNextMessageBox(seen);
        auto* button = child<QAbstractButton>(w, pressed);
        // A quick click: the release is due as soon as the event loop turns.
        if (quick)
            QMetaObject::invokeMethod(
                button, [button] { QTest::mouseRelease(button, Qt::LeftButton); }, Qt::QueuedConnection);
        QTest::mousePress(button, Qt::LeftButton);
        // Both conditions are waited for, as neither the box nor the release of the button has to
        // be done when mousePress() returns.
        QTRY_VERIFY(seen.seen);
        QTRY_VERIFY(!button->isDown());
        // In the slow case the user lets go after the box has closed. This late release must not
        // complete the click either.
        if (!quick)
            QTest::mouseRelease(button, Qt::LeftButton);
        // The interrupted press is no click: nothing selected, nothing computed.
        QVERIFY(!button->isChecked());
        QCOMPARE(w->focusWidget(), left);
        // An empty label shows that no calculation ran; with CmdCalc clicked and 19 in the field
        // it would read 171点.
        QCOMPARE(child<QLabel>(w, u"LblAns"_s)->text(), QString());
    }

    void controlSetSelectsWholeText()
    {
        QLineEdit* amount = field(u"Txt金額"_s);
        // Five digits, the longest text this field takes, so the selection can be compared over
        // its full length.
        amount->setText(u"12345"_s);
        mamekazoe::ControlSet(amount);
        QCOMPARE(QApplication::focusWidget(), amount);
        QCOMPARE(amount->selectionStart(), 0);
        QCOMPARE(amount->selectedText(), u"12345"_s);
    }

    // Nothing the user pastes, drops or types is cut to fit: a field with a
    // limit refuses such an edit whole, one without takes all of it, and
    // the calculation sees exactly what is on show.
    void editsAreNeverCut_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("expected"); // the field's text afterwards
        QTest::addColumn<QString>("count");    // LblAns after Enter
        // 0 leaves out the typing part, which would send a million single keys.
        QTest::addColumn<int>("limit");        // characters the field takes; 0: not typed

        // A field without a limit of its own takes kCountLimit characters:
        // any number of blanks and leading zeros still reads as a count.
        constexpr int limit = mamekazoe::NumericField::kCountLimit;
        // limit - 1 zeros and the 7 make exactly limit characters; the next text has one zero more
        // and is one over.
        const QString zeros7 = QString(limit - 1, u'0') + u"7"_s;
        const QString zeros7Over = QString(limit, u'0') + u"7"_s;
        // One wide blank, limit - 3 wide zeros, a wide 7 and a plain blank again add up to limit.
        const QString wide7 = u"\u3000"_s + QString(limit - 3, u'\uFF10') + u"\uFF17 "_s;
        // The x is the last character the field takes. If anything were cut off the end, 7 with
        // blanks would remain and give 21点 instead of エラー.
        const QString blanks = u"7"_s + QString(limit - 2, u' ') + u"x"_s;
        const QString million = QString(1'000'000, u'0') + u"18"_s;
        // 7 horses give 7 x 6 / 2 = 21, so the zeros in front do not change the value.
        QTest::newRow("box horses: zeros then 7, as long as it may be")
            << u"FrmMain"_s << u"TxtLeft"_s << zeros7 << zeros7 << u"21点"_s << limit;
        // The paste is refused and the starting 6 stays: 6 x 5 / 2 = 15. A cut text would consist
        // of zeros alone.
        QTest::newRow("box horses: one zero more refused")
            << u"FrmMain"_s << u"TxtLeft"_s << zeros7Over << u"6"_s << u"15点"_s << limit;
        QTest::newRow("box horses: full-width zeros and blanks")
            << u"FrmMain"_s << u"TxtLeft"_s << wide7 << wide7 << u"21点"_s << limit;
        QTest::newRow("box horses: 7, blanks, x") << u"FrmMain"_s << u"TxtLeft"_s << blanks << blanks << u"エラー"_s
                                               << limit;
        QTest::newRow("box horses: a million characters refused")
            << u"FrmMain"_s << u"TxtLeft"_s << million << u"6"_s << u"15点"_s << 0;
        QTest::newRow("formation size: a million characters refused")
            << u"FrmFormation"_s << u"TxtNum馬"_s << million << u"18"_s << u"0点"_s << 0;
        // Cut to five digits this would turn into 10000, a valid amount the user never meant. The
        // count of 15 comes from the untouched 6 horses and does not depend on the amount.
        QTest::newRow("box amount: six digits refused") << u"FrmMain"_s << u"Txt金額"_s << u"100000"_s << u"100"_s
                                                       << u"15点"_s << 5;
        QTest::newRow("box amount: five digits taken") << u"FrmMain"_s << u"Txt金額"_s << u"99000"_s << u"99000"_s
                                                      << u"15点"_s << 5;
        // Cutting 100 to two digits would make it 10. The field keeps 17 instead, which gives 17 x
        // 16 x 3 = 816.
        QTest::newRow("multi others: three digits refused") << u"FrmMulti"_s << u"TxtNum馬"_s << u"100"_s << u"17"_s
                                                           << u"816点"_s << 2;
        QTest::newRow("multi amount: six digits refused") << u"FrmMulti"_s << u"Txt金額"_s << u"200000"_s << u"100"_s
                                                         << u"816点"_s << 5;
    }
    void editsAreNeverCut()
    {
        QFETCH(QString, window);
        QFETCH(QString, fieldName);
        QFETCH(QString, paste);
        QFETCH(QString, expected);
        QFETCH(QString, count);
        QFETCH(int, limit);
        // Must come before any field is fetched, because it may replace w.
        QVERIFY(openCalculator(window));

        QLineEdit* f = field(fieldName);
        QTest::mouseClick(f, Qt::LeftButton);
        // The whole text is selected, so the paste replaces it. Pasted at a cursor instead, it
        // would have to share the limit with the old text.
        QCOMPARE(f->selectedText(), f->text());
        QGuiApplication::clipboard()->setText(paste);
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        // The lengths go first, so a difference there is reported as two numbers before texts of
        // great length are compared.
        QCOMPARE(f->text().size(), expected.size());
        QCOMPARE(f->text(), expected);

        // Typing past the limit is refused too, one key at a time.
        if (limit > 0) {
            // Typing behaves differently from pasting, since each key is an edit of its own:
            // 100000 typed stops at 10000, whereas pasted it is refused as a whole.
            f->selectAll();
            typeText(f, paste);
            QCOMPARE(f->text(), paste.left(limit));
            // Puts back the result of the paste, which is what the expected count belongs to.
            f->setText(expected);
        }
        QTest::keyClick(f, Qt::Key_Return);
        QCOMPARE(child<QLabel>(w, u"LblAns"_s)->text(), count);
    }

    // A refused paste leaves nothing behind: before the limit, each paste
    // of a million characters and its deletion kept about 31 MB for good.
    void longPastesKeepNoMemory_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("fieldName");
        QTest::newRow("頭BOX") << u"FrmMain"_s << u"TxtLeft"_s;
        QTest::newRow("頭立て") << u"FrmFormation"_s << u"TxtNum馬"_s;
    }
    void longPastesKeepNoMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer holds freed memory in quarantine");
#endif
        QFETCH(QString, window);
        QFETCH(QString, fieldName);
        if (window != u"FrmMain"_s) {
            w->close();
            w = Windows::frmFormation();
            w->show();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
        // Resident memory in MB, or -1 when it cannot be read. The second number in statm counts
        // resident pages, taken here as 4096 bytes each: 2560 pages are 10 MB.
        const auto residentMB = [] {
            QFile statm(u"/proc/self/statm"_s);
            if (!statm.open(QIODevice::ReadOnly))
                return -1.0;
            const QList<QByteArray> pages = statm.readAll().split(' ');
            return pages.size() > 1 ? pages[1].toDouble() * 4096 / (1024 * 1024) : -1.0;
        };
        QLineEdit* f = field(fieldName);
        // Every cycle has to leave the field as it found it, which the last line of the test
        // compares.
        const QString before = f->text();
        // The paste is refused, so the second selectAll() and Delete remove the old text, and
        // Ctrl+Z brings it back. Clearing the clipboard at the end lets go of the long text, so
        // that it does not count as memory held by the field.
        const auto cycle = [f] {
            QGuiApplication::clipboard()->setText(QString(1'000'000, u'0') + u"7"_s);
            QTest::mouseClick(f, Qt::LeftButton);
            f->selectAll();
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
            f->selectAll();
            QTest::keyClick(f, Qt::Key_Delete);
            QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
            QGuiApplication::clipboard()->clear();
            QCoreApplication::processEvents();
        };
        cycle(); // the clipboard's and the allocator's first use
        // Measured after one full cycle, so that memory taken once and then reused is not mistaken
        // for growth.
        const double start = residentMB();
        if (start < 0)
            QSKIP("no /proc/self/statm to read the resident size from");
        for (int i = 0; i < 10; ++i)
            cycle();
        const double grown = residentMB() - start;
        // At 31 MB a cycle, ten of them would come to about 310 MB. The 8 MB allowed leave room
        // for ordinary variation and are still far below that.
        QVERIFY2(grown < 8, qPrintable(u"%1 MB more after ten pastes"_s.arg(grown)));
        QCOMPARE(f->text(), before);
    }

    // Composition as the input methods deliver it, step by step:
    //   preedit:T  the composition shows T     commit:T  T is committed
    //   cancel     the composition ends empty  turn      the event loop turns
    //   click:F    a click into field F        keys:T    keys typed
    // Qt's ibus plugin commits the open composition when the focus moves,
    // inside the same press, and ibus-mozc sends that commit once more a
    // moment later: "commit:T click:F turn commit:T". fcitx5 sends no
    // second copy.
    void inputMethod_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("texts");  // field=text afterwards
        QTest::addColumn<QString>("selected");   // the focused field's selection
        // For rows with a count Enter is pressed at the end, and the expected result shows that
        // the calculation reads the wide digits too.
        QTest::addColumn<QString>("count");      // LblAns after Enter; empty: not pressed

        // The second ７ arrives when the amount has the focus and must be dropped without touching
        // its selected 100, so that 300 replaces it. Typed in, it would leave ７300.
        QTest::newRow("ibus: the second copy of a commit is not typed into the amount")
            << u"FrmMain"_s << u"click:TxtLeft preedit:７ commit:７ click:Txt金額 turn commit:７ keys:300"_s
            << QStringList{u"TxtLeft=７"_s, u"Txt金額=300"_s} << QString() << u"21点"_s;
        // Here the amount still reads 100 and is still selected, so dropping the copy has not
        // disturbed the field.
        QTest::newRow("ibus: the copy after a move in the multi window")
            << u"FrmMulti"_s << u"click:TxtNum馬 preedit:１２ commit:１２ click:Txt金額 turn commit:１２"_s
            << QStringList{u"TxtNum馬=１２"_s, u"Txt金額=100"_s} << u"100"_s << QString();
        QTest::newRow("ibus: the copy after a move into the formation's size")
            << u"FrmFormation"_s << u"click:Txt金額 preedit:２００ commit:２００ click:TxtNum馬 turn commit:２００"_s
            << QStringList{u"Txt金額=２００"_s, u"TxtNum馬=18"_s} << u"18"_s << QString();
        QTest::newRow("fcitx5: no second copy, the amount as typed")
            << u"FrmMain"_s << u"click:TxtLeft preedit:７ commit:７ click:Txt金額 turn keys:300"_s
            << QStringList{u"TxtLeft=７"_s, u"Txt金額=300"_s} << QString() << u"21点"_s;
        // The event loop turns between the commit and the click, so that commit was not caused by
        // the move. The same ７ arriving later is therefore the user's own.
        QTest::newRow("a commit from Enter, then a move: the next field's own commit is kept")
            << u"FrmMain"_s << u"click:TxtLeft preedit:７ commit:７ turn click:Txt金額 turn commit:７"_s
            << QStringList{u"TxtLeft=７"_s, u"Txt金額=７"_s} << QString() << QString();
        // Only a repeat of the same text is taken for a copy; ５００ differs from ７ and goes in.
        QTest::newRow("after a move, a different commit is kept")
            << u"FrmMain"_s << u"click:TxtLeft preedit:７ commit:７ click:Txt金額 turn commit:５００"_s
            << QStringList{u"TxtLeft=７"_s, u"Txt金額=５００"_s} << QString() << QString();
        // The text is the same, but a new composition has begun in the second field, so its commit
        // is no copy.
        QTest::newRow("after a move, the same digits composed in the next field are kept")
            << u"FrmMain"_s << u"click:TxtLeft preedit:７ commit:７ click:Txt金額 turn preedit:７ commit:７"_s
            << QStringList{u"TxtLeft=７"_s, u"Txt金額=７"_s} << QString() << QString();
        // A commit is shortened to the limit, unlike a paste, which is refused as a whole.
        QTest::newRow("six digits into the amount keep five")
            << u"FrmMain"_s << u"click:Txt金額 preedit:１２３４５６ commit:１２３４５６"_s
            << QStringList{u"Txt金額=１２３４５"_s} << QString() << u"15点"_s;
        // The 5 typed first takes one of the five places, so four of the five zeros fit.
        QTest::newRow("digits after the amount's text keep what fits")
            << u"FrmMain"_s << u"click:Txt金額 keys:5 preedit:０００００ commit:０００００"_s
            << QStringList{u"Txt金額=5００００"_s} << QString() << u"15点"_s;
        // １２ is kept, which gives 12 x 11 x 3 = 396.
        QTest::newRow("three digits into the multi window's others keep two")
            << u"FrmMulti"_s << u"click:TxtNum馬 preedit:１２３ commit:１２３"_s
            << QStringList{u"TxtNum馬=１２"_s} << QString() << u"396点"_s;
        // The composition stands in place of the selected 100. When it ends empty, both the text
        // and its selection must be back.
        QTest::newRow("a cancelled composition gives back the selected text")
            << u"FrmMain"_s << u"click:Txt金額 preedit:５ preedit:５０ cancel"_s
            << QStringList{u"Txt金額=100"_s} << u"100"_s << u"15点"_s;
        // What comes back is the state before the second composition, the committed ７, and not the
        // 6 the field started with.
        QTest::newRow("a cancelled composition after a commit gives back the commit")
            << u"FrmMain"_s << u"click:TxtLeft preedit:７ commit:７ preedit:８ cancel"_s
            << QStringList{u"TxtLeft=７"_s} << QString() << u"21点"_s;
        // The commit repeats the text that was just cancelled and must be dropped, so the field
        // keeps its 6.
        QTest::newRow("ibus: a cancelled composition is not committed as the focus leaves")
            << u"FrmMain"_s << u"click:TxtLeft preedit:５ cancel commit:５ click:Txt金額 turn"_s
            << QStringList{u"TxtLeft=6"_s, u"Txt金額=100"_s} << u"100"_s << u"15点"_s;
        // A fresh composition after the cancel lifts that rule: ５ is taken and gives 5 x 4 / 2 =
        // 10.
        QTest::newRow("the same digits composed again after a cancel are kept")
            << u"FrmMain"_s << u"click:TxtLeft preedit:５ cancel preedit:５ commit:５"_s
            << QStringList{u"TxtLeft=５"_s} << QString() << u"10点"_s;
        // The empty event behind the commit must not be read as a cancel that brings back the old
        // 6: 8 x 7 / 2 = 28.
        QTest::newRow("a composition committed and closed in one event")
            << u"FrmMain"_s << u"click:TxtLeft preedit:８ commit:８ cancel"_s
            << QStringList{u"TxtLeft=８"_s} << QString() << u"28点"_s;
    }
    void inputMethod()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        QFETCH(QStringList, texts);
        QFETCH(QString, selected);
        QFETCH(QString, count);
        QVERIFY(openCalculator(window));
        MessageLog log;
        // Builds one input method event from an open composition, a committed text, or neither.
        // With a composition, the cursor is placed behind its last character and made visible by
        // the length 1.
        const auto send = [](const QString& preedit, const QString& commit) {
            QList<QInputMethodEvent::Attribute> attributes;
            if (!preedit.isEmpty())
                attributes.append({QInputMethodEvent::Cursor, int(preedit.size()), 1});
            QInputMethodEvent event(preedit, attributes);
            if (!commit.isEmpty())
                event.setCommitString(commit);
            // Goes to whichever control has the focus now. After a click step that is the new
            // field, which is how the second copy reaches it.
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        };
        QString preedit;
        // Steps are parted by blanks, so the argument of a step cannot contain one. The part
        // before the first colon names the step, the rest is its argument.
        for (const QString& step : steps.split(u' ')) {
            const QString kind = step.section(u':', 0, 0);
            const QString arg = step.section(u':', 1);
            if (kind == u"preedit"_s) {
                preedit = arg;
                send(preedit, {});
            } else if (kind == u"commit"_s) {
                preedit.clear();
                // The composition part is empty, so the same event that commits the text also ends
                // the composition.
                send({}, arg);
            } else if (kind == u"cancel"_s) {
                send({}, {});
            } else if (kind == u"click"_s) {
                QTest::mouseClick(field(arg), Qt::LeftButton);
            } else if (kind == u"turn"_s) {
                QCoreApplication::processEvents();
            } else if (kind == u"keys"_s) {
                typeText(QApplication::focusWidget(), arg);
            } else {
                // A misspelt step fails the row instead of being skipped without notice.
                QFAIL(qPrintable(u"unknown step "_s + step));
            }
        }
        for (const QString& expected : texts)
            QCOMPARE(field(expected.section(u'=', 0, 0))->text(), expected.section(u'=', 1));
        // The cast is not checked at run time, so the steps of a row must leave the focus in a
        // line edit.
        QCOMPARE(static_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(), selected);
        if (!count.isEmpty()) {
            // Enter comes after the texts and the selection have been compared, so the calculation
            // cannot influence them.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(child<QLabel>(w, u"LblAns"_s)->text(), count);
        }
        // The fields left on the way held valid values, so no step may have raised a message.
        QCOMPARE(log.messages.size(), 0);
    }
};

QTEST_MAIN(TstNumericField)
#include "tst_numericfield.moc"
