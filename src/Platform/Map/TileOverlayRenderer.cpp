/*
 * Hands back the base class's overlay as a tile overlay through a checked cast, and paints nothing
 * itself.
 */
#include "Platform/Map/TileOverlayRenderer.h"

namespace platform {

TileOverlayRenderer::TileOverlayRenderer(TileOverlay *overlay, QObject *parent) : OverlayRenderer(overlay, parent) {}

TileOverlay *TileOverlayRenderer::tileOverlay() const
{
    return qobject_cast<TileOverlay *>(overlay());
}

void TileOverlayRenderer::drawMapRect(const MapRect &, double, QPainter &) {}

} // namespace platform
