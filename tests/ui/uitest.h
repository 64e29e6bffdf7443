#pragma once
// Shared by the widget tests: messages are recorded instead of shown, so an
// unexpected message fails a test instead of hanging it on a modal box.
#include "ui/design.h"
#include "ui/frmversion.h"
#include "ui/message.h"
#include "ui/module1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

struct Message {
    QString title;
    QString text;
};

class MessageLog {
public:
    MessageLog()
    {
        mamekazoe::setMessageHandler([this](QWidget*, const QString& title, const QString& text) {
            messages.append({title, text});
        });
    }
    ~MessageLog() { mamekazoe::setMessageHandler({}); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QList<Message> messages;
};

// A fresh run's shared state, and the fonts the program installs at start.
inline void resetRun()
{
    mamekazoe::installFontSubstitutions();
    Module1::ClipEnabled = false;
    Module1::ClipText.clear();
}

// Closes every top-level widget the test left, so the next one starts clean.
inline void closeAllWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

// Arms a timer that waits for the next modal message box, records it and
// presses its only button. Fails the test rather than hanging if none shows.
inline void closeNextMessageBox(SeenBox& seen)
{
    auto* timer = new QTimer;
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, &seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons = static_cast<int>(box->buttons().size());
            seen.icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        } else if (++*tries < 500) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete tries;
    });
    timer->start(10);
}
