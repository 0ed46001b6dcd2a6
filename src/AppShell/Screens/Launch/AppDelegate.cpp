#include "AppShell/Screens/Launch/AppDelegate.h"

#include "AppShell/Screens/Launch/UserNotificationManager.h"

#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/Guide/UserGuideView.h"
#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AccountStartup.h"
#include "AppShell/Screens/Launch/AppStoreVersionChecker.h"
#include "AppShell/Screens/Launch/ExperienceStartup.h"
#include "AppShell/Screens/Launch/FeedStartup.h"
#include "AppShell/Services/Launch/IADManager.h"
#include "AppShell/Screens/Launch/LinkStartup.h"
#include "AppShell/Screens/Launch/RecorderStartup.h"
#include "AppShell/Screens/Launch/ServiceLinks.h"
#include "AppShell/Screens/LaunchPlaceholderView.h"
#include "AppShell/Services/UsageLog/BehaviorDataSources.h"
#include "AppShell/Services/UsageLog/BehaviorMonitor.h"
#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Lifecycle/KeepScreenWake.h"
#include "Base/Navigation/InAppLinks.h"
#include "Base/Network/ServiceBackoff.h"
#include "Base/Network/URLCache.h"
#include "Controls/Alerts/AlertView.h"
#include "Controls/Alerts/KitAlertPresenter.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkFilePaths.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Network/StringEncoding.h"
#include "Core/Setting/SettingManager.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/LocationHelper.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Services/Terrain/TerrainCatalogueImport.h"
#include "Map/Kit/View/KRMapView.h"
#include "Messaging/Services/Chat/Recent/RecentChatTexts.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Socket/KorvaneIMSocketLink.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Geocoding/SearchServicesInstaller.h"
#include "Platform/Device/AnalyticsClient.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/WebView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Shop/Screens/Ads/AdPopupManager.h"
#include "Shop/Screens/Ads/AdvertisementManager.h"
#include "Settings/Services/SettingsNotes.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepEngine.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Files/StorageCheckTool.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/Cloud/TrackBusinessHandler.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Upgrade/Screens/DataUpgradeViewController.h"
#include "Upgrade/Services/TrackDataBaseUpdateTransfer.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

using platform::Application;
using platform::Dispatch;
using platform::NotificationCenter;
using platform::UserDefaults;

namespace {
constexpr qint64 kURLCacheMemoryCapacity = 20971520;    // 20 MiB
constexpr qint64 kURLCacheDiskCapacity = 1048576000;
constexpr double kLaunchFinishDelay = 1.0;
constexpr double kResumeTransfersDelay = 3.0;

// The session watches for silence after the keep-alives this delegate sends.
static_assert(AppDelegate::kSocketKeepAliveCommand == KorvaneIMSocketHandle::kKeepAliveCommand);
static_assert(AppDelegate::kSocketKeepAliveSeconds == KorvaneIMSocketHandle::kKeepAliveSeconds);

const QString kMapDownloadInBackgroundBody = QStringLiteral(
    "维克萨途岚宝正在下载离线地图，为了保证下载正常进行，推荐保持在维克萨途岚宝界面内。");

const QString kTerminatedWhileRecordingBody =
    QStringLiteral("维克萨途岚宝已停止运行，若要继续记录轨迹请重新打开维克萨途岚宝");

struct SportTarget
{
    const char *key;
    const char *value;
};
const SportTarget kSportTargets[] = {
    {"targetMileage", "4"},  // daily distance, km
    {"targetKcal", "300"},
    {"targetStep", "7000"},
};

QString jsonText(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Indented));
}

// The seams the navigation and search services leave for the recorder, filled once the
// services exist.
void wireServiceSeams(AppDelegate *delegate)
{
    AppDelegateLinks &own = delegate->links();
    if (!own.navigationStatus)
        own.navigationStatus = [] { return int(NavigationManager::sharedManager().status()); };
    NavigationEnvironment &navigation = NavigationManager::sharedManager().environment();
    navigation.recordingStatus = [] { return int(TrackRecordingManager::sharedManager().recrodingStatus()); };
    SearchServicesInstaller::install();
    // The routes between the screens, with the main map's navigation tools and place search.
    ScreenRoutes::install();
}

// What the daily usage snapshot reads of other subsystems: the logged-in user with the three
// privacy switches of the account, the interest points in the store, and the map source on
// the maps (the snapshot is built on the main thread, where the shared map data lives).
void installUsageLogSources(const AppDelegateLinks &links)
{
    BehaviorDataSources &sources = BehaviorDataSources::shared();
    sources.setLoggedInUser([links]() -> std::optional<BehaviorUserInfo> {
        if (!links.hasLoggedIn || !links.hasLoggedIn())
            return std::nullopt;
        BehaviorUserInfo user;
        user.uid = links.loggedInUserId ? links.loggedInUserId() : 0;
        const KorvaIMPositionUserInfoPtr account = AccountManager::loggedInUserInfo();
        if (account && account->uid == user.uid) {
            user.needVerify = qint8(account->needVerify() ? 1 : 0);
            user.searchByPhone = qint8(account->searchByPhone);
            user.dynamicShowOnlyFriends = qint8(account->dynamicShowOnlyFriends);
        }
        return user;
    });
    sources.setCountOfAllPoints([] { return KDInterestedPointManager::sharedManager().countOfAllPoints(); });
    sources.setCurrentMapSourceId([] {
        const KRMapSourcePtr shown = KRMapViewData::sharedInstance().mapSource();
        return shown ? shown->uuid() : SettingManager::defaultManager().defaultMapSourceId();
    });
}

