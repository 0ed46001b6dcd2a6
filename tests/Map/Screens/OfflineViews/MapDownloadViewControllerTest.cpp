/*
 * Exercises offline map downloads from the drawn area or track to the stored tiles and the task
 * list. A drawing or a track leads to the create screen, which counts tiles for the chosen levels
 * and hands a task to the shared downloader; the list then shows that task and offers to pause,
 * resume or delete it. Estimating, storing, downloading and deleting finish later than the call
 * that starts them, so the tests pump events until the expected state appears. Other tests check
 * the row's texts, the crossing rule for edges and a task that can't be stored.
 */
#include "Map/Screens/OfflineViews/OfflineViewsTestSupport.h"
#include "Map/Kit/View/MapDrawingTestSupport.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Base/Network/InternetReachability.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/CreatedProviderViewController.h"
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"
#include "Map/Screens/OfflineViews/NewMapDownloadTaskCell.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Screens/OfflineViews/OfflineTrackDownload.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"
#include "support/FileSizeLimit.h"
#include "Base/Lifecycle/ServiceAlerts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <optional>
#include <QScopeGuard>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace offline_views_testing;
using testing_support::waitUntil;
using State = MapDownloadTaskProvider::State;

namespace {

class MapDownloadViewControllerTest : public OfflineViewsTest
{
protected:
    MapDownloadViewController *openList()
    {
        auto *list = new MapDownloadViewController;
        list->setMapSource(source);
        showInWindow(list);
        return list;
    }

    // A task of the fixture's source queued directly, as the create screen would.
    MapDownloadTaskProviderPtr queueTask(const QString &name, const QList<int> &levels = {12, 13})
    {
        // The default levels 12 and 13 over the small triangle keep the task short enough to
        // finish within a test's wait.
        auto task = MapAreaDownloadTaskProvider::create(triangle(), levels);
        task->setName(name);
        task->setMapType(source);
        task->setCreatedDate(platform::Clock::now());
        // A refused task is reported here, at its cause, and not later as a timeout in the test
        // that waits for it.
        EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
        return task;
    }

    // Looks for the presented screen on the navigation controller if there is one, otherwise on
    // the screen itself. A presented stack is unwrapped to its top screen, and null comes back
    // when nothing is presented.
    static platform::ViewController *presentedTop(platform::ViewController *screen)
    {
        platform::ViewController *presented = screen->navigationController()
                                                  ? screen->navigationController()->presentedViewController()
                                                  : screen->presentedViewController();
        if (auto *navigation = qobject_cast<platform::NavigationController *>(presented))
            return navigation->topViewController();
        return presented;
    }
};

} // namespace

