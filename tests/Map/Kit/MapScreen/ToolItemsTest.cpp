/*
 * Checks the buttons and small layers placed around a map: when they show, which image they carry,
 * what a tap does to the map and which toast it leaves. Most tests call showMap, put one item into
 * a tool column, then change the map or the shared KRMapViewData and read the item's state back.
 * The fixture gives each test a plain source with zoom limits 3 and 18, a frozen clock and no
 * animations, so results can be read right after a click. Later tests use items and a line layer
 * without a map.
 */
#include "Controls/Overlays/ProgressHUD.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Map/Screens/ToolItems/LineLayer.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Screens/ToolItems/MapZoomItem.h"
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"
#include "Map/Kit/ToolItems/MilepostItem.h"
#include "Map/Kit/ToolItems/TeamLoadItem.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/PendariTest.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <QTest>

using namespace platform;

namespace {

// Only position, accuracy and time vary from the record's defaults, with the accuracy fixed at 5.
TrackPointRecord at(double latitude, double longitude, double time)
{
    TrackPointRecord r;
    r.latitude = latitude;
    r.longitude = longitude;
    r.horizontalAccuracy = 5;
    r.time = time;
    return r;
}

// A shown map on a plain common source, animations off and the clock frozen.
class ToolItemsTest : public PendariTest
{
protected:
    // The base set-up runs first. The user directory is in place before a test saves a track, and
    // the common source is set before a map is made.
    void SetUp() override
    {
        PendariTest::SetUp();
        Animation::setEnabled(false);
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        source = std::make_shared<KRMapSource>(QStringLiteral("plain"));
        source->setMinZoomScale(3);
        source->setMaxZoomScale(18);
        KRMapViewData::sharedInstance().setMapSource(source);
    }
    void TearDown() override
    {
        // The map goes first, while the clock is still frozen and animations are still off; the
        // base tear-down comes last, after the fixture's own changes are undone.
        map.reset();
        Clock::resume();
        Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // Returns the map under its own type, since the member only holds a KRMapView pointer:
    // showMap<QXMapView>() gives access to the display styles. A second call in one test destroys
    // the earlier map and leaves its reference dangling.
    template <class Map = KRMapView>
    Map &showMap()
    {
        auto made = std::make_unique<Map>();
        // Taken before the move below, after which made is null.
        Map &ref = *made;
        map = std::move(made);
        map->setMapSource(source);
        map->resize(375, 667);
        map->show();
        map->setCenterCoordinate({30.5, 120.5});
        QCoreApplication::processEvents();
        return ref;
    }
    // An empty string stands for no message, which the zoom cases without a toast rely on.
    QString lastToast() const
    {
        return testing_support::lastShownMessage(map.get());
    }
    // Placed at the coordinate showMap centres on. Each call makes a new object, so a test that
    // wants to remove the mark later has to keep the pointer.
    static std::shared_ptr<PointAnnotation> markPoint()
    {
        auto point = std::make_shared<PointAnnotation>(LocationCoordinate2D{30.5, 120.5}, QStringLiteral("mark"));
        point->setGroupTag(QStringLiteral("10"));
        return point;
    }
    // A stored track loaded on every map, with one line of two points.
    static KorvaTrackInfoPtr storedTrackOnMap()
    {
        auto info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("ridge"));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setTrackLoadOnMapStatus(1);
        // The points span 0.2 degrees of latitude and 0.3 of longitude around the middle 30.1,
        // 120.15. The locate test computes its expected region from these numbers, so change both
        // together.
        const QList<TrackPointRecord> points{at(30.0, 120.0, 1'700'000'000), at(30.2, 120.3, 1'700'000'100)};
        const KorvaTrackDataPtr data
            = KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, {}, info);
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return info;
    }

    KRMapSourcePtr source;
    std::unique_ptr<KRMapView> map;
};

} // namespace

TEST_F(ToolItemsTest, MarkPointToggleShowsOnlyWhileAMarkPointIsOnItsMapOrEveryMap)
{
    KRMapView &shown = showMap();
    auto *item = new MarkPointToggleItem;
    shown.setLeftToolItems({item});
    EXPECT_TRUE(item->isHidden()) << "nothing to toggle yet";

    const auto common = markPoint();
    KRMapViewData::sharedInstance().addAnnotations({common}, KRMapViewData::kTrackMarkPointsGroup);
    EXPECT_FALSE(item->isHidden()) << "a mark point on every map";

    // A second map that is never shown. Its own marks must not influence the first map's item,
    // whereas marks in the common data count for it.
    KRMapView other;
    const auto elsewhere = markPoint();
    // Removes the same object that was added. With no other mark around, the item has to hide
    // again without being asked to refresh.
    KRMapViewData::sharedInstance().removeAnnotationsFromGroup({common}, KRMapViewData::kTrackMarkPointsGroup);
    EXPECT_TRUE(item->isHidden()) << "the last one left";
    other.addAnnotationsToGroup({elsewhere}, KRMapViewData::kTrackMarkPointsGroup);
    EXPECT_TRUE(item->isHidden()) << "another map's own mark points are not this map's";

    const auto own = markPoint();
    shown.addAnnotationsToGroup({own}, KRMapViewData::kTrackMarkPointsGroup);
    EXPECT_FALSE(item->isHidden()) << "a mark point on its own map";
    shown.removeAnnotationsFromGroup({own}, KRMapViewData::kTrackMarkPointsGroup);
    EXPECT_TRUE(item->isHidden());
}

