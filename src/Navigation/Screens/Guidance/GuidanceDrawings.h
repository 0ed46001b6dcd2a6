#pragma once

// The route screens' own drawings (the mode switch's pills, which no icon fits), registered
// with the icon registry.
namespace GuidanceDrawings {

// Called by the screens that show a drawing, so that this file is linked with them.
void ensureRegistered();

} // namespace GuidanceDrawings
