/*
 * Connects earned experience to the session in three stages: hooks and login steps are registered
 * at launch, the level handler is then started for a logged-in user, and the opening award and the
 * purge come last. Each award passes a type, ids and a rule to ExperienceAward::award; the rule
 * answers the points to grant, or nothing. The me tab's dot is shown and hidden through hooks
 * given to the level handler, so that handler needs no access to the tab bar itself.
 */
#include "AppShell/Screens/Launch/ExperienceStartup.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/BadgeOfTabbarHelper.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/TabBarController.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Tracks/Services/Backup/TrackExperienceHooks.h"

#include <tuple>

namespace experience_startup {

constexpr double kRecordsKeptSeconds = 604800; // 7 days

// The delegate and its tab controller are looked up inside the main-thread block, not captured, so
// a call made before the tabs exist simply does nothing.
void hideMeBadge()
{
    platform::Dispatch::runOnMain([] {
        AppDelegate *delegate = AppDelegate::sharedDelegate();
        HomeMainViewController *tabs = delegate ? delegate->homeTabBarViewController() : nullptr;
        if (!tabs)
            return;
        const int index = tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me);
        // With four controllers only 0 to 3 pass; a me tab that is not found leaves the bar
        // untouched.
        if (index >= 0 && index < tabs->viewControllers().size())
            BadgeOfTabbarHelper::hideBadgeOnItemIndex(tabs->tabBar(), index);
    });
}

} // namespace experience_startup

using namespace experience_startup;

void installExperienceStartup()
{
    // A backup earns 5 up to 100 a day; a downloaded track 3 up to 15 a day, once a day each.
    TrackExperienceHooks::install(
        [] {
            ExperienceAward::award(ExperienceType::kTrackBackup, 0, 0, ExperienceAward::Cap::Type,
                                   ExperienceAward::upTo(5, 100));
        },
        [](qint64 trackId) {
            const ExperienceAward::Rule daily = ExperienceAward::upTo(3, 15);
            ExperienceAward::award(ExperienceType::kTrackDownload, 0, trackId,
                                   [trackId, daily](ExperiInfoDataManager &store,
                                                    const ExperienceAward::Day &day) -> std::optional<qint64> {
                const qint64 type = ExperienceType::kTrackDownload;
                // The first sum is narrowed to this track, the second below covers the whole type.
                // Track 7 downloaded twice in a day finds 3 the second time and earns nothing;
                // track 8 goes on to the daily total. An id of 0 skips the per-track test and is
                // held by the daily total alone.
                if (trackId != 0 && store.sumValueForType(type, -1, trackId, day.start, day.end, day.userId) != 0)
                    return std::nullopt;
                return daily(store.sumValueForType(type, -1, day.start, day.end, day.userId));
            });
        });
    LevelAchievementHandle::setBadgeHooks({[] { BadgeOfTabbarHelper::showOrHiddenBadgeAtMe(); }, hideMeBadge});
    QXDynamicIssueManager::linkExperienceGrants();
    LoginManager::setLogInStep(LoginManager::LogInStep::LevelAchievement,
                               [] { LevelAchievementHandle::sharedInstance().prepareForHandle(); });
    LoginManager::setLogOutStep(LoginManager::LogOutStep::ReleaseLevelAchievement,
                                [] { LevelAchievementHandle::releaseSharedInstance(); });
}

void startExperienceServices()
{
    if (!AccountManager::hasLoggedIn())
        return;
    // Run by the start-up services off the main thread, while a sign-out may drop the handler.
    const auto handler = LevelAchievementHandle::hold();
    // The login step prepares the handler too; this call serves a session that was already logged
    // in at launch.
    handler->prepareForHandle();
    handler->uploadAllUnUploadExpreience();
    handler->addArchivementBadgeAtMe();
}

void finishExperienceServices()
{
    // 10 for the first opening of the day while logged in.
    ExperienceAward::award(ExperienceType::kAppOpened, 0, 0, ExperienceAward::Cap::Type,
                           [](qint64 total) -> std::optional<qint64> {
        // The first opening finds a total of 0 and earns 10; the second finds 10 and earns
        // nothing.
        if (total != 0)
            return std::nullopt;
        return 10;
    });
    // A purge the store refused is tried again at the next opening; nothing is lost meanwhile.
    std::ignore = ExperiInfoDataManager::manager<ExperiInfoDataManager>()->removeExpsBeforeSomeTime(
        platform::Clock::now().addMSecs(qint64(-kRecordsKeptSeconds * 1000)));
}
