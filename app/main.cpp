#include "ui/appicon.h"
#include "ui/application.h"
#include "ui/windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    int qtArgc = mamekazoe::qtArgumentCount(argc);
    QApplication app(qtArgc, argv);
    // Ties the windows to the installed desktop entry (Wayland app ID, taskbar).
    QGuiApplication::setDesktopFileName(mamekazoe::appId());
    QApplication::setWindowIcon(mamekazoe::appIcon());
    mamekazoe::setUpApplication();
    mamekazoe::Windows::startUp();
    return QApplication::exec();
}
