#pragma once

#include "Platform/Map/OverlayPathRenderer.h"
#include "Platform/Map/PolylineRendererIndex.h"

#include <QMutex>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Polyline;

// A line's points in drawing coordinates with their run index.
struct PolylineDrawingPoints
{
    std::vector<QPointF> points;
    PolylineRunIndex index;
};
using PolylineDrawingPointsPtr = std::shared_ptr<const PolylineDrawingPoints>;

// Strokes a polyline. A tile draws only the runs of the line that come near it, each
// segment clipped to the tile, from a copy of the line simplified for the zoom at half a
// screen point of tolerance; the simplified copies are kept for the last few zoom levels.
class PolylineRenderer : public OverlayPathRenderer
{
    Q_OBJECT
public:
    explicit PolylineRenderer(Polyline *polyline, QObject *parent = nullptr);
    ~PolylineRenderer() override;

    Polyline *polyline() const;

    // Any thread: every point of the line, built once.
    PolylineDrawingPointsPtr drawingPoints() const;
    // Any thread: the line simplified for zoomScale.
    PolylineDrawingPointsPtr simplifiedPoints(double zoomScale) const;

    void invalidatePath() override;

    // Strokes the line in the stroke colour and line width.
    void drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context) override;
    // Only where a run of the line comes within reachInPoints of the tile.
    bool drawsInMapRect(const MapRect &mapRect, double zoomScale) const override;

    // Strokes the parts of points near tile (drawing units), segments clipped to it, with the
    // painter's pen; dashed pens get whole segments so that the dashes keep their phase.
    static void strokeNear(const PolylineDrawingPoints &points, const QRectF &tile, QPainter &context);

    // Simplified copies are keyed by quarter zoom levels and the last kCachedLevels kept.
    static constexpr int kCachedLevels = 8;
    static int simplificationKey(double zoomScale);

protected:
    QPainterPath createPath() const override;
    // Screen points beside the line that its drawing may still reach (the stroke, its joins,
    // antialiasing).
    virtual double reachInPoints() const;

private:
    mutable QMutex m_pointsMutex;
    mutable PolylineDrawingPointsPtr m_points;
    // Most recently used first.
    mutable std::vector<std::pair<int, PolylineDrawingPointsPtr>> m_levels;
};

} // namespace platform
