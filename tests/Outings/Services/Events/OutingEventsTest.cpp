/*
 * Runs event records, their store and their exchange with the server against a loopback HTTP
 * server. The helpers build an event in the server's form and read it into a record; the shared
 * manager then saves, merges or deletes it and posts notes, which a collector gathers. Who is
 * logged in at the time decides which rows a call sees, so the order of logging in and saving
 * matters throughout. Server work ends in callbacks, which the tests wait for before they look at
 * the store. Questions to the user are answered by a presenter that replies at once.
 */
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/Store.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusedTable.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <tuple>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

const QString kSync = QStringLiteral("/activity/reqMyActivityInfo");
const QString kDelete = QStringLiteral("/activity/deleteSignInRecord");
const QString kGroupSign = QStringLiteral("/activity/reqGroupSignInfo");

// Builds a sign-in point in the server's form. Without a time the signInTime key is left out
// altogether, which is a different input from the explicit 0 that one test passes by hand. The
// latitude has more digits than single precision can hold, so the reading test can see the
// rounding.
QVariantMap point(qint64 id, qint64 signInMs = 0)
{
    QVariantMap p{{"hisPointId", id}, {"name", QStringLiteral("CP%1").arg(id)}, {"latitude", 30.123456789},
                  {"longitude", 120.5}, {"ranking", signInMs ? 3 : 0}, {"distanceToFirstPoint", int(id * 1000)}};
    if (signInMs)
        p.insert("signInTime", signInMs);
    return p;
}

// The start time ends in 999 ms to show how fractions of a second are treated. `stamp` becomes
// activityUpdateTime, by which the newer of two copies is told, and group 2 gets the name "G2",
// which the question texts repeat.
QVariantMap eventDict(qint64 id, qint64 group, qint64 stamp, const QVariantList &points = {},
                      const QString &name = QStringLiteral("Ridge run"))
{
    return {{"activityId", id},         {"activityName", name},
            {"startGmtTime", 1'700'000'000'999LL}, {"endGmtTime", 1'700'086'400'000LL},
            {"activityGroup", QStringLiteral("G%1").arg(group)}, {"groupId", group},
            {"trackId", 9},             {"activityUpdateTime", stamp},
            {"points", points},         {"isVolunteer", "0"},
            {"eventType", 2}};
}

KROutdoorActivityInfoPtr event(qint64 id, qint64 group, qint64 stamp, const QVariantList &points = {})
{
    return KROutdoorActivityInfo::initWithDict(eventDict(id, group, stamp, points));
}

// Counts the store's notes and remembers the events they carried.
struct StoreNotes
{
    // Starts to listen on construction, so a test creates it after its preparatory saves and sees
    // just the notes that follow.
    StoreNotes()
    {
        record<DidAddActivityNote>();
        record<DidUpdateActivityNote>();
        record<DidRemoveActivityNote>();
        record<HasUpdateActivityFromeSeverNote>();
    }
    template <class T>
    void record()
    {
        // The handler holds a pointer to this object, so the object has to stay where it is for as
        // long as it is registered.
        tokens.append(platform::NotificationCenter::defaultCenter().observe<T>([this](const T &note) {
            names.append(T::name());
            events.append(note.event);
        }));
    }
    // Unregisters everything, since a note posted later would otherwise reach a destroyed object
    // through the captured pointer.
    ~StoreNotes()
    {
        for (platform::ObserverToken token : tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
    QList<platform::ObserverToken> tokens;
    QStringList names;
    QList<KROutdoorActivityInfoPtr> events;
};

// Gives each test its directories, a loopback server that the network settings point to, and
// helpers to log in and to answer questions. A test starts with nobody logged in.
class OutingEventsTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        // User 0 is the owner of events saved while nobody is logged in, and some tests save
        // before any login.
        LocalFileManager::createUserDirectoryForUser(0);
        ServerEnvironment::registerDefaultNetworkSetting();
        // The server has to listen before its address is read on the next line, because that
        // address includes the port it got. The value set there then takes precedence over the
        // registered defaults.
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
    }
    void TearDown() override
    {
        // A test may leave the process-wide clock fixed, and the tests after it need the running
        // one.
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    // Switches the account without logging out first, so a test can call it again with another id.
    // It sets no auth code; tests that look at the session header save one and install the network
    // session themselves.
    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }
    static void logOut() { AccountManager::setHasLoggedIn(false); }

    static ActivityManager &manager() { return ActivityManager::sharedManager(); }

    // Answers every question with index and keeps the texts asked.
    void answerQuestionsWith(int index)
    {
        // The reply comes from inside the call that asks, so a question is settled before the
        // manager's method returns. Index 0 answers "否" and 1 answers "是"; a later call replaces
        // the presenter, while the collected texts stay.
        manager().setYesOrNoPresenter([this, index](const QString &message, std::function<void(int)> done) {
            questions.append(message);
            done(index);
        });
    }

    // Sorted so that a comparison doesn't depend on the order of the store. Duplicates are kept,
    // so a surplus row of the same group shows up.
    static QList<qint64> groupsOf(const QList<KROutdoorActivityInfoPtr> &events)
    {
        QList<qint64> groups;
        for (const KROutdoorActivityInfoPtr &e : events)
            groups.append(e->groupId);
        std::sort(groups.begin(), groups.end());
        return groups;
    }

