// The download area drawing screen as a picker: it opens where the main map is, its more menu
// (a typed coordinate, an own interest point) and its place search only move the map, and a
// guide track's mark points join the mark group.

#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Points/PointsRoutes.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Toolbox/Screens/CoordinateEntry/CoordinatesTransformViewController.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

using namespace main_map_testing;
using map_screen_testing::originPlus;

namespace {

// Puts the drawing screen on top of a running main map and drives its menu. present() has to come
// before chooseInMenu(), because the menu's sheet is looked up on the stack that present() stores.
class MapAreaSelectionTest : public MainMapTest
{
protected:
    // The drawing presented over the main map, as the offline task list presents it.
    MapAreaSelectionViewController *present(const KorvaTrackDataPtr &track = nullptr)
    {
        auto *drawing = new MapAreaSelectionViewController;
        // Source and track are handed over before the screen is presented, so they are in place
        // when it first lays out its map.
        drawing->setMapType(source);
        drawing->setTrackData(track);
        m_stack = NavigationBarConfit::initWithRootViewController(drawing, true);
        screen->presentViewController(m_stack, false);
        drain();
        return drawing;
    }
    platform::LocationCoordinate2D gpsCentre(KRMapView *map) const
    {
        // The map's centre is in the coordinate system of its source, so it is converted back to
        // GPS before being compared with the GPS coordinates the tests use.
        return KRLocationConverter::gpsCoordinateFromMapCoordinate(map->centerCoordinate(), map->mapSource()->coordinateSystem());
    }
    // Opens the more menu and clicks the entry with the given title. It returns false if no sheet
    // came up or no entry matches; titles, when given, receives every entry in order, even if the
    // wanted one is missing.
    bool chooseInMenu(MapAreaSelectionViewController *drawing, const QString &entry, QStringList *titles = nullptr)
    {
        drawing->moreButtonTapped();
        auto *sheet = qobject_cast<platform::AlertController *>(m_stack->presentedViewController());
        if (!sheet)
            return false;
        sheet->view();
        const QList<platform::AlertAction> actions = sheet->actions();
        if (titles)
            for (const platform::AlertAction &a : actions)
                *titles << a.title;
        // Action i and button i belong together, so the position found by title is also the button
        // to click.
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == entry) {
                sheet->actionButtons().at(i)->click();
                // The chosen screen opens once the sheet has gone.
                drain();
                return true;
            }
        }
        return false;
    }

    // The stack of the latest present() call, null until then. Screens opened from the menu are
    // pushed on it, so the tests read its top controller to see where they are.
    platform::NavigationController *m_stack = nullptr;
};

} // namespace

