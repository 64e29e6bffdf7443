#pragma once

namespace mamekazoe {

// Keeps Qt Widgets' idea of the active window with the window system's.
// Qt ignores a window's activation while a popup of another window is
// open, and does not catch up when the popup closes: the menus' access
// keys then belong to the window the user left, and Alt+E types "e" into a
// field. Installed once for the run; further calls do nothing.
void followWindowActivation();

} // namespace mamekazoe
