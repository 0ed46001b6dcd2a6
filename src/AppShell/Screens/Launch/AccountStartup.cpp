#include "AppShell/Screens/Launch/AccountStartup.h"

#include "AppShell/Screens/Launch/ExperienceStartup.h"
#include "AppShell/Screens/TabBar/BadgeOfTabbarHelper.h"
#include "Base/Helpers/Helper.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Account/Screens/Views/AccountScreens.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Social/SocialEndpoints.h"
#include "Platform/Social/SocialLogin.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Cloud/TrackBusinessHandler.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"

#include <QCoreApplication>

#include <tuple>

namespace {

constexpr quint64 kCloudStepDaysAtLogin = 7;

// The application's keys for a share code, from its open-platform records.
platform::SocialAppKeys socialAppKeys(int platformCode)
{
    const int index = platformCode == platform::SocialPlatformCode::Sina     ? Helper::Sina
                      : platformCode == platform::SocialPlatformCode::QQ     ? Helper::QQ
                      : platformCode == platform::SocialPlatformCode::Wechat ? Helper::Wechat
                                                                             : -1;
    const auto record = index >= 0 ? Helper::shareInfoForOpenPlatform(index) : std::nullopt;
    if (!record)
        return {};
    return {record->value(QStringLiteral("appid")).toString(), record->value(QStringLiteral("appkey")).toString(),
            record->value(QStringLiteral("redirecturi")).toString()};
}

} // namespace

void installSocialLogin()
{
    UserAccountHttpHelper::setSnsUserInfoProvider([](int platformType, UserAccountHttpHelper::SnsUserInfoCallback callback) {
        platform::SocialLogin::getUserInfo(
            platformType, socialAppKeys(platformType),
            []() -> platform::ViewController * {
                AppNavigation *navigation = AppNavigation::current();
                return navigation ? navigation->currentTopPresentedViewController() : nullptr;
            },
            std::move(callback));
    });
}

void installFeedbackStartup()
{
    // The reply push is the logged-in user's; a reply mark left by one user is not the next one's.
    LoginManager::setLogInStep(LoginManager::LogInStep::FeedbackBusiness,
                               [] { FeedbackBusinessHandle::sharedInstance().prepareForHandle(); });
    LoginManager::setLogOutStep(LoginManager::LogOutStep::ReleaseFeedbackBusiness, [] {
        FeedbackBusinessHandle::releaseSharedInstance();
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        if (defaults.integerForKey(kReceiveFeedBackInfoKey) != 0) {
            defaults.setInteger(0, kReceiveFeedBackInfoKey);
            defaults.synchronize();
        }
    });
    // The me dot shows the reply mark: drawn again when a reply comes and when the history is
    // left (the feedback services know nothing of the tab bar).
    static platform::ObserverToken replyToken = 0;
    static platform::ObserverToken leftToken = 0;
    auto &center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(replyToken);
    center.removeObserver(leftToken);
    replyToken = center.addObserver(QCoreApplication::instance(), kDidReceiveFeedBackInfoMsgNotition, nullptr,
                                    [](const platform::Notification &) { BadgeOfTabbarHelper::showOrHiddenBadgeAtMe(); });
    leftToken = center.addObserver(QCoreApplication::instance(), kFeedBackHistoryPopBackNotification, nullptr,
                                   [](const platform::Notification &) { BadgeOfTabbarHelper::showOrHiddenBadgeAtMe(); });
}

