#pragma once
// The one top-level window the calculators are shown in. A switch puts a
// fresh calculator into it and discards the one before; the window itself
// stays, so no window manager or compositor ever has a new window to place
// and the user's position is kept everywhere, Wayland included, where a
// program cannot place its windows.
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QScreen>

#include <optional>

namespace mamekazoe {

class CalculatorPage;

// A main window, so that the desktop and screen readers see a window; the
// calculator page on show is its central widget, and its menus are on the
// window's menu bar.
class CalculatorWindow : public QMainWindow {
    Q_OBJECT

public:
    CalculatorWindow();

    // Makes page the content: its title, its menus, its fixed size plus the
    // menu bar (on a screen too small for it, as much as the screen holds,
    // the page scrolling below the menu bar), the keyboard in its first
    // control. The page before it is hidden at once and deleted once the
    // events in hand are done (its own menu may be running this). The first
    // page's design position, when it has one, is where the window's client
    // area starts.
    void host(CalculatorPage* page);

    // Takes the keyboard from the calculator on show, where it has it, with
    // no leave of a field: a focus move to the next calculator is none, and
    // a calculator built inside this window takes the keyboard at once, with
    // its design focus, while this window is active.
    void letGoOfKeyboard();

    // The page on show, or null (also while it is being destroyed).
    CalculatorPage* page() const;

    // Closed by the user: it only waits to be deleted, with its calculator.
    bool isClosed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The client size the calculator gets: its design size where the
    // screen's available area holds it with the frame, else that area,
    // with its client area in a scroll area.
    QSize fitContent();

    // Moves the window, from where the user last had it, only as far as
    // needed to stand wholly inside the screen's available area, for a
    // window of the given client size.
    void fitIntoScreen(QSize clientSize);

    // Sizes and places the window again for the screen it is on now.
    void refit();

    // The bottom of the lowest control, in the window's coordinates.
    int lowestControl() const;

    void watchScreen(QScreen* screen);
    void keepNormalState();

    // A widget pointer: events reach the filter while the page's children
    // go, when it is a CalculatorPage no more.
    QPointer<QWidget> m_page;
    QSize m_designSize;
    // The frame's corner where the user put the window, and where the
    // program last moved it (a move to anywhere else is the user's).
    std::optional<QPoint> m_userPlace;
    std::optional<QPoint> m_placedAt;
    QPointer<QScreen> m_screen;
    QMetaObject::Connection m_screenWatch;
    bool m_exposed = false;
    bool m_refitting = false;
    bool m_closed = false;
};

} // namespace mamekazoe
