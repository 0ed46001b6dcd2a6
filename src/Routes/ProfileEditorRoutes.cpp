#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"

void installProfileEditorRoutes(AppRoutes &)
{
}
