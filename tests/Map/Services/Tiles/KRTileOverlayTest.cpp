#include "Map/Services/Tiles/KRTileOverlay.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/TileUrlCache.h"
#include "Platform/Network/ReplyClock.h"
#include "Core/Network/HttpDownloadTask.h"
#include "Core/Files/LocalFileManager.h"
#include "support/CategoryLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

QByteArray pngOf(int edge, QColor color)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Counts the reads and decodes of tile files by the thread they ran on.
class CountingCodec : public KRTileOverlay::TileCodec
{
public:
    QByteArray readFile(const QString &path, QString *error) const override
    {
        ++(platform::Dispatch::isMainThread() ? mainReads : workerReads);
        return TileCodec::readFile(path, error);
    }
    QImage decode(const QByteArray &data) const override
    {
        ++(platform::Dispatch::isMainThread() ? mainDecodes : workerDecodes);
        return TileCodec::decode(data);
    }
    mutable std::atomic<int> mainReads{0}, workerReads{0}, mainDecodes{0}, workerDecodes{0};
};

struct Loaded
{
    bool done = false;
    QByteArray data;
    QString error;
};

// A template source on the loopback server: tiles at /tiles/<z>/<x>/<y>.png.
class TileOverlayTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        ASSERT_TRUE(m_server.listen());
        m_source = std::make_shared<KRMapSource>("TEST-SOURCE");
        m_source->setTileUrlTemplate(m_server.url("/tiles/{z}/{x}/{y}.png"));
        m_overlay = std::make_unique<KRTileOverlay>(m_source->tileUrlTemplate());
        m_overlay->setMapType(m_source);
    }

    void TearDown() override
    {
        m_overlay.reset();
        PendariTest::TearDown();
    }

    // Serves a tile; cacheable for an hour so repeated loads can come from the cache.
    void serveTile(const QString &path, const HttpResponse &response)
    {
        HttpResponse cacheable = response;
        cacheable.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        m_server.route("GET", path, [cacheable](const HttpRequestRecord &) { return cacheable; });
    }

    Loaded load(qint64 x, qint64 y, int z)
    {
        Loaded loaded;
        m_overlay->loadTileAtPath({x, y, z, 1}, [&loaded](const QByteArray &data, const QString &error) {
            loaded = {true, data, error};
        });
        EXPECT_TRUE(testing_support::waitUntil([&] { return loaded.done; }));
        return loaded;
    }

    void writeOfflineTile(qint64 x, qint64 y, int z, const QByteArray &data)
    {
        const QString path = KRTileOverlay::offlineFilePathForTile(KRMapTile(x, y, z), *m_source);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    int requestsTo(const QString &path) const { return int(m_server.requestsTo(path).size()); }

    LoopbackHttpServer m_server;
    KRMapSourcePtr m_source;
    std::unique_ptr<KRTileOverlay> m_overlay;
};

TEST_F(TileOverlayTest, OfflineFileComesBeforeTheNetwork)
{
    const QByteArray network = pngOf(256, Qt::blue);
    serveTile("/tiles/18/5/7.png", HttpResponse::text(network, "image/png"));
    EXPECT_EQ(load(5, 7, 18).data, network);
    const int asked = requestsTo("/tiles/18/5/7.png");
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(QDir::cleanPath(KRTileOverlay::tileCache()->diskFolder()).startsWith(platform::Paths::caches()));
    EXPECT_TRUE(QDir::cleanPath(KRTileOverlay::tileCache()->diskFolder()).endsWith("KRMapTiles"));

    // A downloaded offline tile wins.
    const QByteArray offline = pngOf(256, Qt::green);
    writeOfflineTile(5, 7, 18, offline);
    EXPECT_TRUE(m_overlay->URLForTilePath({5, 7, 18, 1}).isLocalFile());
    EXPECT_EQ(load(5, 7, 18).data, offline);
    EXPECT_EQ(requestsTo("/tiles/18/5/7.png"), asked);
}