    testing_support::LoopbackHttpServer m_server;
    QStringList questions;
};

} // namespace

// Takes one record through its three forms: read from the server's dictionary, archived and read
// back, and copied. It ends with the going state, which is worked out from the clock.
TEST_F(OutingEventsTest, EventRecordsReadTheServerFormAndKeepTheirArchive)
{
    // The three points cover a real sign-in time, a missing one and an explicit 0; the last two
    // both mean "not signed".
    const KROutdoorActivityInfoPtr e =
        event(11, 7, 5, {point(1, 1'700'000'500'500LL), point(2), QVariantMap{{"hisPointId", 3}, {"signInTime", 0}}});
    EXPECT_EQ(e->startTime, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)) << "999 ms are cut, never carried";
    ASSERT_EQ(e->signPoints.size(), 3);
    EXPECT_EQ(e->signPoints[0]->signTime, QDateTime::fromSecsSinceEpoch(1'700'000'500, Qt::UTC));
    EXPECT_FALSE(e->signPoints[1]->isSigned()) << "no sign-in time";
    EXPECT_FALSE(e->signPoints[2]->isSigned()) << "a sign-in time of 0";
    // The expected value goes through float as well: 30.123456789 rounded to single precision and
    // widened again differs from the double literal.
    EXPECT_EQ(e->signPoints[0]->coordinate.latitude, double(30.123456789f)) << "read at single precision";
    EXPECT_EQ(e->userId(), 0) << "nobody logged in";
    EXPECT_TRUE(event(1, 1, 1, {QVariantMap{}, QVariant()})->signPoints.isEmpty()) << "a list with a null is no list";

    // The server dictionary above supplies none of these four values, so they are set by hand to
    // give the archive and the copy something to keep or drop.
    e->status = 4;
    e->mark = 2;
    e->teamNumber = QStringLiteral("T-3");
    e->trackStoreIDUrl = QUrl(QStringLiteral("x-pendari-store://u/KDTrackInfo/p4"));
    const std::optional<QVariant> back =
        platform::KeyedArchiver::unarchive(platform::KeyedArchiver::archivedData(e->encodeWithCoder()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->toMap().contains(QStringLiteral("endDate")));
    const KROutdoorActivityInfoPtr read = KROutdoorActivityInfo::initWithCoder(back->toMap());
    EXPECT_EQ(read->groupId, 7);
    EXPECT_EQ(read->trackId, 9);
    EXPECT_EQ(read->endTime, e->endTime);
    EXPECT_EQ(read->status, 4u);
    EXPECT_EQ(read->teamNumber, QStringLiteral("T-3"));
    // A text that was never set comes back as a null string and not as an empty one.
    EXPECT_TRUE(read->personalNumber.isNull());
    EXPECT_EQ(read->trackStoreIDUrl, e->trackStoreIDUrl);
    ASSERT_EQ(read->signPoints.size(), 3);
    EXPECT_EQ(read->signPoints[0]->signTime, e->signPoints[0]->signTime);
    EXPECT_EQ(read->signPoints[0]->pointID, 1);

    // The copy takes over names and numbers but starts without points, status or mark. Code that
    // needs the sign-ins has to keep the original.
    const KROutdoorActivityInfoPtr copy = e->copyWithZone();
    EXPECT_TRUE(copy->signPoints.isEmpty());
    EXPECT_EQ(copy->status, 0u);
    EXPECT_EQ(copy->mark, 0u);
    EXPECT_EQ(copy->name, e->name);
    EXPECT_EQ(copy->teamNumber, e->teamNumber);
    EXPECT_EQ(e->signPoints.size(), 3) << "the original keeps its points";

    struct Going { qint64 startOffset, endOffset; qint8 want; const char *why; };
    // Offsets are in seconds from a fixed clock. Both ends belong to the running time: with 0 and
    // 0 the event starts and ends at this very moment and still counts as running.
    const Going cases[] = {
        {-3600, 3600, KROutdoorActivityRunning, "between start and end"},
        {-7200, -1, KROutdoorActivityEnded, "ended a second ago"},
        {1, 3600, KROutdoorActivityNotStarted, "starts in a second"},
        {0, 0, KROutdoorActivityRunning, "at exactly its start and end"},
    };
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    platform::Clock::setNow(now);
    for (const Going &c : cases) {
        e->startTime = now.addSecs(c.startOffset);
        e->endTime = now.addSecs(c.endOffset);
        EXPECT_EQ(e->activityGoingStatue(), c.want) << c.why;
    }
}

// Covers the life of a stored record: the first save adds it, the second updates it, a search
// returns the same object, and the deletion removes it. Each change of the store posts its own
// note.
TEST_F(OutingEventsTest, TheStoreSharesItsRecordsAndTellsOfWhatItStored)
{
    logIn(77);
    StoreNotes notes;
    const KROutdoorActivityInfoPtr e = event(1, 2, 3, {point(1)});
    e->teamName = QStringLiteral("Hawks");
    ASSERT_TRUE(manager().saveOutdoorActivity(e));
    // The first save fills in the storeID of the object passed in, which ties it to its row for
    // the later update and deletion.
    ASSERT_TRUE(e->storeID);
    e->teamName.clear(); // a record without a team name keeps the stored one
    ASSERT_TRUE(manager().saveOutdoorActivity(e));
    EXPECT_EQ(notes.names, (QStringList{kDidAddActivityNotification, kDidUpdateActivityNotification}));
    EXPECT_EQ(notes.events.value(0), e) << "the note carries the event";

    const KROutdoorActivityInfoPtr found = manager().activityInfoOfID(1, 2);
    // Compares pointers, not content: the search hands out the very object that was saved, so a
    // change made through one holder is visible to the others.
    EXPECT_EQ(found, e) << "a row is one shared record";
    // Reads the row beneath the record. The object's team name is empty by now, so "Hawks" can
    // have come from nowhere but the stored row.
    const platform::ManagedObjectPtr row = ActivityDataManager::manager()->dbActivityOfId(1, 2, 77);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("teamName")).toString(), QStringLiteral("Hawks"));
    EXPECT_EQ(row->value(QStringLiteral("userId")).toLongLong(), 77);

    // Running within a threshold, bounds included.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    struct Window { qint64 start, end; bool listed; const char *why; };
    // With a threshold of 600 s an event is listed if it starts no later than t + 600 and ends no
    // earlier than t - 600. A start at 600 is in and 601 is out; an end at -600 is in and -601 is
    // out.
    const Window windows[] = {
        {600, 7200, true, "starts exactly threshold after t"},
        {601, 7200, false, "starts later than that"},
        {-7200, -600, true, "ended exactly threshold before t"},
        {-7200, -601, false, "ended earlier than that"},
    };
    qint64 id = 100;
    for (const Window &w : windows) {
        const KROutdoorActivityInfoPtr timed = event(id++, 1, 1);
        timed->startTime = t.addSecs(w.start);
        timed->endTime = t.addSecs(w.end);
        ASSERT_TRUE(manager().saveOutdoorActivity(timed));
        const QList<KROutdoorActivityInfoPtr> running = manager().getActivitiesOnGoingAtTime(t, 600, 0);
        EXPECT_EQ(running.contains(timed), w.listed) << w.why;
        // Removed before the next round, so the store holds one timed event at a time.
        EXPECT_TRUE(manager().deleteOutdoorActivity(timed));
    }

    notes.names.clear();
    // This object has the event and group of the stored one but was never saved itself. The call
    // returns true and leaves the stored row alone, which the deletion of `e` below still finds.
    EXPECT_TRUE(manager().deleteOutdoorActivity(event(1, 2, 3))); // never stored
    EXPECT_TRUE(notes.names.isEmpty()) << "a record never stored deletes nothing and posts nothing";
    EXPECT_TRUE(manager().deleteOutdoorActivity(e));
    EXPECT_EQ(notes.names, QStringList{kDidRemoveinfoOfActivitykNotification});
    EXPECT_FALSE(manager().activityInfoOfID(1, 2));
}

