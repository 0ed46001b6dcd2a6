/*
 * Drives the shared AutoBackupHelper against a fake HTTP server and checks which tracks and step
 * pieces go up or come down, judging by the requests the server recorded and by the state stored
 * for a track. A test sets settings, network, clock and routes first, then triggers the helper,
 * then waits for a state or a request count. Held replies keep a request open, so a test can
 * change a setting, the network or the login while a backup or download is running. The track
 * tests cover Wi-Fi only, eligibility, memory warnings and cloud deletion; the step tests cover
 * account separation and the backward walk through time windows.
 */
#include "Tracks/Services/Backup/BackupFixture.h"

#include "Core/Network/NetworkSession.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportBackupLink.h"
#include "Tracks/Logic/List/LocalTrackListLogic.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// Shared start for the tests: account 7 is logged in and automatic backup is on. Tests that depend
// on a track being picked up store it with owner 7 for this reason.
class AutoBackupTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        logIn(7);
        SettingManager::defaultManager().setTrackAutoBackup(true);
    }
    AutoBackupHelper &helper() { return AutoBackupHelper::sharedInstance(); }
    // The status is set before the signal goes out, so a slot that reads the current network
    // already sees the new one. Processing events then delivers slots that were queued rather than
    // called directly.
    void networkBecomes(InternetReachability::Status status)
    {
        setNetwork(status);
        emit helper().reachability()->statusChanged(status);
        QCoreApplication::processEvents();
    }
    // Counts the posts recorded so far, including those whose reply is still held. The cast is
    // there because server() cannot be called on a const object.
    int uploads() const { return int(const_cast<AutoBackupTest *>(this)->server().requestsTo(QStringLiteral("/uptrack")).size()); }
};

TEST_F(AutoBackupTest, WifiOnlyKeepsTracksOffMobileDataAndSwitchingItOffStartsThem)
{
    acceptBackups();
    SettingManager::defaultManager().setTrackWifiBackupOnly(true);
    // Set before start() and without a signal, so the helper has to look at the network by itself
    // when it starts.
    setNetwork(InternetReachability::ReachableViaWWAN);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("commute"), 7)->trackInfo();
    helper().start();
    // Lets queued events and background work finish before counting. Without this the zero below
    // could pass merely because an upload had not yet been sent.
    QCoreApplication::processEvents();
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(uploads(), 0) << "mobile data with Wi-Fi only on";
    EXPECT_EQ(storedState(info), TrackBackUpManager::kStateNone);

    // Nothing but the setting changes here: no network signal and no second start(). The upload
    // that follows must therefore come from the helper reacting to the setting.
    SettingManager::defaultManager().setTrackWifiBackupOnly(false);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp)) << "off allows mobile data and starts";
    EXPECT_EQ(uploads(), 1);
}

TEST_F(AutoBackupTest, SwitchingWifiOnlyOffNeverStopsARunningBackup)
{
    // The held reply freezes the upload in its running state until releaseHeld(), so the setting
    // can be switched in the middle of it.
    server().route("POST", QStringLiteral("/uptrack"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 31}}).held();
    });
    // No network is set in this test, so it relies on the fixture's initial network being one that
    // Wi-Fi only allows.
    SettingManager::defaultManager().setTrackWifiBackupOnly(true);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("on wifi"), 7)->trackInfo();
    helper().start();
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));

    SettingManager::defaultManager().setTrackWifiBackupOnly(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(storedState(info), TrackBackUpManager::kStateRunning);
    server().releaseHeld();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    // Still one post: a backup that was stopped and started again would also end as backed up, but
    // would have posted twice.
    EXPECT_EQ(uploads(), 1);
}

TEST_F(AutoBackupTest, LeavingWifiStopsTracksThatMayNotUseMobileDataAndWifiStartsThemAgain)
{
    SettingManager::defaultManager().setTrackWifiBackupOnly(true);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("leaving home"), 7)->trackInfo();
    const std::shared_ptr<Cloud> cloud = serveCloud(info);
    cloud->nextId = 32;
    // Holds the answer only; the fake cloud has already handled the post and created the track by
    // the time the network changes.
    cloud->shapeReply = [](HttpResponse reply) { return reply.held(); };
    helper().start();
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));

    networkBecomes(InternetReachability::ReachableViaWWAN);
    EXPECT_EQ(storedState(info), TrackBackUpManager::kStateNone);
    // The answer arrives after the backup was stopped. It must not move the track to backed up, so
    // events and background queues are drained before the state is read again.
    server().releaseHeld();
    QCoreApplication::processEvents();
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(storedState(info), TrackBackUpManager::kStateNone) << "the stopped request's answer is ignored";

    // The server had made the track before the request was stopped: it is not posted again.
    cloud->shapeReply = {};
    // Replies are no longer held, so the second run can finish as soon as Wi-Fi returns.
    networkBecomes(InternetReachability::ReachableViaWiFi);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    // Id 32 was given out during the stopped request. Finding it on the stored row, with one post
    // and one cloud track, shows that the second run took over the existing server track.
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 32);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1);
    EXPECT_EQ(cloud->tracks.size(), 1);
}

