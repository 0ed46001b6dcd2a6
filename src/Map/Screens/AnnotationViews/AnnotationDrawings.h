#pragma once

// The map callouts' own pictures (stretchable frames and bubble halves that no icon fits),
// registered with the icon registry.
namespace AnnotationDrawings {

// Called by the annotation views that show one, so that this file is linked with them.
void ensureRegistered();

} // namespace AnnotationDrawings