void installAccountStartup()
{
    installSocialLogin();
    AccountManager::installMessagingSession();
    // The team handler's duties above the messaging core; every handler made from now on runs
    // them.
    TeamBusinessService::install();

    // The login, sign-up and re-login screens the account services open.
    installAccountScreens();
    // The level handler's login and logout steps, and the tracks' experience hooks.
    installExperienceStartup();

    // Reserved marks never belong to the next user. Pieces not yet uploaded stay at both ends:
    // the step store hands an account only its own and the unowned ones to upload.
    LoginManager::setLogInStep(LoginManager::LogInStep::DeleteUnsyncedSteps, [] {
        // A refusal leaves marks no upload or sum ever reads; the next login tries again.
        std::ignore = QXStepDataManager::manager()->deleteStepDataByServerId(QXStepDataManager::kReservedServerId);
    });
    // Track pushes are the logged-in user's; a logout ends them and every backup under way, so
    // nothing more goes up under the old login.
    LoginManager::setLogInStep(LoginManager::LogInStep::TrackBusiness,
                               [] { TrackBusinessHandler::sharedInstance().prepareForHandle(); });
    // Messages left half sent or half downloaded by an earlier run end in their final states;
    // the friend flags follow the server's list of the user who logged in.
    LoginManager::setLogInStep(LoginManager::LogInStep::LoadUnfinishedMessages,
                               [] { MessageHandler::sharedInstance().loadAndHandleUnfinishedProcessingMessages(); });
    LoginManager::setLogInStep(LoginManager::LogInStep::FriendBusiness,
                               [] { FriendBusinessHandler::sharedInstance().prepareForHandle(); });
    // The joined and published outings of the user who logged in, reconciled into the store.
    LoginManager::setLogInStep(LoginManager::LogInStep::ActivityBusiness,
                               [] { KRActivityBusinessHandle::sharedInstance().prepareForHandle(); });
    // Events stored while nobody was logged in become the account's only if the user who
    // logs in says so, asked over whatever is on screen.
    ActivityManager::sharedManager().setYesOrNoPresenter([](const QString &message, std::function<void(int)> done) {
        platform::Dispatch::runOnMain([message, done] { UIAlertViewUtility::showYesOrNoWithMsg(message, done); });
    });
    // The joined-event watcher starts over for the user who logged in: the unowned events are
    // offered first, then sign-ins are re-sent and the watch list is rebuilt.
    LoginManager::setLogInStep(LoginManager::LogInStep::OutdoorActivities, [] {
        platform::Dispatch::runOnMain([] { KROutdoorSevice::sharedInstance().checkActivitys(); });
    });
    // The last week of the user's steps from the cloud, unless a download is under way. Asked
    // off the main thread; the helper the start-up made talks to the server from the main one.
    LoginManager::setLogInStep(LoginManager::LogInStep::FetchCloudSteps, [] {
        platform::Dispatch::runOnMain([] {
            if (!AutoBackupHelper::exists())
                return;
            AutoBackupHelper &backup = AutoBackupHelper::sharedInstance();
            if (!backup.isStepDownloading())
                backup.fetchStepDataFromCloud(std::nullopt, kCloudStepDaysAtLogin);
        });
    });
    LoginManager::setLogOutStep(LoginManager::LogOutStep::ReleaseFriendBusiness,
                                [] { FriendBusinessHandler::releaseSharedInstance(); });
    // Ends the list retry and deletes the cached member lists (other people's phones) in the
    // folder of the user who logs out: the current folder is nobody's by now.
    LoginManager::setLogOutStep(LoginManager::LogOutStep::ReleaseActivityBusiness, [] {
        KRActivityBusinessHandle::releaseSharedInstance(LoginManager::loggedOutUserDirectory());
    });
    LoginManager::setLogOutStep(LoginManager::LogOutStep::StopTrackBusiness, [] { TrackBusinessHandler::stopHandler(); });
    installFeedbackStartup();
    // The feed's pushes and unread check belong to the session; sign-out clears the flag.
    LoginManager::setLogInStep(LoginManager::LogInStep::DynamicBusiness,
                               [] { DynamicBusinessHandler::sharedInstance().prepareForHandle(); });
    LoginManager::setLogOutStep(LoginManager::LogOutStep::StopDynamicBusiness, [] { DynamicBusinessHandler::stopHandler(); });
    LoginManager::setLogOutStep(LoginManager::LogOutStep::StopBackUps,
                                [] { TrackBackUpManager::sharedInstance().stopAllBackUpTasks(); });
    // The new user's teams: lists, loaded team, position upload, leader commands on the map.
    LoginManager::setLogInStep(LoginManager::LogInStep::TeamBusiness,
                               [] { TeamBusinessHandler::sharedInstance().prepareForHandle(); });
    // The team loaded on the map was the previous user's.
    LoginManager::setLogOutStep(LoginManager::LogOutStep::ResetLoadingTeam, [] {
        TeamBusinessHandler &teams = TeamBusinessHandler::sharedInstance();
        if (teams.loadingTeamId() != 0)
            teams.setLoadingTeamId(0); // also takes its published tracks and points off the map
    });
    // The next user starts without the previous user's uploaded pieces.
    LoginManager::setLogOutStep(LoginManager::LogOutStep::RemoveBackedUpSteps, [] {
        // A refusal leaves pieces the next account never sums or uploads: they are not its own.
        std::ignore = QXStepDataManager::manager()->deleteAllBackupStepData();
    });

    SportAccount::shared().loggedInUser = []() -> std::optional<SportUserInfo> {
        const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
        if (!user)
            return std::nullopt;
        SportUserInfo info;
        info.uid = user->uid;
        info.nickName = user->nickName;
        return info;
    };

    // Height and weight come with the account's replies and are stored with the user; the
    // sport features use them for the user they were stored for only.
    SportAccount::shared().bodyData = [](qint64 uid) -> SportBodyData {
        const auto user = AccountManager::loggedInUserInfo();
        if (!user || user->uid != uid)
            return {};
        return {user->height, user->weight};
    };
}