TEST_F(AutoBackupTest, OnlyOwnFinishedUnbackedTracksAreAddedAndTurningItOffResetsThem)
{
    // Holding the first upload keeps the other eligible track waiting behind it, which makes both
    // the running and the queued state visible at once.
    server().route("POST", QStringLiteral("/uptrack"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 70}}).held();
    });
    // The second argument is the owner: 7 is the logged-in account, 0 is no one and 99 is another
    // account. Tracks of 7 and of 0 are expected to be taken.
    const KorvaTrackInfoPtr own = storedTrack(QStringLiteral("own"), 7, {}, 0)->trackInfo();
    const KorvaTrackInfoPtr nobodys = storedTrack(QStringLiteral("nobody's"), 0, {}, 10)->trackInfo();
    const KorvaTrackInfoPtr theirs = storedTrack(QStringLiteral("theirs"), 99, {}, 20)->trackInfo();
    const KorvaTrackInfoPtr failed = storedTrack(QStringLiteral("failed"), 7, {}, 30)->trackInfo();
    failed->setTrackBackUpMarkStatus(TrackBackUpManager::kStateFailed);
    // The mark is changed on the object first and then saved, since the helper must find it in the
    // store when it starts.
    EXPECT_TRUE(store()->saveTrackRecord(failed));
    const KorvaTrackInfoPtr recording = storedTrack(QStringLiteral("recording"), 7, {}, 40)->trackInfo();
    recording->setIsRecording(true);
    EXPECT_TRUE(store()->saveTrackRecord(recording));

    helper().start();
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    // Which of the two goes first is not fixed, so the test asks for one running and one queued in
    // either order.
    const QList<qint8> states{storedState(own), storedState(nobodys)};
    EXPECT_TRUE(states.contains(TrackBackUpManager::kStateRunning));
    EXPECT_TRUE(states.contains(TrackBackUpManager::kStateQueued));
    EXPECT_EQ(storedState(theirs), TrackBackUpManager::kStateNone);
    EXPECT_EQ(storedState(failed), TrackBackUpManager::kStateFailed) << "a failed track waits for the user";
    EXPECT_EQ(storedState(recording), TrackBackUpManager::kStateNone);

    // Switching off clears the running, the queued and the failed mark alike, so no track keeps a
    // state that belonged to automatic backup.
    SettingManager::defaultManager().setTrackAutoBackup(false);
    QCoreApplication::processEvents();
    for (const auto &info : {own, nobodys, failed})
        EXPECT_EQ(storedState(info), TrackBackUpManager::kStateNone);
}

TEST_F(AutoBackupTest, AMemoryWarningLeavesBackupsRunning)
{
    server().route("POST", QStringLiteral("/uptrack"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 80}}).held();
    });
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("kept"), 7)->trackInfo();
    helper().start();
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    // Sent while the upload is held open, so a handler that cancelled running work would show up
    // as a changed state.
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    QCoreApplication::processEvents();
    EXPECT_EQ(storedState(info), TrackBackUpManager::kStateRunning);
    server().releaseHeld();
    EXPECT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
}