// A recording the last run left unfinished is resumed paused, and the user chooses.
void offerToContinueUnfinishedRecording()
{
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    if (!recorder.hasUnfinishedRecordingTask())
        return;
    recorder.resumeUnfinishedRecording();
    recorder.pauseRecording();
    TrackRecordingManager::links().ask(QString(),
                                       KRLocalizedString(QStringLiteral("您记录的轨迹/运动尚未结束，是否继续记录？")),
                                       KRLocalizedString(QStringLiteral("继续")),
                                       KRLocalizedString(QStringLiteral("结束并保存")), answerUnfinishedRecordingPrompt);
}
} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
    , m_socketBackoff(std::make_unique<ServiceBackoff>(QStringLiteral("message socket"), lcAppShell(),
                                                       ServiceBackoff::Policy{kSocketRetrySeconds, kSocketRetryMaxSeconds, 60.0}))
{
    // The session and the message socket; tests may put their own in before the launch.
    m_links.socket = std::make_shared<KorvaneIMSocketLink>();
    m_links.hasLoggedIn = [] { return AccountManager::hasLoggedIn(); };
    m_links.loggedInUserId = [] {
        const auto user = AccountManager::loggedInUserInfo();
        return user ? user->uid : qint64(0);
    };
    m_links.fireLocalNotification = [](const QString &body, const QString &sound) {
        UserNotificationManager::fireLocalNotificationWithBody(body, sound, std::nullopt, {});
    };
    // Unread chat messages; no hand-microphone device brings packets of its own here.
    // Unread chat messages and unread help calls heard by radio.
    m_links.unreadBadgeCount = [] {
        const auto messages = LocalMessageManager::manager();
        const qint64 chat = messages ? messages->contactUnreadMessageCount() : 0;
        const qint64 radio = VelmoraTeamDataManager::countOfUnReadAprsDataOfType(AprsData::kHelp);
        return int(std::clamp<qint64>(chat + radio, 0, std::numeric_limits<int>::max()));
    };
    m_links.handleOpenUrl = [](const QUrl &url, const QString &sourceApplication) {
        return OpenUrlHelper::sharedHelper().handleOpenUrl(url, sourceApplication);
    };
    m_links.makeMyTrackList = [] { return TrackListLinks::makeMyTrackList(); };
    m_links.makeTrackInfoEditor = [this](const KorvaTrackDataPtr &data, TrackInfoEditCompletion completion) {
        return TrackInfoEditorViewController::makeEditor(data, std::move(completion), m_presentingStoppedRecordingEditor);
    };
    AppNavigation::install(this);
}

AppDelegate::~AppDelegate()
{
    if (Application::sharedApplication().delegate() == this)
        Application::sharedApplication().setDelegate(nullptr);
    delete m_window.data();
}

AppDelegate *AppDelegate::sharedDelegate()
{
    return dynamic_cast<AppDelegate *>(Application::sharedApplication().delegate());
}

void AppDelegate::stepDone(const QString &step)
{
    if (m_stepObserver)
        m_stepObserver(step);
}

bool AppDelegate::hasLoggedIn() const
{
    return m_links.hasLoggedIn && m_links.hasLoggedIn();
}

int AppDelegate::recordingStatus() const
{
    return m_links.recordingStatus ? m_links.recordingStatus() : 0;
}

// ---- launch

