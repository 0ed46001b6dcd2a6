// The main map as the user meets it around a place and a navigation: measuring across a source
// switch, the status bar's messages, the alarm and arrival banners, the shared place's name and
// the reached mark of a navigation.

#include "Navigation/Services/Engine/GuidanceTestSupport.h"

#include "Controls/Icons/Icons.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/UserDefaultsHelper.h"
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Kit/ToolItems/MarqueeLabel.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Screens/MainMap/MainMapNavigationState.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"
#include "Navigation/Services/RoutePlanning/LinePointAnnotation.h"
#include "Platform/Foundation/Clock.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/OverlayPathRenderer.h"
#include "Platform/UI/NavigationController.h"
#include "Settings/Screens/TrackLineAndColorViewController.h"
#include "Share/Screens/LocationShare/CoordinateShareViewController.h"
#include "Toolbox/Screens/AlarmViews/ClockNoteView.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace main_map_testing;
using map_screen_testing::originPlus;

namespace {

double mapPointDistance(const platform::MapPoint &a, const platform::MapPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Picks the tool's points out of all the map's annotations by their type and keeps the map's
// order. The test matches index i to the i-th tap, so it leans on that order. It asks again after
// each step, which lets the check hold whether the points were moved or replaced.
QList<LinePointAnnotationPtr> measuringPoints(QXMapView *map)
{
    QList<LinePointAnnotationPtr> points;
    for (const platform::AnnotationPtr &annotation : map->annotations())
        if (auto point = std::dynamic_pointer_cast<LinePointAnnotation>(annotation))
            points.append(point);
    return points;
}

// Returns the first line that has points, or null when there is none, so a caller has to test the
// result before it reads the points.
std::shared_ptr<KRPolyline> measuringLine(QXMapView *map)
{
    // The recording module keeps an empty line of its own on the map.
    for (const KROverlayPtr &overlay : map->overlays())
        if (auto line = std::dynamic_pointer_cast<KRPolyline>(overlay); line && !line->points().empty())
            return line;
    return nullptr;
}

} // namespace

// The tool's points are in the map's coordinates like its line: a switch to a source of
// another system moves both, and the next tap goes on from where the points now are.
TEST_F(MainMapTest, MeasuringPointsMoveWithTheirLineWhenTheSourceSwitches)
{
    // Two taps 850 m apart give one leg before the switch. Both are made on the source the fixture
    // opened, and the later expectations are worked out from these same two places.
    openMainMap();
    QXMapView *map = screen->mapView();
    map->setZoomLevel(14);
    screen->toggleDistanceMeasuringMode();
    screen->onClickedMapBlank(map, originPlus(0));
    screen->onClickedMapBlank(map, originPlus(850));
    ASSERT_EQ(measuringPoints(map).size(), 2);

    // The copy gets its own uuid and differs from the open source in its coordinate system, so any
    // shift seen afterwards comes from the change of system. The value 1 goes with the
    // wgs84ToGcj02 conversion the test expects below.
    KRMapSourcePtr gcj = source->copy();
    gcj->setUuid(QStringLiteral("loopback-gcj"));
    gcj->setCoordinateSystem(1);
    // The switch goes through the layer panel as the user's choice does, not through a direct call
    // on the map.
    SetMapLayerView panel(QRectF(0, 0, 280, 667));
    panel.setMapView(map);
    panel.setSelMapSource(gcj);
    ASSERT_EQ(map->mapSource(), gcj);
    drain();

    // Converted from the places first tapped, not from what the map now holds, so a point that
    // stayed put or was converted twice misses the limit of one map point.
    const QList<platform::LocationCoordinate2D> wanted{KRLocationConverter::wgs84ToGcj02(originPlus(0)),
                                                        KRLocationConverter::wgs84ToGcj02(originPlus(850))};
    QList<LinePointAnnotationPtr> points = measuringPoints(map);
    ASSERT_EQ(points.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(mapPointDistance(platform::MapPointForCoordinate(points[i]->coordinate()),
                                   platform::MapPointForCoordinate(wanted[i])), 1.0)
            << "point " << i << " is in the new system";
    }

    // A tap arrives in the coordinates of the source now shown, so the place 1150 m north is
    // converted before it is passed in. The new leg is 1150 - 850 = 300 m. Had the older points
    // stayed in the first system, the shift between the two systems would be added to that leg.
    screen->onClickedMapBlank(map, KRLocationConverter::wgs84ToGcj02(originPlus(1150)));
    points = measuringPoints(map);
    ASSERT_EQ(points.size(), 3);
    const std::shared_ptr<KRPolyline> line = measuringLine(map);
    ASSERT_TRUE(line);
    const std::vector<platform::MapPoint> drawn = line->points();
    ASSERT_EQ(drawn.size(), 3u);
    // The third point is the tap itself and shows nothing about the switch, so the two older ones
    // are compared.
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(mapPointDistance(drawn[size_t(i)], platform::MapPointForCoordinate(wanted[i])), 1.0)
            << "the line through the next tap keeps point " << i << " where it moved to";
    EXPECT_NEAR(screen->measuredDistance(), 1150, 10) << "the third leg is measured in one system";
}

// A text wider than the status bar is read to its end: the next message comes 3 s after its
// scroll pass, a short one 3 s after it showed, and then the bar shows the coordinates again.
TEST_F(MainMapTest, ALongStatusMessageScrollsToItsEndBeforeTheNextComes)
{
    openMainMap();
    MarqueeLabel *label = screen->mapStatusView()->messageLabel();
    // The long text is 48 characters: 40 repeated ones for the name and 8 around it. It has to be
    // wider than the bar for the scrolling part of the test to mean anything, which is asserted
    // once it shows.
    const QString longText = QStringLiteral("正在参与“%1”活动").arg(QString(40, QChar(0x5C71)));
    const QString shortText = QStringLiteral("正在参与“晨跑”活动");
    screen->addScrollingMessage(longText);
    screen->addScrollingMessage(QString());
    screen->addScrollingMessage(shortText);
    EXPECT_EQ(screen->pendingScrollingMessages(), (QStringList{longText, shortText})) << "an empty message is dropped";

    // Both texts are still waiting in the queue here. The first comes out after 3 s on the test
    // clock, and the drain lets the work that is due run before the label is read.
    platform::Clock::advance(3.0);
    drain();
    ASSERT_EQ(label->text(), longText);
    ASSERT_TRUE(label->isVisible());
    ASSERT_TRUE(label->isScrolling()) << "the text is wider than the bar";
    // One pass covers the text's width plus 40, at the label's speed. The width is taken from the
    // label's own font, so the timing follows whatever font the machine has. The limit of 6.5 s
    // keeps the pass longer than two beats of 3 s, so a bar that changed its text every 3 s would
    // be caught.
    const double pass = (label->fontMetrics().horizontalAdvance(longText) + 40) / MarqueeLabel::kPointsPerSecond;
    ASSERT_GT(pass, 6.5);

    // Counted from the moment the long text showed, the checks fall at 3.0 s, pass + 0.1 s, pass +
    // 2.8 s and pass + 3.2 s. With a pass of 10 s that is 3.0, 10.1, 12.8 and 13.2 s, and the text
    // may change between the last two.
    platform::Clock::advance(3.0);
    drain();
    EXPECT_EQ(label->text(), longText) << "3 s after it showed the long text is still scrolling";
    platform::Clock::advance(pass - 3.0 + 0.1);
    drain();
    EXPECT_EQ(label->text(), longText);
    platform::Clock::advance(2.7);
    drain();
    EXPECT_EQ(label->text(), longText) << "just under 3 s after the pass";
    platform::Clock::advance(0.4);
    drain();
    EXPECT_EQ(label->text(), shortText);
    EXPECT_FALSE(label->isScrolling());

    // The short text does not scroll, so its 3 s count from when it showed. With the queue empty
    // the label is cleared and hidden.
    platform::Clock::advance(3.1);
    drain();
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(label->isVisible()) << "the coordinates show again";
}

// The shared place goes under the address the panel found, or as "位置" without one.
TEST_F(MainMapTest, TheSharedPlaceIsNamedByItsAddress)
{
    // Both services are pointed at the test's own server before the map opens, so the long press
    // below gets its address from the reply set for each case.
    WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
    WebServiceSettings::setMapSearchBaseUrl(server().url(QStringLiteral("/")));
    WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
    openMainMap();
    feed(seconds++, 0);
    const struct { const char *address; const char *shared; } cases[] = {
        {"湖北省武汉市中山路1号", "湖北省武汉市中山路1号"},
        {"", "位置"},
    };
    // Raised before it is used, so the cases press at 400 m and 500 m. Different places let the
    // coordinate check tell this round's panel from the one before.
    double north = 300;
    for (const auto &c : cases) {
        // The reply is set before the long press, because the press is what leads to the request.
        // In the second case the request succeeds too, but the address in it is empty.
        server().routeJson("GET", QStringLiteral("/geocoder/v2/"),
                           QVariantMap{{"status", 0}, {"result", QVariantMap{{"formatted_address", QString::fromUtf8(c.address)}}}});
        screen->onLongClick(screen->mapView(), originPlus(north += 100));
        platform::Clock::advance(0.2);
        drain();
        auto *panel = qobject_cast<LocationInfoView *>(screen->locationInfoView());
        ASSERT_TRUE(panel);
        // The answer comes from the server in its own time and not from the test clock, so it is
        // waited for. A click on Share before the result is in would no longer test the name taken
        // from the address.
        ASSERT_TRUE(testing_support::waitUntil([&] { return panel->geoCodeSearchResult() != nullptr; })) << c.shared;
        panel->buttonWithType(LocationInfoView::Share)->click();
        drain();
        auto *share = qobject_cast<CoordinateShareViewController *>(screen->navigationController()->topViewController());
        ASSERT_TRUE(share) << c.shared;
        EXPECT_EQ(share->name(), QString::fromUtf8(c.shared));
        EXPECT_NEAR(share->coordinate().latitude, originPlus(north).latitude, 1e-6);
        // Back to the map, so the next round presses on it again and cannot mistake this round's
        // share page for its own.
        screen->navigationController()->popToRootViewController(false);
        drain();
    }
}

namespace {

// The main map guiding along a stored track, set up from the track's navigation screen as the
// user does it.
class MainMapGuidanceTest : public GuidanceTest
{
protected:
    // Takes the user's way: the settings screen for the track, its line listed, then the confirm
    // button. On return the navigation runs and the main map is on top, which both tests of the
    // banners need. An ASSERT that fails here ends this helper and not the test that called it, as
    // gtest does for any function a test calls.
    void navigateAlong(const KorvaTrackInfoPtr &track)
    {
        auto *settings = new TrackNavigationSettingViewController;
        settings->setTrackInfo(track);
        push(settings);
        // The line is not there as soon as the screen is pushed, so each try drains the pending
        // work and looks again. The button is clicked once the one line is listed.
        ASSERT_TRUE(testing_support::waitUntil([&] { drain(); return settings->lines().size() == 1; }));
        settings->confirmBtnClick();
        drain();
        ASSERT_EQ(NavigationManager::sharedManager().status(), 1u);
        ASSERT_EQ(screen_stack()->topViewController(), screen);
    }
};

} // namespace

// While recording both banners sit 120 points down: an alarm that rings hides the arrival
// banner, and confirming the alarm clears it and brings the arrival banner back.
TEST_F(MainMapGuidanceTest, AnApproachingAlarmCoversTheArrivalBannerUntilItIsConfirmed)
{
    openMainMap();
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}});
    // The recording is started before the navigation, as the height of 120 checked below belongs
    // to a recording. The non-zero recorder status makes sure of it.
    fix(0);
    screen->chooseTrackWithTypeId(8);
    drain();
    ASSERT_NE(recorder().recrodingStatus(), 0u);
    navigateAlong(track);
    // The track ends at 1000 m, so this fix is 20 m short of its end and counts as the arrival.
    fix(980);
    QWidget *arrival = screen->navigationNotView();
    ASSERT_TRUE(arrival);
    ASSERT_TRUE(arrival->isVisible());
    EXPECT_EQ(arrival->y(), 120) << "recording: the banner sits below the moving status strip";

    LocationAlarmService::sharedInstance().startService();
    // The alarm's circle runs from 1050 - 200 = 850 m on, so the user at 980 m is already inside
    // it when it is added. The next fix, at 990 m and 60 m from the point, is the one after which
    // its banner is looked for.
    auto alarm = std::make_shared<AlarmClockData>(at(1050), QStringLiteral("山顶"));
    alarm->setDistanceNum(200);
    alarm->setIsOpen(true);
    alarm->setIsOnlyOnce(true);
    alarm->setCreateTime(platform::Clock::now());
    ASSERT_TRUE(KDLocationAlarmManager::sharedManager().addClockPoint(alarm));
    drain();
    fix(990);
    auto *banner = qobject_cast<ClockNoteView *>(screen->alarmNoteView());
    ASSERT_TRUE(banner) << "the alarm rang";
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->geometry(), QRect(10, 120, screen->view()->width() - 20, 50));
    // The text names the 200 m the alarm is set to, although 60 m are left at this fix.
    EXPECT_TRUE(banner->noteLab()->text().startsWith(QStringLiteral("距离山顶还有200米")));
    EXPECT_TRUE(arrival->isHidden()) << "the two banners do not overlap";
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-alarmOverArrival"));

    banner->okButton()->click();
    drain();
    EXPECT_FALSE(KDLocationAlarmManager::sharedManager().getAlarmClockPointDataByID(alarm->pointNum()))
        << "a one-time alarm goes once confirmed";
    // The banner is asked for afresh and not read through the older pointer, so the check holds
    // whether the screen kept the same widget or made another.
    ASSERT_TRUE(screen->navigationNotView());
    EXPECT_TRUE(screen->navigationNotView()->isVisible()) << "the arrival banner shows again";
}

