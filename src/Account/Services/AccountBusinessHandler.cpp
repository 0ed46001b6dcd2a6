/*
 * Reacts to the server's account push, keeps the stored user record in step with the server's and
 * decides at launch whether to offer the login. prepareForHandle subscribes the object to socket
 * pushes; a matching one either ends the session with an expiry note or leads to a fetched record
 * that is merged and saved through AccountManager. The launch check works through callbacks kept
 * in one mutex-guarded struct, so they have to be installed before logInStatusCheck runs, or
 * nothing is presented.
 */
#include "Account/Services/AccountBusinessHandler.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/QuelboInfo.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/HttpClientEngine.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>
#include <QMutex>

using platform::NotificationCenter;

namespace {

Q_LOGGING_CATEGORY(lcAccountRefresh, "pendari.account.refresh")

struct StartUpLinks
{
    // Guards the three fields below. Callbacks are copied out under it and called after it is
    // released.
    QMutex mutex;
    std::function<bool()> expiryAlertShowing;
    std::function<void()> presentLoginEntry;
    bool hasShownLoginScreen = false;
};

StartUpLinks &links()
{
    return platform::Shared<StartUpLinks>::instance();
}

// The server's user record, or an error code.
void loadUserInfoById(qint64 userId, std::function<void(qint32 code, const QVariantMap &user)> done)
{
    QVariantMap p;
    const QString code = AccountManager::authCode();
    const auto stored = AccountManager::loggedInUserInfo();
    // The credentials go in together or not at all; without a stored user or a code the request
    // carries only the version and the wanted id.
    if (stored && !code.isEmpty()) {
        p.insert(QStringLiteral("authoerid"), stored->uid);
        p.insert(QStringLiteral("authCode"), code);
        p.insert(QStringLiteral("authType"), QStringLiteral("1"));
    }
    p.insert(QStringLiteral("ver"), 1);
    p.insert(QStringLiteral("userId"), userId);
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("queryUserInfo"), p, QVariant(), false,
        [done](const QVariant &, const QVariant &reply, bool success) {
            // A failed request and a reply that is no map both become a nonzero code with an empty
            // record, so the caller has one failure path.
            if (!success || reply.typeId() != QMetaType::QVariantMap) {
                done(-10000, {});
                return;
            }
            const QVariantMap map = reply.toMap();
            // The record may sit under either key; the second is tried only when the first is
            // missing or empty.
            QVariantMap user = map.value(QStringLiteral("UserInfoHttp")).toMap();
            if (user.isEmpty())
                user = map.value(QStringLiteral("userInfo")).toMap();
            done(intValueForKey(map, QStringLiteral("errCode")), user);
        });
}

} // namespace

AccountBusinessHandler::AccountBusinessHandler() = default;

AccountBusinessHandler::~AccountBusinessHandler()
{
    // The observer lambda captures this, so it must be unregistered before the object goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

AccountBusinessHandler &AccountBusinessHandler::sharedInstance()
{
    return platform::Shared<AccountBusinessHandler>::instance();
}

void AccountBusinessHandler::setExpiryAlertShowing(std::function<bool()> showing)
{
    QMutexLocker lock(&links().mutex);
    links().expiryAlertShowing = std::move(showing);
}

void AccountBusinessHandler::setPresentLoginEntry(std::function<void()> present)
{
    QMutexLocker lock(&links().mutex);
    links().presentLoginEntry = std::move(present);
}

void AccountBusinessHandler::setHasShownLoginScreen(bool shown)
{
    QMutexLocker lock(&links().mutex);
    links().hasShownLoginScreen = shown;
}

void AccountBusinessHandler::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    // Each login comes through here, so the earlier registration is dropped first; otherwise one
    // push could be handled several times.
    center.removeObserver(this, kSeverDataPushNote);
    center.observe<SeverDataPushNote>(this, [this](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            revceivedSeverPushHandle(*push);
    });
}

void AccountBusinessHandler::revceivedSeverPushHandle(const KorvaneIMPackageSend &push)
{
    if (!AccountManager::hasLoggedIn() || push.command.word() != kAccountPushCommand)
        return;
    KorvaneIMPackageData payload(push.userData);
    // The first payload byte picks the case: 1 ends the session, while another value, say 2, only
    // has the profile fetched again.
    if (payload.extractByte() == 1) {
        // The password was changed on another device.
        UserAccountHttpHelper::logout({});
        NotificationCenter::defaultCenter().post(
            UserLogExpiredNote{KRLocalizedString(QStringLiteral("账户密码已经被修改，请重新登录"))});
        return;
    }
    platform::Dispatch::runOnMain([] { refreshAccountUserInfo(); });
}

