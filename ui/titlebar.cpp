/*
 * Gives a window a title bar and border of the program's own where the platform is Wayland and the
 * compositor offers no decoration protocol, or where an override says so. addTitleBar reserves the
 * space as contents margins, and those margins are the shared state: place() reads the border and
 * the bar height back from them. So the margins must be set first, then any grips made, and the
 * bar last, since its constructor places everything. From then on the bar filters the window's
 * events to follow its size, title and activation. Moving and resizing are handed to the window
 * system through QWindow.
 */
#include "ui/titlebar.h"

#include "ui/design.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cstring>
#include <optional>

#ifdef MAMEKAZOE_WITH_WAYLAND
#include <wayland-client.h>
#endif

namespace mamekazoe {
namespace {
std::optional<bool>& ownOverride()
{
    // Empty means nobody has decided, and ownTitleBars() then goes by the desktop.
    static std::optional<bool> own;
    return own;
}

// Compositors that draw title bars offer the decoration protocol; asked on
// a connection of its own, since Qt keeps its own to itself.
bool compositorDrawsTitleBars()
{
#ifdef MAMEKAZOE_WITH_WAYLAND
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return true; // nothing to ask: Qt's own bar stays
    // The registry callback writes here through its data pointer; that is sound because the
    // callbacks run inside the roundtrip below, while this frame is alive.
    bool offered = false;
    static const wl_registry_listener listener{
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    // The roundtrip returns once the compositor has announced its globals, so offered is final
    // after it. A failed one counts like no connection: the function returns true and no bar is
    // added.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return !answered || offered;
#else
    return true;
#endif
}

constexpr int kBorder = 1;
// A window the user resizes takes a wider border to grip.
constexpr int kGripBorder = 4;
// Within this of a corner, a grip resizes both ways.
constexpr int kCorner = 16;

QFont titleFont()
{
    QFont font = windowFont();
    font.setBold(true);
    return font;
}

int barHeight()
{
    // Measured in the font the bar later sets on itself, so the title fits: a font 17 high gives a
    // bar of 29.
    return QFontMetrics(titleFont()).height() + 12;
}

// The bar's one button: a cross, on a shaded square under the pointer.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("TitleBarClose"));
        setAccessibleName(QStringLiteral("閉じる"));
        setToolTip(QStringLiteral("閉じる"));
        // The keyboard stays with the window's own controls.
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse()
        // test in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Window).darker(isDown() ? 135 : 120));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
        }
        const bool active = window()->isActiveWindow();
        QPen pen(palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        pen.setWidthF(1.5);
        painter.setPen(pen);
        const qreal arm = std::min(width(), height()) * 0.18;
        const QPointF centre = QRectF(rect()).center();
        painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
        painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    }
};

// One side of a resizable window's border; near a corner it takes that
// corner's other side too.
class Grip : public QWidget {
public:
    Grip(QWidget* window, Qt::Edge edge)
        : QWidget(window)
        , m_edge(edge)
    {
        setObjectName(QStringLiteral("TitleBarGrip"));
        // Without tracking, moves arrive only while a button is held, and the cursor would not
        // change on the way to a corner.
        setMouseTracking(true);
        updateCursor(QPoint());
    }

