/*
 * Groups the four sharing installers, so that ScreenRoutes needs one call.
 */
#include "Routes/RouteGroups.h"

#include "Routes/ShareRouteGroups.h"

void installShareRoutes(AppRoutes &routes)
{
    installShareScreenRoutes(routes);
    installShareTrackRoutes(routes);
    installSharePictureRoutes(routes);
    installSharePostRoutes(routes);
}
