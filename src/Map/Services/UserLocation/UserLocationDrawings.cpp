/*
 * Paints the user marker and the compass parts with QPainter and registers them with the icon
 * registry. A table pairs each icon id with a drawing name; when the registry asks for an icon,
 * drawn picks the painting function by that name and the picture is fitted to the wanted pixels.
 * Registration runs while the program's static objects are set up, before any view asks for an
 * icon.
 */
#include "Map/Services/UserLocation/UserLocationDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Base/Images/ImageCanvas.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kScale = 2;
// These colours are copied once at start-up, so a palette that changes later does not reach them.
const QColor kFollowBlue = Palette::color(PaletteRole::LocationFollow);
const QColor kFreeBlue = Palette::color(PaletteRole::LocationFree);
const QColor kGreen = Palette::color(PaletteRole::LocationHeading);
const QColor kOrange = Palette::color(PaletteRole::LocationSearching);
const QColor kRingBlue = Palette::color(PaletteRole::CompassTick);
const QColor kGrey = Palette::color(PaletteRole::IconInkSoft);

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
    // The heavier rim goes with the two follow drawings; the rest use the thinner one.
    const QPen rim(Qt::white, heavyRim ? 3 : 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (moving) {
        // The arrow is symmetric about x = 30, the middle of the square, so it does not sway
        // sideways when turned. The point at (30, 37) is the notch between its two tails.
        QPainterPath arrow(QPointF(30, 12));
        arrow.lineTo(43, 45);
        arrow.lineTo(30, 37);
        arrow.lineTo(17, 45);
        arrow.closeSubpath();
        p.setPen(rim);
        p.setBrush(color);
        p.drawPath(arrow);
    } else {
        // The wedge's base at y = 23 lies just below the dot's top edge, 30 - 7.5 = 22.5, so the
        // two shapes join without a gap.
        QPainterPath wedge(QPointF(30, 14));
        wedge.lineTo(36, 23);
        wedge.lineTo(24, 23);
        wedge.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(wedge);
        // The dot is painted after the wedge so that its white rim lies on top. The brush still
        // holds the marker's colour.
        p.setPen(rim);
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
    // Twelve ticks, one every 30 degrees clockwise from the top; the minus before the cosine is
    // there because y grows downwards. For i = 3 the direction is (1, 0), and the tick runs from
    // (53, 30) to (56, 30), ending on the ring.
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        const QPointF dir(std::sin(angle), -std::cos(angle));
        p.drawLine(QPointF(30, 30) + dir * 23, QPointF(30, 30) + dir * 26);
    }
    // North, so that the ring reads as a compass when the map turns.
    QPainterPath north(QPointF(30, 1));
    // The ring's top is at 30 - 26 = 4, so the tip at y = 1 stands 3 points outside it and the
    // base at y = 7 lies 3 points inside, level with the inner end of the tick.
    north.lineTo(34, 7);
    north.lineTo(26, 7);
    north.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::UserLocationArrow));
    p.drawPath(north);
    return image;
}

// A wedge pointing right, the way the disc's right-hand marker points; the others are turned.
QImage compassOrientation()
{
    QImage image = canvas(12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The tip is at the right, and the point (4.5, 6) cuts a notch into the back.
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

// Names are compared exactly, and an unknown one gives a null image. "static_arrow" is a second
// name for the standing marker that does not follow.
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
    return {};
}

} // namespace

namespace {

// The user's place on the map is a drawing of its own; the registry draws it from here.
const struct {
    IconId id;
    // Has to be a name that drawn knows: registration does not check it, and a misspelt one only
    // shows as a null image when the icon is asked for.
    const char *name;
} kUserLocationDrawings[] = {
    {IconId::UserStill, "user-default-one"},          {IconId::UserStillOther, "user-default-two"},
    {IconId::UserMoving, "user-moving-one"},          {IconId::UserMovingOther, "user-moving-two"},
    {IconId::UserFreeStill, "user-notfollow-static"}, {IconId::UserFreeMoving, "user-notfollow-move"},
    {IconId::UserFollowStill, "user-follow-static"},  {IconId::UserFollowMoving, "user-follow-move"},
    {IconId::UserCompassRing, "user_compass"},        {IconId::CompassOrientation, "compass-orientation"},
};

// The variable exists for its initialiser, which does the registering; its value carries no
// information.
const bool kUserLocationRegistered = [] {
    for (const auto &d : kUserLocationDrawings) {
        const QString name = QString::fromLatin1(d.name);
        // The name is captured by value because the function is called long after the loop. The
        // requested colour is ignored, as these drawings have fixed colours, and each call paints
        // afresh.
        Icons::registerDrawing(d.id, [name](QSize pixels, const QColor &, qreal dpr) {
            return Icons::fitted(drawn(name), pixels, dpr);
        });
    }
    return true;
}();

} // namespace

void UserLocationDrawings::ensureRegistered()
{
    // The registrations above run when this file is linked; calling here makes sure it is.
}
