#include "ui/appicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mamekazoe {
namespace {
QPixmap drawIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // The ticket: a pale card with a notched edge.
    p.setPen(QPen(QColor(40, 90, 60), 1.2));
    p.setBrush(QColor(236, 246, 226));
    p.drawRoundedRect(QRectF(2.5, 6.5, 27, 19), 2.5, 2.5);
    p.setPen(QPen(QColor(40, 90, 60), 1.0, Qt::DashLine));
    p.drawLine(QPointF(9.5, 8), QPointF(9.5, 24));

    // Three ruled lines of a bet.
    p.setPen(QPen(QColor(120, 150, 120), 1.4));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(4.5, 11.5 + i * 4.5), QPointF(7.5, 11.5 + i * 4.5));

    // The bean.
    QPainterPath bean;
    bean.moveTo(14, 16);
    bean.cubicTo(13, 9, 22, 7, 25, 12);
    bean.cubicTo(28, 17, 25, 23, 20, 22);
    bean.cubicTo(17, 21.5, 17.5, 18, 14, 16);
    p.setPen(QPen(QColor(90, 50, 20), 1.0));
    p.setBrush(QColor(176, 112, 52));
    p.drawPath(bean);
    p.setPen(QPen(QColor(240, 210, 160), 1.2));
    p.drawArc(QRectF(17, 11, 6, 5), 30 * 16, 120 * 16);
    return pm;
}
} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace mamekazoe