// The other order: two alarms rang and their banners show when the user arrives. The arrival
// banner takes the place alone, and confirming it brings every alarm's banner back, the
// latest on top.
TEST_F(MainMapGuidanceTest, AnArrivalCoversTheAlarmBannersUntilItIsConfirmed)
{
    openMainMap();
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}});
    fix(0);
    screen->chooseTrackWithTypeId(8);
    drain();
    ASSERT_NE(recorder().recrodingStatus(), 0u);
    navigateAlong(track);

    LocationAlarmService::sharedInstance().startService();
    QList<AlarmClockDataPtr> alarms;
    // The distances make the alarms ring one at a time. With 200 m each, the first covers 500 m on
    // and the second 750 m on. At 600 m the user is 100 m from the first and 350 m from the
    // second; at 800 m, 150 m from the second.
    for (const auto &[metres, name] : {std::pair<int, const char *>{700, "山腰"}, {950, "山脊"}}) {
        auto alarm = std::make_shared<AlarmClockData>(at(metres), QString::fromUtf8(name));
        alarm->setDistanceNum(200);
        alarm->setIsOpen(true);
        alarm->setIsOnlyOnce(true);
        alarm->setCreateTime(platform::Clock::now());
        ASSERT_TRUE(KDLocationAlarmManager::sharedManager().addClockPoint(alarm));
        alarms.append(alarm);
    }
    drain();
    fix(600);
    // A QPointer turns null when its widget is deleted. That lets the later checks tell a banner
    // that is merely hidden from one that is gone, without touching a deleted widget.
    QPointer<ClockNoteView> first = qobject_cast<ClockNoteView *>(screen->alarmNoteView());
    ASSERT_TRUE(first) << "the first alarm rang";
    fix(800);
    QPointer<ClockNoteView> second = qobject_cast<ClockNoteView *>(screen->alarmNoteView());
    ASSERT_TRUE(second && second != first) << "the second alarm rang";
    // The screen's list runs from the oldest banner to the latest, while alarmNoteView gives the
    // latest one.
    EXPECT_EQ(screen->alarmNoteViews(), (QList<QWidget *>{first, second}));
    EXPECT_FALSE(screen->navigationNotView()) << "not arrived yet";

    fix(980);
    QWidget *arrival = screen->navigationNotView();
    ASSERT_TRUE(arrival) << "arrived";
    EXPECT_TRUE(arrival->isVisible());
    EXPECT_EQ(arrival->y(), 120);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isHidden() && second->isHidden()) << "no alarm banner overlaps the arrival's";
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-arrivalOverAlarm"));

    qobject_cast<NavigationArrivalBanner *>(arrival)->okButton()->click();
    // Qt holds a deleteLater back until the event loop takes it up, so the pending deletions are
    // delivered here by hand. Without this the null check on the arrival banner could see a widget
    // still waiting to go, and the QPointers could still point to banners about to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
    EXPECT_FALSE(screen->navigationNotView()) << "the arrival banner goes once confirmed";
    ASSERT_TRUE(first && second) << "the alarms are not confirmed by the arrival";
    EXPECT_TRUE(first->isVisible() && second->isVisible()) << "every alarm banner shows again";
    // Qt paints a widget's children in list order, so a higher index lies on top of a lower one.
    const QObjectList stacking = screen->view()->children();
    EXPECT_GT(stacking.indexOf(second.data()), stacking.indexOf(first.data())) << "the latest on top";
    // Both alarms are one-time ones and would be removed when confirmed. That they are still
    // stored shows that the click on the arrival's button did not count as theirs.
    for (const AlarmClockDataPtr &alarm : alarms)
        EXPECT_TRUE(KDLocationAlarmManager::sharedManager().getAlarmClockPointDataByID(alarm->pointNum()));
}

