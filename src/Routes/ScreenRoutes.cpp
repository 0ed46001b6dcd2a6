#include "Routes/ScreenRoutes.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteGroups.h"

void ScreenRoutes::install(AppRoutes &routes)
{
    installTrackRoutes(routes);
    installPointRoutes(routes);
    installNavigationRoutes(routes);
    installMapRoutes(routes);
    installSettingsRoutes(routes);
    installAccountRoutes(routes);
    installToolboxRoutes(routes);
    installSportRoutes(routes);
    // The main map's tool and place search buttons, which open the navigation screens.
    installMainMapNavigationTools();
    installMainMapPlaceSearch();
}

void ScreenRoutes::install()
{
    install(AppRoutes::shared());
}
