/*
 * These tests run the outdoor event watcher against a loopback HTTP server, a clock they set
 * themselves and fakes that record what it says, asks and shows. Input reaches the watcher mostly
 * as notifications: location fixes, network changes, foreground returns, reminder taps and
 * logouts. Location and alert effects appear in the recorder at once, while sign-ins travel over
 * HTTP and have to be waited for before ranks are checked. The watcher, the event manager and the
 * notification center are shared instances, so each test logs in and stores its events first, and
 * teardown stops the watcher.
 */
#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Tracks/Services/Backup/DownloadTrackTaskInfo.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/EventProxy/SignForOthersRecordCoreData.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>

#include <algorithm>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// Used both to register the server's route and to look up the requests it recorded, so the two
// cannot drift apart.
const QString kSignIn = QStringLiteral("/activity/signIn");
const QString kBatchSignIn = QStringLiteral("/activity/batchSignIn");
// Every event time and expected reminder date is an offset from this instant. It is a whole
// second, so conversions between seconds and milliseconds lose nothing.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// Checkpoints about 1.1 km apart along a meridian.
QVariantMap pointDict(qint64 id, double latitude)
{
    return {{"hisPointId", id}, {"name", QStringLiteral("CP%1").arg(id)}, {"latitude", latitude}, {"longitude", 120.5}};
}

// The offsets are seconds relative to kNow, and the dictionary carries them as milliseconds. With
// the defaults the event began an hour ago and ends in five hours, so it is running as soon as it
// is stored; a positive startOffset makes one that is still to come.
QVariantMap eventDict(qint64 id, qint64 group, const QVariantList &points, qint64 startOffset = -3600,
                      qint64 endOffset = 18000)
{
    return {{"activityId", id},
            {"activityName", QStringLiteral("Ridge run")},
            {"startGmtTime", kNow.addSecs(startOffset).toMSecsSinceEpoch()},
            {"endGmtTime", kNow.addSecs(endOffset).toMSecsSinceEpoch()},
            {"activityGroup", QStringLiteral("Red")},
            {"groupId", group},
            {"trackId", 0},
            {"activityUpdateTime", 1},
            {"points", points}};
}

