/*
 * Installs the handler that pushes the cost bill screen of an outing. Only the id travels on to
 * the screen; a null outing or an id of 0 or less opens nothing.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/PublishTexts/QXEditeActivityCostBillViewController.h"
#include "ViewControllers/Outing/Records/KRActivityInfo.h"

// An ended shared-cost outing's cost details ("报账").
void installOutingCostRoutes(AppRoutes &routes)
{
    routes.openOutingCostBill.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing || outing->activityID <= 0)
            return;
        routes::pushWithoutTabBar(from, new QXEditeActivityCostBillViewController(outing->activityID));
    });
}
