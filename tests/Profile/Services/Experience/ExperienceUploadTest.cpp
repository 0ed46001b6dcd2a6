/*
 * Tests how experience records travel from the store to the server and what each answer does to
 * them, and how the handler earns points and drives the medal flag. A grant saves a record and
 * starts an upload; the answer marks the records as sent, sets them aside as refused, or leaves
 * them waiting for the next upload. Held replies let a test act while an upload is still
 * unanswered. The handler is shared and keeps state between calls, so tests wait with settle()
 * before they change the clock, the routes or the expected counts.
 */
#include "Profile/Services/Experience/ExperienceTestFixture.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"

#include <QCoreApplication>

using namespace experience_test;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Tries to grant 3 points for a new interest point, at most 15 a day, and reports whether they
// were granted. The tests use it as the shortest way to get one new record together with its
// upload.
bool awardPoint()
{
    return ExperienceAward::award(ExperienceType::kNewInterestPoint, 0, 0, ExperienceAward::Cap::Type,
                                  ExperienceAward::upTo(3, 15));
}

} // namespace

TEST_F(ExperienceTest, UploadIsTheFormPostOfTheParts)
{
    logIn(21);
    server().routeJson("POST", kUpload, ok());
    auto s = store();
    // Saved first and also earlier in time than the second record, so it leads the upload. It has
    // a value of 0 and an odd 123 milliseconds, and both must reach the server unchanged.
    const ExperiInfoPtr a = record(1015, 0, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC), 21, 4);
    const ExperiInfoPtr b = record(1008, 3, m_noon, 21, 0, (qint64(1) << 33) + 1);
    ASSERT_TRUE(s->saveExp(a));
    ASSERT_TRUE(s->saveExp(b));
    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    ASSERT_TRUE(waitUntil([&] { return s->unUploadExpsWithUserId(21).isEmpty(); }));

    const QList<HttpRequestRecord> uploads = server().requestsTo(kUpload);
    ASSERT_EQ(uploads.size(), 1);
    const HttpRequestRecord &request = uploads.first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_TRUE(request.header("content-type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_TRUE(request.body.startsWith("expInfos = %5B%7B%22")) << "blanks around '=', brackets, braces and quotes encoded";
    // The prefix "expInfos = " is 11 characters long, so the part from there on is the encoded
    // JSON alone.
    EXPECT_FALSE(request.body.mid(11).contains('{') || request.body.mid(11).contains(':')
                 || request.body.mid(11).contains(',') || request.body.mid(11).contains('"'));
    // The account's parameters travel in the query, apart from the records in the body.
    EXPECT_EQ(request.queryValue("userId"), QStringLiteral("21"));
    EXPECT_EQ(request.queryValue("authCode"), QStringLiteral("code-21"));
    EXPECT_EQ(request.queryValue("authType"), QStringLiteral("1"));
    EXPECT_EQ(request.queryValue("p_terminalType"), QStringLiteral("3"));

    const QVariantList sent = sentRecords(request);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).toMap(), a->getDictionaryWithSelf()) << "the store's order, the records' wire forms";
    EXPECT_EQ(sent.at(1).toMap().value("targetId").toLongLong(), (qint64(1) << 33) + 1);
    EXPECT_EQ(sent.at(0).toMap().value("time").toLongLong(), 1'700'000'000'123);
}

TEST_F(ExperienceTest, RecordsOfAnUploadUnderWayStayOutOfTheNextAndOnlySentOnesAreMarked)
{
    logIn(22);
    // The server takes the request but keeps its reply back, so the upload stays under way until
    // releaseHeld.
    server().route("POST", kUpload, [](const HttpRequestRecord &) { return HttpResponse::json(ok()).held(); });
    ASSERT_TRUE(awardPoint());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    ASSERT_TRUE(awardPoint()) << "saved while the first upload waits for its answer";
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }));
    // Both records are waiting in the store, but each already belongs to an unanswered upload, so
    // this call must find nothing to send.
    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    QCoreApplication::processEvents();

    const QList<HttpRequestRecord> uploads = server().requestsTo(kUpload);
    ASSERT_EQ(uploads.size(), 2) << "nothing left to send a third time";
    EXPECT_EQ(sentRecords(uploads.at(0)).size(), 1);
    EXPECT_EQ(sentRecords(uploads.at(1)).size(), 1) << "the second carries only the second record";

    // Lets one reply go; the other upload stays open, and so its record must remain unsent in the
    // store.
    server().releaseHeld(1);
    ASSERT_TRUE(waitUntil([&] { return store()->unUploadExpsWithUserId(22).size() == 1; }))
        << "the first answer marks exactly what it carried";
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return store()->unUploadExpsWithUserId(22).isEmpty(); }));
    EXPECT_EQ(rowsOf(ExperienceType::kNewInterestPoint, 22), 2) << "marking updates rows, never adds any";
}

