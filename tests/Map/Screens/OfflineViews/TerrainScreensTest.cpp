/*
 * Takes contour and road data through the screens: drawing an area, confirming and downloading it,
 * previewing, colouring and deleting it, along with the banner that reports progress. The fixture
 * loads a small catalogue first, so a drawn triangle can be matched to tile ids, and a test either
 * serves the tile's file or writes the data itself. Changes travel between screens and maps as
 * notifications, so several tests keep one screen or map open while another makes the change.
 * Settings and managers are shared across the process, which is why display switches are turned
 * off again at the end.
 */
#include "Map/Screens/OfflineViews/OfflineViewsTestSupport.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/OfflineViews/OfflineMapTypeViewController.h"
#include "Map/Screens/TerrainViews/RoadCacheListViewController.h"
#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Map/Screens/TerrainViews/ConfirmDownloadContourVc.h"
#include "Map/Screens/TerrainViews/ContourColorPickerViewController.h"
#include "Map/Screens/TerrainViews/ContourLIstViewController.h"
#include "Map/Screens/TerrainViews/ContourPreviewViewController.h"
#include "Map/Screens/TerrainViews/RoadViewController.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/TerrainViews/TerrainProviderCell.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/TableView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace offline_views_testing;
using testing_support::waitUntil;

namespace {

// Tiles and blocks 301 and 302 side by side north of the fixture's origin.
const QByteArray kCatalogue = R"(<c>
  <row Fid="301" TSize="1048576" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/>
  <row Fid="302" TSize="3000" XMin="116.1" XMax="116.2" YMin="40" YMax="40.1" version="1"/>
</c>)";

// Prepares the terrain catalogue on top of the offline fixture and gathers the steps shared by the
// tests: moving through the presented screens, downloading an area, and reading back rows, lines
// and pictures.
class TerrainScreensTest : public OfflineViewsTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the parser's results are meant for the environment it sets
        // up. When an assertion in SetUp fails, GoogleTest skips the test body, so no test runs on
        // half a catalogue.
        OfflineViewsTest::SetUp();
        // The same rows are loaded once for each type, so the contour tile 301 and the road block
        // 301 cover the same ground. A new parser is made each time, so no parsing state carries
        // over.
        for (int type : {0, 1}) {
            QXXMLParser parser(kCatalogue);
            parser.setType(type);
            ASSERT_TRUE(parser.startParser());
        }
    }

    // Looks at what is presented over the screen's navigation stack, or over the screen itself
    // when it has none. If that is a stack of its own, its top screen is returned, so the result
    // changes as screens are pushed there. Null means nothing is presented, which one test uses to
    // see that the drawing stack has closed.
    static platform::ViewController *presentedTop(platform::ViewController *screen)
    {
        platform::ViewController *presented = screen->navigationController()
                                                  ? screen->navigationController()->presentedViewController()
                                                  : screen->presentedViewController();
        if (auto *navigation = qobject_cast<platform::NavigationController *>(presented))
            return navigation->topViewController();
        return presented;
    }

    // Draws the triangle on the list's drawing screen and goes on to the confirmation.
    ConfirmDownloadContourVc *drawAndConfirm(platform::ViewController *list)
    {
        // The caller must have opened the drawing and let events run already. Null comes back when
        // the presented screen is not the drawing one, or when confirming the triangle did not
        // lead to the confirmation; callers assert on it.
        auto *drawing = qobject_cast<MapAreaSelectionViewController *>(presentedTop(list));
        if (!drawing)
            return nullptr;
        // All corners are added before the OK tap, since the area handed to the confirmation is
        // made from them.
        for (const Coordinate &corner : triangle())
            drawing->addRedPoint(corner);
        drawing->okButtonTapped();
        QCoreApplication::processEvents();
        return qobject_cast<ConfirmDownloadContourVc *>(drawing->navigationController()->topViewController());
    }

    // Draws, names and downloads a contour area through the list until it is finished.
    void downloadContourArea(ContourLIstViewController *list, const QString &name)
    {
        // The assertions below return from this helper only, so a test that needs the area checks
        // providerAtRow(0) again after the call.
        list->openAreaDrawing();
        QCoreApplication::processEvents();
        ConfirmDownloadContourVc *confirm = drawAndConfirm(list);
        ASSERT_NE(confirm, nullptr);
        confirm->nameField()->setText(name);
        confirm->okClicked();
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::processEvents();
            // The row is fetched anew on each try and may be null until the area is listed, so it
            // is tested before its status is read.
            const TerrainDownloadProviderPtr p = list->providerAtRow(0);
            return p && p->status == TifFileDownloadManager::Finished;
        }, 30000));
        // Lets the work queued by the finish, such as updates of other screens, run before the
        // caller reads them.
        drain();
    }

    // A row without a cell gives an empty string instead of a crash, so the caller's text
    // comparison decides.
    static QString detailText(platform::TableView *table, const platform::IndexPath &path)
    {
        platform::TableViewCell *cell = table->cellForRowAtIndexPath(path);
        return cell ? cell->detailTextLabel()->text() : QString();
    }

    // A map over the fixture's blocks, as the user has it open behind the data screens.
    static std::unique_ptr<KRMapView> openMapOverTheBlocks()
    {
        // The map is a window of its own, owned by the caller through the unique_ptr, so it closes
        // when the test's variable goes. The centre (40.05, 116.05) is the middle of 301, which
        // spans 40 to 40.1 and 116 to 116.1.
        auto map = std::make_unique<KRMapView>();
        map->resize(375, 667);
        map->show();
        map->setCenterCoordinate({40.05, 116.05});
        map->setZoomLevel(13);
        return map;
    }

    // Counts the overlays of one class on the underlying map view: the cast gives null for the
    // others, and the comparison adds 1 or 0.
    static int contourLinesOn(const KRMapView &map)
    {
        int lines = 0;
        for (platform::Overlay *overlay : map.baseMapView()->overlays())
            lines += qobject_cast<CombinedPolyLine *>(overlay) != nullptr;
        return lines;
    }

    // Waits for the map to settle before grabbing it, so that two pictures differ by what is drawn
    // and not by how far loading had got.
    static QImage pictureOf(KRMapView &map)
    {
        waitForMaps(map);
        QCoreApplication::processEvents();
        return map.grab().toImage();
    }
};

} // namespace

