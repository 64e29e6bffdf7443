#include "ui/windows.h"

#include "ui/activation.h"
#include "ui/appicon.h"
#include "ui/calculatorwindow.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"
#include "ui/module1.h"
#include "ui/warmup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace mamekazoe::Windows {
namespace {
// QPointer clears itself when a closed window is deleted.
QPointer<FrmMain> g_frmMain;
QPointer<FrmMulti> g_frmMulti;
QPointer<FrmFormation> g_frmFormation;
QPointer<FrmClipBoard> g_frmClipBoard;
QPointer<CalculatorWindow> g_calculatorWindow;

// Runs an action once, after the events in hand, when its window has first
// been exposed (mapped and ready to paint).
class AfterFirstExpose : public QObject {
public:
    AfterFirstExpose(QWindow* window, std::function<void()> action)
        : QObject(window)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_action) {
            QTimer::singleShot(0, qApp, std::exchange(m_action, {}));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// The calculator window until the user closes it; deleting it may still wait.
CalculatorWindow* liveCalculatorWindow()
{
    return g_calculatorWindow && !g_calculatorWindow->isClosed() ? g_calculatorWindow.data() : nullptr;
}

// The bet text window comes up without taking the keyboard from the
// calculator: X11 window managers honour WA_ShowWithoutActivating, Wayland
// compositors decide alone and mostly activate a new window. Where one
// does, the activation goes back to the calculator window at once
// (xdg-activation under Wayland; the compositor may only mark it urgent,
// as sway does by default, or have no such protocol, as weston 10). Keys
// the bet text window gets meanwhile were typed on in the calculator: they
// go to the control that had the keyboard there, until a second passes
// without one or the user clicks into the bet text window.
class KeyboardKeeper : public QObject {
    Q_OBJECT

public:
    explicit KeyboardKeeper(QWidget* clip)
        : QObject(clip)
        , m_clip(clip)
    {
        clip->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardKeeper::focusWindowChanged);
        m_expiry.setSingleShot(true);
        m_expiry.setInterval(1000);
        connect(&m_expiry, &QTimer::timeout, this, [this] { stopWatching(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_clip && event->type() == QEvent::Show) {
            QWindow* focus = QGuiApplication::focusWindow();
            m_calculator = focus && focus != m_clip->windowHandle() ? focus : nullptr;
            m_typingTo = m_calculator ? QApplication::focusWidget() : nullptr;
            if (QWindow* handle = m_clip->windowHandle())
                handle->installEventFilter(this);
            m_expiry.start();
        } else if (watched == m_clip->windowHandle() && event->type() == QEvent::MouseButtonPress) {
            stopWatching();
        } else if (watched == m_clip->windowHandle() &&
                   (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            if (!m_typingTo) {
                stopWatching();
                return false;
            }
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                            key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            QPointer<QWidget> target = m_typingTo;
            QCoreApplication::sendEvent(target, &typed);
            m_expiry.start();
            if (QWindow* calculator = target ? target->window()->windowHandle() : nullptr; calculator && !calculator->isActive())
                calculator->requestActivate();
            return true;
        }
        return false;
    }

private:
    void focusWindowChanged(QWindow* now)
    {
        if (!m_calculator || !now || now != m_clip->windowHandle())
            return;
        QPointer<QWindow> calculator = std::exchange(m_calculator, nullptr);
        calculator->requestActivate();
    }

    void stopWatching()
    {
        m_calculator = nullptr;
        m_typingTo = nullptr;
    }

    QWidget* m_clip;
    QPointer<QWindow> m_calculator;
    QPointer<QWidget> m_typingTo;
    QTimer m_expiry;
};

// A calculator counts as open while it is the content of the calculator
// window; one switched away from waits there only to be deleted.
template <typename T>
T* open(const QPointer<T>& slot)
{
    const CalculatorWindow* window = liveCalculatorWindow();
    return slot && window && window->calculator() == slot ? slot.data() : nullptr;
}

// Loading a calculator puts it into the calculator window, in place of the
// one there: only one is ever loaded.
template <typename T>
T* loadCalculator(QPointer<T>& slot)
{
    if (!open(slot)) {
        CalculatorWindow* window = calculatorWindow();
        window->letGoOfKeyboard();
        slot = new T(window);
        window->host(slot);
    }
    return slot;
}

} // namespace

void startUp()
{
    Module1::setClipEnabled(false);
    Module1::setClipText({});
    followWindowActivation();
    frmMain();
    CalculatorWindow* window = calculatorWindow();
    window->show();
    // The theme's icon takes a few milliseconds to look up: the first window
    // shows with the compiled-in one and takes the theme's once it is up.
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(new AfterFirstExpose(handle, [] { useThemeIcon(); warmUpCaches(); }));
    else
        useThemeIcon();
}

CalculatorWindow* calculatorWindow()
{
    if (!liveCalculatorWindow())
        g_calculatorWindow = new CalculatorWindow;
    return g_calculatorWindow;
}

FrmMain* frmMain() { return loadCalculator(g_frmMain); }
FrmMulti* frmMulti() { return loadCalculator(g_frmMulti); }
FrmFormation* frmFormation() { return loadCalculator(g_frmFormation); }
FrmClipBoard* frmClipBoard()
{
    if (!g_frmClipBoard) {
        g_frmClipBoard = new FrmClipBoard;
        // X11 and Windows show it without activating it; there a watch would
        // only take back an activation the user asked for (Alt+Tab, a pager).
        const QString platform = QGuiApplication::platformName();
        if (platform != u"xcb" && platform != u"windows")
            new KeyboardKeeper(g_frmClipBoard);
    }
    return g_frmClipBoard;
}

FrmMain* openFrmMain() { return open(g_frmMain); }
FrmMulti* openFrmMulti() { return open(g_frmMulti); }
FrmFormation* openFrmFormation() { return open(g_frmFormation); }
FrmClipBoard* openFrmClipBoard() { return g_frmClipBoard; }

void switchCalculator(QWidget* current, Calculator target)
{
    // Only the calculator on show switches; the window stays where it is.
    const CalculatorWindow* window = liveCalculatorWindow();
    if (!current || !window || window->calculator() != current)
        return;
    switch (target) {
    case Calculator::Box:
        frmMain();
        break;
    case Calculator::Multi:
        frmMulti();
        break;
    case Calculator::Formation:
        frmFormation();
        break;
    }
}

void showVersion(QWidget* owner)
{
    // Deletes itself on close. A dialog of the calculator window, so that
    // compositors put it over that window; application-modal, so neither
    // the calculator nor the bet text window takes input meanwhile.
    auto* version = new FrmVersion(owner ? owner->window() : nullptr);
    version->setWindowModality(Qt::ApplicationModal);
    version->exec();
}

} // namespace mamekazoe::Windows

#include "windows.moc"
