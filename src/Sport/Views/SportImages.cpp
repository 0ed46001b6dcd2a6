#include "Sport/Views/SportImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The coach mark's picture: a white ring where the finger goes, with a pointer up to it.
// The guide shows this picture over the start button's frame moved 5 right and 20 down, scaled
// to the button's side; the ring is drawn where that puts it on the button's centre, the
// pointer below it.
QImage tapHint()
{
    constexpr int kSide = 132; // 1.2 pixels a point for the 110-point button
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(60, 42);
    p.setPen(QPen(Qt::white, 5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 38, 38);
    QPainterPath pointer;
    pointer.moveTo(60, 86);
    pointer.lineTo(47, 106);
    pointer.lineTo(56, 106);
    pointer.lineTo(56, 128);
    pointer.lineTo(64, 128);
    pointer.lineTo(64, 106);
    pointer.lineTo(73, 106);
    pointer.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(pointer);
    return image;
}

// The comparison tips' small pictures: a road, a footprint and a flame in green.
QImage tipIcon(const QString &name)
{
    constexpr int kSide = 48;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(54, 166, 108);
    QPainterPath path;
    if (name == QLatin1String("icon_tip_mile")) {
        path.moveTo(18, 4);
        path.lineTo(30, 4);
        path.lineTo(42, 44);
        path.lineTo(6, 44);
        path.closeSubpath();
        p.fillPath(path, green);
        p.setPen(QPen(Qt::white, 3, Qt::DashLine));
        p.drawLine(QPointF(24, 8), QPointF(24, 42));
    } else if (name == QLatin1String("icon_tip_step")) {
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QRectF(12, 14, 22, 30));
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QRectF(10 + i * 7, 2 + (i == 0 ? 2 : 0), 6, 8));
    } else {
        path.moveTo(24, 2);
        path.cubicTo(34, 14, 42, 24, 38, 34);
        path.cubicTo(35, 42, 28, 46, 24, 46);
        path.cubicTo(14, 46, 8, 38, 10, 30);
        path.cubicTo(12, 22, 20, 16, 24, 2);
        p.fillPath(path, green);
    }
    return image;
}


