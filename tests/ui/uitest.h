#pragma once
// Shared by the widget tests: messages are recorded instead of shown, so an
// unexpected message fails a test (endUiTest) instead of hanging it on a
// modal box.
#include "ui/calculatorwindow.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"
#include "ui/message.h"
#include "ui/module1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <utility>

struct Message {
    QString title;
    QString text;
};

// Records the messages of its lifetime; the handler before it comes back after.
class MessageLog {
public:
    MessageLog()
        : m_previous(mamekazoe::setMessageHandler([this](QWidget*, const QString& title, const QString& text) {
            messages.append({title, text});
        }))
    {
    }
    ~MessageLog() { mamekazoe::setMessageHandler(std::move(m_previous)); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QList<Message> messages;

private:
    mamekazoe::MessageHandler m_previous;
};

// The open window of the kind, or null; loads nothing. A calculator is open
// while it is the page of a calculator window the user has not closed.
template <typename T>
T* openCalculator()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<mamekazoe::CalculatorWindow*>(w); window && !window->isClosed())
            if (T* page = qobject_cast<T*>(window->page()))
                return page;
    return nullptr;
}
inline mamekazoe::FrmMain* openFrmMain() { return openCalculator<mamekazoe::FrmMain>(); }
inline mamekazoe::FrmMulti* openFrmMulti() { return openCalculator<mamekazoe::FrmMulti>(); }
inline mamekazoe::FrmFormation* openFrmFormation() { return openCalculator<mamekazoe::FrmFormation>(); }
// Until it is deleted, closed or not.
inline mamekazoe::FrmClipBoard* openFrmClipBoard()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* clip = qobject_cast<mamekazoe::FrmClipBoard*>(w))
            return clip;
    return nullptr;
}

inline QStringList& unexpectedMessages()
{
    static QStringList seen;
    return seen;
}

// A fresh run's shared state, and the fonts the program installs at start.
// Any message outside a MessageLog is recorded as unexpected.
inline void beginUiTest()
{
    mamekazoe::installFontSubstitutions();
    Module1::setClipEnabled(false);
    Module1::setClipText({});
    unexpectedMessages().clear();
    mamekazoe::setMessageHandler([](QWidget*, const QString& title, const QString& text) {
        unexpectedMessages().append(title + QStringLiteral(": ") + text);
    });
}

// Closes every top-level widget the test left, so the next one starts clean,
// and fails the test on a message nobody expected.
// Watchers armed by closeNextModal that have not seen their window yet.
inline QList<QPointer<QTimer>>& pendingModalWatchers()
{
    static QList<QPointer<QTimer>> timers;
    return timers;
}

inline void endUiTest()
{
    // A watcher that outlived its test would close the next test's window
    // and write into the finished test's variables.
    for (const QPointer<QTimer>& timer : std::exchange(pendingModalWatchers(), {}))
        delete timer.data();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mamekazoe::setMessageHandler({});
    QVERIFY2(unexpectedMessages().isEmpty(), qPrintable(unexpectedMessages().join(QStringLiteral("; "))));
}

// Types text key by key; characters beyond Latin-1 (full-width digits,
// as an input method commits them) go as key events carrying their text.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Enters the field as the user does (a click selects its text) and types
// over it key by key; in a field that has the focus already, selects with
// Ctrl+A first. Unless mayBeCut, the field must end up holding exactly text.
inline void typeInto(QLineEdit* field, const QString& text, bool mayBeCut = false)
{
    if (field->hasFocus()) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    } else {
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
    }
    QCOMPARE(field->selectedText(), field->text());
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    if (!mayBeCut)
        QCOMPARE(field->text(), text);
}

// The same, in a field whose limit may refuse the last keys.
inline void typeIntoCut(QLineEdit* field, const QString& text)
{
    typeInto(field, text, true);
}

template <typename T>
T* child(QWidget* window, const QString& name)
{
    T* w = window->findChild<T*>(name);
    if (!w)
        qWarning("no child named %s", qPrintable(name));
    return w;
}

// What a real message box showed, read and closed from inside its modal loop.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Arms a timer that waits up to 5 s for the next modal window, hands it to
// inspect and closes it; a test that expected one checks what inspect saw.
inline void closeNextModal(std::function<void(QWidget*)> inspect)
{
    auto* timer = new QTimer;
    pendingModalWatchers().append(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries = 0, inspect = std::move(inspect)]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            inspect(modal);
            modal->close();
        } else if (++tries < 500) {
            return;
        }
        timer->stop();
        timer->deleteLater();
    });
    timer->start(10);
}

// The real message box: its title, text, buttons and icon, pressed with Enter.
inline void closeNextMessageBox(SeenBox& seen)
{
    mamekazoe::setMessageHandler({});
    closeNextModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.icon = box->icon();
    });
}
