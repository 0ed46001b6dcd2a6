/*
 * Checks cutting a track to a new start and end, first in the trimmer alone and then through the
 * screen that offers it. Both number the points straight through the runs, so the ten test points
 * are 0 to 9 and the second run begins at 5. On the screen, the slider and the step buttons set
 * the two indexes, and confirming trims the track, saves it, tells the delegate and draws the map
 * again. The tests also cover ranges that are not accepted, a track too short to trim and a save
 * that fails.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Map/Kit/View/MapDrawingTestSupport.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Screens/Edit/ChangeTrackViewController.h"
#include "Tracks/Screens/Edit/QXDoubleSlider.h"
#include "Tracks/Logic/Edit/TrackTrimmer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

using fixtures::kT0;

// Two runs of five points 10 m apart, 10 s apart, with a pause between them.
TrackSegmentList twoRuns(bool timed = true)
{
    // The first run covers 0 to 40 m and 0 to 40 s, the second 100 to 140 m and 100 to 140 s.
    // Index 7 is therefore the third point of the second run, at 120 m and 120 s. Untimed points
    // get time 0, which sends the trimmer to its distance rule for marks.
    QList<TrackPointRecord> a, b;
    for (int i = 0; i < 5; ++i) {
        a << fixtures::point(i * 10, 100 + i, timed ? kT0 + i * 10 : 0);
        b << fixtures::point(100 + i * 10, 110 + i, timed ? kT0 + 100 + i * 10 : 0);
    }
    return {fixtures::segment(a), fixtures::segment(b)};
}

// The creation time is cut to whole seconds. Marks meant for the distance rule pass 0 as their
// time.
TrackPointDataPtr mark(const QString &name, double northMetres, double time, qint64 number)
{
    auto m = std::make_shared<TrackPointData>();
    m->setName(name);
    m->setPointType(TrackPointData::kMarkPointType);
    m->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(northMetres), fixtures::kLon0);
    m->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(time), Qt::UTC));
    m->setPointNum(number);
    return m;
}

// Joins name and number, as in "kept#1", so one comparison checks which marks are left, their
// order and their new numbers.
QStringList names(const TrackPointDataList &marks)
{
    QStringList out;
    for (const TrackPointDataPtr &m : marks)
        out << QStringLiteral("%1#%2").arg(m->name()).arg(m->pointNum());
    return out;
}

// One count for each segment, so a run that was dropped differs from one that was merely
// shortened.
QList<quint64> counts(const TrackSegmentList &segments)
{
    QList<quint64> out;
    for (const TrackSegment &s : segments)
        out << s.pointCount();
    return out;
}

} // namespace

TEST(TrackTrimmerTest, KeepsEveryRunBetweenTheNewEnds)
{
    struct Case { quint64 start, end; QList<quint64> want; double firstTime, lastTime; const char *why; };
    // Both ends are included: 2 to 7 keeps indexes 2, 3, 4 of the first run and 5, 6, 7 of the
    // second, hence {3, 3}. A run with no point in the range disappears and leaves no empty
    // segment behind.
    const Case cases[] = {
        {2, 7, {3, 3}, kT0 + 20, kT0 + 120, "a cut in each run keeps both runs"},
        {0, 3, {4}, kT0, kT0 + 30, "only the end: the second run goes"},
        {6, 9, {4}, kT0 + 110, kT0 + 140, "only the start: the first run goes"},
        {4, 5, {1, 1}, kT0 + 40, kT0 + 100, "the last and first points of the two runs"},
        {0, 9, {5, 5}, kT0, kT0 + 140, "the whole track"},
    };
    for (const Case &c : cases) {
        const auto result = TrackTrimmer::trim(twoRuns(), {}, c.start, c.end);
        ASSERT_TRUE(result) << c.why;
        EXPECT_EQ(counts(result->segments), c.want) << c.why;
        EXPECT_EQ(result->segments.first().pointAtIndex(0).time, c.firstTime) << c.why;
        const TrackSegment &last = result->segments.last();
        EXPECT_EQ(last.pointAtIndex(last.pointCount() - 1).time, c.lastTime) << c.why;
    }
    EXPECT_FALSE(TrackTrimmer::trim(twoRuns(), {}, 5, 4)) << "an empty range";
    // Ten points end at index 9, so an end of 10 gives no result and is not clamped to the last
    // point.
    EXPECT_FALSE(TrackTrimmer::trim(twoRuns(), {}, 0, 10)) << "past the end";
}

TEST(TrackTrimmerTest, MarksStayByTimeOrByDistanceAndAreRenumbered)
{
    // Kept points 2..7: 20 s to 120 s after the start.
    const TrackPointDataList timed{mark("before", 0, kT0 + 19, 1), mark("atStart", 20, kT0 + 20, 2),
                                   mark("inside", 50, kT0 + 60, 3), mark("atEnd", 120, kT0 + 120, 4),
                                   mark("after", 140, kT0 + 121, 5)};
    const auto byTime = TrackTrimmer::trim(twoRuns(), timed, 2, 7);
    ASSERT_TRUE(byTime);
    // The limits belong to the range: the marks at exactly 20 s and 120 s stay, those one second
    // outside go. The rest are numbered from 1 without gaps.
    EXPECT_EQ(names(byTime->marks), (QStringList{"atStart#1", "inside#2", "atEnd#3"}));
    // The same mark is number 1 in the result and still 2 here, so the trimmer must number copies.
    // Otherwise a save that fails afterwards would leave the stored marks renumbered.
    EXPECT_EQ(timed.at(1)->pointNum(), 2) << "the stored marks are not changed";

    // Without times: within 100 m of a kept point (the last kept point is 120 m north).
    const TrackPointDataList placed{mark("near", 220, 0, 1), mark("far", 220.1, 0, 2), mark("onLine", 30, 0, 3)};
    const auto byDistance = TrackTrimmer::trim(twoRuns(false), placed, 2, 7);
    ASSERT_TRUE(byDistance);
    // The mark at 220 m is 100 m from the last kept point and stays, while 220.1 m is just too
    // far.
    EXPECT_EQ(names(byDistance->marks), (QStringList{"near#1", "onLine#2"}));
}

// The fixture is itself the screen's delegate and collects the tracks reported as saved, so a test
// can tell a single report from none or several.
class ChangeTrackTest : public TrackListTest, public ChangeTrackViewControllerDelegate
{
protected:
    void TearDown() override
    {
        // The login state is static and outlives the fixture, so it is reset here to keep a
        // logged-in user out of the next test.
        AccountManager::setHasLoggedIn(false);
        TrackListTest::TearDown();
    }

    void didSavedTrack(ChangeTrackViewController *, const KorvaTrackInfoPtr &info) override { m_saved << info; }

    // The uid 31 differs from the creator 5 that storedRuns() sets, which makes a change of
    // creator visible.
    static void logIn()
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 31;
        user->nickName = QStringLiteral("行者");
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // Fills in the fields a trim has to change: place names for both ends, backup status 2 and
    // creator 5. With empty or zero values the tests could not tell whether the trim had reset
    // them.
    KorvaTrackDataPtr storedRuns(const TrackPointDataList &marks)
    {
        KorvaTrackInfoPtr info = summary(QStringLiteral("两段"), KorvaTrackInfo::StoreMarkTrack);
        info->setStartPosName(QStringLiteral("北门"));
        info->setEndPosName(QStringLiteral("南门"));
        info->setTrackBackUpMarkStatus(2);
        info->setCreaterId(5);
        info->setCreaterName(QStringLiteral("first"));
        KorvaTrackDataPtr data = KorvaTrackData::create(twoRuns(), marks, info);
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    ChangeTrackViewController *open(const KorvaTrackDataPtr &data)
    {
        auto *root = new platform::ViewController;
        show(root);
        auto *screen = new ChangeTrackViewController;
        screen->setTrackData(data);
        // The delegate is set before the screen is presented, so it is in place before a test can
        // confirm anything.
        screen->setDelegate(this);
        root->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), false);
        settle();
        return screen;
    }

    // The two pins stand on the map apart from each other and fully below the hint over the map.
    static void expectPinsInSight(ChangeTrackViewController *screen)
    {
        const int hintBottom = screen->warnLab()->geometry().bottom();
        const QRect map = screen->mapView()->geometry();
        QList<QPointF> at;
        for (const auto &pin : {screen->newStartPoint(), screen->newEndPoint()}) {
            // The position is converted into the screen's view so that it can be compared with the
            // geometry of the hint and the map.
            const QPointF p = screen->mapView()->convertCoordinateToPointToView(pin->coordinate(), screen->view());
            EXPECT_GT(p.y() - 51, hintBottom) << "the whole pin is below the hint";
            EXPECT_TRUE(map.contains(p.toPoint())) << p.x() << "," << p.y();
            at << p;
        }
        // The track runs north, so the distance between the pins shows in y. Pins that nearly
        // coincide would mean the map was left zoomed out.
        EXPECT_GT(std::abs(at.at(0).y() - at.at(1).y()), 100) << "the map is fitted to the track, not zoomed out";
    }

    // Every run's line is on the map and, once the map has drawn, shows along its length.
    static void expectLinesDrawn(ChangeTrackViewController *screen, int runs)
    {
        map_drawing_testing::expectLinesDrawn(*screen->mapView(), runs);
    }

    QList<KorvaTrackInfoPtr> m_saved;
};

TEST_F(ChangeTrackTest, StepsStayOnTheTrackAndConfirmChecksTheRange)
{
    ChangeTrackViewController *screen = open(storedRuns({}));
    EXPECT_EQ(screen->pointCount(), 10u) << "the slider spans every run";
    EXPECT_EQ(screen->endIndex(), 9u);
    EXPECT_EQ(screen->startTimeLab()->text(), DateUtility::timeDateFormatter(QDateTime::fromSecsSinceEpoch(qint64(kT0), Qt::UTC), 15));
    expectLinesDrawn(screen, 2);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/ChangeTrackViewController-open"));
    expectPinsInSight(screen);

    // The pins begin on the first and last point, so both of these steps lead off the track and
    // must change nothing.
    screen->buttonClickToChangeThePointLocation(ChangeTrackViewController::StartBack);
    screen->buttonClickToChangeThePointLocation(ChangeTrackViewController::EndForward);
    EXPECT_EQ(screen->startIndex(), 0u) << "no step before the first point";
    EXPECT_EQ(screen->endIndex(), 9u) << "no step past the last point";
    // The range is still the whole track, so there is nothing to trim: confirming returns false
    // and asks for new ends.
    EXPECT_FALSE(screen->confirmToSaveData());
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("请调整新的起终点位置")));

    screen->slider()->setLowerValue(7.6, 8.2);
    EXPECT_EQ(screen->startIndex(), 7u) << "values are truncated";
    EXPECT_EQ(screen->endIndex(), 8u);
    // With the ends at 7 and 8, this step would put the start on the end, and the step back below
    // would put the end on the start. Both are refused with their own message, so stepping leaves
    // the pins at least one point apart.
    screen->buttonClickToChangeThePointLocation(ChangeTrackViewController::StartForward);
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("起点位置不能超过终点位置")));
    screen->buttonClickToChangeThePointLocation(ChangeTrackViewController::EndBack);
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("终点位置不能在起点位置之前")));
    EXPECT_EQ(screen->startIndex(), 7u);
    EXPECT_EQ(screen->endIndex(), 8u);
    EXPECT_TRUE(m_saved.isEmpty());
}

TEST_F(ChangeTrackTest, ConfirmTrimsATimedTrackOfTwoRunsWithItsMarks)
{
    logIn();
    const TrackPointDataList marks{mark("before", 0, kT0 + 5, 1), mark("kept", 30, kT0 + 30, 2),
                                   mark("second run", 110, kT0 + 110, 3), mark("after", 140, kT0 + 140, 4)};
    const KorvaTrackDataPtr data = storedRuns(marks);
    ChangeTrackViewController *screen = open(data);
    screen->slider()->setLowerValue(2, 9);
    // Two steps take the end from 9 to 7, so the range that gets saved comes from the slider and
    // the buttons together.
    for (int i = 0; i < 2; ++i)
        screen->buttonClickToChangeThePointLocation(ChangeTrackViewController::EndBack);
    EXPECT_EQ(screen->endIndex(), 7u);
    ASSERT_TRUE(screen->confirmToSaveData());
    ASSERT_EQ(m_saved.size(), 1);

    const KorvaTrackInfoPtr info = data->trackInfo();
    // Compares pointers: the trim updates the summary object that other screens share and does not
    // replace it with a new one.
    EXPECT_EQ(m_saved.first(), info) << "the same stored track";
    const KorvaTrackDataPtr stored = m_manager->trackDataForTrack(info);
    ASSERT_TRUE(stored);
    EXPECT_EQ(counts(stored->trackSegments()), (QList<quint64>{3, 3})) << "both runs kept, each cut";
    EXPECT_EQ(names(stored->placeMarks()), (QStringList{"kept#1", "second run#2"}));
    EXPECT_EQ(info->startTime(), QDateTime::fromSecsSinceEpoch(qint64(kT0 + 20), Qt::UTC));
    EXPECT_EQ(info->endTime(), QDateTime::fromSecsSinceEpoch(qint64(kT0 + 120), Qt::UTC));
    EXPECT_EQ(info->pointNum(), 6u);
    // The names described the old ends, which are no longer on the track, so they are emptied.
    EXPECT_TRUE(info->startPosName().isEmpty());
    EXPECT_TRUE(info->endPosName().isEmpty());
    EXPECT_EQ(info->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(info->createrId(), 31);
    // The user who trims becomes the creator, and the earlier creator 5 is kept as the origin.
    EXPECT_EQ(info->originCreaterId(), 5);
    // The trimmed track replaces the stored one, so the list still holds one track and not a
    // second copy.
    EXPECT_EQ(m_manager->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, StoreRange{0, 10})
                  .value_or(KorvaTrackInfoList())
                  .size(),
              1);
    EXPECT_EQ(screen->pointCount(), 6u) << "the screen now shows the trimmed track";
    expectLinesDrawn(screen, 2);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/ChangeTrackViewController-trimmed"));
    expectPinsInSight(screen);
}

// The map is drawn again after a trim: the old lines and marks must go, not pile up.
TEST_F(ChangeTrackTest, TheMapShowsEachRunAndMarkOnceBeforeAndAfterATrim)
{
    const TrackPointDataList marks{mark("before", 0, kT0 + 5, 1), mark("kept", 30, kT0 + 30, 2),
                                   mark("second run", 110, kT0 + 110, 3), mark("after", 140, kT0 + 140, 4)};
    ChangeTrackViewController *screen = open(storedRuns(marks));
    QXMapView *map = screen->mapView();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->overlays().size(), 2) << "one line a run";
    // The marks are counted by their group because the start and end pins are annotations on the
    // same map and would add to a plain count.
    EXPECT_EQ(map->annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).size(), 4);
    EXPECT_TRUE(map->annotations().contains(screen->newStartPoint()));
    EXPECT_TRUE(map->annotations().contains(screen->newEndPoint()));

    // Indexes 2 to 7 span 20 s to 120 s, so the marks at 5 s and 140 s go and two are left.
    screen->slider()->setLowerValue(2, 7);
    ASSERT_TRUE(screen->confirmToSaveData());
    EXPECT_EQ(map->overlays().size(), 2);
    EXPECT_EQ(map->annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).size(), 2) << "only the kept marks";
    EXPECT_EQ(screen->newEndPoint()->coordinate().latitude,
              fixtures::kLat0 + fixtures::degreesForMetres(120)) << "the end pin sits on the new last point";
}

TEST_F(ChangeTrackTest, AShortTrackCannotBeTrimmed)
{
    KorvaTrackInfoPtr info = summary(QStringLiteral("短"), KorvaTrackInfo::StoreMarkTrack);
    KorvaTrackDataPtr data = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 0, kT0), fixtures::point(10, 0, kT0 + 10)})}, TrackPointDataList(), info);
    ASSERT_TRUE(m_manager->saveTrackData(data));
    ChangeTrackViewController *screen = open(data);
    screen->buttonClickToChangeThePointLocation(ChangeTrackViewController::StartForward);
    // Both the step and the slider would move the start to index 1; it has to stay at 0 on this
    // track of two points.
    screen->slider()->setLowerValue(1, 1);
    EXPECT_EQ(screen->startIndex(), 0u);
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("本条轨迹不能进行起终点调整")));
}

// The track's summary is shared with every screen that shows it: a save the store refuses
// leaves it, and the screen, as they were.
TEST_F(ChangeTrackTest, ATrimTheStoreRefusesLeavesTheTrackAsItWas)
{
    logIn();
    const KorvaTrackDataPtr data = storedRuns({mark("kept", 30, kT0 + 30, 1)});
    const KorvaTrackInfoPtr info = data->trackInfo();
    // A copy of the values and not another pointer: info is the shared object, so comparing it
    // with itself would hide a change.
    const KorvaTrackInfo before = *info;
    ChangeTrackViewController *screen = open(data);

    // A folder where the points file goes makes the write fail.
    const QString pointsFile = TrackDataManager::pointsCachePathForTrackFileName(
        m_manager->fileNameForTrackOfStoreID(info->storeID()));
    // The file has to go first, because a folder cannot be created at a path where a file stands.
    ASSERT_TRUE(QFile::remove(pointsFile));
    ASSERT_TRUE(QDir().mkpath(pointsFile));
    screen->slider()->setLowerValue(2, 7);
    EXPECT_FALSE(screen->confirmToSaveData());

    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("轨迹保存失败")));
    EXPECT_TRUE(m_saved.isEmpty());
    EXPECT_EQ(info->pointNum(), before.pointNum());
    EXPECT_EQ(info->startTime(), before.startTime());
    EXPECT_EQ(info->endTime(), before.endTime());
    EXPECT_EQ(info->startPosName(), QStringLiteral("北门"));
    EXPECT_EQ(info->trackBackUpMarkStatus(), 2);
    // User 31 is logged in, so a creator changed before the failed write and not put back would
    // read 31 here.
    EXPECT_EQ(info->createrId(), 5);
    EXPECT_EQ(screen->pointCount(), 10u) << "the screen still shows the whole track";
}
