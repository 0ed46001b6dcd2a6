/*
 * Answers questions about the login by calling functions that start-up installs on one shared
 * object. While a function is not installed, its getter returns 0, an empty string or no value, so
 * callers need no check of their own.
 */
#include "Messaging/Services/Users/MessagingAccount.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Shared.h"

MessagingAccount &MessagingAccount::shared()
{
    return platform::Shared<MessagingAccount>::instance();
}

qint64 MessagingAccount::myUid()
{
    const auto &provider = shared().storedUserId;
    return provider ? provider() : 0;
}

QString MessagingAccount::myAuthCode()
{
    const auto &provider = shared().authCode;
    return provider ? provider() : QString();
}

std::optional<QByteArray> MessagingAccount::myAuthData()
{
    const auto &provider = shared().authData;
    return provider ? provider() : std::nullopt;
}

// Start-up fills these; the launch test checks that it did.
namespace {
// The check reads the shared object when it is run, not when the link is built, so functions
// installed after static initialisation still count.
const DeclaredLink kStoredUserLink("MessagingAccount.storedUserId", [] { return bool(MessagingAccount::shared().storedUserId); });
const DeclaredLink kAuthCodeLink("MessagingAccount.authCode", [] { return bool(MessagingAccount::shared().authCode); });
const DeclaredLink kAuthDataLink("MessagingAccount.authData", [] { return bool(MessagingAccount::shared().authData); });
} // namespace