// A fix lying northMetres north of the point. One degree of latitude is taken as 111,195 m, so 99
// m becomes about 0.00089 degrees; longitude is untouched because the checkpoints share a
// meridian. The timestamp comes from the test clock, so the fix is as current as everything else
// in the test.
platform::Location fixAt(const KRActivitySingPointPtr &point, double northMetres = 0)
{
    platform::Location fix(point->coordinate.latitude + northMetres / 111'195.0, point->coordinate.longitude);
    fix.setTimestamp(platform::Clock::now());
    return fix;
}

// What the watcher said, asked and showed, with the answers the test gives later.
struct Recorder
{
    // Holds texts in the order spoken. A question to the user is spoken as well as shown, so the
    // same text can appear here and in questions.
    QStringList spoken;
    QStringList alerts;
    QStringList questions;
    // Callbacks of the questions still open, oldest first. A test takes one out and calls it with
    // the chosen button, 0 to decline or 1 to agree. The questions list is not shortened by that,
    // so its size stays a running total of what was asked.
    QList<std::function<void(int)>> pendingAnswers;
    QStringList confirms;
    QList<std::function<void(int)>> pendingConfirms;
    QList<qint64> shownPoints;
    QList<platform::LocalNotification::Request> scheduled;
    QList<platform::LocalNotification::Identifier> cancelled;
    // Counts the requests for a new location, which the fake only notes; fixes come from moveTo
    // instead.
    int refreshes = 0;
};

// Fixture that puts the shared watcher into a known state: own server, frozen time, recorded
// effects. The refuse and noRank lists steer the sign-in route while a test is running.
class OutdoorServiceTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        ServerEnvironment::registerDefaultNetworkSetting();
        ASSERT_TRUE(m_server.listen());
        // Stored after the default network settings are registered and after the server listens,
        // because the URL has to name the port in use. From here on the client's requests go to
        // the loopback server.
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        // Time stands still from here and moves only through Clock::advance, which makes delays
        // and sign times exact.
        platform::Clock::setNow(kNow);
        installFakes();
    }
    void TearDown() override
    {
        // The fakes capture this fixture, so the watcher is stopped while the fixture still
        // exists, and before real time resumes.
        KROutdoorSevice::stopService();
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    // Replaces the watcher's outside effects. It works on the current shared instance, so it has
    // to run again whenever that instance is reset, before the new watcher starts.
    void installFakes()
    {
        KROutdoorSevice::Services &s = watcher().services();
        s.speak = [this](const QString &text) { rec.spoken.append(text); };
        s.alert = [this](const QString &title, const QString &) { rec.alerts.append(title); };
        // The answer is kept rather than given, so a test can look at the state while the question
        // is still open. Calling done here would hide whether the watcher asks twice.
        s.yesOrNo = [this](const QString &title, const QString &, std::function<void(int)> done) {
            rec.questions.append(title);
            rec.pendingAnswers.append(std::move(done));
        };
        s.cancelOrConfirm = [this](const QString &title, const QString &, std::function<void(int)> done) {
            rec.confirms.append(title);
            rec.pendingConfirms.append(std::move(done));
        };
        // Messages go into the same list as alert titles, so tests look in one place for either.
        s.showMessage = [this](const QString &text) { rec.alerts.append(text); };
        s.refreshLocation = [this] { ++rec.refreshes; };
        s.isApplicationActive = [] { return true; };
        s.scheduleReminder = [this](const platform::LocalNotification::Request &request) {
            rec.scheduled.append(request);
            // The identifier is the list size after appending, so ids start at 1: the request at
            // scheduled[0] has id 1, and a cancelled id of 2 means scheduled[1].
            return platform::LocalNotification::Identifier(rec.scheduled.size());
        };
        s.cancelReminder = [this](platform::LocalNotification::Identifier id) { rec.cancelled.append(id); };
        s.showSignedPoint = [this](const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &) {
            rec.shownPoints.append(point->pointID);
        };
        s.downloadTrack = [](const KROutdoorActivityInfoPtr &) {};
        // The event manager asks its own questions, such as whether to bind events of no account.
        // They join the watcher's in the same two lists and are answered the same way.
        ActivityManager::sharedManager().setYesOrNoPresenter([this](const QString &message, std::function<void(int)> done) {
            rec.questions.append(message);
            rec.pendingAnswers.append(std::move(done));
        });
    }

    static KROutdoorSevice &watcher() { return KROutdoorSevice::sharedInstance(); }
    static ActivityManager &manager() { return ActivityManager::sharedManager(); }

    // Saves the user, the code and the logged-in flag together. Calling it again after a logout
    // brings the account back, which the test for events of no account relies on.
    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::saveAuthCode(QStringLiteral("00112233445566778899aabbccddeeff"));
        AccountManager::setHasLoggedIn(true);
    }

    // Returns the manager's object, not the one built from the dictionary. The watcher works on
    // that same object, so a test sees signs, ranks and status changes on it without reloading.
    // The save is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    KROutdoorActivityInfoPtr storeEvent(const QVariantMap &dictionary)
    {
        const KROutdoorActivityInfoPtr event = KROutdoorActivityInfo::initWithDict(dictionary);
        EXPECT_TRUE(manager().saveOutdoorActivity(event));
        return manager().activityInfoOfID(event->activityID, event->groupId);
    }

    // The watcher handles the note before post returns, so tests check signed points and questions
    // right on the next line. Only the server's rank arrives later.
    static void moveTo(const platform::Location &fix)
    {
        platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{fix});
    }

    // Ranks the sign-ins by point: refused while the point's id is in refuse, else ranked
    // with ten times the id; noRank points are accepted without a rank.
    void serveSignIns()
    {
        // The lists are read at each request, so clearing one mid-test changes the next reply.
        // Refusal is checked first and wins for an id in both lists. Point 2 in neither list gets
        // rank 20, which ties each rank to its own point.
        m_server.route("GET", kSignIn, [this](const HttpRequestRecord &request) {
            const qint64 id = request.queryValue(QStringLiteral("signPointId")).value_or(QString()).toLongLong();
            if (refuse.contains(id))
                return HttpResponse::json(QVariantMap{{"errCode", 5}, {"errMsg", "later"}});
            if (noRank.contains(id))
                return HttpResponse::json(QVariantMap{{"errCode", 0}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ranking", id * 10}});
        });
    }

    // Counts the sends of one point, which the total number of requests cannot show when several
    // points are signed. Tests use it to prove that a point was not sent again.
    int signInsOf(qint64 pointId) const
    {
        int count = 0;
        for (const HttpRequestRecord &r : m_server.requestsTo(kSignIn))
            if (r.queryValue(QStringLiteral("signPointId")) == QString::number(pointId))
                ++count;
        return count;
    }

    // Count is the total since the server's list began, not the number of new requests. Reaching
    // it only shows that requests arrived, so the second wait runs events until the client has no
    // open operation and the replies are handled. More requests than count also pass, so exact
    // numbers need signInsOf.
    bool waitForSignIns(int count)
    {
        return testing_support::waitUntil([&] { return m_server.requestsTo(kSignIn).size() >= count; }) &&
               testing_support::waitUntil([&] {
                   QCoreApplication::processEvents();
                   return pendingReplies() == 0;
               });
    }
    int pendingReplies() const
    {
        return HttpClientEngine::shareClientEngine().apiOperationCount();
    }

    testing_support::LoopbackHttpServer m_server;
    Recorder rec;
    QList<qint64> refuse;
    QList<qint64> noRank;
};

} // namespace

