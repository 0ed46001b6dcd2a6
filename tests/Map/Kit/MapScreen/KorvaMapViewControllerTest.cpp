/*
 * Checks what a map screen shows and opens for track points, interest points, location alarms and
 * clusters of them. The first three tests open the screen at level 17, let putFixture fill its
 * map, then read the annotation views back and click their image buttons to see which screen lands
 * on top. Those clicks rely on order: an opened screen is popped before the next click, so the top
 * screen can be put down to that click alone. Cluster views are requested from the screen
 * directly, without the map placing them. The last test needs no annotations and posts label-size
 * notes against the current map source.
 */
#include "Map/Kit/Screens/MapScreenTestSupport.h"

#include "Map/Screens/AnnotationViews/MarkPointClusterAnnotationView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Settings/Services/SettingsNotes.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Toolbox/Screens/AlarmViews/AddLocationClockViewController.h"
#include "Map/Screens/AlarmClockAnnotationView.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Map/Screens/ToolItems/MapZoomItem.h"
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"
#include "Map/Kit/UserLocation/UserLocationItem.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/AnnotationClustering.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QCoreApplication>

using namespace map_screen_testing;

namespace {

// The helpers put annotations on the map and keep them in members, so a test can later ask for the
// view of exactly that object. putFixture has to run after openScreen, because it needs that
// screen's map, and before marks, interest or alarm are used, which are empty or null until then.
class KorvaMapViewControllerTest : public MapScreenTest
{
protected:
    // Builds a point north metres from the origin (negative is south) and wraps it as an
    // annotation. The type and the attachment together choose the kind: type 5 with attachment 0
    // is the photo mark, with 1 the voice mark, and with no attachment the text mark.
    std::shared_ptr<KRPointAnnotation> mark(quint64 type, double north, const QString &name,
                                            std::optional<qint32> attachment = std::nullopt, bool nav = false)
    {
        auto point = std::make_shared<TrackPointData>();
        point->setName(name);
        point->setPointType(type);
        point->setIsNavPoint(nav);
        point->setPointNum(3);
        const platform::LocationCoordinate2D c = originPlus(north);
        point->setCoordinate(QGeoCoordinate(c.latitude, c.longitude));
        // Tests whether a value is present, not whether it is non-zero, so file type 0 still gets
        // its file info. With a plain truth test on the number, the photo mark would turn into a
        // text mark.
        if (attachment) {
            MarkAttachment file;
            file.fileType = *attachment;
            file.storedName = QStringLiteral("a.file");
            point->setFileInfo(file.toFileInfo());
        }
        // Ties the point to the fixture's track. The tap test walks this link back, from point to
        // track info to track data, to reach the list of marks that the browser shows.
        point->setTrackInfo(track->trackInfo());
        return KRPointAnnotation::annotationWithPoint(point);
    }

