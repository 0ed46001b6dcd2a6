/*
 * Runs the offline download queue against an HTTP server on the local machine and checks the
 * tasks, the tile files and the archives it leaves. A test builds an area task, hands it to the
 * shared MapDownloader and waits for the task to reach a state, while the fixture's answer
 * function and network status decide how the server and the connection behave. The queue is one
 * shared object that also writes archives in the background, so tests wait for those before they
 * read the archive folder or drop the queue. Counting requests shows which tiles were really
 * fetched and which were found on disk.
 */
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimeZone>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;
using Coordinate = platform::LocationCoordinate2D;
using State = MapDownloadTaskProvider::State;

namespace {
// A small valley: a handful of tiles at zoom 14 and 15.
const QList<Coordinate> kArea = {{40.012, 116.101}, {40.031, 116.132}, {40.001, 116.151}};
} // namespace

class MapDownloaderTest : public PendariTest
{
protected:
    // The network override and the tile source must be in place before a test first touches the
    // queue, since both decide whether and where a task downloads.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        // The status is read from m_network at each query, so a test changes the network by
        // assigning that field.
        InternetReachability::setStatusOverride([this] { return m_network; });
        ASSERT_TRUE(m_server.listen());
        m_server.route("GET", QStringLiteral("/tile"), [this](const HttpRequestRecord &request) {
            // Counted before the answer is chosen, so requests that end in an error count too.
            ++m_requests;
            // Without an answer function the body repeats the query, which lets a test match a
            // saved file to the tile it was asked for.
            if (m_answer)
                return m_answer(request);
            return HttpResponse::text("PNG:" + request.rawQuery, "image/png");
        });
        m_source = std::make_shared<KRMapSource>(QStringLiteral("offline-test"));
        m_source->setTileUrlTemplate(m_server.url(QStringLiteral("/tile")) + QStringLiteral("?x={x}&y={y}&z={z}"));
        EXPECT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(m_source));
        // Takes the source back from the manager, so that m_source is the registered object. The
        // archive test compares the restored task's source with it.
        m_source = KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("offline-test"));
    }

    void TearDown() override
    {
        // Asking exists() first avoids creating a queue merely to wait for it. Pending archives
        // must be written before the base class tears the test down.
        if (platform::Shared<MapDownloader>::exists())
            MapDownloader::sharedInstance().waitForArchives();
        // The override holds a pointer to this fixture, so it has to go before the fixture does.
        InternetReachability::setStatusOverride({});
        PendariTest::TearDown();
    }

    // Each call makes a separate task, so two calls with the same area give two tasks over the
    // same tiles.
    std::shared_ptr<MapAreaDownloadTaskProvider> areaTask(const QList<Coordinate> &area = kArea,
                                                          const QList<int> &zooms = {14, 15})
    {
        auto task = MapAreaDownloadTaskProvider::create(area, zooms);
        task->setName(QStringLiteral("valley"));
        task->setMapType(m_source);
        task->setCreatedDate(QDateTime::currentDateTimeUtc());
        return task;
    }

    // Paths are relative to the source's folder and sorted, so two snapshots can be compared
    // directly. A missing folder gives an empty list.
    QStringList tileFiles() const
    {
        QStringList files;
        const QString root = LocalFileManager::documentDirectory() + QStringLiteral("/offline-test");
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Walks the tiles themselves and so gives a number that does not depend on the task's own
    // counters.
    quint64 tilesOf(const MapDownloadTaskProvider &task) const
    {
        quint64 count = 0;
        auto tiles = task.allTilesEnumerator();
        while (tiles->nextObject())
            ++count;
        return count;
    }

    LoopbackHttpServer m_server;
    KRMapSourcePtr m_source;
    int m_requests = 0;
    // Wi-Fi is the default because the Wi-Fi only setting is on in these tests and would hold
    // tasks back on a cellular network.
    InternetReachability::Status m_network = InternetReachability::ReachableViaWiFi;
    // Left empty, it selects the default body; a test can swap it between two downloads.
    std::function<HttpResponse(const HttpRequestRecord &)> m_answer;
};

