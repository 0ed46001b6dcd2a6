/*
 * Runs the experience wiring against a stubbed HTTP server, with the clock pinned to one noon. The
 * fixture opens a session, routes the upload and medal requests, then installs the hooks, so each
 * test acts through the same entry points as a real start. Grants land in the experience store
 * under the logged-in uid, and the tests read them back as daily sums and row counts. Uploads and
 * the medal check finish asynchronously, so their results are checked after settling.
 */
#include "Core/Network/NetworkTestFixture.h"

#include "AppShell/Screens/Launch/ExperienceStartup.h"
#include "Base/Dates/DateUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/TrackExperienceHooks.h"

#include <QCoreApplication>

using testing_support::waitUntil;

// The experience wiring of the start-up, as production installs it: the tracks' hooks, the
// services block's upload and medal check, the day's first opening and the purge.
class ExperienceStartupTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Noon is local time converted to UTC, which leaves hours to spare on both sides, so an
        // entry one hour earlier still falls on the same local day.
        m_noon = QDateTime(QDate(2026, 4, 2), QTime(12, 0)).toUTC();
        platform::Clock::setNow(m_noon);
        AccountManager::installNetworkSession();
        LocalFileManager::initFileDirectories();
        // Uid 0 stands for the logged-out state; its directory is prepared because the first test
        // counts rows for that uid before any login.
        LocalFileManager::createUserDirectoryForUser(0);
        server().routeJson("POST", QStringLiteral("/achieve/upExps"), QVariantMap{{"errCode", 0}});
        server().routeJson("GET", QStringLiteral("/reqHasNew"), QVariantMap{{"errCode", 0}, {"hasNewAchieve", true}});
        installExperienceStartup();
    }
    void TearDown() override
    {
        // The hooks are static and would outlive the fixture, so empty ones replace them before
        // the base class tears down.
        TrackExperienceHooks::install({}, {});
        LevelAchievementHandle::setBadgeHooks({});
        NetworkTest::TearDown();
    }

    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
        LocalFileManager::createUserDirectoryForUser(uid);
        DataBaseManager::clearUserDataCache();
    }
    qint64 today(qint64 type, qint64 uid, qint64 target = 0) const
    {
        return ExperiInfoDataManager::manager<ExperiInfoDataManager>()->sumValueForType(
            type, -1, target, *DateUtility::startTimeOfADay(m_noon), *DateUtility::endTimeOfADay(m_noon), uid);
    }
    // The range runs from the epoch to a year past the pinned noon, so entries dated days back are
    // counted too, unlike the one-day window of the sum above.
    qint64 rows(qint64 type, qint64 uid) const
    {
        return ExperiInfoDataManager::manager<ExperiInfoDataManager>()->countOfExpForType(
            type, QDateTime::fromSecsSinceEpoch(0), m_noon.addYears(1), uid);
    }
    static bool settle()
    {
        // An operation count of zero ends the wait; the extra event pass then delivers callbacks
        // still queued. The result is false if the wait timed out.
        const bool done = waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
        QCoreApplication::processEvents();
        return done;
    }

    QDateTime m_noon;
};

TEST_F(ExperienceStartupTest, BackupsDownloadsAndTheFirstOpeningEarnThroughTheHooks)
{
    TrackExperienceHooks::trackBackedUp();
    finishExperienceServices();
    // Counts cannot be negative, so a sum of zero proves both are zero.
    EXPECT_EQ(rows(ExperienceType::kTrackBackup, 0) + rows(ExperienceType::kAppOpened, 0), 0) << "logged out: nothing";

    logIn(77);
    // At 5 a backup the 20th reaches the cap of 100, and the 21st must add neither value nor a
    // row.
    for (int i = 0; i < 21; ++i)
        TrackExperienceHooks::trackBackedUp();
    EXPECT_EQ(today(ExperienceType::kTrackBackup, 77), 100) << "5 a backup, 100 a day";
    EXPECT_EQ(rows(ExperienceType::kTrackBackup, 77), 20);

    // Track 42 earns 3 once despite its repeat and track 43 earns another 3, giving 6 across
    // targets.
    TrackExperienceHooks::trackDownloaded(42);
    TrackExperienceHooks::trackDownloaded(42);
    TrackExperienceHooks::trackDownloaded(43);
    EXPECT_EQ(today(ExperienceType::kTrackDownload, 77, 42), 3) << "once a track and day";
    EXPECT_EQ(today(ExperienceType::kTrackDownload, 77), 6);

    finishExperienceServices();
    finishExperienceServices();
    EXPECT_EQ(today(ExperienceType::kAppOpened, 77), 10) << "the first opening of the day, once";
    EXPECT_EQ(rows(ExperienceType::kAppOpened, 77), 1);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(ExperiInfoDataManager::manager<ExperiInfoDataManager>()->unUploadExpsWithUserId(77).isEmpty())
        << "every grant went up";
}

TEST_F(ExperienceStartupTest, TheServicesBlockSendsWhatWaitsAsksForTheMedalAndPurges)
{
    logIn(78);
    auto store = ExperiInfoDataManager::manager<ExperiInfoDataManager>();
    auto waiting = std::make_shared<ExperiInfo>();
    waiting->type = ExperienceType::kNewInterestPoint;
    waiting->value = 3;
    waiting->time = m_noon.addSecs(-3600);
    waiting->userId = 78;
    ASSERT_TRUE(store->saveExp(waiting));
    auto oldSent = std::make_shared<ExperiInfo>(*waiting);
    // The copy was taken after the first save, so its store id is cleared to have it stored as a
    // separate row.
    oldSent->storeID = {};
    oldSent->type = ExperienceType::kTrackBackup;
    // Eight days back and already uploaded, this entry meets both purge conditions, while the
    // waiting one is recent and unsent.
    oldSent->time = m_noon.addDays(-8);
    oldSent->isUpload = true;
    ASSERT_TRUE(store->saveExp(oldSent));

    startExperienceServices();
    ASSERT_TRUE(settle());
    // The medal request may start only after the upload has drained, so the test waits for it to
    // arrive and settles again, letting its reply set the flag.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(QStringLiteral("/reqHasNew")).isEmpty(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server().requestsTo(QStringLiteral("/achieve/upExps")).size(), 1);
    EXPECT_TRUE(store->unUploadExpsWithUserId(78).isEmpty());
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(
        QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey)));

    finishExperienceServices();
    EXPECT_EQ(rows(ExperienceType::kTrackBackup, 78), 0) << "older than the week and sent: purged";
    EXPECT_EQ(rows(ExperienceType::kNewInterestPoint, 78), 1);
}