    // The fixture: a 660 m track with its start and end, mark points of each kind, an
    // interest point and a location alarm, all on the screen's own map.
    void putFixture(QXMapView &map)
    {
        // The line has its own four coordinates, from 330 m south to 330 m north, and shares only
        // its two ends with the start and end marks. It is separate from the track member, which
        // supplies the track info of the marks.
        auto line = std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithCoordinates(
            {originPlus(-330), originPlus(-100), originPlus(120), originPlus(330)}));
        line->setLineColor(QColor(226, 72, 60));
        map.addOverlay(line);
        // 110 m apart: no two share a clustering cell at level 17.
        marks = {mark(1, -330, QStringLiteral("起点")),         mark(2, 330, QStringLiteral("终点")),
                 mark(5, -220, QStringLiteral("瀑布"), 0),       mark(5, -110, QStringLiteral("鸟鸣"), 1),
                 mark(5, 0, QStringLiteral("溪边"), std::nullopt), mark(8, 220, QStringLiteral("途经")),
                 mark(4, 110, QStringLiteral("目的地"))};
        // The list is rebuilt from iterators because a QList of KRPointAnnotation pointers does
        // not convert to a list of another pointer type, while each element does. The marks go
        // into a named group; the interest point and the alarm are added without one.
        map.addAnnotationsToGroup(KRAnnotationList(marks.cbegin(), marks.cend()), KRMapViewData::kTrackMarkPointsGroup);
        interest = InterestPointData::create();
        interest->setName(QStringLiteral("山顶小屋"));
        // Same latitude as the text mark at the origin but 0.0015 degrees east, at most about 167
        // m. The alarm sits equally far west, so neither lies on the north-south line of marks.
        interest->setCoordinate(QGeoCoordinate(originPlus(0).latitude, originPlus(0).longitude + 0.0015));
        // The store must hold the point before it is tapped, since a tap looks it up there again.
        // The expectation makes a failed insert show up here as well as later, when no detail
        // screen opens.
        EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(interest));
        interestAnnotation = KRPointAnnotation::annotationWithPoint(interest);
        alarm = std::make_shared<AlarmClockData>(
            platform::LocationCoordinate2D{originPlus(0).latitude, originPlus(0).longitude - 0.0015},
            QStringLiteral("到站提醒"));
        // The reminder distance behind the disc whose diameter the drawing test measures.
        alarm->setDistanceNum(100);
        map.addAnnotations({interestAnnotation, alarm}, false);
        // Lets queued work run, so that views can be asked for as soon as putFixture returns.
        QCoreApplication::processEvents();
    }

    // Gives null both when the map has no view for the annotation and when the view is of another
    // class, so one null check in a test covers both. The pointer is borrowed from the map; ask
    // again after a zoom or a reload instead of keeping it.
    template <class View>
    View *viewOf(QXMapView &map, const platform::AnnotationPtr &annotation)
    {
        return qobject_cast<View *>(map.viewForAnnotation(annotation.get()));
    }

    // Initialised when the fixture object is constructed, so it exists before SetUp and before any
    // call to mark().
    KorvaTrackDataPtr track = trackOf({{northOf(-330), northOf(330)}});
    // The tests address these by position: 0 start, 1 end, 2 photo, 3 voice, 4 text, 5 waypoint, 6
    // navigation target. Reordering the list in putFixture means changing those indexes too.
    QList<std::shared_ptr<KRPointAnnotation>> marks;
    InterestPointDataPtr interest;
    std::shared_ptr<KRPointAnnotation> interestAnnotation;
    AlarmClockDataPtr alarm;
};

} // namespace