// Steps fetched for one account and uploaded for another never cross.
TEST_F(AutoBackupTest, StepsOfTwoAccountsAreSyncedWithoutMixing)
{
    // With noon on 1 June as now, the first window reaches back to midnight on 30 May, so the
    // pieces of 31 May lie inside it.
    platform::Clock::setNow(QDateTime(QDate(2016, 6, 1), QTime(12, 0), Qt::UTC));
    server().route("GET", QStringLiteral("/reqStepIds"), [](const HttpRequestRecord &r) {
        // The reply depends on the user alone, not on the window's times. Any window asked for
        // account 7 names the same two ids, yet each piece may be stored just once.
        const bool seven = r.queryValue(QStringLiteral("userId")) == QStringLiteral("7");
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", seven ? QVariantList{501, 502} : QVariantList{}}});
    });
    server().route("GET", QStringLiteral("/reqStepPieces"), [](const HttpRequestRecord &) {
        QVariantList pieces;
        for (qint64 id : {501, 502}) {
            // The id sets the minute: 501 starts at 08:01 and 502 at 08:02. The two pieces overlap
            // but have different start times.
            const qint64 start = QDateTime(QDate(2016, 5, 31), QTime(8, int(id - 500)), Qt::UTC).toMSecsSinceEpoch();
            pieces.append(QVariantMap{{"startTime", start}, {"endTime", start + 600000}, {"step", 900},
                                      {"distance", 600.0}, {"caloria", 30.0}, {"totalTime", 600000}, {"serverId", id}});
        }
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"stepPieces", pieces}});
    });
    QList<QVariant> uploaded;
    server().route("POST", QStringLiteral("/uploadSteps"), [&](const HttpRequestRecord &r) {
        // Collects pieces from all upload requests, so the size checked later covers the whole
        // sync. The pieces are added before the id is formed: one piece gives id 901.
        uploaded += r.json().toMap().value(QStringLiteral("pieces")).toList();
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", QVariantList{900 + uploaded.size()}}});
    });

    helper().fetchStepDataFromCloud(std::nullopt, 7);
    // The walk has to be over before the login changes, so that the upload part starts with
    // account 7's pieces already stored.
    ASSERT_TRUE(eventually([&] { return !helper().isStepDownloading(); }, 20000));
    auto steps = QXStepDataManager::manager();
    EXPECT_EQ(steps->countByServerid(501), 1u);
    EXPECT_EQ(steps->countByServerid(502), 1u);

    // The other account's own walk, counted after it logged in.
    logIn(8);
    auto walk = QXStepObject::create();
    walk->setStartTime(QDateTime(QDate(2016, 6, 1), QTime(9, 0), Qt::UTC));
    walk->setEndTime(QDateTime(QDate(2016, 6, 1), QTime(9, 20), Qt::UTC));
    walk->setStepCount(1500);
    walk->setOwnerId(8);
    EXPECT_TRUE(steps->saveStepInfo(walk));
    bool done = false;
    // Account 7's downloaded pieces are in the same store at this point. Uploading by store
    // content without regard to owner would send more than the one walk.
    helper().tryUploadAllUnBackupStepData([&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    ASSERT_EQ(uploaded.size(), 1) << "only account 8's own piece went up";
    EXPECT_EQ(uploaded.first().toMap().value(QStringLiteral("step")).toLongLong(), 1500);
    EXPECT_TRUE(steps->allNeedBackStepInfo(7).isEmpty()) << "account 7's pieces came from the cloud";

    // Logged out nothing goes, and the caller still hears an answer.
    logOut();
    // Starts at -1, which is neither a server id nor the 0 expected for a piece without one. No
    // events are processed before the check, so the callback must run before the call returns.
    qint64 answered = -1;
    helper().tryBackupStepData(walk, [&](qint64 id) { answered = id; });
    EXPECT_EQ(answered, walk->serverId() > 0 ? walk->serverId() : 0);
}

// A window whose reply fails is no empty window: the walk stops there instead of asking for
// every earlier window at once, and the next trigger walks again.
TEST_F(AutoBackupTest, AFailingStepWalkStopsAndTheNextTriggerStartsAgain)
{
    platform::Clock::setNow(QDateTime(QDate(2016, 6, 1), QTime(12, 0), Qt::UTC));
    struct Case
    {
        const char *why;
        bool idsFail;
    };
    for (const Case &c : {Case{"the ids query fails", true}, Case{"the pieces download fails", false}}) {
        // The request count starts from zero for each case, so it can be compared directly with
        // the trigger number.
        server().clearRequests();
        server().route("GET", QStringLiteral("/reqStepIds"), [c](const HttpRequestRecord &) {
            return c.idsFail ? HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502)
                             : HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", QVariantList{601}}});
        });
        server().route("GET", QStringLiteral("/reqStepPieces"), [](const HttpRequestRecord &) {
            return HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502);
        });
        for (int trigger = 1; trigger <= 2; ++trigger) {
            helper().fetchStepDataFromCloud(std::nullopt, 7);
            ASSERT_TRUE(eventually([&] { return !helper().isStepDownloading(); }, 20000)) << c.why;
            // A full walk from 1 June 2016 to the first day would take eight windows: the first
            // one, plus seven for the remaining 20 days and some hours. A failing window must
            // leave the count at 1, then 2.
            EXPECT_EQ(server().requestsTo(QStringLiteral("/reqStepIds")).size(), trigger)
                << c.why << ": one window per trigger, not the whole walk";
        }
    }
}