bool AppDelegate::didFinishLaunchingWithOptions(Application &application, const QVariantMap &options)
{
    GlobalConfig::installGlobalHooks(); // once per process, before the first screen
    KitAlertPresenter::install();       // before any service has something to tell
    GlobalConfig::setPageLog([](const QString &page) { BehaviorMonitor::sharedMonitor().addInterfaceLog(page); });
    GlobalConfig::setAdPopupCheck([](const QString &interface) {
        AdPopupManager::sharedManager().checkAdWithInterface(interface);
    });
    qCInfo(lcAppShell) << "APP START TO LAUNCH";
    m_appMainViewsLaunchFinished = false;

    setupNetwork();
    AccountManager::installNetworkSession();
    installAccountStartup();
    stepDone(QStringLiteral("setupNetwork"));

    LocalFileManager::initFileDirectories();
    installNetworkFilePaths(); // downloads land in the managed file folders
    stepDone(QStringLiteral("initFileDirectories"));

    if (!m_window) {
        m_window = new platform::Window;
        m_window->setWindowTitle(QStringLiteral("Pendari"));
        auto *placeholder = new platform::ViewController;
        placeholder->setView(new LaunchPlaceholderView);
        m_window->setRootViewController(placeholder);
        m_window->makeKeyAndVisible();
    }
    stepDone(QStringLiteral("window"));

    URLCache::setSharedURLCache(kURLCacheMemoryCapacity, kURLCacheDiskCapacity, QStringLiteral("KRCache"));
    stepDone(QStringLiteral("urlCache"));

    appAppearanceConfig();
    stepDone(QStringLiteral("appAppearanceConfig"));

    publicDataInitial();
    stepDone(QStringLiteral("publicDataInitial"));

    heartBeat();
    stepDone(QStringLiteral("heartBeat"));

    configUmeng();
    stepDone(QStringLiteral("configUmeng"));

    installUserNotificationServices();
    UserNotificationManager::shareRemoteNotificationManager()->configUmengPushWithOptions(options);
    stepDone(QStringLiteral("configUmengPushWithOptions"));

    setupNetworkReachability();
    stepDone(QStringLiteral("setupNetworkReachability"));

    IADManager::checkAndRegisterDevice();
    stepDone(QStringLiteral("checkAndRegisterDevice"));

    updateUserDirectory();
    stepDone(QStringLiteral("updateUserDirectory"));

    // With no old data to move the completion runs at once, so the main start comes before
    // the keep-awake step below.
    QPointer<AppDelegate> self(this);
    const std::optional<QVariantMap> launchOptions =
        options.isEmpty() ? std::nullopt : std::optional<QVariantMap>(options);
    checkOldVersionDataUpdateWithCompletionBlock([self, launchOptions] {
        if (self)
            self->startUserInterfaceWithLaunchOptions(launchOptions);
    });

    intiKeepScreenWake();
    stepDone(QStringLiteral("intiKeepScreenWake"));

    Q_UNUSED(application);
    qCInfo(lcAppShell).noquote() << QStringLiteral("%1 return YES").arg(QLatin1String(Q_FUNC_INFO));
    return true;
}

void AppDelegate::setupNetwork()
{
    ServerEnvironment::registerDefaultNetworkSetting();
    const QVariantMap setting = ServerEnvironment::getNetworkSetting();
    qCInfo(lcAppShell).noquote() << QStringLiteral("Network Setting:\n%1").arg(jsonText(setting));
}

void AppDelegate::appAppearanceConfig()
{
    platform::Appearance::shared() = platform::Appearance::applicationLook();
    // A screen that keeps the bar's own back button (no pop button of its own) sees the icon
    // set's chevron in the bar's tint, as big as the pop button's.
    platform::NavigationBar::setBackIndicator([](const QColor &tint) { return Icons::image(IconId::Back, 30, tint, 1); });
}

void AppDelegate::publicDataInitial()
{
    registerWebUserAgent();
    checkSystemHelpMessageStatus();
    initSportTargetValue();
}

void AppDelegate::registerWebUserAgent()
{
    // A default, never stored: every launch names the engine and the build it runs.
    const QString agent = platform::WebView::systemUserAgent() + QLatin1String(kWebUserAgentMark)
                          + QCoreApplication::applicationVersion();
    UserDefaults::standardUserDefaults().registerDefaults({{platform::WebView::userAgentDefaultsKey(), agent}});
}

void AppDelegate::checkSystemHelpMessageStatus()
{
    // Once per installation: the marker is only tested for emptiness, never compared with
    // the running version.
    auto &defaults = UserDefaults::standardUserDefaults();
    if (!defaults.stringForKey(kSystemHelpMessageMarker).isEmpty())
        return;
    defaults.setObject(QStringLiteral("5.1.5"), kSystemHelpMessageMarker);
    defaults.synchronize();
    const KorvaIMMessagePtr message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = KorvaIMMessage::kTeamSystemSenderID;
    header.receiverID = RecentChatTexts::kTutorialChannel;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = KorvaIMMessage::kTextNoticeType;
    // The message store is the user's, whose folder the launch chooses a few steps on: until
    // then the message waits here.
    m_pendingHelpMessage = message;
    if (!gUserDirectory().isEmpty())
        handOverHelpMessage();
}

void AppDelegate::handOverHelpMessage()
{
    const KorvaIMMessagePtr message = std::exchange(m_pendingHelpMessage, nullptr);
    // It waits unread in the message list; a first start neither rings nor shows a banner.
    if (message)
        MessageHandler::sharedInstance().silenceReceiveMessage(message);
}

void AppDelegate::initSportTargetValue()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    for (const SportTarget &target : kSportTargets) {
        const QString key = QLatin1String(target.key);
        if (!defaults.objectForKey(key).isValid())
            defaults.setObject(QLatin1String(target.value), key);
    }
    defaults.synchronize();
}

void AppDelegate::configUmeng()
{
    auto field = [](int platform, const char *key) {
        const auto record = Helper::shareInfoForOpenPlatform(platform);
        return record ? record->value(QLatin1String(key)).toString() : QString();
    };
    m_openPlatform.appKey = field(Helper::UM, "appkey");
    m_openPlatform.wechatAppId = field(Helper::Wechat, "appid");
    m_openPlatform.wechatAppKey = field(Helper::Wechat, "appkey");
    m_openPlatform.qqAppId = field(Helper::QQ, "appid");
    m_openPlatform.sinaAppId = field(Helper::Sina, "appid");
    m_openPlatform.sinaAppKey = field(Helper::Sina, "appkey");
}

