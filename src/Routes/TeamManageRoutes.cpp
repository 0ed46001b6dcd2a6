#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installTeamManageRoutes(AppRoutes &routes)
{
    (void)routes;
}
