#pragma once
// Times a key press until the first paint of what it brings up, the same way
// in the program and in the bare Qt programs it is measured against.
//
// The key is a QTest key click on the widget that has the keyboard: it goes
// through Qt's shortcut map and key routing as a key from the X server does,
// without the server's round trip, which would cost both sides the same and
// only add noise. The opening ends when the event that painted the awaited
// content returns (an expose of a new window, or the update of a window
// already on show): both the window and the content inside a kept window are
// caught, whichever way the program shows it.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

// Under callgrind --collect-atstart=no only the openings are counted, each
// dumped on its own.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#define RUNNING_ON_VALGRIND 0
#endif

namespace paintclock {

using Clock = std::chrono::steady_clock;

[[noreturn]] inline void die(const char* what)
{
    std::fprintf(stderr, "paintclock: %s\n", what);
    std::exit(2);
}

class Application : public QApplication {
public:
    using QApplication::QApplication;

    // The next paint of a widget named target, or of one inside it, ends the
    // opening. closeModal: the modal window on show is closed once painted.
    void await(const QString& target, bool closeModal = false)
    {
        m_target = target;
        m_closeModal = closeModal;
        m_painted = false;
        m_done = false;
    }
    bool done() const { return m_done; }
    Clock::time_point end() const { return m_end; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_target.isEmpty() || m_done)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && receiver->isWidgetType() && inTarget(static_cast<QWidget*>(receiver)))
            m_painted = true;
        // The events that paint: the painting is done when they return.
        const bool painting = type == QEvent::Expose || type == QEvent::UpdateRequest || type == QEvent::Paint;
        m_depth += painting;
        const bool result = QApplication::notify(receiver, event);
        m_depth -= painting;
        if (painting && m_depth == 0 && m_painted && !m_done) {
            m_end = Clock::now();
            CALLGRIND_TOGGLE_COLLECT;
            m_done = true;
            m_target.clear();
            if (m_closeModal)
                QTimer::singleShot(0, this, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
        }
        return result;
    }

private:
    bool inTarget(const QWidget* w) const
    {
        for (; w; w = w->parentWidget())
            if (w->objectName() == m_target)
                return true;
        return false;
    }

    QString m_target;
    bool m_closeModal = false;
    bool m_painted = false;
    bool m_done = false;
    int m_depth = 0;
    Clock::time_point m_end;
};

inline Application* app() { return static_cast<Application*>(QCoreApplication::instance()); }

// Events for ms milliseconds, deleted widgets gone.
inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    } while (t.elapsed() < ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// No user opens a window sooner after the first one shows. What the
// program does once it is idle takes fifty times as long under valgrind.
inline void pauseAfterStart()
{
    spin(RUNNING_ON_VALGRIND ? 10000 : 200);
}

// Between two openings of the About window from the menu bar: Qt keeps the
// bar's item lit for 100 ms after its key, and an opening sooner finds it
// lit already and skips repainting the bar, which no user's opening does.
inline void pauseBetweenOpenings()
{
    spin(150);
}

inline void waitFor(const char* what, const std::function<bool()>& ready)
{
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > 10000)
            die(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Waits until window is shown, exposed and has the keyboard.
inline void settle(QWidget* window)
{
    window->activateWindow();
    waitFor("the window never became active", [window] {
        return window->isActiveWindow() && window->windowHandle() && window->windowHandle()->isExposed();
    });
    spin(20);
}

// One key click on widget, timed until target has first been painted.
// Returns milliseconds.
inline double timeKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& target,
                      bool closeModal = false)
{
    app()->await(target, closeModal);
    const QPointer<QWidget> alive(widget);
    CALLGRIND_TOGGLE_COLLECT;
    const Clock::time_point start = Clock::now();
    QTest::keyPress(widget, key, modifiers);
    // The key may have closed what held the keyboard.
    if (alive)
        QTest::keyRelease(widget, key, modifiers);
    waitFor("no paint of the awaited content within 10 s", [] { return app()->done(); });
    CALLGRIND_DUMP_STATS_AT(qPrintable(target));
    return std::chrono::duration<double, std::milli>(app()->end() - start).count();
}

// Opens the menu of the window's menu bar with Alt+key and waits until it
// is on show and painted; returns it.
inline QWidget* openMenu(QWidget* window, Qt::Key key)
{
    settle(window);
    QTest::keyClick(window, key, Qt::AltModifier);
    waitFor("the menu never opened", [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && popup->windowHandle() && popup->windowHandle()->isExposed();
    });
    spin(20);
    return QApplication::activePopupWidget();
}

} // namespace paintclock
