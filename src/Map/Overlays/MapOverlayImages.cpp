/*
 * Looks up a map line picture among the bundled images first and paints "track_arrow" itself when
 * no bundled one exists; other missing names give a null image.
 */
#include "Map/Overlays/MapOverlayImages.h"

#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage trackArrow()
{
    constexpr int kScale = 2;
    constexpr int kSide = 16;
    QImage image(kSide * kScale, kSide * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter opens, so the drawing below uses 16-point coordinates on 32 pixels.
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chevron(QPointF(3, 11.5));
    chevron.lineTo(8, 5);
    chevron.lineTo(13, 11.5);
    // A dark rim keeps the chevron visible on light lines.
    p.setPen(QPen(QColor(0, 0, 0, 90), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The wide stroke goes first; the narrower white one then leaves 0.8 points of rim on each
    // side.
    p.drawPath(chevron);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    return image;
}

} // namespace

QImage MapOverlayImages::imageNamed(const QString &name)
{
    const QImage bundled = ControlImages::imageNamed(name);
    if (!bundled.isNull())
        return bundled;
    if (name == QLatin1String("track_arrow"))
        return trackArrow();
    return {};
}
