#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installTeamCommandRoutes(AppRoutes &routes)
{
    (void)routes;
}
