#pragma once

// The map overlays' own drawings (no icon fits them), registered with the icon registry.
namespace MapOverlayDrawings {

// Called by the renderers that draw one, so that this file is linked with them.
void ensureRegistered();

} // namespace MapOverlayDrawings
