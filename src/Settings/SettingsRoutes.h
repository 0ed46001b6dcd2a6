#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

#include <functional>

namespace platform {
class ViewController;
}

// The routes to the settings screens. `from` is the screen the user is on: a route pushes onto
// its stack (or presents over it); null means the top-most screen.
class SettingsRoutes : public RouteGroup
{
public:
    static SettingsRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    Route<platform::ViewController *()> makeAutoBackupSettings{this, "the automatic backup settings"};
    // A colour for a named thing, starting from `current` (hex RGB); `chosen` when the user is
    // done, with the picked colour as "0xffRRGGBB", or `current` when none was picked.
    Route<void(platform::ViewController *from, const QString &title, const QString &current,
               std::function<void(const QString &color)> chosen)>
        pickColor{this, "the colour picker"};
    Route<void(platform::ViewController *from, const QString &title)> openSettings{this, "the settings"};
};
