#include "ui/windows.h"

#include "ui/frmclipboard.h"
#include "ui/frmmain.h"
#include "ui/frmversion.h"
#include "ui/module1.h"

#include <QPointer>

namespace mamekazoe::Windows {
namespace {
// QPointer clears itself when a closed window is deleted.
QPointer<FrmMain> g_frmMain;
QPointer<FrmClipBoard> g_frmClipBoard;
} // namespace

void startUp()
{
    Module1::ClipEnabled = false;
    Module1::ClipText.clear();
    frmMain()->show();
}

FrmMain* frmMain()
{
    if (!g_frmMain)
        g_frmMain = new FrmMain;
    return g_frmMain;
}

FrmClipBoard* frmClipBoard()
{
    if (!g_frmClipBoard)
        g_frmClipBoard = new FrmClipBoard;
    return g_frmClipBoard;
}

FrmMain* openFrmMain()
{
    return g_frmMain;
}

FrmClipBoard* openFrmClipBoard()
{
    return g_frmClipBoard;
}

void showVersion(QWidget* owner)
{
    // Deletes itself on close; exec() blocks input to every other window.
    auto* version = new FrmVersion(owner);
    version->exec();
}

} // namespace mamekazoe::Windows
