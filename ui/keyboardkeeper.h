#pragma once
// The bet text window comes up without taking the keyboard from the
// calculator: X11 window managers honour WA_ShowWithoutActivating, Wayland
// compositors decide alone and mostly activate a new window. Where one
// does, the activation goes back to the calculator window at once
// (xdg-activation under Wayland; the compositor may only mark it urgent,
// as sway does by default, or have no such protocol, as weston 10). Keys
// the bet text window gets meanwhile were typed on in the calculator: they
// go to the control that had the keyboard there, until a second passes
// without one or the user clicks into the bet text window. A menu's access
// key among them opens the calculator's menu, as it would have there.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QKeyEvent;
class QWidget;
class QWindow;

namespace mamekazoe {

class KeyboardKeeper : public QObject {
    Q_OBJECT

public:
    // Watches clip, which owns it, each time it shows.
    explicit KeyboardKeeper(QWidget* clip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusWindowChanged(QWindow* now);
    bool passOn(const QKeyEvent* key);
    void stopWatching();

    QWidget* m_clip;
    QPointer<QWindow> m_calculator;
    QPointer<QWidget> m_typingTo;
    QTimer m_expiry;
};

} // namespace mamekazoe