TEST_F(ToolItemsTest, MarkPointToggleCyclesTheDisplayStyleWithItsToasts)
{
    // The display styles belong to QXMapView, so the default map type would not do here.
    auto &shown = showMap<QXMapView>();
    auto *item = new MarkPointToggleItem;
    shown.setLeftToolItems({item});
    KRMapViewData::sharedInstance().addAnnotations({markPoint()}, KRMapViewData::kTrackMarkPointsGroup);
    ASSERT_FALSE(item->isHidden());
    EXPECT_EQ(item->button()->backgroundImageName(MapItemButton::Normal), QStringLiteral("mark_point_display_0"));
    testing_support::renderToPng(shown, QStringLiteral("Map/MarkPointToggleItem-style0"));

    struct Step
    {
        quint32 style;
        QString toast;
    };
    // The order matters, as each click continues from the style the previous one left: 0 to 1, 1
    // to 2, then 2 back to 0. After the first click the image name is therefore
    // mark_point_display_1.
    const Step steps[] = {
        {1, QStringLiteral("仅显示轨迹标注点图标")},
        {2, QStringLiteral("已关闭轨迹标注点的显示")},
        {0, QStringLiteral("显示轨迹标注点图标和文字")},
    };
    for (const Step &step : steps) {
        QTest::mouseClick(item->button(), Qt::LeftButton);
        EXPECT_EQ(shown.markPointDisplayStyle(), step.style);
        EXPECT_EQ(lastToast(), step.toast);
        EXPECT_EQ(item->button()->backgroundImageName(MapItemButton::Normal),
                  QStringLiteral("mark_point_display_%1").arg(step.style));
    }

    // A plain map has no display styles: the tap changes nothing.
    KRMapView plain;
    auto *loose = new MarkPointToggleItem;
    plain.setLeftToolItems({loose});
    // Calls the tap's handler directly, since this map is never shown. The image must stay at
    // style 0.
    loose->hideOrShowTheAnnotations();
    EXPECT_EQ(loose->button()->backgroundImageName(MapItemButton::Normal), QStringLiteral("mark_point_display_0"));
}