TEST_F(OutdoorServiceTest, AWalkThroughAnEventSignsItsPointsInRouteOrder)
{
    logIn(77);
    serveSignIns();
    // Point 3 is refused from the start, so the walk leaves one sign-in that exists on the device
    // only.
    refuse = {3};
    const KROutdoorActivityInfoPtr event = storeEvent(eventDict(
        1, 2, {pointDict(1, 30.00), pointDict(2, 30.01), pointDict(3, 30.02), pointDict(4, 30.03)}));
    watcher().startService();
    // Equality of the shared pointers shows that the watcher holds the very object the test looks
    // at.
    ASSERT_EQ(watcher().getOnGoingActivitys(), QList<KROutdoorActivityInfoPtr>{event});
    EXPECT_TRUE(watcher().hasSigningActivity()) << "location has to stay on";
    const auto points = event->signPoints;
    int signedNotes = 0;
    platform::NotificationCenter::defaultCenter().observe<SignedActivityPointNote>(
        &m_server, [&](const SignedActivityPointNote &note) {
            EXPECT_TRUE(note.event && note.event->activityID == 1);
            ++signedNotes;
        });

    // The end point with nothing signed, and a point just out of reach, sign nothing.
    moveTo(fixAt(points[3]));
    // This fix at 100.5 m and the later one at 99 m enclose the reach of a point. The next
    // checkpoint is over a kilometre away and cannot interfere.
    moveTo(fixAt(points[0], 100.5));
    EXPECT_FALSE(points[3]->isSigned()) << "the end needs a signed point besides the start";
    EXPECT_FALSE(points[0]->isSigned()) << "100 m is out of reach";

    // Ahead of the start: asked once; after "否" the point is neither asked about nor signed
    // again while the start stays unsigned, however often the user leaves and comes back.
    moveTo(fixAt(points[1]));
    const QString question = QStringLiteral("你未在起点签到，是否在 CP2 进行签到");
    ASSERT_EQ(rec.questions, QStringList{question});
    EXPECT_EQ(rec.spoken, QStringList{question});
    moveTo(fixAt(points[1], 10));
    EXPECT_EQ(rec.questions.size(), 1) << "an open question is not asked again";
    // Declines. Taking the callback out leaves the list empty, so a further question would show up
    // as a new entry.
    rec.pendingAnswers.takeFirst()(0);
    moveTo(fixAt(points[1], 20));
    EXPECT_EQ(rec.questions.size(), 1) << "not asked again while the user stays";
    EXPECT_FALSE(points[1]->isSigned());
    // Going 500 m away leaves the point's reach and the next fix enters it again. Two trips show
    // that leaving does not clear the refusal.
    for (int trip = 0; trip < 2; ++trip) {
        moveTo(fixAt(points[1], 500));
        moveTo(fixAt(points[1]));
    }
    EXPECT_EQ(rec.questions.size(), 1) << "not asked again on return";
    EXPECT_FALSE(points[1]->isSigned()) << "nor signed";
    // A new watcher starts with an empty ignore list.
    watcher().startService();
    moveTo(fixAt(points[1]));
    EXPECT_EQ(rec.questions.size(), 2) << "asked again by a restarted watcher";
    // Answered so that no question stays open when the start is signed next.
    rec.pendingAnswers.takeFirst()(0);

    // The start, then the points in order; the server ranks them.
    platform::Clock::advance(60);
    moveTo(fixAt(points[0], 99));
    // The sign time is the clock's at the fix, one minute after kNow. The same value is expected
    // in the request's gmtTime at the end of the test.
    EXPECT_EQ(points[0]->signTime, kNow.addSecs(60));
    moveTo(fixAt(points[1]));
    // The user declined this point twice, yet it is signed now: the refusal counts only while the
    // start is unsigned.
    ASSERT_TRUE(points[1]->isSigned()) << "once the start is signed, no question";
    EXPECT_EQ(rec.questions.size(), 2);
    moveTo(fixAt(points[2]));
    ASSERT_TRUE(waitForSignIns(3));
    EXPECT_EQ(points[0]->signRank, 10u);
    EXPECT_EQ(points[1]->signRank, 20u);
    // A refusal takes back nothing on the device: the point stays signed and rank 0 marks it as
    // unconfirmed.
    EXPECT_EQ(points[2]->signRank, 0u) << "refused: signed on the device only";
    EXPECT_TRUE(points[2]->isSigned());
    EXPECT_TRUE(rec.spoken.contains(QStringLiteral("你已经完成CP1的签到")));
    // Sorted because the replies may come in any order. Three signs and two ranks make five
    // entries; point 3 appears once because it got no rank.
    QList<qint64> shown = rec.shownPoints;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QList<qint64>{1, 1, 2, 2, 3})) << "shown, and shown again with its rank";

    // The end closes the walk; the finish comes 5 s later.
    moveTo(fixAt(points[3]));
    ASSERT_TRUE(points[3]->isSigned());
    const QString finish = QStringLiteral("恭喜，您已经完成了'Ridge run-Red'所有签到点的签到");
    // Checked before the clock moves, to show that the finish message waits for its delay and does
    // not come with the last sign.
    EXPECT_FALSE(rec.alerts.contains(finish));
    platform::Clock::advance(5);
    EXPECT_TRUE(rec.alerts.contains(finish));
    EXPECT_EQ(rec.spoken.last(), finish);
    ASSERT_TRUE(waitForSignIns(4));

    // The refused one is held back, then sent again once the server takes it.
    refuse.clear();
    // Restarted from zero so that only notes from the re-send are counted, not those of the walk
    // itself.
    signedNotes = 0;
    platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::ReachableViaWiFi});
    QCoreApplication::processEvents();
    // The one request is the original send. Only five seconds have passed since the refusal, less
    // than the first retry delay.
    EXPECT_EQ(signInsOf(3), 1) << "too soon after the refusal";
    platform::Clock::advance(KROutdoorSevice::kFirstRetryDelay);
    platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::ReachableViaWWAN});
    // Four sends from the walk plus the one re-send make five.
    ASSERT_TRUE(waitForSignIns(5));
    EXPECT_EQ(points[2]->signRank, 30u);
    EXPECT_EQ(signedNotes, 1) << "the re-send that brought a rank is announced";
    EXPECT_EQ(signInsOf(1), 1) << "ranked sign-ins are not sent again";

    // What the store holds is what was walked.
    const KROutdoorActivityInfoPtr stored = ActivityDataManager::manager()->activityInfoOfID(1, 2, 77);
    ASSERT_TRUE(stored);
    EXPECT_EQ(KROutdoorSevice::getOnlyLocalSignedPoints(true, stored).size(), 0);
    const HttpRequestRecord first = m_server.requestsTo(kSignIn).first();
    // The request carries the time of signing in milliseconds, not the time of sending, so a late
    // re-send keeps the true moment.
    EXPECT_EQ(first.queryValue(QStringLiteral("gmtTime")), QString::number(kNow.addSecs(60).toMSecsSinceEpoch()));
    EXPECT_EQ(first.queryValue(QStringLiteral("groupId")), QStringLiteral("2"));
    EXPECT_EQ(first.queryValue(QStringLiteral("activityId")), QStringLiteral("1"));
}

