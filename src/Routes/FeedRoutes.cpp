/*
 * Installs the feed's compose and tag routes on one table.
 */
#include "Routes/RouteGroups.h"

#include "Routes/FeedRouteGroups.h"

void installFeedRoutes(AppRoutes &routes)
{
    installFeedComposeRoutes(routes);
    installFeedTagRoutes(routes);
}