TEST_F(ExperienceTest, AFailedUploadMarksNothingAndIsResentWithoutDoubles)
{
    struct Case { HttpResponse reply; bool refused; const char *why; };
    // Refused means that the server judged the record itself. A bad session, a server in trouble
    // or an unreadable reply says nothing about the record, so it must be tried again.
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", "bad"}}), true, "the server refused the values"},
        {HttpResponse::json(QVariantMap{{"errCode", "-1"}}), true, "errCode read as an integer"},
        {HttpResponse::json(QVariantMap{{"errCode", 1113}, {"errMsg", "您的登录已经失效，请重新登录"}}), false,
         "a refusal of the session, not of the record"},
        {HttpResponse::json(QVariantMap{{"errCode", 8800}}), false, "an expired login"},
        {HttpResponse::json(QVariantMap{{"errCode", 503}, {"errMsg", "服务器繁忙"}}), false, "the server is unwell"},
        {HttpResponse::text("busy", "text/plain", 503), false, "no usable answer"},
    };
    qint64 uid = 30;
    for (const Case &c : cases) {
        // Each case gets its own user, so neither the daily cap nor leftover records carry over
        // from one case to the next.
        ++uid;
        logIn(uid);
        server().clearRequests();
        // The reply is copied into the handler, so it does not depend on the loop's current case.
        server().route("POST", kUpload, [reply = c.reply](const HttpRequestRecord &) { return reply; });
        ASSERT_TRUE(awardPoint()) << c.why;
        ASSERT_TRUE(settle()) << c.why;
        EXPECT_EQ(server().requestsTo(kUpload).size(), 1) << c.why;
        EXPECT_EQ(store()->unUploadExpsWithUserId(uid).size(), c.refused ? 0 : 1) << c.why << ": a refused record is set aside";

        // A week later the purge keeps only what the server never saw.
        platform::Clock::advance(8 * 86400);
        EXPECT_TRUE(store()->removeExpsBeforeSomeTime(platform::Clock::now().addSecs(-604800)));
        EXPECT_EQ(rowsOf(ExperienceType::kNewInterestPoint, uid), c.refused ? 0 : 1) << c.why;
        // Set back to the fixture's day for the next case and for the upload after the loop.
        platform::Clock::setNow(m_noon);
    }

    // The record only a failed connection held back goes with the next upload, once.
    server().routeJson("POST", kUpload, ok());
    server().clearRequests();
    // uid is still that of the last case, the 503 text reply, so one record is waiting when this
    // grant adds the second.
    ASSERT_TRUE(awardPoint());
    ASSERT_TRUE(waitUntil([&] { return store()->unUploadExpsWithUserId(uid).isEmpty(); }));
    int carried = 0;
    for (const HttpRequestRecord &request : server().requestsTo(kUpload))
        carried += int(sentRecords(request).size());
    EXPECT_EQ(carried, 2) << "the held-back record and the new one, each once";
    EXPECT_EQ(rowsOf(ExperienceType::kNewInterestPoint, uid), 2);
}