void AppDelegate::setupNetworkReachability()
{
    if (!m_internetReach) {
        m_internetReach = new InternetReachability(this);
        m_internetReach->startNotifier();
        connect(m_internetReach, &InternetReachability::statusChanged, this, [this](InternetReachability::Status status) {
            if (status != InternetReachability::NotReachable) {
                qCInfo(lcAppShell) << "network reachable again, status" << int(status);
                QXDynamicIssueManager::shareDynamicIssueManager().resumeAllUnFinishIssueTasks();
            }
            socketNetworkChanged();
            NotificationCenter::defaultCenter().post(ReachabilityChangedNote{status});
        });
    }
    // The downloader lives from the launch on: it restores its tasks and keeps the screen
    // awake while one runs.
    MapDownloader::sharedInstance();
    if (m_internetReach->isReachableViaWiFi() || !SettingManager::defaultManager().downloadInWifiOnly()) {
        Dispatch::after(kResumeTransfersDelay, [] {
            MapDownloader::sharedInstance().resumeDownloadPausedByApp();
            TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
            TrackDownloadManager::sharedInstance().restoreUnfinishedTasks();
        }, this);
    }
}

void AppDelegate::updateUserDirectory()
{
    const qint64 userId = hasLoggedIn() && m_links.loggedInUserId ? m_links.loggedInUserId() : 0;
    LocalFileManager::createUserDirectoryForUser(userId);
    handOverHelpMessage();
}

void AppDelegate::checkOldVersionDataUpdateWithCompletionBlock(std::function<void()> completion)
{
    if (!TrackDataBaseUpdateTransfer::oldVersionDataTransfered()) {
        // The upgrade screen stands until the completion starts the user interface.
        m_window->setRootViewController(new DataUpgradeViewController);
        TrackDataBaseUpdateTransfer::startUpdateWithCompletionBlock(std::move(completion));
        return;
    }
    // Nothing of an older version to move: go on at once, on the caller's thread.
    if (completion)
        completion();
}

void AppDelegate::startUserInterfaceWithLaunchOptions(const std::optional<QVariantMap> &options)
{
    // The guide pages of a new version first. A launch for something (a push, a URL) starts
    // the main screens at once; a plain one may show the splash advertisement before them,
    // and a link tapped on it is opened once they are up.
    QPointer<AppDelegate> self(this);
    UserGuideView::checkIfShowGuideViewWithCompletionBlock([self, options] {
        if (!self)
            return;
        if (options) {
            self->startMainViewControllerLaunchWithOption(options);
            return;
        }
        AdvertisementManager::checkToShowAdViewWithCompletionBlock([self](const std::optional<QString> &link) {
            if (!self)
                return;
            std::optional<QVariantMap> splashOptions;
            if (link)
                splashOptions = QVariantMap{{openWebPageUrlKey, *link}};
            self->startMainViewControllerLaunchWithOption(splashOptions);
        });
    });
    stepDone(QStringLiteral("startUserInterface"));
}

void AppDelegate::startMainViewControllerLaunchWithOption(const std::optional<QVariantMap> &options)
{
    setIgnoringInteractionEvents(true); // nothing is tapped while the screens and services settle

    setupDefaultMapSource();
    installServiceLinks();
    wireServiceSeams(this);
    installRecorderStartup(*this);
    installFeedStartup(*this);

    QPointer<AppDelegate> self(this);
    startServices();
    NotificationCenter::defaultCenter().observe<SocketLostConnectionUnexpectedlyNote>(
        this, [self](const SocketLostConnectionUnexpectedlyNote &note) {
            const bool faulty = note.faulty;
            Dispatch::runOnMain([self, faulty] {
                if (self)
                    self->socketLost(faulty);
            });
        });

    installSessionObservers();
    UserNotificationManager::shareRemoteNotificationManager()->registerRemoteAndLocalNotifications();
    // The account's push handler serves a logged-in user only.
    if (hasLoggedIn()) {
        AccountBusinessHandler::sharedInstance().prepareForHandle();
        TrackBusinessHandler::sharedInstance().prepareForHandle();
        FriendBusinessHandler::sharedInstance().prepareForHandle();
        AccountManager::setInitialValueOfLevel();
    }

    setupUI();

    QXStepEngine &stepEngine = QXStepEngine::shareStepEngine();
    stepEngine.tryShowAuthorAlert();
    stepEngine.startEngine();
    offerToContinueUnfinishedRecording();
    AppStoreVersionChecker::sharedInstance().checkVersion();

    if (options) {
        const QVariantMap launchOptions = *options;
        Dispatch::after(kLaunchFinishDelay, [self, launchOptions] {
            if (self)
                self->handleLaunchOptions(launchOptions);
        }, this);
    }
    Dispatch::after(kLaunchFinishDelay, [self] {
        if (!self)
            return;
        self->m_appMainViewsLaunchFinished = true;
        AccountBusinessHandler::refreshAccountUserInfo();
        AccountBusinessHandler::logInStatusCheck();
        self->setIgnoringInteractionEvents(false);
        qCInfo(lcAppShell) << "main views launch finished";
        emit self->launchFinished();
    }, this);
}

