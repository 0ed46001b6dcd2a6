#pragma once

#include "Platform/Map/OverlayRenderer.h"

#include <memory>

// An overlay that knows how it is drawn, so a map can show it without knowing its kind.
// The overlay remembers the renderer it made only while someone (the map) keeps it, and
// makes a new one when asked again after that.
class KROverLayExt
{
public:
    virtual ~KROverLayExt() = default;
    virtual std::shared_ptr<platform::OverlayRenderer> renderer() = 0;
};

// The renderer an overlay answers for: its own for a KROverLayExt, a blue line one point
// wide for any other polyline, none for anything else.
std::shared_ptr<platform::OverlayRenderer> KROverLayExtRenderer(platform::Overlay *overlay);
