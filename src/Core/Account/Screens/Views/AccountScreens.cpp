#include "Core/Account/Screens/Views/AccountScreens.h"

#include "Core/Account/Services/AccountBusinessHandler.h"
#include "Core/Account/Services/LoginManager.h"
#include "Core/Account/Kit/Views/LoginViewController.h"

void installAccountScreens()
{
    LoginManager::setPresentPasswordLogin([] { LoginViewController::popOutLogInViewController(); });
    AccountBusinessHandler::setPresentLoginEntry([] { QXMainLoginViewController::presentLoginEntry(); });
}