// Another colour for navigation lines is taken at once by the route being guided along.
TEST_F(MainMapGuidanceTest, ANewNavigationLineColourRedrawsTheGuidedRoute)
{
    openMainMap();
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}});
    fix(0);
    navigateAlong(track);
    MainMapNavigationState *state = screen->navigationState();
    ASSERT_TRUE(state);
    ASSERT_EQ(state->guideLines.size(), 1);
    platform::MapViewBase *inner = screen->mapView()->baseMapView();
    // Looks up the first guide line and its renderer on every call, so after the change it reads
    // the line now on the map and not an old one. With no line, or no path renderer for it, the
    // colour is an invalid QColor, which the first check rules out.
    const auto shownColour = [&] {
        const auto *renderer = dynamic_cast<const platform::OverlayPathRenderer *>(
            state->guideLines.isEmpty() ? nullptr : inner->rendererForOverlay(state->guideLines.first()->sharedPolyline().get()));
        return renderer ? renderer->strokeColor() : QColor();
    };
    ASSERT_TRUE(shownColour().isValid());
    // If the line were blue from the start, the last check would pass without any redraw.
    EXPECT_NE(shownColour(), QColor(0, 0, 255));

    auto *colours = new TrackLineAndColorViewController;
    push(colours);
    // The string reads as alpha ff, red 00, green 00, blue ff, which is the opaque blue compared
    // with at the end. The setting is read back first, to show that this row is the one for
    // navigation lines.
    colours->setTrackColorAtIndexPath({1, 0}, QStringLiteral("0xff0000ff"));
    drain();
    ASSERT_EQ(SettingManager::defaultManager().naviTrackLineColorHex(), QStringLiteral("0xff0000ff"));
    ASSERT_EQ(state->guideLines.size(), 1) << "drawn again once, not twice";
    EXPECT_EQ(shownColour(), QColor(0, 0, 255));
}

