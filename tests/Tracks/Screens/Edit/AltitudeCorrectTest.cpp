/*
 * Drives the altitude correction screen from the question it asks, through its requests, to the
 * saved track, against an HTTP server on the loopback. The fixture stores a track whose points all
 * have altitude 10, and the server answers with values of 500 and more, so a single altitude shows
 * whether a correction was applied. A test sets the server's reply first, then stores a track,
 * opens the screen and waits for its task before it confirms. Refused saves, short replies, failed
 * requests, a cancel and a declined question follow, along with the pin that chart touches move.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Tracks/Screens/Edit/AltitudeCorrectViewController.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusedTable.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

const QString kAltitudes = QStringLiteral("/getBatchAltitudeByLatlngs");

// Point i lies i metres north at i seconds after kT0, so run(0, 1500) followed by run(1500, 1000)
// makes one steady line of 2500 points split into two segments.
TrackSegment run(int from, int count)
{
    QList<TrackPointRecord> points;
    for (int i = from; i < from + count; ++i)
        points << fixtures::point(i, 10, fixtures::kT0 + i);
    return fixtures::segment(points);
}

// A body without "latlngs" gives an empty list here, so a malformed request shows up as a wrong
// size and not as a crash.
QVariantList sent(const HttpRequestRecord &request)
{
    return request.json().toMap().value(QStringLiteral("latlngs")).toList();
}

// The altitude the server gives a latitude: its metres north of the fixtures' origin plus 500.
double altitudeFor(double latitude)
{
    // Rounding removes the floating-point error of the metres-to-degrees conversion, so tests can
    // compare whole numbers exactly: the point 3 m north gives 503.
    return std::round((latitude - fixtures::kLat0) / fixtures::degreesForMetres(1)) + 500;
}

} // namespace

class AltitudeCorrectTest : public TrackListTest
{
protected:
    void SetUp() override
    {
        TrackListTest::SetUp();
        // The server must be listening before its address goes into the base URL setting, and both
        // must be done before a screen sends its first request.
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
    }

    // Answers every position, at most limit of them a request.
    void answerAltitudes(int limit = 1000)
    {
        m_server.route("POST", kAltitudes, [limit](const HttpRequestRecord &request) {
            QVariantList altitudes;
            // Stopping at the limit leaves the reply shorter than the question: with a limit of
            // 600, a request for 1000 positions gets 600 altitudes, those of its first 600
            // positions.
            for (const QVariant &p : sent(request)) {
                if (altitudes.size() == limit)
                    break;
                altitudes << altitudeFor(p.toMap().value(QStringLiteral("lat")).toDouble());
            }
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"altitudes", altitudes}});
        });
    }

    // Saves a track with backup status 2, so a later 0 proves that a correction was saved. The
    // statistics are worked out before the save, so the stored summary matches the flat altitudes.
    // The returned data is the object handed to the screen, which lets a test see changes made to
    // it.
    KorvaTrackDataPtr stored(const TrackSegmentList &segments)
    {
        KorvaTrackInfoPtr info = summary(QStringLiteral("山"), KorvaTrackInfo::StoreMarkTrack);
        info->setTrackBackUpMarkStatus(2);
        KorvaTrackDataPtr data = KorvaTrackData::create(segments, TrackPointDataList(), info);
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    // Pushes the screen and answers its question about sending the track.
    AltitudeCorrectViewController *open(const KorvaTrackDataPtr &data, bool agree = true)
    {
        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        auto *screen = new AltitudeCorrectViewController;
        screen->setTrackData(data);
        navigation->pushViewController(screen, false);
        settle();
        QXAlertView *ask = QXAlertView::currentAlert();
        EXPECT_TRUE(ask);
        // EXPECT_TRUE does not stop the test, so a missing question is recorded as a failure and
        // the null pointer is still not used.
        if (ask) {
            EXPECT_TRUE(m_server.requestsTo(kAltitudes).isEmpty()) << "nothing leaves before the user agrees";
            agree ? ask->tapOtherButton() : ask->tapCancelButton();
        }
        settle();
        return screen;
    }

    bool waitForRequests(int count)
    {
        return testing_support::waitUntil([&] { return m_server.requestsTo(kAltitudes).size() >= count; });
    }

    testing_support::LoopbackHttpServer m_server;
};

TEST_F(AltitudeCorrectTest, ALongTrackIsAskedInChunksAndCorrectedOnConfirm)
{
    answerAltitudes();
    const KorvaTrackDataPtr data = stored({run(0, 1500), run(1500, 1000)});
    AltitudeCorrectViewController *screen = open(data);
    ASSERT_TRUE(screen->altitudeTask());
    // Collects the progress fractions reported from here on. The value looked for below, 0.8, is
    // due after the second reply, when 2000 of the 2500 points have their altitude.
    QList<std::optional<double>> shares;
    QObject::connect(screen->altitudeTask().get(), &LongTask::stateChanged,
                     [&shares](const TaskState &state) { shares.append(state.fraction); });
    ASSERT_TRUE(testing_support::waitUntil([screen] { return screen->isConfirmEnabled(); }));
    const QList<HttpRequestRecord> requests = m_server.requestsTo(kAltitudes);
    // Chunks are filled across the border between the runs: the second request holds the last 500
    // points of the first run and the first 500 of the second, which leaves 500 for the third.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(sent(requests.at(0)).size(), 1000);
    EXPECT_EQ(sent(requests.at(1)).size(), 1000);
    EXPECT_EQ(sent(requests.at(2)).size(), 500);
    EXPECT_TRUE(shares.contains(std::optional<double>(0.8))) << "2000 of 2500 points answered";
    EXPECT_TRUE(testing_support::waitUntil([screen] { return !TaskProgressView::viewInView(screen->view()); }));
    EXPECT_EQ(data->trackSegments().at(1).pointAtIndex(0).altitude, 10) << "the track waits for the confirmation";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/AltitudeCorrectViewController-ready"));
    {
        // The map is fitted to the track once it has its size: both ends in sight and well apart.
        const QPointF first = screen->mapView()->convertCoordinateToPointToView({fixtures::kLat0, fixtures::kLon0});
        const TrackPointRecord last = data->trackSegments().at(1).pointAtIndex(999);
        const QPointF end = screen->mapView()->convertCoordinateToPointToView({last.latitude, last.longitude});
        const QRectF map = screen->mapView()->rect();
        EXPECT_TRUE(map.contains(first) && map.contains(end)) << first.y() << " " << end.y();
        // View y grows downwards and the track runs north, so its start has the larger y and the
        // difference is positive.
        EXPECT_GT(first.y() - end.y(), map.height() / 3) << "the track is not a dot";
    }

    screen->confirmBtnClick();
    // Declining the confirmation must leave both the track and the screen usable, since the same
    // screen confirms again further down.
    QXAlertView::currentAlert()->tapCancelButton();
    settle();
    EXPECT_EQ(data->trackSegments().at(0).pointAtIndex(3).altitude, 10) << "cancelled: unchanged";

    int changes = 0;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<TrackDataHasBeenChangeNote>(
        [&changes](const TrackDataHasBeenChangeNote &note) { changes += note.trackInfo != nullptr; });
    screen->confirmBtnClick();
    ASSERT_TRUE(QXAlertView::currentAlert());
    EXPECT_EQ(QXAlertView::currentAlert()->messageLabel()->text(), QStringLiteral("纠偏后，轨迹所有的海拔数据将被修正，并且不可恢复"));
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    // The observer captures the local counter by reference, so it has to be removed before the
    // test function returns.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(changes, 1);
    const KorvaTrackDataPtr again = m_manager->trackDataForTrack(data->trackInfo());
    ASSERT_TRUE(again);
    ASSERT_EQ(again->trackSegments().size(), 2);
    EXPECT_EQ(again->trackSegments().at(0).pointAtIndex(3).altitude, 503);
    // The last point is 1500 + 999 = 2499 m north, which gives 2999. It shows that the altitudes
    // are handed out in order across both runs and do not start again at the second one.
    EXPECT_EQ(again->trackSegments().at(1).pointAtIndex(999).altitude, 2999);
    EXPECT_EQ(again->trackInfo()->trackBackUpMarkStatus(), 0);
}

// A correction the store refuses (refused rows, a full disk) says "保存失败" and leaves the track
// the screens share as stored: its altitudes, its backup state and its creator; nothing is
// announced, and the screen stays to save it again, which then goes through.
TEST_F(AltitudeCorrectTest, ARefusedSaveLeavesTheSharedTrackAsStored)
{
    answerAltitudes();
    enum class Refusal { RefusedRows, FullDisk };
    for (const Refusal kind : {Refusal::RefusedRows, Refusal::FullDisk}) {
        const char *why = kind == Refusal::RefusedRows ? "refused rows" : "full disk";
        // The server keeps its record between rounds, and open() expects no altitude request
        // before the user agrees, so the first round's requests have to be cleared.
        m_server.clearRequests();
        const KorvaTrackDataPtr data = stored({run(0, 20)});
        const KorvaTrackInfoPtr info = data->trackInfo();
        // The stored altitudes are flat while the corrected ones rise 1 m a point, so a summary
        // recalculated from the correction and not put back would show here.
        const double climbBefore = info->totalClimbUp();
        AltitudeCorrectViewController *screen = open(data);
        ASSERT_TRUE(testing_support::waitUntil([screen] { return screen->isConfirmEnabled(); })) << why;
        int changes = 0;
        platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<TrackDataHasBeenChangeNote>(
            [&changes](const TrackDataHasBeenChangeNote &) { ++changes; });
        {
            // Just one of the two is set in a round. Both live in this inner block, so the refusal
            // ends with it and the second confirmation below meets a store that accepts the save.
            std::optional<testing_support::RefusedTable> refused;
            std::optional<testing_support::FileSizeLimit> full;
            if (kind == Refusal::RefusedRows)
                refused.emplace(m_manager->persistentStoreCoordinator(), m_manager->DBDataForTrack(info, false)->entityName(),
                                testing_support::RefusedTable::Updates);
            else
                full.emplace(16);
            screen->confirmBtnClick();
            QXAlertView::currentAlert()->tapOtherButton();
            settle();
        }
        EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("保存失败"))) << why;
        EXPECT_EQ(changes, 0) << why;
        EXPECT_EQ(data->trackSegments().at(0).pointAtIndex(3).altitude, 10) << why << ": the shared track keeps its altitudes";
        EXPECT_EQ(info->trackBackUpMarkStatus(), 2) << why;
        EXPECT_DOUBLE_EQ(info->totalClimbUp(), climbBefore) << why;
        // Emptying the cache makes the next read come from the store, so the check does not merely
        // see the shared object again.
        TrackDataCache::shared().removeAll();
        const KorvaTrackDataPtr onDisk = m_manager->trackDataForTrack(m_manager->trackFromURIRepresentation(info->storeID()));
        ASSERT_TRUE(onDisk) << why;
        EXPECT_EQ(onDisk->trackSegments().at(0).pointAtIndex(3).altitude, 10) << why;

        screen->confirmBtnClick();
        QXAlertView::currentAlert()->tapOtherButton();
        settle();
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        // The counter has run since before the refused save, so 1 means that the refusal announced
        // nothing and the successful save announced the change once.
        EXPECT_EQ(changes, 1) << why;
        EXPECT_EQ(data->trackSegments().at(0).pointAtIndex(3).altitude, 503) << why;
        EXPECT_EQ(info->trackBackUpMarkStatus(), 0) << why;
        TrackDataCache::shared().removeAll();
        const KorvaTrackDataPtr saved = m_manager->trackDataForTrack(m_manager->trackFromURIRepresentation(info->storeID()));
        ASSERT_TRUE(saved) << why;
        EXPECT_EQ(saved->trackSegments().at(0).pointAtIndex(3).altitude, 503) << why;
        // Messages are looked up in m_window, so the second round needs a new window; otherwise
        // the "保存失败" of the first could satisfy its check.
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
}

TEST_F(AltitudeCorrectTest, AShortReplyMakesTheRestBeAskedAgain)
{
    answerAltitudes(600);
    const KorvaTrackDataPtr data = stored({run(0, 1200)});
    AltitudeCorrectViewController *screen = open(data);
    ASSERT_TRUE(testing_support::waitUntil([screen] { return screen->isConfirmEnabled(); }));
    const QList<HttpRequestRecord> requests = m_server.requestsTo(kAltitudes);
    // The first reply covers 600 points, so the next request has to start at index 600 and not at
    // 1000. Its first latitude is 600 m north, hence 1100, and the 600 points left fit into one
    // request.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(sent(requests.at(1)).size(), 600);
    EXPECT_EQ(altitudeFor(sent(requests.at(1)).first().toMap().value("lat").toDouble()), 1100) << "from the 601st point";
    EXPECT_EQ(screen->correctAltitudeArr().size(), 1200);
}

TEST_F(AltitudeCorrectTest, AFailedRequestStopsAndLeavesTheTrackAlone)
{
    struct Case { HttpResponse reply; QString message; const char *why; };
    // Pairs a reply with the message the user must see. An error code other than 0 shows the
    // server's text if there is one and a general text if not; a reply with code 0 but no
    // altitudes counts as a failure too, because repeating it would never make progress.
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 0}}), QStringLiteral("海拔数据获取失败"), "no altitudes: no endless asking"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"altitudes", QVariantList{}}}), QStringLiteral("海拔数据获取失败"),
         "an empty list"},
        {HttpResponse::json(QVariantMap{{"errCode", 7}, {"errMsg", "超出限制"}}), QStringLiteral("超出限制"), "the server's text"},
        {HttpResponse::json(QVariantMap{{"errCode", 7}}), QStringLiteral("加载失败"), "no text"},
        {HttpResponse::text("down", "text/plain", 500), QStringLiteral("网络错误，请检查网络"), "transport failure"},
    };
    for (const Case &c : cases) {
        m_server.clearRequests();
        m_server.route("POST", kAltitudes, [reply = c.reply](const HttpRequestRecord &) { return reply; });
        const KorvaTrackDataPtr data = stored({run(0, 20)});
        AltitudeCorrectViewController *screen = open(data);
        ASSERT_TRUE(screen->altitudeTask()) << c.why;
        // The confirm button stays disabled after a failure, so the wait is for the task to finish
        // and not for the button.
        ASSERT_TRUE(testing_support::waitUntil([screen] { return screen->altitudeTask()->state().isFinished(); })) << c.why;
        settle();
        EXPECT_EQ(m_server.requestsTo(kAltitudes).size(), 1) << c.why;
        EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(c.message)) << c.why;
        EXPECT_FALSE(screen->isConfirmEnabled()) << c.why;
        // Calls the correction directly, past the disabled button and the question, to show that
        // the method itself changes nothing when no altitudes have arrived.
        screen->confirmCorrectAltitude();
        EXPECT_EQ(data->trackSegments().at(0).pointAtIndex(0).altitude, 10) << c.why;
    }
}

// Cancelled while a chunk is out, the screen goes as if the user had declined: the answer in
// flight is dropped, nothing more is asked and the track keeps its altitudes.
TEST_F(AltitudeCorrectTest, CancellingStopsTheRequestsAndLeavesTheTrackAlone)
{
    m_server.route("POST", kAltitudes, [](const HttpRequestRecord &) {
        // The held reply carries valid altitudes, so if it were applied after the cancel the first
        // point would read 600 and not 10.
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"altitudes", QVariantList{600, 601}}}).held();
    });
    const KorvaTrackDataPtr data = stored({run(0, 1500)});
    // The screen and its progress view may be deleted when the screen goes, so both are watched
    // through QPointer, which turns null by itself.
    QPointer<AltitudeCorrectViewController> screen = open(data);
    ASSERT_TRUE(screen);
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("加载中，请稍后"));
    ASSERT_TRUE(waitForRequests(1));
    // Holding the task here keeps it readable after the screen has gone. The order matters: the
    // request is out, then the cancel, and only then is the reply released, so it reaches a task
    // that was already cancelled.
    const LongTaskPtr task = screen->altitudeTask();
    progress->cancelButton()->click();
    m_server.releaseHeld();
    ASSERT_TRUE(testing_support::waitUntil([&] { return task->state().kind == TaskState::Kind::Cancelled; }));
    settle();
    EXPECT_EQ(m_server.requestsTo(kAltitudes).size(), 1) << "nothing more is asked";
    // Three outcomes count as gone: the screen is deleted, it has no navigation controller, or
    // another screen is on top.
    EXPECT_TRUE(!screen || screen->navigationController() == nullptr
                || screen->navigationController()->topViewController() != screen) << "the screen goes";
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).isEmpty()) << "a cancel is no failure";
    const KorvaTrackDataPtr again = m_manager->trackDataForTrack(data->trackInfo());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->trackSegments().at(0).pointAtIndex(0).altitude, 10);
}

TEST_F(AltitudeCorrectTest, DecliningSendsNothingAndTouchesMoveThePin)
{
    answerAltitudes();
    const KorvaTrackDataPtr data = stored({run(0, 20)});
    AltitudeCorrectViewController *declined = open(data, false);
    settle();
    EXPECT_TRUE(m_server.requestsTo(kAltitudes).isEmpty());
    EXPECT_NE(declined->navigationController() ? declined->navigationController()->topViewController() : nullptr,
              declined);

    AltitudeCorrectViewController *screen = open(data);
    // Only the middle point is filled in, with 10.4 as its distance, so the pin shows that value
    // only if the selected index is the one used.
    std::vector<ChartPointRecord> points(3);
    points[1].point = fixtures::point(10);
    points[1].distance = 10.4f;
    auto line = std::make_shared<ChartLine>(points.data(), points.size());
    line->setSelectIndex(1);
    screen->touchLine(line);
    ASSERT_TRUE(screen->locationAnnotation());
    EXPECT_TRUE(screen->isLocationShown());
    EXPECT_FLOAT_EQ(screen->locationAnnotation()->distence(), 10.4f);
    // With three points the last valid index is 2, so 3 is the first one outside.
    line->setSelectIndex(3);
    screen->touchLine(line);
    EXPECT_FALSE(screen->isLocationShown()) << "outside the points the pin goes";
}
