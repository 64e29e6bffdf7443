// Keys after the window system moves the keyboard between the program's
// windows: a popup left open in the window the user left must not keep
// the menus' access keys from the window the user went to.
#include "uitest.h"

#include "ui/activation.h"
#include "ui/frmclipboard.h"
#include "ui/frmmain.h"
#include "ui/frmversion.h"
#include "ui/windows.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;
namespace Windows = mamekazoe::Windows;

class TstActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { mamekazoe::followWindowActivation(); }
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void accessKeysAfterAPopupElsewhere_data()
    {
        QTest::addColumn<bool>("backToCalculator"); // or the bet text window again
        QTest::newRow("the calculator activated while the bet text menu is open") << true;
        QTest::newRow("the bet text window itself again keeps its menu") << false;
    }
    void accessKeysAfterAPopupElsewhere()
    {
        QFETCH(bool, backToCalculator);
        Module1::setClipEnabled(true);
        QWidget* box = Windows::frmMain();
        box->show();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QLineEdit* left = child<QLineEdit>(box, u"TxtLeft"_s);
        QTest::keyClick(left, Qt::Key_Return);
        QWidget* clip = Windows::frmClipBoard();
        QTRY_VERIFY(clip->isVisible());
        // The user's click: the bet text window keeps the keyboard it takes.
        auto* text = child<QPlainTextEdit>(clip, u"TxtClipBoard"_s);
        QTest::mouseClick(clip->windowHandle(), Qt::LeftButton, {}, text->geometry().center());
        clip->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(clip));
        text->setFocus();
        // What the Menu key sends.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), text->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(text->viewport(), &menuKey);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        const QPointer<QWidget> contextMenu = QApplication::activePopupWidget();

        QWidget* to = backToCalculator ? box->window() : static_cast<QWidget*>(clip);
        to->windowHandle()->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), to->windowHandle());
        if (!backToCalculator) {
            QCOMPARE(QApplication::activePopupWidget(), contextMenu.data());
            return;
        }
        QTRY_VERIFY(!contextMenu || !contextMenu->isVisible());
        QCOMPARE(QApplication::activeWindow(), box->window());

        QTest::keyClick(box->window(), Qt::Key_E, Qt::AltModifier);
        auto* tools = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(tools, "Alt+E opened no menu");
        QCOMPARE(tools->title(), u"他のツール(&E)"_s);
        QTest::keyClick(tools, Qt::Key_Escape);
        QCOMPARE(left->text(), u"6"_s);
    }

    // A window the About window blocks, activated by the window system (a
    // click on it), hands the keyboard to the About window, which comes up
    // over it; once the About window has closed, it keeps it.
    void aBlockedWindowHandsTheKeyboardToItsDialog_data()
    {
        QTest::addColumn<bool>("betText"); // or the calculator window
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("the calculator") << false << false;
        QTest::newRow("the bet text window") << true << false;
        QTest::newRow("the calculator, the dialog closed") << false << true;
    }
    void aBlockedWindowHandsTheKeyboardToItsDialog()
    {
        QFETCH(bool, betText);
        QFETCH(bool, closedFirst);
        QWidget* box = Windows::frmMain();
        box->show();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QWidget* clip = Windows::frmClipBoard();
        clip->show();
        QVERIFY(QTest::qWaitForWindowExposed(clip));
        auto* about = new mamekazoe::FrmVersion(box->window());
        about->setWindowModality(Qt::ApplicationModal);
        about->show();
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        if (closedFirst) {
            about->close();
            QTRY_VERIFY(!QApplication::activeModalWidget());
        }

        QWidget* clicked = betText ? clip : box->window();
        QList<QWindow*> focus;
        const QObject watch;
        connect(qApp, &QGuiApplication::focusWindowChanged, &watch, [&focus](QWindow* now) { focus << now; });
        clicked->windowHandle()->requestActivate();
        QTRY_VERIFY(focus.contains(clicked->windowHandle()));
        if (closedFirst) {
            QTest::qWait(50);
            QCOMPARE(QGuiApplication::focusWindow(), clicked->windowHandle());
        } else {
            QTRY_COMPARE(QGuiApplication::focusWindow(), about->windowHandle());
            about->close();
        }
    }
};

QTEST_MAIN(TstActivation)
#include "tst_activation.moc"
