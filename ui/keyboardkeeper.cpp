/*
 * Redirects keys that land in the bet text window to the control that had the keyboard when it was
 * shown, and hands the activation back. The Show event records the focus window and focus widget
 * and starts the timer; focusWindowChanged() uses up the first, passOn() delivers to the second.
 * The two are independent, so keys still get through while the activation is pending.
 */
#include "ui/keyboardkeeper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

// Qt's own route for a key into the shortcut map, exported for Qt Test's
// key clicks; it returns whether a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace mamekazoe {
namespace {
constexpr auto kMenuModifiers = Qt::AltModifier | Qt::MetaModifier;

// The keys are tested besides the modifiers because pressing Alt alone need not report Alt as a
// modifier yet.
bool isMenuKey(const QKeyEvent* key)
{
    return (key->modifiers() & kMenuModifiers) || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta ||
           key->key() == Qt::Key_AltGr;
}
} // namespace

KeyboardKeeper::KeyboardKeeper(QWidget* clip)
    : QObject(clip)
    , m_clip(clip)
{
    clip->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardKeeper::focusWindowChanged);
    m_expiry.setSingleShot(true);
    m_expiry.setInterval(1000);
    connect(&m_expiry, &QTimer::timeout, this, [this] { stopWatching(); });
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clip && event->type() == QEvent::Show) {
        QWindow* focus = QGuiApplication::focusWindow();
        // With no focus window, or with the clip itself focused, both pointers become null and
        // nothing is redirected.
        m_calculator = focus && focus != m_clip->windowHandle() ? focus : nullptr;
        m_typingTo = m_calculator ? QApplication::focusWidget() : nullptr;
        // On the native window, keys are caught before Qt picks a widget of the clip for them.
        // Installing the filter again at a later show adds no second one.
        if (QWindow* handle = m_clip->windowHandle())
            handle->installEventFilter(this);
        m_expiry.start();
    } else if (watched == m_clip->windowHandle() && event->type() == QEvent::MouseButtonPress) {
        stopWatching();
    } else if (watched == m_clip->windowHandle() &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        if (!m_typingTo) {
            stopWatching();
            return false;
        }
        return passOn(static_cast<QKeyEvent*>(event));
    }
    return false;
}

bool KeyboardKeeper::passOn(const QKeyEvent* key)
{
    // A guarded copy, because stopWatching() clears m_typingTo and the delivered key may destroy
    // the control.
    QPointer<QWidget> target = m_typingTo;
    QWidget* window = target->window();
    // For Alt+E, the press of Alt is only consumed; the press of E, which carries the modifier,
    // enters the inner branch.
    if (isMenuKey(key)) {
        // Never a letter in the field: a chord goes to the calculator
        // window's shortcuts, which match in Qt's active window only. What
        // follows goes where Qt sends it then (an open menu).
        if (key->type() == QEvent::KeyPress && (key->modifiers() & kMenuModifiers) && key->key() != Qt::Key_Alt &&
            key->key() != Qt::Key_Meta && key->key() != Qt::Key_AltGr) {
            stopWatching();
            if (QApplication::activeWindow() != window) {
                // Public API has no synchronous way: activateWindow() only
                // asks the compositor, which answers later.
                QT_WARNING_PUSH
                QT_WARNING_DISABLE_DEPRECATED
                QApplication::setActiveWindow(window);
                QT_WARNING_POP
            }
            qt_sendShortcutOverrideEvent(target, key->timestamp(), key->key(), key->modifiers(), key->text(),
                                         key->isAutoRepeat(), key->count());
            if (QWindow* calculator = window->windowHandle(); calculator && !calculator->isActive())
                calculator->requestActivate();
        }
        return true;
    }
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                    key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(target, &typed);
    // Each key passed on renews the second: after keys at 0.8 s and 1.6 s from the show, watching
    // ends at 2.6 s.
    m_expiry.start();
    if (QWindow* calculator = target ? target->window()->windowHandle() : nullptr; calculator && !calculator->isActive())
        calculator->requestActivate();
    return true;
}

void KeyboardKeeper::focusWindowChanged(QWindow* now)
{
    if (!m_calculator || !now || now != m_clip->windowHandle())
        return;
    // Cleared before the request, so one show gives at most one hand-back and a later activation
    // of the clip stands.
    QPointer<QWindow> calculator = std::exchange(m_calculator, nullptr);
    calculator->requestActivate();
}

void KeyboardKeeper::stopWatching()
{
    // A timer still running only clears these again, and the next show restarts it.
    m_calculator = nullptr;
    m_typingTo = nullptr;
}

} // namespace mamekazoe
