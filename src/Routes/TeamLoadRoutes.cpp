#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installTeamLoadRoutes(AppRoutes &routes)
{
    (void)routes;
}
