#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installTeamPositionsRoutes(AppRoutes &routes)
{
    (void)routes;
}
