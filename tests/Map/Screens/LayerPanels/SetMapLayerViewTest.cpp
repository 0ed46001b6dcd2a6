/*
 * Tests the layer panel that opens from a map's type switch: choosing a map source, switching
 * overlays on and off, and the row that leads to choosing points. openHost puts a screen with a
 * map in a window, openPanel clicks its switch, and clicks on cells and rows then take the way a
 * user's would. The results are read from the settings, the shared map data and the maps
 * themselves. A map either follows the common source or keeps its own, and that decides how far a
 * choice reaches. Settings and map data are shared objects, so SetUp starts each test from source
 * 10005.
 */
#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Collections/HorizontalPageFlowLayout.h"
#include "Controls/Menus/CommonPopView.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Screens/LayerPanels/SetMapLayerCell.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Points/PointsRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QTimeZone>
#include <QTest>

#include <algorithm>

using namespace platform;

namespace {

// A screen whose view is one map with the map type switch in its left column.
class LayerHostScreen : public ViewController
{
public:
    // Null until the view has loaded, so openHost shows the window and runs the events before it
    // touches the map.
    KRMapView *map = nullptr;
    MapTypeSwitchItem *item = nullptr;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        map = new KRMapView(view());
        item = new MapTypeSwitchItem;
        // The map is handed the item for its left column; the pointer kept here is only for
        // reaching its button and panel.
        map->setLeftToolItems({item});
    }
    void viewDidLayoutSubviews() override { map->setGeometry(view()->rect()); }
};

class SetMapLayerViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Animation::setEnabled(false);
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        // The remembered id and the common source start out equal, so a test can tell whether a
        // choice changed both, or neither.
        SettingManager::defaultManager().setDefaultMapSourceId(QStringLiteral("10005"));
        KRMapViewData::sharedInstance().setMapSource(sourceWithId(QStringLiteral("10005")));
    }
    void TearDown() override
    {
        // The window and its maps go while the clock is still stopped and animations are still
        // off.
        window.reset();
        Clock::resume();
        Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    static KRMapSourcePtr sourceWithId(const QString &uuid)
    {
        return KRMapSourceManager::defaultManager().getMapSourceWithId(uuid);
    }
    // A shown screen with its map in a window, following the common source unless told.
    LayerHostScreen *openHost(bool followsCommonSource = true)
    {
        window = std::make_unique<Window>();
        auto *screen = new LayerHostScreen;
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        QCoreApplication::processEvents();
        // Decided before a source is set; a map that ignores the common source gets none here, and
        // its test has to set one.
        screen->map->setIgnoreCommonMapType(!followsCommonSource);
        if (followsCommonSource)
            screen->map->setMapSource(KRMapViewData::sharedInstance().mapSource());
        QCoreApplication::processEvents();
        return screen;
    }
    static SetMapLayerView *openPanel(LayerHostScreen *screen)
    {
        QTest::mouseClick(screen->item->button(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Null when the click opened no panel, so callers check the result before using it.
        return screen->item->layerView();
    }
    static void tapCell(SetMapLayerView *panel, int index)
    {
        // The cell must be on screen to be clicked. ASSERT_TRUE needs a void function and leaves
        // only this helper, so the calling test goes on after a failure.
        CollectionViewCell *cell = panel->collectionView()->cellForItemAtIndexPath({0, index});
        ASSERT_TRUE(cell) << "cell " << index << " is on screen";
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QCoreApplication::processEvents();
    }
    static Switch *rowSwitch(SetMapLayerView *panel, int row)
    {
        TableViewCell *cell = panel->tableView()->cellForRowAtIndexPath({0, row});
        // Null for a row without a cell or whose accessory is not a switch.
        return cell ? qobject_cast<Switch *>(cell->accessoryView()) : nullptr;
    }
    static InterestPointDataPtr storeCommonPoint(qint64 id, double latitude)
    {
        auto point = InterestPointData::create();
        // Only a wish: the store gives its points their own numbers, so tests read the id back
        // from the returned point.
        point->setInterestPointID(id);
        point->setName(QStringLiteral("点%1").arg(id));
        point->setCoordinate(latitude, 116.4);
        point->setShowType(1);
        EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(point));
        return point;
    }

    std::unique_ptr<Window> window;
};

} // namespace

