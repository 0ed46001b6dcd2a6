#pragma once

// The compass screen's card, a dial no icon fits, registered with the icon registry.
namespace CompassDrawings {

// Called by the screen that shows the card, so that this file is linked with it.
void ensureRegistered();

} // namespace CompassDrawings