// A note promises that the store holds the change, so a save that fails must return false and post
// nothing, for a new row as well as for an existing one.
TEST_F(OutingEventsTest, AFailedSavePostsNothing)
{
    logIn(77);
    const KROutdoorActivityInfoPtr stored = event(1, 2, 3);
    ASSERT_TRUE(manager().saveOutdoorActivity(stored));
    // The store file refuses every further write.
    const platform::StorePtr file = DataBaseManager::persistentStoreCoordinatorWithType(DataBaseManager::SharedStore);
    ASSERT_TRUE(file);
    {
        // Statements run directly on the store need its lock. The block gives it back before the
        // manager saves again.
        std::lock_guard lock(file->lock());
        // RAISE(ABORT) makes SQLite fail the statement that fired the trigger. Inserts and updates
        // need a trigger each, as the two saves below take different routes.
        ASSERT_TRUE(file->exec(QStringLiteral("CREATE TRIGGER refuseInsert BEFORE INSERT ON \"DBOutdoorActivity\" "
                                              "BEGIN SELECT RAISE(ABORT, 'full'); END")));
        ASSERT_TRUE(file->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"DBOutdoorActivity\" "
                                              "BEGIN SELECT RAISE(ABORT, 'full'); END")));
    }
    StoreNotes notes;
    EXPECT_FALSE(manager().saveOutdoorActivity(event(5, 6, 1))) << "a new row";
    // A changed field gives the existing row something to write, so the save meets the update
    // trigger.
    stored->name = QStringLiteral("renamed");
    EXPECT_FALSE(manager().saveOutdoorActivity(stored)) << "an existing row";
    EXPECT_TRUE(notes.names.isEmpty()) << "observers hear of nothing that was not stored";
}

