#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Rating/ActivityRateViewController.h"

// The rating of an ended outing, by its id and source.
void installOutingRatingRoutes(AppRoutes &routes)
{
    routes.openOutingRating.install([](platform::ViewController *from, qint64 outingId, qint8 source) {
        if (outingId <= 0)
            return;
        routes::pushWithoutTabBar(from, ActivityRateViewController::initWithActivityId(outingId, source));
    });
}
