#include "Navigation/Screens/Guidance/GuidanceDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QPainter>

namespace {

// A rounded pill filling the size asked for; the switch stretches it behind its two titles.
QImage pill(QSize pixels, qreal dpr, const QColor &fill, const QColor &border)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(dpr, dpr);
    const QSizeF size = QSizeF(pixels) / dpr;
    p.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

const Icons::Registrar kDrawRouteBackDrawing(IconId::DrawRouteBack, [](QSize pixels, const QColor &, qreal dpr) {
    return pill(pixels, dpr, Palette::color(PaletteRole::Dimming), Palette::color(PaletteRole::FrostFaint));
});
const Icons::Registrar kDrawRouteDrawing(IconId::DrawRoute, [](QSize pixels, const QColor &tint, qreal dpr) {
    return pill(pixels, dpr, tint, QColor());
});

} // namespace

void GuidanceDrawings::ensureRegistered()
{
    // The registrations above run when this file is linked; calling here makes sure it is.
}
