/*
 * Chooses a renderer by asking for the KROverLayExt interface before the polyline type, so a
 * polyline that implements it keeps its own drawing. A null overlay yields null.
 */
#include "Map/Services/Overlays/KROverLayExt.h"

#include "Platform/Map/PolylineRenderer.h"

std::shared_ptr<platform::OverlayRenderer> KROverLayExtRenderer(platform::Overlay *overlay)
{
    if (auto *own = dynamic_cast<KROverLayExt *>(overlay))
        return own->renderer();
    if (auto *line = qobject_cast<platform::Polyline *>(overlay)) {
        auto renderer = std::make_shared<platform::PolylineRenderer>(line);
        renderer->setStrokeColor(Qt::blue);
        renderer->setLineWidth(1);
        return renderer;
    }
    return nullptr;
}