TEST_F(OutdoorServiceTest, OnePointEventsAndTwoPointsInOneFixAreSigned)
{
    logIn(77);
    serveSignIns();
    // This event, the automatic one and the coming one have their point at the same place. One fix
    // reaches all three, so the differences in the result come from the event's settings alone.
    const KROutdoorActivityInfoPtr single = storeEvent(eventDict(5, 1, {pointDict(51, 31.0)}));
    // Start and first point 60 m apart: one fix reaches both.
    const KROutdoorActivityInfoPtr close =
        storeEvent(eventDict(6, 1, {pointDict(61, 32.0), pointDict(62, 32.00054), pointDict(63, 32.05)}));
    // Built in a lambda because autoSign is not among the keys eventDict sets.
    const KROutdoorActivityInfoPtr automatic = storeEvent([] {
        QVariantMap d = eventDict(7, 1, {pointDict(71, 31.0)});
        d.insert("autoSign", 1);
        return d;
    }());
    // Starts ten minutes after kNow, so it is known to the watcher but not yet open for signing.
    const KROutdoorActivityInfoPtr coming = storeEvent(eventDict(8, 1, {pointDict(81, 31.0)}, 600, 7200));
    watcher().startService();

    // In the background the sign-in stays on the device until a trigger sends it.
    watcher().services().isApplicationActive = [] { return false; };
    moveTo(fixAt(single->signPoints[0]));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_server.requestsTo(kSignIn).isEmpty());
    watcher().services().isApplicationActive = [] { return true; };
    platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::ReachableViaWWAN});
    // Just one request: neither the automatic nor the coming event added a sign-in of its own.
    ASSERT_TRUE(waitForSignIns(1));
    EXPECT_TRUE(single->signPoints[0]->isSigned()) << "its only point is its start";
    EXPECT_FALSE(automatic->signPoints[0]->isSigned()) << "signed by the event itself";
    EXPECT_FALSE(coming->signPoints[0]->isSigned()) << "not started";
    // 0.00054 degrees are about 60 m, so a fix 30 m north of the start lies about 30 m from both
    // points. The third point is over 5 km away and stays unsigned.
    moveTo(fixAt(close->signPoints[0], 30));
    EXPECT_TRUE(close->signPoints[0]->isSigned());
    EXPECT_TRUE(close->signPoints[1]->isSigned()) << "the start counts as signed within the same fix";
    EXPECT_EQ(close->signPoints[0]->signTime, close->signPoints[1]->signTime);
    ASSERT_TRUE(waitForSignIns(3));
    EXPECT_EQ(single->signPoints[0]->signRank, 510u);
    // Both sign-ins are under way together, so a reply matched to the wrong point would swap 610
    // and 620.
    EXPECT_EQ(close->signPoints[0]->signRank, 610u) << "each reply ranks its own point";
    EXPECT_EQ(close->signPoints[1]->signRank, 620u);
    EXPECT_TRUE(rec.questions.isEmpty());

    // The progress card's nodes: start, intermediate, end; a one-point event has none.
    const QList<SignNodeModelPtr> nodes = KROutdoorSevice::signNodesFromPoints(close->signPoints);
    ASSERT_EQ(nodes.size(), 3);
    // The node types follow the position in the route: 0 for the start, 1 in between, 2 for the
    // end.
    EXPECT_EQ((QList<unsigned>{nodes[0]->nodeType, nodes[1]->nodeType, nodes[2]->nodeType}), (QList<unsigned>{0, 1, 2}));
    EXPECT_EQ(nodes[1]->rangking, 620u);
    // Nodes hold seconds, while the requests carry milliseconds. The unsigned end has time 0.
    EXPECT_EQ(nodes[1]->time, close->signPoints[1]->signTime.toSecsSinceEpoch());
    EXPECT_EQ(nodes[2]->time, 0);
    EXPECT_TRUE(KROutdoorSevice::signNodesFromPoints(single->signPoints).isEmpty());
}

