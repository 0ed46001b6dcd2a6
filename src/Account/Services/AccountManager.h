#pragma once

#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Keys and secure-store items of the session.
inline const QString kUserHasLoggedFlagKey = QStringLiteral("userHasloggedFlagkey");
inline const QString kUserLogAuthCodeItem = QStringLiteral("userLogAuthCode");
inline const QString kUserLogPasswordItem = QStringLiteral("userlogpassword");
inline const QString kLoggedUserInfoFileName = QStringLiteral("loggedUserInfo");
inline const QString kUserLevelFileName = QStringLiteral("userLevel");

// The login session: whether a user is logged in, who it is, the authentication code (text
// for requests, bytes for the socket) and the stored password. Process-wide state behind
// class operations; any thread. Secrets live in the platform's secure store only.
class AccountManager
{
public:
    static void setHasLoggedIn(bool loggedIn);
    static bool hasLoggedIn();
    // The stored user, also after a logout; none when there is none or its uid is 0.
    static KorvaIMPositionUserInfoPtr loggedInUserInfo();
    // The stored user while logged in, else none.
    static KorvaIMPositionUserInfoPtr currentLoginUserInfo();
    // The uids of those two, 0 when there is none.
    static qint64 loggedInUid();
    static qint64 currentLoginUid();
    // Keeps the user for the session and stores it; false when the file could not be written
    // (the session holds the user all the same).
    static bool saveLoggedUserInfo(const KorvaIMPositionUserInfoPtr &user);
    static bool isMyUserId(qint64 userId);

    static void saveAuthCode(const std::optional<QString> &authCode);
    static QString authCode(); // "" when none
    static std::optional<QByteArray> authData();
    static void saveAccountPassword(const std::optional<QString> &password);
    static std::optional<QString> accountPassword();

    static std::optional<QByteArray> dataFromHexString(const std::optional<QString> &text);
    static QString hex2StringForData(const QByteArray &data);

    static QString versionLogCountKey();
    static quint32 loggedInCountForCurrentVersion();
    static void addLogCountForCurrentVersion();

    static QStringList iconNamesOfThirdParty();
    static QVariantList thirdPartiesList(); // the resource list "ThirdParties"

    static void archiveUserLevel();
    static void setInitialValueOfLevel();

    // The secure-store item of a user's partner token.
    static QString openApiTokenItem(qint64 userId);
    // Gives the network layer its view of the session (user id, code, partner token).
    static void installNetworkSession();
    // Gives the message services theirs (the stored user's id, the code as text and as bytes).
    static void installMessagingSession();
};
