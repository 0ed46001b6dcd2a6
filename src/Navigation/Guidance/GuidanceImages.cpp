#include "Navigation/Guidance/GuidanceImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A rounded badge with a white map pin and the application's letter.
QImage appBadge(const QColor &colour, const QString &letter)
{
    QImage image = canvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, 40, 40), 9, 9);
    QPainterPath pin;
    pin.addEllipse(QRectF(12, 7, 16, 16));
    pin.moveTo(13.5, 19);
    pin.lineTo(20, 33);
    pin.lineTo(26.5, 19);
    p.setBrush(Qt::white);
    p.drawPath(pin.simplified());
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(12, 7, 16, 16), Qt::AlignCenter, letter);
    return image;
}

QImage dot(const QColor &colour)
{
    QImage image = canvas(10, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 8, 8));
    return image;
}

QImage dropDown()
{
    QImage image = canvas(12, 8);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(102, 102, 102)); // on the light navigation bar
    p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(11, 1), QPointF(6, 7)}));
    return image;
}

// The measuring bar's buttons: white strokes on a dark disc.
QImage barButton(const QString &kind)
{
    QImage image = canvas(30, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(QRectF(1, 1, 28, 28));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("back")) {
        p.drawArc(QRectF(9, 9, 13, 12), 90 * 16, -240 * 16);
        p.drawPolyline(QPolygonF({QPointF(13, 6), QPointF(9.5, 9.5), QPointF(13, 13)}));
    } else if (kind == QLatin1String("delete")) {
        p.drawRect(QRectF(10.5, 11, 9, 11));
        p.drawLine(QPointF(8.5, 9), QPointF(21.5, 9));
        p.drawLine(QPointF(13, 7), QPointF(17, 7));
    } else {
        p.drawLine(QPointF(10, 10), QPointF(20, 20));
        p.drawLine(QPointF(20, 10), QPointF(10, 20));
    }
    return image;
}

} // namespace

QImage GuidanceImages::imageNamed(const QString &name)
{
    if (name == QLatin1String("icon-biadumap"))
        return appBadge(QColor(51, 102, 255), QStringLiteral("B"));
    if (name == QLatin1String("icon-gaodemap"))
        return appBadge(QColor(0, 153, 255), QStringLiteral("G"));
    if (name == QLatin1String("icon-qqmap"))
        return appBadge(QColor(34, 177, 76), QStringLiteral("T"));
    if (name == QLatin1String("anno_start.png"))
        return dot(QColor(54, 166, 108));
    if (name == QLatin1String("anno_middle.png"))
        return dot(QColor(255, 165, 0));
    if (name == QLatin1String("anno_end.png"))
        return dot(QColor(220, 50, 50));
    if (name == QLatin1String("title_back_step_nor.png"))
        return barButton(QStringLiteral("back"));
    if (name == QLatin1String("title_delete_nor.png"))
        return barButton(QStringLiteral("delete"));
    if (name == QLatin1String("title_close_nor.png"))
        return barButton(QStringLiteral("close"));
    if (name == QLatin1String("sport_drag_down_nor"))
        return dropDown();
    return {};
}
