/*
 * Runs a tile overlay against a loopback HTTP server and checks where each tile comes from: an
 * offline file, the cache or the network. The fixture ties one source, one overlay and one server
 * together; tests register a route, load a tile and then compare the bytes and the number of
 * requests the server saw. Further tests cover rejected replies, scaling, clearing the cache and
 * the layout of offline files. The tile cache is reached through static functions, so it is not
 * tied to one overlay.
 */
#include "Map/Tiles/KRTileOverlay.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Map/TileUrlCache.h"
#include "Tools/File/LocalFileManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// Makes a single-colour PNG. Different colours give different bytes, which lets a test tell which
// origin a tile came from.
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

// What one load answered. The done flag separates an answer without data from no answer yet.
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
        // The server has to be listening before its URL goes into the template the overlay is
        // built with.
        ASSERT_TRUE(m_server.listen());
        m_source = std::make_shared<KRMapSource>("TEST-SOURCE");
        m_source->setTileUrlTemplate(m_server.url("/tiles/{z}/{x}/{y}.png"));
        m_overlay = std::make_unique<KRTileOverlay>(m_source->tileUrlTemplate());
        m_overlay->setMapType(m_source);
    }

    void TearDown() override
    {
        // The overlay goes first, while the server, the source and the base fixture's environment
        // still exist.
        m_overlay.reset();
        PendariTest::TearDown();
    }

    // Serves a tile; cacheable for an hour so repeated loads can come from the cache.
    void serveTile(const QString &path, const HttpResponse &response)
    {
        HttpResponse cacheable = response;
        cacheable.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        // The reply is captured by value because the route is used long after this function's
        // arguments are gone.
        m_server.route("GET", path, [cacheable](const HttpRequestRecord &) { return cacheable; });
    }

    // Turns the callback into a plain return value by waiting until it has run. If it does not
    // come in time, the expectation fails the test.
    Loaded load(qint64 x, qint64 y, int z)
    {
        Loaded loaded;
        m_overlay->loadTileAtPath({x, y, z, 1}, [&loaded](const QByteArray &data, const QString &error) {
            loaded = {true, data, error};
        });
        EXPECT_TRUE(testing_support::waitUntil([&] { return loaded.done; }));
        return loaded;
    }

    // Asks the overlay itself for the path, so the file lands exactly where a load will look. The
    // zoom and column folders may not exist yet and are created first.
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
    // Kept as a baseline: what matters later is that the count does not rise.
    const int asked = requestsTo("/tiles/18/5/7.png");
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(QDir::cleanPath(KRTileOverlay::tileCache()->diskFolder()).startsWith(platform::Paths::caches()));
    EXPECT_TRUE(QDir::cleanPath(KRTileOverlay::tileCache()->diskFolder()).endsWith("KRMapTiles"));

    // A downloaded offline tile wins.
    const QByteArray offline = pngOf(256, Qt::green);
    // The same tile was just fetched with a cacheable reply, so the offline file has to win over
    // the cache as well as over the server.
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
    // The route exists so that a stray request would succeed and be counted; without it an empty
    // result would prove little.
    serveTile("/tiles/3/1/2.png", HttpResponse::text(pngOf(256, Qt::blue), "image/png"));
    m_overlay->setOnlyLoadLocalResource(true);
    EXPECT_TRUE(m_overlay->URLForTilePath({1, 2, 3, 1}).isEmpty());
    const Loaded loaded = load(1, 2, 3);
    EXPECT_TRUE(loaded.data.isEmpty());
    EXPECT_EQ(requestsTo("/tiles/3/1/2.png"), 0);

    // The tile was asked for before and not found. The file is picked up all the same, so the
    // earlier miss is not remembered.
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
    // Each case breaks one thing: the body, the status, or the completeness of the image. The 40
    // bytes of the last one still hold the 8-byte PNG signature and the 25-byte header chunk, so a
    // look at the start of the data would accept it.
    const Case cases[] = {
        {"/tiles/4/1/1.png", HttpResponse::text("<html>busy</html>", "text/html"), "an error page with 200"},
        {"/tiles/4/1/2.png", HttpResponse::text(pngOf(256, Qt::red), "image/png", 404), "an image with 404"},
        {"/tiles/4/1/3.png", HttpResponse::text(pngOf(256, Qt::red).left(40), "image/png"), "a truncated image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        serveTile(c.path, c.response);
        const QStringList parts = QString(c.path).split('/');
        // The leading slash makes part 0 empty, so "/tiles/4/1/2.png" has "2.png" as part 4, and y
        // is 2.
        const qint64 y = parts[4].section('.', 0, 0).toLongLong();
        const Loaded first = load(1, y, 4);
        EXPECT_TRUE(first.data.isEmpty());
        EXPECT_FALSE(first.error.isEmpty());
        // serveTile marks these replies cacheable for an hour too, so a second request shows that
        // the content check, not the headers, kept them out of the cache.
        load(1, y, 4);
        EXPECT_EQ(requestsTo(c.path), 2); // asked again: nothing was cached
    }
}

TEST_F(TileOverlayTest, SmallImagesAreEnlargedToTheSourceTileSize)
{
    m_source->setTileSize(512);
    // The source is handed over again after its tile size changed, and the overlay then reports
    // the new size.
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
    // Clears both the disk and the memory part; if either kept the tile, the next load could be
    // answered without a second request.
    KRTileOverlay::clearTileCache();
    EXPECT_EQ(KRTileOverlay::cachedDiskCapacity(), 0);
    EXPECT_EQ(KRTileOverlay::tileCache()->currentMemoryUsage(), 0);
    load(0, 0, 1);
    EXPECT_EQ(requestsTo("/tiles/1/0/0.png"), 2);
}

TEST_F(TileOverlayTest, SourceIdsThatAreNotFolderNamesHaveNoOfflineFile)
{
    // As folder names these would climb out of the source's place or add a level to the path. An
    // empty path is how the refusal shows.
    for (const char *id : {"../escape", "a/b", "..", ""}) {
        EXPECT_TRUE(KRTileOverlay::offlineFilePathForTile(KRMapTile(1, 2, 3), KRMapSource(id)).isEmpty()) << id;
    }
    const QString path = KRTileOverlay::offlineFilePathForTile(KRMapTile(5, 7, 18), KRMapSource("10005"));
    // The layout is source id, zoom, x, then y as the file name, the same order as in the URL
    // template.
    EXPECT_TRUE(path.endsWith("/10005/18/5/7.png"));
    EXPECT_TRUE(path.startsWith(LocalFileManager::documentDirectory()));
}

} // namespace