    void place()
    {
        const QRect all = parentWidget()->rect();
        switch (m_edge) {
        case Qt::TopEdge:
            setGeometry(0, 0, all.width(), kGripBorder);
            break;
        case Qt::BottomEdge:
            setGeometry(0, all.height() - kGripBorder, all.width(), kGripBorder);
            break;
        case Qt::LeftEdge:
            setGeometry(0, 0, kGripBorder, all.height());
            break;
        case Qt::RightEdge:
            setGeometry(all.width() - kGripBorder, 0, kGripBorder, all.height());
            break;
        }
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { updateCursor(event->position().toPoint()); }

    void mousePressEvent(QMouseEvent* event) override
    {
        // windowHandle() is null until the window has a native one. The edges come from the same
        // edgesAt() as the cursor, so the drag does what the cursor showed.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemResize(edgesAt(event->position().toPoint()));
    }

private:
    Qt::Edges edgesAt(QPoint at) const
    {
        // On a top grip 300 wide, x = 10 gives top and left, x = 150 top alone, and x = 284 or
        // more top and right.
        Qt::Edges edges = m_edge;
        const bool across = m_edge == Qt::TopEdge || m_edge == Qt::BottomEdge;
        const int along = across ? at.x() : at.y();
        const int length = across ? width() : height();
        if (along < kCorner)
            edges |= across ? Qt::LeftEdge : Qt::TopEdge;
        else if (along >= length - kCorner)
            edges |= across ? Qt::RightEdge : Qt::BottomEdge;
        return edges;
    }

    void updateCursor(QPoint at)
    {
        const Qt::Edges edges = edgesAt(at);
        if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
            setCursor(Qt::SizeBDiagCursor);
        else if (edges & (Qt::TopEdge | Qt::BottomEdge))
            setCursor(Qt::SizeVerCursor);
        else
            setCursor(Qt::SizeHorCursor);
    }

    Qt::Edge m_edge;
};

TitleBar* barOf(const QWidget* window)
{
    return window ? window->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

bool ownTitleBars()
{
    if (ownOverride())
        return *ownOverride();
    // Evaluated once, at the first call that finds no override; the platform test comes first, so
    // other platforms never open a Wayland connection.
    static const bool own =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && !compositorDrawsTitleBars();
    return own;
}

void setOwnTitleBars(bool own)
{
    ownOverride() = own;
}

QMargins titleBarRoom(const QWidget* window)
{
    return barOf(window) ? window->contentsMargins() : QMargins();
}

void addTitleBar(QWidget* window, TitleBarSizing sizing)
{
    // A second pass would move the children and grow the window again, so a window that has its
    // bar is left alone.
    if (!window || !window->isWindow() || !ownTitleBars() || barOf(window))
        return;
    const int border = sizing == TitleBarSizing::Resizable ? kGripBorder : kBorder;
    // With a bar of 29, a resizable window gets margins of 4, 33, 4 and 4, and 300 by 200 grows to
    // 308 by 237.
    const QMargins room(border, border + barHeight(), border, border);
    // A layout keeps to the contents margins by itself; children placed by hand must be shifted.
    // This runs before the grips and the bar exist, so only the content moves.
    if (!window->layout()) {
        const QPoint by(room.left(), room.top());
        for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->move(child->pos() + by);
    }
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setContentsMargins(room);
    const QSize size = window->size().grownBy(room);
    // A fixed size caps resize() at the old maximum, so both limits have to move with it.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
    if (sizing == TitleBarSizing::Resizable) {
        for (const Qt::Edge edge : {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge})
            new Grip(window, edge);
    }
    new TitleBar(window);
}

TitleBar::TitleBar(QWidget* window)
    : QWidget(window)
    , m_close(new CloseButton(this))
{
    setObjectName(QStringLiteral("TitleBar"));
    // A screen reader has the title from the window: to it the bar is a
    // nameless filler round its close button.
    setFont(titleFont());
    connect(m_close, &QAbstractButton::clicked, window, &QWidget::close);
    // The window is also the bar's parent, so filter and window end together.
    window->installEventFilter(this);
    place();
}

QString TitleBar::shownTitle() const
{
    return fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room().width());
}

QRect TitleBar::room() const
{
    constexpr int kPad = 8;
    // One pad stands before the title and one between it and the button; a very narrow window gets
    // width 0, not a negative one.
    return QRect(kPad, 0, std::max(0, m_close->x() - 2 * kPad), height());
}

QRect TitleBar::titleRect() const
{
    // Centred over the whole bar, as the desktop's own bars are, where the
    // title is clear of the button on both sides; else from the left.
    const QRect room = this->room();
    // Measures the title already shortened, so it is never wider than room().
    const int text = fontMetrics().horizontalAdvance(shownTitle());
    const int centred = (width() - text) / 2;
    // In a bar 300 wide and 29 high the button starts at 275 and room.right() is 266, so centring
    // needs a left edge of at least 34. A title 100 wide starts at 100; one 250 wide would start
    // at 25 and goes to the left pad instead. right() is the last pixel inside, hence the + 1 in
    // the width.
    if (centred >= width() - room.right())
        return QRect(centred, 0, room.right() + 1 - centred, height());
    return room;
}

void TitleBar::place()
{
    QWidget* window = this->window();
    const QMargins room = window->contentsMargins();
    // The side margins are the bare border, so the top margin less this is the bar's height.
    const int border = room.left();
    setGeometry(border, border, window->width() - 2 * border, room.top() - border);
    const int side = height() - 8;
    m_close->setGeometry(width() - side - 4, 4, side, side);
    for (QObject* child : window->children()) {
        // Grip has no Q_OBJECT and so no qobject_cast; the object name set in its constructor is
        // what makes this cast valid, and the two must stay the same.
        if (child->objectName() == u"TitleBarGrip")
            static_cast<Grip*>(child)->place();
    }
    // Keeps the bar above sibling widgets that reach into its strip.
    raise();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Resize:
        place();
        break;
    case QEvent::WindowTitleChange:
        update();
        break;
    case QEvent::ActivationChange:
        update();
        m_close->update();
        break;
    case QEvent::Paint: {
        // The border round the window, in the margin its content keeps clear.
        QPainter painter(window);
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel outline covers one pixel more than its rectangle's width and height, so
        // without the -1 the right and bottom lines would fall outside the window.
        painter.drawRect(window->rect().adjusted(0, 0, -1, -1));
        break;
    }
    default:
        break;
    }
    // Nothing is swallowed: the window still handles each event after the bar, its own painting
    // included.
    return false;
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = window()->isActiveWindow();
    const QColor ground = palette().color(QPalette::Window);
    painter.fillRect(rect(), active ? ground.darker(112) : ground);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.setPen(palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    // The window system carries the drag from here on, so no move handler is needed.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

} // namespace mamekazoe
