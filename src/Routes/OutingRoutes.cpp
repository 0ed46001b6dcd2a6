#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installOutingRoutes(AppRoutes &routes)
{
    (void)routes;
}
