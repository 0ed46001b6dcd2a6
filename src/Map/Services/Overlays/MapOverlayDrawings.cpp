#include "Map/Services/Overlays/MapOverlayDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage trackArrow()
{
    constexpr int kScale = 2;
    constexpr int kSide = 16;
    QImage image(kSide * kScale, kSide * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chevron(QPointF(3, 11.5));
    chevron.lineTo(8, 5);
    chevron.lineTo(13, 11.5);
    // A dark rim keeps the chevron visible on light lines.
    p.setPen(QPen(Palette::color(PaletteRole::ShadeLight), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    return image;
}

// The direction chevron needs its dark rim to stay visible on light lines, which no glyph
// has, so the registry draws it from here.
const Icons::Registrar kTrackDirectionDrawing(IconId::TrackDirection, [](QSize pixels, const QColor &, qreal dpr) {
    return Icons::fitted(trackArrow(), pixels, dpr);
});

} // namespace

void MapOverlayDrawings::ensureRegistered()
{
    // The registration above runs when this file is linked; calling here makes sure it is.
}
