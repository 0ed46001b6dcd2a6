/*
 * The installer here registers no route and leaves the table unchanged.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"

void installMediaPickerRoutes(AppRoutes &routes)
{
    (void)routes;
}
