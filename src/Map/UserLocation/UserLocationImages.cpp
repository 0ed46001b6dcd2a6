/*
 * Finds a picture by name for the user's marker, its compass and the locate button. A bundled
 * image wins; otherwise drawn() compares the name with those it knows and calls one of four
 * drawing functions with the matching state and colour. An unknown name ends in a null image.
 * Drawings are made anew on each request, so code that asks often should keep the result.
 */
#include "Map/UserLocation/UserLocationImages.h"

#include "Controls/Images/ImageCanvas.h"
#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kScale = 2;
const QColor kFollowBlue(0, 150, 255);
const QColor kFreeBlue(70, 130, 200);
const QColor kGreen(46, 170, 90);
const QColor kOrange(240, 140, 30);
const QColor kRingBlue(0, 180, 246);
const QColor kGrey(110, 110, 110);

// The side is in the units the drawings use, so (30, 30) is the middle of a canvas of 60; kScale
// is passed on separately.
QImage canvas(int side)
{
    return image_canvas::canvas(QSizeF(side, side), kScale);
}

// The marker's arrows are drawn pointing up on a 60-point square: the marker turns them.
// Standing: a dot with a short wedge toward the heading; moving: a navigation arrow.
QImage userArrow(bool moving, const QColor &color, bool heavyRim)
{
    QImage image = canvas(60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen rim(Qt::white, heavyRim ? 3 : 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (moving) {
        QPainterPath arrow(QPointF(30, 12));
        arrow.lineTo(43, 45);
        arrow.lineTo(30, 37);
        arrow.lineTo(17, 45);
        arrow.closeSubpath();
        p.setPen(rim);
        p.setBrush(color);
        p.drawPath(arrow);
    } else {
        // The wedge's base at y = 23 lies under the dot, whose top is at 22.5. The dot is painted
        // later, so its white rim parts the two.
        QPainterPath wedge(QPointF(30, 14));
        wedge.lineTo(36, 23);
        wedge.lineTo(24, 23);
        wedge.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(wedge);
        p.setPen(rim);
        // Centred on the square, so turning the picture about its middle moves only the wedge. The
        // brush still holds the wedge's colour.
        p.drawEllipse(QPointF(30, 30), 7.5, 7.5);
    }
    return image;
}

QImage userCompassRing()
{
    QImage image = canvas(60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(kRingBlue.red(), kRingBlue.green(), kRingBlue.blue(), 170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(30, 30), 26, 26);
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        // Clockwise from the top, as y grows downwards: i = 0 gives (0, -1) and i = 3 gives (1,
        // 0). Steps of 30 degrees make twelve ticks, each running from 23 out to the ring at 26.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        p.drawLine(QPointF(30, 30) + dir * 23, QPointF(30, 30) + dir * 26);
    }
    // North, so that the ring reads as a compass when the map turns.
    QPainterPath north(QPointF(30, 1));
    north.lineTo(34, 7);
    north.lineTo(26, 7);
    north.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 50, 40));
    p.drawPath(north);
    return image;
}

// A wedge pointing right, the way the disc's right-hand marker points; the others are turned.
QImage compassOrientation()
{
    QImage image = canvas(12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath wedge(QPointF(11, 6));
    wedge.lineTo(2, 1.5);
    wedge.lineTo(4.5, 6);
    wedge.lineTo(2, 10.5);
    wedge.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kRingBlue);
    p.drawPath(wedge);
    return image;
}

// The locate-me button: a white rounded square with a crosshair (idle), the crosshair in blue
// (centred), or an arrow (moving); following adds a filled centre and a heading beam.
QImage locateButton(bool centred, bool moving, bool following)
{
    QImage image = canvas(35);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 0.5));
    p.setBrush(Qt::white);
    // Inset by half the pen's 0.5, so the edge just fits the square of 35.
    p.drawRoundedRect(QRectF(0.25, 0.25, 34.5, 34.5), 3, 3);
    const QColor color = centred ? kFollowBlue : kGrey;
    // Painted before the arrow or crosshair, so that the beam lies under it.
    if (following) {
        QPainterPath beam(QPointF(17.5, 17.5));
        // A sector of radius 12 from 60 to 120 degrees. Qt counts anticlockwise from three
        // o'clock, so it is centred on 90, straight up.
        beam.arcTo(QRectF(5.5, 5.5, 24, 24), 60, 60);
        beam.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(color.red(), color.green(), color.blue(), 90));
        p.drawPath(beam);
    }
    if (moving) {
        QPainterPath arrow(QPointF(17.5, 8));
        arrow.lineTo(24.5, 26);
        arrow.lineTo(17.5, 21.5);
        arrow.lineTo(10.5, 26);
        arrow.closeSubpath();
        p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Hollow unless following, so the two moving states differ by more than the beam.
        p.setBrush(following ? color : QColor(Qt::white));
        p.drawPath(arrow);
        // The arrow takes the place of the crosshair, so a moving button is finished here.
        return image;
    }
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(17.5, 17.5), 7, 7);
    p.drawLine(QPointF(17.5, 6), QPointF(17.5, 10));
    p.drawLine(QPointF(17.5, 25), QPointF(17.5, 29));
    p.drawLine(QPointF(6, 17.5), QPointF(10, 17.5));
    p.drawLine(QPointF(25, 17.5), QPointF(29, 17.5));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(17.5, 17.5), following ? 4 : 2.5, following ? 4 : 2.5);
    return image;
}

// Names are compared whole and with case. An ending counts too: "map_location.png" matches only
// with its suffix, unlike in MapItemImages, which cuts it off.
QImage drawn(const QString &name)
{
    if (name == QLatin1String("static_arrow") || name == QLatin1String("user-notfollow-static"))
        return userArrow(false, kFreeBlue, false);
    if (name == QLatin1String("user-follow-static"))
        return userArrow(false, kFollowBlue, true);
    if (name == QLatin1String("user-default-one"))
        return userArrow(false, kGreen, false);
    if (name == QLatin1String("user-default-two"))
        return userArrow(false, kOrange, false);
    if (name == QLatin1String("user-notfollow-move"))
        return userArrow(true, kFreeBlue, false);
    if (name == QLatin1String("user-follow-move"))
        return userArrow(true, kFollowBlue, true);
    if (name == QLatin1String("user-moving-one"))
        return userArrow(true, kGreen, false);
    if (name == QLatin1String("user-moving-two"))
        return userArrow(true, kOrange, false);
    if (name == QLatin1String("user_compass"))
        return userCompassRing();
    if (name == QLatin1String("compass-orientation"))
        return compassOrientation();
    // The one name that gives the grey, idle button; the four icon names below pass centred as
    // true and differ in moving and following.
    if (name == QLatin1String("map_location.png"))
        return locateButton(false, false, false);
    if (name == QLatin1String("icon-notfollow-static"))
        return locateButton(true, false, false);
    if (name == QLatin1String("icon-notfollow-move"))
        return locateButton(true, true, false);
    if (name == QLatin1String("icon-follow-static"))
        return locateButton(true, false, true);
    if (name == QLatin1String("icon-follow-move"))
        return locateButton(true, true, true);
    return {};
}

} // namespace

QImage UserLocationImages::imageNamed(const QString &name)
{
    const QImage bundled = ControlImages::imageNamed(name);
    if (!bundled.isNull())
        return bundled;
    return drawn(name);
}