// One bad record must not block the others for good. After a refused batch the handler sends the
// records singly, which shows which of them the server objects to.
TEST_F(ExperienceTest, ARefusedBatchIsSentRecordByRecordAndOnlyTheRefusedOneIsSetAside)
{
    logIn(41);
    // The server refuses every upload that carries a record of type 1002.
    server().route("POST", kUpload, [](const HttpRequestRecord &request) {
        return HttpResponse::json(sentTypes(request).contains(1002) ? QVariantMap{{"errCode", 3}, {"errMsg", "bad"}} : ok());
    });
    auto s = store();
    for (qint64 type : {1001, 1002, 1003})
        ASSERT_TRUE(s->saveExp(record(type, 3, m_noon, 41)));
    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    ASSERT_TRUE(settle());
    QList<QList<qint64>> carried;
    for (const HttpRequestRecord &request : server().requestsTo(kUpload))
        carried.append(sentTypes(request));
    // Four requests: the whole batch, refused because it holds 1002, then each record alone in the
    // same order. Only {1002} is refused again, so it alone is set aside.
    EXPECT_EQ(carried, (QList<QList<qint64>>{{1001, 1002, 1003}, {1001}, {1002}, {1003}}));
    EXPECT_TRUE(s->unUploadExpsWithUserId(41).isEmpty()) << "two sent, the refused one set aside";
    EXPECT_EQ(rowsOf(1002, 41), 1) << "kept until the purge";

    // Later records no longer ride with the refused one.
    server().clearRequests();
    ASSERT_TRUE(s->saveExp(record(1004, 3, m_noon, 41)));
    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    ASSERT_TRUE(settle());
    ASSERT_EQ(server().requestsTo(kUpload).size(), 1);
    EXPECT_EQ(sentTypes(server().requestsTo(kUpload).first()), QList<qint64>{1004});
    EXPECT_TRUE(s->unUploadExpsWithUserId(41).isEmpty());

    // A connection lost on the way stops the round: the rest waits, unjudged.
    server().clearRequests();
    std::atomic<int> calls{0};
    server().route("POST", kUpload, [&calls](const HttpRequestRecord &) {
        // The first request, the batch of two, is refused; the second, the first record on its
        // own, meets a 503. That is no judgement, so the handler must stop there and not go on to
        // the last record.
        return ++calls == 1 ? HttpResponse::json(QVariantMap{{"errCode", 3}}) : HttpResponse::text("busy", "text/plain", 503);
    });
    ASSERT_TRUE(s->saveExp(record(1005, 3, m_noon, 41)));
    ASSERT_TRUE(s->saveExp(record(1006, 3, m_noon, 41)));
    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server().requestsTo(kUpload).size(), 2) << "the batch, then the first record alone";
    // Being part of a refused batch is not enough to be set aside: both 1005 and 1006 still wait.
    EXPECT_EQ(s->unUploadExpsWithUserId(41).size(), 2);
}

TEST_F(ExperienceTest, AnUploadAnsweredAfterLogoutTouchesNoOtherAccount)
{
    logIn(41);
    server().route("POST", kUpload, [](const HttpRequestRecord &) { return HttpResponse::json(ok()).held(); });
    ASSERT_TRUE(awardPoint());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // The handler is released and the cached data dropped while the reply is still held, so the
    // answer arrives when user 42 is already logged in.
    LevelAchievementHandle::releaseSharedInstance();
    DataBaseManager::clearUserDataCache();
    logIn(42);
    server().releaseHeld();
    ASSERT_TRUE(settle());
    // Now store() is that of user 42, so both ids are looked up there: the late answer must not
    // have written the old record into it under either one.
    EXPECT_EQ(rowsOf(ExperienceType::kNewInterestPoint, 41) + rowsOf(ExperienceType::kNewInterestPoint, 42), 0)
        << "the late answer adds no row to the next account's store";
    logIn(41);
    EXPECT_EQ(store()->unUploadExpsWithUserId(41).size(), 1) << "the first account's record waits in its own store";
}

// ---- the handler's own grants

TEST_F(ExperienceTest, SharesEarnFivePerTypeAndDayAndAreAlwaysRecorded)
{
    logIn(51);
    server().routeJson("POST", kUpload, ok());
    LevelAchievementHandle &handler = LevelAchievementHandle::sharedInstance();
    // Platforms 0, 4 and 6 become the subTypes 4, 3 and -1. The last has no share target, yet the
    // share still earns its points.
    handler.addExpForShareWithSocialPlatformType(0, ExperienceType::kTrackShare);
    handler.addExpForShareWithSocialPlatformType(4, ExperienceType::kTrackShare);
    handler.addExpForShareWithSocialPlatformType(6, ExperienceType::kFeedShare);
    EXPECT_EQ(today(ExperienceType::kTrackShare, 51), 5) << "the second share of the day earns 0";
    EXPECT_EQ(rowsOf(ExperienceType::kTrackShare, 51), 2) << "but is recorded";
    // The five points stay with the platform shared to first; the second platform's record holds
    // 0, so the type's sum for the day remains 5.
    EXPECT_EQ(today(ExperienceType::kTrackShare, 51, 4), 5) << "Sina Weibo is subType 4";
    EXPECT_EQ(today(ExperienceType::kTrackShare, 51, 3), 0) << "QQ's share is kept with 0";
    // Asking with -1 sums over all subTypes, which includes the share stored for the unknown
    // platform.
    EXPECT_EQ(today(ExperienceType::kFeedShare, 51, -1), 5) << "another type has its own five";
    EXPECT_EQ(store()->countOfExpForType(ExperienceType::kFeedShare, dayStart(), dayEnd(), 51), 1);

    ASSERT_TRUE(settle()) << "the day's uploads answered before the clock moves";
    platform::Clock::advance(86400);
    // dayStart() and dayEnd() are worked out from m_noon, so without this line today() would still
    // add up the day before.
    m_noon = platform::Clock::now();
    handler.addExpForShareWithSocialPlatformType(1, ExperienceType::kTrackShare);
    EXPECT_EQ(today(ExperienceType::kTrackShare, 51), 5) << "a new day, five again";
    EXPECT_TRUE(settle());
}

