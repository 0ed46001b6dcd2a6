/*
 * Supplies map tiles to the overlay, preferring a file in the offline store and otherwise asking
 * the tile server. Both load methods go through fetch, which copies what it needs from the overlay
 * and hands the disk check to a worker. When no file is there, control moves to the main thread
 * for fetchRemote, and a reply with data goes back to a worker to be decoded and scaled by
 * prepare. The overlays share one loader, made on first use, which holds the transport pool and
 * its HTTP cache.
 */
#include "Map/Services/Tiles/KRTileOverlay.h"

#include "Base/Network/ServiceBackoff.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/HttpDownloadTask.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Map/TileUrlCache.h"
#include "Platform/Network/TransportPool.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QPointer>

Q_LOGGING_CATEGORY(lcMapTiles, "pendari.map.tiles")

using platform::Dispatch;

namespace {

// The loader every source overlay shares; it lives on the main thread, where requests run. A
// transport a tile server stopped answering on is set aside for a fresh one, which keeps the
// one cache.
struct TileLoader
{
    // Loading may first be asked for off the main thread, so the pool is moved there once it is
    // set up. The move has to be made by the thread that created the pool, which is why it happens
    // here. Without an application object the pool stays on the creating thread.
    TileLoader()
    {
        const QString folder = QDir(platform::Paths::caches()).filePath(KRTileOverlay::kCacheFolderName);
        cache = new platform::TileUrlCache(KRTileOverlay::kMemoryCacheCapacity, KRTileOverlay::kDiskCacheCapacity,
                                           folder);
        pool = new platform::TransportPool(DownloadCap::mapTile().bytes());
        pool->setCache(cache); // the pool owns the cache
        if (QCoreApplication::instance())
            pool->moveToThread(QCoreApplication::instance()->thread());
    }
    // The deletion is left to the pool's own thread, since this destructor may run on another one.
    // The cache goes with the pool.
    ~TileLoader() { pool->deleteLater(); }

    platform::TransportPool *pool;
    // Borrowed from the pool, so it is valid only as long as the pool is.
    platform::TileUrlCache *cache;
};

// Encodes a scaled tile at quality 72 of 100, for callers that want bytes matching the scaled
// picture.
QByteArray jpegData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 72);
    return data;
}

} // namespace

KRTileOverlay::KRTileOverlay(const QString &urlTemplate, QObject *parent) : platform::TileOverlay(urlTemplate, parent)
{
}

KRTileOverlay::~KRTileOverlay() = default;

// A null source ends the offline lookup but leaves the tile size and zoom limits of the previous
// source in place. A tile size of 0 or less keeps the present size. The URL template is not
// touched here.
void KRTileOverlay::setMapType(const KRMapSourcePtr &source)
{
    m_mapType = source;
    if (!source)
        return;
    if (source->tileSize() > 0)
        setTileSize(QSize(int(source->tileSize()), int(source->tileSize())));
    setMinimumZ(int(source->minZoomScale()));
    setMaximumZ(int(source->maxZoomScale()));
}

// A source with id "abc" and the tile z 4, x 3, y 5 gives Documents/abc/4/3/5.png. The path is
// only put together; whether the file exists is for the caller to check.
QString KRTileOverlay::offlineFilePathForTile(const KRMapTile &tile, const KRMapSource &source)
{
    // The id comes from a catalogue file: never let it lead outside the documents folder.
    const QString folder = source.uuid();
    if (folder.isEmpty() || folder.contains(u'/') || folder.contains(u'\\') || folder == u"." || folder == u"..")
        return {};
    QString documents = LocalFileManager::documentDirectory();
    if (documents.isEmpty())
        documents = platform::Paths::documents();
    return QStringLiteral("%1/%2/%3/%4/%5.png")
        .arg(documents, folder)
        .arg(tile.zoomLevel())
        .arg(tile.x())
        .arg(tile.y());
}

// Looks at the disk on the calling thread, unlike fetch, which leaves that to a worker. An offline
// file wins even when the network is allowed.
QUrl KRTileOverlay::URLForTilePath(const platform::TileOverlayPath &path)
{
    if (m_mapType) {
        const QString file = offlineFilePathForTile(KRMapTile(path.x, path.y, path.z), *m_mapType);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return QUrl::fromLocalFile(file);
    }
    if (m_onlyLoadLocalResource)
        return {};
    return platform::TileOverlay::URLForTilePath(path);
}

KRTileOverlay::TileCodec::~TileCodec() = default;

