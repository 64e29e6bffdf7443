#pragma once
#include <QIcon>

namespace mamekazoe {
// The tool's own icon, drawn in code: a betting ticket with a bean on it.
QIcon appIcon();
}