TEST_F(OutdoorServiceTest, ReSendsBackOffAndStopAtTheLimit)
{
    logIn(77);
    serveSignIns();
    refuse = {11};
    const KROutdoorActivityInfoPtr event = storeEvent(eventDict(9, 3, {pointDict(11, 33.0), pointDict(13, 33.05)}));
    watcher().startService();
    moveTo(fixAt(event->signPoints[0]));
    ASSERT_TRUE(waitForSignIns(1));

    // Follows the wait expected before the next try: the first delay, then double after each
    // refusal, up to kMaxRetryDelay. It must be raised in step with the watcher, or the check for
    // sending too early fails.
    double delay = KROutdoorSevice::kFirstRetryDelay;
    for (int attempt = 2; attempt <= KROutdoorSevice::kMaxSignInAttempts; ++attempt) {
        // Checked twice per round: this call comes before the wait is over and must send nothing,
        // the one after the advance must send exactly one.
        watcher().checkActivitySignInPoint();
        QCoreApplication::processEvents();
        ASSERT_EQ(signInsOf(11), attempt - 1) << "held back before its time, attempt " << attempt;
        platform::Clock::advance(delay);
        delay = std::min(delay * 2, KROutdoorSevice::kMaxRetryDelay);
        watcher().checkActivitySignInPoint();
        ASSERT_TRUE(waitForSignIns(attempt));
        ASSERT_EQ(signInsOf(11), attempt);
    }
    // Twice the longest wait rules out the delay as the reason for silence, so only the limit on
    // attempts can hold the point back.
    platform::Clock::advance(KROutdoorSevice::kMaxRetryDelay * 2);
    watcher().checkActivitySignInPoint();
    QCoreApplication::processEvents();
    EXPECT_EQ(signInsOf(11), KROutdoorSevice::kMaxSignInAttempts) << "given up after the limit";

    // The sign-in list's pull asks anyway.
    refuse.clear();
    // This request from the user passes over both the delay and the limit, which gives one send
    // more than the limit allows.
    platform::NotificationCenter::defaultCenter().post(kNeedCheckActivitySignInPointNotification);
    ASSERT_TRUE(waitForSignIns(KROutdoorSevice::kMaxSignInAttempts + 1));
    EXPECT_EQ(event->signPoints[0]->signRank, 110u);
}

// A reply of "errCode" 0 without a "ranking" leaves the point unconfirmed: its rank stays 0
// (the list shows "---") and it goes again at every trigger until the server ranks it.
TEST_F(OutdoorServiceTest, ASignInAcceptedWithoutARankIsSentAgainUntilRanked)
{
    logIn(77);
    serveSignIns();
    noRank = {11};
    const KROutdoorActivityInfoPtr event = storeEvent(eventDict(9, 3, {pointDict(11, 33.0), pointDict(13, 33.05)}));
    watcher().startService();
    moveTo(fixAt(event->signPoints[0]));
    ASSERT_TRUE(waitForSignIns(1));
    EXPECT_EQ(event->signPoints[0]->signRank, 0u);
    // Signed but without a rank counts as local only, so the point is still among those to send.
    EXPECT_EQ(KROutdoorSevice::getOnlyLocalSignedPoints(true, event), QList<KRActivitySingPointPtr>{event->signPoints[0]});

    // Network changes right after each other: no back-off holds an unranked acceptance.
    for (int trigger = 2; trigger <= 3; ++trigger) {
        // The clock is not moved between the triggers, so any wait after an unranked reply would
        // make the second or third send fail to come.
        platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::ReachableViaWiFi});
        ASSERT_TRUE(waitForSignIns(trigger)) << "trigger " << trigger;
    }
    EXPECT_EQ(watcher().failedSignInAttempts(9, 11), 0) << "an acceptance is no refusal";

    noRank.clear();
    int signedNotes = 0;
    // Registered only now, so the note from the first signing is not counted and the single one
    // expected comes from the rank.
    platform::NotificationCenter::defaultCenter().observe<SignedActivityPointNote>(
        &m_server, [&](const SignedActivityPointNote &) { ++signedNotes; });
    watcher().checkActivitySignInPoint();
    ASSERT_TRUE(waitForSignIns(4));
    EXPECT_EQ(event->signPoints[0]->signRank, 110u);
    EXPECT_EQ(signedNotes, 1);
    const KROutdoorActivityInfoPtr stored = ActivityDataManager::manager()->activityInfoOfID(9, 3, 77);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(KROutdoorSevice::getOnlyLocalSignedPoints(true, stored).isEmpty());
    watcher().checkActivitySignInPoint();
    // Lets queued work run, so that a request wrongly started by the last check could still be
    // noticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(signInsOf(11), 4) << "ranked: not sent again";
}