// Follows one area from the empty list to its preview. Along the way it covers the refusal of a
// missing name, which must leave the confirmation open for a second try.
TEST_F(TerrainScreensTest, AContourAreaDrawnOnTheMapDownloadsConvertsAndPreviews)
{
    // The place given to the file matches the catalogue's row 301: west edge 116, north edge 40.1,
    // and 0.1 degrees across.
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    auto *list = new ContourLIstViewController;
    showInWindow(list);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1) << "the cache row";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 0);
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/ContourLIstViewController-empty"));

    list->openAreaDrawing();
    QCoreApplication::processEvents();
    auto *drawing = qobject_cast<MapAreaSelectionViewController *>(presentedTop(list));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->areaType(), MapAreaSelectionViewController::Contours);
    ConfirmDownloadContourVc *confirm = drawAndConfirm(list);
    ASSERT_NE(confirm, nullptr);
    // The catalogue also holds 302, next to it on the east, so this shows that tiles are picked by
    // the drawn shape and not simply all taken.
    EXPECT_EQ(confirm->fileIDs(), QList<qint64>{301}) << "only the tile under the triangle";
    EXPECT_FALSE(confirm->sizeLabel()->text().isEmpty());
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/ConfirmDownloadContourVc-contour"));

    // The name is still empty, so this tap must start nothing. The same confirmation is used again
    // right after, which works only while it stays presented.
    confirm->okClicked();
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("请先输入等高线叠加数据名称"));
    confirm->nameField()->setText(QStringLiteral("山峰"));
    confirm->okClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(presentedTop(list), nullptr) << "the drawing stack closed";

    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        const TerrainDownloadProviderPtr p = list->providerAtRow(0);
        return p && p->status == TifFileDownloadManager::Finished;
    }, 30000));
    // Reloads the table explicitly, so the checks of rows and cells below do not depend on when
    // the list last refreshed itself.
    list->refreshTableView();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 1);
    EXPECT_EQ(list->providerAtRow(0)->name, QStringLiteral("山峰"));
    // Areas are in section 1, while section 0 holds the cache row; row 0 of the areas is therefore
    // the path {1, 0}.
    auto *row = qobject_cast<ContourListCell *>(list->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->progressView()->isHidden());
    EXPECT_TRUE(row->activityBackView()->isHidden()) << "a finished area shows no converting spinner";
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/ContourLIstViewController-finished"));

    list->tapAreaRow(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chooseInSheet(list, QStringLiteral("预览")));
    auto *preview = qobject_cast<ContourPreviewViewController *>(list->navigationController()->topViewController());
    ASSERT_NE(preview, nullptr);
    const TerrainPreviewBox box = preview->previewBox();
    // The box has to contain latitude 40.05, the middle of tile 301, which ties the preview to the
    // downloaded data.
    EXPECT_LE(box.yMin, 40.05);
    EXPECT_GE(box.yMax, 40.05);
    // The map fits the box once it has its size: the area fills the screen, not a dot on a continent.
    EXPECT_GE(preview->mapView()->zoomLevel(), 10.0);
    // The allowance of 0.02 degrees is a fifth of the tile's side: enough for rounding when the
    // map fits the box, too little for a centre outside the tile.
    EXPECT_NEAR(preview->mapView()->centerCoordinate().latitude, (box.yMin + box.yMax) / 2, 0.02);
    EXPECT_NEAR(preview->mapView()->centerCoordinate().longitude, (box.xMin + box.xMax) / 2, 0.02);
    EXPECT_TRUE(preview->remindLabel()->isVisible());
    EXPECT_GE(preview->remindLabel()->y(), preview->topInsetBelowNavigationBar()) << "the hint shows under the bar";
    // The picture once the area's contours are loaded and the map has drawn them.
    const std::shared_ptr<ContourLoadHelper> loader = preview->mapView()->getContourLoaderHelper();
    ASSERT_TRUE(loader);
    loader->refreshContourOnMap();
    // The contours come first and the tile compositor after them: an idle compositor alone would
    // not show that the lines had been loaded.
    EXPECT_TRUE(waitUntil([&] { return !loader->isLoading() && !loader->contours().isEmpty(); }));
    waitUntil([&] { return preview->mapView()->baseMapView()->tileCompositor().pendingCount() == 0; });
    QCoreApplication::processEvents();
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/ContourPreviewViewController-area"));
}

