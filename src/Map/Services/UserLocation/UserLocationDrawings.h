#pragma once

// The user marker and the compass's own drawings (no icon fits them), registered with the
// icon registry.
namespace UserLocationDrawings {

// Called by the views that show a drawing, so that this file is linked with them.
void ensureRegistered();

} // namespace UserLocationDrawings
