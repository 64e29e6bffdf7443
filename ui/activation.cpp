#include "ui/activation.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

#if defined(MAMEKAZOE_WITH_XCB) && QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <xcb/xcb.h>
#define MAMEKAZOE_XCB_KEYS 1
#endif

namespace mamekazoe {
namespace {
QWidget* widgetOf(const QWindow* window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

// The window a popup was opened from, through any menus it hangs off.
QWidget* ownerOf(QWidget* popup)
{
    QWidget* w = popup;
    while (w && w->windowType() == Qt::Popup)
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

void focusWindowChanged(QWindow* now)
{
    QWidget* window = now ? widgetOf(now) : nullptr;
    if (!window || window->windowType() == Qt::Popup)
        return;
    // A popup of another window that is still open once the window system
    // has moved the keyboard on would keep every key to itself.
    bool closed = false;
    for (int popups = 0; popups < 16; ++popups) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || ownerOf(popup) == window)
            break;
        popup->close();
        closed = true;
    }
    if (!closed || QApplication::activePopupWidget() || QApplication::activeWindow() == window)
        return;
    // Public API has no other way to tell Qt Widgets: activateWindow() asks
    // the window system for what it has already done, and nothing follows.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}
#ifdef MAMEKAZOE_XCB_KEYS
// Keys the X server gave the closing window before the keyboard moved: Qt
// drops a key whose window it no longer has, or hands it to the hidden one.
class KeysOfClosedWindow : public QAbstractNativeEventFilter {
public:
    void redirect(xcb_window_t closed, xcb_window_t owner)
    {
        m_closed = closed;
        m_owner = owner;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (m_closed == XCB_NONE || type != "xcb_generic_event_t")
            return false;
        const auto kind = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        if (key->event == m_closed) {
            key->event = m_owner;
            key->child = XCB_NONE;
        }
        return false;
    }

private:
    xcb_window_t m_closed = XCB_NONE;
    xcb_window_t m_owner = XCB_NONE;
};

void handKeyboardTo(const QWidget* closing, const QWidget* owner)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !closing->internalWinId() || !owner->internalWinId())
        return;
    static KeysOfClosedWindow* keys = nullptr;
    if (!keys) {
        keys = new KeysOfClosedWindow;
        qApp->installNativeEventFilter(keys);
    }
    const auto ownerId = static_cast<xcb_window_t>(owner->internalWinId());
    keys->redirect(static_cast<xcb_window_t>(closing->internalWinId()), ownerId);
    // On the connection the unmap goes out on, so the server moves the
    // keyboard first and no key falls between the two windows.
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, ownerId, XCB_CURRENT_TIME);
}
#else
void handKeyboardTo(const QWidget*, const QWidget*) {}
#endif
} // namespace

KeyboardHandBack::KeyboardHandBack(QWidget* closing)
{
    QWidget* owner = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    if (!owner || !closing->isVisible() || !closing->isActiveWindow())
        return;
    m_owner = owner;
    handKeyboardTo(closing, owner);
}

KeyboardHandBack::~KeyboardHandBack()
{
    // Hiding the active dialog leaves Qt with no active window until the
    // window system's focus event arrives, and the keys queued before it
    // match no window's shortcuts.
    if (!m_owner || !m_owner->isVisible() || QApplication::activeWindow())
        return;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(m_owner);
    QT_WARNING_POP
}

void followWindowActivation()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &focusWindowChanged);
}

} // namespace mamekazoe