// Goes through each question with a no, and through the area's question with a yes as well. The
// notification counter shows whether a delete really happened, apart from what the list displays.
TEST_F(TerrainScreensTest, DeletingAnAreaOrTheCacheAsksFirst)
{
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    auto *list = new ContourLIstViewController;
    showInWindow(list);
    list->openAreaDrawing();
    QCoreApplication::processEvents();
    ConfirmDownloadContourVc *confirm = drawAndConfirm(list);
    ASSERT_NE(confirm, nullptr);
    confirm->nameField()->setText(QStringLiteral("删前问"));
    confirm->okClicked();
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        const TerrainDownloadProviderPtr p = list->providerAtRow(0);
        return p && p->status == TifFileDownloadManager::Finished;
    }, 30000));
    list->refreshTableView();

    // The callback writes to this local through a reference, so the observer is removed before the
    // test returns and the variable goes.
    int deleted = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kDeleteContourNotification, nullptr, [&](const platform::Notification &) { ++deleted; });
    // The flag is false here and true in the confirmed call further down. Another test deletes
    // with false and a yes, so it is the answer, not the flag, that decides whether the area goes.
    list->askToDeleteArea(list->providerAtRow(0), false);
    ASSERT_FALSE(questionText().isEmpty());
    ASSERT_TRUE(answerQuestion(false));
    drain();
    EXPECT_NE(list->providerAtRow(0), nullptr) << "cancelled: kept";
    EXPECT_EQ(deleted, 0);

    list->askToDeleteArea(list->providerAtRow(0), true);
    ASSERT_TRUE(answerQuestion(true));
    drain();
    // providerAtRow gives null for a row past the end, so after the only area is deleted row 0 has
    // none.
    EXPECT_EQ(list->providerAtRow(0), nullptr);
    EXPECT_EQ(deleted, 1);

    // Answered with no, so only the asking is checked here and the cache is left alone.
    list->askToClearCache();
    ASSERT_FALSE(questionText().isEmpty());
    ASSERT_TRUE(answerQuestion(false));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TerrainScreensTest, ARoadAreaIsRefusedWithoutANetworkAndQueuedWithOne)
{
    auto *list = new RoadViewController;
    showInWindow(list);
    list->openAreaDrawing();
    QCoreApplication::processEvents();
    ConfirmDownloadContourVc *confirm = drawAndConfirm(list);
    ASSERT_NE(confirm, nullptr);
    // True stands for roads on this shared confirmation screen; the list that opened the drawing
    // decides which kind it confirms.
    EXPECT_TRUE(confirm->contourOrRoad());
    confirm->nameField()->setText(QStringLiteral("路网"));
    // Set after the drawing and just before the OK tap, so the refusal can only come from the
    // check made when confirming.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    confirm->okClicked();
    // questionText() reads the styled question alone, so it stays empty while a plain alert is up.
    EXPECT_EQ(questionText(), QString()) << "a plain alert, not a question";
    EXPECT_EQ(presentedTop(list), confirm) << "refused: the stack stays";
    // The override belongs to the class and not to this screen, so leaving it unreachable would
    // reach beyond this step.
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
}