namespace {

// One mark on the track and what the map should show when the navigation reaches it. The fields up
// to the creator build the mark; labelsOn is applied when its turn comes; the last two are the
// expected images.
struct ReachedMarkCase
{
    // Serves as the mark's name as well as the failure text. The test finds out which mark was
    // reached by this name, so each case needs a different one.
    const char *what;
    // Metres along the track. The marks lie 150 m apart, so with a fix 5 m before one of them the
    // next nearest is 145 m away and cannot be taken for it.
    double north;
    int fileType;        // -1 none
    bool pictureOnDisk;  // for a picture
    qint64 creator;      // the mark's creator; the navigated track's is 0
    bool labelsOn;
    const char *pin;
    const char *titleIcon; // null: the picture itself, or none when labels are off
};

} // namespace

// The mark the navigation reaches: a pin by its attachment, of the track's own creator or
// someone else's, and while marks are read out a bubble with the picture (at most 60 x 60) or
// the attachment's sign.
TEST_F(MainMapGuidanceTest, TheReachedMarkShowsItsAttachmentWhileMarksAreReadOut)
{
    // All three attachment types are read out, at the single distance of 50 m. The fixes below
    // come to 5 m from each mark, well inside it.
    SettingManager &settings = SettingManager::defaultManager();
    settings.setIsVoiceBroadcastOpen(true);
    settings.setIsLabelBroadcastOpen(true);
    settings.setLabelBroadcastTypes({0, 1, 2});
    settings.setLabelBroadcastDistances({50});
    const QString picturePath = QDir(LocalFileManager::homeDirectory()).filePath(QStringLiteral("mark-photo.png"));
    // Twice as wide as high, so that fitting it into 60 x 60 gives 60 x 30 and a wrong aspect
    // would show. One flat colour, stored as PNG without loss, can be compared exactly at the
    // centre and counted in the bubble.
    QImage photo(240, 120, QImage::Format_RGB32);
    photo.fill(QColor(220, 30, 30));
    ASSERT_TRUE(photo.save(picturePath));

    // The expected pins follow two things: the attachment's type and whether the creator is the
    // track's own. With an attachment, creator 0 gets a point_navigation_dadian name and creator 5
    // a point_cur_dadian name ending in 2. The picture that is missing falls back to the picture
    // sign in the bubble.
    const ReachedMarkCase cases[] = {
        {"no attachment", 150, -1, false, 0, true, "point_cur_dadian.png", "mark_point_text_file_img.png"},
        {"a picture", 300, 0, true, 0, true, "point_navigation_dadian_pic.png", nullptr},
        {"a picture that is not there, of another creator", 450, 0, false, 5, true, "point_cur_dadian_pic2.png",
         "mark_point_picture_file_img.png"},
        {"a voice", 600, 1, false, 0, true, "point_navigation_dadian_sound.png", "mark_point_voice_file_img.png"},
        {"a video while marks are not read out", 750, 2, false, 5, false, "point_cur_dadian_video2.png", nullptr},
    };
    TrackPointDataList marks;
    for (const ReachedMarkCase &c : cases) {
        TrackPointDataPtr point = mark(QString::fromUtf8(c.what), c.north);
        point->setPointType(TrackPointData::kMarkPointType);
        point->setTrackCreaterId(c.creator);
        // A mark with type -1 gets no file info at all, which is different from one whose file is
        // missing.
        if (c.fileType >= 0) {
            MarkAttachment file;
            file.fileType = c.fileType;
            // All but the stored picture point to a file that was never written. The voice mark
            // still gets its sign, so that sign depends on the type and not on the file.
            file.storedPath = c.pictureOnDisk ? picturePath : QDir(LocalFileManager::homeDirectory()).filePath(QStringLiteral("gone.bin"));
            point->setFileInfo(file.toFileInfo());
        }
        marks.append(point);
    }
    openMainMap();
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}}, marks);
    fix(0);
    navigateAlong(track);
    MainMapNavigationState *state = screen->navigationState();
    ASSERT_TRUE(state);

    for (const ReachedMarkCase &c : cases) {
        // Set before the fix that reaches the mark, since the case is about the setting in force
        // at that moment. The last case turns it off.
        settings.setIsLabelBroadcastOpen(c.labelsOn);
        fix(c.north - 5);
        ASSERT_TRUE(state->nearestPointMark) << c.what;
        ASSERT_EQ(state->nearestPointAnnotation->name(), QString::fromUtf8(c.what));
        // The mark is brought to the middle of the map before its view is asked for, as a map
        // keeps views for what is in sight.
        screen->mapView()->setCenterCoordinate(at(c.north), false);
        drain();
        auto *view = qobject_cast<MarkPointAnnotationView *>(screen->mapView()->viewForAnnotation(state->nearestPointMark.get()));
        ASSERT_TRUE(view) << c.what;
        EXPECT_EQ(view->property("tag").toInt(), 10002) << c.what;
        EXPECT_EQ(view->pinSize(), QSize(34, 31)) << c.what;
        EXPECT_EQ(view->imageForState(MarkPointAnnotationView::Normal), Icons::imageForName(QString::fromLatin1(c.pin), 34))
            << c.what;
        const QImage title = view->titleImageForState(MarkPointAnnotationView::Normal);
        if (!c.labelsOn) {
            EXPECT_TRUE(title.isNull()) << c.what;
            EXPECT_FALSE(view->titleBubble()->isVisible()) << c.what;
        } else if (c.titleIcon) {
            EXPECT_EQ(title, Icons::imageForName(QString::fromLatin1(c.titleIcon), 30)) << c.what;
        } else {
            // The picture itself, shrunk to fit 60 x 60: 60 x 30.
            EXPECT_EQ((QSizeF(title.size()) / title.devicePixelRatio()).toSize(), QSize(60, 30)) << c.what;
            // The middle pixel has the photo's exact colour, so the title is the photo and not a
            // sign that happens to have its size.
            EXPECT_EQ(title.pixelColor(title.width() / 2, title.height() / 2), QColor(220, 30, 30));
            ASSERT_TRUE(view->titleBubble()->isVisible());
            // The bubble holds the picture alone, aspect-fit in its 60 x 22.5 title room.
            EXPECT_EQ(view->titleBubble()->size(), QSize(70, 37));
            const QImage bubble = view->titleBubble()->grab().toImage();
            // The 2 to 1 photo fitted into 60 x 22.5 is 45 x 22.5. Counting 44 x 22 = 968 whole
            // pixels and asking for nine tenths gives a limit of 871, which leaves room for
            // softened edges. The colour limits are loose for the same reason.
            int red = 0;
            for (int y = 0; y < bubble.height(); ++y)
                for (int x = 0; x < bubble.width(); ++x)
                    if (const QColor p = bubble.pixelColor(x, y); p.red() > 180 && p.green() < 80 && p.blue() < 80)
                        ++red;
            EXPECT_GT(red, 44 * 22 * 9 / 10) << "the bubble shows the picture";
            testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-reachedMark"));
        }
    }
}

