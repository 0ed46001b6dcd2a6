#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The server accepted a login (by name, partner platform or phone); the application shell
// applies it with the account's LoginManager::handleForLogIn. Posted by the account subsystem,
// declared here for the services below it that hear of it too.
inline const QString kDidReceivedUserLogResponseNote = QStringLiteral("DidReceivedUserLogResponseNotification");
struct DidReceivedUserLogResponseNote
{
    static const QString &name() { return kDidReceivedUserLogResponseNote; }
    // The server's reply: "authCode", the user record "UserInfoHttp", and "unionIdForUser" for
    // a partner-platform login that brought one.
    QVariantMap responseObject;
    QString type; // "auth"
    int accountType = 0;
};
// Posted once a login has been handled: the session is stored and the per-user services run.
inline const QString kDidFinishLogBusinessHandleNote = QStringLiteral("DidFinishLogBusinessHandleNotification");
// Posted once a logout has been handled; services that wait for a login listen for both.
inline const QString kDidFinishSignOutBusinessHandleNote =
    QStringLiteral("DidFinishSignOutBusinessHandleNotification");

// What the network code needs of the account session. The account subsystem installs a
// provider when it starts; until then nobody is logged in, which is the real state.
struct NetworkSessionState
{
    bool hasLoggedIn = false;      // the login flag is set and the user's record loads
    qint64 storedUserId = 0;       // the id in the stored user record, even with the flag off
    QString authCode;              // the session's authentication code; empty when none
    QString openApiToken;          // the stored record's partner-platform token

    // The logged-in user's id; 0 when nobody is logged in.
    qint64 currentUserId() const { return hasLoggedIn ? storedUserId : 0; }
};

class NetworkSession
{
public:
    using Provider = std::function<NetworkSessionState()>;

    // Called from any thread; the provider must be too.
    static void setProvider(Provider provider);
    static NetworkSessionState current();
};
