#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installTeamMapRoutes(AppRoutes &routes)
{
    (void)routes;
}
