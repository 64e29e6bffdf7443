#include "ui/windows.h"

#include "ui/appicon.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"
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
// QPointer clears itself when a closed window is deleted.
QPointer<FrmMain> g_frmMain;
QPointer<FrmMulti> g_frmMulti;
QPointer<FrmFormation> g_frmFormation;
QPointer<FrmClipBoard> g_frmClipBoard;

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

template <typename T>
T* load(QPointer<T>& slot)
{
    if (!slot)
        slot = new T;
    return slot;
}

QWidget* load(Calculator kind)
{
    switch (kind) {
    case Calculator::Box:
        return frmMain();
    case Calculator::Multi:
        return frmMulti();
    case Calculator::Formation:
        return frmFormation();
    }
    return nullptr;
}
} // namespace

void startUp()
{
    Module1::ClipEnabled = false;
    Module1::ClipText.clear();
    FrmMain* box = frmMain();
    box->show();
    // The theme's icon takes a few milliseconds to look up: the first window
    // shows with the compiled-in one and takes the theme's once it is up.
    if (QWindow* handle = box->windowHandle())
        handle->installEventFilter(new AfterFirstExpose(handle, [] { useThemeIcon(); warmUpCaches(); }));
    else
        useThemeIcon();
}

FrmMain* frmMain() { return load(g_frmMain); }
FrmMulti* frmMulti() { return load(g_frmMulti); }
FrmFormation* frmFormation() { return load(g_frmFormation); }
FrmClipBoard* frmClipBoard() { return load(g_frmClipBoard); }

FrmMain* openFrmMain() { return g_frmMain; }
FrmMulti* openFrmMulti() { return g_frmMulti; }
FrmFormation* openFrmFormation() { return g_frmFormation; }
FrmClipBoard* openFrmClipBoard() { return g_frmClipBoard; }

void switchCalculator(QWidget* current, Calculator target)
{
    QWidget* next = load(target);
    if (!next || next == current)
        return;
    // move() before the first show places the outer frame, not the client
    // area: Qt asks the window manager for north-west gravity, so the frame
    // it adds lands where the current window's frame stands.
    next->move(current->frameGeometry().topLeft());
    next->show();
    // Shown first, so the run never sees a moment without a calculator.
    current->close();
}

void showVersion(QWidget* owner)
{
    // Deletes itself on close; exec() blocks input to every other window.
    auto* version = new FrmVersion(owner);
    version->exec();
}

} // namespace mamekazoe::Windows
