/*
 * Draws the home header's cover and medal plate in code and registers both with Icons under their
 * ids. Each drawing is computed from the requested pixel size, so it scales to whatever size is
 * asked for. The registrars are namespace-scope constants, so their constructors do the
 * registering without an explicit call.
 */
#include "Profile/Screens/HomeHeader/HomeHeaderDrawings.h"

#include "Controls/Icons/IconCanvas.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A valley under a pale sky: two ranges of hills, the far one lighter.
QImage homeHeaderCover(QSize pixels, qreal dpr)
{
    IconCanvas canvas(pixels, dpr);
    QPainter &p = canvas.painter();
    const double w = pixels.width();
    const double h = pixels.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, Palette::color(PaletteRole::IllustrationSkyTop));
    sky.setColorAt(0.6, Palette::color(PaletteRole::IllustrationSkyMiddle));
    sky.setColorAt(1, Palette::color(PaletteRole::IllustrationSkyBottom));
    p.fillRect(canvas.rect(), sky);
    p.setPen(Qt::NoPen);
    // Points are fractions of the width and height. The outline runs along the ridge and then down
    // to both bottom corners, so the fill reaches the lower edge.
    QPainterPath far(QPointF(0, h * 0.62));
    far.lineTo(w * 0.18, h * 0.38);
    far.lineTo(w * 0.34, h * 0.55);
    far.lineTo(w * 0.55, h * 0.3);
    far.lineTo(w * 0.78, h * 0.52);
    far.lineTo(w, h * 0.4);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(Palette::color(PaletteRole::IllustrationHillFar));
    p.drawPath(far);
    // Painted after the far range, so it covers the lower part of those hills.
    QPainterPath near(QPointF(0, h * 0.82));
    near.cubicTo(w * 0.25, h * 0.6, w * 0.45, h * 0.78, w * 0.62, h * 0.7);
    near.cubicTo(w * 0.8, h * 0.62, w * 0.9, h * 0.74, w, h * 0.68);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.setBrush(Palette::color(PaletteRole::IllustrationHillNear));
    p.drawPath(near);
    return canvas.done();
}

// A rounded plate with a medal disc at its left end, where the count's inset leaves room.
QImage homeHeaderMedalPlate(QSize pixels, const QColor &tint, qreal dpr)
{
    IconCanvas canvas(pixels, dpr);
    QPainter &p = canvas.painter();
    const QRectF plate(0, 0, pixels.width(), pixels.height());
    // Half the height as radius gives fully round ends. At height 40 the radius is 20, and the
    // disc is 28 across, 8 from the left and 6 from the top.
    const double radius = plate.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::ShadeMedium));
    p.drawRoundedRect(plate, radius, radius);
    const double disc = plate.height() * 0.7;
    const QRectF medal(plate.height() * 0.2, (plate.height() - disc) / 2, disc, disc);
    p.setBrush(tint);
    p.drawEllipse(medal);
    return canvas.done();
}

// The tint is ignored here because the cover takes its colours from the palette; the medal below
// uses it for the disc.
const Icons::Registrar kHomeHeaderCoverDrawing(IconId::UserHomeCover,
                                               [](QSize pixels, const QColor &, qreal dpr) {
                                                   return homeHeaderCover(pixels, dpr);
                                               });
const Icons::Registrar kHomeHeaderMedalDrawing(IconId::UserHomeMedalPlate,
                                               [](QSize pixels, const QColor &tint, qreal dpr) {
                                                   return homeHeaderMedalPlate(pixels, tint, dpr);
                                               });

} // namespace

// A linker may leave an object out of a static library when nothing refers to it, and the
// registrars would go with it. FriendHeaderView calls this before it creates its views.
void HomeHeaderDrawings::ensureRegistered()
{
    // The registrations above run when this file is linked; calling here makes sure it is.
}
