#include "ui/application.h"

#include "ui/design.h"

#include <QApplication>

namespace mamekazoe {

void setUpApplication()
{
    installFontSubstitutions();
    QApplication::setFont(windowFont());
    // Without this every menu bar asks the session bus for a desktop-wide
    // menu service when it is made; this program's menus stay in the window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

} // namespace mamekazoe