TEST_F(SetMapLayerViewTest, GridPagesEightSourcesAndAMoreCell)
{
    struct Case
    {
        int sources, cells;
        QList<int> moreCells;
    };
    // A more cell follows each block of eight sources, but only when further sources come after
    // it. So 8 sources need 8 cells, while 9 need 10: sources 0 to 7, the more cell at 8, and
    // source 8 in cell 9. With 17 there are two more cells, at 8 and 17, and the last source sits
    // in cell 18.
    const Case cases[] = {{0, 0, {}}, {8, 8, {}}, {9, 10, {8}}, {17, 19, {8, 17}}, {16, 17, {8}}};
    for (const Case &c : cases) {
        EXPECT_EQ(SetMapLayerView::cellCountForSourceCount(c.sources), c.cells) << c.sources << " sources";
        QList<int> more;
        QList<int> shown;
        // Cells are sorted into more cells and source cells here; sourceIndexForCell is asked only
        // about the latter.
        for (int i = 0; i < c.cells; ++i) {
            if (SetMapLayerView::isMoreCellIndex(i))
                more << i;
            else
                shown << SetMapLayerView::sourceIndexForCell(i);
        }
        EXPECT_EQ(more, c.moreCells) << c.sources << " sources";
        QList<int> every;
        for (int i = 0; i < c.sources; ++i)
            every << i;
        // Comparing whole lists catches a source that is skipped, repeated or out of order.
        EXPECT_EQ(shown, every) << "every source once, in order, for " << c.sources;
    }
}

TEST_F(SetMapLayerViewTest, ChoosingASourceFromThePanelRedrawsTheMaps)
{
    LayerHostScreen *screen = openHost();
    // A second map outside the window, there to show that a choice reaches maps that have nothing
    // to do with this panel.
    KRMapView other;
    other.setIgnoreCommonMapType(false);
    SetMapLayerView *panel = openPanel(screen);
    ASSERT_TRUE(panel);
    // Three quarters of 375 is 281.25, cut to 281.
    EXPECT_EQ(panel->width(), int(375 * 0.75));
    EXPECT_EQ(panel->height(), 667);
    EXPECT_EQ(screen->item->popView()->direction(), int(CommonPopView::Left));
    EXPECT_DOUBLE_EQ(screen->item->popView()->alpha(), 0.3);
    testing_support::renderToPng(*window, QStringLiteral("Map/SetMapLayerView"));

    const QList<KRMapSourcePtr> offered = panel->mapSourceArray();
    ASSERT_GE(offered.size(), 3);
    for (const KRMapSourcePtr &source : offered) {
        EXPECT_TRUE(KRMapView::isSelectableMapSource(source.get())) << source->uuid().toStdString();
    }
    // indexOf compares pointers, so this relies on the manager returning the very object that the
    // panel offers.
    const int current = int(offered.indexOf(sourceWithId(QStringLiteral("10005"))));
    // A source's index serves as its cell's index only for the first eight; after that the more
    // cells shift it. The cast passes a null cell through, so the assertion below still catches
    // one.
    auto *currentCell = static_cast<SetMapLayerCell *>(panel->collectionView()->cellForItemAtIndexPath({0, current}));
    ASSERT_TRUE(currentCell);
    EXPECT_TRUE(currentCell->isSelect());
    EXPECT_EQ(currentCell->imageName(), SetMapLayerCell::thumbnailName(QStringLiteral("10005"), true));

    // Any source but the current one: the first, or the second if the first is current. Both lie
    // before the first more cell, so source and cell index agree.
    const int chosen = current == 0 ? 1 : 0;
    const KRMapSourcePtr next = offered.at(chosen);
    tapCell(panel, chosen);
    EXPECT_EQ(SettingManager::defaultManager().defaultMapSourceId(), next->uuid()) << "remembered for the next start";
    EXPECT_EQ(KRMapViewData::sharedInstance().mapSource()->uuid(), next->uuid());
    EXPECT_EQ(screen->map->mapSource()->uuid(), next->uuid()) << "the map under the panel redraws";
    EXPECT_EQ(other.mapSource()->uuid(), next->uuid()) << "every map that follows the common source";
    // The cell is asked for again after the tap, since the panel may have rebuilt its cells for
    // the new choice.
    auto *picked = static_cast<SetMapLayerCell *>(panel->collectionView()->cellForItemAtIndexPath({0, chosen}));
    ASSERT_TRUE(picked);
    EXPECT_TRUE(picked->isSelect()) << "the panel stays open showing the new choice";
    EXPECT_TRUE(screen->item->layerView());
    testing_support::renderToPng(*window, QStringLiteral("Map/SetMapLayerView-chosen"));
}