// A file that cannot be opened gives empty bytes and its reason in error, which may be null. Bytes
// that turn out to be no image are caught later, in prepare.
QByteArray KRTileOverlay::TileCodec::readFile(const QString &path, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return file.readAll();
}

// The format is recognised from the bytes, not from the file name, so a ".png" file holding a JPEG
// still decodes. Unreadable data gives a null image.
QImage KRTileOverlay::TileCodec::decode(const QByteArray &data) const
{
    return QImage::fromData(data);
}

// Null brings back the plain codec. Tiles already under way keep the codec they started with.
void KRTileOverlay::setTileCodec(std::shared_ptr<const TileCodec> codec)
{
    m_codec = std::move(codec);
}

void KRTileOverlay::loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result)
{
    const WorkerQueue workers = [](std::function<void()> work) {
        Dispatch::async(platform::QueuePriority::Default, std::move(work));
    };
    // Asks for the data as well as the image, so a tile that has to be scaled is also encoded
    // again.
    fetch(path, workers, true, [result](const Prepared &tile) {
        if (result)
            Dispatch::runOnMain([result, tile] { result(tile.data, tile.error); });
    });
}

void KRTileOverlay::loadTileImageAtPath(const platform::TileOverlayPath &path, const WorkerQueue &workers,
                                        ImageResult result)
{
    // No data is asked for, which spares the JPEG encoding. The result is passed straight on, with
    // no change of thread here.
    fetch(path, workers, false, [result](const Prepared &tile) {
        if (result)
            result(tile.image, tile.error);
    });
}

void KRTileOverlay::fetch(const platform::TileOverlayPath &path, const WorkerQueue &workers, bool withData,
                          Delivery done)
{
    // Only strings here: the main thread neither looks at the disk nor decodes.
    const QString file = m_mapType ? offlineFilePathForTile(KRMapTile(path.x, path.y, path.z), *m_mapType) : QString();
    // The base class is named on purpose: this class's own URLForTilePath would look at the disk.
    const QUrl remote = m_onlyLoadLocalResource ? QUrl() : platform::TileOverlay::URLForTilePath(path);
    static const auto plainCodec = std::make_shared<const TileCodec>();
    const std::shared_ptr<const TileCodec> codec = m_codec ? m_codec : plainCodec;
    const QSize size = tileSize();
    // The job captures copies and not the overlay, so it may finish after the overlay is gone or
    // has been given another source.
    workers([file, remote, workers, codec, size, withData, done] {
        // An offline file settles the matter: if it cannot be read or decoded, the error is
        // delivered and the network is not tried.
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            QString error;
            const QByteArray data = codec->readFile(file, &error);
            done(prepare(*codec, data, error, size, withData));
            return;
        }
        // No file and no address: the empty result carries no error text, which tells "no tile"
        // from a failure.
        if (remote.isEmpty()) {
            done({});
            return;
        }
        // The shared loader and its transports live on the main thread, so the request has to
        // start there.
        Dispatch::runOnMain([remote, workers, codec, size, withData, done] {
            fetchRemote(remote, workers, codec, size, withData, done);
        });
    });
}

