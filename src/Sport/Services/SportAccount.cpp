/*
 * Answers who is logged in by asking the installed loggedInUser function anew on each call, so
 * nothing is cached here. A missing function, an empty answer and a uid of 0 all count as nobody.
 */
#include "Sport/Services/SportAccount.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Shared.h"

SportAccount &SportAccount::shared()
{
    return platform::Shared<SportAccount>::instance();
}

std::optional<SportUserInfo> SportAccount::loggedInUserInfo()
{
    const auto &provider = shared().loggedInUser;
    if (!provider)
        return std::nullopt;
    std::optional<SportUserInfo> user = provider();
    if (user && user->uid == 0)
        return std::nullopt; // a stored user without an id is no login
    const auto &body = shared().bodyData;
    // Each value is filled separately: a user with height 180 and weight 0, and body data of 175
    // and 70, ends up with 180 and 70.
    if (user && body && (user->height <= 0 || user->weight <= 0)) {
        const SportBodyData data = body(user->uid);
        if (user->height <= 0)
            user->height = data.height;
        if (user->weight <= 0)
            user->weight = data.weight;
    }
    return user;
}

qint64 SportAccount::loggedInUserId()
{
    const auto user = loggedInUserInfo();
    return user ? user->uid : 0;
}

// Start-up fills these; the launch test checks that it did.
namespace {
const DeclaredLink kLoggedInUserLink("SportAccount.loggedInUser", [] { return bool(SportAccount::shared().loggedInUser); });
const DeclaredLink kBodyDataLink("SportAccount.bodyData", [] { return bool(SportAccount::shared().bodyData); });
} // namespace