// Over an empty cloud the walk goes back to the service's first day in windows of three days,
// one request after the other, however far today lies from that day; a sign-out stops it where
// it is, and the next login walks again.
TEST_F(AutoBackupTest, AWalkOverAnEmptyCloudReachesTheFirstDayAndASignOutStopsIt)
{
    const QDateTime now(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC);
    platform::Clock::setNow(now);
    int asked = 0;
    int holdAt = 0;
    bool fails = false;
    server().route("GET", QStringLiteral("/reqStepIds"), [&](const HttpRequestRecord &) {
        if (fails)
            return HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502);
        const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", QVariantList{}}});
        // The counter is raised before the comparison, so it starts at 1 and a holdAt of 0 holds
        // nothing. With 5, the fifth query is the one left open.
        return ++asked == holdAt ? reply.held() : reply;
    });
    const auto windowOf = [](const HttpRequestRecord &request) {
        return std::pair(request.queryValue(QStringLiteral("startTime")).value_or(QString()).toLongLong(),
                         request.queryValue(QStringLiteral("endTime")).value_or(QString()).toLongLong());
    };
    constexpr qint64 kDay = 86400000;
    constexpr qint64 kFloor = AutoBackupHelper::kStepFloorMs;

    helper().fetchStepDataFromCloud(std::nullopt, 7);
    ASSERT_TRUE(eventually([&] { return !helper().isStepDownloading(); }, 180000));
    const QList<HttpRequestRecord> walk = server().requestsTo(QStringLiteral("/reqStepIds"));
    // The first window covers today and the two days before it, counted from local midnight, which
    // is why the date is taken in local time.
    const qint64 firstBegin = QDateTime(now.toLocalTime().date(), QTime(0, 0)).toMSecsSinceEpoch() - 2 * kDay;
    // One first window plus the rest rounded up to whole three-day steps. In UTC, 30 December 2026
    // lies about 3886.3 days after the first day, which gives 1296 more windows, 1297 in all.
    const qsizetype windows = 1 + (firstBegin - kFloor + 3 * kDay - 1) / (3 * kDay);
    ASSERT_GT(windows, 1000);
    ASSERT_EQ(walk.size(), windows) << "every window down to the first day, none after it";
    // Queries are widened by one second on both sides of the window, hence the 1000 taken off the
    // start and added to the end.
    EXPECT_EQ(windowOf(walk.first()), std::pair(firstBegin - 1000, now.toMSecsSinceEpoch() + 1000));
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const auto [begin, end] = windowOf(walk.at(i));
        // The earlier query began one second before its window and this one ends one second after
        // the same instant, so the two overlap by 2000 ms.
        ASSERT_EQ(end, windowOf(walk.at(i - 1)).first + 2000) << "window " << i << " goes on where the last began";
        // Taking 1000 off the queried end gives the window's real end. The start lies three days
        // earlier but is cut off at the first day, so the last window may be shorter.
        ASSERT_EQ(begin, std::max(end - 1000 - 3 * kDay, kFloor) - 1000) << "window " << i;
    }
    EXPECT_EQ(windowOf(walk.last()).first, kFloor - 1000) << "the last window starts at 2016-05-10 00:00 (UTC+8)";
    // The window before the last has not reached the first day yet, so the floor is asked for
    // exactly once.
    EXPECT_GT(windowOf(walk.at(walk.size() - 2)).first, kFloor - 1000);

    // A sign-out during the next walk ends it at its running window.
    server().clearRequests();
    asked = 0;
    holdAt = 5;
    helper().fetchStepDataFromCloud(std::nullopt, 7);
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    logOut();
    platform::NotificationCenter::defaultCenter().post(kDidFinishSignOutBusinessHandleNote);
    // The download flag has to drop while the fifth reply is still held, so the sign-out itself
    // ends the walk, not the reply.
    ASSERT_TRUE(eventually([&] { return !helper().isStepDownloading(); }));
    server().releaseHeld();
    // Gives the late reply several rounds to be delivered; if it were still acted on, a sixth
    // query would be recorded.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(server().requestsTo(QStringLiteral("/reqStepIds")).size(), 5) << "nothing is asked after the sign-out";

    // The stopped walk is over: the next login's walk starts (and ends at its failing window).
    logIn(7);
    server().clearRequests();
    // A failing reply ends the new walk after one window, which is enough to see where it begins.
    fails = true;
    helper().fetchStepDataFromCloud(std::nullopt, 7);
    ASSERT_TRUE(eventually([&] { return !helper().isStepDownloading(); }));
    ASSERT_EQ(server().requestsTo(QStringLiteral("/reqStepIds")).size(), 1);
    // The new walk begins at the newest window again and does not resume where the stopped one
    // was.
    EXPECT_EQ(windowOf(server().requestsTo(QStringLiteral("/reqStepIds")).first()).first, firstBegin - 1000);
}

