#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/PhoneFriends/PhoneFriendViewController.h"
#include "Routes/RouteSupport.h"

// The phone contacts that are or may become friends, from the add friends screen.
void installProfilePhoneRoutes(AppRoutes &routes)
{
    routes.openPhoneFriends.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new PhoneFriendViewController); });
}
