#pragma once

#include "AppShell/Services/Launch/AppDelegateLinks.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/AppNavigation.h"
#include "Base/Network/InternetReachability.h"
#include "Platform/Foundation/RunLoop.h"
#include "Controls/Alerts/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class KorvaIMMessage;
class ServiceBackoff;

namespace platform {
class ViewController;
}

inline const QString kLastAnalyticsDate = QStringLiteral("lastAnalyticsDate");
// Set once the one-time help message of the system chatter has been handed over.
inline const QString kSystemHelpMessageMarker = QStringLiteral("appVersion_systemMsg");
// What the web pages' user agent carries after the engine's own, before the build version.
inline constexpr const char *kWebUserAgentMark = "-vexaOI-";

// The open-platform keys the share, push and analytics clients are configured with.
struct OpenPlatformConfiguration
{
    QString appKey;      // the push, share and analytics service's own key
    QString wechatAppId, wechatAppKey;
    QString qqAppId;
    QString sinaAppId, sinaAppKey;
};

// The spine of the application: the launch in its fixed order, the one-second heartbeat, the
// socket keep-alive, the lifecycle callbacks and the URL entry points.
class AppDelegate : public QObject, public platform::ApplicationDelegate, public AppNavigation
{
    Q_OBJECT
public:
    // Socket commands: module "S" in the low byte, the operation in the high byte.
    static constexpr quint16 kSocketKeepAliveCommand = 0x0153;    // 339
    static constexpr quint16 kSocketOffLineDataCommand = 0x0553;  // 1363
    static constexpr double kHeartBeatInterval = 1.0;
    static constexpr double kSocketKeepAliveSeconds = 15.0;
    // Reconnecting the socket: the first retry after this, doubling up to the cap.
    static constexpr double kSocketRetrySeconds = 5.0;
    static constexpr double kSocketRetryMaxSeconds = 300.0;
    // After losses of connections that opened but were unreadable or went silent, a new one
    // counts as the server's answer, starting the delays over, once it has lasted this long.
    static constexpr double kSocketProvenSeconds = 60.0;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    static AppDelegate *sharedDelegate();

    AppDelegateLinks &links() { return m_links; }

    // Launch.
    bool didFinishLaunchingWithOptions(platform::Application &application, const QVariantMap &options) override;
    void startUserInterfaceWithLaunchOptions(const std::optional<QVariantMap> &options);
    void startMainViewControllerLaunchWithOption(const std::optional<QVariantMap> &options);
    void setupNetwork();
    void appAppearanceConfig();
    void setupNetworkReachability();
    void publicDataInitial();
    void registerWebUserAgent();
    void checkSystemHelpMessageStatus();
    void initSportTargetValue();
    void configUmeng();
    void setupDefaultMapSource();
    void startServices();
    // The payload or advertisement link the launch came with, a second after the main start.
    void handleLaunchOptions(const QVariantMap &options);
    void checkOldVersionDataUpdateWithCompletionBlock(std::function<void()> completion);
    void updateUserDirectory();

    // Running.
    void heartBeat();
    void socketHeartBeat();
    void openSocket();
    void readyForReceiveingOffLineData();
    // The one reconnection of the socket is waiting for its delay.
    bool isSocketRetryScheduled() const { return m_socketRetry != 0; }
    void applicationActivedBusinessHandle();
    void analyticsDayActiveUser();
    void intiKeepScreenWake();
    bool shouldKeepScreenWake() const;

    // Lifecycle.
    void applicationWillResignActive(platform::Application &application) override;
    void applicationDidEnterBackground(platform::Application &application) override;
    void applicationWillEnterForeground(platform::Application &application) override;
    void applicationDidBecomeActive(platform::Application &application) override;
    void applicationWillTerminate(platform::Application &application) override;
    void applicationDidReceiveMemoryWarning(platform::Application &application) override;

