#pragma once

#include "Platform/Map/OverlayPathRenderer.h"

namespace platform {

class Circle;

// Fills and strokes a circle of its overlay's radius; in map points a circle on the ground
// is a circle on the map too, its radius scaled at the centre's latitude.
class CircleRenderer : public OverlayPathRenderer
{
    Q_OBJECT
public:
    explicit CircleRenderer(Circle *circle, QObject *parent = nullptr);
    ~CircleRenderer() override;

    Circle *circle() const;

protected:
    QPainterPath createPath() const override;
};

} // namespace platform
