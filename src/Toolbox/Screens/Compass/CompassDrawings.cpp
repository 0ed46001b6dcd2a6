/*
 * Draws the compass dial as an image and registers the drawing function under IconId::CompassCard,
 * so that the icon registry can make the card at the size asked for. Lengths are fractions of the
 * image's shorter side, which lets one function serve small and large cards. The painting goes
 * from back to front: plate, rim, ticks with their degrees, letters, needle and hub.
 */
#include "Toolbox/Screens/Compass/CompassDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The card: a dark plate, a tick every 5 degrees (longer every 30), the degrees every 30 and the
// four cardinal letters, north in red with its pointer. `tint` draws the ticks and letters.
QImage drawCompassCard(QSize pixels, const QColor &tint, qreal dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double side = std::min(pixels.width(), pixels.height());
    const double r = side / 2;
    p.translate(pixels.width() / 2.0, pixels.height() / 2.0);

    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::CompassPlateNight));
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(tint, std::max(1.0, side / 130)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), r * 0.97, r * 0.97);

    const QColor north = Palette::color(PaletteRole::Danger);
    for (int degree = 0; degree < 360; degree += 5) {
        p.save();
        // The tick is drawn at twelve o'clock on a turned painter, so its place needs no sine or
        // cosine. Save and restore keep the turns from adding up.
        p.rotate(degree);
        const bool major = degree % 30 == 0;
        p.setPen(QPen(degree == 0 ? north : tint, major ? std::max(1.0, side / 110) : std::max(0.5, side / 260)));
        p.drawLine(QPointF(0, -r * 0.93), QPointF(0, -r * (major ? 0.80 : 0.86)));
        // The letters stand for the cardinal directions, so 30 and 60 get a number but 90 does
        // not.
        if (major && degree % 90 != 0) {
            QFont font;
            // On a tiny card the fraction would give an unreadable size: a side of 40 yields 2, so
            // 6 is used.
            font.setPixelSize(std::max(6, int(side * 0.055)));
            p.setFont(font);
            p.setPen(tint);
            p.drawText(QRectF(-r * 0.2, -r * 0.79, r * 0.4, r * 0.12), Qt::AlignCenter, QString::number(degree));
        }
        p.restore();
    }

    const QStringList letters = {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")};
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(7, int(side * 0.11)));
    p.setFont(font);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.rotate(i * 90);
        p.setPen(i == 0 ? north : tint);
        p.drawText(QRectF(-r * 0.25, -r * 0.78, r * 0.5, r * 0.2), Qt::AlignCenter, letters.at(i));
        p.restore();
    }

    // The needle: red to the north, light to the south.
    QPainterPath up;
    up.moveTo(0, -r * 0.5);
    up.lineTo(r * 0.07, 0);
    up.lineTo(-r * 0.07, 0);
    up.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(north);
    p.drawPath(up);
    QPainterPath down;
    down.moveTo(0, r * 0.5);
    down.lineTo(r * 0.07, 0);
    down.lineTo(-r * 0.07, 0);
    down.closeSubpath();
    p.setBrush(tint);
    p.drawPath(down);
    // The hub comes last to cover the joint of the two needle halves.
    p.setBrush(Palette::color(PaletteRole::CompassPlateNight));
    p.drawEllipse(QPointF(0, 0), r * 0.04, r * 0.04);
    p.end();
    // The ratio is set once painting is over; set earlier, it would scale the painter's
    // coordinates, which are in pixels here.
    image.setDevicePixelRatio(dpr);
    return image;
}

const Icons::Registrar kCompassCardDrawing(IconId::CompassCard, drawCompassCard);

} // namespace

namespace CompassDrawings {

void ensureRegistered()
{
    // Referencing the registrar keeps this file in a static link.
    (void)&kCompassCardDrawing;
}

} // namespace CompassDrawings
