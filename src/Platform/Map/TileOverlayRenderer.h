#pragma once

#include "Platform/Map/OverlayRenderer.h"
#include "Platform/Map/TileOverlay.h"

namespace platform {

// The renderer of a tile overlay. The map fetches, decodes and composites its tiles itself
// (decoding on workers); the renderer carries the alpha and lets a caller drop the tiles
// already shown so that they load again.
class TileOverlayRenderer : public OverlayRenderer
{
    Q_OBJECT
public:
    explicit TileOverlayRenderer(TileOverlay *overlay, QObject *parent = nullptr);

    TileOverlay *tileOverlay() const;
    // Forgets the loaded tiles: the map asks the overlay for them again.
    void reloadData() { setNeedsDisplay(); }

    // Nothing to draw by hand: tiles arrive as images.
    void drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context) override;
};

} // namespace platform