void AppDelegate::handleLaunchOptions(const QVariantMap &options)
{
    const QVariantMap payload = options.value(UIApplicationLaunchOptionsRemoteNotificationKey).toMap();
    const bool opened = UserNotificationManager::openUmengPushLink(payload);
    if (const auto notice = UserNotificationManager::pushNoticeFromPayload(payload)) {
        if (const auto &store = UserNotificationManager::services().storePushNotice)
            store(*notice);
    }
    if (opened)
        return;
    if (UserNotificationManager::openWithUserNotification(payload))
        return;
    // As text, through the in-app link routes: a detail link's authority is no host name,
    // which QUrl refuses.
    const QString link = options.value(openWebPageUrlKey).toString().trimmed();
    if (!link.isEmpty())
        InAppLinks::presentViewControllerForUrl(link);
}

void AppDelegate::startServices()
{
    const AppDelegateLinks links = m_links;
    installUsageLogSources(links);
    const QString analyticsKey = m_openPlatform.appKey;
    // Made here, on the main thread, because it owns a reachability monitor; the services'
    // background block only starts it.
    AutoUploadInterestPoint::sharedInstance();
    AutoBackupHelper::sharedInstance();
    TrackDownloadManager::sharedInstance();
    KROutdoorSevice::sharedInstance(); // its timers and the picture belong to the main thread
    MessageHandler::sharedInstance(); // owns an HTTP engine: made on the main thread
    // Its engine owns requesters and map helpers of the main thread.
    TeamBusinessHandler::sharedInstance();
    // The hand-microphone link first, for a remembered device only; on the main thread, as
    // its Bluetooth central and controllers live on the main event loop.
    if (APRScommunication::shouldKeepAlive()) {
        APRScommunication::sharedInstance().startService();
        AprsMessageManager::sharedInstance().startService();
    }
    // The long-lived services start off the main thread, in their fixed order. A sign-out may
    // drop the account's handlers meanwhile: each is held for its call.
    Dispatch::async(platform::QueuePriority::Default, [analyticsKey, links] {
        LocationAlarmService::sharedInstance().startService();
        TribeBusinessHandler::sharedInstance().prepareForHandle();
        GuideBusinessHandler::sharedInstance().prepareForHandle();
        ActivityBusinessHandler::sharedInstance().prepareForHandle();
        platform::AnalyticsClient::sharedClient().startWithAppKey(analyticsKey);
        MessageHandler::sharedInstance().prepareForHandle();
        MessageHandler::sharedInstance().loadAndHandleUnfinishedProcessingMessages();
        TeamBusinessHandler::sharedInstance().prepareForHandle();
        KRActivityBusinessHandle::hold()->prepareForHandle();
        // The joined-event watcher: reminders, the start alert, GPS sign-in and its uploads.
        KROutdoorSevice::sharedInstance().startService();
        if (links.hasLoggedIn && links.hasLoggedIn())
            DynamicBusinessHandler::hold()->prepareForHandle();
        startExperienceServices();
        AutoBackupHelper::sharedInstance().start();
        TrackDownloadManager::sharedInstance().restoreUnfinishedTasks();
        TerrainCatalogueImport::restoreUnfinishedDownloads();
        AutoUploadInterestPoint::sharedInstance().start();
        StorageCheckTool::sharedInstance().start();
        BehaviorMonitor::sharedMonitor().start();
        BehaviorMonitor::sharedMonitor().addAutoLog(QStringLiteral("Global.Launch"));
        // Posts left unfinished by the last run, once the long-lived services are up.
        QXDynamicIssueManager::shareDynamicIssueManager().resumeAllUnFinishIssueTasks();
        // The pop-up advertisements of this launch, once the posts are on their way.
        AdPopupManager::sharedManager().start();
        // Feedback an earlier run left waiting or uploading is offered again as failed.
        // A record the store would not mark stays unfinished and is marked at the next launch.
        std::ignore = FeedBackInfoDataManager::manager()->resetWaitOrUpdatingData();
        if (links.hasLoggedIn && links.hasLoggedIn())
            FeedbackBusinessHandle::hold()->prepareForHandle();
        TerrainCatalogueImport::importCatalogues();
        finishExperienceServices();
    });
}