TEST_F(ToolItemsTest, ZoomStepsByOneLevelAndStopsAtTheLimits)
{
    struct Case
    {
        double start;
        bool in;
        double expected;
        QString toast;
    };
    // The first two cases move one level each way with no toast. The last two start at the
    // source's limits, 18 and 3, where the level stays put and a toast explains why.
    const Case cases[] = {
        {12, true, 13, {}},
        {12, false, 11, {}},
        {18, true, 18, QStringLiteral("已是最大层级")},
        {3, false, 3, QStringLiteral("已是最小层级")},
    };
    KRMapView &shown = showMap();
    auto *item = new MapZoomItem;
    shown.setRightToolItems({item});
    EXPECT_EQ(item->size(), QSize(35, 80));
    // The lower button spans 45 to 80 vertically and so ends flush with the item's height of 80.
    EXPECT_EQ(item->zoomOutButton()->geometry(), QRect(0, 45, 35, 35));
    for (const Case &c : cases) {
        shown.setZoomLevel(c.start);
        // Clears HUDs left by the previous case, so that lastToast reads only this click's
        // message; the toast from level 18 could otherwise still be there at level 3. findChildren
        // returns its own list, so deleting while looping over it does not disturb the loop.
        for (ProgressHUD *hud : shown.findChildren<ProgressHUD *>())
            delete hud;
        QTest::mouseClick(c.in ? item->zoomInButton() : item->zoomOutButton(), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(shown.zoomLevelFloat(), c.expected) << "from " << c.start << (c.in ? " in" : " out");
        EXPECT_EQ(lastToast(), c.toast) << "from " << c.start;
    }
}

TEST_F(ToolItemsTest, CommonTracksButtonGreysWithoutTracksAndLocatesAChosenOne)
{
    KRMapView &shown = showMap();
    auto *item = new CommonTrackSettingItem;
    shown.setLeftToolItems({item});
    EXPECT_TRUE(item->isTinted()) << "no track is loaded on the map";

    const KorvaTrackInfoPtr track = storedTrackOnMap();
    KRMapViewData::addTrackToCommonOverlays(track);
    // The tint is read only after the line is in the common data and this notification has gone
    // out, in that order, so that a refresh on the notification finds the track.
    NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
    EXPECT_FALSE(item->isTinted());

    // The list's locate action fits the map around the line, with room around it.
    item->didSelecteTrack(nullptr, track);
    const CoordinateRegion region = shown.region();
    // The middle of the stored line: (30.0 + 30.2) / 2 = 30.1 and (120.0 + 120.3) / 2 = 120.15.
    EXPECT_NEAR(region.center.latitude, 30.1, 0.02);
    EXPECT_NEAR(region.center.longitude, 120.15, 0.02);
    // At least one and a half times the line's extent, less 1% tolerance: 0.297 degrees of
    // latitude and 0.4455 of longitude. These are lower bounds only, because fitting a region to
    // the map's shape can widen one axis further.
    EXPECT_GE(region.span.latitudeDelta, 0.2 * 1.5 * 0.99);
    EXPECT_GE(region.span.longitudeDelta, 0.3 * 1.5 * 0.99);

    // A track without a line on the map moves nothing.
    shown.setCenterCoordinate({10, 10});
    auto stranger = KorvaTrackInfo::create();
    // No line on the map carries this ID, so the lookup finds nothing to fit.
    stranger->setStoreID(QStringLiteral("x-coredata://none"));
    item->didSelecteTrack(nullptr, stranger);
    EXPECT_NEAR(shown.centerCoordinate().latitude, 10, 1e-6);
}

TEST_F(ToolItemsTest, PlainButtonsShowTheirStates)
{
    FullScreenToggleItem full;
    EXPECT_FALSE(full.isEnlarge());
    full.setIsEnlarge(true);
    EXPECT_EQ(full.currentBackgroundImageName(), QStringLiteral("btn_out_full_screen_nor"));

    TeamLoadItem team;
    team.setSelected(true);
    EXPECT_EQ(team.currentBackgroundImageName(), QStringLiteral("icon_team_load_sle"));
    // The message state is combined with the selection: the image gains its _msg ending while
    // selected and returns to the plain selected one when the message is cleared.
    team.setHasTeamMessage(true);
    EXPECT_EQ(team.currentBackgroundImageName(), QStringLiteral("icon_team_load_sle_msg"));
    team.setHasTeamMessage(false);
    EXPECT_EQ(team.currentBackgroundImageName(), QStringLiteral("icon_team_load_sle"));

    MilepostItem posts;
    EXPECT_EQ(posts.currentBackgroundImageName(), QStringLiteral("icon_km"));
    posts.setSelected(true);
    EXPECT_EQ(posts.currentBackgroundImageName(), QStringLiteral("icon_km_select"));

    // The button needs a parent here because the dot reaches beyond the button's edge: it is a
    // child of the column and its geometry is in the column's coordinates.
    QWidget column;
    column.resize(80, 80);
    auto *analysis = new AnalysisItem(&column);
    analysis->move(20, 20);
    analysis->setNeedDisplayRedDot(true);
    QWidget *dot = analysis->redDotView();
    analysis->setNeedDisplayRedDot(true);
    EXPECT_EQ(analysis->redDotView(), dot) << "setting it twice makes one dot";
    EXPECT_EQ(column.findChildren<QWidget *>().count(dot), 1);
    // It overhangs the top-right corner by 4 points.
    EXPECT_EQ(dot->geometry(), QRect(20 + 35 - 8, 20 - 4, 12, 12));
    column.show();
    testing_support::renderToPng(column, QStringLiteral("Map/AnalysisItem-red-dot"));
    analysis->setNeedDisplayRedDot(false);
    EXPECT_EQ(analysis->redDotView(), nullptr);
}

TEST_F(ToolItemsTest, LineLayerDrawsOneSegmentOrNothing)
{
    LineLayer line;
    line.resize(200, 200);
    line.reDrawLineByStartPoint({10, 10}, {150, 120});
    // One segment makes two path elements, the move to the start and the line to the end, so
    // element 1 is the end point.
    EXPECT_EQ(line.path().elementCount(), 2);
    EXPECT_EQ(line.path().elementAt(1), QPointF(150, 120));
    // Remembered to tell an untouched path from one rebuilt with equal points, which comparing the
    // path itself would not show.
    const quint64 drawn = line.pathGeneration();

    line.reDrawLineByStartPoint({10, 10}, {150, 120});
    EXPECT_EQ(line.pathGeneration(), drawn) << "the same two points leave the path untouched";

    // A point at exactly 0, 0 means there is no point to draw to, so the earlier line is dropped
    // rather than drawn from the corner.
    line.reDrawLineByStartPoint({0, 0}, {150, 120});
    EXPECT_TRUE(line.path().isEmpty()) << "a zero point clears the line";
    // The layer lets mouse events through to the widgets beneath it, so it can cover a map without
    // blocking it.
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents));
}