// Runs a full sync with one event of each kind: a signed group the server also knows, an unsigned
// group that a new one replaces, and an event whose stored copy is newer. The second half checks
// an empty store and a reply with an error code.
TEST_F(OutingEventsTest, ASyncMergesSignedGroupsAndReplacesAnotherGroupWithoutSignIns)
{
    logIn(77);
    AccountManager::saveAuthCode(QStringLiteral("00112233445566778899aabbccddeeff"));
    AccountManager::installNetworkSession();
    // The stored side holds event 1 in group 2 with one sign-in, event 1 in group 5 without any,
    // and event 4 with stamp 8.
    const KROutdoorActivityInfoPtr signedGroup = event(1, 2, 3, {point(1, 1'700'000'100'000LL), point(2)});
    signedGroup->status = 4;
    signedGroup->teamNumber = QStringLiteral("T-9");
    ASSERT_TRUE(manager().saveOutdoorActivity(signedGroup));
    ASSERT_TRUE(manager().saveOutdoorActivity(event(1, 5, 3)));
    ASSERT_TRUE(manager().saveOutdoorActivity(event(4, 1, 8)));

    // The server knows group 2 (renamed, its points without sign-ins), a new group 8 of the
    // same event, and an older copy of event 4.
    m_server.routeJson("GET", kSync,
                       QVariantMap{{"errCode", 0},
                                   {"errMsg", "ok"},
                                   {"activityInfo", QVariantList{eventDict(1, 2, 4, {point(1), point(2)}, "Ridge run 2"),
                                                                 eventDict(1, 8, 4), eventDict(4, 1, 7, {}, "old")}}});
    m_server.routeJson("GET", kDelete, QVariantMap{{"errCode", 0}});
    StoreNotes notes;
    std::optional<std::tuple<int, bool, QString>> result;
    manager().updateAllMyActivityInfoFromeSeverWithCompletionBlock(
        [&](int code, bool success, const QString &message) { result = {code, success, message}; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::make_tuple(0, true, QStringLiteral("ok")));

    const QList<HttpRequestRecord> sent = m_server.requestsTo(kSync);
    ASSERT_EQ(sent.size(), 1);
    // Each stored event is sent as event, group and stamp, joined by semicolons: "1,2,3" is event
    // 1, group 2, stamp 3. The order is that of the saves above.
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("localIds")), QStringLiteral("1,2,3;1,5,3;4,1,8")) << "store order";
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("version")), QStringLiteral("1"));
    EXPECT_FALSE(sent[0].queryValue(QStringLiteral("authCode"))) << "the session stays out of the URL";
    EXPECT_EQ(sent[0].header("authCode"), QByteArray("00112233445566778899aabbccddeeff"));
    // Group 8 arrives beside group 2, which has sign-ins, and replaces group 5, which has none,
    // on the server too.
    ASSERT_TRUE(testing_support::waitUntil([&] { return groupsOf(manager().allActivityInfoOfID(1)) == QList<qint64>{2, 8}; }));
    // Looked at after the wait, because the deletion on the server goes on after the sync has
    // reported its result. Group 5 is the one registration given up; the signed group 2 must not
    // be deleted.
    const QList<HttpRequestRecord> deletions = m_server.requestsTo(kDelete);
    ASSERT_EQ(deletions.size(), 1);
    EXPECT_EQ(deletions[0].queryValue(QStringLiteral("groupId")), QStringLiteral("5"));
    EXPECT_EQ(deletions[0].queryValue(QStringLiteral("activityId")), QStringLiteral("1"));
    // The merge takes the name from the server but keeps what the stored copy knew: the sign-in
    // time that the reply lacks, the status and the team number.
    const KROutdoorActivityInfoPtr merged = manager().activityInfoOfID(1, 2);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->name, QStringLiteral("Ridge run 2")) << "the server's content";
    ASSERT_EQ(merged->signPoints.size(), 2);
    EXPECT_EQ(merged->signPoints[0]->signTime, QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC))
        << "the stored sign-in stays";
    EXPECT_EQ(merged->status, 4u) << "the start alert is not shown twice";
    EXPECT_EQ(merged->teamNumber, QStringLiteral("T-9"));
    // The reply has stamp 7 and the store has 8, so the name "old" is not taken.
    EXPECT_EQ(manager().activityInfoOfID(4, 1)->name, QStringLiteral("Ridge run")) << "a newer stored copy wins";
    // Event 4 is counted too, although its stored content was kept.
    EXPECT_EQ(notes.names.count(kHasUpdateActivityFromeSeverNotification), 3) << "one per event of the reply";
    EXPECT_EQ(notes.names.count(kDidRemoveinfoOfActivitykNotification), 1);

    // An empty store sends the null marker; a server error and no server are reported.
    logIn(78);
    m_server.routeJson("GET", kSync, QVariantMap{{"errCode", 12}, {"errMsg", "busy"}});
    // A result left over from the first sync would end the wait below at once.
    result.reset();
    manager().updateAllMyActivityInfoFromeSeverWithCompletionBlock(
        [&](int code, bool success, const QString &message) { result = {code, success, message}; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    // The flag says that the server answered, and the code holds its verdict: 12 with true here,
    // against -404 with false when a request doesn't get through.
    EXPECT_EQ(*result, std::make_tuple(12, true, QStringLiteral("busy")));
    // The server keeps the requests of the first sync as well, so the last one is the one to look
    // at. A missing value and an empty one are both accepted.
    const std::optional<QString> none = m_server.requestsTo(kSync).last().queryValue(QStringLiteral("localIds"));
    EXPECT_TRUE(!none || none->isEmpty()) << "no stored event: the empty value";
}

// A newer request of a path cancels the one in flight: the cancelled caller is answered as a
// transport failure, once, before the live one; whoever joined the cancelled sync waits on the
// live one.
TEST_F(OutingEventsTest, ACancelledReadEndsAsATransportFailureAndASecondDeletionCancelsTheFirst)
{
    logIn(77);
    // A held reply stays on the server until it is released, so the first request is still under
    // way when the second one starts.
    m_server.route("GET", kSync, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", "ok"}}).held();
    });
    using Answer = std::tuple<QString, int, bool, QString>;
    QList<Answer> answers;
    const QString noServer = QStringLiteral("没有连接上服务器，请检查您的网络");
    manager().updateAllMyActivityInfoFromeSeverWithCompletionBlock(
        [&](int code, bool success, const QString &message) { answers.append({"pull", code, success, message}); });
    manager().joinMyActivitySync(
        [&](int code, bool success, const QString &message) { answers.append({"joined", code, success, message}); });
    // Neither call may run its completion before it returns; the answers arrive later through the
    // event loop.
    EXPECT_TRUE(answers.isEmpty()) << "nobody is answered from inside a caller's request";
    manager().updateAllMyActivityInfoFromeSeverWithCompletionBlock(
        [&](int code, bool success, const QString &message) { answers.append({"push", code, success, message}); });
    // The cancelled request may or may not reach the server, so whatever is held is let go
    // until the live one answers.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        m_server.releaseHeld();
        return answers.size() >= 3;
    }));
    // Gives a surplus callback the chance to arrive, so the exact comparison below also catches a
    // caller that is answered twice.
    QCoreApplication::processEvents();
    // "pull" was cancelled and comes first with -404. "joined" waited on that same sync but is not
    // failed with it: it moves to the new one and is answered after "push".
    const QList<Answer> expectedSyncs{{"pull", -404, false, noServer}, {"push", 0, true, "ok"}, {"joined", 0, true, "ok"}};
    EXPECT_EQ(answers, expectedSyncs) << "each caller once; the cancelled one first, as a failure";

    // The signed points of a group: likewise.
    const KROutdoorActivityInfoPtr e = event(1, 2, 3, {point(1, 1'700'000'100'000LL)});
    ASSERT_TRUE(manager().saveOutdoorActivity(e));
    m_server.route("GET", kGroupSign, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"signInPoint", QVariantList{point(1), point(2)}}}).held();
    });
    QList<std::pair<int, int>> pointAnswers;
    // Two identical requests in a row, so the second cancels the first.
    for (int i = 0; i < 2; ++i)
        manager().refreashActivitySignedPointArrayWithActivityInfo(
            e, [&](int code, const std::optional<QList<KRActivitySingPointPtr>> &points, bool, const QString &) {
                // -1 stands for "no list", which keeps a failed request apart from a successful
                // one with an empty list.
                pointAnswers.append({code, points ? int(points->size()) : -1});
            });
    ASSERT_TRUE(testing_support::waitUntil([&] {
        m_server.releaseHeld();
        return pointAnswers.size() >= 2;
    }));
    QCoreApplication::processEvents();
    const QList<std::pair<int, int>> expectedPoints{{-404, -1}, {0, 2}};
    EXPECT_EQ(pointAnswers, expectedPoints);
    // The record passed in is itself updated and now has both points of the reply. Point 1 arrived
    // without a time, so its sign-in comes from the stored copy.
    ASSERT_EQ(e->signPoints.size(), 2);
    EXPECT_TRUE(e->signPoints[0]->isSigned()) << "the stored sign-in time is kept";

    // Two deletions back to back: the second cancels the first, whose row stays.
    ASSERT_TRUE(manager().saveOutdoorActivity(event(1, 5, 3)));
    m_server.route("GET", kDelete, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}}).held();
    });
    QList<std::tuple<qint64, int, bool, QString>> deleted;
    // The group is captured by value, so each answer stays tagged with the deletion it belongs to.
    for (qint64 group : {2, 5})
        manager().deleteActivityMessageInSeverAndLocalWithActivityInfo(
            manager().activityInfoOfID(1, group), [&deleted, group](int code, bool success, const QString &message) {
                deleted.append({group, code, success, message});
            });
    ASSERT_TRUE(testing_support::waitUntil([&] {
        m_server.releaseHeld();
        return deleted.size() >= 2;
    }));
    QCoreApplication::processEvents();
    // Group 2 was asked first and cancelled by the request for group 5, so it ends with -404 and
    // keeps its row, while the row of group 5 is gone.
    const QList<std::tuple<qint64, int, bool, QString>> expected{
        {2, -404, false, QStringLiteral("没有连接上服务器，请检查您的网络")}, {5, 0, true, QString()}};
    EXPECT_EQ(deleted, expected) << "the cancelled deletion ends as a transport failure, each called once";
    EXPECT_EQ(groupsOf(manager().allActivityInfoOfID(1)), QList<qint64>{2}) << "and its row stays";
}

