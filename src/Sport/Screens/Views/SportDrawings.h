#pragma once

// The sport screens' own drawings, registered with the icon registry where no icon fits.
namespace SportDrawings {

// Called by the screens that show a drawing, so that this file is linked with them.
void ensureRegistered();

} // namespace SportDrawings
