/*
 * Drives the screens that list, edit, delete and total up tile sources, and checks the stored
 * result as well as what is shown. A test puts a screen in a window of the fixture, calls the
 * handlers a tap would reach, answers the dialogs, then reads the source manager, the downloader,
 * the tile files and the open maps. Those services are shared instances, so the screens under test
 * and the assertions look at the same state. Dialogs, navigation and downloads advance with the
 * event loop and the test clock, which is why steps are followed by processEvents, drain or
 * waitUntil before their outcome is read.
 */
#include "Map/Screens/OfflineViews/OfflineViewsTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/MapSourceViewController.h"
#include "Map/Screens/OfflineViews/OfflineMapTypeViewController.h"
#include "Map/Screens/OfflineViews/TileSourceEditorViewController.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace offline_views_testing;
using testing_support::waitUntil;
using State = MapDownloadTaskProvider::State;

namespace {

// Adds to the offline fixture the two steps these tests repeat: filling in an editor dialog, and
// finding a source's row by its uuid. Both are static and keep nothing between calls.
class MapSourceViewControllerTest : public OfflineViewsTest
{
protected:
    // Types the text into the editor's open dialog and confirms it.
    static void typeIntoDialog(TileSourceEditorViewController *editor, const QString &text)
    {
        // The cast gives null both when no dialog is open and when the open one is not a multiline
        // alert. The assertion then returns from this helper only; the calling test runs on with
        // the failure recorded.
        auto *dialog = qobject_cast<QXMultilineAlertView *>(editor->openDialog());
        ASSERT_NE(dialog, nullptr);
        dialog->textView()->setPlainText(text);
        dialog->tapOtherButton();
        // Lets the confirmed dialog finish its queued work before the caller taps save or opens
        // the next one.
        QCoreApplication::processEvents();
    }

    // The index counts within mapSources(), and the tests use it as the row in section 0 of the
    // table too, so the two orders must stay the same. A uuid that is not listed gives -1, which
    // callers either assert against or expect after a delete.
    static int rowOf(const MapSourceViewController &screen, const QString &uuid)
    {
        const QList<KRMapSourcePtr> sources = screen.mapSources();
        for (int i = 0; i < sources.size(); ++i)
            if (sources.at(i)->uuid() == uuid)
                return i;
        return -1;
    }
};

} // namespace

