#include "ui/activation.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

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

void focusWindowChanged(QWindow* now)
{
    QWidget* window = now ? widgetOf(now) : nullptr;
    if (!window || window->windowType() == Qt::Popup)
        return;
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
} // namespace

void followWindowActivation()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &focusWindowChanged);
}

} // namespace mamekazoe
