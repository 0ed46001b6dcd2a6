#pragma once

#include "Platform/Map/Overlay.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QReadWriteLock>
#include <QRectF>

#include <atomic>

class QPainter;

namespace platform {

// Draws one overlay, tile by tile. The map calls canDrawMapRect and drawMapRect on worker
// threads, several tiles at once, so both only read what the renderer and its overlay hold
// or guard what they build lazily.
//
// Drawing coordinates are map points relative to the origin of the overlay's bounding rect
// (doubles near zero draw precisely at every zoom). The painter given to drawMapRect already
// maps drawing coordinates onto the tile image: a length of one drawing unit is zoomScale
// screen points there, so a width of w screen points is w / zoomScale drawing units.
class OverlayRenderer : public QObject
{
    Q_OBJECT
public:
    explicit OverlayRenderer(Overlay *overlay, QObject *parent = nullptr);
    ~OverlayRenderer() override;

    Overlay *overlay() const { return m_overlay; }

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    // Device pixels per screen point of the map this renderer draws for.
    double contentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(double factor) { m_contentScaleFactor = factor; }

    QPointF pointForMapPoint(const MapPoint &mapPoint) const;
    MapPoint mapPointForPoint(const QPointF &point) const;
    QRectF rectForMapRect(const MapRect &mapRect) const;
    MapRect mapRectForRect(const QRectF &rect) const;

    // zoomScale: screen points per map point of the tile being drawn.
    virtual bool canDrawMapRect(const MapRect &mapRect, double zoomScale) const;
    virtual void drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context) = 0;
    // Any thread: false when a tile of mapRect at zoomScale would stay empty, so the map keeps
    // a flag instead of drawing an empty image. Answering true is always safe.
    virtual bool drawsInMapRect(const MapRect &mapRect, double zoomScale) const;

    // While a map draws a tile on this thread: whether that tile is no longer wanted (its
    // layer moved to another zoom or left the map). A long drawing may stop early then; the
    // map drops what it drew. The answer belongs to the tile, so one map never cuts short
    // another's tile of the same renderer.
    static bool isTileDrawingCancelled();
    class TileDrawingScope
    {
    public:
        explicit TileDrawingScope(const std::atomic<bool> *cancelled);
        ~TileDrawingScope();
        TileDrawingScope(const TileDrawingScope &) = delete;
        TileDrawingScope &operator=(const TileDrawingScope &) = delete;

    private:
        const std::atomic<bool> *m_previous;
    };

    // Any thread: the map redraws the tiles concerned.
    void setNeedsDisplay();
    void setNeedsDisplayInMapRect(const MapRect &mapRect);

    // The transform a tile of mapRect drawn at zoomScale into an image of imageScale
    // pixels per screen point needs, for the map and for tests that draw a tile by hand.
    static void prepareContext(QPainter &context, const OverlayRenderer &renderer, const MapRect &mapRect,
                               double zoomScale, double imageScale);

    // Held for reading while a map draws a tile with this renderer, for writing by a map that
    // stops showing it: once removed, its owner may delete the overlay at once.
    QReadWriteLock &drawingLock() const { return m_drawingLock; }

signals:
    // An empty rect: the whole overlay.
    void needsDisplay(const platform::MapRect &mapRect);

private:
    QPointer<Overlay> m_overlay;
    mutable QReadWriteLock m_drawingLock;
    MapPoint m_origin;
    double m_alpha = 1;
    double m_contentScaleFactor = 1;
};

// The width, in map points, of a road drawn at zoomScale: one screen point at street
// zooms, growing as the map zooms out so that lines stay visible.
double RoadWidthAtZoomScale(double zoomScale);

} // namespace platform

Q_DECLARE_METATYPE(platform::MapRect)
