// The About window: its design, the mail label, and its modal showing from
// the calculator's version item.
#include "uitest.h"

#include "ui/frmmain.h"
#include "ui/frmversion.h"
#include "ui/windows.h"

#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::FrmVersion;
namespace Windows = mamekazoe::Windows;

// Most tests never start a program: init() installs a handler that records each URI in opened and,
// when openFails is set, reports failure at once. The xdg-open tests remove that handler and put a
// fake script on PATH to run the real open action.
class TstFrmVersion : public QObject {
    Q_OBJECT

private:
    // Qt Test runs all functions on one object, so these two outlive a test and init() has to
    // reset them.
    QStringList opened;
    bool openFails = false;

    // A fake xdg-open, first on an otherwise empty PATH; without a body, none.
    struct FakeXdgOpen {
        QTemporaryDir dir;
        // Saved while the members are initialised, before the constructor body replaces PATH.
        QByteArray oldPath = qgetenv("PATH");
        explicit FakeXdgOpen(const QByteArray& body)
        {
            if (!body.isEmpty()) {
                QFile script(dir.filePath(u"xdg-open"_s));
                if (script.open(QIODevice::WriteOnly))
                    script.write("#!/bin/sh\n" + body + "\n");
                // Closing writes the script out before it is run. A newly made file has no execute
                // right, so that is added next.
                script.close();
                script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            // PATH is replaced, not extended, so a real xdg-open cannot be found. The scripts can
            // therefore call only what the shell has built in, such as printf, read and kill.
            qputenv("PATH", QFile::encodeName(dir.path()));
        }
        // Being a destructor, this restores PATH even when a failed check returns early from the
        // test.
        ~FakeXdgOpen() { qputenv("PATH", oldPath); }
        QString file(const QString& name) const { return dir.filePath(name); }
    };

    // A file that cannot be opened reads as an empty string, so the caller's comparison fails.
    static QString readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Relies on the open action making its QProcess a child of the application object and deleting
    // it once it has answered. Were it a child of the window, closing the window would end it too.
    static bool xdgOpenRunning() { return !QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }

private slots:
    void init()
    {
        beginUiTest();
        opened.clear();
        openFails = false;
        FrmVersion::setOpenUriHandler([this](const QString& uri, const std::function<void()>& failed) {
            opened.append(uri);
            // Read at each click, not when the handler is set, so a test can turn failure on
            // between two clicks.
            if (openFails)
                failed();
        });
    }
    void cleanup()
    {
        // The handler holds a pointer to this test object, so it is removed after each test.
        FrmVersion::setOpenUriHandler({});
        endUiTest();
    }

    void design()
    {
        FrmVersion w;
        QCOMPARE(w.windowTitle(), u"バージョン情報"_s);
        QCOMPARE(child<QLabel>(&w, u"Label1"_s)->text(), u"まめかぞえ Ver1.2"_s);
        QCOMPARE(child<QLabel>(&w, u"Label2"_s)->text(), u"著作・製作"_s);
        // Only the presence of text is asked here, and of LblMail below only an @, so either can
        // be changed without touching the test.
        QVERIFY(!child<QLabel>(&w, u"Label3"_s)->text().isEmpty());
        QCOMPARE(child<QGroupBox>(&w, u"FraInfo"_s)->title(), u"製作者の情報"_s);
        QCOMPARE(child<QLabel>(&w, u"Label5"_s)->text(), u"Eメール："_s);
        QCOMPARE(child<QLabel>(&w, u"Label4"_s)->text(), u"バグ等ありましたら上記メアドまで報告してください。"_s);

        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        QCOMPARE(mail->parentWidget()->objectName(), u"FraInfo"_s);
        QVERIFY(mail->text().contains(u'@'));
        QCOMPARE(mail->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(mail->font().underline());
        QCOMPARE(mail->cursor().shape(), Qt::UpArrowCursor);
        QVERIFY(child<QLabel>(&w, u"Label3"_s)->font().bold());
    }

    void mailClickOpensMailtoOncePerClick()
    {
        FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        QTest::mouseClick(mail, Qt::LeftButton);
        // Comparing the whole list checks the URI and also that one click opened it only once.
        QCOMPARE(opened, QStringList{u"mailto:"_s + mail->text()});
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], u"mailto:"_s + mail->text());
        // A double-click arrives as a click, then a double-click event and
        // its release: one open, not two.
        QTest::mouseClick(mail, Qt::LeftButton);
        QTest::mouseDClick(mail, Qt::LeftButton);
        // Completes the double-click sequence. The count goes from 2 to 3: the first click opens,
        // and this release must not open again.
        QTest::mouseRelease(mail, Qt::LeftButton);
        QCOMPARE(opened.size(), 3);
        // A press that ends outside the label is no click.
        QTest::mousePress(mail, Qt::LeftButton);
        // The point lies 20 pixels past the right edge: on a label 100 wide the release lands at x
        // = 120.
        QTest::mouseRelease(mail, Qt::LeftButton, {}, QPoint(mail->width() + 20, 3));
        QCOMPARE(opened.size(), 3);
        // The window stays open whatever the desktop did with it.
        QVERIFY(w.isVisible());
    }