// The check is a static function on the text alone, so the table below needs no editor and no
// server. Each case breaks a single rule, so a failure names the rule by its message.
TEST_F(MapSourceViewControllerTest, OnlyWebTemplatesWithAllThreePlaceholdersAreTileAddresses)
{
    struct Case
    {
        QString address;
        bool valid;
        const char *why;
    };
    // The second case has the placeholders in the query and in another order than the first, so
    // neither their place nor their order may matter. The file address has all three placeholders
    // and fails for its scheme alone; the one without {z} has a good scheme and host and fails for
    // the placeholder alone.
    const Case cases[] = {
        {QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"), true, "a web tile template"},
        {QStringLiteral("http://127.0.0.1:8080/t?x={x}&y={y}&z={z}"), true, "plain http with a port"},
        {QStringLiteral("file:///etc/{z}/{x}/{y}"), false, "not on the web"},
        {QStringLiteral("https://tiles.example.org/{x}/{y}.png"), false, "no zoom in the address"},
        {QStringLiteral("tiles.example.org/{z}/{x}/{y}"), false, "no scheme"},
        {QStringLiteral("https:///{z}/{x}/{y}"), false, "no host"},
        {QString(), false, "nothing"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TileSourceEditorViewController::isValidTileUrlTemplate(c.address), c.valid) << c.why;
}

// Walks one editor through its refusals in the order save makes them: a missing name first, then a
// missing address, then an address of the wrong form. Each refusal leaves the editor open, so the
// entries made so far carry over to the next attempt.
TEST_F(MapSourceViewControllerTest, ANewSourceIsSavedOnlyWithANameAndAValidTemplate)
{
    auto *screen = new MapSourceViewController;
    showInWindow(screen);
    // Counts are compared with this starting value rather than a fixed number, so the test does
    // not depend on how many sources are shipped.
    const qsizetype before = screen->mapSources().size();
    EXPECT_GT(before, 0) << "the shipped sources are listed";
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/MapSourceViewController-list"));

    screen->addButtonTapped();
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<TileSourceEditorViewController *>(screen->navigationController()->topViewController());
    ASSERT_NE(editor, nullptr);
    // Both fields are still empty here, and the message asks for the name: the name is checked
    // before the address.
    editor->saveButtonTapped();
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("请输入名称"));

    editor->nameButtonTapped();
    typeIntoDialog(editor, QStringLiteral("山地"));
    editor->saveButtonTapped();
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("请输入瓦片下载地址模板"));

    editor->tileUrlButtonTapped();
    // This address has all three placeholders, so the message expected next can come only from its
    // scheme.
    typeIntoDialog(editor, QStringLiteral("file:///etc/{z}/{x}/{y}"));
    editor->saveButtonTapped();
    EXPECT_EQ(testing_support::lastShownMessage(window()),
              QStringLiteral("瓦片下载地址需以http://或https://开头，并包含{x}、{y}和{z}"));
    EXPECT_EQ(screen->mapSources().size(), before) << "nothing stored yet";

    editor->tileUrlButtonTapped();
    // The spaces at both ends are deliberate. The stored template is compared without them at the
    // end of the test, so the editor has to trim what was typed.
    typeIntoDialog(editor, QStringLiteral(" https://tiles.example.org/{z}/{x}/{y}.png "));
    // The refusal's message has timed out by the time the address is typed again.
    platform::Clock::advance(5);
    drain();
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/TileSourceEditorViewController-filled"));

    // The current choice of a list carries a check icon, not a check character in its title.
    editor->coordinateSystemButtonTapped();
    QXAlertView *choices = editor->openDialog();
    ASSERT_NE(choices, nullptr);
    // The enum's number serves as the index of its row: a value of 1 means that choice1 alone has
    // an icon and choice0 and choice2 have none. Reordering the enum or the list without the other
    // breaks this match.
    const int current = int(editor->mapSource()->coordinateSystem());
    for (int i = 0; i < 3; ++i) {
        const auto *row = choices->findChild<QPushButton *>(QStringLiteral("choice%1").arg(i));
        ASSERT_NE(row, nullptr) << i;
        EXPECT_FALSE(row->text().contains(QChar(0x2713))) << i;
        EXPECT_EQ(!row->icon().isNull(), i == current) << i;
    }
    // Cancelling closes the list without picking a system, so the save below goes on with the one
    // the source already had.
    choices->tapCancelButton();
    QCoreApplication::processEvents();
    // Read before saving, because a successful save takes the editor off the stack and the pointer
    // should not be used after that.
    const QString uuid = editor->mapSource()->uuid();
    editor->saveButtonTapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    ASSERT_EQ(screen->mapSources().size(), before + 1);
    // The source is looked up in the manager by uuid, not in the screen's list, to show that the
    // save reached the shared catalogue under the identity the editor had given it.
    const KRMapSourcePtr stored = KRMapSourceManager::defaultManager().getMapSourceWithId(uuid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->name(), QStringLiteral("山地"));
    EXPECT_EQ(stored->tileUrlTemplate(), QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"));
}

// The editor says saved only once the catalogue file holds the source: a file that cannot be
// written (here a folder stands where it goes) keeps the editor open and the list as it was.
TEST_F(MapSourceViewControllerTest, ASourceTheCatalogueCannotTakeIsNotSaidSaved)
{
    auto *screen = new MapSourceViewController;
    showInWindow(screen);
    const qsizetype before = screen->mapSources().size();
    const QString path = KRMapSourceManager::defaultManager().path();
    // The file must go first, since a folder cannot be made where a file has the same path. The
    // result is not checked because there may be no file yet; the mkpath below fails if one is
    // still there.
    QFile::remove(path);
    // Making the inner folder also makes a folder at the catalogue's own path. With something
    // inside it, the folder cannot be replaced by a plain file rename or removed as an empty one.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/in-the-way")));

    screen->addButtonTapped();
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<TileSourceEditorViewController *>(screen->navigationController()->topViewController());
    ASSERT_NE(editor, nullptr);
    editor->nameButtonTapped();
    typeIntoDialog(editor, QStringLiteral("山地"));
    editor->tileUrlButtonTapped();
    typeIntoDialog(editor, QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"));
    // Taken before the first save so that the manager can be asked for exactly this source after
    // the refusal.
    const QString uuid = editor->mapSource()->uuid();
    editor->saveButtonTapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("保存失败"));
    EXPECT_EQ(screen->navigationController()->topViewController(), editor) << "the entries stay to be saved again";
    // The list and the manager are both checked: a source added in memory before the failed write
    // would show up in one of them.
    EXPECT_EQ(screen->mapSources().size(), before);
    EXPECT_FALSE(KRMapSourceManager::defaultManager().getMapSourceWithId(uuid)) << "listed only what the file holds";

    // Clears the path and saves again from the same editor without retyping. This passes only if
    // the refused save left the name, the address and the editor itself usable.
    ASSERT_TRUE(QDir(path).removeRecursively());
    editor->saveButtonTapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    EXPECT_EQ(screen->mapSources().size(), before + 1);
    // A catalogue written anew has to be a plain file at the path where the folder stood.
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// Follows one source from a finished download to its removal, with a cancelled question in
// between. The source is the fixture's own, listed under the uuid "loopback", and it is also the
// one the maps currently use, so the fallback to the default is covered as well.
TEST_F(MapSourceViewControllerTest, DeletingASourceAsksThenRemovesItsTasksAndTilesOffTheMainThread)
{
    auto task = MapAreaDownloadTaskProvider::create(triangle(), {12, 13});
    task->setName(QStringLiteral("随图源去"));
    task->setMapType(source);
    task->setCreatedDate(platform::Clock::now());
    EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
    // The wait pumps events on each try, since the task's progress is delivered through the event
    // loop. Sleeping without that could run into the 20 second limit with the state unchanged.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return task->state() == State::Finished;
    }, 20000));
    // There must be tiles on disk now, or finding none after the delete would prove nothing.
    ASSERT_FALSE(tileFilesOf(QStringLiteral("loopback")).isEmpty());

    auto *screen = new MapSourceViewController;
    showInWindow(screen);
    const int row = rowOf(*screen, QStringLiteral("loopback"));
    ASSERT_GE(row, 0);

    // A system source is refused at once.
    const int system = rowOf(*screen, QStringLiteral("10000"));
    // The list need not hold this source: rowOf gives -1 when it is absent, and indexing the list
    // with that would be out of range, so the check is skipped.
    if (system >= 0) {
        screen->askToDeleteMapSource(screen->mapSources().at(system));
        EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("无法删除系统图源"));
    }

    // The first round goes through the row's own action button, to show that the button leads to
    // the question. The second round calls askToDeleteMapSource directly, as the path to it is
    // proved by then.
    screen->tableView()->openActionsAtIndexPath({0, row}, false);
    QCoreApplication::processEvents();
    platform::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->actionButtons().isEmpty());
    cell->actionButtons().first()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(questionText().startsWith(QStringLiteral("确定要删除该图源吗?")));
    ASSERT_TRUE(answerQuestion(false));
    // Answering no must leave the source in the catalogue; the confirmed round below relies on it
    // still being at the same row.
    EXPECT_NE(KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("loopback")), nullptr);

    screen->askToDeleteMapSource(screen->mapSources().at(row));
    ASSERT_TRUE(answerQuestion(true));
    // Looked at right after the answer, before events are pumped again, so that the task is seen
    // from its start and not only once it is over.
    ASSERT_TRUE(screen->deleteTask()) << "the delete shows its share of maps in the progress view";
    EXPECT_FALSE(screen->deleteTask()->userMayCancel()) << "deleted tiles do not come back";
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !screen->isDeleting();
    }, 10000));
    // The progress view gets a wait of its own because it may stay a little after isDeleting() has
    // turned false.
    EXPECT_TRUE(waitUntil([&] { return !TaskProgressView::viewInView(screen->view()); }));
    EXPECT_EQ(screen->deleteTask()->state().kind, TaskState::Kind::Done);
    EXPECT_EQ(KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("loopback")), nullptr);
    EXPECT_EQ(rowOf(*screen, QStringLiteral("loopback")), -1);
    // The source, its row, its task and its tile files are checked one by one, as each lives in a
    // different place and could be left behind alone.
    EXPECT_TRUE(MapDownloader::sharedInstance().providers().isEmpty());
    EXPECT_TRUE(tileFilesOf(QStringLiteral("loopback")).isEmpty());
    // The common source was the deleted one: the maps fall back to the default.
    EXPECT_EQ(KRMapViewData::sharedInstance().mapSource()->uuid(), KRMapSourceManager::kDefaultMapSourceId);
    // The map data and the saved setting are separate records of the current source. If only the
    // first were reset, the setting would still name a source that is gone.
    EXPECT_EQ(SettingManager::defaultManager().defaultMapSourceId(), KRMapSourceManager::kDefaultMapSourceId);
}

