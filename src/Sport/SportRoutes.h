#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

namespace platform {
class ViewController;
}

// The routes to the sport screens. `from` is the screen the user is on: a route pushes onto its
// stack (or presents over it); null means the top-most screen.
class SportRoutes : public RouteGroup
{
public:
    static SportRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The list of the user's sport records, pushed.
    Route<void(platform::ViewController *from)> openSportRecords{this, "the sport records"};
    // The sport history ("运动记录": the records by period with their totals).
    Route<void(platform::ViewController *from, const QString &title)> openSportHistory{this, "the sport history"};
};