// The server deleted the registration but this device's store refused to (refused rows, a full
// disk): the deletion ends as "删除失败", never as a success, and the event stays; a deletion
// the store takes reports success.
TEST_F(OutingEventsTest, ADeletionTheStoreRefusesIsNeverReportedDone)
{
    logIn(77);
    // The server agrees to every deletion, so a failure reported below can come from nowhere but
    // the local store.
    m_server.route("GET", kDelete, [](const HttpRequestRecord &) { return HttpResponse::json(QVariantMap{{"errCode", 0}}); });
    enum class Refusal { RefusedRows, FullDisk };
    for (const Refusal kind : {Refusal::RefusedRows, Refusal::FullDisk}) {
        const char *why = kind == Refusal::RefusedRows ? "refused rows" : "full disk";
        // Each kind gets a group of its own, so an event left by the first round can't satisfy the
        // checks of the second.
        const qint64 group = kind == Refusal::RefusedRows ? 6 : 7;
        ASSERT_TRUE(manager().saveOutdoorActivity(event(1, group, 3))) << why;
        std::optional<std::tuple<int, bool, QString>> answer;
        {
            // At most one of the two is filled. They lift their restriction when the block ends,
            // so the answer has to be waited for inside it and the second deletion runs against a
            // working store.
            std::optional<testing_support::RefusedTable> refused;
            std::optional<testing_support::FileSizeLimit> full;
            if (kind == Refusal::RefusedRows)
                refused.emplace(ActivityDataManager::manager()->persistentStoreCoordinator(),
                                QString::fromLatin1(ActivityDataManager::kEntityName), testing_support::RefusedTable::Deletes);
            else
                full.emplace(16);
            manager().deleteActivityMessageInSeverAndLocalWithActivityInfo(
                manager().activityInfoOfID(1, group),
                [&answer](int code, bool success, const QString &message) { answer = {code, success, message}; });
            ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); })) << why;
        }
        EXPECT_EQ(*answer, std::make_tuple(int(ActivityManager::kLocalDeletionRefusedCode), false, QStringLiteral("删除失败"))) << why;
        // The row survives the refusal, which is what lets the same deletion be tried again below.
        EXPECT_TRUE(manager().activityInfoOfID(1, group)) << why << ": the event stays";

        // Cleared so that the wait doesn't end on the answer of the refused attempt.
        answer.reset();
        manager().deleteActivityMessageInSeverAndLocalWithActivityInfo(
            manager().activityInfoOfID(1, group),
            [&answer](int code, bool success, const QString &message) { answer = {code, success, message}; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); })) << why;
        EXPECT_EQ(std::get<0>(*answer), 0) << why;
        EXPECT_TRUE(std::get<1>(*answer)) << why;
        EXPECT_FALSE(manager().activityInfoOfID(1, group)) << why;
    }
}

