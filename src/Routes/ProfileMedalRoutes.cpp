#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/Medals/ArchivementPavilionViewController.h"
#include "Routes/RouteSupport.h"

// A user's medal pavilion, from the me page (one's own) and from user homes.
void installProfileMedalRoutes(AppRoutes &routes)
{
    routes.openMedalPavilion.install([](platform::ViewController *from, qint64 uid) {
        if (uid <= 0)
            return;
        routes::pushWithoutTabBar(from, new ArchivementPavilionViewController(uid));
    });
}