TEST_F(MapDownloadViewControllerTest, AnAreaDrawnOnTheMapBecomesATaskWhoseTilesAreStored)
{
    MapDownloadViewController *list = openList();
    ASSERT_NE(list->emptyView(), nullptr);
    EXPECT_TRUE(list->emptyView()->isVisible()) << "an empty list says so and offers to add";
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/MapDownloadViewController-empty"));

    list->addAreaSelectionTapped();
    QCoreApplication::processEvents();
    auto *drawing = qobject_cast<MapAreaSelectionViewController *>(presentedTop(list));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->areaType(), MapAreaSelectionViewController::Tiles);
    // The user first moves the map to the valley, then taps its corners.
    KRMapView *map = drawing->mapView();
    ASSERT_NE(map, nullptr);
    // The region is fitted to the view's shape, which can only show more than asked. The corners
    // must be visible, because a tap outside the view could not happen.
    map->setRegion(map->regionThatFits({{40.05, 116.05}, {0.03, 0.03}}));
    QCoreApplication::processEvents();
    for (const Coordinate &corner : triangle()) {
        // Each corner goes to a view point and back to a coordinate, so the drawing receives what
        // a tap at that spot would give it.
        const QPointF at = map->convertCoordinateToPointToView(corner, map);
        ASSERT_TRUE(QRectF(map->rect()).contains(at)) << "each corner is in sight before it is tapped";
        drawing->onClickedMapBlank(map, map->convertPointToCoordinateFromView(at, map));
    }
    EXPECT_EQ(drawing->pointArray().size(), 3);
    EXPECT_TRUE(drawing->hasPolygon());
    EXPECT_TRUE(drawing->hasClosingEdge());
    // Two edges, the dashed closing one and the filled area's outline.
    map_drawing_testing::expectLinesDrawn(*map, 4);
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/MapAreaSelectionViewController-drawn"));

    drawing->okButtonTapped();
    QCoreApplication::processEvents();
    auto *create = qobject_cast<CreatedProviderViewController *>(drawing->navigationController()->topViewController());
    ASSERT_NE(create, nullptr);
    // Level 12 on the slider selects twelve levels, not level 12 alone, and the finished task is
    // expected to carry the same twelve.
    create->moveZoonLevelSlider(12);
    EXPECT_EQ(create->selectedZoomLevels().size(), 12);
    EXPECT_TRUE(create->isSliderTinted());
    // Tiles are counted in the background. Both conditions are needed: no running estimate does
    // not by itself prove that a count has reached the label.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !create->isEstimating() && create->tilesCountLabel()->text().contains(QStringLiteral("瓦片"));
    }));
    create->titleField()->setText(QStringLiteral("山谷"));
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/CreatedProviderViewController-levels"));
    // The screen hands the task over here, so title and levels have to be set before this call.
    create->tapProviderMakeSureButton();

    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->dataSource().size() == 1 && list->dataSource().first()->state() == State::Finished;
    }, 20000));
    const MapDownloadTaskProviderPtr task = list->dataSource().first();
    EXPECT_EQ(task->name(), QStringLiteral("山谷"));
    EXPECT_EQ(task->zoomLevels().size(), 12);
    // The task's own total is compared with the tile files on disk, so a tile counted but not
    // stored, or stored but not counted, makes the test fail.
    EXPECT_EQ(quint64(tileFilesOf(QStringLiteral("loopback")).size()), task->totalTiles());
    EXPECT_FALSE(list->emptyView()->isVisible());
    EXPECT_EQ(presentedTop(list), nullptr) << "the drawing stack closed";
    // The row is rebuilt from the finished task before its labels are read; a cell drawn during
    // the download could still show progress.
    list->tableView()->reloadData();
    QCoreApplication::processEvents();
    auto *cell = qobject_cast<NewMapDownloadTaskCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mapNameLabel()->text(), QStringLiteral("山谷"));
    EXPECT_FALSE(cell->progressLabel()->isVisible()) << "a finished task shows no progress";
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/MapDownloadViewController-finished"));
}

TEST_F(MapDownloadViewControllerTest, EveryDeleteAsksFirstAndCancellingKeepsTheTask)
{
    MapDownloadViewController *list = openList();
    const MapDownloadTaskProviderPtr first = queueTask(QStringLiteral("一"));
    const MapDownloadTaskProviderPtr second = queueTask(QStringLiteral("二"));
    // Both tasks are finished before anything is deleted, so a change in the list can only come
    // from the delete and not from a running download.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->dataSource().size() == 2 && first->state() == State::Finished && second->state() == State::Finished;
    }, 20000));

    // From the sheet: the question comes first; cancelling keeps the task.
    list->TapCell(first);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chooseInSheet(list, QStringLiteral("删除")));
    EXPECT_EQ(questionText(), QStringLiteral("确定要删除选中的地图吗?"));
    ASSERT_TRUE(answerQuestion(false));
    drain();
    // Events were drained after the refusal, so a delete that started anyway would already show
    // here.
    EXPECT_EQ(list->dataSource().size(), 2);

    // By a swipe: the row's task is taken when the swipe opens, whatever the list does after.
    const auto row = list->indexPathOfProvider(second);
    // The task may have no row, and the index is dereferenced next, so the test stops here if it
    // is missing.
    ASSERT_TRUE(row.has_value());
    list->tableView()->openActionsAtIndexPath(*row, false);
    QCoreApplication::processEvents();
    platform::TableViewCell *cell = list->tableView()->cellForRowAtIndexPath(*row);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->actionButtons().isEmpty());
    // The first button behind the swipe is the delete; the question that follows confirms it.
    cell->actionButtons().first()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(questionText(), QStringLiteral("确定要删除选中的地图吗?"));
    ASSERT_TRUE(answerQuestion(true));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->dataSource().size() == 1;
    }, 10000));
    // Checking the ID shows that the swiped task went and the other one stayed; the count alone
    // would not tell them apart.
    EXPECT_EQ(list->dataSource().first()->ID(), first->ID());
    ASSERT_TRUE(list->deleteTask()) << "the delete shows in the progress view";
    // The delete is over only when its state is Done and the progress view has left the screen,
    // which may take further rounds of events.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->deleteTask()->state().kind == TaskState::Kind::Done && !TaskProgressView::viewInView(list->view());
    }));
}