TEST_F(MapDownloaderTest, ATaskDownloadsEveryTileOnceAndIsArchived)
{
    auto &queue = MapDownloader::sharedInstance();
    int added = 0;
    // The observer is registered before the task is added, or the notification would be missed.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kMapDownloaderAddTask, nullptr, [&](const platform::Notification &) { ++added; });
    auto task = areaTask();
    EXPECT_TRUE(queue.addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::Finished; }, 20000));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    const quint64 tiles = tilesOf(*task);
    EXPECT_EQ(added, 1);
    // Equal numbers mean that no tile was left out and none was asked for twice.
    EXPECT_EQ(quint64(m_requests), tiles);
    EXPECT_EQ(quint64(tileFiles().size()), tiles);
    EXPECT_EQ(task->downloadedTilesCount(), tiles);
    EXPECT_EQ(task->totalTiles(), tiles);
    EXPECT_FLOAT_EQ(task->progress(), 1.0f);
    // The tile files hold the bodies as served, under <uuid>/<z>/<x>/<y>.png.
    const QString first = tileFiles().first();
    // Cutting the four characters of .png leaves z, x and y: 14/13476/6201.png gives 14, 13476 and
    // 6201. The expected body names x first, hence the order of the parts below.
    const QStringList parts = first.chopped(4).split(u'/');
    QFile body(LocalFileManager::documentDirectory() + QStringLiteral("/offline-test/") + first);
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    EXPECT_EQ(body.readAll(), QStringLiteral("PNG:x=%1&y=%2&z=%3").arg(parts[1], parts[2], parts[0]).toUtf8());

    // The archive names the task by its id and restores it as it was.
    queue.waitForArchives();
    const QString archive = MapDownloader::downloadTaskFolder() + u'/' + MapDownloader::fileNameForProvider(*task);
    // The id is padded with zeros to five digits, so task 7 is kept as 00007.provider.
    EXPECT_TRUE(archive.endsWith(QStringLiteral("/%1.provider").arg(task->ID(), 5, 10, QChar(u'0'))));
    const auto restored = MapDownloadTaskProvider::decode(platform::KeyedArchiver::unarchiveObjectWithFile(archive)->toMap());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->ID(), task->ID());
    EXPECT_EQ(restored->state(), quint64(State::Finished));
    EXPECT_EQ(restored->name(), QStringLiteral("valley"));
    // Equal to m_source because decoding ends up with the source registered in the manager and not
    // with a copy.
    EXPECT_EQ(restored->mapType(), m_source);

    // A second task over the same tiles finds them on disk and asks for nothing.
    m_requests = 0;
    auto again = areaTask();
    EXPECT_TRUE(queue.addDownloadTaskProvider(again));
    ASSERT_TRUE(waitUntil([&] { return again->state() == State::Finished; }, 20000));
    EXPECT_EQ(m_requests, 0);
    EXPECT_EQ(again->downloadedTilesCount(), tiles);
    EXPECT_GT(again->downloadFileSize(), 0u);
    // The mean runs over both tasks, and tiles found on disk count with their size as well. With
    // ten tiles of 30 bytes it would be (300 + 300) / 20 = 30.
    EXPECT_DOUBLE_EQ(MapDownloader::sizeOfTileWithMapSource(*m_source),
                     double(task->downloadFileSize() + again->downloadFileSize()) / double(2 * tiles));
}

TEST_F(MapDownloaderTest, SurvivesAServerThatDropsEveryThirdRequest)
{
    int seen = 0;
    m_answer = [&](const HttpRequestRecord &request) {
        HttpResponse response = HttpResponse::text("PNG:" + request.rawQuery, "image/png");
        // Requests 3, 6, 9 and so on are cut. Two cut requests never follow each other, so a tile
        // asked for again right away gets its whole body.
        if (++seen % 3 == 0)
            response.cutAfter = 2; // the connection goes away in the middle of the body
        return response;
    };
    auto task = areaTask();
    EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::Finished; }, 60000));
    const quint64 tiles = tilesOf(*task);
    EXPECT_EQ(quint64(tileFiles().size()), tiles);
    // A tile that needed a second request still counts once.
    EXPECT_EQ(task->downloadedTilesCount(), tiles);
    EXPECT_GT(quint64(seen), tiles) << "dropped tiles were asked for again";
    for (const QString &file : tileFiles()) {
        QFile body(LocalFileManager::documentDirectory() + QStringLiteral("/offline-test/") + file);
        ASSERT_TRUE(body.open(QIODevice::ReadOnly));
        // A cut answer holds just the two bytes PN, so this prefix tells it from a whole one.
        EXPECT_TRUE(body.readAll().startsWith("PNG:x=")) << "no cut body is kept: " << file.toStdString();
    }
}