TEST_F(ExperienceTest, ComposedFeedPostsEarnTenUpToFiftyADay)
{
    logIn(52);
    server().routeJson("POST", kUpload, ok());
    QXDynamicIssueManager::linkExperienceGrants(); // as start-up does
    LevelAchievementHandle::sharedInstance().prepareForHandle();
    // Prepared twice on purpose: a second subscription would grant twice for each post, and the
    // cap would be reached after three of them.
    LevelAchievementHandle::sharedInstance().prepareForHandle();
    auto &center = platform::NotificationCenter::defaultCenter();
    const auto post = std::make_shared<DynamicInfo>();
    // The second value tells whether the user composed the post; with false no record may be made,
    // not even one with 0 points.
    center.post(DynamicIssueSuccessNote{post, false});
    EXPECT_EQ(rowsOf(ExperienceType::kFeedPost, 52), 0) << "posts the system made earn nothing";
    // Five posts of 10 points reach the cap of 50. Unlike a share beyond its cap, the sixth post
    // leaves no row.
    for (int i = 0; i < 6; ++i)
        center.post(DynamicIssueSuccessNote{post, true});
    EXPECT_EQ(rowsOf(ExperienceType::kFeedPost, 52), 5) << "one subscription however often prepared; the sixth earns nothing";
    EXPECT_EQ(today(ExperienceType::kFeedPost, 52), 50);
    EXPECT_TRUE(settle());
    EXPECT_TRUE(store()->unUploadExpsWithUserId(52).isEmpty()) << "each grant went up";
}

// ---- the me tab's medal flag

TEST_F(ExperienceTest, TheHasNewAnswerSetsTheFlagAndAnErrorLeavesIt)
{
    logIn(61);
    int redraws = 0;
    // The first hook redraws the dot, the second hides it; here the second is left empty.
    LevelAchievementHandle::setBadgeHooks({[&] { ++redraws; }, {}});
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey);

    struct Case { HttpResponse reply; bool before; bool want; bool redrawn; const char *why; };
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"hasNewAchieve", true}}), false, true, true, "a medal waits"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}}), true, false, true, "no hasNewAchieve: none"},
        {HttpResponse::json(QVariantMap{{"errCode", 5}, {"hasNewAchieve", false}}), true, true, false,
         "an error reply answered nothing"},
        {HttpResponse::text("down", "text/plain", 500), true, true, false, "no reply"},
    };
    for (const Case &c : cases) {
        // The flag starts from a known value in each case; where an error must leave it alone it
        // starts as true, so a wrongly cleared flag would show.
        defaults.setBool(c.before, key);
        redraws = 0;
        server().clearRequests();
        server().route("GET", kHasNew, [reply = c.reply](const HttpRequestRecord &) { return reply; });
        LevelAchievementHandle::sharedInstance().addArchivementBadgeAtMe();
        ASSERT_TRUE(settle()) << c.why;
        ASSERT_EQ(server().requestsTo(kHasNew).size(), 1) << c.why;
        EXPECT_EQ(defaults.boolForKey(key), c.want) << c.why;
        EXPECT_EQ(redraws, c.redrawn ? 1 : 0) << c.why;
    }
    // The requests were cleared before each case, so this is the one request of the last case.
    const HttpRequestRecord asked = server().requestsTo(kHasNew).first();
    EXPECT_EQ(asked.queryValue("userId"), QStringLiteral("61"));
    EXPECT_FALSE(asked.queryValue("p_terminalType")) << "the auth parameters only";
}

