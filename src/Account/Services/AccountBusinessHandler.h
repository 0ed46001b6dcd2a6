#pragma once

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// The account's side of the socket and the start-up check: pushes U/13 (password changed
// elsewhere or profile changed), the refresh of the stored user, the password check and the
// login offer at start-up, and the account edit command U/11.
class AccountBusinessHandler : public QObject
{
public:
    static constexpr quint16 kAccountPushCommand = 0x0D55;     // module U, operation 13
    static constexpr quint16 kAccountUserInfoEditCommand = 0x0B55; // 2901: module U, operation 11

    AccountBusinessHandler();
    ~AccountBusinessHandler() override;
    static AccountBusinessHandler &sharedInstance();

    void prepareForHandle();
    void revceivedSeverPushHandle(const KorvaneIMPackageSend &push);

    static void refreshAccountUserInfo();
    static void logInStatusCheck();
    static void checkPassWord();
    static void userCheckPasswordResponse(qint32 code, const QString &message, const QVariant &reply);
    static bool hasQuelboLoggedIn();
    static void quelboLoggedOut();
    static void postToServerAccountUserInfoEditeWithType(qint8 type, qint64 targetId,
                                                         KorvaneIMSocketHandle::ResponseBlock actionBlock);

    // Start-up collaborators: whether the expiry alert is up, whether a login screen was shown
    // in this run, and the login entry screen.
    static void setExpiryAlertShowing(std::function<bool()> showing);
    static void setPresentLoginEntry(std::function<void()> present);
    static void setHasShownLoginScreen(bool shown);
};