// The catalogue change is stored before any offline map goes: a removal the catalogue's file
// refuses says "删除失败" and leaves the source, its task and its tiles; the screen can still
// delete (this source, once the file takes it, or any other).
TEST_F(MapSourceViewControllerTest, ARefusedRemovalKeepsTheSourceItsMapsAndTheScreenAbleToDelete)
{
    auto task = MapAreaDownloadTaskProvider::create(triangle(), {12});
    task->setName(QStringLiteral("留下"));
    task->setMapType(source);
    task->setCreatedDate(platform::Clock::now());
    EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return task->state() == State::Finished;
    }, 20000));
    // The exact file names are kept, not just their number, so the later comparison also notices a
    // tile that was removed and replaced by another.
    const QStringList tiles = tileFilesOf(QStringLiteral("loopback"));
    ASSERT_FALSE(tiles.isEmpty());
    auto *screen = new MapSourceViewController;
    showInWindow(screen);
    const int row = rowOf(*screen, QStringLiteral("loopback"));
    ASSERT_GE(row, 0);

    const QString path = KRMapSourceManager::defaultManager().path();
    const QString kept = path + QStringLiteral(".kept");
    // The catalogue is moved aside rather than deleted, because the second half of the test needs
    // the same file back to show that the delete then goes through.
    ASSERT_TRUE(QFile::rename(path, kept));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/in-the-way")));
    screen->askToDeleteMapSource(screen->mapSources().at(row));
    ASSERT_TRUE(answerQuestion(true));
    QCoreApplication::processEvents();
    // Waits for the background queues before looking at the tiles. A delete wrongly started in
    // spite of the refusal would otherwise still be running, and the files could look untouched
    // for a moment.
    platform::Dispatch::waitForGlobalQueues(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::lastShownMessage(window()), QStringLiteral("删除失败"));
    EXPECT_FALSE(screen->isDeleting()) << "the screen can delete again";
    EXPECT_NE(KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("loopback")), nullptr);
    // The same row number as before, so the source was neither dropped nor taken out and added
    // again at the end. The retry below uses that row.
    EXPECT_EQ(rowOf(*screen, QStringLiteral("loopback")), row);
    EXPECT_EQ(MapDownloader::sharedInstance().providers().size(), 1) << "its task stays";
    EXPECT_EQ(tileFilesOf(QStringLiteral("loopback")), tiles) << "its offline maps stay";

    // The folder has to go before the rename, as QFile::rename does not overwrite something that
    // already has the new name.
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QFile::rename(kept, path));
    screen->askToDeleteMapSource(screen->mapSources().at(row));
    ASSERT_TRUE(answerQuestion(true));
    // Waits for both the end of the delete and the row's disappearance, so the checks below do not
    // depend on which of the two comes first.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !screen->isDeleting() && rowOf(*screen, QStringLiteral("loopback")) == -1;
    }, 10000));
    EXPECT_EQ(KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("loopback")), nullptr);
    EXPECT_TRUE(tileFilesOf(QStringLiteral("loopback")).isEmpty());
}