// A sign-in that does not get through is sent at every trigger, however often; the server's
// refusals are counted with the point and still hold it back after a restart.
TEST_F(OutdoorServiceTest, OnlyRefusalsCountAndTheirCountOutlivesTheWatcher)
{
    logIn(77);
    // The route captures this flag by reference, so setting it to true later changes the replies
    // from a gateway error to a refusal by the server itself.
    bool reachable = false;
    m_server.route("GET", kSignIn, [&](const HttpRequestRecord &request) {
        if (!reachable)
            return HttpResponse::text("<html>gateway</html>", "text/html", 502);
        const qint64 id = request.queryValue(QStringLiteral("signPointId")).value_or(QString()).toLongLong();
        return HttpResponse::json(QVariantMap{{"errCode", 5}, {"errMsg", "later"}, {"id", id}});
    });
    const KROutdoorActivityInfoPtr event = storeEvent(eventDict(9, 3, {pointDict(11, 33.0), pointDict(12, 33.05)}));
    watcher().startService();
    moveTo(fixAt(event->signPoints[0]));
    ASSERT_TRUE(waitForSignIns(1));
    // Goes past the limit on refusals without moving the clock. Neither the limit nor a delay may
    // apply to sends that got no valid answer.
    for (int trigger = 2; trigger <= KROutdoorSevice::kMaxSignInAttempts + 4; ++trigger) {
        watcher().checkActivitySignInPoint();
        ASSERT_TRUE(waitForSignIns(trigger)) << "offline tries never run out, trigger " << trigger;
    }
    EXPECT_EQ(watcher().failedSignInAttempts(9, 11), 0);

    reachable = true;
    // Running total of sign-in requests. Each round expects exactly one more, and after the
    // restart the total must not grow.
    qsizetype sent = m_server.requestsTo(kSignIn).size();
    for (int refusal = 1; refusal <= KROutdoorSevice::kMaxSignInAttempts; ++refusal) {
        watcher().checkActivitySignInPoint();
        ASSERT_TRUE(waitForSignIns(int(++sent)));
        EXPECT_EQ(watcher().failedSignInAttempts(9, 11), refusal);
        // The longest delay is enough after any refusal, so the next round is never held back and
        // the loop tests the count alone.
        platform::Clock::advance(KROutdoorSevice::kMaxRetryDelay);
    }

    // The next launch's watcher knows the point was given up.
    KROutdoorSevice::stopService();
    // Drops the shared watcher, so the next access builds a new one as after a launch. Its counts
    // can then come only from what was stored, and it needs its fakes before it starts.
    platform::Shared<KROutdoorSevice>::reset();
    installFakes();
    watcher().startService();
    platform::Clock::advance(KROutdoorSevice::kMaxRetryDelay * 2);
    watcher().checkActivitySignInPoint();
    // The condition never holds, so this waits its full time on purpose: a request sent by mistake
    // gets time to arrive before the count is compared.
    testing_support::waitUntil([] { return false; }, 300);
    EXPECT_EQ(m_server.requestsTo(kSignIn).size(), sent);
    EXPECT_EQ(watcher().failedSignInAttempts(9, 11), KROutdoorSevice::kMaxSignInAttempts);
}

TEST_F(OutdoorServiceTest, RemindersFollowTheStartTime)
{
    logIn(77);
    // Started before any event exists, so the reminders below come from storing events while the
    // watcher runs.
    watcher().startService();
    // Stored 5 h before its start: a reminder 4 h before, no alert.
    const KROutdoorActivityInfoPtr later = storeEvent(eventDict(20, 4, {pointDict(1, 30.0)}, 5 * 3600, 8 * 3600));
    ASSERT_EQ(rec.scheduled.size(), 1);
    // Five hours ahead minus four gives one hour after kNow.
    EXPECT_EQ(rec.scheduled[0].fireDate, kNow.addSecs(3600));
    EXPECT_EQ(rec.scheduled[0].body, QStringLiteral("活动Ridge run就要开始了"));
    EXPECT_EQ(rec.scheduled[0].userInfo.value(kActivityWillStartKey).toMap().value("groupId").toLongLong(), 4);
    // Longer than the 1.5 s after which a start alert would appear, so its absence means that none
    // was planned.
    platform::Clock::advance(2);
    EXPECT_TRUE(rec.confirms.isEmpty());

    // The server moves the start by an hour: the reminder moves along.
    later->startTime = later->startTime.addSecs(3600);
    manager().saveOutdoorActivity(later);
    // Tells the watcher of the change. Only then is the new start compared with the reminder's
    // date.
    platform::NotificationCenter::defaultCenter().post(HasUpdateActivityFromeSeverNote{later}, later.get());
    // Id 1 is the first reminder. The start is now six hours after kNow, so its replacement fires
    // two hours after kNow.
    EXPECT_EQ(rec.cancelled, QList<platform::LocalNotification::Identifier>{1});
    ASSERT_EQ(rec.scheduled.size(), 2);
    EXPECT_EQ(watcher().pendingReminderDate(20, 4), kNow.addSecs(2 * 3600));
    platform::NotificationCenter::defaultCenter().post(HasUpdateActivityFromeSeverNote{later}, later.get());
    EXPECT_EQ(rec.scheduled.size(), 2) << "an unchanged start keeps its reminder";

    // Stored 3 h before its start: no reminder, the alert 1.5 s later, once.
    const KROutdoorActivityInfoPtr soon = storeEvent(eventDict(21, 4, {pointDict(1, 30.0)}, 3 * 3600, 8 * 3600));
    EXPECT_EQ(rec.scheduled.size(), 2);
    platform::Clock::advance(1.5);
    ASSERT_EQ(rec.confirms, QStringList{QStringLiteral("\"Ridge run-Red\"活动即将开始")});
    // Status 4 marks the event as alerted, which keeps the foreground return below from showing
    // the alert again.
    EXPECT_EQ(soon->status, 4u);
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationWillEnterForegroundNotification);
    EXPECT_EQ(rec.confirms.size(), 1) << "shown once";

    // A deletion cancels the reminder of its group only; the other group keeps its own.
    const KROutdoorActivityInfoPtr other = storeEvent(eventDict(20, 5, {pointDict(1, 30.0)}, 5 * 3600, 8 * 3600));
    // This event shares its activity id with the deleted one and differs only in its group, so a
    // reminder kept by activity id alone would be cancelled along with it.
    ASSERT_EQ(rec.scheduled.size(), 3);
    EXPECT_TRUE(manager().deleteOutdoorActivity(later));
    // Id 2 is the moved reminder of group 4. Id 3, which belongs to group 5, must not appear.
    EXPECT_EQ(rec.cancelled, (QList<platform::LocalNotification::Identifier>{1, 2}));
    EXPECT_TRUE(watcher().pendingReminderDate(20, 5));
    EXPECT_FALSE(watcher().onOperatingActivitys().contains(later));

    // The reminder's tap brings the alert of its event.
    platform::NotificationCenter::defaultCenter().post(ReceivedUserNotificationNote{rec.scheduled[2].userInfo});
    // The tap alerts at once, although this event starts hours later: its information names the
    // event to show.
    ASSERT_EQ(rec.confirms.size(), 2);
    EXPECT_EQ(other->status, 4u);
    platform::NotificationCenter::defaultCenter().post(ReceivedUserNotificationNote{{{"other", 1}}});
    EXPECT_EQ(rec.confirms.size(), 2) << "not a reminder";
}

