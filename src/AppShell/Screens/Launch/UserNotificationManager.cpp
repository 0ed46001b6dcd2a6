/*
 * Decides what a notification payload leads to and keeps the device token known to the server. A
 * payload goes through static functions: routingForPayload turns it and the application state into
 * a Routing, and handleReceiveWithUserNotification carries that out through the functions in
 * services(), each tested before use because it may be unset. A token goes through the shared
 * instance: it is stored in the user defaults first, and updateToken reads it from there once a
 * user is logged in. A successful upload drops the shared instance, and the next request for it
 * makes a new one.
 */
#include "AppShell/Screens/Launch/UserNotificationManager.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "Account/Services/AccountManager.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/PushClient.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>

using platform::Application;
using platform::Dispatch;

namespace {

// The slot is what platform::Shared holds, so the manager inside can be dropped and made again
// while the slot stays.
struct ManagerSlot
{
    std::shared_ptr<UserNotificationManager> instance;
};

// An alert may also be plain text; that gives an empty map here, so title and body then read as
// empty.
QVariantMap alertOf(const QVariantMap &payload)
{
    const QVariant alert = payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert"));
    return alert.typeId() == QMetaType::QVariantMap ? alert.toMap() : QVariantMap();
}

// A payload without the key reads as empty text, which does not match, and so counts as an
// ordinary one.
bool isPushServicePayload(const QVariantMap &payload)
{
    return payload.value(QStringLiteral("receivedPushType")).toString() == UserNotificationManager::kPushServicePayloadType;
}

// Links come from outside: only the scheme is ever logged.
QString schemeOf(const QString &link)
{
    const qsizetype colon = link.indexOf(u':');
    // Covers both no colon (-1) and a leading one (0). "geo:1,2" gives "geo"; the cut at 40 keeps
    // a long text before a late colon out of the log.
    return colon <= 0 ? QStringLiteral("(none)") : link.left(std::min<qsizetype>(colon, 40));
}

} // namespace

UserNotificationManager::Services &UserNotificationManager::services()
{
    return platform::Shared<Services>::instance();
}

std::shared_ptr<UserNotificationManager> UserNotificationManager::shareRemoteNotificationManager()
{
    ManagerSlot &slot = platform::Shared<ManagerSlot>::instance();
    if (!slot.instance)
        slot.instance = std::make_shared<UserNotificationManager>();
    return slot.instance;
}

void UserNotificationManager::resetInstance()
{
    // An upload under way holds its own pointer, so the manager it belongs to lives on until the
    // answer has come.
    platform::Shared<ManagerSlot>::instance().instance.reset();
}

bool UserNotificationManager::hasSharedInstance()
{
    // Asks exists() first, so that instance() is reached only when there is a slot already.
    return platform::Shared<ManagerSlot>::exists() && platform::Shared<ManagerSlot>::instance().instance;
}

void UserNotificationManager::registerRemoteAndLocalNotifications()
{
    platform::PushClient::sharedClient().registerForRemoteNotifications();
}

QString UserNotificationManager::deviceTokenText(const QByteArray &token)
{
    // Two lower-case digits for each byte: 0x0A 0xFF becomes "0aff". An empty token gives empty
    // text, which updateToken takes as no token.
    return QString::fromLatin1(token.toHex());
}

void UserNotificationManager::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Must come before updateToken, which reads the token from the defaults. A token that arrives
    // before login stays there for a later call to send.
    defaults.setObject(deviceTokenText(token), kDeviceTokenDefaultsKey);
    defaults.synchronize();
    updateToken();
}

void UserNotificationManager::updateToken()
{
    const QString token = platform::UserDefaults::standardUserDefaults().stringForKey(kDeviceTokenDefaultsKey);
    if (token.isEmpty() || !AccountManager::hasLoggedIn())
        return;
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("pushChannelId"), token);
    NSParameterHelper::zuzSetObject(parameters, QVariant(), QStringLiteral("pushUserId"));
    parameters.insert(QStringLiteral("type"), 2);
    parameters.insert(QStringLiteral("osType"), QStringLiteral("1"));
    // The request keeps its sender until it has answered; a newer token cancels it.
    std::shared_ptr<UserNotificationManager> self = shared_from_this();
    HttpClientEngine::shareClientEngine().httpRequest(
        QLatin1String(kUpdateTokenPath), parameters, QVariant(), true,
        [self](const QVariant &, const QVariant &, bool success) {
            // After a failure the instance and the stored token both stay, and nothing is retried
            // here; the next updateToken sends the token again.
            if (success)
                self->updateTokenFinished();
        });
}

void UserNotificationManager::updateTokenFinished()
{
    ManagerSlot &slot = platform::Shared<ManagerSlot>::instance();
    // The answer may come after a reset, when the slot is empty or holds a newer manager; only
    // this manager's own entry may be cleared.
    if (slot.instance.get() == this)
        slot.instance.reset();
}

void UserNotificationManager::configUmengPushWithOptions(const QVariantMap &)
{
    // The push client is the platform's; its categories and alert display have no
    // counterpart on a desktop, so registering is all there is to set up.
    platform::PushClient::sharedClient().registerForRemoteNotifications();
}

std::optional<UserNotificationManager::PushNotice> UserNotificationManager::pushNoticeFromPayload(const QVariantMap &payload)
{
    if (!isPushServicePayload(payload))
        return std::nullopt;
    const QVariantMap alert = alertOf(payload);
    PushNotice notice;
    notice.title = alert.value(QStringLiteral("title")).toString();
    notice.contentText = alert.value(QStringLiteral("body")).toString();
    notice.url = payload.value(QStringLiteral("umengPushLink")).toString();
    // A missing or non-numeric value converts to 0.
    notice.time = payload.value(QStringLiteral("umengPushTime")).toLongLong();
    notice.picId = payload.value(QStringLiteral("umengPushPicId")).toLongLong();
    return notice;
}