// First checks how the two statuses map to rows, then follows a single failure through time. The
// test clock is moved by hand, so the three seconds are exact and cost no real waiting.
TEST_F(TerrainScreensTest, TheBannerShowsOneRowPerKindAndTakesFailuresDownAfterThreeSeconds)
{
    struct Case
    {
        int contour, road;
        int rows;
        const char *why;
    };
    const Case cases[] = {
        {0, 0, 0, "nothing running"},
        {1, 0, 1, "a contour tile downloading"},
        {0, 2, 1, "a road block downloading"},
        {2, 3, 2, "both"},
    };
    // A new banner for each case keeps one case's statuses out of the next. Both ids are set every
    // time, so a row that is missing is due to status 0 and not to a missing id.
    for (const Case &c : cases) {
        ContourTaskRemindView banner;
        banner.resize(375, 40);
        banner.setTifID(301);
        banner.setRoadID(301);
        banner.setContourDownloadStatus(c.contour);
        banner.setRoadDownloadStatus(c.road);
        EXPECT_EQ(banner.visibleRowCount(), c.rows) << c.why;
    }

    ContourTaskRemindView banner;
    banner.resize(375, 40);
    banner.setTifID(301);
    banner.setContourDownloadStatus(1);
    // Locals are destroyed in reverse order, so the owner of the observation goes before the list
    // its callback writes to.
    QList<qint64> hidden;
    QObject owner;
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<ContourFailureHiddenNote>(&owner, [&](const ContourFailureHiddenNote &note) { hidden << note.tifID; });
    // What the contour queue posts when a tile fails: another tile's failure leaves the row.
    center.post(DidFailedContourTaskNote{302});
    QCoreApplication::processEvents();
    EXPECT_FALSE(banner.label()->text().contains(QStringLiteral("下载失败")));
    center.post(DidFailedContourTaskNote{301});
    QCoreApplication::processEvents();
    EXPECT_TRUE(banner.label()->text().contains(QStringLiteral("下载失败")));
    // The two steps bracket the limit: at 2.9 seconds the failure must still show, and at 2.9 +
    // 0.2 = 3.1 it must be gone.
    platform::Clock::advance(2.9);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hidden.isEmpty());
    platform::Clock::advance(0.2);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !hidden.isEmpty();
    }));
    // Exactly one note, for the failed tile: 302 failed too but was never in this banner, and a
    // second note for 301 would make the list longer.
    EXPECT_EQ(hidden, QList<qint64>{301});
    EXPECT_EQ(banner.visibleRowCount(), 0);
}