void AppDelegate::installSessionObservers()
{
    auto &center = NotificationCenter::defaultCenter();
    center.observe<DidReceivedUserLogResponseNote>(this, [](const DidReceivedUserLogResponseNote &note) {
        LoginManager::handleForLogIn(note);
    });
    center.addObserver(this, kSignOutTriggedNote, nullptr, [](const platform::Notification &) {
        Dispatch::runOnMain([] { LoginManager::handleForLogOut(); });
    });
    QPointer<AppDelegate> self(this);
    center.observe<UserLogExpiredNote>(this, [self](const UserLogExpiredNote &note) {
        const QString message = note.errorMessage;
        Dispatch::runOnMain([self, message] {
            if (self)
                self->handleLoginExpired(message);
        });
    });
    center.observe<UpdateAPNSSettingNote>(
        this, [](const UpdateAPNSSettingNote &note) { LoginManager::receiveUpdateAPNSSettingNotification(note.enabled); });
    // The message centre announces new messages as the reminder setting says.
    center.observe<MessageAwakeSettingChangeNote>(
        this, [](const MessageAwakeSettingChangeNote &note) { MessageHandler::sharedInstance().setMessageAwakeType(note.mode); });
    LoginManager::setOpenSocket([self](double delay) {
        if (!self)
            return;
        if (delay <= 0)
            self->openSocket();
        else
            Dispatch::after(delay, [self] {
                if (self)
                    self->openSocket();
            }, self);
    });
    AccountBusinessHandler::setExpiryAlertShowing([self] { return self && self->isExpiryAlertShowing(); });
}

bool AppDelegate::isExpiryAlertShowing() const
{
    return m_expiryAlert && m_expiryAlert->isVisibleAlert();
}

void AppDelegate::handleLoginExpired(const QString &message)
{
    if (!hasLoggedIn())
        return; // signed out already: one sign-out, one alert
    NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    if (isExpiryAlertShowing() || !m_window)
        return;
    const QString text = message.isEmpty() ? KRLocalizedString(QStringLiteral("账户登录失效")) : message;
    auto *alert = new AlertView(KRLocalizedString(QStringLiteral("提示")), text,
                                KRLocalizedString(QStringLiteral("知道了")), KRLocalizedString(QStringLiteral("重新登录")));
    alert->setOtherButtonAction([](AlertView *) { LoginManager::reLogin(); });
    m_expiryAlert = alert;
    alert->showInWindow(m_window);
}

void AppDelegate::setupDefaultMapSource()
{
    KRMapView::setupDefaultMapSource();
}

void AppDelegate::setIgnoringInteractionEvents(bool ignoring)
{
    if (m_ignoringInteractionEvents == ignoring || !qApp)
        return;
    m_ignoringInteractionEvents = ignoring;
    if (ignoring)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The window is looked at only for input: every other event also reaches this filter while
    // the window is being destroyed, when it is no longer a Window and reading the guard (a cast
    // to one) is undefined.
    if (!m_ignoringInteractionEvents)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && m_window && widget->window() == m_window;
    }
    default:
        return false;
    }
}

// ---- heartbeat and socket

void AppDelegate::heartBeat()
{
    NotificationCenter::defaultCenter().post(kHeartBeatNote, this);
    // Counted from after the post: a slow observer delays the next tick and nothing catches up.
    Dispatch::after(kHeartBeatInterval, [this] { heartBeat(); }, this, platform::RunLoopMode::Default);
    socketHeartBeat();
    if (m_appMainViewsLaunchFinished)
        LocationHelper::autoUpdateMylocationToServer();
}

void AppDelegate::socketHeartBeat()
{
    if (!m_links.socket)
        return;
    const std::optional<QDateTime> last = m_links.socket->lastCommunication();
    if (!last || !last->isValid())
        return;
    const qint64 elapsedMs = last->msecsTo(platform::Clock::now());
    if (elapsedMs > qint64(kSocketKeepAliveSeconds * 1000) && hasLoggedIn())
        m_links.socket->sendData({}, kSocketKeepAliveCommand);
}

void AppDelegate::openSocket()
{
    if (!m_links.socket)
        return;
    const std::optional<ServiceBackoff::Ticket> ticket = m_socketBackoff->begin();
    if (!ticket) {
        // Still backing off: the waiting reconnection tries when its delay is over.
        scheduleSocketRetry(platform::Clock::now().msecsTo(m_socketBackoff->retryAt()) / 1000.0);
        return;
    }
    QPointer<AppDelegate> self(this);
    m_links.socket->socketConnect([self, ticket = *ticket](bool opened) {
        // May run on the socket's own thread.
        const auto &defaults = UserDefaults::standardUserDefaults();
        const QString host = defaults.stringForKey(kSocketServerSetting);
        const qint64 port = defaults.integerForKey(kSocketPortSetting);
        if (opened)
            qCInfo(lcAppShell).noquote() << QStringLiteral("SOCKET OPEN SUCCESFULLY! host:%1:%2").arg(host).arg(port);
        else
            qCInfo(lcAppShell).noquote() << QStringLiteral("SOCKET OPEN FAILED! host:%1:%2").arg(host).arg(port);
        Dispatch::runOnMain([self, opened, ticket] {
            if (self)
                self->socketConnectFinished(opened, ticket);
        });
    });
}

