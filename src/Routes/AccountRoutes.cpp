#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/Views/LoginViewController.h"

// The user home, team, outing and feed screens are not here yet; their routes stay pending.
void installAccountRoutes(AppRoutes &routes)
{
    routes.openLogin.install([] { LoginViewController::popOutLogInViewController(); });
}