    // Remote and local notifications: handed to the notification manager.
    void didRegisterForRemoteNotificationsWithDeviceToken(platform::Application &application,
                                                          const QByteArray &token) override;
    void didFailToRegisterForRemoteNotificationsWithError(platform::Application &application,
                                                          const QString &error) override;
    void didReceiveRemoteNotification(platform::Application &application, const QVariantMap &payload) override;
    void didReceiveLocalNotification(platform::Application &application, const QVariantMap &userInfo) override;
    // The notification manager's links to the link router and the in-app banner.
    void installUserNotificationServices();

    // URL entry points: wait for the end of the launch, then go to the link router.
    bool openURL(platform::Application &application, const QUrl &url, const QVariantMap &options) override;
    bool openURL(platform::Application &application, const QUrl &url, const QString &sourceApplication,
                 const QVariant &annotation);
    bool handleOpenURL(platform::Application &application, const QUrl &url);

    // Navigation operations every subsystem uses.
    void setupUI();
    void installMainMapLinks(const QMap<unsigned, HomeMainViewController::RootScreen> &roots);
    platform::ViewController *currentTopPresentedViewController() const override;
    HomeMainViewController *homeTabBarViewController() const override;
    platform::ViewController *backToMainMapView() override;
    void showMyTracklistViewController() override;
    void showViewController(platform::ViewController *controller) override;
    void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &trackData,
                                                         TrackInfoEditCompletion completion) override;
    // The recorder's stop opens the editor through this one: only then may the saved track
    // take the place of the stored track the recording continued.
    void presentStoppedRecordingEditor(const KorvaTrackDataPtr &trackData, TrackInfoEditCompletion completion);
    bool isPresentingStoppedRecordingEditor() const { return m_presentingStoppedRecordingEditor; }

    bool hasLoggedIn() const;
    bool appMainViewsLaunchFinished() const { return m_appMainViewsLaunchFinished; }
    // The login-expired alert is on screen.
    bool isExpiryAlertShowing() const;
    platform::Window *window() const override { return m_window; }
    InternetReachability *internetReach() const { return m_internetReach; }
    quint64 backgroundTask() const { return m_backgroundTask; }
    const OpenPlatformConfiguration &openPlatformConfiguration() const { return m_openPlatform; }

    // Told the name of every launch step as it ends (diagnostics and tests).
    void setLaunchStepObserver(std::function<void(const QString &step)> observer) { m_stepObserver = std::move(observer); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The launch has finished: the main screens are in and the URL entry points are open.
    void launchFinished();

private:
    void stepDone(const QString &step);
    void handOverHelpMessage();
    void installSessionObservers();
    void handleLoginExpired(const QString &message);
    int recordingStatus() const;
    void fireLocalNotification(const QString &body);
    void logUsageEvent(const QString &event);
    void setIgnoringInteractionEvents(bool ignoring);
    void socketConnectFinished(bool opened, quint64 ticket);
    // faulty: the connection itself was at fault (unreadable bytes, silence), a failure of the
    // chain like a refused connection.
    void socketLost(bool faulty);
    void scheduleSocketRetry(double delay);
    void socketNetworkChanged();

    AppDelegateLinks m_links;
    bool m_appMainViewsLaunchFinished = false;
    bool m_presentingStoppedRecordingEditor = false;
    bool m_ignoringInteractionEvents = false;
    QPointer<InternetReachability> m_internetReach;
    quint64 m_backgroundTask = 0; // 0: no background task
    quint64 m_nextBackgroundTask = 1;
    QPointer<platform::Window> m_window;
    QPointer<AlertView> m_expiryAlert; // remembered weakly for the whole run
    OpenPlatformConfiguration m_openPlatform;
    std::shared_ptr<KorvaIMMessage> m_pendingHelpMessage; // added, waiting for the user's store
    std::function<void(const QString &)> m_stepObserver;
    // Every loss, activation and failure feeds this one chain of reconnections.
    std::unique_ptr<ServiceBackoff> m_socketBackoff;
    platform::PerformId m_socketRetry = 0; // 0: no reconnection waiting
    // The chain's round the open connection belongs to, failed when it turns out faulty.
    std::optional<quint64> m_openSocketTicket;
    bool m_socketFaulty = false;            // the last losses were the connections' fault
    platform::PerformId m_socketProven = 0; // 0: no open connection waiting to count
};
