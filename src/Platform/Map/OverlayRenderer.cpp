/*
 * Converts between map points and an overlay's drawing coordinates, sets up the painter for a
 * tile, and carries redraw requests and tile cancellation. A tile needs prepareContext first and
 * then the subclass's drawMapRect, which can poll isTileDrawingCancelled while a TileDrawingScope
 * is alive on that thread. Redraw requests go out through the needsDisplay signal.
 */
#include "Platform/Map/OverlayRenderer.h"

#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

OverlayRenderer::OverlayRenderer(Overlay *overlay, QObject *parent) : QObject(parent), m_overlay(overlay)
{
    // Lets needsDisplay cross threads: a queued connection needs its argument type registered.
    qRegisterMetaType<platform::MapRect>();
    if (overlay)
        m_origin = overlay->boundingMapRect().origin;
}

OverlayRenderer::~OverlayRenderer() = default;

void OverlayRenderer::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    setNeedsDisplay();
}

QPointF OverlayRenderer::pointForMapPoint(const MapPoint &mapPoint) const
{
    return {mapPoint.x - m_origin.x, mapPoint.y - m_origin.y};
}

MapPoint OverlayRenderer::mapPointForPoint(const QPointF &point) const
{
    return {point.x() + m_origin.x, point.y() + m_origin.y};
}

QRectF OverlayRenderer::rectForMapRect(const MapRect &mapRect) const
{
    return {pointForMapPoint(mapRect.origin), QSizeF(mapRect.width(), mapRect.height())};
}

MapRect OverlayRenderer::mapRectForRect(const QRectF &rect) const
{
    const MapPoint origin = mapPointForPoint(rect.topLeft());
    return MapRectMake(origin.x, origin.y, rect.width(), rect.height());
}

bool OverlayRenderer::canDrawMapRect(const MapRect &, double) const
{
    return true;
}

bool OverlayRenderer::drawsInMapRect(const MapRect &, double) const
{
    return true;
}

namespace {
thread_local const std::atomic<bool> *t_tileCancelled = nullptr;
} // namespace

bool OverlayRenderer::isTileDrawingCancelled()
{
    // No scope on this thread means not cancelled. Relaxed order is enough, as no other data is
    // read on the strength of the flag.
    return t_tileCancelled && t_tileCancelled->load(std::memory_order_relaxed);
}

// The flag is borrowed and must outlive the scope. The earlier pointer is put back at the end, so
// scopes can nest.
OverlayRenderer::TileDrawingScope::TileDrawingScope(const std::atomic<bool> *cancelled) : m_previous(t_tileCancelled)
{
    t_tileCancelled = cancelled;
}

OverlayRenderer::TileDrawingScope::~TileDrawingScope()
{
    t_tileCancelled = m_previous;
}

void OverlayRenderer::setNeedsDisplay()
{
    emit needsDisplay(MapRect{});
}

void OverlayRenderer::setNeedsDisplayInMapRect(const MapRect &mapRect)
{
    emit needsDisplay(mapRect);
}

void OverlayRenderer::prepareContext(QPainter &context, const OverlayRenderer &renderer, const MapRect &mapRect,
                                     double zoomScale, double imageScale)
{
    const double scale = zoomScale * imageScale;
    const QPointF origin = renderer.pointForMapPoint(mapRect.origin);
    // QPainter applies the later call to points first: the tile's origin moves to zero, then the
    // scale acts. With zoomScale 0.25 and imageScale 2, a point 100 units right of the origin
    // lands at x = 50 pixels.
    context.scale(scale, scale);
    context.translate(-origin);
    context.setOpacity(renderer.alpha());
}

double RoadWidthAtZoomScale(double zoomScale)
{
    if (zoomScale <= 0)
        return 0;
    // Zoom level 20 draws one map point per screen point; each level out thickens roads a
    // little so that they stay readable, up to three points.
    const double level = 20 + std::log2(zoomScale);
    // Growth starts below level 15: level 11 gives 1 + 4 * 0.25 = 2 points, and from level 7
    // outwards the width stays at 3.
    const double screenPoints = std::clamp(1.0 + (15.0 - level) * 0.25, 1.0, 3.0);
    return screenPoints / zoomScale;
}

} // namespace platform
