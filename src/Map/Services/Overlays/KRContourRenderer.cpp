/*
 * Strokes all the records of a combined line as one path, then writes line values over the tile.
 * The constructor takes the record list and bounds from the overlay, and both createPath and
 * drawLabels decode records from that list through lineAt. Labels go on after the base class has
 * stroked the path, so they lie on top of the lines.
 */
#include "Map/Services/Overlays/KRContourRenderer.h"

#include "Map/Services/Terrain/CombinedPolyLine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using platform::MapRect;

KRContourRenderer::KRContourRenderer(CombinedPolyLine *combinedPolyLine, QObject *parent)
    : platform::OverlayPathRenderer(combinedPolyLine, parent),
      m_records(combinedPolyLine ? combinedPolyLine->records() : QList<QByteArray>()),
      m_bounds(combinedPolyLine ? combinedPolyLine->boundingMapRect() : platform::MapRect())
{
}

KRContourRenderer::~KRContourRenderer() = default;

CombinedPolyLine *KRContourRenderer::combinedPolyLine() const
{
    return qobject_cast<CombinedPolyLine *>(overlay());
}

CombinedPolyLine::Line KRContourRenderer::lineAt(qsizetype index) const
{
    return CombinedPolyLine::lineOfRecord(m_records.at(index));
}

QPainterPath KRContourRenderer::createPath() const
{
    QPainterPath path;
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const CombinedPolyLine::Line line = lineAt(i);
        if (line.count <= 0)
            continue;
        // Each record opens its own subpath, so the end of one line is not joined to the start of
        // the next.
        path.moveTo(pointForMapPoint(line.point(0)));
        for (qint32 p = 1; p < line.count; ++p)
            path.lineTo(pointForMapPoint(line.point(p)));
    }
    return path;
}

qsizetype KRContourRenderer::labelLineStep(qsizetype lineCount)
{
    // The step follows the overlay's whole line count, not the tile's: 121 lines give 24 and so
    // six candidates, 120 give 40 and so three, while 70 are all candidates.
    if (lineCount >= 121)
        return lineCount / 5;
    if (lineCount >= 71)
        return lineCount / 3;
    return lineCount >= 1 ? 1 : 0;
}

double KRContourRenderer::labelFontSize(double zoomScale)
{
    const double road = platform::RoadWidthAtZoomScale(zoomScale);
    return zoomScale < 0.004 ? 4 * road : 2 * road;
}

void KRContourRenderer::drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context)
{
    platform::OverlayPathRenderer::drawMapRect(mapRect, zoomScale, context);
    if (zoomScale > 0 && platform::Overlay::boundsTouchMapRect(m_bounds, mapRect))
        drawLabels(mapRect, zoomScale, context);
}

void KRContourRenderer::drawLabels(const MapRect &mapRect, double zoomScale, QPainter &context) const
{
    const qsizetype step = labelLineStep(m_records.size());
    if (step <= 0)
        return;
    const double size = labelFontSize(zoomScale);
    // The tile is shrunk by one font size per side because a label starts that far left of its
    // point; a tile under two sizes across gets none.
    const QRectF area = rectForMapRect(mapRect).adjusted(size, size, -size, -size);
    if (area.isEmpty())
        return;

    // Text is laid out in device pixels: a font a few drawing units tall would be hinted at
    // that size and then scaled up.
    const QTransform toDevice = context.transform();
    // The determinant is an area factor, so its root is the length scale: doubling both axes gives
    // 4, hence 2.
    const double deviceScale = std::sqrt(std::abs(toDevice.determinant()));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(std::lround(size * deviceScale))));
    const QFontMetricsF metrics(font);
    context.save();
    context.resetTransform();
    context.setFont(font);
    context.setPen(strokeColor());
    for (qsizetype i = 0; i < m_records.size(); i += step) {
        const CombinedPolyLine::Line line = lineAt(i);
        for (qint32 p = 0; p < line.count; ++p) {
            // The first vertex inside the area takes the label and ends the search, so a line gets
            // at most one per tile, and none if it only crosses between vertices.
            const QPointF at = pointForMapPoint(line.point(p));
            if (!area.contains(at))
                continue;
            const QString text = QString::number(line.value);
            const QPointF corner = toDevice.map(QPointF(at.x() - size, at.y() - size / 2));
            const QSizeF box(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
            context.drawText(QRectF(corner, box), Qt::AlignLeft | Qt::AlignTop, text);
            break;
        }
    }
    context.restore();
}
