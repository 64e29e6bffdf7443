#pragma once
#include <QIcon>
#include <QString>

namespace mamekazoe {
// The application ID: the desktop entry's name and the icon's theme name.
QString appId();

// The tool's icon, a betting ticket with a bean on it, shared by every
// window: the one compiled in until useThemeIcon() has run, then the icon
// theme's when it has one (an installed package).
QIcon appIcon();

// Looks the application ID up in the icon theme, once, and hands the result
// to the application and every window. The lookup reads the whole theme
// index (some milliseconds), so start-up runs it after the first window is
// on the screen.
void useThemeIcon();
}
