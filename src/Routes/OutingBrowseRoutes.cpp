#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installOutingBrowseRoutes(AppRoutes &routes)
{
    (void)routes;
}