    // Tab reaches the address, and Enter or Space on it opens it as a click
    // does, the failure message included; other keys do not.
    void mailOpensByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        // Keypad Enter carries a modifier of its own. A handler that accepted only keys without
        // modifiers would refuse it, while Ctrl+Return must still be refused.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_M) << Qt::KeyboardModifiers() << false;
    }
    void mailOpensByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        // Sent to the window, not the label: the first Tab has to land on the address. This needs
        // the active window waited for above.
        QTest::keyClick(&w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), mail);
        QTest::keyClick(mail, Qt::Key(key), modifiers);
        QCOMPARE(opened, opens ? QStringList{u"mailto:"_s + mail->text()} : QStringList());

        // The same key again, now with the handler reporting failure. A key that opens must give
        // one message, and one that does not must give none.
        openFails = true;
        MessageLog log;
        QTest::keyClick(mail, Qt::Key(key), modifiers);
        QCOMPARE(log.messages.size(), opens ? 1 : 0);
        QVERIFY(w.isVisible());
    }

    // To a screen reader the address is a link whose press action opens it.
    void mailIsALinkToScreenReaders()
    {
        FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(mail);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), mail->text());
        QVERIFY(link->state().focusable);
        QAccessibleActionInterface* actions = link->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Runs the event loop while it waits, so the open may come directly from doAction() or a
        // little later.
        QTRY_COMPARE(opened, QStringList{u"mailto:"_s + mail->text()});
        QCOMPARE(opened.size(), 1);
    }

    void failedOpenShowsTheAddressToCopy()
    {
        FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        openFails = true;
        {
            // The log lives only in this block, since the second half of the test needs the real
            // message box.
            MessageLog log;
            QTest::mouseClick(mail, Qt::LeftButton);
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].title, u"Eメール"_s);
            QVERIFY(log.messages[0].text.endsWith(u"\r\n\r\n"_s + mail->text()));
        }
        // The real box: its text selectable, so the address can be copied.
        SeenBox seen;
        Qt::TextInteractionFlags flags;
        mamekazoe::setMessageHandler({});
        // Has to be set before the click, because the click does not return until the modal box is
        // closed. If no message box comes up, seen.seen stays false and the test fails.
        closeNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen.seen = true;
                seen.text = box->text();
                flags = box->textInteractionFlags();
            }
        });
        QTest::mouseClick(mail, Qt::LeftButton);
        QVERIFY(seen.seen);
        // The message handler above got the text with \r\n line ends, while the box holds it with
        // \n, so the same blank line is matched differently here.
        QVERIFY(seen.text.endsWith(u"\n\n"_s + mail->text()));
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
        QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(w.isVisible());
    }

    // The real open action on Linux: xdg-open, its exit status read.
    void xdgOpen_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("fails");
        QTest::newRow("a mail program took it") << "printf '%s\\n' \"$PWD\" \"$@\" >\"${0%/*}/args\"; exit 0"_ba
                                                << false;
        QTest::newRow("no xdg-open") << QByteArray() << true;
        QTest::newRow("no mail program (3)") << "exit 3"_ba << true;
        QTest::newRow("the action failed (4)") << "exit 4"_ba << true;
        // The script kills its own shell, so the process ends without an exit status. That must
        // count as a failure too.
        QTest::newRow("killed") << "kill -9 $$"_ba << true;
    }
    void xdgOpen()
    {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("the shell's own open action is used here");
#endif
        QFETCH(QByteArray, script);
        QFETCH(bool, fails);
        // Takes out the recording handler that init() set, so the click reaches the real open
        // action.
        FrmVersion::setOpenUriHandler({});
        const FakeXdgOpen fake(script);
        MessageLog log;
        FrmVersion w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* mail = child<QLabel>(&w, u"LblMail"_s);
        QTest::mouseClick(mail, Qt::LeftButton);
        // The exit status arrives through the event loop, so the messages are counted only once
        // the process object is gone.
        QTRY_VERIFY(!xdgOpenRunning());
        QCOMPARE(log.messages.size(), fails ? 1 : 0);
        if (fails) {
            QVERIFY(log.messages[0].text.endsWith(mail->text()));
        } else {
            // Run from the program's folder, handed the URI exactly.
            QCOMPARE(readAll(fake.file(u"args"_s)),
                     QCoreApplication::applicationDirPath() + u"\nmailto:"_s + mail->text() + u"\n"_s);
        }
    }

    // The answer may come after the About window has closed: nothing then.
    void noMessageOnceTheWindowHasClosed()
    {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("the shell's own open action answers at once here");
#endif
        FrmVersion::setOpenUriHandler({});
        // Opening a named pipe for reading blocks until someone opens it for writing, so the
        // script hangs until the test lets it go. It then ends with 3, which shows a message while
        // the window is open.
        const FakeXdgOpen fake("read line <\"${0%/*}/go\"; exit 3"_ba);
        // Called by its full path because PATH now holds only the fake's folder. The pipe must
        // exist before the click, or read would fail and the script would end at once.
        QVERIFY(QProcess::execute(u"/usr/bin/mkfifo"_s, {fake.file(u"go"_s)}) == 0);
        MessageLog log;
        auto* w = new FrmVersion;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::mouseClick(child<QLabel>(w, u"LblMail"_s), Qt::LeftButton);
        QVERIFY(xdgOpenRunning());
        w->close();
        // Carries out a pending deferred delete now, without waiting for an event loop. w must not
        // be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // xdg-open kept running past the window; now it answers.
        QVERIFY(xdgOpenRunning());
        QFile go(fake.file(u"go"_s));
        QVERIFY(go.open(QIODevice::WriteOnly));
        // One line ends the script's read, and it goes on to its exit.
        go.write("\n");
        go.close();
        QTRY_VERIFY(!xdgOpenRunning());
        QCOMPARE(log.messages.size(), 0);
    }

    void shownModalFromTheCalculator()
    {
        QWidget* calc = Windows::frmMain();
        calc->show();
        QVERIFY(QTest::qWaitForWindowActive(calc));
        auto* amount = child<QLineEdit>(calc, u"Txt金額"_s);
        amount->setText(u"300"_s);

        // Becomes null by itself when the window is destroyed, which the check after the trigger
        // uses.
        QPointer<QWidget> seen;
        bool modal = false;
        closeNextModal([&](QWidget* w) {
            seen = w;
            modal = w->windowModality() == Qt::ApplicationModal;
        });
        // Does not return until the modal window has been closed, so the callback has to be in
        // place first.
        child<QAction>(calc, u"MenuVersion"_s)->trigger();

        // Also proves that a window was shown at all: seen starts out null, so the next check
        // alone would pass if nothing had opened.
        QVERIFY(modal);
        // Closed means discarded: the next showing starts from the design.
        QVERIFY(!seen);
        QCOMPARE(amount->text(), u"300"_s);
        QVERIFY(calc->isVisible());
    }
};

QTEST_MAIN(TstFrmVersion)
#include "tst_frmversion.moc"