// A track the user deleted from the cloud stays on the device only until the user backs it up
// again, whichever way: from then on automatic backup keeps it in step after each edit.
TEST_F(AutoBackupTest, ATrackDeletedFromTheCloudGoesUpAgainOnceTheUserBacksItUpAnyWay)
{
    struct Deletes : QObject, TrackAssistObjectDelegate
    {
        int answers = 0;
        void deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &) override { ++answers; }
    } deletes;
    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 0}});
    acceptBackups(300);
    // The list logic gets its surroundings as functions, so the test can use the real store and
    // backup manager while fixing the user to 7 and the network to online.
    LocalTrackListLogic::Services services;
    services.store = [] { return TrackDataManager::manager(); };
    services.backups = &TrackBackUpManager::sharedInstance();
    services.loggedInUserId = [] { return qint64(7); };
    services.isOnline = [] { return true; };
    LocalTrackListLogic list(services);
    struct Way
    {
        const char *why;
        std::function<void(const KorvaTrackInfoPtr &)> backUp;
    };
    const Way ways[] = {
        {"the local list", [&](const KorvaTrackInfoPtr &row) {
             EXPECT_EQ(list.backUpTracks({row}), LocalTrackListLogic::BackupRequest::Started);
         }},
        {"a track choice screen", [&](const KorvaTrackInfoPtr &row) {
             // Goes straight to the backup manager without the list logic, so the manager has to
             // lift the block left by the deletion on this path too.
             TrackBackUpManager::backUpTrackData(store()->trackDataForTrack(row), {}, {}, true);
         }},
    };
    // Reads the row afresh from the store, because the upload and the deletion change stored
    // values such as the track id after info was fetched.
    const auto row = [&](const KorvaTrackInfoPtr &info) { return store()->trackFromURIRepresentation(info->storeID()); };
    for (const Way &way : ways) {
        const KorvaTrackInfoPtr info = storedTrack(QString::fromLatin1(way.why), 7)->trackInfo();
        TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
        ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp)) << way.why;
        TrackAssistObject request(&deletes);
        // The counter runs on across both ways, so the wait compares with its value just before
        // this request.
        const int answered = deletes.answers;
        request.deleteTracks({row(info)->trackId()});
        ASSERT_TRUE(eventually([&] { return deletes.answers == answered + 1; })) << way.why;
        ASSERT_EQ(storedState(info), TrackBackUpManager::kStateNone) << way.why;
        const int posts = uploads();

        helper().start();
        QCoreApplication::processEvents();
        platform::Dispatch::waitForGlobalQueues();
        // An own, finished track with no backup state would normally be picked up by start(). No
        // new post means the deletion is remembered separately from that state.
        EXPECT_EQ(uploads(), posts) << way.why << ": deleted on purpose, not put back";
        EXPECT_EQ(storedState(info), TrackBackUpManager::kStateNone) << way.why;

        way.backUp(row(info));
        ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp)) << way.why;
        EXPECT_EQ(uploads(), posts + 1) << way.why;

        // An edit resets the backup; the editor's save hands the track to automatic backup.
        const KorvaTrackInfoPtr edited = row(info);
        edited->setTrackBackUpMarkStatus(TrackBackUpManager::kStateNone);
        ASSERT_TRUE(store()->saveTrackRecord(edited));
        helper().tryBackupTrack(edited);
        EXPECT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp)) << way.why << ": kept in step again";
        // One post for the user's backup and one for the edit, so automatic backup has taken up
        // the track again.
        EXPECT_EQ(uploads(), posts + 2) << way.why;
    }
}

} // namespace
