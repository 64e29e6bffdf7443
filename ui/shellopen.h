#pragma once
// The Windows shell's open action on a URI, which says when nothing took it.
#include <QString>
#include <functional>

namespace mamekazoe {

// Calls failed, at once or when the handler has ended, when no program is
// registered for the URI's scheme, the shell could not start it, or it
// ended with an error.
void openWithShell(const QString& uri, std::function<void()> failed);

} // namespace mamekazoe