// Walks through the cases of an event arriving for an account that already has it: the same group,
// a new group beside a signed one, a new group beside an unsigned one, and group 0. The first two
// are answered with "否" before any "是".
TEST_F(OutingEventsTest, GroupQuestionsDecideWhatAnArrivingEventChanges)
{
    logIn(77);
    ASSERT_TRUE(manager().saveOutdoorActivity(event(1, 2, 3, {point(1, 1'700'000'100'000LL)})));

    // "否" to the update question leaves the signed group as it is.
    answerQuestionsWith(0);
    manager().saveAndUpdateOutdoorActivity(event(1, 2, 4, {point(1)}), true);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("活动Ridge run G2")));
    // The arriving copy has stamp 4, so a remaining 3 shows that nothing of it was taken.
    EXPECT_EQ(manager().activityInfoOfID(1, 2)->activityUpdateTime, 3);
    EXPECT_TRUE(manager().activityInfoOfID(1, 2)->signPoints[0]->isSigned());

    // A new group beside a signed one is added only on "是"; beside an unsigned one the user
    // may replace it, which deletes that registration on the server too.
    m_server.routeJson("GET", kDelete, QVariantMap{{"errCode", 0}});
    // The answer is still "否", so group 8 is not added. The same call is repeated below with "是",
    // and the two results differ by that answer alone.
    manager().saveAndUpdateOutdoorActivity(event(1, 8, 4), true);
    EXPECT_EQ(groupsOf(manager().allActivityInfoOfID(1)), QList<qint64>{2});
    answerQuestionsWith(1);
    manager().saveAndUpdateOutdoorActivity(event(1, 8, 4), true);
    EXPECT_EQ(groupsOf(manager().allActivityInfoOfID(1)), (QList<qint64>{2, 8}));
    // Group 2 has a sign-in, so the new group joins it, and its registration on the server must
    // stay.
    EXPECT_TRUE(m_server.requestsTo(kDelete).isEmpty());

    ASSERT_TRUE(manager().saveOutdoorActivity(event(3, 1, 1)));
    // Group 1 of event 3 has no sign-ins, so "是" now means replacing it. The old row is gone once
    // the server's reply is in, hence the wait below.
    manager().saveAndUpdateOutdoorActivity(event(3, 4, 2), true);
    EXPECT_TRUE(questions.last().contains(QStringLiteral("替换为")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return groupsOf(manager().allActivityInfoOfID(3)) == QList<qint64>{4}; }));
    ASSERT_EQ(m_server.requestsTo(kDelete).size(), 1);
    EXPECT_EQ(m_server.requestsTo(kDelete)[0].queryValue(QStringLiteral("groupId")), QStringLiteral("1"));

    // A group-0 registration takes part in no group rule.
    const qsizetype asked = questions.size();
    // Event 1 already has groups 2 and 8, yet group 0 is stored beside them without a question.
    manager().saveAndUpdateOutdoorActivity(event(1, 0, 9), true);
    EXPECT_EQ(questions.size(), asked);
    EXPECT_EQ(groupsOf(manager().allActivityInfoOfID(1)), (QList<qint64>{0, 2, 8}));
}