TEST_F(MapDownloadViewControllerTest, APausedTaskOffersResumeAndResumesOnlyWithANetwork)
{
    MapDownloadViewController *list = openList();
    // The network is off before the task is queued, since both the row's missing Wi-Fi label and
    // the refused resume below depend on it.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    const MapDownloadTaskProviderPtr task = queueTask(QStringLiteral("暂停"));
    MapDownloader::sharedInstance().pauseProvider(task);
    // Pausing does not take effect within the call, so the test waits until the list holds the
    // task and the task reports the pause.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->dataSource().size() == 1 && task->state() == State::PausedByUser;
    }));
    list->tableView()->reloadData();
    QCoreApplication::processEvents();
    auto *cell = qobject_cast<NewMapDownloadTaskCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->hasStopLabel()->isVisible());
    EXPECT_TRUE(cell->notInWIFILabel()->isVisible()) << "no Wi-Fi is shown on an unfinished task";
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/MapDownloadViewController-paused"));

    list->TapCell(task);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chooseInSheet(list, QStringLiteral("恢复下载")));
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("没有网络，无法下载"));
    // A refused resume must leave the task paused by the user, so that it can still be resumed
    // from the same sheet.
    EXPECT_EQ(task->state(), State::PausedByUser);

    // Serves the second attempt and also leaves the network on for the tests that follow, as the
    // override outlives the screen.
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
    // Choosing an entry closed the sheet, so it has to be opened again for the second try.
    list->TapCell(task);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chooseInSheet(list, QStringLiteral("恢复下载")));
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return task->state() == State::Finished;
    }, 20000));
}

TEST_F(MapDownloadViewControllerTest, TheRowShowsCountsSizeAndProgressAsTheQueueKeepsThem)
{
    struct Case
    {
        quint64 done, total;
        double bytesPerTile;
        QString want;
    };
    // The size is total tiles times bytes per tile, in units of 1024. 1000 * 450000 / 1024² gives
    // 429.2MB, and 10000 * 450000 / 1024³ gives 4.19GB, with two decimals from a gigabyte on. The
    // last case has every tile done and still shows 3.0MB, so the estimate covers the whole task
    // and not what remains.
    const Case cases[] = {
        {0, 1000, 450000, QStringLiteral("0/1000瓦片,预计429.2MB")},
        {10, 10000, 450000, QStringLiteral("10/10000瓦片,预计4.19GB")},
        {3, 3, 1024 * 1024, QStringLiteral("3/3瓦片,预计3.0MB")},
    };
    for (const Case &c : cases) {
        // A plain task: nothing counts its tiles behind the test's back.
        auto task = std::make_shared<MapDownloadTaskProvider>();
        task->setName(QStringLiteral("行"));
        task->setZoomLevels({12});
        task->setMapType(source);
        task->setTotalTiles(c.total);
        task->setDownloadedTilesCount(c.done);
        NewMapDownloadTaskCell cell;
        cell.resize(375, 95);
        cell.setDownloadTaskProvider(task);
        cell.setupNumOfTiedrlabelTextWith(c.bytesPerTile);
        EXPECT_EQ(cell.numOfTiedrlabel()->text(), c.want);
    }
    // Sizes as the screens show them.
    EXPECT_EQ(OfflineTexts::format(QStringLiteral("%0.3f%%"), {12.345}), QStringLiteral("12.345%"));
    // The arguments fill the placeholders in order, whatever their kind: a string for %@ and
    // numbers for %ld and %llu.
    EXPECT_EQ(OfflineTexts::format(QStringLiteral("%@ %ld %llu"), {QStringLiteral("a"), 3, 4}), QStringLiteral("a 3 4"));
}

