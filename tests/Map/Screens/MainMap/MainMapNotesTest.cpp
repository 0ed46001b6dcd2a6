// What the main map does with the notes other screens post: the tracks and points the user
// asked to see, and the marks deleted elsewhere. Every case drives the posting screen and the
// main map together and looks at the map.

#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Points/PointsRoutes.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Points/Screens/List/NewLocalInterestPointViewController.h"
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Screens/List/TrackAddToMapHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

using namespace main_map_testing;
using map_screen_testing::northOf;
using map_screen_testing::originPlus;

namespace {

// Keeps the main map in one tab and opens the posting screens in another, so a note has to reach a
// map that is not in front. The helpers come in three groups: they store tracks and marks, answer
// the alerts, and read back what the map shows.
class MainMapNotesTest : public MainMapTest
{
protected:
    // The navigation manager is shared by the whole process and outlives the test. A navigation
    // still running is stopped while the main map exists, before the base class takes the screens
    // down, and so does not carry over into the next test.
    void TearDown() override
    {
        if (NavigationManager::sharedManager().status() == NavigationManager::Running)
            NavigationManager::sharedManager().stopNavigation();
        MainMapTest::TearDown();
    }

    // The other tab's navigation, where the list and detail screens are opened.
    platform::NavigationController *otherTab() const
    {
        return qobject_cast<platform::NavigationController *>(tabs->viewControllers().at(1));
    }
    void openInOtherTab(platform::ViewController *screen)
    {
        // The tab is selected before the push, so the screen appears as it would for the user.
        // Inside this method the name screen is the parameter, which hides the fixture's main map.
        tabs->setSelectedIndex(1);
        otherTab()->pushViewController(screen, false);
        drain();
    }

    // A stored track running north from fromMetres to toMetres, bending a little east on the
    // way, with the marks given.
    KorvaTrackDataPtr storedTrack(const QString &name, double fromMetres, double toMetres,
                                  const TrackPointDataList &marks = {})
    {
        // The bend of 0.002 degrees gives the line's rect a width as well as a height, so framing
        // can be checked in both directions. A track from 5000 to 6000 m has its middle point at
        // 5500 m. The checks are EXPECTs because gtest allows ASSERT only in functions that return
        // nothing. The store id must not be empty, as lineRect finds the line by it.
        auto info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        TrackPointRecord middle = northOf((fromMetres + toMetres) / 2, 0, 1'700'000'100);
        middle.longitude += 0.002;
        const QList<TrackPointRecord> points{northOf(fromMetres, 0, 1'700'000'000), middle, northOf(toMetres, 0, 1'700'000'200)};
        KorvaTrackDataPtr data = KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, marks, info);
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        EXPECT_FALSE(info->storeID().isEmpty());
        return data;
    }
    // The second is added to a fixed start time, so marks made with different values have
    // different creation times and a run does not depend on the day.
    static TrackPointDataPtr mark(const QString &name, double northMetres, qint64 second)
    {
        auto point = std::make_shared<TrackPointData>();
        point->setPointType(TrackPointData::kMarkPointType);
        point->setName(name);
        const platform::LocationCoordinate2D c = originPlus(northMetres);
        point->setCoordinate(c.latitude, c.longitude);
        point->setCreateTime(QDateTime::fromSecsSinceEpoch(1'700'000'000 + second, Qt::UTC));
        return point;
    }

    // Converts a GPS place to the system of the source on the map before projecting it, as the
    // map's centre and visible rect are in that system. Without a source the system is taken as 0.
    platform::MapPoint mapPoint(const platform::LocationCoordinate2D &gps) const
    {
        const quint32 system = screen->mapView()->mapSource() ? screen->mapView()->mapSource()->coordinateSystem() : 0;
        const KRLocationConverter::Coordinate c = KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude, gps.longitude}, system);
        return platform::MapPointForCoordinate({c.latitude, c.longitude});
    }
    // Searches the shared map data and not the map view, by the track's store id. A track that is
    // not loaded gives an empty rect, so callers check for a width or a height before trusting it.
    static platform::MapRect lineRect(const KorvaTrackInfoPtr &track)
    {
        for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays())
            if (auto line = std::dynamic_pointer_cast<TrackPolyline>(overlay); line && line->trackIdentifier() == track->storeID())
                return line->boundingMapRect();
        return {};
    }
    platform::MapRect shown() const { return screen->mapView()->visibleMapRect(); }
    static double midX(const platform::MapRect &r) { return r.minX() + r.width() / 2; }
    static double midY(const platform::MapRect &r) { return r.minY() + r.height() / 2; }
    // Within a map point: the camera's rounding.
    static bool contains(const platform::MapRect &outer, const platform::MapRect &inner)
    {
        return outer.minX() <= inner.minX() + 1 && outer.maxX() >= inner.maxX() - 1 && outer.minY() <= inner.minY() + 1
            && outer.maxY() >= inner.maxY() - 1;
    }
    // The map shows the rect, grown by a tenth on each side, and not much more: it is framed, not
    // merely somewhere in view.
    void expectFramed(const platform::MapRect &lines)
    {
        const platform::MapRect grown{{lines.minX() - lines.width() / 10, lines.minY() - lines.height() / 10},
                                      {lines.width() * 1.2, lines.height() * 1.2}};
        const platform::MapRect visible = shown();
        EXPECT_TRUE(contains(visible, grown));
        EXPECT_NEAR(midX(visible), midX(lines), lines.height() * 0.05 + 1);
        EXPECT_NEAR(midY(visible), midY(lines), lines.height() * 0.05 + 1);
        // The view has its own shape, so one side is usually roomier than needed. A view of 700 x
        // 1200 around 240 x 1200 gives ratios of about 2.9 and 1.0. The smaller one is judged, as
        // it is the side that limits the zoom.
        EXPECT_LT(std::min(visible.width() / grown.width(), visible.height() / grown.height()), 1.05)
            << "one side of the view fits the lines";
    }

