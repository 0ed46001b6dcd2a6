/*
 * Finds a map tile on disk or on the network and returns it at the overlay's tile size.
 * URLForTilePath picks the source, loadTileAtPath reads the file or starts a request, and both
 * ways end in deliver on the main thread, which checks that the bytes are an image and rescales
 * them if needed. The network manager and its cache are shared by all overlays and created on
 * first use.
 */
#include "Map/Tiles/KRTileOverlay.h"

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Map/TileUrlCache.h"
#include "Tools/File/LocalFileManager.h"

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

// The loader every source overlay shares; it lives on the main thread, where requests run.
struct TileLoader
{
    TileLoader()
    {
        const QString folder = QDir(platform::Paths::caches()).filePath(KRTileOverlay::kCacheFolderName);
        cache = new platform::TileUrlCache(KRTileOverlay::kMemoryCacheCapacity, KRTileOverlay::kDiskCacheCapacity,
                                           folder);
        session = new QNetworkAccessManager;
        session->setCache(cache); // the session owns the cache
        // The first use may come from a worker thread, so the manager is moved to the
        // application's thread. The cache was set before and is the manager's child, so it moves
        // along.
        if (QCoreApplication::instance())
            session->moveToThread(QCoreApplication::instance()->thread());
    }
    // The manager may live on another thread, so its deletion is left to that thread's event loop;
    // the cache goes with it.
    ~TileLoader() { session->deleteLater(); }

    QNetworkAccessManager *session;
    platform::TileUrlCache *cache;
};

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

void KRTileOverlay::setMapType(const KRMapSourcePtr &source)
{
    // A null source is stored too: it turns the offline lookup off and leaves the tile size and
    // zoom range as they were.
    m_mapType = source;
    if (!source)
        return;
    if (source->tileSize() > 0)
        setTileSize(QSize(int(source->tileSize()), int(source->tileSize())));
    setMinimumZ(int(source->minZoomScale()));
    setMaximumZ(int(source->maxZoomScale()));
}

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

QUrl KRTileOverlay::URLForTilePath(const platform::TileOverlayPath &path)
{
    if (m_mapType) {
        // The file is looked for on each call, so a tile saved offline later is used the next time
        // it is asked for.
        const QString file = offlineFilePathForTile(KRMapTile(path.x, path.y, path.z), *m_mapType);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return QUrl::fromLocalFile(file);
    }
    if (m_onlyLoadLocalResource)
        return {};
    return platform::TileOverlay::URLForTilePath(path);
}

void KRTileOverlay::loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result)
{
    const QUrl url = URLForTilePath(path);
    if (url.isEmpty()) {
        // No data together with no error text means that there is no tile here, as opposed to a
        // failed load.
        if (result)
            Dispatch::runOnMain([result] { result({}, QString()); });
        return;
    }
    QPointer<const KRTileOverlay> self(this);
    if (url.isLocalFile()) {
        // The file is read on the caller's thread; only the decoding and the result move to the
        // main thread.
        QFile file(url.toLocalFile());
        const bool opened = file.open(QIODevice::ReadOnly);
        const QByteArray data = opened ? file.readAll() : QByteArray();
        const QString error = opened ? QString() : file.errorString();
        Dispatch::runOnMain([self, data, error, url, result] {
            if (self)
                self->deliver(data, error, url, result);
        });
        return;
    }
    // Through the HTTP engine's request operation, on the shared loader whose cache serves
    // repeated tiles.
    HttpOperationPtr operation = makeHttpOperation(QNetworkRequest(url), "GET");
    operation->setTimeoutInterval(kRequestTimeout);
    // Both completion blocks end here. If the overlay is gone, the result is still called, without
    // data, so that the requester isn't left waiting.
    auto finish = [self, url, result](HQHTTPRequestOperation &done, const QString &error) {
        // An error status carries the server's page, never a tile.
        const QByteArray data = error.isEmpty() ? done.responseData() : QByteArray();
        if (self)
            self->deliver(data, error, url, result);
        else if (result)
            result({}, error);
    };
    operation->setCompletionBlock(
        [finish](HQHTTPRequestOperation &done, const QVariant &) {
            // A 404 becomes the error "HTTP 404"; finish then drops the body, and deliver removes
            // the URL from the cache and passes the error on.
            const bool ok = done.statusCode() >= 200 && done.statusCode() < 300;
            finish(done, ok ? QString() : QStringLiteral("HTTP %1").arg(done.statusCode()));
        },
        [finish](HQHTTPRequestOperation &done, const QString &error) { finish(done, error); });
    // Nothing else holds the operation while it runs.
    auto keepAlive = std::make_shared<HttpOperationPtr>(operation);
    // The connection's own copy of the pointer keeps the operation alive until it finishes. The
    // release waits for a later turn of the main queue, because resetting at once could destroy
    // the operation while it is still emitting the signal.
    QObject::connect(operation.get(), &HQHTTPRequestOperation::finished, operation.get(),
                     [keepAlive]() mutable { Dispatch::asyncOnMain([keepAlive] { keepAlive->reset(); }); });
    // Started on the main thread because the shared manager lives there.
    Dispatch::runOnMain([operation] { operation->start(mapLoadSession()); });
}

void KRTileOverlay::deliver(const QByteArray &data, const QString &error, const QUrl &url,
                            const LoadResult &result) const
{
    // Empty data from a failed request gives a null image as well, so failures and broken tiles
    // share the branch below. It runs before the check for a missing result, so the cache is
    // cleaned either way.
    const QImage image = QImage::fromData(data);
    if (image.isNull()) {
        // An error page or a broken reply must not be served from the cache next time.
        if (!url.isLocalFile())
            tileCache()->remove(url);
        if (result)
            result({}, error.isEmpty() ? QStringLiteral("not an image") : error);
        return;
    }
    if (!result)
        return;
    // Only the width is compared. At tile size 256, a 256 pixel wide image keeps its original
    // bytes, while a 512 x 512 one is scaled to 256 x 256 and encoded again as JPEG.
    if (image.width() == tileSize().width()) {
        result(data, error);
        return;
    }
    const QImage resized = image.scaled(tileSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result(jpegData(resized), error);
}

QNetworkAccessManager *KRTileOverlay::mapLoadSession()
{
    return platform::Shared<TileLoader>::instance().session;
}

platform::TileUrlCache *KRTileOverlay::tileCache()
{
    return platform::Shared<TileLoader>::instance().cache;
}

void KRTileOverlay::clearTileCache()
{
    tileCache()->clear();
}

// Answers the space the cache uses now, not the limit kDiskCacheCapacity.
qint64 KRTileOverlay::cachedDiskCapacity()
{
    return tileCache()->currentDiskUsage();
}
