#include "Feed/Kit/Discover/DiscoverCellDrawings.h"

#include "Controls/Icons/IconCanvas.h"
#include "Controls/Icons/Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Clear at the top, the tint at the bottom, so that white text on a bright cover stays legible.
QImage discoverCoverBand(QSize pixels, const QColor &tint, qreal dpr)
{
    IconCanvas canvas(pixels, dpr, false);
    QLinearGradient shade(0, 0, 0, pixels.height());
    QColor clear = tint;
    clear.setAlpha(0);
    shade.setColorAt(0, clear);
    shade.setColorAt(1, tint);
    canvas.painter().fillRect(canvas.rect(), shade);
    return canvas.done();
}

// A ribbon hanging from the cover's top: a plate over the upper five sixths with a folded
// corner below its left edge.
QImage discoverStatusPlate(QSize pixels, const QColor &tint, qreal dpr)
{
    IconCanvas canvas(pixels, dpr);
    QPainter &p = canvas.painter();
    const double w = pixels.width();
    const double h = pixels.height();
    const double plate = h * 5 / 6;
    const double radius = std::min(w, h) * 0.08;
    p.setPen(Qt::NoPen);
    p.setBrush(tint.darker(140));
    QPainterPath fold(QPointF(0, plate - radius));
    fold.lineTo(h - plate, h);
    fold.lineTo(h - plate, plate - radius);
    fold.closeSubpath();
    p.drawPath(fold);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(0, 0, w, plate), radius, radius);
    return canvas.done();
}

const Icons::Registrar kDiscoverCoverBandDrawing(IconId::DiscoverCoverBand, discoverCoverBand);
const Icons::Registrar kDiscoverStatusGreenDrawing(IconId::DiscoverStatusGreen, discoverStatusPlate);
const Icons::Registrar kDiscoverStatusYellowDrawing(IconId::DiscoverStatusYellow, discoverStatusPlate);
const Icons::Registrar kDiscoverStatusRedDrawing(IconId::DiscoverStatusRed, discoverStatusPlate);
const Icons::Registrar kDiscoverStatusGrayDrawing(IconId::DiscoverStatusGray, discoverStatusPlate);

} // namespace

void DiscoverCellDrawings::ensureRegistered()
{
    // The registrations above run when this file is linked; calling here makes sure it is.
}