TEST_F(MapDownloadViewControllerTest, TheDrawingRefusesCrossingEdgesAndUndoesCornerByCorner)
{
    struct Case
    {
        Coordinate a, b, c, d;
        bool crossing;
        const char *why;
    };
    // The first pair crosses at (0.5, 0.5). The third pair only shares the end (1, 1) and still
    // counts as crossing, so neighbouring edges of a drawing, which share a corner by nature, have
    // to be left out of such a check.
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 1}, {1, 0}, true, "an X"},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, "parallel"},
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true, "touching at an end counts"},
        {{0, 0}, {1, 0}, {2, 1}, {3, 1}, false, "apart"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapAreaSelectionViewController::isIntersectWithaaPoint(c.a, c.b, c.c, c.d), c.crossing) << c.why;

    auto *drawing = new MapAreaSelectionViewController;
    drawing->setMapType(source);
    showInWindow(drawing);
    // The corners make edges from (40.04, 116.04) to (40.06, 116.06) and on to (40.06, 116.04). An
    // edge from there to (40.04, 116.06) would cut the first one at (40.05, 116.05).
    drawing->addRedPoint({40.04, 116.04});
    drawing->addRedPoint({40.06, 116.06});
    drawing->addRedPoint({40.06, 116.04});
    ASSERT_EQ(drawing->pointArray().size(), 3);
    // Back across the first edge: refused with a message, the drawing unchanged.
    drawing->addRedPoint({40.04, 116.06});
    EXPECT_EQ(drawing->pointArray().size(), 3);
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("不可绘制相交的线段"));
    drawing->deleteLastPoint();
    EXPECT_EQ(drawing->pointArray().size(), 2);
    EXPECT_FALSE(drawing->hasPolygon()) << "two corners make no area";
    // Two corners are left after the undo, so the drawing refuses to go on and says that at least
    // three are needed.
    drawing->okButtonTapped();
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("请至少选择3个点"));
    // Two more undos remove the last corners; the lines have to go with them, down to none.
    drawing->deleteLastPoint();
    drawing->deleteLastPoint();
    EXPECT_TRUE(drawing->pointArray().isEmpty());
    EXPECT_EQ(drawing->lineCount(), 0);
}

TEST_F(MapDownloadViewControllerTest, ATrackLineTaskCountsTheTrackTilesAndOpensTheListWhenConfirmed)
{
    auto *trackScreen = new map_screen_testing::TestMapScreen;
    showInWindow(trackScreen);
    const KorvaTrackDataPtr track = map_screen_testing::trackOf(
        {{map_screen_testing::northOf(0), map_screen_testing::northOf(500), map_screen_testing::northOf(1000)}});
    // Goes straight from the track to the create screen with no drawing in between; the tiles come
    // from the track line itself.
    CreatedProviderViewController *create = OfflineTrackDownload::presentTrackLineTask(trackScreen, track, source);
    ASSERT_NE(create, nullptr);
    QCoreApplication::processEvents();
    create->moveZoonLevelSlider(13);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !create->isEstimating() && create->tilesCountLabel()->text().contains(QStringLiteral("瓦片"));
    }));
    EXPECT_EQ(create->trackData(), track);
    create->titleField()->setText(QStringLiteral("轨迹"));
    create->tapProviderMakeSureButton();
    // The cast gives null until the task list is on top, and that null is what keeps the wait
    // going. The list opens only after the task has been stored, so it can't be expected right
    // after the tap.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return qobject_cast<MapDownloadViewController *>(trackScreen->navigationController()->topViewController());
    }));
    auto *list = qobject_cast<MapDownloadViewController *>(trackScreen->navigationController()->topViewController());
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->dataSource().size() == 1 && list->dataSource().first()->state() == State::Finished;
    }, 20000));
    EXPECT_EQ(list->dataSource().first()->name(), QStringLiteral("轨迹"));
    // The whole history of messages is searched, because the hint need not be the last one shown.
    EXPECT_TRUE(testing_support::shownMessages(window()).contains(
        QStringLiteral("后台运行可能会导致暂停下载地图，请保持维克萨途岚宝在前台运行。")));
}