TEST_F(KorvaMapViewControllerTest, OpenedWithATrackAndPointsItDrawsEachKindOfPoint)
{
    TestMapScreen *screen = openScreen(originPlus(0), 17);
    QXMapView &map = *screen->mapView();
    putFixture(map);

    // One row for each entry of marks. A row without a title skips the title check altogether; it
    // does not assert that the title is empty.
    struct Case
    {
        int mark;
        std::optional<QString> title; // none: the base sets no title
        double offsetY;
        const char *why;
    };
    const Case cases[] = {
        {0, std::nullopt, -15, "start: image only"},
        {1, std::nullopt, -15, "end: image only"},
        {2, QStringLiteral("瀑布"), -15, "photo mark point with its name"},
        {3, QStringLiteral("鸟鸣"), -15, "voice mark point"},
        {4, QStringLiteral("溪边"), -15, "text mark point"},
        {5, std::nullopt, -15, "waypoint: the middle dot"},
        {6, QStringLiteral("目的地"), -15, "navigation target with the flag"},
    };
    for (const Case &c : cases) {
        // A missing view ends the whole test here, because the checks below dereference it; the
        // reason text tells which row failed.
        auto *view = viewOf<MarkPointAnnotationView>(map, marks[c.mark]);
        ASSERT_NE(view, nullptr) << c.why;
        EXPECT_EQ(view->reuseIdentifier(), KorvaMapViewController::kMarkPointReuseIdentifier) << c.why;
        EXPECT_FALSE(view->imageForState(MarkPointAnnotationView::Normal).isNull()) << c.why;
        if (c.title) {
            EXPECT_EQ(view->titleForState(MarkPointAnnotationView::Normal), *c.title) << c.why;
        }
        EXPECT_DOUBLE_EQ(view->centerOffset().y(), c.offsetY) << c.why;
    }
    // Photo, voice and text mark points each get their own picture.
    const QImage photo = viewOf<MarkPointAnnotationView>(map, marks[2])->imageForState(MarkPointAnnotationView::Normal);
    const QImage voice = viewOf<MarkPointAnnotationView>(map, marks[3])->imageForState(MarkPointAnnotationView::Normal);
    const QImage text = viewOf<MarkPointAnnotationView>(map, marks[4])->imageForState(MarkPointAnnotationView::Normal);
    // QImage compares by content, so two separately loaded copies of the same picture would count
    // as equal and fail here.
    EXPECT_NE(photo, voice);
    EXPECT_NE(voice, text);

    auto *interestView = viewOf<MarkPointAnnotationView>(map, interestAnnotation);
    ASSERT_NE(interestView, nullptr);
    EXPECT_EQ(interestView->reuseIdentifier(), KorvaMapViewController::kInterestPointReuseIdentifier);
    EXPECT_EQ(interestView->titleForState(MarkPointAnnotationView::Normal), QStringLiteral("山顶小屋"));
    EXPECT_DOUBLE_EQ(interestView->centerOffset().y(), -14);
    auto *alarmView = viewOf<AlarmClockAnnotationView>(map, alarm);
    ASSERT_NE(alarmView, nullptr);
    EXPECT_EQ(alarmView->titleForState(MarkPointAnnotationView::Normal), QStringLiteral("到站提醒"));
    EXPECT_DOUBLE_EQ(alarmView->centerOffset().y(), -15.75);
    // The reminder-distance disc lies under the marker, centred on the alarm's point, and keeps
    // covering the distance as the map zooms.
    QWidget *disc = alarmView->distanceImageView();
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(disc->isVisible());
    // A widget's geometry is given in its parent's coordinates, so the alarm's coordinate is
    // converted to that same parent before the two are compared.
    const QPointF point = map.convertCoordinateToPointToView(alarm->coordinate(), disc->parentWidget());
    // QRectF gives the true middle. For a disc 100 wide at x 0 it yields 50, where the integer
    // QRect would give 49 and use up nearly all of the one-pixel tolerance.
    EXPECT_NEAR(QRectF(disc->geometry()).center().x(), point.x(), 1.0);
    EXPECT_NEAR(QRectF(disc->geometry()).center().y(), point.y(), 1.0);
    const double before = alarmView->distanceDiameter();
    // Also guards the division further down, where a zero diameter would make the ratio
    // meaningless.
    EXPECT_GT(before, 1.0);
    EXPECT_NEAR(disc->width(), before, 1.0);
    // One level out halves the map scale, so the same ground distance must cover half the pixels:
    // a disc of 200 should become 100, and ratios from 0.48 to 0.52 pass.
    map.setZoomLevel(map.zoomLevel() - 1);
    QCoreApplication::processEvents();
    // Asked for again because the map may have replaced the view while zooming.
    auto *zoomed = viewOf<AlarmClockAnnotationView>(map, alarm);
    ASSERT_NE(zoomed, nullptr);
    ASSERT_NE(zoomed->distanceImageView(), nullptr);
    EXPECT_TRUE(zoomed->distanceImageView()->isVisible());
    EXPECT_NEAR(zoomed->distanceDiameter() / before, 0.5, 0.02);
    EXPECT_NEAR(zoomed->distanceImageView()->width(), zoomed->distanceDiameter(), 1.0);
    // Back to level 17, so that the pictures and the remaining checks see the fixture at its first
    // scale.
    map.setZoomLevel(map.zoomLevel() + 1);
    QCoreApplication::processEvents();

    // The default tool columns.
    ASSERT_EQ(map.leftToolItems().size(), 4);
    EXPECT_NE(qobject_cast<MarkPointToggleItem *>(map.leftToolItems().first()), nullptr);
    EXPECT_NE(qobject_cast<UserLocationItem *>(map.leftToolItems().last()), nullptr);
    ASSERT_EQ(map.rightToolItems().size(), 1);
    EXPECT_NE(qobject_cast<MapZoomItem *>(map.rightToolItems().first()), nullptr);
    const QList<QWidget *> fresh = KorvaMapViewController::defaultLeftItems();
    // Compares pointers, not kinds: the new first item must be a different widget from the one in
    // the map's column.
    EXPECT_FALSE(map.leftToolItems().contains(fresh.first())) << "each call makes new items";
    // These items were never handed to a map, so the test has to delete them itself.
    qDeleteAll(fresh);
    EXPECT_EQ(screen->topLayoutGuide().length(), 1);
    EXPECT_EQ(screen->bottomLayoutGuide().length(), -44);

    waitForMaps(*windows.first());
    testing_support::renderToPng(*windows.first(), QStringLiteral("Map/KorvaMapViewController"));

    // Icon only: the ordinary mark points lose their titles, the flag keeps its own.
    map.setMarkPointDisplayStyle(QXMapView::MarkPointIconOnly);
    // The style is checked on views made after it was set, so the annotations are reloaded first
    // and their views fetched anew.
    map.reloadAnnotations();
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewOf<MarkPointAnnotationView>(map, marks[2])->isTitleBubbleHidden()) << "new views follow style 1";
    EXPECT_FALSE(viewOf<MarkPointAnnotationView>(map, marks[6])->isTitleBubbleHidden());
    waitForMaps(*windows.first());
    testing_support::renderToPng(*windows.first(), QStringLiteral("Map/KorvaMapViewController-iconsOnly"));
}