TEST_F(SetMapLayerViewTest, AMapOnItsOwnSourceChangesAlone)
{
    // This map ignores the common source, so openHost leaves its source to the next line.
    LayerHostScreen *screen = openHost(false);
    screen->map->setMapSource(sourceWithId(QStringLiteral("10005")));
    KRMapView follower;
    follower.setIgnoreCommonMapType(false);
    SetMapLayerView *panel = openPanel(screen);
    const KRMapSourcePtr next = sourceWithId(QStringLiteral("10002"));
    // Sets the choice directly instead of clicking a cell, as the test is about how far the choice
    // reaches, not about the grid.
    panel->setSelMapSource(next);
    // The map under the panel changes; the remembered id, the common source and the follower all
    // have to stay at 10005.
    EXPECT_EQ(screen->map->mapSource()->uuid(), QStringLiteral("10002"));
    EXPECT_EQ(SettingManager::defaultManager().defaultMapSourceId(), QStringLiteral("10005"));
    EXPECT_EQ(KRMapViewData::sharedInstance().mapSource()->uuid(), QStringLiteral("10005"));
    EXPECT_EQ(follower.mapSource()->uuid(), QStringLiteral("10005"));
}

TEST_F(SetMapLayerViewTest, DownloadOnlyMapsOfferOnlyTileSources)
{
    auto drawnByPlatform = std::make_shared<KRMapSource>(QStringLiteral("no-tiles"));
    drawnByPlatform->setName(QStringLiteral("no tiles"));
    // An empty template is what makes this source impossible to download. It is registered before
    // the panels are made, so that both could list it.
    drawnByPlatform->setTileUrlTemplate({});
    EXPECT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(drawnByPlatform));

    LayerHostScreen *screen = openHost();
    // Made by hand and not through the switch, so that two panels can be compared for the same map
    // with and without the restriction.
    SetMapLayerView all(QRectF(0, 0, 280, 667));
    all.setMapView(screen->map);
    EXPECT_TRUE(all.mapSourceArray().contains(drawnByPlatform));
    // isHidden asks only whether the button itself was hidden. isVisible would be false in both
    // halves of the test, because these panels are never shown.
    EXPECT_FALSE(all.sourceManagerButton()->isHidden());

    // Changed before the second panel is given the map, which is when that panel has to take the
    // restriction into account.
    screen->map->setIsJustShowCanDownloadMapType(true);
    SetMapLayerView downloadable(QRectF(0, 0, 280, 667));
    downloadable.setMapView(screen->map);
    EXPECT_FALSE(downloadable.mapSourceArray().contains(drawnByPlatform));
    for (const KRMapSourcePtr &source : downloadable.mapSourceArray())
        EXPECT_FALSE(source->tileUrlTemplate().isEmpty());
    EXPECT_TRUE(downloadable.sourceManagerButton()->isHidden());
}

