/*
 * Supplies tab pictures, drawing those that are not bundled on a transparent 30 by 30 canvas.
 * imageNamed takes the glyph and the selected state from the name and sets pen and brush to match;
 * drawGlyph then adds only the shapes, in coordinates fixed to that canvas.
 */
#include "AppShell/TabBar/TabBarImages.h"

#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSide = 30;
const QColor kSelectedTint(54, 166, 108);

// Pen and brush come from the caller. An unknown glyph draws nothing, which leaves a transparent
// image rather than a null one.
void drawGlyph(QPainter &p, const QString &glyph)
{
    if (glyph == QLatin1String("track")) { // a map pin
        QPainterPath pin;
        pin.moveTo(15, 28);
        pin.cubicTo(5, 17, 5, 13, 5, 11);
        // The angles are in degrees: from the left point (5, 11) clockwise over the top to (25,
        // 11), where the next curve starts.
        pin.arcTo(QRectF(5, 1, 20, 20), 180, -180);
        pin.cubicTo(25, 13, 25, 17, 15, 28);
        p.drawPath(pin);
        p.drawEllipse(QPointF(15, 11), 4, 4);
    } else if (glyph == QLatin1String("yueban")) { // two walkers
        p.drawEllipse(QPointF(10, 8), 4, 4);
        p.drawEllipse(QPointF(21, 9), 3.5, 3.5);
        // drawChord counts in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse, giving shoulders.
        p.drawChord(QRectF(2, 14, 16, 24), 0, 180 * 16);
        p.drawChord(QRectF(15, 15, 13, 22), 0, 180 * 16);
    } else if (glyph == QLatin1String("discover")) { // a compass
        p.drawEllipse(QRectF(3, 3, 24, 24));
        QPainterPath needle;
        needle.moveTo(20, 10);
        needle.lineTo(17, 17);
        needle.lineTo(10, 20);
        needle.lineTo(13, 13);
        needle.closeSubpath();
        p.drawPath(needle);
    } else if (glyph == QLatin1String("equipment")) { // a backpack
        p.drawRoundedRect(QRectF(6, 8, 18, 19), 4, 4);
        p.drawArc(QRectF(10, 3, 10, 10), 0, 180 * 16);
        p.drawLine(QPointF(6, 16), QPointF(24, 16));
    } else if (glyph == QLatin1String("me")) { // a person
        p.drawEllipse(QPointF(15, 9), 6, 6);
        p.drawChord(QRectF(4, 17, 22, 22), 0, 180 * 16);
    }
}
} // namespace

QImage TabBarImages::imageNamed(const QString &name)
{
    const QImage bundled = ControlImages::imageNamed(name);
    if (!bundled.isNull())
        return bundled;
    if (!name.startsWith(QLatin1String("tabBar_")))
        return {};
    // For example "tabBar_track_sel" loses its 7-character prefix, then the 4 characters of
    // "_sel", and leaves "track".
    QString glyph = name.mid(7);
    const bool selected = glyph.endsWith(QLatin1String("_sel"));
    if (selected)
        glyph.chop(4);
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter.setPen(QPen(Qt::white, 1.6));
        painter.setBrush(kSelectedTint);
    } else {
        painter.setPen(QPen(Qt::black, 1.8));
        painter.setBrush(Qt::NoBrush);
    }
    drawGlyph(painter, glyph);
    return image;
}

QImage TabBarImages::imageWithColor(const QColor &color)
{
    QImage image(1, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}