TEST_F(MapDownloaderTest, AClientErrorFailsTheTaskAtOnceAndTheNextOneRuns)
{
    // Each request gets a 404, so the first tile already decides the fate of the task.
    m_answer = [](const HttpRequestRecord &) { return HttpResponse::text("gone", "text/plain", 404); };
    auto broken = areaTask();
    auto &queue = MapDownloader::sharedInstance();
    EXPECT_TRUE(queue.addDownloadTaskProvider(broken));
    ASSERT_TRUE(waitUntil([&] { return broken->state() == State::Failed; }, 20000));
    EXPECT_EQ(m_requests, 1) << "a 404 is not retried";

    m_answer = {};
    // A different area, so none of its tiles belong to the failed task.
    auto next = areaTask({{39.512, 115.101}, {39.531, 115.132}, {39.501, 115.151}}, {14});
    EXPECT_TRUE(queue.addDownloadTaskProvider(next));
    ASSERT_TRUE(waitUntil([&] { return next->state() == State::Finished; }, 20000));
    // Finishing another task must not put the failed one back to work; that takes the explicit
    // start below.
    EXPECT_EQ(broken->state(), quint64(State::Failed));

    // Started again by the user, the failed task resumes from its failed tile.
    queue.startProvider(broken);
    ASSERT_TRUE(waitUntil([&] { return broken->state() == State::Finished; }, 20000));
    // The full count shows that the tile that failed was fetched after all and not skipped.
    EXPECT_EQ(broken->downloadedTilesCount(), tilesOf(*broken));
}

// A server error is asked again 151 times, each retry a little later; the tile's 152nd
// failure fails its task. Time moves only while a retry waits, never under a request.
TEST_F(MapDownloaderTest, ATileFailsItsTaskOnItsHundredAndFiftySecondFailure)
{
    // Atomic so that the count can be raised in the server's handler and read by the test without
    // relying on both running in one thread.
    std::atomic<int> asked = 0;
    m_answer = [&](const HttpRequestRecord &) {
        ++asked;
        return HttpResponse::text("busy", "text/plain", 503);
    };
    // With the clock frozen, a waiting retry comes due only when the test advances the time, so
    // the test need not sit through the real delays.
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), QTimeZone::utc()));
    // Lets the clock run again even when an ASSERT leaves the test early; otherwise later tests
    // would start with frozen time.
    const auto thaw = qScopeGuard([] { platform::Clock::resume(); });
    auto &queue = MapDownloader::sharedInstance();
    auto task = areaTask(kArea, {14});
    EXPECT_TRUE(queue.addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] { return queue.currentTask() != nullptr; }));
    // The id is kept because the retry count is asked for again at the end, when the task has
    // failed and this tile is no longer the current one.
    const qint64 tile = queue.currentTask()->taskId();
    for (int failures = 1; failures <= MapDownloader::kMaxRetries; ++failures) {
        // Waiting for the count first makes sure that the failed request is over and its retry is
        // pending. Advancing earlier would move the time under an open request.
        ASSERT_TRUE(waitUntil([&] { return queue.retryCountOfTask(tile) == failures; }, 20000)) << "failure " << failures;
        EXPECT_EQ(task->state(), quint64(State::Downloading)) << "failure " << failures;
        // The delay grows from retry to retry, so stepping by the longest one makes any of them
        // due.
        platform::Clock::advance(MapDownloader::kMaxRetryDelay); // the retry's wait, at its longest
    }
    // The last advance in the loop released retry 151, whose failure is the tile's 152nd and ends
    // the task.
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::Failed; }, 20000));
    EXPECT_EQ(asked.load(), 152) << "one request and 151 retries";
    // The count is dropped with the failure, so a later start of the task begins again from zero.
    EXPECT_EQ(queue.retryCountOfTask(tile), 0);
    EXPECT_EQ(task->downloadedTilesCount(), 0u);
}

TEST_F(MapDownloaderTest, WifiOnlyKeepsTasksWaitingOnACellularNetwork)
{
    // Set before the task is added, so the queue sees the cellular network at its first decision.
    m_network = InternetReachability::ReachableViaWWAN;
    // The test rests on this default; with the setting off the task would download at once.
    ASSERT_TRUE(SettingManager::defaultManager().downloadInWifiOnly());
    auto task = areaTask();
    EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::PausedByApp; }));
    // Gives a request that was already queued the chance to run, so that a count of zero means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_requests, 0);
    EXPECT_TRUE(MapDownloader::sharedInstance().hasUnFinishedTask());

    // The network stays cellular. Changing the setting is enough to wake the waiting task, with no
    // call to the queue.
    SettingManager::defaultManager().setDownloadInWifiOnly(false);
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::Finished; }, 20000));
    EXPECT_EQ(quint64(m_requests), tilesOf(*task));
    EXPECT_FALSE(MapDownloader::sharedInstance().hasUnFinishedTask());
}