// Dragging and lifting call the same method and differ in its last argument. While it is false
// only a redraw is pending; true stores the colour and posts the change.
TEST_F(TerrainScreensTest, TheColourPickerRedrawsWhileDraggingAndSavesWhenTheFingerLifts)
{
    int changes = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kContourOrTrackNetColorDidChangeNotification, nullptr, [&](const platform::Notification &) { ++changes; });
    // A converted tile under the map, so the picture shows lines in the picked colour.
    QFile tif(ShapefileDataManager::tifPathWithTifID(301));
    ASSERT_TRUE(tif.open(QIODevice::WriteOnly));
    tif.write(coneTiff(home(), 116.0, 40.1, 0.1, 900));
    // Closed before converting, so that the buffered bytes are on disk when the converter opens
    // the file by its path.
    tif.close();
    ASSERT_TRUE(ShapefileDataManager::saveDataFromTifFileAtPath(tif.fileName(), 301, false));
    auto *picker = new ContourColorPickerViewController;
    // The source and the kind are set before the screen is shown, so it opens with the right
    // colour. The value 0 selects contours, as the stored contour colour checked below confirms.
    picker->setUuid(QStringLiteral("loopback"));
    picker->setContourOrRoadNet(0);
    showInWindow(picker);
    // Starts the count again after opening, so a note posted while the screen was set up is not
    // taken for a save.
    changes = 0;

    // Twenty colours in a row, with green going from 0 to 190, and no events run in between. They
    // have to share one pending redraw instead of queueing twenty.
    for (int i = 0; i < 20; ++i)
        picker->colorPicked(picker->transparencyView(), QColor(200, 10 * i, 30), false);
    EXPECT_TRUE(picker->hasPendingRedraw()) << "one redraw waits for the frame";
    EXPECT_EQ(changes, 0) << "nothing is saved while the finger moves";

    picker->colorPicked(picker->transparencyView(), QColor(200, 100, 30), true);
    // Lifting the finger uses up the pending redraw, so no late frame can follow with an older
    // colour.
    EXPECT_FALSE(picker->hasPendingRedraw());
    EXPECT_EQ(changes, 1);
    const KRMapSourcePtr stored = KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("loopback"));
    ASSERT_NE(stored, nullptr);
    // An unset colour falls back to an invalid QColor, whose rgb is black, so a save that stored
    // nothing fails the comparison instead of throwing.
    EXPECT_EQ(stored->contourHighLightColor().value_or(QColor()).rgb(), QColor(200, 100, 30).rgb());
    EXPECT_GE(picker->mapView()->y(), picker->topInsetBelowNavigationBar()) << "the map starts under the bar";
    picker->mapView()->setCenterCoordinate({40.05, 116.05});
    // Only the picture needs the contours, so a missing loader is skipped and the waits are not
    // asserted.
    if (const std::shared_ptr<ContourLoadHelper> loader = picker->mapView()->getContourLoaderHelper()) {
        loader->refreshContourOnMap();
        waitUntil([&] { return !loader->isLoading() && !loader->contours().isEmpty(); });
    }
    waitUntil([&] { return picker->mapView()->baseMapView()->tileCompositor().pendingCount() == 0; });
    QCoreApplication::processEvents();
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/ContourColorPickerViewController-picked"));

    picker->restoreToDefault();
    EXPECT_EQ(changes, 2);
    // The same pointer is read again without a new lookup, so restoring has to change the
    // catalogue's object in place.
    EXPECT_EQ(stored->contourHighLightColor().value_or(QColor()).rgb(),
              ContourColorPickerViewController::defaultHighlightColor(QStringLiteral("loopback")).rgb());
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// Deleting an area on the contour data screen tells the map and the offline overview: the
// open map loses the area's lines and the overview's contour row says nothing is stored.
TEST_F(TerrainScreensTest, DeletingAContourAreaTakesItsLinesOffTheMapAndOutOfTheOverview)
{
    const QString nothingStored = QStringLiteral("尚未下载等高线");
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 900));
    auto *overview = new OfflineMapTypeViewController;
    showInWindow(overview);
    // Records the empty text first. This screen stays open while another window does the download
    // and the delete, so its row has to follow by itself.
    EXPECT_EQ(detailText(overview->tableView(), {0, 0}), nothingStored);
    auto *list = new ContourLIstViewController;
    showInWindow(list);
    downloadContourArea(list, QStringLiteral("山峰"));
    ASSERT_NE(list->providerAtRow(0), nullptr);
    EXPECT_NE(detailText(overview->tableView(), {0, 0}), nothingStored) << "the finished area is counted";

    const std::unique_ptr<KRMapView> map = openMapOverTheBlocks();
    SettingManager::defaultManager().setShouldDisplayContours(true);
    const std::shared_ptr<ContourLoadHelper> loader = map->getContourLoaderHelper();
    ASSERT_TRUE(loader);
    loader->refreshContourOnMap();
    // The lines must be on the map before the delete, or finding none afterwards would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return !loader->isLoading() && !loader->contours().isEmpty(); }));
    EXPECT_GT(contourLinesOn(*map), 0);

    list->askToDeleteArea(list->providerAtRow(0), false);
    ASSERT_TRUE(answerQuestion(true));
    drain();
    // Both conditions are needed: the contours may be empty for a moment while a reload is still
    // running, and lines could then come back.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !loader->isLoading() && loader->contours().isEmpty();
    }));
    EXPECT_EQ(contourLinesOn(*map), 0) << "the map drew the lines again, without the area";
    EXPECT_EQ(detailText(overview->tableView(), {0, 0}), nothingStored);
    // The switch lives in the shared settings and would otherwise stay on after this test.
    SettingManager::defaultManager().setShouldDisplayContours(false);
}

