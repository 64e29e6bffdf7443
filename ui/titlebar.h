#pragma once
// A title bar drawn by the program, for desktops that draw none.
//
// On Wayland a compositor without the decoration protocol (GNOME's mutter,
// weston) leaves the title bar to the program, and Qt 6.4 then draws one
// that cuts a long Japanese title off without an ellipsis and offers
// maximize on every window. There each window of the program carries this
// bar instead: its title whole, or ended by an ellipsis where the window is
// narrower; the close button alone; dragged to move the window; drawn
// active while its window has the keyboard. Everywhere else the desktop's
// own title bar stays.
#include <QAbstractButton>
#include <QMargins>
#include <QWidget>

namespace mamekazoe {

// Whether the program's windows carry a bar of their own on this desktop,
// asked of the compositor once per run.
bool ownTitleBars();

// Tests decide it instead of the desktop; a run's windows made before the
// call keep what they have.
void setOwnTitleBars(bool own);

enum class TitleBarSizing { Fixed, Resizable };

// Where ownTitleBars(), a frameless window with a bar at its top and a thin
// border (wide enough to grip on a resizable window), its content moved
// inside them and its size grown by them: for a window that has its
// children and size, before its first show. Children a layout does not
// place move with the client area; a window that places them itself when
// it resizes does so within contentsRect(). Does nothing elsewhere, or a
// second time.
void addTitleBar(QWidget* window, TitleBarSizing sizing = TitleBarSizing::Fixed);

// The room the bar and the border take round window's client area: none
// where it has no bar of the program's.
QMargins titleBarRoom(const QWidget* window);

class TitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TitleBar(QWidget* window);

    // The title as drawn: whole where the bar has room, else shortened with
    // an ellipsis.
    QString shownTitle() const;

    // The close button, the bar's only one.
    QAbstractButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where the title may stand, clear of the button, and where it does.
    QRect room() const;
    QRect titleRect() const;
    void place();

    QAbstractButton* m_close;
};

} // namespace mamekazoe
