#include "ui/appicon.h"

#include "buildinfo.h"

#include <QCoreApplication>

namespace mamekazoe {
namespace {
QIcon* cached = nullptr;

// Icon engines hold pixmaps, which must not outlive the application.
void releaseIcon()
{
    delete cached;
    cached = nullptr;
}

QIcon loadIcon()
{
    QIcon fallback;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        fallback.addFile(QStringLiteral(":/mamekazoe/icons/mamekazoe-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(appId(), fallback);
}
} // namespace

QString appId()
{
    return QString::fromUtf8(MAMEKAZOE_APP_ID_UTF8);
}

QIcon appIcon()
{
    if (!cached) {
        cached = new QIcon(loadIcon());
        qAddPostRoutine(releaseIcon);
    }
    return *cached;
}

} // namespace mamekazoe
