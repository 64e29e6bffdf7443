#include "ui/appicon.h"

#include "buildinfo.h"

#include <QApplication>
#include <QWidget>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstring>
#include <utility>

namespace mamekazoe {
namespace {
QIcon* cached = nullptr;
bool themeLooked = false;

// Icon engines hold pixmaps, which must not outlive the application.
void releaseIcon()
{
    delete cached;
    cached = nullptr;
}

void setCached(const QIcon& icon)
{
    if (!cached) {
        cached = new QIcon(icon);
        qAddPostRoutine(releaseIcon);
    } else {
        *cached = icon;
    }
}

// The sizes a window icon is shown at. Each window opened hands the window
// system every size of its icon: the theme's 128 and 256 px, which
// launchers take from the theme itself, would make that ten times the pixels.
constexpr int kWindowSizes[] = {16, 22, 24, 32, 48, 64};

// The compiled-in icon is raw premultiplied pixels: decoding a PNG would
// load every image-format plugin before the first window shows.
QIcon compiledInIcon()
{
    QIcon icon;
    for (int size : kWindowSizes) {
        const QResource pixels(QStringLiteral(":/mamekazoe/icons/mamekazoe-%1.argb").arg(size));
        const QByteArray data = pixels.uncompressedData();
        if (data.size() != qsizetype(size) * size * 4)
            continue;
        // Copied into an image of its own: resource data need not be aligned
        // as an image's pixels must be.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size; ++y)
            std::memcpy(image.scanLine(y), data.constData() + qsizetype(y) * size * 4, std::size_t(size) * 4);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon windowSizesOf(const QIcon& theme)
{
    const QList<QSize> has = theme.availableSizes();
    QIcon icon;
    for (int size : kWindowSizes)
        if (has.contains(QSize(size, size)))
            icon.addPixmap(theme.pixmap(size));
    // A theme with none of them keeps what it has.
    return icon.isNull() ? theme : icon;
}

} // namespace

QString appId()
{
    return QString::fromUtf8(MAMEKAZOE_APP_ID_UTF8);
}

QIcon appIcon()
{
    if (!cached)
        setCached(compiledInIcon());
    return *cached;
}

void useThemeIcon()
{
    if (std::exchange(themeLooked, true))
        return;
    const QIcon theme = QIcon::fromTheme(appId(), appIcon());
    // Without one in the theme, the compiled-in icon itself is returned.
    setCached(theme.cacheKey() == appIcon().cacheKey() ? theme : windowSizesOf(theme));
    if (!QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(*cached);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !w->windowIcon().isNull())
            w->setWindowIcon(*cached);
}

} // namespace mamekazoe