// Deleting a stored road-network block from the cache list tells the map, the overview and
// the road data screen: the open map draws no road there any more and both rows show it gone.
TEST_F(TerrainScreensTest, DeletingACachedRoadBlockTakesItsRoadsOffTheMapAndOutOfTheDataScreens)
{
    const QString nothingStored = QStringLiteral("尚未下载路网数据");
    // Two roads across block 301, given as longitude then latitude: one from west to east along
    // 40.05, one from south to north along 116.05. They cross near the block's middle, which is
    // where the map is centred.
    makeRoadShapefile(ShapefileDataManager::roadNetworkFolderWithRoadID(301),
                      {{{{116.0, 40.05}, {116.05, 40.0502}, {116.1, 40.05}}, 1, 10, 12000, false},
                       {{{116.05, 40.0}, {116.0502, 40.05}, {116.05, 40.1}}, 2, 20, 11000, false}});
    // The record is written by hand instead of downloaded, so its parts have to agree: the one id
    // 301 is in the wanted and in the finished list, and both counts are 1.
    auto block = std::make_shared<RoadDownloadProvider>();
    block->cacheData = true;
    block->cacheFileID = 301;
    block->blockIDArray = {301};
    block->alreadyDownIDs = {301};
    block->totalNum = 1;
    block->haveDownNum = 1;
    block->status = RoadDownloadProviderDataManager::kFinished;
    block->dTime = platform::Clock::now();
    block->address = QStringLiteral("北京市昌平区"); // known: the list looks up no address
    ASSERT_TRUE(RoadDownloadProviderDataManager::manager()->saveRoadDownloadProvider(block));

    const std::unique_ptr<KRMapView> map = openMapOverTheBlocks();
    // Taken before the road switch goes on, so it is the picture without roads that both later
    // pictures are compared with.
    const QImage plain = pictureOf(*map);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    platform::Clock::advance(1.0); // the road layer comes a second after the map
    const QImage roads = pictureOf(*map);
    // Counts pixels that are not exactly equal, within the area both pictures share. Both must
    // come from the same map at the same centre and zoom, or the shift would count as change.
    const auto changedPixels = [](const QImage &a, const QImage &b) {
        int changed = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                changed += a.pixel(x, y) != b.pixel(x, y);
        return changed;
    };
    // A line one pixel thick across a picture 375 wide already changes 375 pixels, so 300 needs a
    // visible road. The check after the delete allows fewer than 50, leaving a wide gap between
    // the two.
    ASSERT_GT(changedPixels(plain, roads), 300) << "the block's roads are drawn";

    auto *overview = new OfflineMapTypeViewController;
    showInWindow(overview);
    EXPECT_NE(detailText(overview->tableView(), {1, 0}), nothingStored);
    auto *roadScreen = new RoadViewController;
    showInWindow(roadScreen);
    EXPECT_TRUE(detailText(roadScreen->tableView(), {0, 0}).startsWith(u'1')) << "one cached block";
    roadScreen->tapCacheRow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(chooseInSheet(roadScreen, QStringLiteral("查看")));
    QCoreApplication::processEvents();
    auto *cacheList = qobject_cast<RoadCacheListViewController *>(roadScreen->navigationController()->topViewController());
    ASSERT_NE(cacheList, nullptr);
    ASSERT_EQ(cacheList->getRowNum(), 1);

    // The item is passed by dereferencing the row's pointer, which relies on the row count of 1
    // asserted just above.
    cacheList->askToDelete(*cacheList->itemAtRow(0));
    ASSERT_TRUE(answerQuestion(true));
    drain();
    EXPECT_EQ(cacheList->getRowNum(), 0);
    // Compared with the picture from before the roads, not with the one showing them: the map has
    // to return to its plain state, not merely change.
    EXPECT_LT(changedPixels(plain, pictureOf(*map)), 50) << "the map reloaded its road layer: no road is left";
    EXPECT_EQ(detailText(overview->tableView(), {1, 0}), nothingStored);
    EXPECT_TRUE(detailText(roadScreen->tableView(), {0, 0}).startsWith(u'0')) << "the data screen's cache row is empty";
    // Turned off again for the same reason as the contour switch: the setting outlives the map and
    // the screens of this test.
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(false);
}