// Only decides and touches nothing, so the outcome depends on the two arguments alone.
UserNotificationManager::Routing UserNotificationManager::routingForPayload(const QVariantMap &payload,
                                                                            Application::State state)
{
    Routing routing;
    routing.fromPushService = isPushServicePayload(payload);
    if (!routing.fromPushService) {
        // An ordinary payload opens its link only while the application is active, but its note
        // goes out in every state.
        routing.openOrdinaryLink = state == Application::State::Active;
        routing.postReceivedNote = true;
        return routing;
    }
    switch (state) {
    case Application::State::Active: {
        // The user is in the application: a banner, and the rest only if it is tapped.
        const QString body = alertOf(payload).value(QStringLiteral("body")).toString();
        // Without a body there is no banner, hence no tap, and the notice is neither opened nor
        // stored.
        if (!body.isEmpty())
            routing.bannerText = kBannerFormat.arg(body);
        break;
    }
    case Application::State::Inactive: // the user opened the notification
        routing.openPushLink = true;
        routing.storeNotice = true;
        break;
    // The routing stays empty, so a push service payload received in the background has no effect
    // here.
    case Application::State::Background:
        break;
    }
    return routing;
}

void UserNotificationManager::handleReceiveWithUserNotification(const QVariantMap &payload)
{
    const Routing routing = routingForPayload(payload, Application::sharedApplication().applicationState());
    if (!routing.bannerText.isEmpty()) {
        const QString text = routing.bannerText;
        // Text and payload are captured by value, since the block may run after this function has
        // returned.
        Dispatch::runOnMain([text, payload] {
            const auto &show = services().showBanner;
            if (!show) {
                qCInfo(lcAppShell) << "a push notice arrived; no banner to show it in";
                return;
            }
            show(text, Qt::white, [payload] {
                openUmengPushLink(payload);
                // Tests for the key, not its value: a payload with an empty link opens nothing on
                // the tap but is still stored.
                if (payload.contains(QStringLiteral("umengPushLink")))
                    storePushNotice(payload);
            });
        });
    }
    if (routing.openPushLink)
        openUmengPushLink(payload);
    // Unlike the banner's tap, this path stores the notice even when the payload has no link key.
    if (routing.storeNotice)
        storePushNotice(payload);
    // The link is opened before the note is posted, so observers hear of the payload afterwards.
    if (routing.openOrdinaryLink)
        openWithUserNotification(payload);
    if (routing.postReceivedNote)
        platform::NotificationCenter::defaultCenter().post(ReceivedUserNotificationNote{payload});
}

void UserNotificationManager::storePushNotice(const QVariantMap &payload)
{
    const std::optional<PushNotice> notice = pushNoticeFromPayload(payload);
    if (!notice)
        return;
    if (const auto &store = services().storePushNotice)
        store(*notice);
    else
        qCInfo(lcAppShell) << "no message store for push notices yet; the notice is not kept";
}

bool UserNotificationManager::openUmengPushLink(const QVariantMap &payload)
{
    const QString link = payload.value(QStringLiteral("umengPushLink")).toString();
    if (link.isEmpty())
        return false;
    displayWebViewWithUrl(link);
    return true;
}

bool UserNotificationManager::openWithUserNotification(const QVariantMap &payload)
{
    // The text "1" passes as well as the number, as toInt converts it; a missing "tp" reads as 0
    // and is refused.
    if (payload.isEmpty() || payload.value(QStringLiteral("tp")).toInt() != 1)
        return false;
    const QVariant url = payload.value(QStringLiteral("url"));
    // The type is tested first because toString would also turn a number into text and let it
    // through as a link.
    if (url.typeId() != QMetaType::QString || url.toString().isEmpty())
        return false;
    displayWebViewWithUrl(url.toString());
    // True means that the payload held a link, not that it was shown: the router's own result is
    // not passed on.
    return true;
}

void UserNotificationManager::displayWebViewWithUrl(const QString &link)
{
    if (link.isEmpty())
        return;
    if (const auto &open = services().openLink) {
        open(link);
        return;
    }
    qCInfo(lcAppShell).noquote() << "no link router for a" << schemeOf(link) << "link of a notification";
}

void UserNotificationManager::fireLocalNotificationWithBody(const QString &body, const QString &sound,
                                                            const std::optional<QDateTime> &date,
                                                            const QVariantMap &userInfo)
{
    // The values go in by position; body and sound are both text, so swapping them would still
    // compile.
    platform::LocalNotification::schedule({body, sound, date, userInfo});
}

// Start-up fills these; the launch test checks that it did. Push notices are kept among the
// message centre's system notices.
namespace {
// The check is a function because this constant is built before start-up fills the services; it
// reads the link's state when called.
const DeclaredLink kOpenLinkLink("UserNotificationManager.openLink",
                                 [] { return bool(UserNotificationManager::services().openLink); });
const DeclaredLink kBannerLink("UserNotificationManager.showBanner",
                               [] { return bool(UserNotificationManager::services().showBanner); });
const DeclaredLink kStorePushNoticeLink("UserNotificationManager.storePushNotice",
                                        [] { return bool(UserNotificationManager::services().storePushNotice); });
} // namespace
