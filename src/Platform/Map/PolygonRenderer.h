#pragma once

#include "Platform/Map/OverlayPathRenderer.h"

namespace platform {

class Polygon;

// Fills and strokes a closed ring.
class PolygonRenderer : public OverlayPathRenderer
{
    Q_OBJECT
public:
    explicit PolygonRenderer(Polygon *polygon, QObject *parent = nullptr);
    ~PolygonRenderer() override;

    Polygon *polygon() const;

protected:
    QPainterPath createPath() const override;
};

} // namespace platform