TEST_F(OutdoorServiceTest, TheStartAlertOffersTheTrackAndEndedEventsLeaveTheList)
{
    logIn(77);
    // Already running when the watcher starts, so the alert says that the event is under way
    // instead of about to start.
    QVariantMap withTrack = eventDict(40, 1, {pointDict(1, 30.0)}, -60, 600);
    withTrack.insert("trackId", 555);
    const KROutdoorActivityInfoPtr running = storeEvent(withTrack);
    const KROutdoorActivityInfoPtr second = storeEvent(eventDict(41, 1, {pointDict(1, 30.0)}, -60, 900));
    QList<KROutdoorActivityInfoPtr> downloads;
    // Replaces the fake that does nothing, so the test can see which event's track is asked for.
    watcher().services().downloadTrack = [&](const KROutdoorActivityInfoPtr &event) { downloads.append(event); };
    watcher().startService();
    ASSERT_EQ(rec.confirms.size(), 2);
    EXPECT_EQ(rec.confirms[0], QStringLiteral("\"Ridge run-Red\"活动正在进行中"));
    EXPECT_EQ(ActivityDataManager::manager()->activityInfoOfID(40, 1, 77)->status, 4u) << "stored as shown";

    // "确定" without the track on the device asks to download it; "是" downloads.
    rec.pendingConfirms.takeFirst()(1);
    ASSERT_EQ(rec.questions, QStringList{QStringLiteral("未找到\"Ridge run-Red\"活动轨迹，是否下载轨迹")});
    // Agreeing here is the second step: the first confirmation only led to this question, and the
    // download starts with this answer.
    rec.pendingAnswers.takeFirst()(1);
    EXPECT_EQ(downloads, QList<KROutdoorActivityInfoPtr>{running});
    rec.pendingConfirms.takeFirst()(0);
    EXPECT_EQ(rec.questions.size(), 1) << "\"取消\" loads nothing";

    // Both end; one foreground return takes both out, one note each, and alerts nothing more.
    int updates = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &m_server, kMyJoinActivitysDidUpdateNotification, nullptr, [&](const platform::Notification &) { ++updates; });
    // Past both ends, at 600 and 900 seconds.
    platform::Clock::advance(1000);
    // Already false before any notification, because it is judged by the current time and not by
    // the watcher's list.
    EXPECT_FALSE(watcher().hasSigningActivity());
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationWillEnterForegroundNotification);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(watcher().onOperatingActivitys().isEmpty());
    EXPECT_EQ(rec.confirms.size(), 2);
    Q_UNUSED(second);
}

