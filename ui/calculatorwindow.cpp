#include "ui/calculatorwindow.h"

#include "ui/appicon.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace mamekazoe {
namespace {
// Where a window of length len starting at pos must start to lie within
// [low, high), moved as little as possible; the start wins when it cannot.
int fitted(int pos, int len, int low, int high)
{
    return std::max(low, std::min(pos, high - len));
}

// Wayland gives a program no say in where its windows stand.
bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

CalculatorWindow::CalculatorWindow()
{
    setObjectName(QStringLiteral("CalculatorWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed-size calculator: no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(appIcon());
}

void CalculatorWindow::host(QMainWindow* next)
{
    QMainWindow* previous = calculator();
    if (!next || next == previous)
        return;
    if (previous)
        previous->removeEventFilter(this);
    letGoOfKeyboard();
    // The calculator's design says where its keyboard focus starts;
    // reparenting forgets it.
    QWidget* focus = next->focusWidget();
    // A calculator whose design has a screen position has been moved there,
    // before any layout placed it.
    const bool designPlaced = next->testAttribute(Qt::WA_Moved);
    const QPoint designPos = next->pos();

    // One made with this window as its host is a plain widget in it
    // already; any other is made one here, which reparents all it holds.
    if (next->parentWidget() != this || next->isWindow())
        next->setParent(this, Qt::Widget);
    // Also hides the one before and has it deleted later.
    setCentralWidget(next);
    next->installEventFilter(this);
    m_calculator = next;
    setWindowTitle(next->windowTitle());

    if (!previous && !isVisible() && designPlaced && canPlaceWindows())
        setGeometry(QRect(designPos, next->size()));
    fitIntoScreen(next->size());
    setFixedSize(next->size());
    if (isVisible())
        next->show();
    if (focus && !focus->hasFocus()) {
        focus->setFocus(Qt::OtherFocusReason);
    } else if (focus) {
        // Taken while it was still hidden: screen readers hear of it now.
        QAccessibleEvent shown(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&shown);
    }
}

void CalculatorWindow::letGoOfKeyboard()
{
    // A leave of a field checks it; going away with the calculator is none.
    const QWidget* current = calculator();
    if (QWidget* focused = QApplication::focusWidget(); focused && current && current->isAncestorOf(focused))
        focused->clearFocus();
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_exposed) {
        // The window manager's frame is known from now on.
        m_exposed = true;
        fitIntoScreen(size());
    } else if (watched == m_calculator) {
        // The calculator stands for its window: showing it shows the window,
        // closing it closes the window.
        if (event->type() == QEvent::ShowToParent && !isVisible()) {
            show();
        } else if (event->type() == QEvent::Close) {
            event->ignore();
            close();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CalculatorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

void CalculatorWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    m_closed = event->isAccepted();
}

void CalculatorWindow::fitIntoScreen(QSize clientSize)
{
    const QScreen* screen = this->screen();
    if (!screen || !canPlaceWindows())
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = isVisible() && windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect outer(geometry().topLeft() - QPoint(frame.left(), frame.top()), clientSize.grownBy(frame));
    const QPoint to(fitted(outer.x(), outer.width(), room.left(), room.right() + 1),
                    fitted(outer.y(), outer.height(), room.top(), room.bottom() + 1));
    if (to == outer.topLeft())
        return;
    if (isVisible())
        move(to); // the frame's corner
    else
        setGeometry(QRect(to, clientSize)); // no frame yet: the client's corner
}

} // namespace mamekazoe