    // The list and the detail go to the map a moment after "确定".
    static void afterDelay()
    {
        platform::Clock::advance(0.5);
        drain();
    }
    // Confirms the QXAlertView now showing and returns false when there is none, so an ASSERT
    // around the call also proves that the question was asked. The other kind of alert, an
    // AlertController, is handled by answerAlert.
    static bool answerQXAlert()
    {
        QXAlertView *alert = QXAlertView::currentAlert();
        if (!alert)
            return false;
        alert->tapOtherButton();
        QApplication::processEvents();
        return true;
    }
    // Walks from the last window's root to the screen presented on top of all others. The result
    // is null when that screen is not an alert, so an alert covered by something else is not
    // found.
    platform::AlertController *presentedAlert() const
    {
        platform::ViewController *top = windows.last()->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    bool answerAlert(const QString &title)
    {
        platform::AlertController *alert = presentedAlert();
        if (!alert)
            return false;
        const QList<platform::AlertAction> actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == title) {
                // The view is asked for first so that the buttons exist. They are taken to be in
                // the order of the actions, so the index of the matching title picks the button.
                alert->view();
                alert->actionButtons().at(i)->click();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    KRAnnotationList marksOnMap() const { return screen->mapView()->annotationsInGroup(TrackMainViewController::kMarkPointGroup); }
    // The names of the marks the map shows, sorted.
    QString markNamesOnMap() const
    {
        // Annotations of another type or without a track point are passed over. Sorting makes the
        // result independent of the map's order, and a mark shown twice would appear twice, as in
        // "a,a".
        QStringList names;
        for (const platform::AnnotationPtr &annotation : marksOnMap())
            if (auto *point = dynamic_cast<KRPointAnnotation *>(annotation.get()); point && point->trackPoint())
                names << point->trackPoint()->name();
        names.sort();
        return names.join(u',');
    }
};

} // namespace

// Loads tracks in two ways, from the list and from a detail page, and checks the map's frame after
// each. The first pair spans 5000 to 9000 m north and the single track lies 3500 to 4000 m south,
// so a map left where it was cannot pass the second check.
TEST_F(MainMapNotesTest, TracksLoadedFromTheListOrADetailAreFramedOnTheMainMap)
{
    openMainMap();
    const KorvaTrackDataPtr first = storedTrack(QStringLiteral("first"), 5000, 6000);
    const KorvaTrackDataPtr second = storedTrack(QStringLiteral("second"), 8000, 9000);
    const KorvaTrackDataPtr single = storedTrack(QStringLiteral("single"), -4000, -3500);

    // The list: choose two, load them, "确定".
    auto *list = new NewLocalTrackViewController;
    list->setCurrentDirectory(TrackDataManager::manager()->trackTopDirectory());
    openInOtherTab(list);
    // Puts the list into its choosing state, so that the row taps below select tracks instead of
    // opening them.
    list->managerItemClick(list->trackAssistObject(), nullptr);
    for (const KorvaTrackDataPtr &data : {first, second}) {
        const std::optional<platform::IndexPath> row = list->indexPathForTrackWithStoreUrl(data->trackInfo()->storeID());
        ASSERT_TRUE(row);
        list->customSelectedCell(*row);
    }
    list->addToMapItemClick(list->trackAssistObject(), nullptr);
    // The lines are already in the map data before the alert is answered. The answer decides
    // whether the map goes to them, which is why the frame is noted after this check and before
    // the answer.
    ASSERT_TRUE(lineRect(first->trackInfo()).width() > 0 || lineRect(first->trackInfo()).height() > 0);
    const platform::MapRect before = shown();
    ASSERT_TRUE(answerQXAlert());
    afterDelay();
    ASSERT_NE(midY(shown()), midY(before)) << "the map moves to the tracks";
    expectFramed(platform::MapRectUnion(lineRect(first->trackInfo()), lineRect(second->trackInfo())));

    // A track's detail page loads its one track: the map frames that one.
    auto *page = new platform::ViewController;
    openInOtherTab(page);
    // The helper needs a screen to work from, and a plain one stands for the detail page. It lives
    // until the end of the test, past the delayed step that moves the map.
    TrackAddToMapHelper helper(page, single);
    helper.addTrackToMap();
    ASSERT_TRUE(answerQXAlert());
    afterDelay();
    expectFramed(lineRect(single->trackInfo()));
}

// One point and several points are shown differently: one is centred, several are framed. In
// between, a note of the same name from the outing store must leave the map alone.
TEST_F(MainMapNotesTest, APointLoadedFromItsDetailIsCentredAndPointsFromTheListAreFramed)
{
    openMainMap();
    KDInterestedPointManager &points = KDInterestedPointManager::sharedManager();
    auto point = [&points](const QString &name, double northMetres) {
        auto p = InterestPointData::create();
        p->setName(name);
        const platform::LocationCoordinate2D c = originPlus(northMetres);
        p->setCoordinate(c.latitude, c.longitude);
        p->setRecordTime(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        EXPECT_TRUE(points.addInterestPoint(p));
        return p;
    };
    const InterestPointDataPtr peak = point(QStringLiteral("Peak"), 3000);
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(peak);
    openInOtherTab(detail);
    // This row puts the point on the map. The show type is checked first, so a wrong row fails
    // here and not at the centre check.
    detail->didSelectRowAtIndexPath(detail->tableView(), {1, 0});
    ASSERT_EQ(peak->showType(), 1);
    ASSERT_TRUE(answerQXAlert());
    drain();
    const platform::MapPoint centre = platform::MapPointForCoordinate(screen->mapView()->centerCoordinate());
    const platform::MapPoint wanted = mapPoint(originPlus(3000));
    EXPECT_NEAR(centre.x, wanted.x, 1.0);
    EXPECT_NEAR(centre.y, wanted.y, 1.0);

    // The outing store posts the same name for an event it stored: the map stays put.
    int outingNotes = 0;
    // Counts the notes to prove that one was really posted; a map that stays put would otherwise
    // prove nothing. The observer is removed right after the save, since it refers to a local
    // variable. It is gone before the drain, so the count of 1 also means that the note is posted
    // during the save.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        kDidAddActivityNotification, nullptr, [&outingNotes](const platform::Notification &) { ++outingNotes; });
    // Its point is 20 km north, 17 km from the centred one, so a map that followed the note would
    // miss the limit by far.
    const KROutdoorActivityInfoPtr outing = KROutdoorActivityInfo::initWithDict(
        {{"activityId", 4}, {"activityName", QStringLiteral("Ridge run")}, {"groupId", 1}, {"activityUpdateTime", 1},
         {"points", QVariantList{QVariantMap{{"hisPointId", 1}, {"latitude", originPlus(20000).latitude}, {"longitude", originPlus(0).longitude}}}}});
    ASSERT_TRUE(ActivityDataManager::manager()->saveOutdoorActivity(outing));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    drain();
    EXPECT_EQ(outingNotes, 1);
    const platform::MapPoint still = platform::MapPointForCoordinate(screen->mapView()->centerCoordinate());
    EXPECT_NEAR(still.x, wanted.x, 1.0);
    EXPECT_NEAR(still.y, wanted.y, 1.0);

    // Two points 100 m apart chosen in the list show with a wide margin around them.
    const InterestPointDataPtr a = point(QStringLiteral("a"), 7000);
    const InterestPointDataPtr b = point(QStringLiteral("b"), 7100);
    auto *main = new MainInterestPointViewController;
    openInOtherTab(main);
    NewLocalInterestPointViewController *local = main->localPage();
    ASSERT_TRUE(local);
    local->managerItemClick(local->assistObject(), nullptr);
    // Rows are found by the stored point's id, as the list's order is not part of this test. Peak
    // is in the store too and must not be chosen by mistake.
    for (const InterestPointDataPtr &p : {a, b}) {
        const qsizetype row = local->indexOfInterestId(p->interestPointID());
        ASSERT_GE(row, 0);
        local->toggleRow(int(row));
    }
    local->addToMapItemClick(local->assistObject(), nullptr);
    ASSERT_TRUE(answerQXAlert());
    drain();
    const platform::MapRect visible = shown();
    for (const platform::MapPoint &p : {mapPoint(originPlus(7000)), mapPoint(originPlus(7100))}) {
        EXPECT_LE(visible.minX(), p.x - 10000);
        EXPECT_GE(visible.maxX(), p.x + 10000);
        EXPECT_LE(visible.minY(), p.y - 10000);
        EXPECT_GE(visible.maxY(), p.y + 10000);
    }
    EXPECT_NEAR(midY(visible), (mapPoint(originPlus(7000)).y + mapPoint(originPlus(7100)).y) / 2, 1.0);
}

// Deletes marks from three screens while a recording runs: another track's mark list, the mark
// browser, and the recording's own list. The first must change nothing on the map, the second
// takes one mark off, the third takes the rest together.
TEST_F(MainMapNotesTest, MarksDeletedDuringARecordingLeaveTheMap)
{
    openMainMap();
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    walk(3);
    // Far enough apart not to gather into one cluster.
    const QStringList names{"a", "b", "c"};
    for (int i = 0; i < names.size(); ++i) {
        const platform::LocationCoordinate2D c = originPlus(200.0 * i);
        // The marks lie at 0, 200 and 400 m. The map is then centred on the middle one, so all
        // three are in view when their names are read.
        ASSERT_TRUE(screen->addMarkPointWithText(names.at(i), platform::Location(c.latitude, c.longitude), std::nullopt, false));
    }
    screen->mapView()->setCenterCoordinate(originPlus(200));
    screen->mapView()->setZoomLevel(16);
    drain();
    ASSERT_EQ(markNamesOnMap(), QStringLiteral("a,b,c"));

    // A stored track's mark of the same name and number goes from that track only.
    const KorvaTrackDataPtr other = storedTrack(QStringLiteral("other"), 5000, 6000, {mark(QStringLiteral("a"), 5500, 1)});
    // The other track's mark now agrees with the recording's first mark in name and in number, so
    // the track is what is left to tell them apart.
    other->placeMarks().first()->setPointNum(screen->recordingTrackMarkPoints().first()->pointNum());
    auto *batch = new AddMarkPointToInterestPointViewController(true);
    batch->setTrackData(TrackDataManager::manager()->trackDataForTrack(other->trackInfo()));
    screen->navigationController()->pushViewController(batch, false);
    drain();
    batch->toggleRow(0);
    batch->deleteSelectedPoints();
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    drain();
    EXPECT_EQ(markNamesOnMap(), QStringLiteral("a,b,c"));

    // Tapping mark "a" opens its browser; deleting it there takes it off the map.
    const platform::AnnotationPtr shownA = screen->recordingMarkAnnotations().first();
    // The map has to have finished drawing before it can hand out a view for the mark. That view
    // is what the tap handler is given.
    waitForMaps(*windows.last());
    platform::AnnotationView *view = screen->mapView()->viewForAnnotation(shownA.get());
    ASSERT_TRUE(view);
    screen->attachClicked(view);
    drain();
    auto *browser = qobject_cast<FileListViewController *>(screen->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    // The browser must have opened on the tapped mark, or the deletion below would take the wrong
    // one.
    ASSERT_EQ(browser->shownPoint()->name(), QStringLiteral("a"));
    browser->deleteItemTapped();
    ASSERT_TRUE(answerQXAlert());
    drain();
    EXPECT_EQ(markNamesOnMap(), QStringLiteral("b,c"));

    // Several chosen in the recording's mark list go at once.
    screen->navigationController()->popToRootViewController(false);
    auto *chooser = new AddMarkPointToInterestPointViewController(true);
    // The track data is generated again from the recorder after the first deletion. Its two rows
    // show that "a" has left the recording and not just the map.
    chooser->setTrackData(recorder().generateTrackData());
    screen->navigationController()->pushViewController(chooser, false);
    drain();
    ASSERT_EQ(chooser->numberOfRowsInSection(chooser->tableView(), 0), 2);
    chooser->toggleRow(0);
    chooser->toggleRow(1);
    chooser->deleteSelectedPoints();
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    drain();
    EXPECT_TRUE(markNamesOnMap().isEmpty());
}

// The deletion is asked for before the navigation starts and confirmed while it runs. The map's
// marks therefore come from the navigation, and the note from a browser opened earlier has to find
// the right one among them.
TEST_F(MainMapNotesTest, AMarkOfTheNavigatedTrackDeletedLeavesTheMap)
{
    openMainMap();
    feed(seconds++, 0);
    const KorvaTrackDataPtr walked = storedTrack(QStringLiteral("walked"), 0, 2000,
                                                 {mark(QStringLiteral("spring"), 500, 1), mark(QStringLiteral("ridge"), 1500, 2)});
    const KorvaTrackDataPtr data = TrackDataManager::manager()->trackDataForTrack(walked->trackInfo());
    ASSERT_EQ(data->placeMarks().size(), 2);
    // The user asked to delete "spring" before setting off along the track.
    PointsRoutes::shared().openMarkBrowser(screen, MarkBrowserRequest{data, 0, data->placeMarks().first(), false});
    drain();
    auto *browser = qobject_cast<FileListViewController *>(screen->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->shownPoint()->name(), QStringLiteral("spring"));
    // The question is left open on purpose. The navigation starts behind it, so the mark is still
    // stored when the navigation puts the track's marks on the map.
    browser->deleteItemTapped();
    ASSERT_TRUE(QXAlertView::currentAlert());

    auto options = std::make_shared<TrackNavigationData>();
    NavigationManager::sharedManager().startNavigationTo(std::nullopt, walked->trackInfo(), options, nullptr);
    drain();
    ASSERT_EQ(NavigationManager::sharedManager().status(), NavigationManager::Running);
    // Both marks must be on the map at this point, or the last check could pass because "spring"
    // was never shown.
    ASSERT_EQ(markNamesOnMap(), QStringLiteral("ridge,spring"));

    ASSERT_TRUE(answerQXAlert());
    drain();
    EXPECT_EQ(markNamesOnMap(), QStringLiteral("ridge"));
}
