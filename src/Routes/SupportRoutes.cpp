/*
 * Runs the four support installers on one routes object; each fills different routes.
 */
#include "Routes/RouteGroups.h"

#include "Routes/SupportRouteGroups.h"

void installSupportRoutes(AppRoutes &routes)
{
    installSupportFeedbackRoutes(routes);
    installSupportReportRoutes(routes);
    installSupportAboutRoutes(routes);
    installSupportClassroomRoutes(routes);
}
