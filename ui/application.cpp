#include "ui/application.h"

#include "ui/design.h"

#include <QApplication>

namespace mamekazoe {

void setUpApplication()
{
    installFontSubstitutions();
    QApplication::setFont(windowFont());
}

} // namespace mamekazoe
