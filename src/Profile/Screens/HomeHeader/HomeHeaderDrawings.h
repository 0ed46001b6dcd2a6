#pragma once

// The user home's own pictures: the cover landscape ("user_space", also the compact header's
// background) and the plate behind the medal count.
namespace HomeHeaderDrawings {
// Registration happens when this file is linked; screens that show the pictures call this so
// that it is.
void ensureRegistered();
} // namespace HomeHeaderDrawings
