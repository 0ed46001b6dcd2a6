#pragma once

class AppRoutes;

// The routes between the subsystems' screens, made here where every subsystem is known.
// Start-up installs them; a screen test that follows a route into another subsystem's screen
// installs them too.
namespace ScreenRoutes {
void install(AppRoutes &routes);
void install();
} // namespace ScreenRoutes