TEST_F(TileOverlayTest, RepeatedTilesComeFromTheCache)
{
    const QByteArray network = pngOf(256, Qt::blue);
    serveTile("/tiles/18/5/7.png", HttpResponse::text(network, "image/png"));
    EXPECT_EQ(load(5, 7, 18).data, network);
    EXPECT_GT(KRTileOverlay::tileCache()->currentMemoryUsage(), 0);
    EXPECT_EQ(load(5, 7, 18).data, network);
    EXPECT_EQ(requestsTo("/tiles/18/5/7.png"), 1);
    EXPECT_GT(KRTileOverlay::cachedDiskCapacity(), 0);
}

TEST_F(TileOverlayTest, OnlyLocalTilesNeverReachTheNetwork)
{
    serveTile("/tiles/3/1/2.png", HttpResponse::text(pngOf(256, Qt::blue), "image/png"));
    m_overlay->setOnlyLoadLocalResource(true);
    EXPECT_TRUE(m_overlay->URLForTilePath({1, 2, 3, 1}).isEmpty());
    const Loaded loaded = load(1, 2, 3);
    EXPECT_TRUE(loaded.data.isEmpty());
    EXPECT_EQ(requestsTo("/tiles/3/1/2.png"), 0);

    writeOfflineTile(1, 2, 3, pngOf(256, Qt::green));
    EXPECT_FALSE(load(1, 2, 3).data.isEmpty());
    EXPECT_EQ(requestsTo("/tiles/3/1/2.png"), 0);
}

TEST_F(TileOverlayTest, RepliesThatAreNotImagesGiveNoTileAndAreNotCached)
{
    struct Case
    {
        const char *path;
        HttpResponse response;
        const char *why;
    };
    const Case cases[] = {
        {"/tiles/4/1/1.png", HttpResponse::text("<html>busy</html>", "text/html"), "an error page with 200"},
        {"/tiles/4/1/2.png", HttpResponse::text(pngOf(256, Qt::red), "image/png", 404), "an image with 404"},
        {"/tiles/4/1/3.png", HttpResponse::text(pngOf(256, Qt::red).left(40), "image/png"), "a truncated image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        serveTile(c.path, c.response);
        const QStringList parts = QString(c.path).split('/');
        const qint64 y = parts[4].section('.', 0, 0).toLongLong();
        const Loaded first = load(1, y, 4);
        EXPECT_TRUE(first.data.isEmpty());
        EXPECT_FALSE(first.error.isEmpty());
        load(1, y, 4);
        EXPECT_EQ(requestsTo(c.path), 2); // asked again: nothing was cached
    }
}

// A tile server that fails is left alone for a while: a screenful of tiles is one failure and
// one log line, the tiles asked for meanwhile fail at once without a request, and after the
// delay one probe goes out; a missing tile (404) is an answer, not an outage.
TEST_F(TileOverlayTest, AFailingTileServerIsAskedAgainOnlyAfterABackOff)
{
    std::atomic<bool> down{true};
    const QByteArray tile = pngOf(256, Qt::blue);
    for (const auto &[from, count] : {std::pair{0, 20}, {100, 20}, {200, 5}, {300, 1}, {400, 10}, {501, 3}}) {
        for (int x = from; x < from + count; ++x)
            m_server.route("GET", QStringLiteral("/tiles/12/%1/7.png").arg(x), [&](const HttpRequestRecord &) {
                return down ? HttpResponse::text("unavailable", "text/plain", 503) : HttpResponse::text(tile, "image/png");
            });
    }
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    testing_support::CategoryLog log("pendari.map.tiles");
    auto loadMany = [&](qint64 firstX, int count) {
        auto done = std::make_shared<std::atomic<int>>(0);
        auto failed = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < count; ++i)
            m_overlay->loadTileAtPath({firstX + i, 7, 12, 1}, [done, failed](const QByteArray &data, const QString &) {
                ++*done;
                if (data.isEmpty())
                    ++*failed;
            });
        EXPECT_TRUE(testing_support::waitUntil([&] { return *done == count; }));
        return int(*failed);
    };
    auto asked = [&] { return int(m_server.requests().size()); };

    EXPECT_EQ(loadMany(0, 20), 20);
    const int firstWave = asked();
    // The tiles already under way when the first failure came back still went; how many were
    // depends on how fast the server answered.
    EXPECT_GE(firstWave, 1);
    EXPECT_LE(firstWave, 20);
    EXPECT_EQ(loadMany(100, 20), 20);
    EXPECT_EQ(asked(), firstWave) << "while it backs off nothing is sent";

    platform::Clock::advance(2);
    EXPECT_EQ(loadMany(200, 5), 5);
    EXPECT_EQ(asked(), firstWave + 1) << "one probe after the delay";
    EXPECT_EQ(log.lines().filter(QStringLiteral("fail")).size(), 1) << "one line, not one per tile: "
                                                                     << log.lines().join(u'|').toStdString();

    down = false;
    platform::Clock::advance(4);
    EXPECT_EQ(loadMany(300, 1), 0) << "the probe finds it answering";
    EXPECT_EQ(loadMany(400, 10), 0) << "and the next tiles are asked at once";
    EXPECT_TRUE(log.contains(QStringLiteral("answers again")));

    // A missing tile (no route: 404) is an answer: the tiles after it are still asked.
    EXPECT_EQ(loadMany(500, 1), 1);
    EXPECT_EQ(loadMany(501, 3), 0);
    platform::Clock::resume();
}