// Checks the summary text by itself first, then the screen that lists the sources. One finished
// task must count as one downloaded map.
TEST_F(MapSourceViewControllerTest, TheOfflineEntrySumsUpWhatEachSourceKeeps)
{
    auto task = MapAreaDownloadTaskProvider::create(triangle(), {12});
    task->setName(QStringLiteral("概览"));
    task->setMapType(source);
    task->setCreatedDate(platform::Clock::now());
    EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return task->state() == State::Finished;
    }, 20000));
    // Computed by a static function from the source, with no screen open, so a wrong count here is
    // not a matter of table refresh. Only the start is compared because the size that follows
    // depends on the tiles.
    const QString summary = OfflineMapTypeViewController::numAndSizeOfOfflineMapWithMapSource(*source);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("1个已下载"))) << summary.toStdString();

    auto *screen = new OfflineMapTypeViewController;
    showInWindow(screen);
    bool listed = false;
    for (const KRMapSourcePtr &s : screen->tileSources())
        listed = listed || s->uuid() == QLatin1String("loopback");
    EXPECT_TRUE(listed);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1);
    testing_support::renderToPng(*window(), QStringLiteral("Map/OfflineViews/OfflineMapTypeViewController-summary"));
}

// An edit of the shown source, saved in the list's editor, reaches the maps already open: they
// draw the new tiles at once, and after a change of coordinate system the user's marker, the
// screen's own point and the common point and track still lie on one another.
TEST_F(MapSourceViewControllerTest, SavingTheShownSourceRedrawsTheOpenMapsInItsNewTilesAndSystem)
{
    // The edited address paints every tile a colour the old one never shows.
    const QColor edited(255, 0, 255);
    // One flat colour keeps the check independent of scaling: the picture is 256 pixels wide while
    // the edited source is set to 512, and stretching it changes no pixel's colour.
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(edited);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    // The bytes are captured by value, so the route holds its own copy and does not refer to a
    // local of this test when a late request arrives.
    server().route("GET", "/edited", [png](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::text(png, "image/png");
    });
    const QString editedTemplate = server().url("/edited") + QStringLiteral("?x={x}&y={y}&z={z}");

    const Coordinate here = map_screen_testing::originPlus(0);
    // Feeds one fix at the same place with the current test time, then lets it be delivered. It is
    // used before the edit and again after it, so the two fixes differ in time only.
    auto stand = [&] {
        KRLocationService::sharedService().refrashFakeLocation(platform::Location(here, 50, 5, 5, -1, -1, platform::Clock::now()));
        drain();
    };
    stand();
    KRMapView *map = openScreen(here, 15)->mapView();
    // Compares the pointers, not the uuids: the map holds the catalogue's very object, and that is
    // what an edit saved in the catalogue has to reach.
    ASSERT_EQ(map->mapSource(), source) << "the map shows the catalogue's source";
    auto own = std::make_shared<platform::PointAnnotation>(here);
    map->addAnnotation(own);
    auto commonPoint = std::make_shared<platform::PointAnnotation>(here);
    KRMapViewData::sharedInstance().addAnnotations(KRAnnotationList{commonPoint});
    // The track starts at the same place as the points, so its first point can be compared with
    // the same expected coordinate. The second point only makes it a line.
    auto commonTrack = std::make_shared<KRPolyline>(std::vector<platform::MapPoint>{
        platform::MapPointForCoordinate(here), platform::MapPointForCoordinate(map_screen_testing::originPlus(100))});
    KRMapViewData::sharedInstance().addOverlays({commonTrack});
    drain();
    ASSERT_TRUE(map->userLocationAnnotation());

    auto *list = new MapSourceViewController;
    showInWindow(list);
    const int row = rowOf(*list, QStringLiteral("loopback"));
    ASSERT_GE(row, 0);
    list->tableView()->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Middle, false);
    QCoreApplication::processEvents();
    platform::TableViewCell *cell = list->tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_NE(cell, nullptr);
    // A real mouse click goes through the table's own selection, so it also covers the way from a
    // tapped row to the editor. The row is scrolled into view first so there is a laid-out cell to
    // click.
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<TileSourceEditorViewController *>(list->navigationController()->topViewController());
    ASSERT_NE(editor, nullptr);
    editor->tileUrlButtonTapped();
    typeIntoDialog(editor, editedTemplate);
    // Takes the editor method that opens a list and the index of the entry to pick. An assertion
    // that fails inside returns from the lambda only, not from the test.
    auto choose = [&](void (TileSourceEditorViewController::*open)(), int choice) {
        (editor->*open)();
        ASSERT_NE(editor->openDialog(), nullptr);
        auto *entry = editor->openDialog()->findChild<QPushButton *>(QStringLiteral("choice%1").arg(choice));
        ASSERT_NE(entry, nullptr);
        entry->click();
        QCoreApplication::processEvents();
    };
    choose(&TileSourceEditorViewController::coordinateSystemButtonTapped, 1); // GCJ-02
    choose(&TileSourceEditorViewController::tileSizeButtonTapped, 1);         // 512
    // Both choices and the new address have been entered by now, yet the shared source must still
    // have its old template. Otherwise open maps would change during typing, and leaving the
    // editor could not undo it.
    ASSERT_EQ(source->tileUrlTemplate(), server().url("/tile") + QStringLiteral("?x={x}&y={y}&z={z}"))
        << "the editor works on its own copy until saved";
    editor->saveButtonTapped();
    QCoreApplication::processEvents();
    ASSERT_EQ(list->navigationController()->topViewController(), list) << "saved";

    // The new tiles, without a switch of source.
    ASSERT_NE(map->tileOverlay(), nullptr);
    // The uuid did not change, so a map that reloads only for another uuid would keep its old
    // overlay and fail here.
    EXPECT_EQ(map->tileOverlay()->URLTemplate(), editedTemplate);
    EXPECT_EQ(map->tileOverlay()->tileSize(), QSize(512, 512));
    waitForMaps(*windows.first());
    const QImage shown = map->grab().toImage();
    int editedPixels = 0;
    // Every fourth pixel in both directions is enough for a majority check and reads about a
    // sixteenth of the picture.
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4)
        {
            const QColor c = shown.pixelColor(x, y);
            // Adds 1 when the three channel differences together stay under 30. A pixel of (250,
            // 5, 250) differs by 5 + 5 + 5 = 15 and counts; one of (255, 40, 255) differs by 40
            // and does not.
            editedPixels += std::abs(c.red() - edited.red()) + std::abs(c.green() - edited.green()) + std::abs(c.blue() - edited.blue()) < 30;
        }
    // The limit is about half of the samples, worked out in whole numbers. A picture of 375 by 667
    // gives 93 * 667 / 4 / 2 = 7753, against 94 * 167 = 15698 samples taken.
    EXPECT_GT(editedPixels, shown.width() / 4 * shown.height() / 4 / 2) << "most of the map shows the edited tiles";

    // Everything moved into GCJ-02 together, and the centre still shows the same place.
    const Coordinate gcj = KRLocationConverter::wgs84ToGcj02(here);
    const auto expectAtGcj = [&](const Coordinate &c, const char *what) {
        // A millionth of a degree of latitude is about 11 centimetres, far less than the shift
        // between the two systems, so a point left unconverted or converted twice does not pass.
        EXPECT_NEAR(c.latitude, gcj.latitude, 1e-6) << what;
        EXPECT_NEAR(c.longitude, gcj.longitude, 1e-6) << what;
    };
    expectAtGcj(map->userLocationAnnotation()->coordinate(), "the user's marker");
    expectAtGcj(own->coordinate(), "the screen's own point");
    expectAtGcj(commonPoint->coordinate(), "the common point");
    // The track keeps projected map points, not coordinates, so its first point is turned back
    // into a coordinate before comparing.
    expectAtGcj(platform::CoordinateForMapPoint(commonTrack->points().front()), "the common track");
    expectAtGcj(map->centerCoordinate(), "the centre");
    // The next fix keeps the marker on the points.
    stand();
    // The fix was given in the unconverted coordinate again, so the marker stays in place only if
    // each new fix is converted for the edited source too.
    expectAtGcj(map->userLocationAnnotation()->coordinate(), "the user's marker after the next fix");
}