TEST_F(SetMapLayerViewTest, OverlaySwitchesChangeTheSettingsAndTheMaps)
{
    const InterestPointDataPtr a = storeCommonPoint(41, 39.9);
    const InterestPointDataPtr b = storeCommonPoint(42, 39.95);
    SettingManager::defaultManager().setShouldDisplayCommonInterestPoints(true);
    KRMapViewData::addInterestPointsToCommonAnnotations({a, b});
    // Two counters, so that the contour switch can be seen to send its own note and not the one
    // for roads.
    int contourNotes = 0, roadNotes = 0;
    NotificationCenter::defaultCenter().addObserver(kDisplayContoursSettingChanged, nullptr,
                                                    [&](const Notification &) { ++contourNotes; });
    NotificationCenter::defaultCenter().addObserver(kDisplayRoadNetworkSettingChanged, nullptr,
                                                    [&](const Notification &) { ++roadNotes; });

    LayerHostScreen *screen = openHost();
    SetMapLayerView *panel = openPanel(screen);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->overlayRows().at(SetMapLayerView::InterestRow)->detailText, QStringLiteral("2个"));
    // Sorted on both sides because the order of the ids does not matter here, only which points
    // they name.
    QList<qint64> ids = panel->selectedIds();
    std::sort(ids.begin(), ids.end());
    QList<qint64> stored{a->interestPointID(), b->interestPointID()}; // the store numbers its points
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(ids, stored);

    // Contours on: the setting, one note, the row's picture.
    ASSERT_TRUE(rowSwitch(panel, SetMapLayerView::ContourRow));
    // The switch is looked up again for each click rather than kept, so a row rebuilt by the click
    // before cannot leave a stale pointer.
    QTest::mouseClick(rowSwitch(panel, SetMapLayerView::ContourRow), Qt::LeftButton);
    EXPECT_TRUE(SettingManager::defaultManager().shouldDisplayContours());
    EXPECT_EQ(contourNotes, 1);
    EXPECT_EQ(roadNotes, 0);
    EXPECT_EQ(panel->overlayRows().at(SetMapLayerView::ContourRow)->key, QStringLiteral("add_contour_icon_sle"));
    // Nothing told this map directly: it has to react to the change of the setting.
    EXPECT_TRUE(screen->map->showContourLines()) << "the map follows the setting";

    // Interest points off leave every map; on again brings the same points back.
    QTest::mouseClick(rowSwitch(panel, SetMapLayerView::InterestRow), Qt::LeftButton);
    EXPECT_FALSE(SettingManager::defaultManager().shouldDisplayCommonInterestPoints());
    // The points leave the shared data and not just one map's display.
    EXPECT_TRUE(KRMapViewData::sharedInstance().annotations().isEmpty());
    QTest::mouseClick(rowSwitch(panel, SetMapLayerView::InterestRow), Qt::LeftButton);
    // The test adds nothing itself here, so the two points must come back by way of the switch
    // alone.
    ASSERT_EQ(KRMapViewData::sharedInstance().annotations().size(), 2);

    // The radar row switches the rings and leads nowhere: the panel stays.
    QTest::mouseClick(rowSwitch(panel, SetMapLayerView::RadarRow), Qt::LeftButton);
    EXPECT_TRUE(SettingManager::defaultManager().shouldDisplayRadar());
    EXPECT_TRUE(screen->map->showRadar());
    TableViewCell *radar = panel->tableView()->cellForRowAtIndexPath({0, SetMapLayerView::RadarRow});
    // x 60 is near the left end of the row, away from the switch, so this is a tap on the row
    // itself and must not flip the rings back.
    QTest::mouseClick(radar, Qt::LeftButton, {}, QPoint(60, radar->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->item->layerView()) << "still open";
    // Still the single contour note: the interest and radar switches send neither of the two.
    EXPECT_EQ(contourNotes + roadNotes, 1);
    testing_support::renderToPng(*window, QStringLiteral("Map/SetMapLayerView-overlays"));
}