// "自定义多边形下载" from a track's screen: the area drawn over the track becomes a task, the
// user hears that it was queued, and the task list opens with the background hint.
TEST_F(MapDownloadViewControllerTest, AnAreaDrawnOverATrackIsQueuedAndSaysSo)
{
    auto *trackScreen = new map_screen_testing::TestMapScreen;
    showInWindow(trackScreen);
    const KorvaTrackDataPtr track = map_screen_testing::trackOf(
        {{map_screen_testing::northOf(0), map_screen_testing::northOf(500), map_screen_testing::northOf(1000)}});
    MapAreaSelectionViewController *drawing = OfflineTrackDownload::presentAreaTask(trackScreen, track, source);
    ASSERT_NE(drawing, nullptr);
    QCoreApplication::processEvents();
    // Corners are added directly instead of through taps, so they need not be visible on a map
    // that opened on the track.
    for (const Coordinate &corner : triangle())
        drawing->addRedPoint(corner);
    ASSERT_TRUE(drawing->hasPolygon());
    drawing->okButtonTapped();
    QCoreApplication::processEvents();
    auto *create = qobject_cast<CreatedProviderViewController *>(drawing->navigationController()->topViewController());
    ASSERT_NE(create, nullptr);
    create->moveZoonLevelSlider(12);
    create->titleField()->setText(QStringLiteral("多边形"));
    create->tapProviderMakeSureButton();
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return qobject_cast<MapDownloadViewController *>(trackScreen->navigationController()->topViewController());
    }));
    // Two messages are expected, so the history is read once and searched for each; the last
    // message alone could prove only one of them.
    const QStringList said = testing_support::shownMessages(window());
    EXPECT_TRUE(said.contains(QStringLiteral("已添加到下载队列"))) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("后台运行可能会导致暂停下载地图，请保持维克萨途岚宝在前台运行。")));
    auto *list = qobject_cast<MapDownloadViewController *>(trackScreen->navigationController()->topViewController());
    // Waits for the task to be listed, not finished: this test is about queueing, and the name is
    // known as soon as the row exists.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return list->dataSource().size() == 1;
    }, 20000));
    EXPECT_EQ(list->dataSource().first()->name(), QStringLiteral("多边形"));
}