void AppDelegate::socketConnectFinished(bool opened, quint64 ticket)
{
    if (opened) {
        Dispatch::cancel(m_socketRetry);
        m_socketRetry = 0;
        Dispatch::cancel(m_socketProven);
        m_socketProven = 0;
        if (m_socketFaulty) {
            // A server whose connections open and then fail would otherwise start the delays
            // over at every opening: this one counts only once it has lasted.
            m_openSocketTicket = ticket;
            m_socketProven = Dispatch::after(kSocketProvenSeconds, [this, ticket] {
                m_socketProven = 0;
                m_socketFaulty = false;
                m_socketBackoff->succeeded(ticket);
                m_openSocketTicket = m_socketBackoff->begin();
            }, this);
        } else {
            m_socketBackoff->succeeded(ticket);
            m_openSocketTicket = m_socketBackoff->begin(); // answering: the round a fault counts in
        }
        if (hasLoggedIn())
            readyForReceiveingOffLineData();
        return;
    }
    m_socketBackoff->failed(ticket, QStringLiteral("not connected"));
    if (!hasLoggedIn()) {
        m_socketBackoff->reset(); // the next login starts at the first delay
        return;
    }
    scheduleSocketRetry(platform::Clock::now().msecsTo(m_socketBackoff->retryAt()) / 1000.0);
}

void AppDelegate::socketLost(bool faulty)
{
    Dispatch::cancel(m_socketProven);
    m_socketProven = 0;
    const std::optional<quint64> ticket = std::exchange(m_openSocketTicket, std::nullopt);
    if (!hasLoggedIn())
        return;
    if (faulty && ticket) {
        m_socketFaulty = true;
        m_socketBackoff->failed(*ticket, QStringLiteral("the connection was unreadable or silent"));
        scheduleSocketRetry(platform::Clock::now().msecsTo(m_socketBackoff->retryAt()) / 1000.0);
        return;
    }
    scheduleSocketRetry(kSocketRetrySeconds);
}

void AppDelegate::scheduleSocketRetry(double delay)
{
    if (m_socketRetry != 0)
        return; // one chain: the reconnection already waiting covers this one too
    m_socketRetry = Dispatch::after(std::max(delay, 0.0), [this] {
        m_socketRetry = 0;
        if (hasLoggedIn())
            openSocket();
        else
            m_socketBackoff->reset();
    }, this);
}

void AppDelegate::socketNetworkChanged()
{
    // Another network: the long delays of the last one say nothing about it.
    m_socketBackoff->reset();
    m_socketFaulty = false;
    if (m_socketRetry == 0)
        return;
    Dispatch::cancel(m_socketRetry);
    m_socketRetry = 0;
    scheduleSocketRetry(kSocketRetrySeconds);
}

void AppDelegate::readyForReceiveingOffLineData()
{
    if (m_links.socket)
        m_links.socket->sendData({}, kSocketOffLineDataCommand);
}

// ---- becoming active

void AppDelegate::applicationActivedBusinessHandle()
{
    if (!m_appMainViewsLaunchFinished) {
        Dispatch::after(1.0, [this] { applicationActivedBusinessHandle(); }, this);
        return;
    }
    InternetReachability reach;
    if (reach.isReachableViaWiFi() || !SettingManager::defaultManager().downloadInWifiOnly())
        MapDownloader::sharedInstance().resumeDownloadPausedByApp();
    if (hasLoggedIn())
        openSocket();
    analyticsDayActiveUser();
    TrackRecordingManager::sharedManager().autoCreateSportDataTillDate(std::nullopt);
}

void AppDelegate::analyticsDayActiveUser()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kLastAnalyticsDate);
    std::optional<QDateTime> last;
    if (stored.canConvert<QDateTime>() && stored.toDateTime().isValid())
        last = stored.toDateTime();
    if (!DateUtility::isOtherDayFromDate(platform::Clock::now(), last))
        return;
    const QVariantMap parameters{
        // The advertising identifier, as the registration and the account calls send it.
        {QStringLiteral("idfa"), StringEncoding::idfaString()},
        {QStringLiteral("p_terminalType"), QStringLiteral("3")},
    };
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("dayActiveUser"), parameters, QVariant(), true,
        [](const QVariant &, const QVariant &response, bool success) {
            if (!success || response.typeId() != QMetaType::QVariantMap)
                return;
            bool isNumber = false;
            const qint64 code = response.toMap().value(QStringLiteral("errCode")).toLongLong(&isNumber);
            if (!isNumber || code != 0)
                return;
            auto &store = UserDefaults::standardUserDefaults();
            store.setObject(platform::Clock::now(), kLastAnalyticsDate);
            store.synchronize();
        });
}

// ---- keep the screen awake

void AppDelegate::intiKeepScreenWake()
{
    auto &settings = SettingManager::defaultManager();
    QPointer<AppDelegate> self(this);
    settings.setIdleTimerDisabledHandler([self](bool disabled) {
        if (self)
            Application::sharedApplication().setIdleTimerDisabled(disabled);
    });
    Application::sharedApplication().setIdleTimerDisabled(settings.keepScreenWake());
}

bool AppDelegate::shouldKeepScreenWake() const
{
    return KeepScreenWake::shared().shouldKeepScreenWake();
}

// ---- lifecycle