void AccountBusinessHandler::refreshAccountUserInfo()
{
    if (!AccountManager::hasLoggedIn())
        return;
    // hasLoggedIn() is true only with a usable stored user, which the dereference relies on. The
    // uid is captured so that the late answer can be held against it.
    const qint64 uid = AccountManager::loggedInUserInfo()->uid;
    loadUserInfoById(uid, [uid](qint32 code, const QVariantMap &dictionary) {
        if (code != 0 || dictionary.isEmpty())
            return;
        // Only the record of the user asked for is taken: one naming another user (or none)
        // would make that user the session's and drop the stored password.
        if (longLongValueForKey(dictionary, QStringLiteral("userId")) != uid) {
            qCWarning(lcAccountRefresh) << "the account refresh answered with another user's record; kept the stored one";
            return;
        }
        // Read again because the session may have changed while the request was under way.
        const auto stored = AccountManager::loggedInUserInfo();
        if (!stored || stored->uid != uid)
            return; // another user logged in meanwhile
        // The reply is applied to a copy: the stored object is the one AccountManager hands to its
        // callers, and it takes the new values only in saveLoggedUserInfo.
        auto refreshed = std::make_shared<KorvaIMPositionUserInfo>(*stored);
        refreshed->getPropertiesFromDictionary(dictionary);
        refreshed->uid = uid;
        // Saving a user with an empty token removes that user's token from the secure store, so a
        // reply without one would otherwise end the partner login.
        if (refreshed->openApiToken.isEmpty())
            refreshed->openApiToken = stored->openApiToken;
        if (refreshed->unionID.isEmpty())
            refreshed->unionID = stored->unionID;
        AccountManager::saveLoggedUserInfo(refreshed);
    });
}

void AccountBusinessHandler::logInStatusCheck()
{
    if (AccountManager::hasLoggedIn()) {
        checkPassWord();
        return;
    }
    std::function<bool()> alertShowing;
    std::function<void()> present;
    bool shown = false;
    {
        // Copied under the lock and called outside it: a presenter that calls
        // setHasShownLoginScreen would otherwise block on this same non-recursive mutex.
        QMutexLocker lock(&links().mutex);
        alertShowing = links().expiryAlertShowing;
        present = links().presentLoginEntry;
        shown = links().hasShownLoginScreen;
    }
    // The login is offered only if no login screen was shown in this run and no expiry alert is
    // up; with no alert callback installed, the alert counts as not showing.
    if (shown || (alertShowing && alertShowing()))
        return;
    if (present)
        present();
}

void AccountBusinessHandler::checkPassWord()
{
    // The launch never sends a stored password: an expired session shows itself in the
    // session's own answers (the socket's codes, the account push). A copy an earlier version
    // stored is removed.
    if (AccountManager::accountPassword())
        AccountManager::saveAccountPassword(std::nullopt);
}

void AccountBusinessHandler::userCheckPasswordResponse(qint32 code, const QString &, const QVariant &reply)
{
    if (code != 0 || reply.typeId() != QMetaType::QVariantMap)
        return;
    // Only a flag of -1 in a successful reply reports a changed password. Code 0 with flag -1
    // posts the note; code 0 with flag 0 does nothing.
    if (intValueForKey(reply.toMap(), QStringLiteral("flag")) != -1)
        return;
    NotificationCenter::defaultCenter().post(
        UserLogExpiredNote{KRLocalizedString(QStringLiteral("您的维克萨密码已修改,请重新登录"))});
}

bool AccountBusinessHandler::hasQuelboLoggedIn()
{
    // Looks at the stored user, which outlives a logout, so true does not mean that a session is
    // open.
    const auto user = AccountManager::loggedInUserInfo();
    return user && !user->openApiToken.isEmpty();
}

void AccountBusinessHandler::quelboLoggedOut()
{
    QuelboInfo::currentQuelboInfo().clear();
}

void AccountBusinessHandler::postToServerAccountUserInfoEditeWithType(qint8 type, qint64 targetId,
                                                                      KorvaneIMSocketHandle::ResponseBlock actionBlock)
{
    // The type byte comes before the target id; the order is part of the message format.
    KorvaneIMPackageData payload;
    payload.addByteData(type);
    payload.addLongData(targetId);
    KorvaneIMSocketHandle::defaultHandler().sendData(payload.data(), kAccountUserInfoEditCommand,
                                                     std::move(actionBlock));
}
