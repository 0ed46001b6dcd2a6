#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The login session as the message services see it: whose messages these are and the codes the
// server and the socket ask for. The account installs it when the application starts
// (AccountManager::installMessagingSession); until then nobody is logged in. Read from any
// thread, the socket's included.
class MessagingAccount
{
public:
    static MessagingAccount &shared();

    // The stored user's id, also after a logout; 0 when there is none.
    std::function<qint64()> storedUserId;
    // "" when there is none.
    std::function<QString()> authCode;
    // The code as the socket sends it; none when no code is stored.
    std::function<std::optional<QByteArray>()> authData;

    static qint64 myUid();
    static QString myAuthCode();
    static std::optional<QByteArray> myAuthData();
};
