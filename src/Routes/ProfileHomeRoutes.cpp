#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/Home/UserScreens.h"

// User home pages, by id and by partner id; a home of the same user already on the stack
// comes back instead of a second one.
void installProfileHomeRoutes(AppRoutes &routes)
{
    routes.openUserHome.install(
        [](platform::ViewController *from, qint64 uid) { UserScreens::displayFriendViewController(from, uid); });
    routes.openPartnerUserHome.install([](platform::ViewController *from, const QString &partnerId) {
        UserScreens::displayQuilboFriendViewController(from, partnerId);
    });
}
