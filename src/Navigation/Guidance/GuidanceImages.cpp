/*
 * Paints the navigation screens' small pictures with vector calls at fixed pixel sizes. A lookup
 * by resource name picks a drawing helper and passes it the colour, letter or size that tells
 * similar pictures apart. Each helper starts from a fresh canvas and nothing is stored, so every
 * request paints again.
 */
#include "Navigation/Guidance/GuidanceImages.h"

#include "Controls/Images/ImageCanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The scale is fixed at 1, so the coordinates in the helpers below are plain pixels of the
// picture.
QImage canvas(int w, int h)
{
    return image_canvas::canvas(QSizeF(w, h), 1);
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
    // The head and the triangle overlap. Filled as they are, the path's odd-even rule would leave
    // a hole there; simplified() merges them into one outline.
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
    // The letter takes the rectangle of the pin's head, so it sits centred there. Drawn in the
    // badge's colour, it looks cut out of the white pin.
    p.drawText(QRectF(12, 7, 16, 16), Qt::AlignCenter, letter);
    return image;
}

QImage dot(const QColor &colour)
{
    QImage image = canvas(10, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    // The 8 pixel circle leaves room for the pen: half of its 1.5 width reaches from 1 to 0.25 on
    // one side and from 9 to 9.75 on the other, inside the 10 pixel canvas.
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
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock. The arc
        // starts at the top (90) and runs 240 degrees clockwise to the lower left; the polyline
        // adds the arrow head at its upper left.
        p.drawArc(QRectF(9, 9, 13, 12), 90 * 16, -240 * 16);
        p.drawPolyline(QPolygonF({QPointF(13, 6), QPointF(9.5, 9.5), QPointF(13, 13)}));
    } else if (kind == QLatin1String("delete")) {
        p.drawRect(QRectF(10.5, 11, 9, 11));
        p.drawLine(QPointF(8.5, 9), QPointF(21.5, 9));
        p.drawLine(QPointF(13, 7), QPointF(17, 7));
    } else {
        // Any kind other than "back" and "delete" ends here and gets the cross, "close" included.
        p.drawLine(QPointF(10, 10), QPointF(20, 20));
        p.drawLine(QPointF(20, 10), QPointF(10, 20));
    }
    return image;
}

// The destination flag: a pole whose foot is the chosen point, bottom left of the picture.
QImage destinationFlag()
{
    QImage image = canvas(42, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The foot is at (15, 41) in a picture of 42 by 44, so whoever places the flag must offset it
    // from that pixel and not from the centre. The shadow ellipse below is centred under the same
    // x.
    p.drawLine(QPointF(15, 4), QPointF(15, 41));
    QPainterPath cloth;
    cloth.moveTo(16, 5);
    cloth.cubicTo(24, 1, 30, 10, 38, 6);
    cloth.lineTo(38, 22);
    cloth.cubicTo(30, 26, 24, 17, 16, 21);
    cloth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 50, 50));
    p.drawPath(cloth);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(10, 38, 10, 5));
    return image;
}

// A map pin of the route drawing screen, its tip at the bottom centre.
QImage centrePin(const QColor &colour)
{
    QImage image = canvas(25, 35);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    // The circle is centred on (12.5, 11.5), as is the white dot drawn last, and the tip lies at
    // (12.5, 34). As the outline is stroked too, merging the shapes also keeps white lines out of
    // the inside.
    pin.addEllipse(QRectF(2, 1, 21, 21));
    pin.moveTo(4.5, 16);
    pin.lineTo(12.5, 34);
    pin.lineTo(20.5, 16);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawPath(pin.simplified());
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8.5, 7.5, 8, 8));
    return image;
}

QImage undoArrow()
{
    QImage image = canvas(30, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Like the back button's arc, but from 100 degrees and 260 degrees clockwise.
    p.drawArc(QRectF(7, 8, 16, 15), 100 * 16, -260 * 16);
    p.drawPolyline(QPolygonF({QPointF(12, 4), QPointF(7.5, 8.5), QPointF(12, 13)}));
    return image;
}

QImage pill(const QSize &size, const QColor &fill, const QColor &border)
{
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // An invalid colour means no border.
    p.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // The half pixel inset centres the 1 pixel border on whole pixels: at 100 by 30 the rectangle
    // runs from 0.5 to 99.5 and from 0.5 to 29.5, so the border isn't cut off at the edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    return image;
}

} // namespace

// Names are compared whole, suffix included: "anno_start.png" gives a dot while "anno_start" gives
// a null image.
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
    if (name == QLatin1String("map_flag_img1"))
        return destinationFlag();
    if (name == QLatin1String("shouhui_center_point"))
        return centrePin(QColor(220, 50, 50));
    if (name == QLatin1String("guihua_center_point"))
        return centrePin(QColor(51, 102, 255));
    if (name == QLatin1String("shouhui_undo"))
        return undoArrow();
    if (name == QLatin1String("shouhui_guihua_selectBack"))
        return pill(QSize(100, 30), QColor(0, 0, 0, 128), QColor(255, 255, 255, 90));
    if (name == QLatin1String("shouhui_guihua_select"))
        return pill(QSize(48, 28), QColor(54, 166, 108), QColor());
    return {};
}
