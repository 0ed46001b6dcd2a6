/*
 * Asks the account on each call, so ids follow logins; missing user info gives 0.
 */
#include "Navigation/SearchHistory/SearchHistoryOwner.h"

#include "Core/Account/AccountManager.h"

qint64 SearchHistoryOwner::currentOwnerId()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    const auto user = AccountManager::loggedInUserInfo();
    return user ? user->uid : 0;
}
