#pragma once

#include <QPointer>
#include <QtGui/qwindowdefs.h>

class QWidget;

namespace mamekazoe {

// Keeps Qt Widgets' idea of the active window with the window system's.
// Qt ignores a window's activation while a popup of another window is
// open, and does not catch up when the popup closes: the menus' access
// keys then belong to the window the user left, and Alt+E types "e" into a
// field. Installed once for the run; further calls do nothing.
void followWindowActivation();

// Held across the hiding of a dialog: the keys the user types while it
// closes reach the window it was opened from, as the keys after them will.
// X hands a key to the window that has the keyboard when the key comes in,
// so one typed straight after Escape lands in the closing dialog, and one
// typed before the window manager has moved the keyboard on lands nowhere.
// Keys typed after Alt+F4 even reach the dialog while it is still open,
// as the window manager's close request comes in behind them. So the
// keyboard moves before the dialog unmaps, the keys that reach the dialog's
// X window after that, or after the window manager's request, are given to
// the owner, and Qt takes the owner as the active window at once, for its
// access keys to match. On X11 only; elsewhere it does nothing.
class KeyboardHandBack {
public:
    explicit KeyboardHandBack(QWidget* closing);
    ~KeyboardHandBack();
    KeyboardHandBack(const KeyboardHandBack&) = delete;
    KeyboardHandBack& operator=(const KeyboardHandBack&) = delete;

private:
    QPointer<QWidget> m_owner;
    WId m_closing = 0;
};

} // namespace mamekazoe