// Events saved while logged out belong to user 0. They are shown to whichever account logs in, but
// change their owner after a "是" and not before.
TEST_F(OutingEventsTest, EventsOfNoAccountAreListedForWhoeverLogsInAndTakenOnlyWhenAgreed)
{
    ASSERT_TRUE(manager().saveOutdoorActivity(event(1, 2, 3)));
    ASSERT_EQ(manager().getAllActivities().size(), 1) << "listed while logged out";

    logIn(77);
    ASSERT_EQ(manager().getAllActivities().size(), 1) << "listed for whoever is logged in";
    EXPECT_EQ(manager().getAllActivities()[0]->userId(), 0) << "still unowned in the store";
    // The two lists differ on purpose: getAllActivities also shows unowned events, whereas this
    // one is limited to the rows of the account, so an unowned event can't trigger a group
    // question.
    EXPECT_TRUE(manager().allActivityInfoOfID(1).isEmpty()) << "the group rules look at the account's rows only";
    EXPECT_EQ(manager().getTempAccountActivity().size(), 1);
    answerQuestionsWith(0);
    manager().boundAtivityToAccount();
    ASSERT_EQ(questions.size(), 1);
    ASSERT_EQ(manager().getAllActivities().size(), 1);
    EXPECT_EQ(manager().getAllActivities()[0]->userId(), 0) << "\"否\" leaves it unowned";
    // Asked by owner, the store confirms that declining wrote nothing.
    EXPECT_EQ(ActivityDataManager::manager()->getAllActivitiesWithUserId(0).size(), 1);

    StoreNotes notes;
    answerQuestionsWith(1);
    manager().boundAtivityToAccount();
    ASSERT_EQ(manager().getAllActivities().size(), 1);
    EXPECT_EQ(manager().getAllActivities()[0]->userId(), 77);
    EXPECT_TRUE(manager().getTempAccountActivity().isEmpty());
    // Taking over an event is an added row for the account plus the removal of the unowned one. A
    // removal note would look like the loss of the event, so the addition is the one note
    // expected.
    EXPECT_EQ(notes.names, QStringList{kDidAddActivityNotification})
        << "the watcher sees it join this account; the unowned row goes quietly once that is stored";

    logOut();
    questions.clear();
    manager().boundAtivityToAccount();
    EXPECT_TRUE(questions.isEmpty()) << "nobody to ask while logged out";
}

// After "否" the unowned rows stay apart from the account: a sync of the same event and group
// gives the account its own row (listed instead of the unowned one, with no question), and the
// unowned row keeps its sign-ins for the next offer.
TEST_F(OutingEventsTest, ASyncAfterDecliningLeavesTheUnownedRowsApart)
{
    // A whole second, because the fractions of the server's times are cut on reading and the value
    // must compare equal later.
    const qint64 signedAt = 1'700'000'100'000;
    // Both events are saved before the login and so belong to user 0.
    ASSERT_TRUE(manager().saveOutdoorActivity(event(1, 2, 3, {point(1, signedAt), point(2)})));
    ASSERT_TRUE(manager().saveOutdoorActivity(event(4, 5, 3, {point(1), point(2)})));
    logIn(77);
    AccountManager::saveAuthCode(QStringLiteral("00112233445566778899aabbccddeeff"));
    AccountManager::installNetworkSession();
    answerQuestionsWith(0);
    manager().boundAtivityToAccount();
    ASSERT_EQ(questions.size(), 1);

    m_server.routeJson("GET", kSync,
                       QVariantMap{{"errCode", 0},
                                   {"activityInfo", QVariantList{eventDict(1, 2, 4, {point(1), point(2)}),
                                                                 eventDict(4, 5, 4, {point(1), point(2)})}}});
    const struct
    {
        const char *why;
    } syncs[] = {{"first sync"}, {"a second sync finds the account's rows"}};
    // The first round creates the account's rows and the second meets them already there; both
    // must leave the unowned rows as they were.
    for (const auto &sync : syncs) {
        std::optional<int> code;
        manager().updateAllMyActivityInfoFromeSeverWithCompletionBlock([&](int c, bool, const QString &) { code = c; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return code.has_value(); })) << sync.why;
        // Still the one question asked before the syncs.
        EXPECT_EQ(questions.size(), 1) << sync.why << ": nothing is taken, so nothing is asked";

        const QList<KROutdoorActivityInfoPtr> listed = manager().getAllActivities();
        // The store now holds four rows, two per event. Where the account has its own row for an
        // event and group, that row hides the unowned one in this list.
        ASSERT_EQ(listed.size(), 2) << sync.why << ": one row per event and group";
        for (const KROutdoorActivityInfoPtr &e : listed) {
            EXPECT_EQ(e->userId(), 77) << sync.why;
            EXPECT_EQ(e->activityUpdateTime, 4) << sync.why;
        }
        const QList<KROutdoorActivityInfoPtr> unowned = manager().getTempAccountActivity();
        ASSERT_EQ(unowned.size(), 2) << sync.why << ": the declined rows stay unowned";
        const auto signedOne = std::find_if(unowned.cbegin(), unowned.cend(), [](const auto &e) { return e->activityID == 1; });
        ASSERT_NE(signedOne, unowned.cend());
        // The reply has stamp 4; the unowned row keeps its 3 and its sign-in.
        EXPECT_EQ((*signedOne)->activityUpdateTime, 3) << sync.why;
        EXPECT_EQ((*signedOne)->signPoints.value(0)->signTime.toMSecsSinceEpoch(), signedAt) << sync.why;
        EXPECT_FALSE(manager().activityInfoOfID(1, 2)->signPoints.value(0)->isSigned())
            << sync.why << ": the sign-in made logged out is not taken without the question";
    }

    // Logged out they are the device's again; the next offer, agreed, brings the sign-in over.
    logOut();
    // With nobody logged in the account's rows drop out of the list and the two unowned ones show
    // again.
    EXPECT_EQ(manager().getAllActivities().size(), 2);
    logIn(77);
    answerQuestionsWith(1);
    manager().boundAtivityToAccount();
    EXPECT_TRUE(manager().getTempAccountActivity().isEmpty());
    ASSERT_EQ(manager().getAllActivities().size(), 2);
    // The account's row was unsigned until now, so this time was merged in from the unowned row.
    EXPECT_EQ(manager().activityInfoOfID(1, 2)->signPoints.value(0)->signTime.toMSecsSinceEpoch(), signedAt);
}

