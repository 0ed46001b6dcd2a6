#include "Points/Screens/Common/PointDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QSizeF kBubbleSize(117, 45);

// The map's callout over a picked place: a white bubble whose left half, in the tint, is the
// navigate button, with a chevron on the right for the details. Drawn in its own points and
// scaled to the pixels asked for.
QImage placeBubble(QSize pixels, const QColor &tint, qreal dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels.width() / kBubbleSize.width(), pixels.height() / kBubbleSize.height());
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 115, 36), 6, 6);
    path.moveTo(50, 37);
    path.lineTo(58.5, 44);
    path.lineTo(67, 37);
    p.setPen(QPen(Palette::color(PaletteRole::Divider), 1));
    p.setBrush(Palette::color(PaletteRole::BarBackground));
    p.drawPath(path.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(4, 4, 34, 30), 4, 4);
    p.end();
    // The navigate arrow and the chevron are the registry's own glyphs.
    const QImage arrow = Icons::image(IconId::GoThere, 22, PaletteRole::OnBrand, 1);
    const QImage chevron = Icons::image(IconId::Forward, 16, PaletteRole::HintText, 1);
    QPainter glyphs(&image);
    glyphs.setRenderHint(QPainter::SmoothPixmapTransform);
    glyphs.scale(pixels.width() / kBubbleSize.width(), pixels.height() / kBubbleSize.height());
    glyphs.drawImage(QRectF(10, 8, 22, 22), arrow);
    glyphs.drawImage(QRectF(99, 11, 16, 16), chevron);
    glyphs.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

// A pill as wide as the picture asked for, its ends round.
QImage pill(QSize pixels, const QColor &tint, qreal dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    const double radius = pixels.height() / 2.0;
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

const Icons::Registrar kPointPlaceBubbleDrawing(IconId::PlaceBubble, placeBubble);
const Icons::Registrar kPointCountBackDrawing(IconId::PointCountBack, pill);

} // namespace

namespace PointDrawings {

void ensureRegistered()
{
    // The registrars above run when this file is loaded; referring to it is enough.
}

} // namespace PointDrawings
