#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installOutingShareRoutes(AppRoutes &routes)
{
    (void)routes;
}
