#include "ui/appicon.h"
#include "ui/application.h"
#include "ui/windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(mamekazoe::appIcon());
    mamekazoe::setUpApplication();
    mamekazoe::Windows::startUp();
    return QApplication::exec();
}
