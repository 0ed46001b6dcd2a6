#pragma once

#include "Platform/UI/Application.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The standard defaults key of the device token, as lower-case hexadecimal text.
inline const QString kDeviceTokenDefaultsKey = QStringLiteral("deviceToken");

// Where the application meets the notification services: registration, the device token and
// its upload, what a received remote or local notification does, and posting local
// notifications for the other subsystems. Main thread.
class UserNotificationManager : public std::enable_shared_from_this<UserNotificationManager>
{
public:
    static constexpr const char *kUpdateTokenPath = "updatePushMessageAccount";
    static inline const QString kPushServicePayloadType = QStringLiteral("umengPush");
    static inline const QString kBannerFormat = QStringLiteral("维克萨途岚宝：%1");

    // A notice sent through the push service, as the message centre keeps it.
    struct PushNotice
    {
        QString title;
        QString contentText;
        QString url;
        qint64 time = 0; // seconds since 1970; 0 when the payload has none
        qint64 picId = 0;
    };

    // What the application does with a received payload in a given application state.
    struct Routing
    {
        bool fromPushService = false;
        QString bannerText;            // shown in the in-app banner when not empty
        bool openPushLink = false;     // the push link opens now
        bool storeNotice = false;      // the notice is stored now
        bool openOrdinaryLink = false; // an ordinary payload's link ("tp" 1) opens now
        bool postReceivedNote = false; // a ReceivedUserNotificationNote goes out
    };

    // What the notices need of the rest of the application; start-up installs them.
    struct Services
    {
        // The link router: shows a link in the application (or wherever it can). Links are
        // text: a detail link's authority is no host name, which QUrl refuses.
        std::function<bool(const QString &link)> openLink;
        // The in-app banner: a text in a colour; onTap runs when the user taps it.
        std::function<void(const QString &text, const QColor &color, std::function<void()> onTap)> showBanner;
        // The message centre's store of push notices; without one a notice is not kept.
        std::function<void(const PushNotice &notice)> storePushNotice;
    };
    static Services &services();

    static std::shared_ptr<UserNotificationManager> shareRemoteNotificationManager();
    static void resetInstance();
    static bool hasSharedInstance();

    void registerRemoteAndLocalNotifications();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token);
    // Uploads the stored token for the logged-in user; nothing without a token or a user.
    void updateToken();
    void updateTokenFinished();
    void configUmengPushWithOptions(const QVariantMap &options);

    static QString deviceTokenText(const QByteArray &token);
    static Routing routingForPayload(const QVariantMap &payload, platform::Application::State state);
    static std::optional<PushNotice> pushNoticeFromPayload(const QVariantMap &payload);

    static void handleReceiveWithUserNotification(const QVariantMap &payload);
    static bool openUmengPushLink(const QVariantMap &payload);
    static bool openWithUserNotification(const QVariantMap &payload);
    static void displayWebViewWithUrl(const QString &link);
    // Presented at once without a date, else when the date comes (platform::LocalNotification).
    // A notice that fires while the application is active reaches the application's
    // local-notification entry, as the phone hands it over.
    static void fireLocalNotificationWithBody(const QString &body, const QString &sound,
                                              const std::optional<QDateTime> &date, const QVariantMap &userInfo);

private:
    static void storePushNotice(const QVariantMap &payload);
};
