#include "ui/warmup.h"

#include "ui/frmformation.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <memory>

namespace mamekazoe {
namespace {
template <typename T>
void paintOffScreen()
{
    const auto window = std::make_unique<T>();
    // The format of an opaque window's backing store, so that the same
    // glyph cache is filled.
    QImage image(window->size(), QImage::Format_RGB32);
    window->render(&image);
}

// The box window is on show already, and so painted. The bet text
// window's first opening costs the same with it painted here or not.
constexpr void (*kKinds[])() = {
    paintOffScreen<FrmFormation>,
    paintOffScreen<FrmMulti>,
    paintOffScreen<FrmVersion>,
};

void warmFrom(std::size_t next)
{
    if (next >= std::size(kKinds))
        return;
    QTimer::singleShot(0, qApp, [next] {
        kKinds[next]();
        warmFrom(next + 1);
    });
}
} // namespace

void warmUpCaches()
{
    warmFrom(0);
}

} // namespace mamekazoe
