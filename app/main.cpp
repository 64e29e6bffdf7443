#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(mamekazoe::appIcon());
    mamekazoe::installFontSubstitutions();
    mamekazoe::Windows::startUp();
    return QApplication::exec();
}
