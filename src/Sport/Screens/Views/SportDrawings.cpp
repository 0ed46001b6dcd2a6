#include "Sport/Screens/Views/SportDrawings.h"

#include "Controls/Icons/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The coach mark's picture: a white ring where the finger goes, with a pointer up to it.
// The guide shows this picture over the start button's frame moved 5 right and 20 down, scaled
// to the button's side; the ring is drawn where that puts it on the button's centre, the
// pointer below it.
QImage sportCoachMark(const QColor &ink)
{
    constexpr int kSide = 132; // 1.2 pixels a point for the 110-point button
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(60, 42);
    p.setPen(QPen(ink, 5, Qt::DashLine));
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
    p.setBrush(ink);
    p.drawPath(pointer);
    return image;
}

// The coach mark is a drawing, not an icon; the registry draws it from here.
const Icons::Registrar kSportCoachMarkDrawing(IconId::SportCoachMark, [](QSize pixels, const QColor &tint, qreal dpr) {
    return Icons::fitted(sportCoachMark(tint), pixels, dpr);
});

} // namespace

void SportDrawings::ensureRegistered() {}