// The account and the logged-out device each hold a copy of the same group, and the sign-in exists
// on the unowned copy alone. Whichever copy is newer, the merged row must have the sign-in, and
// the unowned row may go just when the merged one is stored.
TEST_F(OutingEventsTest, BindingMergesSignInsMadeLoggedOutIntoTheAccountsCopy)
{
    const qint64 signedAt = 1'700'000'100'000;
    struct Case { qint64 accountStamp; const char *why; };
    // The unowned copy has stamp 3, so 9 makes the account's copy the newer one and 1 the older
    // one.
    const Case cases[] = {
        {9, "the account holds a newer copy of the group"},
        {1, "the unowned copy is the newer one"},
    };
    qint64 uid = 80;
    for (const Case &c : cases) {
        // Each round uses another account, 81 and then 82, so it can't find rows of the one
        // before.
        ++uid;
        // Signed in at the first point while logged out; the account has its own copy.
        logOut();
        ASSERT_TRUE(manager().saveOutdoorActivity(event(5, 6, 3, {point(1, signedAt), point(2)}))) << c.why;
        logIn(uid);
        const KROutdoorActivityInfoPtr account = event(5, 6, c.accountStamp, {point(1), point(2)});
        // The owner is set explicitly before the save, which makes this a second row beside the
        // unowned one, as the count of 1 below confirms.
        account->setUserId(uid);
        ASSERT_TRUE(manager().saveOutdoorActivity(account)) << c.why;
        ASSERT_EQ(manager().getTempAccountActivity().size(), 1) << c.why;

        // Created after the preparatory saves, so it holds the notes of the binding alone.
        StoreNotes notes;
        answerQuestionsWith(1);
        manager().boundAtivityToAccount();
        EXPECT_TRUE(manager().getTempAccountActivity().isEmpty()) << c.why;
        ASSERT_EQ(manager().getAllActivities().size(), 1) << c.why;
        const KROutdoorActivityInfoPtr merged = manager().activityInfoOfID(5, 6);
        ASSERT_TRUE(merged) << c.why;
        ASSERT_EQ(merged->signPoints.size(), 2) << c.why;
        EXPECT_EQ(merged->signPoints[0]->signTime.toMSecsSinceEpoch(), signedAt) << c.why << ": the sign-in made logged out";
        EXPECT_FALSE(merged->signPoints[1]->isSigned()) << c.why;
        EXPECT_FALSE(notes.names.contains(kDidRemoveinfoOfActivitykNotification))
            << c.why << ": the watcher keeps the reminder and watch entry of the merged copy";
        // Leaves the store without this event, so the next round starts with its own two copies.
        EXPECT_TRUE(manager().deleteOutdoorActivity(merged));
    }

    // A store that refuses the merged copy leaves the unowned one, sign-ins and all.
    logOut();
    ASSERT_TRUE(manager().saveOutdoorActivity(event(5, 6, 3, {point(1, signedAt)})));
    logIn(++uid);
    const KROutdoorActivityInfoPtr account = event(5, 6, 9, {point(1)});
    account->setUserId(uid);
    ASSERT_TRUE(manager().saveOutdoorActivity(account));
    platform::StorePtr store = ActivityDataManager::manager()->persistentStoreCoordinator();
    {
        // The lock covers the direct statement and is released before the binding, which has to
        // use the same store.
        std::lock_guard lock(store->lock());
        // Refusing updates is enough here: the account already has a row for this group, so
        // merging into it is an update and not an insert.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(QLatin1String(ActivityDataManager::kEntityName))));
    }
    answerQuestionsWith(1);
    manager().boundAtivityToAccount();
    {
        // The trigger is dropped once the binding has returned, so the rows are examined in a
        // store that works normally again.
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
    }
    // Asked by owner, so the account's row for the same group can't hide the unowned one. It must
    // still be there with its sign-in, since it was the sole copy that had it.
    const QList<KROutdoorActivityInfoPtr> left = ActivityDataManager::manager()->getAllActivitiesWithUserId(0);
    ASSERT_EQ(left.size(), 1);
    ASSERT_EQ(left[0]->signPoints.size(), 1);
    EXPECT_TRUE(left[0]->signPoints[0]->isSigned()) << "asked again at the next login";
}