TEST_F(OutdoorServiceTest, ADownloadedEventTrackIsStoredBackedUpAndLoaded)
{
    logIn(77);
    QVariantMap withTrack = eventDict(42, 1, {pointDict(1, 30.0)});
    withTrack.insert("trackId", 556);
    const KROutdoorActivityInfoPtr event = storeEvent(withTrack);
    watcher().startService();
    ASSERT_EQ(rec.confirms.size(), 1);

    // A failed download arrives without a task, so the reason has to be shown without reading the
    // task.
    watcher().didFinishDownloadForTask(TrackDownloadManager::sharedInstance(), nullptr, QStringLiteral("下载失败了"));
    EXPECT_EQ(rec.alerts, QStringList{QStringLiteral("下载失败了")}) << "the queue's reason is shown";

    const KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackId(556);
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    // Holds no recorded points; the track's id in its info is what links it to the event.
    const KorvaTrackDataPtr data = KorvaTrackData::create({}, std::nullopt, info);
    watcher().didFinishDownloadForTask(TrackDownloadManager::sharedInstance(),
                                       DownloadTrackTaskInfo::initWithTrackData(data, true), QString());
    EXPECT_EQ(rec.alerts.last(), QStringLiteral("已加载\"Ridge run-Red\"活动轨迹"));
    EXPECT_EQ(info->trackBackUpMarkStatus(), 2);
    // Looked up anew by the track's id, which shows that the finished download was stored and
    // marked as loaded.
    const KorvaTrackInfoPtr stored = manager().getActivityRouteWithTrackId(556);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->trackLoadOnMapStatus(), 1u);

    // With its track on the map the event raises no alert, and is not marked.
    event->status = 0;
    // Status was set back to 0 so that an earlier alert cannot be the reason for silence; the
    // loaded track is.
    watcher().alertForActivity(event);
    EXPECT_EQ(rec.confirms.size(), 1);
    EXPECT_EQ(event->status, 0u);
}

TEST_F(OutdoorServiceTest, EventsOfNoAccountAreWatchedForWhoeverIsLoggedInAndBoundOnlyWhenAgreed)
{
    // Must come before the event is stored, since the event takes its owner from the login and
    // gets user id 0 here.
    AccountManager::setHasLoggedIn(false);
    const KROutdoorActivityInfoPtr unowned = storeEvent(eventDict(30, 6, {pointDict(1, 30.0)}));
    ASSERT_EQ(unowned->userId(), 0);
    watcher().startService();
    EXPECT_EQ(watcher().onOperatingActivitys().size(), 1) << "watched while nobody is logged in";

    struct Case { int answer; qint64 owner; int watched; const char *why; };
    // The order matters: after the refusal the event is still without an owner, so the second
    // round can ask again. Once agreed, it belongs to account 77 and there would be nothing left
    // to ask.
    const Case cases[] = {
        {0, 0, 1, "refused: left unowned, and watched for whoever is logged in"},
        {1, 77, 1, "agreed: bound and watched"},
    };
    for (const Case &c : cases) {
        logIn(77);
        rec.questions.clear();
        rec.pendingAnswers.clear();
        watcher().checkActivitys();
        ASSERT_EQ(rec.questions.size(), 1) << c.why;
        EXPECT_TRUE(rec.questions[0].contains(QStringLiteral("1"))) << rec.questions[0].toStdString();
        // The event still counts as unowned while the question is open, so the binding happens in
        // the answer's callback.
        EXPECT_TRUE(ActivityDataManager::manager()->getTempAccountActivity().size() == 1) << "nothing before the answer";
        rec.pendingAnswers.takeFirst()(c.answer);
        // Looks under the owner expected for the answer: 0 after a refusal, 77 after agreement.
        const QList<KROutdoorActivityInfoPtr> rows = ActivityDataManager::manager()->allActivityInfoOfID(30, c.owner);
        ASSERT_EQ(rows.size(), 1) << c.why;
        EXPECT_EQ(watcher().onOperatingActivitys().size(), c.watched) << c.why;
    }

    // Logged out, the account's event is no longer watched.
    AccountManager::setHasLoggedIn(false);
    // The flag is cleared first, so the watcher finds nobody logged in when this note makes it
    // build its list again.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("DidFinishSignOutBusinessHandleNotification"));
    EXPECT_TRUE(watcher().onOperatingActivitys().isEmpty());
}

TEST_F(OutdoorServiceTest, SignInsForOthersGoUpOnlyUnderTheirCreatorsLogin)
{
    logIn(77);
    m_server.routeJson("POST", kBatchSignIn, QVariantMap{{"errCode", 0}});
    const auto store = SignForOthersRecordCoreData::manager();
    // The point id equals the creator's id, so the uploaded body shows whose record was sent.
    for (const qint64 creator : {77, 88}) {
        auto record = std::make_shared<SignForOthersRecordModel>();
        record->creatorId = creator;
        record->time = kNow;
        record->pointId = creator;
        record->groupId = 2;
        record->activityID = 1;
        record->personalIdStr = QStringLiteral("A%1").arg(creator);
        ASSERT_TRUE(store->insertItem(record));
    }
    watcher().startService();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_server.requestsTo(kBatchSignIn).isEmpty(); }));
    // The arrival of the request is not enough: the record leaves the waiting list only after the
    // reply has been handled.
    ASSERT_TRUE(testing_support::waitUntil([&] { return SignForOthersRecordCoreData::manager()->noUploadItemsOfCreator(77).isEmpty(); }));
    const QVariantMap body = m_server.requestsTo(kBatchSignIn).first().json().toMap();
    const QVariantList sent = body.value("signInReqs").toList();
    // One entry, although two records were stored before the watcher started.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].toMap().value("signPointId").toLongLong(), 77);
    EXPECT_EQ(SignForOthersRecordCoreData::manager()->noUploadItemsOfCreator(88).size(), 1) << "another login's record waits";

    // No network: nothing is tried.
    m_server.clearRequests();
    // The earlier requests were cleared first, so an empty list proves that this note caused none,
    // even though the record of creator 88 is still waiting.
    platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::NotReachable});
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_server.requests().isEmpty());
}