TEST_F(MapDownloaderTest, PausingResumesFromTheInterruptedTile)
{
    m_answer = [](const HttpRequestRecord &request) {
        // A held answer stays with the server until releaseHeld, so the pause is certain to hit a
        // request that is under way.
        return HttpResponse::text("PNG:" + request.rawQuery, "image/png").held();
    };
    auto task = areaTask();
    auto &queue = MapDownloader::sharedInstance();
    EXPECT_TRUE(queue.addDownloadTaskProvider(task));
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    const MapDownloadTaskPtr interrupted = queue.currentTask();
    ASSERT_TRUE(interrupted);
    queue.pauseProvider(task);
    // Checked without waiting: pausing changes the state and clears the current tile before
    // pauseProvider returns.
    EXPECT_EQ(task->state(), quint64(State::PausedByUser));
    EXPECT_FALSE(queue.currentTask());
    // The old answer is let go while the task is paused, so it must not count as a finished tile.
    m_server.releaseHeld();

    m_answer = {};
    queue.startProvider(task);
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::Finished; }, 20000));
    // Request 0 was interrupted and request 1 is the first after the restart; equal queries mean
    // the same tile.
    EXPECT_EQ(m_server.requests().at(1).rawQuery, m_server.requests().at(0).rawQuery)
        << "the interrupted tile is fetched first";
    // A tile lost in the pause would make this too small, and one counted twice too large.
    EXPECT_EQ(task->downloadedTilesCount(), tilesOf(*task));
}

TEST_F(MapDownloaderTest, DeletingKeepsTheTilesAnotherTaskFetched)
{
    auto &queue = MapDownloader::sharedInstance();
    auto wide = areaTask(kArea, {14, 15});
    EXPECT_TRUE(queue.addDownloadTaskProvider(wide));
    ASSERT_TRUE(waitUntil([&] { return wide->state() == State::Finished; }, 20000));
    // Its tiles are a subset of the wide task's, so after the first download both tasks own each
    // zoom 15 file.
    auto narrow = areaTask(kArea, {15});
    EXPECT_TRUE(queue.addDownloadTaskProvider(narrow));
    ASSERT_TRUE(waitUntil([&] { return narrow->state() == State::Finished; }, 20000));
    const QStringList before = tileFiles();
    // Without files the comparisons below would pass whatever the deletion did.
    ASSERT_FALSE(before.isEmpty());

    queue.deleteProvider(narrow);
    EXPECT_EQ(tileFiles(), before) << "the wide task still needs every zoom-15 tile";
    EXPECT_EQ(queue.providers().size(), 1);

    // A waiting task that never fetched a tile removes no file, only its archive.
    m_network = InternetReachability::ReachableViaWWAN;
    // Zoom 14 and 15 overlap with the wide task and zoom 16 has not been fetched, so deleting this
    // task must neither take foreign files nor stumble over absent ones.
    auto waiting = areaTask(kArea, {14, 15, 16});
    EXPECT_TRUE(queue.addDownloadTaskProvider(waiting));
    ASSERT_TRUE(waitUntil([&] { return waiting->state() == State::PausedByApp; }));
    queue.deleteProvider(waiting);
    EXPECT_EQ(tileFiles(), before);

    // No other task is left to claim the tiles, so this time the files go as well.
    queue.deleteProvider(wide);
    EXPECT_TRUE(tileFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LocalFileManager::documentDirectory() + QStringLiteral("/offline-test")))
        << "the last task of a source takes the source's folder";
    // Removing archives is also background work, so the folder is read only after it has settled.
    queue.waitForArchives();
    EXPECT_TRUE(QDir(MapDownloader::downloadTaskFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(MapDownloaderTest, RestoresArchivedTasksWithoutStartingThem)
{
    {
        // The inner block ends the life of the queue reference and the task before the shared
        // queue is reset; the reference would dangle afterwards.
        auto &queue = MapDownloader::sharedInstance();
        m_network = InternetReachability::ReachableViaWWAN;
        auto task = areaTask();
        EXPECT_TRUE(queue.addDownloadTaskProvider(task));
        ASSERT_TRUE(waitUntil([&] { return task->state() == State::PausedByApp; }));
        // The new queue knows only what is on disk, so the archive must be complete before the old
        // one goes.
        queue.waitForArchives();
    }
    // Drops the shared queue, so that the next sharedInstance() builds a new one from the
    // archives, as after a restart of the program.
    platform::Shared<MapDownloader>::reset();
    // The network now allows downloads, so the zero requests below come from the restore itself
    // and not from the Wi-Fi rule.
    m_network = InternetReachability::ReachableViaWiFi;
    auto &restored = MapDownloader::sharedInstance();
    ASSERT_EQ(restored.providers().size(), 1);
    auto task = restored.providers().first();
    // The waiting state comes back from the archive unchanged, and it is what
    // resumeDownloadPausedByApp acts on below.
    EXPECT_EQ(task->state(), quint64(State::PausedByApp));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_requests, 0) << "nothing starts at restore time";
    restored.resumeDownloadPausedByApp();
    ASSERT_TRUE(waitUntil([&] { return task->state() == State::Finished; }, 20000));
    EXPECT_EQ(task->downloadedTilesCount(), tilesOf(*task));
}
