#include "ui/activation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

#if defined(MAMEKAZOE_WITH_XCB) && QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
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

// Qt keeps its modality to itself: a Wayland compositor activates a window
// that a modal dialog blocks as it would any other, and may raise it over
// the dialog, which then waits unseen. The dialog takes the keyboard back
// instead, which raises it. X11 window managers and Windows keep a modal
// dialog over its owner themselves. Checked once the events in hand are
// done: a dialog that is closing has gone by then.
void handToModal(QWidget* window)
{
    static const bool systemKnowsModality =
        QGuiApplication::platformName() == u"xcb" || QGuiApplication::platformName() == u"windows";
    if (systemKnowsModality)
        return;
    QTimer::singleShot(0, window, [window] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->windowModality() != Qt::ApplicationModal ||
            QGuiApplication::focusWindow() != window->windowHandle())
            return;
        // A window of the dialog's own (a message it shows) is not blocked.
        for (const QWidget* w = window; w; w = w->parentWidget())
            if (w == modal)
                return;
        modal->activateWindow();
    });
}

void focusWindowChanged(QWindow* now)
{
    QWidget* window = now ? widgetOf(now) : nullptr;
    if (!window || window->windowType() == Qt::Popup)
        return;
    handToModal(window);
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
// What the X server gave a dialog around its close. Keys typed ahead of
// Escape reach its X window after Qt has hidden or dropped it; keys typed
// after Alt+F4 reach it while it is still open, since the window manager's
// close request comes in after them: those are told by the request's time.
class ClosingKeys : public QObject, public QAbstractNativeEventFilter {
public:
    ClosingKeys(xcb_connection_t* connection, QObject* parent)
        : QObject(parent)
        , m_connection(connection)
    {
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        if (auto* map = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr)) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
            m_modifiers.assign(codes, codes + xcb_get_modifier_mapping_keycodes_length(map));
            free(map);
        }
    }

    // From here on keys for closed go to owner, which now has the keyboard.
    void handOver(xcb_window_t closed, xcb_window_t owner)
    {
        m_closed = closed;
        m_owner = owner;
        // On the connection the unmap goes out on, so the server moves the
        // keyboard first and no key falls between the two windows.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, owner, XCB_CURRENT_TIME);
    }

    // The keys closed took after the window manager asked it to close, sent
    // again to owner, behind the focus change. Modifiers are left out: each
    // key carries their state, and a lone Alt would wake the menu bar.
    void replay(xcb_window_t closed, xcb_window_t owner)
    {
        const bool asked = m_askedWindow == closed;
        for (xcb_key_press_event_t key : m_taken) {
            if (!asked || key.event != closed || static_cast<int32_t>(key.time - m_askedTime) < 0 ||
                std::find(m_modifiers.begin(), m_modifiers.end(), key.detail) != m_modifiers.end())
                continue;
            sendTo(owner, key);
        }
        m_taken.clear();
        m_askedWindow = XCB_NONE;
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto kind = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f;
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto* request = static_cast<xcb_client_message_event_t*>(message);
            if (request->type == m_protocols && request->format == 32 &&
                request->data.data32[0] == m_deleteWindow) {
                m_askedWindow = request->window;
                m_askedTime = request->data.data32[1];
            }
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        if (m_closed != XCB_NONE && key->event == m_closed) {
            // Through the server, so that it comes in behind the owner's
            // focus event and Qt has made the owner active by then.
            sendTo(m_owner, *key);
            xcb_flush(m_connection);
            return true;
        }
        if (m_taken.size() == kKept)
            m_taken.erase(m_taken.begin());
        m_taken.push_back(*key);
        return false;
    }

private:
    // With no event mask, the server hands the event to the client that
    // made the window: this program, in order after its earlier requests.
    void sendTo(xcb_window_t owner, xcb_key_press_event_t key) const
    {
        key.event = owner;
        key.child = XCB_NONE;
        xcb_send_event(m_connection, false, owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    }

    xcb_atom_t atom(const char* name) const
    {
        xcb_atom_t a = XCB_NONE;
        const auto cookie = xcb_intern_atom(m_connection, false, static_cast<uint16_t>(strlen(name)), name);
        if (auto* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr)) {
            a = reply->atom;
            free(reply);
        }
        return a;
    }

    // A fast typist's keys over the window manager's delay, press and release.
    static constexpr size_t kKept = 32;
    xcb_connection_t* m_connection;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_deleteWindow = XCB_NONE;
    std::vector<xcb_keycode_t> m_modifiers;
    std::vector<xcb_key_press_event_t> m_taken;
    xcb_window_t m_askedWindow = XCB_NONE;
    xcb_timestamp_t m_askedTime = 0;
    xcb_window_t m_closed = XCB_NONE;
    xcb_window_t m_owner = XCB_NONE;
};

// One for the application, going with it.
ClosingKeys* closingKeys()
{
    static QPointer<ClosingKeys> keys;
    if (!keys) {
        // The offscreen platform answers too, with no connection.
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection())
            return nullptr;
        keys = new ClosingKeys(x11->connection(), qApp);
        qApp->installNativeEventFilter(keys);
    }
    return keys;
}

xcb_window_t xcbWindow(const QWidget* w)
{
    return static_cast<xcb_window_t>(w->internalWinId());
}

void handKeyboardTo(const QWidget* closing, const QWidget* owner)
{
    if (ClosingKeys* keys = closingKeys(); keys && xcbWindow(closing) && xcbWindow(owner))
        keys->handOver(xcbWindow(closing), xcbWindow(owner));
}

void replayKeysAfterClose(xcb_window_t closed, const QWidget* owner)
{
    if (ClosingKeys* keys = closingKeys(); keys && closed && xcbWindow(owner))
        keys->replay(closed, xcbWindow(owner));
}
#endif
} // namespace

KeyboardHandBack::KeyboardHandBack(QWidget* closing)
{
    QWidget* owner = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    if (!owner || !closing->isVisible() || !closing->isActiveWindow())
        return;
#ifdef MAMEKAZOE_XCB_KEYS
    if (!closingKeys())
        return;
    m_owner = owner;
    m_closing = closing->internalWinId();
    handKeyboardTo(closing, owner);
#endif
}

KeyboardHandBack::~KeyboardHandBack()
{
#ifdef MAMEKAZOE_XCB_KEYS
    if (!m_owner || !m_owner->isVisible() || !m_closing)
        return;
    replayKeysAfterClose(static_cast<xcb_window_t>(m_closing), m_owner);
    // Hiding the active dialog leaves Qt with no active window, or the
    // hidden one, until the window system's focus event arrives, and the
    // keys queued before it match no window's shortcuts.
    if (const QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(m_owner);
    QT_WARNING_POP
#endif
}

void followWindowActivation()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &focusWindowChanged);
#ifdef MAMEKAZOE_XCB_KEYS
    // From the start: the keys a dialog takes before its close are kept.
    closingKeys();
#endif
}

} // namespace mamekazoe
