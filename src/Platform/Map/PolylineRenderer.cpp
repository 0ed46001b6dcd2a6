/*
 * Strokes a line tile by tile without handing the whole path to the painter. drawingPoints
 * converts the overlay's points once, simplifiedPoints derives coarser versions per zoom step and
 * keeps up to kCachedLevels of them, and strokeNear draws the stretches that the run index finds
 * near the tile. Both caches sit behind m_pointsMutex and are handed out as shared pointers, so a
 * worker keeps its points while another thread invalidates them. drawsInMapRect searches the full
 * points in the same way to tell whether a tile would stay empty.
 */
#include "Platform/Map/PolylineRenderer.h"

#include "Platform/Map/Overlay.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Half a screen point: below what a 2x screen shows as a kink.
constexpr double kSimplificationTolerance = 0.5;

} // namespace

PolylineRenderer::PolylineRenderer(Polyline *polyline, QObject *parent) : OverlayPathRenderer(polyline, parent) {}

PolylineRenderer::~PolylineRenderer() = default;

Polyline *PolylineRenderer::polyline() const
{
    return qobject_cast<Polyline *>(overlay());
}

PolylineDrawingPointsPtr PolylineRenderer::drawingPoints() const
{
    QMutexLocker locker(&m_pointsMutex);
    if (!m_points) {
        auto points = std::make_shared<PolylineDrawingPoints>();
        if (const Polyline *line = polyline()) {
            points->points.reserve(line->points().size());
            for (const MapPoint &point : line->points())
                points->points.push_back(pointForMapPoint(point));
        }
        points->index = PolylineRunIndex(points->points);
        m_points = std::move(points);
    }
    return m_points;
}

// Four steps per doubling of the scale. A scale of 0.3 gives log2 * 4 = -6.95 and key -6, whose
// scale 0.354 allows a tolerance of 1.41 units where 0.3 would allow 1.67. The 1e-9 keeps rounding
// noise from lifting an exact step to the next key.
int PolylineRenderer::simplificationKey(double zoomScale)
{
    if (!(zoomScale > 0))
        return 0;
    // Rounded up, so the key's tolerance is never coarser than the zoom drawn asks for.
    return int(std::ceil(std::log2(zoomScale) * 4 - 1e-9));
}

PolylineDrawingPointsPtr PolylineRenderer::simplifiedPoints(double zoomScale) const
{
    // Must come before the lock below: drawingPoints takes the same non-recursive mutex.
    const PolylineDrawingPointsPtr full = drawingPoints();
    if (!(zoomScale > 0) || full->points.size() <= 2)
        return full;
    const int key = simplificationKey(zoomScale);
    QMutexLocker locker(&m_pointsMutex);
    auto found = std::find_if(m_levels.begin(), m_levels.end(), [key](const auto &entry) { return entry.first == key; });
    if (found != m_levels.end()) {
        // The list runs from most to least recently used, so the pop_back below drops the level
        // unused for longest.
        std::rotate(m_levels.begin(), found, found + 1);
        return m_levels.front().second;
    }
    // The tolerance follows the key, not zoomScale, so the cached result suits each zoom that
    // shares the key.
    const double keyScale = std::exp2(key / 4.0);
    auto simplified = std::make_shared<PolylineDrawingPoints>();
    simplified->points = SimplifiedPolyline(full->points, kSimplificationTolerance / keyScale);
    simplified->index = PolylineRunIndex(simplified->points);
    m_levels.insert(m_levels.begin(), {key, simplified});
    if (m_levels.size() > size_t(kCachedLevels))
        m_levels.pop_back();
    return simplified;
}

void PolylineRenderer::invalidatePath()
{
    OverlayPathRenderer::invalidatePath();
    // The base call has released its own mutex by now, so the two are not held together. The
    // levels derive from m_points and must go with them.
    QMutexLocker locker(&m_pointsMutex);
    m_points.reset();
    m_levels.clear();
}

QPainterPath PolylineRenderer::createPath() const
{
    QPainterPath path;
    const Polyline *line = polyline();
    if (!line || line->points().empty())
        return path;
    path.moveTo(pointForMapPoint(line->points().front()));
    for (size_t i = 1; i < line->points().size(); ++i)
        path.lineTo(pointForMapPoint(line->points()[i]));
    return path;
}

