#include "Account/Screens/Views/AccountScreens.h"

#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Services/LoginManager.h"
#include "Account/Screens/Views/LoginViewController.h"

void installAccountScreens()
{
    LoginManager::setPresentPasswordLogin([] { LoginViewController::popOutLogInViewController(); });
    AccountBusinessHandler::setPresentLoginEntry([] { QXMainLoginViewController::presentLoginEntry(); });
}