// However a tile server misbehaves, a tile gives its connection back in time: one that
// trickles ends at the tile's deadline (no byte re-arms it), one larger than a tile may be is
// cut near the cap, and after a header section without end the next tile goes out on a fresh
// transport. Before, a byte every 50 s kept a tile open for ever.
TEST_F(TileOverlayTest, HostileTileServersEndEachTileInTime)
{
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    HttpResponse trickle = HttpResponse::text(QByteArray(1 << 20, 'x'), "image/png");
    trickle.trickleMs = 5;
    HttpResponse huge = HttpResponse::text({}, "image/png");
    huge.streamedBytes = qint64(64) << 20;
    HttpResponse flood = HttpResponse::text({}, "image/png");
    flood.endlessHeaders = true;
    struct Case
    {
        const char *why;
        HttpResponse response;
        double endsAfter; // on the driven clock; 0: ends without it
    };
    const Case cases[] = {
        {"a tile that trickles", trickle, KRTileOverlay::kRequestDeadline},
        {"a tile past the cap", huge, 0},
        {"a header section without end", flood, platform::ReplyClock::kHeaderTimeout},
    };
    const QByteArray good = pngOf(256, Qt::blue);
    int y = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = QStringLiteral("/tiles/9/1/%1.png").arg(++y);
        serveTile(path, c.response);
        const qint64 before = m_server.bytesWritten();
        auto loaded = std::make_shared<Loaded>();
        m_overlay->loadTileAtPath({1, y, 9, 1}, [loaded](const QByteArray &data, const QString &error) {
            *loaded = {true, data, error};
        });
        ASSERT_TRUE(testing_support::waitUntil([&] { return requestsTo(path) == 1; }));
        if (c.endsAfter > 0) {
            for (double passed = 0; passed + 5 < c.endsAfter; passed += 5) {
                testing_support::waitUntil([] { return false; }, 20); // a byte or a line comes meanwhile
                platform::Clock::advance(5);
            }
            QCoreApplication::processEvents();
            EXPECT_FALSE(loaded->done) << "ended before its clock ran out";
            platform::Clock::advance(6);
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return loaded->done; }, 20000));
        EXPECT_TRUE(loaded->data.isEmpty());
        EXPECT_LT(m_server.bytesWritten() - before, DownloadCap::mapTile().bytes() + (qint64(12) << 20));

        // The server's back-off is over; the next tile is asked and comes.
        platform::Clock::advance(60);
        serveTile(QStringLiteral("/tiles/9/2/%1.png").arg(y), HttpResponse::text(good, "image/png"));
        EXPECT_EQ(load(2, y, 9).data, good);
    }
    EXPECT_GE(KRTileOverlay::retiredSessionCount(), 1) << "the transport the header section held was set aside";
    platform::Clock::resume();
}