TEST_F(MapAreaSelectionTest, OpensWhereTheMainMapIsAndItsMenuAndSearchOnlyMoveTheMap)
{
    openMainMap();
    // A place and zoom different from where the main map opened, so that a drawing which ignored
    // the main map would miss both checks below.
    const platform::LocationCoordinate2D away = originPlus(5000);
    screen->mapView()->setCenterCoordinate(away);
    screen->mapView()->setZoomLevel(12);
    drain();

    MapAreaSelectionViewController *drawing = present();
    KRMapView *map = drawing->mapView();
    ASSERT_NE(map, nullptr);
    // 1e-4 degrees of latitude is about 11 m on the ground, which leaves room for rounding in the
    // map but not for opening somewhere else.
    EXPECT_NEAR(gpsCentre(map).latitude, away.latitude, 1e-4) << "the drawing opens on the main map's place";
    EXPECT_NEAR(gpsCentre(map).longitude, away.longitude, 1e-4);
    EXPECT_NEAR(map->zoomLevel(), 12, 0.5) << "and at its scale, not the default zoom";
    EXPECT_EQ(drawing->title(), QStringLiteral("选择下载区域"));
    EXPECT_FALSE(drawing->centerImageView() && drawing->centerImageView()->isVisible()) << "no centre mark";
    EXPECT_EQ(drawing->confirmButton(), nullptr) << "no confirm button: \"下一步\" goes on";
    EXPECT_EQ(drawing->navigationItem()->rightBarButtonItems(),
              (QList<platform::BarButtonItem *>{drawing->menuBarItem(), drawing->searchBarItem()}))
        << "the more menu rightmost, the place search beside it";
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/OfflineViews/MapAreaSelectionViewController-opened"));

    // "输入经纬度": the coordinate screen in picking mode, filled with the map centre.
    QStringList titles;
    ASSERT_TRUE(chooseInMenu(drawing, QStringLiteral("输入经纬度"), &titles));
    EXPECT_EQ(titles, (QStringList{"输入经纬度", "选择兴趣点", "取消"}));
    auto *entry = qobject_cast<CoordinatesTransformViewController *>(m_stack->topViewController());
    ASSERT_NE(entry, nullptr) << "the coordinate screen, not an alert of two fields";
    EXPECT_TRUE(entry->pickingMode());
    // "%f" writes six decimals, so the prefilled text has to match the main map's latitude to the
    // last printed digit.
    EXPECT_EQ(entry->fieldWithTag(21)->text(), QString::asprintf("%f", away.latitude));
    const platform::LocationCoordinate2D typed{39.9075, 116.391667};
    // Tag 21 is the latitude field and tag 11 the longitude field.
    for (const auto &[tag, text] : {std::pair{21, "39.9075"}, std::pair{11, "116.391667"}}) {
        CoordinateEntryField *field = entry->fieldWithTag(tag);
        // The field already holds the map centre. It is emptied first, or the typed digits would
        // be added to the old number.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(text));
        // Called by hand because the key clicks don't end the editing, and the screen is told of
        // the new text through this call.
        entry->textFieldDidEndEditing(field);
    }
    entry->navigationItem()->rightBarButtonItem()->trigger();
    drain();
    EXPECT_EQ(m_stack->topViewController(), drawing);
    EXPECT_NEAR(gpsCentre(map).latitude, typed.latitude, 1e-6) << "the typed coordinate becomes the centre";
    EXPECT_NEAR(gpsCentre(map).longitude, typed.longitude, 1e-6);

    // "选择兴趣点": one of the user's points, from the grouped chooser.
    std::optional<PointChoiceRequest> asked;
    // The chooser's reply is kept and called later, after the menu has closed, just as a user
    // would pick a point some time after the chooser opened.
    std::function<void(const std::optional<InterestPointList> &)> answer;
    PointsRoutes::shared().choosePoints.install([&](platform::ViewController *from, const PointChoiceRequest &request,
                                                 std::function<void(const std::optional<InterestPointList> &)> chosen) {
        EXPECT_EQ(from, drawing);
        asked = request;
        answer = std::move(chosen);
    });
    ASSERT_TRUE(chooseInMenu(drawing, QStringLiteral("选择兴趣点")));
    // Both must be set before they are used: asked is dereferenced and answer is called below, and
    // either would fail if the route had not been taken.
    ASSERT_TRUE(asked && answer);
    EXPECT_FALSE(asked->multiple);
    EXPECT_TRUE(asked->grouped);
    auto point = InterestPointData::create();
    point->setName(QStringLiteral("山口"));
    point->setCoordinate(31.25, 121.5);
    answer(InterestPointList{point});
    drain();
    EXPECT_NEAR(gpsCentre(map).latitude, 31.25, 1e-6) << "the point becomes the centre";

    // The place search keeps a history of its own for this screen.
    drawing->searchBarItem()->trigger();
    drain();
    auto *search = qobject_cast<LocationSearchViewController *>(m_stack->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->localSaveName(), QStringLiteral("MapAreaSelectionViewController"));
    // The search is closed without choosing a place, so the drawing is on top again and its centre
    // is left alone.
    m_stack->popViewController(false);
    drain();

    EXPECT_TRUE(drawing->pointArray().isEmpty()) << "moving the map draws nothing";
}

TEST_F(MapAreaSelectionTest, AGuideTrackIsDrawnWithItsMarksInTheMarkGroupAndTheMapFitsIt)
{
    openMainMap();
    // The track runs from 20000 to 22000 north of the origin, far from where the main map opens,
    // so the drawing can show it only by fitting its map to the track.
    KorvaTrackDataPtr track = map_screen_testing::trackOf({{map_screen_testing::northOf(20000), map_screen_testing::northOf(21000),
                                                            map_screen_testing::northOf(22000)}});
    QList<TrackPointDataPtr> marks;
    // Two marks placed between the track's ends; they don't stretch the area the map has to fit.
    for (const double north : {20500.0, 21500.0}) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(QStringLiteral("标记"));
        const platform::LocationCoordinate2D c = originPlus(north);
        mark->setCoordinate(c.latitude, c.longitude);
        marks.append(mark);
    }
    track->setPlaceMarks(marks);

    MapAreaSelectionViewController *drawing = present(track);
    KRMapView *map = drawing->mapView();
    ASSERT_NE(map, nullptr);
    const KRAnnotationList group = map->annotationsInGroup(MapAreaSelectionViewController::kGuideMarkGroup);
    EXPECT_EQ(group.size(), 2) << "the track's marks are shown with the map's mark switch";
    EXPECT_EQ(drawing->guideMarkAnnotations().size(), 2);
    const platform::MapRect shown = map->visibleMapRect();
    // The two ends are enough: the track is a straight line, so a rectangle that contains both
    // contains the middle point too.
    for (const double north : {20000.0, 22000.0})
        EXPECT_TRUE(shown.contains(platform::MapPointForCoordinate(originPlus(north))))
            << "the map fits the track, not the main map's place";
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/OfflineViews/MapAreaSelectionViewController-guide"));
}
