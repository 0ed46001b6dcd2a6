/*
 * Supplies row pictures by name, from the bundled images or drawn with QPainter. imageNamed is the
 * only entry point: it asks ControlImages first and turns to the drawing helpers when that gives a
 * null image. The helpers build a new image on each call and cache nothing.
 */
#include "Controls/Cells/CellImages.h"

#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kGreen(54, 166, 108);

// A new QImage holds undefined pixels, so it must be cleared before anything is painted on it.
QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A round tick box: filled green with a white tick when on, a grey ring when off.
QImage roundCheck(bool on, int side)
{
    QImage image = canvas(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(1, 1, side - 2, side - 2);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(ring);
        // The pen and the tick scale with the side: at 20 the pen is 2 wide and the tick runs from
        // (5.6, 10.4) through (8.8, 13.6) to (14.6, 7.2).
        p.setPen(QPen(Qt::white, side / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick(QPointF(side * 0.28, side * 0.52));
        tick.lineTo(side * 0.44, side * 0.68);
        tick.lineTo(side * 0.73, side * 0.36);
        // Without this the green brush would also fill the area between the tick's two strokes.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(199, 199, 204), 1.5));
        p.setBrush(Qt::NoBrush);
        // Pulled in because the pen straddles the outline: at side 20 the ring runs from 1.5 to
        // 18.5, and half of the 1.5 pen takes it to 0.75 and 19.25, still inside the image.
        p.drawEllipse(ring.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return image;
}

// The list rows' pictures, drawn at twice their point size.
QImage listCanvas(int w, int h)
{
    // A 22 by 22 request gives 44 by 44 pixels. With the pixel ratio set before a painter opens
    // the image, the callers draw in point coordinates.
    QImage image(w * 2, h * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    return image;
}

QImage listCheck(bool on)
{
    QImage image = listCanvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(1, 1, 20, 20));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick(QPointF(6, 11.5));
        tick.lineTo(9.5, 15);
        tick.lineTo(16, 7.5);
        // The brush is still green here, but the area it fills lies within the green disc and does
        // not show.
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(190, 190, 190), 1.5));
        p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    }
    return image;
}

QImage listFolder()
{
    QImage image = listCanvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(252, 196, 78);
    QPainterPath tab;
    // The tab is painted first. The body starts at y = 11 and covers the tab's lower part, so only
    // 7 to 11 stays visible.
    tab.addRoundedRect(QRectF(3, 7, 15, 8), 2, 2);
    p.fillPath(tab, body.darker(112));
    QPainterPath main;
    main.addRoundedRect(QRectF(3, 11, 34, 23), 3, 3);
    p.fillPath(main, body);
    return image;
}

QImage avatar()
{
    QImage image = canvas(66);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 212, 216));
    p.drawEllipse(QRectF(0, 0, 66, 66));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(22, 12, 22, 22));
    // Qt counts angles in sixteenths of a degree, so this is the upper half of the ellipse:
    // shoulders rising to y = 38 with a flat edge at y = 58, below the head.
    p.drawChord(QRectF(11, 38, 44, 40), 0, 180 * 16);
    return image;
}

} // namespace

QImage CellImages::imageNamed(const QString &name)
{
    // A bundled image wins over the drawing of the same name.
    const QImage bundled = ControlImages::imageNamed(name);
    if (!bundled.isNull())
        return bundled;
    if (name == QLatin1String("checkmark_on"))
        return roundCheck(true, 20);
    if (name == QLatin1String("checkmark_off"))
        return roundCheck(false, 20);
    if (name == QLatin1String("tableViewCell_check_selected"))
        return roundCheck(true, 22);
    if (name == QLatin1String("tableViewCell_check"))
        return roundCheck(false, 22);
    // Both names share one branch, and the ending picks the state.
    if (name == QLatin1String("list_checkmark_on") || name == QLatin1String("list_checkmark_off"))
        return listCheck(name.endsWith(QLatin1String("_on")));
    if (name == QLatin1String("list_folder"))
        return listFolder();
    if (name == QLatin1String("ic_default_avatar.png") || name == QLatin1String("ic_default_avatar"))
        return avatar();
    return {};
}
