/*
 * Finds a search bar picture by name, first among the bundled control images and then among two
 * drawings made here. The drawings are painted anew at each call, in white on a transparent
 * canvas. A name found in neither place gives a null image.
 */
#include "Controls/Search/SearchImages.h"

#include "Controls/Views/ControlImages.h"

#include <QPainter>

namespace {

QImage canvas(int w, int h, int scale = 2)
{
    // The size is in logical units: 15 by 15 at scale 2 is 30 by 30 pixels, still painted in
    // coordinates up to 15. The fill is needed because a new QImage holds uninitialised pixels.
    QImage image(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

QImage magnifier()
{
    QImage image = canvas(15, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    // The circle has its centre at (6, 6) and radius 4.5, so the handle starting at (9.2, 9.2)
    // begins right on its edge.
    p.drawLine(QPointF(9.2, 9.2), QPointF(13.5, 13.5));
    return image;
}

QImage backArrow()
{
    // At scale 1: the bar's buttons size themselves by the picture's pixels.
    QImage image = canvas(12, 21, 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(10, 2), QPointF(2, 10.5), QPointF(10, 19)}));
    return image;
}

} // namespace

QImage SearchImages::imageNamed(const QString &name)
{
    QImage image = ControlImages::imageNamed(name);
    if (!image.isNull())
        return image;
    if (name == QStringLiteral("nav_search"))
        return magnifier();
    if (name == QStringLiteral("button-Return"))
        return backArrow();
    return {};
}