// The version that brought the road network marks the layer button until the layer is shown.
TEST_F(MainMapTest, TheLayerButtonIsMarkedUntilTheRoadNetworkWasShown)
{
    // The third case has the same unseen layer as the first but another version, so the mark
    // depends on the version and not on the flag alone.
    const struct { const char *version; bool shown; bool dot; } cases[] = {
        {"5.1.3", false, true}, {"5.1.3", true, false}, {"0.1.0", false, false}};
    for (const auto &c : cases) {
        // The version and the flag are in place before the map opens, so the button is built with
        // them.
        SettingManager::defaultManager().setVersion(QString::fromLatin1(c.version));
        platform::UserDefaults::standardUserDefaults().setBool(c.shown, QStringLiteral("kIsShowedRoadNetwork"));
        openMainMap();
        MapTypeSwitchItem *layers = nullptr;
        for (QWidget *item : screen->mapView()->leftToolItems())
            if (auto *found = qobject_cast<MapTypeSwitchItem *>(item))
                layers = found;
        ASSERT_TRUE(layers);
        EXPECT_EQ(layers->redDotView() != nullptr, c.dot) << c.version << c.shown;
        if (c.dot) {
            // This time the flag is changed while the map is open, and the mark has to go at once,
            // without a new map.
            UserDefaultsHelper::setIsShowedRoadNetwork(true);
            EXPECT_FALSE(layers->redDotView()) << "the layer was shown: the mark goes";
        }
        // Closes this round's map, so the next one starts from the next case's version and flag.
        windows.clear();
        drain();
    }
}
