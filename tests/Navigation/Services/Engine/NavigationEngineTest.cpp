/*
 * Drives the shared navigation engine with hand-made fixes and records everything it gives back.
 * Fixes enter through KRLocationService, ticks through the heartbeat notification and routes from
 * the loopback server; the delegate, the environment's callbacks and the speech log collect the
 * reactions. Positions are metres north and east of one origin and the tracks run straight north,
 * so expected distances follow from the numbers in each test. The engine needs its environment
 * before a navigation starts, and a fix usually comes before the start as well.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Platform/Foundation/Clock.h"

#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Records/KDTrackNavigation.h"
#include "Navigation/Services/RouteSearch/KRRouteSearch.h"
#include "Navigation/Services/Speech/TextSpeaker.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QPointer>

using platform::Location;
using platform::LocationCoordinate2D;
using platform::UserDefaults;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

const LocationCoordinate2D kOrigin{30.0, 120.0};

LocationCoordinate2D north(double metres, double east = 0)
{
    return navtest::offset(kOrigin, metres, east);
}

TrackPointRecord record(const LocationCoordinate2D &c)
{
    TrackPointRecord r;
    r.latitude = c.latitude;
    r.longitude = c.longitude;
    return r;
}

// A straight line north from the origin, one point every 100 m.
TrackSegment lineNorth(double fromMetres, double toMetres, double east = 0)
{
    QList<TrackPointRecord> points;
    // The tolerance keeps the end point in spite of rounding: 0 to 2000 gives 21 points.
    for (double m = fromMetres; m <= toMetres + 0.01; m += 100)
        points << record(north(m, east));
    return TrackSegment(points.constData(), quint64(points.size()));
}

QGeoPositionInfo position(const LocationCoordinate2D &c)
{
    return QGeoPositionInfo(QGeoCoordinate(c.latitude, c.longitude), QDateTime::currentDateTimeUtc());
}

// Keeps the arguments in the order of the calls, so whole sequences such as {1, 0, 1} can be
// compared, which catches a surplus call as well as a missing one.
struct RecordingDelegate : NavigationManagerDelegate
{
    QList<Location> reached;
    QList<quint32> statuses;
    QList<bool> underLine;
    QStringList markArrivals;
    bool stopOnArrival = false;
    void didReachTargetPoint(NavigationManager *manager, const Location &target) override
    {
        reached << target;
        if (stopOnArrival)
            manager->stopNavigation();
    }
    void statusDidChange(NavigationManager *, quint32 status) override { statuses << status; }
    void underNavigationStatusChanged(NavigationManager *, bool under) override { underLine << under; }
    void willBroadcastMarkPoint(NavigationManager *, const TrackPointDataPtr &point, double) override
    {
        markArrivals << point->name();
    }
};

// Owns the alert whose raw pointer it hands out. Showing another destroys the one before, and
// dismissing destroys the current one whichever pointer is passed.
struct FakeAlerts : KRLocationServiceAlertPresenter
{
    QList<KRLocationServiceWarning> shown;
    std::unique_ptr<QObject> alert;
    QObject *showAlert(const KRLocationServiceWarning &warning) override
    {
        shown << warning;
        alert = std::make_unique<QObject>();
        return alert.get();
    }
    void dismissAlert(QObject *) override { alert.reset(); }
};

} // namespace

class NavigationEngineTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        m_store = TrackDataManager::manager();
        ASSERT_TRUE(m_store);
        installEnvironment();
        KRLocationService::sharedService().setAlertPresenter(m_alerts);
        engine().setDelegate(&m_delegate);
    }
    void TearDown() override
    {
        // Asking for the engine would create one if a test had dropped it, so its existence is
        // checked first. The delegate is a member of this fixture and must be detached before the
        // fixture is destroyed.
        if (platform::Shared<NavigationManager>::exists())
            engine().setDelegate(nullptr);
        m_store.reset();
        NavigationTest::TearDown();
    }

    // Separate from SetUp because a test that drops the shared engine has to equip the new one
    // again.
    void installEnvironment()
    {
        NavigationEnvironment environment;
        environment.recordingStatus = [this] { return m_recording; };
        environment.isInternetReachable = [] { return true; };
        environment.playVibration = [this] { ++m_vibrations; };
        environment.playVoiceAtPath = [this](const QString &path) {
            m_voices << path;
            return true;
        };
        environment.showMessage = [this](const QString &message) -> QObject * {
            m_alertTexts << message;
            // The engine gets a plain pointer and the fixture keeps the object. Resetting an entry
            // destroys the alert, which is how a test plays the user closing it; the objects stay
            // put when the vector grows.
            m_alertObjects.emplace_back(std::make_unique<QObject>());
            return m_alertObjects.back().get();
        };
        environment.showMessageForDuration = [this](const QString &message, double) { m_toasts << message; };
        engine().setEnvironment(environment);
    }

    NavigationManager &engine() { return NavigationManager::sharedManager(); }

    // The default speed of -1 means that the fix carries no speed, which matters for the time
    // estimate.
    void fix(const LocationCoordinate2D &c, double speed = -1)
    {
        KRLocationService::sharedService().refrashFakeLocation(
            Location(c, 0, 5, 5, -1, speed, QDateTime::currentDateTimeUtc()));
    }
    // Warnings are spaced by these ticks and not by the clock, so thirty of them pass without any
    // real waiting.
    static void heartBeats(int count)
    {
        for (int i = 0; i < count; ++i)
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    }

    // Takes the start from the first segment's first point and the end from the last segment's
    // last point, so neither the list nor those segments may be empty. Saving is what gives the
    // returned info its store id.
    KorvaTrackInfoPtr storeTrack(const TrackSegmentList &segments, const TrackPointDataList &marks = {},
                                 qint16 storeMark = KorvaTrackInfo::StoreMarkTrack)
    {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("测试轨迹"));
        info->setStoreMark(storeMark);
        info->setStartPos(position(LocationCoordinate2D{segments.first().pointAtIndex(0).latitude,
                                                        segments.first().pointAtIndex(0).longitude}));
        const TrackSegment &last = segments.last();
        info->setEndPos(position(LocationCoordinate2D{last.pointAtIndex(last.pointCount() - 1).latitude,
                                                      last.pointAtIndex(last.pointCount() - 1).longitude}));
        EXPECT_TRUE(m_store->saveTrackData(KorvaTrackData::create(segments, marks, info)));
        EXPECT_FALSE(info->storeID().isEmpty());
        return info;
    }
    static TrackPointDataPtr mark(const QString &name, const LocationCoordinate2D &c,
                                  const std::optional<QVariantMap> &file = std::nullopt)
    {
        auto point = std::make_shared<TrackPointData>();
        point->setName(name);
        point->setCoordinate(c.latitude, c.longitude);
        point->setFileInfo(file);
        return point;
    }
    static TrackNavigationDataPtr options(bool reverse)
    {
        auto data = std::make_shared<TrackNavigationData>();
        data->setReverseNavigation(reverse ? 1 : 0);
        return data;
    }

    void answerRoutes(QList<HttpResponse> *queue)
    {
        // Answers are taken in order as requests arrive, from a list that the test owns and can
        // extend later. Once it is empty each request fails with the text "none".
        server().route("GET", QStringLiteral("/v3/direction"), [queue](const HttpRequestRecord &) {
            return queue->isEmpty() ? HttpResponse::json(QVariantMap{{"status", "0"}, {"info", "none"}})
                                    : queue->takeFirst();
        });
    }
    // Puts all points into the polyline of one step. A single point therefore makes a valid answer
    // that has no line to follow, which the retry test uses.
    static HttpResponse routeReply(const QList<LocationCoordinate2D> &points)
    {
        QStringList pieces;
        for (const auto &point : points) {
            const auto p = KRLocationConverter::wgs84ToGcj02(point); // the service's own system
            pieces << QString::asprintf("%f,%f", p.longitude, p.latitude);
        }
        return HttpResponse::json(QVariantMap{
            {"status", "1"},
            {"route", QVariantMap{{"origin", pieces.value(0)},
                                  {"destination", pieces.value(pieces.size() - 1)},
                                  {"paths", QVariantList{QVariantMap{
                                                {"distance", "1000"},
                                                {"duration", "600"},
                                                {"steps", QVariantList{QVariantMap{{"polyline", pieces.join(';')}}}}}}}}}});
    }
    // Spoken or queued behind speech in progress.
    int heard(const QString &text)
    {
        // Counts exact matches only. A text is either in the spoken log or still in the queue, so
        // adding the two gives how often it was announced.
        int count = int(speech().spoken.count(text));
        for (const auto &queued : TextSpeaker::sharedInstance().pendingList())
            count += queued->text() == text ? 1 : 0;
        return count;
    }
    QList<HttpRequestRecord> routeRequests() { return server().requestsTo(QStringLiteral("/v3/direction")); }

    std::shared_ptr<TrackDataManager> m_store;
    RecordingDelegate m_delegate;
    std::shared_ptr<FakeAlerts> m_alerts = std::make_shared<FakeAlerts>();
    int m_recording = 0;
    int m_vibrations = 0;
    QStringList m_voices;
    QStringList m_alertTexts;
    QStringList m_toasts;
    std::vector<std::unique_ptr<QObject>> m_alertObjects;
};

TEST_F(NavigationEngineTest, PointNavigationArrivesWithinFiftyMetresAndKeepsItsResumeKeys)
{
    const Location target(north(1000).latitude, north(1000).longitude);
    fix(north(0));
    engine().startNavigationTo(target, nullptr, nullptr, nullptr);
    EXPECT_EQ(engine().status(), 1u);
    EXPECT_TRUE(SettingManager::defaultManager().keepScreenWake());
    auto &defaults = UserDefaults::standardUserDefaults();
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(kNavTargetLatitude), target.coordinate().latitude);
    EXPECT_FALSE(defaults.objectForKey(kNavTrackId).isValid());

    // 51 m short of the target, just outside the limit; the later fix at 950.5 is 49.5 m short and
    // just inside.
    fix(north(949));
    EXPECT_TRUE(m_delegate.reached.isEmpty());
    EXPECT_TRUE(spoken().isEmpty()) << "no announcements without a track";
    EXPECT_EQ(m_vibrations, 0) << "no off-route check without a track";
    fix(north(1000));
    EXPECT_TRUE(m_delegate.reached.isEmpty()) << "standing on the target is no arrival";
    fix(north(950.5));
    ASSERT_EQ(m_delegate.reached.size(), 1);
    // The arrival takes the target and its resume key away together, so what is stored for a
    // resume no longer names a place already reached.
    EXPECT_FALSE(engine().targetPoint());
    EXPECT_FALSE(defaults.objectForKey(kNavTargetLatitude).isValid());
    fix(north(990));
    EXPECT_EQ(m_delegate.reached.size(), 1) << "without a target nothing arrives";

    engine().stopNavigation();
    EXPECT_EQ(engine().status(), 0u);
    EXPECT_FALSE(SettingManager::defaultManager().keepScreenWake());
    EXPECT_EQ(m_delegate.statuses, (QList<quint32>{1, 0}));
}

TEST_F(NavigationEngineTest, MarkPointsAreAnnouncedOncePerThresholdAndOnArrival)
{
    struct Case { QList<double> distances; QStringList want; const char *why; };
    const Case cases[] = {
        {{150, 95.5, 45.5, 45.2, 60, 19.5, 8, 5},
         {"距离瀑布 95米", "距离瀑布 45米", "距离瀑布 19米", "您已到达瀑布"},
         "each threshold once, nothing when lingering or moving away, arrival once"},
        {{150, 30.5, 25, 15.9}, {"距离瀑布 30米", "距离瀑布 15米"}, "a jump announces the threshold reached"},
        {{49.9}, {"距离瀑布 49米"}, "distances are truncated"},
    };
    const TrackPointDataPtr waterfall = mark(QStringLiteral("瀑布"), north(1000));
    const KorvaTrackInfoPtr track = storeTrack({lineNorth(0, 2000)}, {waterfall});
    const navtest::AnyLog log;
    for (const Case &c : cases) {
        speech().spoken.clear();
        fix(north(0));
        // The same track is started anew for every case, so the thresholds already announced must
        // be forgotten with each start.
        engine().startNavigationTo(std::nullopt, track, options(false), nullptr);
        // The mark stands at 1000 m, so a distance of 95.5 puts the user at 904.5 m north.
        for (const double d : c.distances)
            fix(north(1000 - d));
        EXPECT_EQ(spoken(), c.want) << c.why;
        engine().stopNavigation();
    }
    // Just the first case comes close enough to arrive; the others stop at 15.9 m and 49.9 m.
    EXPECT_EQ(m_delegate.markArrivals, QStringList{QStringLiteral("瀑布")});
    EXPECT_FALSE(log.contains(QStringLiteral("瀑布"))) << "spoken texts stay out of release logs";
}

TEST_F(NavigationEngineTest, VoiceMarkPlaysItsFileAndFallsBackToTextWhenTheFileIsMissing)
{
    const QString voice = home() + QStringLiteral("/voice.amr");
    QFile file(voice);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!AMR\n");
    file.close();
    // Three marks for three outcomes: a voice file that exists, a voice path with nothing behind
    // it, and a mark whose file type is not selected for announcement.
    const KorvaTrackInfoPtr track =
        storeTrack({lineNorth(0, 2000)},
                   {mark(QStringLiteral("录音"), north(500), QVariantMap{{"file_type", 1}, {"localPath", voice}}),
                    mark(QStringLiteral("丢失"), north(1500), QVariantMap{{"file_type", 1}, {"localPath", voice + "x"}}),
                    mark(QStringLiteral("照片"), north(1800), QVariantMap{{"file_type", 0}})});
    // Selects file type 1, which leaves out the third mark with its type 0.
    SettingManager::defaultManager().setLabelBroadcastTypes({1});
    fix(north(0));
    engine().startNavigationTo(std::nullopt, track, options(false), nullptr);
    // The list of marks to announce is not built by the start; it appears with the next fix.
    ASSERT_EQ(engine().needBoardPointArray(), std::nullopt);
    fix(north(495));
    EXPECT_EQ(engine().needBoardPointArray()->size(), 2) << "only voice marks are announced";
    EXPECT_EQ(m_voices, QStringList{voice});
    // 5 m from the second mark. Its file cannot be found, so the arrival is spoken as text.
    fix(north(1495));
    EXPECT_TRUE(spoken().contains(QStringLiteral("您已到达丢失")));
    // Only 2 m from the third mark, so silence here comes from its type and not from its distance.
    fix(north(1798));
    EXPECT_FALSE(spoken().join(',').contains(QStringLiteral("照片")));
}

TEST_F(NavigationEngineTest, LeavingTheLineWarnsThreeTimesThirtyTicksApart)
{
    const KorvaTrackInfoPtr track = storeTrack({lineNorth(0, 2000)});
    TextSpeaker::sharedInstance();
    speech().finishCurrent(); // the priming space
    fix(north(0, 300));
    engine().startNavigationTo(std::nullopt, track, options(false), nullptr);
    // 300 m off the line, which would warn if the user had been on the line before.
    fix(north(100, 300));
    EXPECT_FALSE(engine().isUnderNavigationLine());
    EXPECT_EQ(m_vibrations, 0) << "no warning before the user was once on the line";

    fix(north(200, 10));
    EXPECT_TRUE(engine().isUnderNavigationLine());
    // Five fixes in the same place make one warning: without ticks in between, the spacing has not
    // passed.
    for (int i = 0; i < 5; ++i)
        fix(north(300, 150));
    EXPECT_EQ(m_vibrations, 1);
    EXPECT_FALSE(engine().isUnderNavigationLine());
    // One tick short of the spacing. The fix after 29 ticks stays silent, and the one after the
    // thirtieth warns.
    heartBeats(29);
    fix(north(300, 150));
    EXPECT_EQ(m_vibrations, 1);
    heartBeats(1);
    fix(north(300, 150));
    EXPECT_EQ(m_vibrations, 2);
    heartBeats(30);
    fix(north(300, 150));
    // The spacing has passed again, so silence now comes from the limit of three.
    heartBeats(30);
    fix(north(300, 150));
    EXPECT_EQ(m_vibrations, 3) << "at most three warnings per departure";
    EXPECT_EQ(heard(QStringLiteral("请注意，你已经偏离航线")), 3) << "spoken behind speech in progress, not over it";
    EXPECT_EQ(heard(kNavigationRejoinedText), 0);

    // Being back on the line clears the count, which gives the next departure its own warnings.
    fix(north(400));
    EXPECT_EQ(engine().navWarningCount(), 0);
    fix(north(450));
    EXPECT_EQ(heard(kNavigationRejoinedText), 1) << "the return after a warning is spoken once";
    fix(north(500, 150));
    EXPECT_EQ(m_vibrations, 4) << "a later departure warns again";
    // Changes are reported, not fixes: on at 200 m, off at 300 m, on at 400 m, off at 500 m, with
    // no entry for the repeats in between.
    EXPECT_EQ(m_delegate.underLine, (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(routeRequests().isEmpty()) << "a local track is never re-planned";
}

TEST_F(NavigationEngineTest, RejoiningIsSpokenOnlyAfterAWarningOfTheSameNavigation)
{
    const KorvaTrackInfoPtr track = storeTrack({lineNorth(0, 2000)});
    TextSpeaker::sharedInstance();
    speech().finishCurrent(); // the priming space
    // The fix comes first so that the start has a position to work with. The record is cleared
    // after the start, which leaves only the changes caused by later fixes.
    const auto navigateFrom = [&](double metres) {
        fix(north(metres));
        engine().startNavigationTo(std::nullopt, track, options(false), nullptr);
        m_delegate.underLine.clear();
    };

    navigateFrom(0);
    fix(north(100));
    EXPECT_EQ(heard(kNavigationRejoinedText), 0) << "coming onto the line for the first time is no return";
    // 150 m off after being on the line, so this navigation has one warning open when it is
    // stopped. The next one must not inherit it.
    fix(north(300, 150));
    ASSERT_EQ(engine().navWarningCount(), 1);
    engine().stopNavigation(); // while warned

    navigateFrom(500);
    EXPECT_EQ(engine().navWarningCount(), 0);
    fix(north(600));
    EXPECT_EQ(heard(kNavigationRejoinedText), 0) << "an earlier navigation's warning does not count";
    ASSERT_TRUE(engine().isUnderNavigationLine());
    engine().stopNavigation(); // while on the line

    navigateFrom(700);
    EXPECT_FALSE(engine().isUnderNavigationLine()) << "each navigation starts off the line";
    fix(north(800));
    EXPECT_EQ(m_delegate.underLine, QList<bool>{true}) << "so its first fix on the line is reported";
    fix(north(900, 150));
    fix(north(1000));
    // The speech log is not cleared in this test, so the single hit covers all three navigations.
    EXPECT_EQ(heard(kNavigationRejoinedText), 1) << "the return after this navigation's warning";
    EXPECT_EQ(m_delegate.underLine, (QList<bool>{true, false, true}));
}

TEST_F(NavigationEngineTest, GeneratedRouteIsReplannedOnceFarOffAndTheNewRouteReplacesTheOld)
{
    // Held back, so the test can send another far-off fix while the first request is still
    // unanswered.
    QList<HttpResponse> replies{routeReply({north(300, 250), north(1000, 250), north(2000)}).held()};
    answerRoutes(&replies);
    // Left empty, the result still yields a stored temporary track between the two given points,
    // with no route request made.
    auto result = std::make_shared<KRRouteSearchResult>();
    const KorvaTrackInfoPtr route = TrackHelper::createTrackInfoWithRouteResult(
        nullptr, result, north(0), north(2000), NavigationManager::kDrivingTrackType);
    ASSERT_FALSE(route->storeID().isEmpty());
    EXPECT_EQ(route->storeMark(), KorvaTrackInfo::StoreMarkTemporary);
    // Noted now because the track is deleted by the re-planning, and the test later looks it up by
    // this id.
    const QString oldId = route->storeID();

    const Location target(north(2000).latitude, north(2000).longitude);
    fix(north(0));
    engine().startNavigationTo(target, nullptr, nullptr, route);
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(kNavGeneratedTrackId), oldId);
    ASSERT_TRUE(engine().navTrackHelper());
    // On the line once, since the off-route check stays quiet until then.
    fix(north(100));
    fix(north(300, 150));
    EXPECT_EQ(m_vibrations, 1);
    EXPECT_TRUE(routeRequests().isEmpty()) << "150 m off warns but does not re-plan";

    // 250 m off triggers the request. The fix at 260 m falls into the wait for its answer and must
    // not send a second one.
    fix(north(300, 250));
    fix(north(300, 260));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    ASSERT_EQ(routeRequests().size(), 1) << "no second request before the answer";
    EXPECT_EQ(routeRequests().first().queryValue("type"), QStringLiteral("16")) << "a driving route re-plans by driving";

    server().releaseHeld();
    // The new track takes the old one's place only when the answer has been handled, so the change
    // of pointer marks the moment to check the rest.
    ASSERT_TRUE(waitUntil([&] { return engine().generatedNavigationTrack() != route; }));
    const KorvaTrackInfoPtr replanned = engine().generatedNavigationTrack();
    ASSERT_TRUE(replanned);
    EXPECT_EQ(replanned->trackType(), NavigationManager::kDrivingTrackType) << "a driving answer stays driving";
    EXPECT_FALSE(m_store->trackFromURIRepresentation(oldId)) << "the old route track is deleted";
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(kNavGeneratedTrackId), replanned->storeID());
    EXPECT_EQ(engine().targetPoint()->coordinate(), target.coordinate());
    EXPECT_EQ(m_toasts, QStringList{QStringLiteral("您已严重偏离航线，已重新规划导航路线")});
    EXPECT_FALSE(engine().isResetingNaviTrack());

    // Added to the list that the route handler already reads, in time for the second request.
    replies << routeReply({north(0, 900), north(2000)});
    // The new route passes through this very point, 1000 m north and 250 m east, though it lies
    // far off the old line.
    fix(north(1000, 250));
    fix(north(1000, 900)); // on the new line once, then far off it
    fix(north(1000, 1200));
    ASSERT_TRUE(waitUntil([&] { return routeRequests().size() == 2; }));
    EXPECT_EQ(routeRequests().at(1).queryValue("type"), QStringLiteral("16")) << "a re-planned driving route re-plans by driving";
}

TEST_F(NavigationEngineTest, FailedReplansAlertAtMostTwiceAndAnEmptyRouteRetriesLater)
{
    QList<HttpResponse> replies;
    answerRoutes(&replies); // every request fails with "none"
    auto result = std::make_shared<KRRouteSearchResult>();
    const KorvaTrackInfoPtr route =
        TrackHelper::createTrackInfoWithRouteResult(nullptr, result, north(0), north(2000), NavigationManager::kWalkingTrackType);
    fix(north(0));
    engine().startNavigationTo(Location(north(2000).latitude, north(2000).longitude), nullptr, nullptr, route);
    fix(north(100));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        fix(north(300, 250 + attempt));
        // Waits for the engine to finish the failed attempt as well, because a fix sent during
        // re-planning would not cause a request.
        ASSERT_TRUE(waitUntil([&] { return routeRequests().size() == attempt && !engine().isResetingNaviTrack(); }));
        waitUntil([] { return false; }, 600);
        // An alert still open could account for a missing later one, so each is closed before the
        // next attempt. After the third attempt the last entry is already empty and resetting it
        // does nothing.
        if (!m_alertObjects.empty())
            m_alertObjects.back().reset(); // the user closes the alert
    }
    // Three failed requests, but two alerts; "none" is the text taken from the failed answer.
    EXPECT_EQ(m_alertTexts, (QStringList{QStringLiteral("偏离航线重新规划线路失败,none"),
                                         QStringLiteral("偏离航线重新规划线路失败,none")}));

    // From here time is moved by hand, so the later retry needs no real wait.
    platform::Clock::setNow(platform::Clock::now());
    // A single point: the request succeeds but gives no line to navigate along.
    replies << routeReply({north(2000)});
    fix(north(300, 300));
    ASSERT_TRUE(waitUntil([&] { return routeRequests().size() == 4; }));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(engine().isResetingNaviTrack()) << "a route without a line holds re-planning for a while";
    // Further off than before, yet held back because the retry time has not passed on the stopped
    // clock.
    fix(north(300, 320));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(routeRequests().size(), 4);

    // Moves exactly the retry time ahead, so the hold must already end at the limit.
    platform::Clock::advance(NavigationManager::kReplanRetrySeconds);
    EXPECT_FALSE(engine().isResetingNaviTrack()) << "re-planning is not blocked for good";
    fix(north(300, 340));
    EXPECT_TRUE(waitUntil([&] { return routeRequests().size() == 5; }));
    platform::Clock::resume();
}

TEST_F(NavigationEngineTest, EstimatesFollowTheLineInTheDirectionOfTravel)
{
    const KorvaTrackInfoPtr track = storeTrack({lineNorth(0, 1000)});
    // At 200 m of 1000 with 2 m/s there are 800 m left, and 800 / 2 = 400 seconds.
    fix(north(200), 2.0);
    engine().startNavigationTo(std::nullopt, track, options(false), nullptr);
    // Map and location distances differ by well under a metre per kilometre here.
    EXPECT_NEAR(engine().estimatedDistance(), 800, 2.0);
    EXPECT_NEAR(engine().estimatedTime(), 400, 1.0);
    EXPECT_NEAR(engine().directDistance(), 800, 2.0);

    // Same position, other direction: the target is now the start of the track, 200 m behind.
    engine().startNavigationTo(std::nullopt, track, options(true), nullptr);
    EXPECT_NEAR(engine().targetPoint()->coordinate().latitude, kOrigin.latitude, 1e-9) << "reverse heads for the start";
    EXPECT_NEAR(engine().estimatedDistance(), 200, 2.0);
    // This fix brings no speed and the track has no average to use instead, so there is nothing to
    // divide by and the estimate is -1.
    fix(north(210));
    EXPECT_DOUBLE_EQ(engine().estimatedTime(), -1) << "no speed and no average speed";

    // Two segments with a gap between them give no helper for following a line, so the remaining
    // distance falls back to the straight one.
    const KorvaTrackInfoPtr twoParts = storeTrack({lineNorth(0, 400), lineNorth(600, 1000, 300)});
    engine().startNavigationTo(std::nullopt, twoParts, options(false), nullptr);
    EXPECT_FALSE(engine().navTrackHelper());
    EXPECT_NEAR(engine().estimatedDistance(), engine().directDistance(), 0.01);
    // On the second segment, 300 m east of the first one's line, so a check against the first
    // segment alone would call this off the route.
    fix(north(800, 300));
    EXPECT_TRUE(engine().isUnderNavigationLine()) << "the off-route check uses every segment";
}

TEST_F(NavigationEngineTest, ResumeRestoresTargetTrackAndDirectionAfterARestart)
{
    EXPECT_FALSE(engine().resumeNavigation()) << "nothing stored";
    const KorvaTrackInfoPtr track = storeTrack({lineNorth(0, 1000)});
    const auto setting = options(true);
    // Stores the direction apart from the engine, so that it can be read back after the restart.
    EXPECT_TRUE(KDTrackNavigation::addTrackNavigationData(setting));
    fix(north(500));
    engine().startNavigationTo(std::nullopt, track, setting, nullptr);
    EXPECT_TRUE(isNavigating(*track));

    engine().setDelegate(nullptr);
    // Drops the engine without stopping the navigation, as when the app ends in the middle of one.
    // The stored resume keys stay behind.
    platform::Shared<NavigationManager>::reset();
    // Without this the direction could come from memory and would not show that it was stored.
    KDTrackNavigation::getCacheArr().clear();
    // The new engine starts without the test's callbacks, so they go in before it resumes.
    installEnvironment();
    EXPECT_FALSE(isNavigating(*track));
    ASSERT_TRUE(engine().resumeNavigation());
    EXPECT_EQ(engine().status(), 1u);
    ASSERT_TRUE(engine().localNavigationTrack());
    EXPECT_EQ(engine().localNavigationTrack()->storeID(), track->storeID());
    ASSERT_TRUE(engine().navSetting());
    EXPECT_NE(engine().navSetting()->reverseNavigation(), 0) << "the stored direction comes back";
    EXPECT_TRUE(isNavigating(*track));

    // A regular stop removes what a resume needs, unlike the dropped engine above.
    engine().stopNavigation();
    EXPECT_FALSE(engine().resumeNavigation());
}

TEST_F(NavigationEngineTest, RestartingDeletesTheOldRouteAndPassesThroughIdle)
{
    auto result = std::make_shared<KRRouteSearchResult>();
    const KorvaTrackInfoPtr route =
        TrackHelper::createTrackInfoWithRouteResult(nullptr, result, north(0), north(900), NavigationManager::kWalkingTrackType);
    fix(north(0));
    const Location target(north(900).latitude, north(900).longitude);
    engine().startNavigationTo(target, nullptr, nullptr, route);
    // Starting while a navigation runs ends the old one first, which gives the 0 between the two
    // 1s. The temporary route goes with it, both from the store and from the resume keys, so that
    // a resume cannot look for a deleted track.
    engine().startNavigationTo(target, nullptr, nullptr, nullptr);
    EXPECT_EQ(m_delegate.statuses, (QList<quint32>{1, 0, 1}));
    EXPECT_FALSE(m_store->trackFromURIRepresentation(route->storeID()));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(kNavGeneratedTrackId).isValid());
    // The user stands at 0 m: a target 900 m away is accepted, one 30 m away is refused, and so is
    // no target at all.
    EXPECT_TRUE(engine().shouldNavigation(target));
    EXPECT_FALSE(engine().shouldNavigation(Location(north(30).latitude, north(30).longitude)));
    EXPECT_FALSE(engine().shouldNavigation(std::nullopt));
}

TEST_F(NavigationEngineTest, LocationLossWarnsWhileNavigatingAndBlocksAStart)
{
    auto &service = KRLocationService::sharedService();
    service.setReachabilityCheck([] { return false; }); // so that the service words its alert
    fix(north(0));
    const QString navigationText = QStringLiteral("GPS已关闭，将无法继续使用“轨迹导航”功能，现在开启？");
    // Searches everything shown for the exact navigation text, since other warnings of the
    // location service may be among them.
    const auto warnedForNavigation = [&] {
        return std::any_of(m_alerts->shown.cbegin(), m_alerts->shown.cend(),
                           [&](const KRLocationServiceWarning &w) { return w.message == navigationText; });
    };
    service.setStatus(KRLocationStatusServicesOff);
    EXPECT_FALSE(warnedForNavigation()) << "idle: nothing to warn about";
    engine().startNavigationTo(Location(north(900).latitude, north(900).longitude), nullptr, nullptr, nullptr);
    EXPECT_EQ(engine().status(), 0u) << "location unusable: nothing starts";

    service.setStatus(KRLocationStatusLocated);
    engine().startNavigationTo(Location(north(900).latitude, north(900).longitude), nullptr, nullptr, nullptr);
    // Clears the record, the presenter's alert and the service's own reference to it, so that
    // whatever is found afterwards was caused by the next status change.
    m_alerts->shown.clear();
    m_alerts->alert.reset();
    service.setLocationServiceAlert(nullptr);
    // The user takes the permission away during a navigation: the warning appears, but the engine
    // stays at status 1 and does not stop by itself.
    service.setStatus(KRLocationStatusNotAllowed);
    EXPECT_TRUE(warnedForNavigation());
    EXPECT_EQ(engine().status(), 1u) << "the navigation keeps its state";
}
