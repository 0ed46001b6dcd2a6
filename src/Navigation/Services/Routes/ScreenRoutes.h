#pragma once

// The routes between the subsystems' screens, each installed by the subsystem whose screens
// they open. Start-up installs them all; a screen test that follows a route into another
// subsystem's screen installs them too.
namespace ScreenRoutes {
void install();
} // namespace ScreenRoutes
