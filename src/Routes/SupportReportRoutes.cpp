/*
 * Presents the report screen for one target, with the reported user, target, type and message time
 * set before it is shown.
 */
#include "Routes/SupportRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "Support/Report/ReportViewController.h"

void installSupportReportRoutes(AppRoutes &routes)
{
    routes.presentReport.install([](platform::ViewController *from, const AppRoutes::ReportTarget &target) {
        // With no screen to present over, the report screen is not even created.
        if (!routes::origin(from))
            return;
        auto *reasons = new ReportViewController;
        reasons->setReportUserID(target.userId);
        reasons->setReportTargetID(target.targetId);
        reasons->setReportTargetType(target.targetType);
        reasons->setMessagetime(target.messageTime);
        routes::present(from, reasons);
    });
}
