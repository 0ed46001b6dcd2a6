#pragma once

// The point screens' own drawings, registered with the icon registry where no icon fits: the
// map's place bubble and the pill behind an attachment count.
namespace PointDrawings {

// Called by the screens that show a drawing, so that this file is linked with them.
void ensureRegistered();

} // namespace PointDrawings
