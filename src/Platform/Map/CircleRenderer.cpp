/*
 * Supplies the outline of a circle overlay as the ellipse inscribed in its bounding map rect,
 * converted by rectForMapRect; a missing circle or empty bounds give an empty path.
 */
#include "Platform/Map/CircleRenderer.h"

#include "Platform/Map/Overlay.h"

namespace platform {

CircleRenderer::CircleRenderer(Circle *circle, QObject *parent) : OverlayPathRenderer(circle, parent) {}

CircleRenderer::~CircleRenderer() = default;

Circle *CircleRenderer::circle() const
{
    return qobject_cast<Circle *>(overlay());
}

QPainterPath CircleRenderer::createPath() const
{
    QPainterPath path;
    const Circle *shape = circle();
    if (!shape || shape->boundingMapRect().isEmpty())
        return path;
    path.addEllipse(rectForMapRect(shape->boundingMapRect()));
    return path;
}

} // namespace platform
