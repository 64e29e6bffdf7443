#include "ui/windows.h"

#include "ui/activation.h"
#include "ui/appicon.h"
#include "ui/calculatorwindow.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"
#include "ui/keyboardkeeper.h"
#include "ui/module1.h"
#include "ui/warmup.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace mamekazoe::Windows {
namespace {
// The two windows that outlive a switch; the calculator on show is the
// calculator window's page. QPointer clears itself when a closed window is
// deleted.
QPointer<CalculatorWindow> g_calculatorWindow;
QPointer<FrmClipBoard> g_frmClipBoard;

// Runs an action once, after the events in hand, when its window has first
// been exposed (mapped and ready to paint).
class AfterFirstExpose : public QObject {
    Q_OBJECT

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

// The calculator of that kind on show, or null.
template <typename T>
T* open()
{
    const CalculatorWindow* window = liveCalculatorWindow();
    return window ? qobject_cast<T*>(window->page()) : nullptr;
}

void showBetText(const QString& countText, const QString& totalText)
{
    FrmClipBoard* clip = frmClipBoard();
    clip->DispMessage(countText, totalText);
    clip->showWithoutFocus();
}

// Loading a calculator puts it into the calculator window, in place of the
// one there: only one is ever loaded.
template <typename T>
T* loadCalculator()
{
    if (T* page = open<T>())
        return page;
    CalculatorWindow* window = calculatorWindow();
    window->letGoOfKeyboard();
    auto* page = new T(window);
    QObject::connect(page, &CalculatorPage::switchRequested, page,
                     [page](Calculator target) { switchCalculator(page, target); });
    QObject::connect(page, &CalculatorPage::versionRequested, page, [page] { showVersion(page); });
    QObject::connect(page, &CalculatorPage::betTextReady, page,
                     [](const QString&, const QString& countText, const QString& totalText) {
                         showBetText(countText, totalText);
                     });
    window->host(page);
    return page;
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

FrmMain* frmMain() { return loadCalculator<FrmMain>(); }
FrmMulti* frmMulti() { return loadCalculator<FrmMulti>(); }
FrmFormation* frmFormation() { return loadCalculator<FrmFormation>(); }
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

void switchCalculator(QWidget* current, Calculator target)
{
    // Only the calculator on show switches; the window stays where it is.
    const CalculatorWindow* window = liveCalculatorWindow();
    if (!current || !window || window->page() != current)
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
