/*
 * Builds the closed outline of a polygon, in drawing coordinates, for OverlayPathRenderer to fill
 * and stroke; a missing or empty polygon gives an empty path, which drawMapRect skips.
 */
#include "Platform/Map/PolygonRenderer.h"

#include "Platform/Map/Overlay.h"

namespace platform {

PolygonRenderer::PolygonRenderer(Polygon *polygon, QObject *parent) : OverlayPathRenderer(polygon, parent) {}

PolygonRenderer::~PolygonRenderer() = default;

Polygon *PolygonRenderer::polygon() const
{
    return qobject_cast<Polygon *>(overlay());
}

QPainterPath PolygonRenderer::createPath() const
{
    QPainterPath path;
    const Polygon *ring = polygon();
    if (!ring || ring->points().empty())
        return path;
    path.moveTo(pointForMapPoint(ring->points().front()));
    for (size_t i = 1; i < ring->points().size(); ++i)
        path.lineTo(pointForMapPoint(ring->points()[i]));
    // Adds the edge from the last point back to the first, so the stroke joins there instead of
    // ending in caps.
    path.closeSubpath();
    return path;
}

} // namespace platform