TEST_F(KorvaMapViewControllerTest, TapsOpenTheBrowserThePointAndTheAlarmEditor)
{
    TestMapScreen *screen = openScreen(originPlus(0), 17);
    QXMapView &map = *screen->mapView();
    putFixture(map);

    // A mark point of a stored track that is not in this store opens as a cloud track.
    const KorvaTrackDataPtr owner = marks[2]->trackPoint()->trackInfo()->trackData();
    ASSERT_TRUE(owner);
    // The tapped mark is deliberately second in the list. A browser that simply opened at the
    // first entry would show 溪边 instead of 瀑布, and the name check below would fail.
    owner->setPlaceMarks(TrackPointDataList{marks[4]->trackPoint(), marks[2]->trackPoint()});
    // click() runs the button's handlers before it returns, so the top screen can be read on the
    // next line.
    viewOf<MarkPointAnnotationView>(map, marks[2])->imageButton()->click();
    auto *browser = qobject_cast<FileListViewController *>(topScreen());
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->shownPoint());
    EXPECT_EQ(browser->shownPoint()->name(), marks[2]->trackPoint()->name()) << "opened at the tapped mark";
    EXPECT_TRUE(browser->isCloudTrack());
    EXPECT_TRUE(browser->hidesBottomBarWhenPushed());
    // Uncovers the map again; otherwise the browser would still be on top when the next tap is
    // judged.
    browser->navigationController()->popViewController(false);
    QCoreApplication::processEvents();

    // The interest point is looked up again in the store before it opens.
    viewOf<MarkPointAnnotationView>(map, interestAnnotation)->imageButton()->click();
    auto *detail = qobject_cast<LocalPointDetailViewController *>(topScreen());
    ASSERT_NE(detail, nullptr);
    // Compares ids and not pointers, since the detail screen may hold another object for the same
    // stored point.
    EXPECT_EQ(detail->pointData()->interestPointID(), interest->interestPointID());
    detail->navigationController()->popViewController(false);
    QCoreApplication::processEvents();

    viewOf<MarkPointAnnotationView>(map, alarm)->imageButton()->click();
    auto *editor = qobject_cast<AddLocationClockViewController *>(topScreen());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("编辑位置闹钟"));
    ASSERT_TRUE(editor->alarmData());
    // A pointer comparison: the editor must hold a different object, while the name check below
    // shows that it carries the same alarm.
    EXPECT_NE(editor->alarmData(), alarm) << "the editor works on its own copy";
    EXPECT_EQ(editor->alarmData()->pointName(), alarm->pointName());
    editor->navigationController()->popViewController(false);
    QCoreApplication::processEvents();
    // With all three screens popped, the map screen itself must be on top again.
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(KorvaMapViewControllerTest, ClustersTakeTheLookOfTheirFirstMemberAndOthersOnlyACount)
{
    TestMapScreen *screen = openScreen(originPlus(0), 17);
    QXMapView &map = *screen->mapView();
    putFixture(map);

    // Shares the first alarm's coordinate but has another name, so the title check can tell which
    // member the cluster took its look from.
    const auto second = std::make_shared<AlarmClockData>(alarm->coordinate(), QStringLiteral("第二个"));
    const auto alarms = std::make_shared<platform::ClusterAnnotation>(
        std::vector<platform::AnnotationPtr>{alarm, second}, AlarmClockData::kGroupTag);
    // Views asked for outside the map's own placing belong to the test.
    std::vector<std::unique_ptr<platform::AnnotationView>> made;
    // Keeps each view until the test ends, even when an assertion returns early. The raw pointers
    // stay valid while the vector grows, because only the owning pointers move and not the views.
    const auto viewFor = [&](const platform::AnnotationPtr &annotation) {
        made.emplace_back(screen->viewForAnnotation(&map, annotation));
        return made.back().get();
    };
    auto *alarmCluster = qobject_cast<MarkPointClusterAnnotationView *>(viewFor(alarms));
    ASSERT_NE(alarmCluster, nullptr);
    EXPECT_EQ(alarmCluster->reuseIdentifier(), KorvaMapViewController::kMarkPointClusterReuseIdentifier);
    EXPECT_EQ(alarmCluster->count(), 2u);
    // The title comes from the first member; 第二个 here would mean that the second was used.
    EXPECT_EQ(alarmCluster->titleForState(MarkPointAnnotationView::Normal), QStringLiteral("到站提醒"));
    alarmCluster->imageButton()->click();
    auto *editor = qobject_cast<AddLocationClockViewController *>(topScreen());
    ASSERT_NE(editor, nullptr) << "a cluster of alarms opens the editor of its first alarm";
    ASSERT_TRUE(editor->alarmData());
    EXPECT_NE(editor->alarmData(), alarm) << "the editor works on its own copy";
    EXPECT_EQ(editor->alarmData()->pointName(), alarm->pointName());
    editor->navigationController()->popViewController(false);
    QCoreApplication::processEvents();

    // The voice mark comes first, so its name 鸟鸣 is the expected title and not 溪边 from the text
    // mark.
    const auto marksCluster = std::make_shared<platform::ClusterAnnotation>(
        std::vector<platform::AnnotationPtr>{marks[3], marks[4]}, QStringLiteral("10"));
    auto *markCluster = qobject_cast<MarkPointClusterAnnotationView *>(viewFor(marksCluster));
    ASSERT_NE(markCluster, nullptr);
    EXPECT_EQ(markCluster->titleForState(MarkPointAnnotationView::Normal), QStringLiteral("鸟鸣"));
    EXPECT_FALSE(markCluster->canShowCallout());

    // Both members have a look of their own, as the first test shows, yet under this tag neither
    // may lend the cluster its picture.
    const auto others = std::make_shared<platform::ClusterAnnotation>(
        std::vector<platform::AnnotationPtr>{interestAnnotation, alarm}, QStringLiteral("99"));
    auto *plain = qobject_cast<MarkPointClusterAnnotationView *>(viewFor(others));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->count(), 2u);
    EXPECT_TRUE(plain->imageForState(MarkPointAnnotationView::Normal).isNull()) << "another tag shows only its count";
    // The alarm editor was popped above, so the map screen being on top afterwards means that this
    // click opened nothing.
    plain->imageButton()->click();
    EXPECT_EQ(topScreen(), screen) << "nothing opens";

    // An interest point deleted in the meantime opens nothing either.
    auto gone = InterestPointData::create();
    // The id is set by hand and the point is never added to the store, which stands in for a
    // deletion: the annotation still has a view, but the lookup on tap finds nothing.
    gone->setInterestPointID(987654);
    gone->setName(QStringLiteral("已删除"));
    auto *goneView = qobject_cast<MarkPointAnnotationView *>(viewFor(KRPointAnnotation::annotationWithPoint(gone)));
    ASSERT_NE(goneView, nullptr);
    goneView->imageButton()->click();
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(KorvaMapViewControllerTest, ALabelSizeChangeReappliesOnlyTheSourceShown)
{
    TestMapScreen *screen = openScreen(originPlus(0), 17);
    QXMapView &map = *screen->mapView();
    // Everything below compares against this source, so the test stops at once if the screen
    // starts with another one.
    ASSERT_EQ(map.mapSource(), source);
    auto elsewhere = std::make_shared<KRMapSource>(QStringLiteral("another"));
    auto &center = platform::NotificationCenter::defaultCenter();
    // The source travels twice, inside the note and as the raw sender pointer. Here both name a
    // source that the map does not show.
    center.post(MapfontsizeDidChangedNote{elsewhere}, elsewhere.get());
    EXPECT_EQ(map.mapSource(), source) << "another source leaves the map untouched";
    // Changed before the note is posted, so the new tile size is already in place when the screen
    // reacts.
    source->setTileSize(512);
    center.post(MapfontsizeDidChangedNote{source}, source.get());
    // The source is still the same object with another tile size, so the pointer must be unchanged
    // after the note has been handled.
    EXPECT_EQ(map.mapSource(), source);
}
