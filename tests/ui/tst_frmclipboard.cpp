// The bet text window: its text, the switch it obeys, the resize rule, and
// its life across closes.
#include "bettext.h"
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/message.h"
#include "ui/windows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmClipBoard;
namespace Windows = mamekazoe::Windows;

// Checks what the bet text window shows and lets go of, from filling it to closing it. A test
// hands a bet text, a count and a total to shownWith, gets the window back, and compares its text
// with the bet text in LF lines, an empty line, then count, four spaces and total. The clip switch
// has to be on before the window is filled, so init sets it for each test and data row. Keys go to
// the text box, and what they copy is read back from the system clipboard, which tests clear or
// fill first to know where its content came from.
class TstFrmClipBoard : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        beginUiTest();
        // With the switch off DispMessage leaves the old text standing, as
        // switchOffLeavesTextAlone shows.
        Module1::setClipEnabled(true);
    }
    void cleanup() { endUiTest(); }

    void text_data()
    {
        QTest::addColumn<QString>("clipText");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("box") << u"馬連・枠連・ワイド6頭ボックス 各100円"_s << u"15点"_s << u"1,500円"_s
                             << u"馬連・枠連・ワイド6頭ボックス 各100円\n\n15点    1,500円"_s;
        // The CR LF inside the bet text must come out as a bare LF, while the count line is added
        // after an empty line as in the other rows.
        QTest::newRow("formation, lines joined by CR LF")
            << u"1着(1番目): 1番、2番、\r\n2着(2番目): 1番、2番、3番、\r\n各100円"_s << u"3点"_s << u"300円"_s
            << u"1着(1番目): 1番、2番、\n2着(2番目): 1番、2番、3番、\n各100円\n\n3点    300円"_s;
        // No bet text still gives the two line feeds and the count line; 000円 is passed in as it
        // stands and not formatted here.
        QTest::newRow("empty bet text") << QString() << u"0点"_s << u"000円"_s << u"\n\n0点    000円"_s;
    }
    void text()
    {
        QFETCH(QString, clipText);
        QFETCH(QString, count);
        QFETCH(QString, total);
        QFETCH(QString, shown);
        FrmClipBoard* w = shownWith(clipText, count, total);
        QCOMPARE(w->windowTitle(), u"買い目コピペ用ウィンドウ"_s);
        QCOMPARE(w->text(), shown);
        QVERIFY(!w->text().contains(u'\r'));
    }

    void switchOffLeavesTextAlone()
    {
        FrmClipBoard* w = shownWith(u"馬単6頭ボックス 各100円"_s, u"30点"_s, u"3,000円"_s);
        Module1::setClipEnabled(false);
        // Bet text, count and total all differ from what is shown, so a refill from either source
        // would be noticed.
        Module1::setClipText(u"馬単"_s);
        w->DispMessage(u"1点"_s, u"100円"_s);
        QCOMPARE(w->text(), u"馬単6頭ボックス 各100円\n\n30点    3,000円"_s);
    }

    // The frame only exists under a window manager (tst_frmclipboard_x11).
    void resizeFitsTextBoxToClientArea()
    {
        FrmClipBoard* w = shownWith(u"x"_s, u"1点"_s, u"100円"_s);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Smaller, then larger than the size before, so a box that follows the window in one
        // direction alone fails.
        for (const QSize size : {QSize(300, 150), QSize(180, 90), QSize(520, 260)}) {
            w->resize(size);
            // The platform may apply a new window size late, so this waits for it; the box is then
            // expected to fit at once.
            QTRY_COMPARE(w->size(), size);
            QCOMPARE(textBox(w)->geometry(), QRect(QPoint(0, 0), size));
        }
    }

    void refusesTypingButCopies()
    {
        FrmClipBoard* w = shownWith(u"3連単6頭ボックス 各100円"_s, u"120点"_s, u"12,000円"_s);
        QPlainTextEdit* box = textBox(w);
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        w->activateWindow();
        box->setFocus();
        typeText(box, u"99"_s);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        // Text that is nowhere in the window, so a paste that got through would change the final
        // comparison.
        QGuiApplication::clipboard()->setText(u"貼り付け"_s);
        // Select all first: a paste would then replace the whole text and a cut would empty it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        // With an input method on: a composition and its commit.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        // The box must answer that it takes no input method. The two events below are sent
        // regardless, since refusing them is a rule of its own.
        QCoreApplication::sendEvent(box, &query);
        QVERIFY(!query.value(Qt::ImEnabled).toBool());
        QInputMethodEvent preedit(u"か"_s, {});
        QCoreApplication::sendEvent(box, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(u"か"_s);
        QCoreApplication::sendEvent(box, &commit);
        QCOMPARE(w->text(), u"3連単6頭ボックス 各100円\n\n120点    12,000円"_s);

        // Drops the text set for the paste attempt, so what is found next comes from Ctrl+C.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), w->text());

        // Shift+arrows select from the keyboard too.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        // From the start of the text, three steps take 3, 連 and 単.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"3連単"_s);
    }

    // However the box keeps its lines from breaking inside "14番", what
    // leaves it is the text as built, whole or in part.
    void copiesTheTextAsBuilt()
    {
        // Three lines of 18 horses each. The count given below fits them: 18 x 17 x 16 = 4896
        // ordered triples, at 100円 each 489,600円.
        QString formation;
        for (const QString& caption : {u"1着(1番目): "_s, u"2着(2番目): "_s, u"3着(3番目): "_s}) {
            formation += caption;
            for (int horse = 1; horse <= 18; ++horse)
                formation += QString::number(horse) + u"番、"_s;
            formation += u"\r\n"_s;
        }
        formation += u"各100円"_s;
        FrmClipBoard* w = shownWith(formation, u"4896点"_s, u"489,600円"_s);
        QPlainTextEdit* box = textBox(w);
        const QString built = mamekazoe::withLfLines(formation) + u"\n\n4896点    489,600円"_s;
        QCOMPARE(w->text(), built);
        w->activateWindow();
        box->setFocus();

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), built);

        // Each Shift+arrow takes one more character that shows, no step lost
        // to what the box keeps hidden: "1着", then "1着(1番".
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        // The presses add up, as the selection is kept between the steps: 2 characters, then 3
        // more make the 5 of "1着(1番".
        const std::pair<int, QString> steps[] = {{2, u"1着"_s}, {3, u"1着(1番"_s}};
        for (const auto& [presses, part] : steps) {
            for (int i = 0; i < presses; ++i)
                QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), part);
        }
        // And back: Shift+Left lets go of "番" alone.
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"1着(1"_s);
    }

    void reusedWhileOpenRecreatedAfterClose()
    {
        FrmClipBoard* first = shownWith(u"a"_s, u"1点"_s, u"100円"_s);
        QCOMPARE(first->geometry(), mamekazoe::twipsRect(8295, 1545, 3750, 1830));

        // While open, the same window is refilled where the user left it.
        first->setGeometry(first->geometry().translated(40, 30));
        // Read back from the window and compared later, so the test holds the window to the place
        // it took.
        const QRect moved = first->geometry();
        FrmClipBoard* again = shownWith(u"b"_s, u"2点"_s, u"200円"_s);
        QCOMPARE(again, first);
        QCOMPARE(again->geometry(), moved);
        QCOMPARE(again->text(), u"b\n\n2点    200円"_s);

        // Closed, it is gone; the next use builds it anew at its design place.
        first->close();
        // No event loop runs between the close and the check, so the pending deletion is carried
        // out here. After it first and again point to a deleted window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openFrmClipBoard());
        FrmClipBoard* fresh = shownWith(u"c"_s, u"3点"_s, u"300円"_s);
        // The design place again, not the one moved by 40 and 30 that the closed window had.
        QCOMPARE(fresh->geometry(), mamekazoe::twipsRect(8295, 1545, 3750, 1830));
        QCOMPARE(fresh->text(), u"c\n\n3点    300円"_s);
    }
};

QTEST_MAIN(TstFrmClipBoard)
#include "tst_frmclipboard.moc"