TEST_F(SetMapLayerViewTest, TheInterestRowClosesThePanelAndAsksForTheShownPoints)
{
    const InterestPointDataPtr a = storeCommonPoint(51, 39.9);
    const InterestPointDataPtr b = storeCommonPoint(52, 39.95);
    KRMapViewData::addInterestPointsToCommonAnnotations({a, b});
    struct Asked
    {
        // Keeps its own copy of the request, because the route gets it by reference and the test
        // reads it after the call has ended.
        ViewController *from;
        PointChoiceRequest request;
    };
    QList<Asked> asked;
    auto &route = PointsRoutes::shared().choosePoints;
    // Records the question in place of opening a chooser. The answer callback is never called, so
    // no choice is confirmed and the maps keep their points.
    route.install([&](ViewController *from, const PointChoiceRequest &request,
                      std::function<void(const std::optional<InterestPointList> &)>) { asked.append({from, request}); });

    LayerHostScreen *screen = openHost();
    SetMapLayerView *panel = openPanel(screen);
    ASSERT_TRUE(panel);
    // Taken before the click, because the panel may be gone afterwards.
    QList<qint64> shown = panel->selectedIds();
    // Turns null if the panel is deleted, so the check below accepts both a deleted and a merely
    // hidden panel without touching freed memory.
    const QPointer<SetMapLayerView> open(panel);
    TableViewCell *row = panel->tableView()->cellForRowAtIndexPath({0, SetMapLayerView::InterestRow});
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    QCoreApplication::processEvents();
    // The route is shared and its handler refers to a local list, so it is removed right after the
    // click, before an assertion can end the test early.
    route.install({});

    // Fatal, because the lines below read the first entry.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(!open || !open->isVisible()) << "the panel closes first";
    // The host screen itself, not the navigation controller around it.
    EXPECT_EQ(asked[0].from, screen);
    const PointChoiceRequest &request = asked[0].request;
    // Several at once, grouped, and what is confirmed decides what every map shows.
    EXPECT_TRUE(request.multiple);
    EXPECT_TRUE(request.grouped);
    EXPECT_TRUE(request.showOnMaps);
    QList<qint64> preselected = request.selectedIds;
    // Sorted first, since the request need not list the points in the panel's order.
    std::sort(shown.begin(), shown.end());
    std::sort(preselected.begin(), preselected.end());
    EXPECT_EQ(preselected, shown) << "the points on the maps start checked";
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(SetMapLayerViewTest, OnlyTheRoadRowCarriesTheTipsButton)
{
    LayerHostScreen *screen = openHost();
    SetMapLayerView *panel = openPanel(screen);
    // Counts the matching buttons at any depth of the row's cell. A count, unlike a yes or no,
    // also shows a button added twice.
    const auto tipsIn = [&](int row) {
        int count = 0;
        for (QAbstractButton *button : panel->tableView()->cellForRowAtIndexPath({0, row})->findChildren<QAbstractButton *>())
            count += button->property("tag").toInt() == SetMapLayerView::kRoadTipsTag;
        return count;
    };
    EXPECT_EQ(tipsIn(SetMapLayerView::RoadRow), 1);
    for (int row : {0, 1, 3})
        EXPECT_EQ(tipsIn(row), 0) << "row " << row;
    // Reloading reuses cells; the button never moves to another row nor doubles.
    panel->tableView()->reloadData();
    // Lets the reload finish before the rows are counted again; the repeated checks then see the
    // cells after reuse.
    QCoreApplication::processEvents();
    EXPECT_EQ(tipsIn(SetMapLayerView::RoadRow), 1);
    for (int row : {0, 1, 3})
        EXPECT_EQ(tipsIn(row), 0) << "row " << row;
}