// Walks the handler through a session: heartbeats until its first redraw, a login, a logout and
// its release. The counters run on through these steps, so each expected number includes the
// earlier ones.
TEST_F(ExperienceTest, LogInLogOutAndTheHeartbeatDriveTheDot)
{
    logIn(62);
    server().routeJson("POST", kUpload, ok());
    server().routeJson("GET", kHasNew, QVariantMap{{"errCode", 0}, {"hasNewAchieve", true}});
    int redraws = 0, hides = 0;
    LevelAchievementHandle::setBadgeHooks({[&] { ++redraws; }, [&] { ++hides; }});
    LevelAchievementHandle &handler = LevelAchievementHandle::sharedInstance();
    handler.prepareForHandle();
    auto &center = platform::NotificationCenter::defaultCenter();

    for (int beat = 1; beat <= 8; ++beat)
        center.post(kHeartBeatNote);
    EXPECT_EQ(redraws, 0);
    center.post(kHeartBeatNote);
    EXPECT_EQ(redraws, 1) << "the ninth beat redraws";
    for (int beat = 0; beat < 5; ++beat)
        center.post(kHeartBeatNote);
    EXPECT_EQ(redraws, 1) << "and ends the subscription";
    // The count stops at 9 although 14 beats were posted, because the handler no longer listens
    // after the ninth.
    EXPECT_EQ(handler.checkBadgeTimeCount(), 9);

    // Saved straight into the store, so no grant starts an upload and the record waits until the
    // login note.
    ASSERT_TRUE(store()->saveExp(record(1, 10, m_noon, 62)));
    center.post(kDidFinishLogBusinessHandleNote);
    // The second redraw comes from the server's answer about new medals; the first was the ninth
    // heartbeat's.
    ASSERT_TRUE(waitUntil([&] { return store()->unUploadExpsWithUserId(62).isEmpty() && redraws == 2; }))
        << "a login sends what waits and asks for the flag";
    const QString key = QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(key));

    center.post(kDidFinishSignOutBusinessHandleNote);
    EXPECT_EQ(hides, 1) << "the dot goes at once";
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(key)) << "the flag stays for the next check";

    LevelAchievementHandle::releaseSharedInstance();
    center.post(kDidFinishSignOutBusinessHandleNote);
    EXPECT_EQ(hides, 1) << "a released handler observes nothing";
    // Asking for the shared instance after its release makes a new one, whose count starts again
    // at 0.
    EXPECT_EQ(LevelAchievementHandle::sharedInstance().checkBadgeTimeCount(), 0) << "the next one is fresh";
}

// The server takes the records but the store refuses to mark them: they stay waiting, on disk
// and in memory, and go with the next upload; a refused setting-aside leaves them waiting too.
TEST_F(ExperienceTest, MarksTheStoreRefusesLeaveTheRecordsWaiting)
{
    logIn(51);
    server().routeJson("POST", kUpload, ok());
    auto s = store();
    const ExperiInfoPtr r = record(1003, 3, m_noon, 51);
    ASSERT_TRUE(s->saveExp(r));
    const platform::StorePtr file = s->persistentStoreCoordinator();
    // The trigger makes the database reject updates only; reading still works, and so would adding
    // rows. The record is therefore saved before the trigger is switched on. The statement runs
    // under the store's lock, as other threads may use the same file.
    const auto refuseUpdates = [&](bool on) {
        std::lock_guard lock(file->lock());
        return file->exec(on ? QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(QLatin1String(ExperiInfoDataManager::kEntityName))
                             : QStringLiteral("DROP TRIGGER refuseUpdate"));
    };
    ASSERT_TRUE(refuseUpdates(true));
    EXPECT_FALSE(s->markUploaded({r}));
    // The flag may change only once the row has been written; if it were set first, this object
    // would count as sent while the store would offer the record again.
    EXPECT_FALSE(r->isUpload) << "memory says what the disk says";
    EXPECT_FALSE(s->markRefused({r}));

    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    ASSERT_TRUE(settle());
    // An accepted record that cannot be marked is not sent again in the same round; it waits for
    // the next call.
    EXPECT_EQ(server().requestsTo(kUpload).size(), 1);
    EXPECT_EQ(s->unUploadExpsWithUserId(51).size(), 1) << "accepted, but not marked: it waits";

    // With the trigger gone the same record goes up a second time and can now be marked. The
    // server gets it twice, but the store still holds one row.
    ASSERT_TRUE(refuseUpdates(false));
    server().clearRequests();
    LevelAchievementHandle::sharedInstance().uploadAllUnUploadExpreience();
    ASSERT_TRUE(settle());
    ASSERT_EQ(server().requestsTo(kUpload).size(), 1);
    EXPECT_EQ(sentRecords(server().requestsTo(kUpload).first()).size(), 1);
    EXPECT_TRUE(s->unUploadExpsWithUserId(51).isEmpty());
    EXPECT_EQ(rowsOf(1003, 51), 1);
}
