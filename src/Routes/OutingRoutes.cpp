#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Detail/QXOutingActiveDetailViewController.h"

// The outing detail, by id and source, from lists, links, ads, messages, posts and the
// comment list.
void installOutingRoutes(AppRoutes &routes)
{
    routes.openOuting.install([](platform::ViewController *from, qint64 outingId, qint8 source) {
        if (outingId <= 0)
            return;
        routes::pushWithoutTabBar(from, QXOutingActiveDetailViewController::initWithActivityID(outingId, source));
    });
}
