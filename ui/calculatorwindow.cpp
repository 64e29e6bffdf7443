#include "ui/calculatorwindow.h"

#include "ui/appicon.h"
#include "ui/calculatorpage.h"
#include "ui/design.h"
#include "ui/titlebar.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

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

// A Wayland compositor that draws the title bar tells the program nothing
// of it: room for one a little taller than sway's (25 px), above and
// below, as sway centres a newly mapped window's content alone. One that
// draws none has the program's own bar inside the window.
QMargins unseenFrame()
{
    return canPlaceWindows() || ownTitleBars() ? QMargins() : QMargins(2, 32, 2, 32);
}

// Holds the calculator's client area where the screen cannot hold it whole.
const QString kScroller = QStringLiteral("CalculatorScroller");

QScrollArea* scrollerOf(const QMainWindow* window)
{
    auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    return area && area->objectName() == kScroller ? area : nullptr;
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
    // The menu bar in the calculators' font.
    setFont(windowFont());
    // In the window always, never handed to a desktop-wide menu bar.
    menuBar()->setNativeMenuBar(false);
    // A control the keyboard reaches in a scrolled calculator comes into
    // view, whichever key moved the focus there (Tab, the arrow keys).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (QScrollArea* area = scrollerOf(this); area && now && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    addTitleBar(this);
}

CalculatorPage* CalculatorWindow::page() const
{
    return qobject_cast<CalculatorPage*>(m_page.data());
}

void CalculatorWindow::host(CalculatorPage* next)
{
    CalculatorPage* previous = page();
    if (!next || next == previous)
        return;
    if (previous)
        previous->removeEventFilter(this);
    letGoOfKeyboard();
    // The page's design says where its keyboard focus starts; reparenting
    // forgets it.
    QWidget* focus = next->focusWidget();

    menuBar()->clear();
    menuBar()->addMenu(next->toolMenu());
    menuBar()->addAction(next->versionItem());
    const int bar = menuBar()->sizeHint().height();
    const QMargins room = titleBarRoom(this);
    m_designSize = (next->size() + QSize(0, bar)).grownBy(room);

    // Also hides the page before, or the scroll area holding it, and has it
    // deleted later.
    setCentralWidget(next);
    next->installEventFilter(this);
    m_page = next;
    setWindowTitle(next->windowTitle());

    // The design position is the client area's, below the menu bar.
    if (const std::optional<QPoint> at = next->designPosition();
        !previous && !isVisible() && at && canPlaceWindows())
        setGeometry(QRect(*at - QPoint(room.left(), room.top() + bar), m_designSize));
    const int before = height();
    refit();
    if (isVisible())
        next->show();
    // A compositor that keeps the program from placing its windows keeps a
    // growing window's top where it was. Where a control now stands below
    // the old window's bottom, it may be off the screen: mapped anew, the
    // window is placed whole again. A window grown by an empty margin stays.
    // Made anew rather than hidden: a hidden window stays Qt's focus window
    // until the platform's word that it lost the keyboard comes round, which
    // may undo the word that its new surface has it.
    if (previous && isVisible() && !canPlaceWindows() && lowestControl() > before) {
        hide();
        destroy();
        show();
    }
    if (focus && !focus->hasFocus()) {
        focus->setFocus(Qt::OtherFocusReason);
    } else if (focus) {
        // Taken while it was still hidden: screen readers hear of it now.
        QAccessibleEvent shown(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&shown);
    }
}

int CalculatorWindow::lowestControl() const
{
    // A scrolled calculator has its scroll bars at the window's bottom.
    if (scrollerOf(this) || !page())
        return height();
    return page()->geometry().top() + page()->childrenRect().bottom() + 1;
}

void CalculatorWindow::letGoOfKeyboard()
{
    // A leave of a field checks it; going away with the page is none.
    const QWidget* current = page();
    if (QWidget* focused = QApplication::focusWidget(); focused && current && current->isAncestorOf(focused))
        focused->clearFocus();
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_exposed) {
        // The window manager's frame is known from now on.
        m_exposed = true;
        refit();
    } else if (watched == m_page) {
        // The page stands for its window: showing it shows the window,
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
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(this);
        connect(handle, &QWindow::screenChanged, this, &CalculatorWindow::watchScreen, Qt::UniqueConnection);
        // Queued: the platform is still applying the state it reports.
        connect(handle, &QWindow::windowStateChanged, this, &CalculatorWindow::keepNormalState,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        watchScreen(handle->screen());
    }
}

void CalculatorWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!isVisible())
        return;
    // A window manager whose frame is not the one the program was told of
    // (openbox under Wine) moves a window the program placed by up to that
    // frame to keep it on the screen: still the program's place, not the
    // user's.
    if (m_placedAt) {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QPoint by = pos() - *m_placedAt;
        if (std::abs(by.x()) <= frame.left() + frame.right() && std::abs(by.y()) <= frame.top() + frame.bottom())
            return;
    }
    // Where the window manager puts a window on mapping counts as the
    // user's place too: it is where the user sees it.
    m_userPlace = pos();
}

void CalculatorWindow::keepNormalState()
{
    // Some window managers offer maximize on every window: a calculator of
    // fixed size stays as it is, where it was, instead of standing at the
    // screen's corner.
    QWindow* handle = windowHandle();
    constexpr Qt::WindowStates kWhole = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (handle && (handle->windowStates() & kWhole))
        handle->setWindowStates(handle->windowStates() & ~kWhole);
}

void CalculatorWindow::watchScreen(QScreen* screen)
{
    if (screen == m_screen)
        return;
    disconnect(m_screenWatch);
    m_screen = screen;
    if (screen)
        m_screenWatch = connect(screen, &QScreen::availableGeometryChanged, this, &CalculatorWindow::refit);
    refit();
}

void CalculatorWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    m_closed = event->isAccepted();
}

void CalculatorWindow::refit()
{
    // Showing the page in the window can show the window, which refits.
    if (!page() || m_refitting)
        return;
    const QScopedValueRollback refitting(m_refitting, true);
    const QSize size = fitContent();
    fitIntoScreen(size);
    setFixedSize(size);
}

QSize CalculatorWindow::fitContent()
{
    const QScreen* screen = this->screen();
    QMargins frame = isVisible() && windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = unseenFrame();
    const QSize room = screen ? screen->availableGeometry().size().shrunkBy(frame) : m_designSize;
    QScrollArea* area = scrollerOf(this);
    if (m_designSize.width() <= room.width() && m_designSize.height() <= room.height()) {
        if (area) {
            // The scroll area goes; a widget taken out of it is hidden.
            setCentralWidget(area->takeWidget());
            if (isVisible())
                centralWidget()->show();
        }
        return m_designSize;
    }
    if (!area) {
        QWidget* client = takeCentralWidget();
        area = new QScrollArea;
        area->setObjectName(kScroller);
        area->setFrameShape(QFrame::NoFrame);
        // No Tab stop of its own between the calculator's controls.
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidget(client);
        setCentralWidget(area);
        // In a window on show, shown now, not once the event loop turns: the
        // keyboard walks shown controls only.
        if (isVisible()) {
            client->show();
            area->show();
        }
    }
    // The menu bar stays; the client scrolls below it. A scroll bar shown
    // one way takes room the other way, which may call for the second.
    // Besides the client, the window holds the menu bar and any bar and
    // border of its own.
    const QSize client = area->widget()->size();
    const int bar = m_designSize.height() - client.height();
    const int sides = m_designSize.width() - client.width();
    const int thickness = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
    bool across = sides + client.width() > room.width();
    bool down = bar + client.height() + (across ? thickness : 0) > room.height();
    across = sides + client.width() + (down ? thickness : 0) > room.width();
    down = bar + client.height() + (across ? thickness : 0) > room.height();
    return QSize(std::min(sides + client.width() + (down ? thickness : 0), room.width()),
                 std::min(bar + client.height() + (across ? thickness : 0), room.height()));
}

void CalculatorWindow::fitIntoScreen(QSize clientSize)
{
    const QScreen* screen = this->screen();
    if (!screen || !canPlaceWindows())
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = isVisible() && windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QPoint now = geometry().topLeft() - QPoint(frame.left(), frame.top());
    // A switch back to a smaller calculator goes back to the user's place.
    const QRect outer(isVisible() ? m_userPlace.value_or(now) : now, clientSize.grownBy(frame));
    const QPoint to(fitted(outer.x(), outer.width(), room.left(), room.right() + 1),
                    fitted(outer.y(), outer.height(), room.top(), room.bottom() + 1));
    if (to == now)
        return;
    if (isVisible()) {
        m_placedAt = to;
        move(to); // the frame's corner
    } else {
        setGeometry(QRect(to, clientSize)); // no frame yet: the client's corner
    }
}

} // namespace mamekazoe
