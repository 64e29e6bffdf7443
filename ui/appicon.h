#pragma once
#include <QIcon>
#include <QString>

namespace mamekazoe {
// The application ID: the desktop entry's name and the icon's theme name.
QString appId();

// The tool's icon, a betting ticket with a bean on it: the icon theme's
// when one has it (an installed package), else the PNGs compiled in.
// Loaded once; every window shares the one icon.
QIcon appIcon();
}