// The small line pictures of the sport screens' bars and lists, drawn in one stroke style.
QImage linePicture(const QString &name)
{
    constexpr int kSide = 48;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool onBar = name == QLatin1String("icon_sport_trend") || name == QLatin1String("icon_input_sportData")
                       || name == QLatin1String("sport_synic_hot") || name.startsWith(QLatin1String("arrow_"))
                       || name == QLatin1String("button-Return") || name == QLatin1String("title_delete_nor")
                       || name == QLatin1String("share_img");
    const QColor ink = onBar ? QColor(Qt::white) : QColor(54, 166, 108);
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("arrow_left_min") || name == QLatin1String("classic_left") || name == QLatin1String("button-Return")) {
        p.drawPolyline(QPolygonF({QPointF(30, 8), QPointF(16, 24), QPointF(30, 40)}));
    } else if (name == QLatin1String("arrow_right_min") || name == QLatin1String("classic_right") || name == QLatin1String("arrow_right")) {
        p.drawPolyline(QPolygonF({QPointF(18, 8), QPointF(32, 24), QPointF(18, 40)}));
    } else if (name == QLatin1String("icon_arrow_left") || name == QLatin1String("icon_arrow_right")
               || name == QLatin1String("icon_arrow_today")) {
        // The header's paging arrows, at two pixels a point: half the size of the bar's pictures.
        const bool left = name == QLatin1String("icon_arrow_left");
        if (left)
            p.drawPolyline(QPolygonF({QPointF(30, 10), QPointF(16, 24), QPointF(30, 38)}));
        else
            p.drawPolyline(QPolygonF({QPointF(16, 10), QPointF(30, 24), QPointF(16, 38)}));
        if (name == QLatin1String("icon_arrow_today")) // to the newest: the arrow against a bar
            p.drawLine(QPointF(38, 10), QPointF(38, 38));
        image.setDevicePixelRatio(2);
    } else if (name == QLatin1String("icon_sport_trend")) {
        p.drawPolyline(QPolygonF({QPointF(6, 38), QPointF(18, 24), QPointF(28, 32), QPointF(42, 12)}));
    } else if (name == QLatin1String("icon_input_sportData")) {
        p.drawRoundedRect(QRectF(8, 8, 32, 32), 4, 4);
        p.drawLine(QPointF(24, 16), QPointF(24, 32));
        p.drawLine(QPointF(16, 24), QPointF(32, 24));
    } else if (name == QLatin1String("title_delete_nor")) {
        // A bin: lid with its grip, a tapering body with two ribs.
        p.drawLine(QPointF(9, 12), QPointF(39, 12));
        p.drawPolyline(QPolygonF({QPointF(19, 12), QPointF(19, 6), QPointF(29, 6), QPointF(29, 12)}));
        p.drawPolyline(QPolygonF({QPointF(13, 12), QPointF(15, 42), QPointF(33, 42), QPointF(35, 12)}));
        p.drawLine(QPointF(21, 19), QPointF(21, 35));
        p.drawLine(QPointF(27, 19), QPointF(27, 35));
    } else if (name == QLatin1String("share_img")) {
        // An open tray with an arrow rising out of it.
        p.drawPolyline(QPolygonF({QPointF(17, 20), QPointF(10, 20), QPointF(10, 42), QPointF(38, 42), QPointF(38, 20), QPointF(31, 20)}));
        p.drawLine(QPointF(24, 6), QPointF(24, 30));
        p.drawPolyline(QPolygonF({QPointF(17, 13), QPointF(24, 6), QPointF(31, 13)}));
    } else if (name == QLatin1String("sport_synic_hot")) {
        p.drawArc(QRectF(8, 8, 32, 32), 30 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(38, 6), QPointF(38, 16), QPointF(28, 16)}));
    } else if (name == QLatin1String("sad")) {
        p.setPen(QPen(QColor(180, 180, 180), 3));
        p.drawEllipse(QRectF(4, 4, 40, 40));
        p.drawPoint(QPointF(17, 19));
        p.drawPoint(QPointF(31, 19));
        p.drawArc(QRectF(14, 28, 20, 12), 20 * 16, 140 * 16);
    } else if (name == QLatin1String("icon_total_time")) {
        p.drawEllipse(QRectF(6, 6, 36, 36));
        p.drawPolyline(QPolygonF({QPointF(24, 12), QPointF(24, 24), QPointF(32, 30)}));
    } else if (name == QLatin1String("icon_total_step")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(10, 8, 12, 20));
        p.drawEllipse(QRectF(26, 20, 12, 20));
    } else if (name == QLatin1String("sport_location_point")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 150));
        QPainterPath pin;
        pin.addEllipse(QRectF(10, 4, 28, 28));
        pin.moveTo(12, 24);
        pin.lineTo(24, 46);
        pin.lineTo(36, 24);
        p.drawPath(pin.simplified());
    } else {
        return {};
    }
    return image;
}

} // namespace

QImage SportImages::imageNamed(const QString &name, const QString &title)
{
    if (name == QLatin1String("icon_help_showsportdata"))
        return tapHint();
    if (name.startsWith(QLatin1String("icon_tip_")))
        return tipIcon(name);
    if (const QImage line = linePicture(name); !line.isNull())
        return line;
    if (!name.startsWith(QLatin1String("sport_")))
        return {};
    constexpr int kSide = 100; // drawn at twice the 50-point cell image
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(54, 166, 108));
    p.drawEllipse(QRectF(2, 2, kSide - 4, kSide - 4));
    QFont font = p.font();
    font.setPixelSize(46);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, title.left(1));
    return image;
}