void AppDelegate::applicationWillResignActive(Application &)
{
    // The teams' own-position upload is the one user of the socket in the background, and it
    // needs the fixes.
    const bool uploadsPosition = TeamBusinessHandler::sharedInstance().isUploadMyLoction();
    if (m_links.socket && !uploadsPosition)
        m_links.socket->closeSocket();
    const int status = recordingStatus();
    const bool navigating = m_links.navigationStatus && m_links.navigationStatus() == int(NavigationManager::Running);
    // A switched-on alarm (rung ones too) has to hear the fixes while the application is away.
    const bool alarmsOpen = LocationAlarmService::sharedInstance().hasOpenAlarms();
    // A running event signed in by position needs the fixes at its checkpoints.
    const bool signingEvent = KROutdoorSevice::exists() && KROutdoorSevice::sharedInstance().hasSigningActivity();
    if ((status == int(TrackRecordingManager::Idle) || status == int(TrackRecordingManager::Paused)) && !navigating
        && !alarmsOpen && !uploadsPosition && !signingEvent)
        KRLocationService::sharedService().stopUserLocationService();
    logUsageEvent(QStringLiteral("Global.Backgrounder"));
}

void AppDelegate::applicationDidEnterBackground(Application &application)
{
    application.setApplicationIconBadgeNumber(m_links.unreadBadgeCount ? m_links.unreadBadgeCount() : 0);
    // A desktop process keeps running in the background; the task only marks the time there.
    m_backgroundTask = m_nextBackgroundTask++;
    if (platform::Shared<MapDownloader>::exists() && MapDownloader::sharedInstance().currentProvider())
        fireLocalNotification(kMapDownloadInBackgroundBody);
}

void AppDelegate::applicationWillEnterForeground(Application &)
{
    m_backgroundTask = 0;
    logUsageEvent(QStringLiteral("Global.Foregrounder"));
}

void AppDelegate::applicationDidBecomeActive(Application &)
{
    KRLocationService &location = KRLocationService::sharedService();
    location.startUserLocationService();
    location.switchLocatingAccuracy(0);
    applicationActivedBusinessHandle();
}

void AppDelegate::applicationWillTerminate(Application &)
{
    if (recordingStatus() != int(TrackRecordingManager::Idle))
        fireLocalNotification(kTerminatedWhileRecordingBody);
    logUsageEvent(QStringLiteral("Global.Exit"));
    UserDefaults::standardUserDefaults().synchronize();
}

void AppDelegate::applicationDidReceiveMemoryWarning(Application &)
{
    qCWarning(lcAppShell) << "WARNING: applicationDidReceiveMemoryWarning!!!";
    ButtonRemoteImage::clearMemoryCache();
    ImageViewRemoteImage::clearMemoryCache();
    TrackRecordingManager::tryToRelaseSharedInstance();
    AppStoreVersionChecker::releaseSharedInstance();
}

void AppDelegate::fireLocalNotification(const QString &body)
{
    if (m_links.fireLocalNotification) {
        m_links.fireLocalNotification(body, QString());
        return;
    }
    qCInfo(lcAppShell).noquote() << "local notification:" << body;
}

void AppDelegate::logUsageEvent(const QString &event)
{
    qCInfo(lcAppShell).noquote() << "usage event" << event;
    BehaviorMonitor::sharedMonitor().addAutoLog(event);
}

// ---- Notification entry points

void AppDelegate::installUserNotificationServices()
{
    installLinkAndNotificationServices(*this);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(Application &, const QByteArray &token)
{
    UserNotificationManager::shareRemoteNotificationManager()->didRegisterForRemoteNotificationsWithDeviceToken(token);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(Application &, const QString &error)
{
    qCWarning(lcAppShell).noquote() << QStringLiteral("Error in registration. Error: %1").arg(error);
}

void AppDelegate::didReceiveRemoteNotification(Application &, const QVariantMap &payload)
{
    UserNotificationManager::handleReceiveWithUserNotification(payload);
}

void AppDelegate::didReceiveLocalNotification(Application &, const QVariantMap &userInfo)
{
    UserNotificationManager::handleReceiveWithUserNotification(userInfo);
}

// ---- URL entry points

bool AppDelegate::openURL(Application &application, const QUrl &url, const QVariantMap &options)
{
    return openURL(application, url, options.value(UIApplicationOpenURLOptionsSourceApplicationKey).toString(),
                   options);
}

bool AppDelegate::openURL(Application &, const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
{
    if (m_appMainViewsLaunchFinished) {
        // Track files handed over (command line, a second start, another application).
        if (url.isLocalFile() && OpenUrlHelper::isTrackFileUrl(url))
            return OpenUrlHelper::sharedHelper().openTrackFileUrl(url);
        if (m_links.handleOpenUrl)
            return m_links.handleOpenUrl(url, sourceApplication);
        qCInfo(lcAppShell).noquote() << "no link router for a" << url.scheme() << "URL";
        return false;
    }
    // Kept and tried again every second until the launch has finished.
    Dispatch::after(1.0, [this, url, sourceApplication, annotation] {
        openURL(Application::sharedApplication(), url, sourceApplication, annotation);
    }, this);
    return false;
}

bool AppDelegate::handleOpenURL(Application &, const QUrl &url)
{
    // The platform applications answer a share through the share kit.
    if (UMShareAssistObejct::handleOpenURL(url))
        return true;
    qCInfo(lcAppShell).noquote() << "the share kit did not take a" << url.scheme() << "URL";
    return false;
}