void PolylineRenderer::strokeNear(const PolylineDrawingPoints &points, const QRectF &tile, QPainter &context)
{
    const QPen pen = context.pen();
    if (pen.style() == Qt::NoPen || points.points.size() < 2)
        return;
    // In drawing units, with room for miter spikes: width 4 and limit 10 give 4 + 40 = 44.
    const double reach = std::max(pen.widthF(), 0.0) + (pen.joinStyle() == Qt::MiterJoin ? pen.miterLimit() * pen.widthF() : 0);
    const QRectF near = tile.adjusted(-reach, -reach, reach, reach);
    // Cutting a dashed segment would restart its dashes at the cut, so dashed segments are drawn
    // whole.
    const bool clip = pen.style() == Qt::SolidLine;
    QPolygonF run;
    auto flush = [&] {
        if (run.size() >= 2)
            context.drawPolyline(run);
        run.clear();
    };
    const std::vector<QPointF> &p = points.points;
    points.index.forEachStretchMeeting(near, [&](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last; ++i) {
            QPointF a = p[size_t(i)], b = p[size_t(i + 1)];
            const QRectF box = QRectF(a, b).normalized();
            if (!PolylineRunIndex::boxesMeet(box, near) || (clip && !ClipSegmentToRect(a, b, near))) {
                flush();
                continue;
            }
            // A start that differs from the run's last point was clipped or follows a gap, so a
            // new run begins.
            if (run.isEmpty() || run.last() != a) {
                flush();
                run.append(a);
            }
            run.append(b);
            if (b != p[size_t(i + 1)])
                flush();
        }
        flush();
    });
}

double PolylineRenderer::reachInPoints() const
{
    const double width = std::max(lineWidth(), 0.0);
    // Matches strokeNear's reach plus one point, more than the half-point simplification
    // tolerance, since drawsInMapRect tests the full line while the drawn one is simplified.
    return width * (lineJoin() == Qt::MiterJoin ? 1 + miterLimit() : 1) + 1;
}

bool PolylineRenderer::drawsInMapRect(const MapRect &mapRect, double zoomScale) const
{
    // In doubt the answer is true, which costs an empty image at worst; a wrong false would lose
    // part of the line.
    if (!overlay() || !(zoomScale > 0))
        return true;
    const PolylineDrawingPointsPtr points = drawingPoints();
    if (points->points.size() < 2)
        return false;
    const double reach = reachInPoints() / zoomScale;
    const QRectF near = rectForMapRect(mapRect).adjusted(-reach, -reach, reach, reach);
    // The runs say where to look; a run's long segments may still all pass beside the tile.
    bool meets = false;
    const std::vector<QPointF> &p = points->points;
    points->index.forEachStretchMeeting(near, [&](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last && !meets; ++i) {
            QPointF a = p[size_t(i)], b = p[size_t(i + 1)];
            meets = PolylineRunIndex::boxesMeet(QRectF(a, b).normalized(), near) && ClipSegmentToRect(a, b, near);
        }
    });
    return meets;
}

void PolylineRenderer::drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context)
{
    const Overlay *line = overlay();
    if (!line || !(zoomScale > 0) || !strokeColor().isValid())
        return;
    // A line beside the tile still reaches into it with half its width.
    const double reach = lineWidth() / zoomScale;
    // The cheap test on the bounds comes first, so a far tile does not cause a simplification.
    if (!line->intersectsMapRect(MapRectMake(mapRect.minX() - reach, mapRect.minY() - reach,
                                             mapRect.width() + 2 * reach, mapRect.height() + 2 * reach)))
        return;
    const PolylineDrawingPointsPtr points = simplifiedPoints(zoomScale);
    context.save();
    context.setRenderHint(QPainter::Antialiasing);
    applyStrokeProperties(context, zoomScale);
    // strokeNear takes its pen from the painter, so the stroke properties must already be applied.
    strokeNear(*points, rectForMapRect(mapRect), context);
    context.restore();
}

} // namespace platform
