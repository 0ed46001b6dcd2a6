/*
 * Registers the callbacks through which LoginManager and AccountBusinessHandler open the login
 * screens, so it has to run before either needs one.
 */
#include "Core/Account/Views/AccountScreens.h"

#include "Core/Account/AccountBusinessHandler.h"
#include "Core/Account/LoginManager.h"
#include "Core/Account/Views/LoginViewController.h"

void installAccountScreens()
{
    LoginManager::setPresentPasswordLogin([] { LoginViewController::popOutLogInViewController(); });
    AccountBusinessHandler::setPresentLoginEntry([] { QXMainLoginViewController::presentLoginEntry(); });
}