void KRTileOverlay::fetchRemote(const QUrl &url, const WorkerQueue &workers, std::shared_ptr<const TileCodec> codec,
                                QSize tileSize, bool withData, Delivery done)
{
    // A tile server that cannot be reached is left alone for a while instead of being asked
    // (and logged) once per tile.
    const std::shared_ptr<ServiceBackoff> server = ServiceBackoff::forHost(url, lcMapTiles());
    // No ticket means the server is still being left alone, so the tile fails at once without a
    // request. Otherwise the ticket ties the outcome reported in finish to this attempt.
    const std::optional<ServiceBackoff::Ticket> ticket = server->begin();
    if (!ticket) {
        done({QImage(), QByteArray(), QStringLiteral("the tile server is not answering")});
        return;
    }
    // Through the HTTP engine's request operation, on the shared loader whose cache serves
    // repeated tiles.
    HttpOperationPtr operation = makeHttpOperation(QNetworkRequest(url), "GET");
    operation->setTimeoutInterval(kRequestTimeout);
    // However slowly its bytes come, a tile gives its connection back in time.
    operation->setDeadline(kRequestDeadline);
    operation->setMaximumResponseBytes(DownloadCap::mapTile().bytes());
    operation->setLogsFailure(false); // the back-off reports the server's failures
    // Both completion blocks end here. A 404 counts as a success for the back-off, yet its error
    // text "HTTP 404" drops the body and the tile fails; a 503 or a timeout without a status
    // counts as a server failure. A cancelled request is not held against the server.
    auto finish = [url, workers, codec, tileSize, withData, done, server, ticket = *ticket](
                      HQHTTPRequestOperation &operation, const QString &error) {
        // A missing tile is an answer; a server that does not answer, or fails, backs off.
        if (operation.statusCode() > 0 && operation.statusCode() < 500)
            server->succeeded(ticket);
        else if (!operation.isCancelled())
            server->failed(ticket, error);
        // An error status carries the server's page, never a tile.
        const QByteArray data = error.isEmpty() ? operation.responseData() : QByteArray();
        // Reached on an error or on a successful reply with an empty body. The cached entry is
        // dropped so that the next request does not get it again.
        if (data.isEmpty()) {
            tileCache()->remove(url);
            done({QImage(), QByteArray(), error.isEmpty() ? QStringLiteral("not an image") : error});
            return;
        }
        // From here error is empty, because data is kept only without one, so a reply that does
        // not decode is reported as "not an image".
        workers([url, codec, tileSize, withData, done, data, error] {
            const Prepared tile = prepare(*codec, data, error, tileSize, withData);
            // A broken reply must not be served from the cache next time.
            if (tile.image.isNull())
                Dispatch::asyncOnMain([url] { tileCache()->remove(url); });
            done(tile);
        });
    };
    operation->setCompletionBlock(
        [finish](HQHTTPRequestOperation &finished, const QVariant &) {
            // Only 2xx passes as a tile. A 204 passes too, but its empty body then ends as "not an
            // image".
            const bool ok = finished.statusCode() >= 200 && finished.statusCode() < 300;
            finish(finished, ok ? QString() : QStringLiteral("HTTP %1").arg(finished.statusCode()));
        },
        [finish](HQHTTPRequestOperation &finished, const QString &error) { finish(finished, error); });
    // Nothing else holds the operation while it runs.
    auto keepAlive = std::make_shared<HttpOperationPtr>(operation);
    // The operation's own connection holds it, a deliberate cycle that finishing breaks. The
    // release waits for a later turn of the main thread, so that the operation is not destroyed
    // while it is still emitting the signal.
    QObject::connect(operation.get(), &HQHTTPRequestOperation::finished, operation.get(),
                     [keepAlive]() mutable { Dispatch::asyncOnMain([keepAlive] { keepAlive->reset(); }); });
    platform::TransportPool *pool = platform::Shared<TileLoader>::instance().pool;
    QNetworkAccessManager *transport = pool->acquire();
    QPointer<platform::TransportPool> guardedPool = pool;
    // Connected before the start so that the end cannot be missed: each acquired transport must be
    // handed back, with word on whether it stalled. The raw operation pointer is good because the
    // operation itself is the sender.
    QObject::connect(operation.get(), &HQHTTPRequestOperation::finished, operation.get(),
                     [guardedPool, transport, op = operation.get()] {
                         if (guardedPool)
                             guardedPool->ended(transport, op->endedStalled());
                     });
    operation->start(transport);
}

// Turns bytes into a finished tile; a null image always comes with an error text. With a tile size
// of 256, an image 256 wide keeps its original bytes, while a 512 by 512 one is scaled down and,
// if data is wanted, encoded anew. Both end in the premultiplied format, which QPainter draws
// fastest.
KRTileOverlay::Prepared KRTileOverlay::prepare(const TileCodec &codec, const QByteArray &data, const QString &error,
                                               QSize tileSize, bool withData)
{
    const QImage decoded = data.isEmpty() ? QImage() : codec.decode(data);
    if (decoded.isNull())
        return {QImage(), QByteArray(), error.isEmpty() ? QStringLiteral("not an image") : error};
    if (decoded.width() == tileSize.width())
        return {decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), withData ? data : QByteArray(), error};
    const QImage resized = decoded.scaled(tileSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return {resized, withData ? jpegData(resized) : QByteArray(), error};
}

QNetworkAccessManager *KRTileOverlay::mapLoadSession()
{
    return platform::Shared<TileLoader>::instance().pool->current();
}

int KRTileOverlay::retiredSessionCount()
{
    return platform::Shared<TileLoader>::instance().pool->retiredCount();
}

platform::TileUrlCache *KRTileOverlay::tileCache()
{
    return platform::Shared<TileLoader>::instance().cache;
}

void KRTileOverlay::clearTileCache()
{
    tileCache()->clear();
}

// The figure is the space now in use on disk, not the limit kDiskCacheCapacity.
qint64 KRTileOverlay::cachedDiskCapacity()
{
    return tileCache()->currentDiskUsage();
}