TEST_F(TileOverlayTest, SmallImagesAreEnlargedToTheSourceTileSize)
{
    m_source->setTileSize(512);
    m_overlay->setMapType(m_source);
    EXPECT_EQ(m_overlay->tileSize(), QSize(512, 512));
    serveTile("/tiles/2/1/1.png", HttpResponse::text(pngOf(256, Qt::blue), "image/png"));

    const Loaded loaded = load(1, 1, 2);
    const QImage image = QImage::fromData(loaded.data);
    EXPECT_EQ(image.size(), QSize(512, 512));
    EXPECT_TRUE(loaded.data.startsWith("\xff\xd8")); // re-encoded as JPEG
}

TEST_F(TileOverlayTest, ClearingTheCacheFetchesAgain)
{
    serveTile("/tiles/1/0/0.png", HttpResponse::text(pngOf(256, Qt::blue), "image/png"));
    load(0, 0, 1);
    KRTileOverlay::clearTileCache();
    EXPECT_EQ(KRTileOverlay::cachedDiskCapacity(), 0);
    EXPECT_EQ(KRTileOverlay::tileCache()->currentMemoryUsage(), 0);
    load(0, 0, 1);
    EXPECT_EQ(requestsTo("/tiles/1/0/0.png"), 2);
}

TEST_F(TileOverlayTest, SourceIdsThatAreNotFolderNamesHaveNoOfflineFile)
{
    for (const char *id : {"../escape", "a/b", "..", ""}) {
        EXPECT_TRUE(KRTileOverlay::offlineFilePathForTile(KRMapTile(1, 2, 3), KRMapSource(id)).isEmpty()) << id;
    }
    const QString path = KRTileOverlay::offlineFilePathForTile(KRMapTile(5, 7, 18), KRMapSource("10005"));
    EXPECT_TRUE(path.endsWith("/10005/18/5/7.png"));
    EXPECT_TRUE(path.startsWith(LocalFileManager::documentDirectory()));
}

TEST_F(TileOverlayTest, PanningOverOfflineTilesReadsAndDecodesOnlyOnWorkers)
{
    // A 512-pixel source whose files hold 256-pixel tiles, so every tile is scaled as well.
    m_source->setTileSize(512);
    m_overlay->setMapType(m_source);
    m_overlay->setOnlyLoadLocalResource(true);
    for (qint64 x = 0; x < 16; ++x)
        for (qint64 y = 0; y < 16; ++y)
            writeOfflineTile(x, y, 4, pngOf(256, QColor::fromHsv(int(x * 16 + y) % 360, 200, 200)));
    auto codec = std::make_shared<CountingCodec>();
    m_overlay->setTileCodec(codec);

    platform::MapViewBase map;
    map.resize(400, 300);
    map.show();
    map.addOverlay(m_overlay.get());
    platform::MapCamera camera = map.camera();
    camera.zoomLevel = 5; // level 4 of the 512-pixel grid
    camera.heading = 0;
    // The map asks for tiles once the event loop runs; then waits for every one of them.
    const auto settled = [&] {
        const qint64 asked = map.tileCompositor().statistics().jobsStarted;
        return testing_support::waitUntil([&] {
            return map.tileCompositor().statistics().jobsStarted > asked && map.tileCompositor().pendingCount() == 0;
        });
    };
    for (int step = 0; step < 6; ++step) {
        camera.center = platform::MapPointForCoordinate({30.0 - step * 10, -60.0 + step * 25});
        map.setCamera(camera);
        ASSERT_TRUE(settled());
        map.grab();
    }

    EXPECT_GT(codec->workerReads.load(), 6);
    EXPECT_EQ(codec->workerDecodes.load(), codec->workerReads.load()) << "each file is decoded once";
    EXPECT_EQ(codec->mainReads.load(), 0);
    EXPECT_EQ(codec->mainDecodes.load(), 0);
    EXPECT_EQ(map.tileCompositor().statistics().loadErrors, 0);
    EXPECT_GT(map.tileCompositor().statistics().tilesComposited, 0);

    // The data answer is read and checked off the main thread too, and scaled to the source.
    const Loaded loaded = load(3, 5, 4);
    EXPECT_EQ(QImage::fromData(loaded.data).size(), QSize(512, 512));
    EXPECT_EQ(codec->mainReads.load(), 0);
    EXPECT_EQ(codec->mainDecodes.load(), 0);
}

} // namespace