// A task is announced only once its archive is stored. With no download folder to be had (a
// file in its place) or no room for the archive, nothing is queued or downloaded, the user
// gets "发生错误" with the reason instead of "已添加到下载队列", the task list does not open,
// and nothing comes back at the next launch.
TEST_F(MapDownloadViewControllerTest, ATaskThatCannotBeStoredIsNeitherQueuedNorAnnounced)
{
    // Stands in for the service alerts and records each one as title/message/first button, so one
    // string comparison covers all three. No window is shown, hence the null return.
    struct Alerts : ServiceAlertPresenter
    {
        QObject *show(const ServiceAlert &alert) override
        {
            shown.append(alert.title + u'/' + alert.message + u'/' + (alert.buttons.isEmpty() ? QString() : alert.buttons.first().title));
            return nullptr;
        }
        QStringList shown;
    };
    // Shared with the installed presenter, so the test can go on reading what was recorded.
    auto alerts = std::make_shared<Alerts>();
    ServiceAlerts::install(alerts);
    // Runs on every way out, including an ASSERT that returns early, so later tests don't report
    // to this recorder.
    const auto uninstall = qScopeGuard([] { ServiceAlerts::install(nullptr); });
    enum class Refusal { NoFolder, FullDisk };
    for (const Refusal kind : {Refusal::NoFolder, Refusal::FullDisk}) {
        const char *why = kind == Refusal::NoFolder ? "no folder" : "full disk";
        // An alert left from the first round would end the second round's wait at once and be
        // compared with the wrong text.
        alerts->shown.clear();
        auto *trackScreen = new map_screen_testing::TestMapScreen;
        showInWindow(trackScreen);
        const KorvaTrackDataPtr track = map_screen_testing::trackOf(
            {{map_screen_testing::northOf(0), map_screen_testing::northOf(500), map_screen_testing::northOf(1000)}});
        MapAreaSelectionViewController *drawing = OfflineTrackDownload::presentAreaTask(trackScreen, track, source);
        ASSERT_NE(drawing, nullptr) << why;
        QCoreApplication::processEvents();
        for (const Coordinate &corner : triangle())
            drawing->addRedPoint(corner);
        drawing->okButtonTapped();
        QCoreApplication::processEvents();
        auto *create = qobject_cast<CreatedProviderViewController *>(drawing->navigationController()->topViewController());
        ASSERT_NE(create, nullptr) << why;
        create->moveZoonLevelSlider(12);
        create->titleField()->setText(QString::fromLatin1(why));
        const QString folder = MapDownloader::downloadTaskFolder();
        // Starts both rounds without the folder. An existing directory would keep the file below
        // from being created in its place.
        QDir(folder).removeRecursively();
        if (kind == Refusal::NoFolder) {
            // Only the name matters: a file at the folder's path keeps a directory from being made
            // there. It is closed at the end of this block but stays on disk.
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << why;
        } else {
            // For the full disk the folder must exist, so that the failure comes from writing the
            // archive and not from creating the folder.
            ASSERT_TRUE(QDir().mkpath(folder)) << why;
        }
        {
            // Set only in the full-disk round. The wait sits in the same block because the archive
            // may be written after the tap has returned, and the limit must still hold then.
            std::optional<testing_support::FileSizeLimit> full;
            if (kind == Refusal::FullDisk)
                full.emplace(16);
            create->tapProviderMakeSureButton();
            ASSERT_TRUE(waitUntil([&] {
                QCoreApplication::processEvents();
                return !alerts->shown.isEmpty();
            })) << why;
        }
        // One more round of events, so a late announcement or a task list opening would be there
        // before the checks that expect none.
        QCoreApplication::processEvents();
        // Each refusal has its own reason in the alert, which shows that the round failed at the
        // intended step.
        EXPECT_EQ(alerts->shown.first(), kind == Refusal::NoFolder ? QStringLiteral("发生错误/未能创建下载文件夹/我知道了")
                                                                   : QStringLiteral("发生错误/未能保存下载任务/我知道了"))
            << why;
        EXPECT_FALSE(testing_support::shownMessages(window()).contains(QStringLiteral("已添加到下载队列"))) << why;
        EXPECT_FALSE(qobject_cast<MapDownloadViewController *>(trackScreen->navigationController()->topViewController())) << why;
        EXPECT_TRUE(MapDownloader::sharedInstance().providers().isEmpty()) << why;
        // The next round clears the path as a directory, which would leave this file in place and
        // make its mkpath() fail.
        if (kind == Refusal::NoFolder)
            QFile::remove(folder);
        // Archives are written in the background, so the folder is listed only after pending
        // writes have ended; a file appearing later would otherwise go unseen.
        MapDownloader::sharedInstance().waitForArchives();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << why << ": nothing for the next launch";
    }
}
