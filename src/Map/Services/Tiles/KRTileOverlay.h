#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Map/TileOverlay.h"

#include <memory>

class QNetworkAccessManager;
namespace platform { class TileUrlCache; }

// The overlay that shows a template source: a tile comes from the offline store when its file
// is there, else (unless only local tiles are wanted) from the network through one shared
// loader whose HTTP cache keeps tiles in memory and under "KRMapTiles" in the caches folder.
class KRTileOverlay : public platform::TileOverlay
{
    Q_OBJECT
public:
    static constexpr qint64 kMemoryCacheCapacity = 20971520;  // 20 MiB
    static constexpr qint64 kDiskCacheCapacity = 524288000;   // 500 MiB
    static inline const QString kCacheFolderName = QStringLiteral("KRMapTiles");
    static constexpr double kRequestTimeout = 60; // seconds without data before a tile fails
    static constexpr double kRequestDeadline = 60; // seconds a tile may take, however it trickles

    // Reads and decodes tile files, on workers only. Workers hold it, so it may outlive the
    // overlay that asked; it keeps no state of its own.
    class TileCodec
    {
    public:
        virtual ~TileCodec();
        virtual QByteArray readFile(const QString &path, QString *error) const;
        virtual QImage decode(const QByteArray &data) const;
    };

    explicit KRTileOverlay(const QString &urlTemplate, QObject *parent = nullptr);
    ~KRTileOverlay() override;

    KRMapSourcePtr mapType() const { return m_mapType; }
    void setMapType(const KRMapSourcePtr &source);
    bool onlyLoadLocalResource() const { return m_onlyLoadLocalResource; }
    void setOnlyLoadLocalResource(bool onlyLocal) { m_onlyLoadLocalResource = onlyLocal; }

    // The offline file when it exists; otherwise the filled template, or nothing when only
    // local tiles are wanted.
    QUrl URLForTilePath(const platform::TileOverlayPath &path) override;
    // The result is called on the main thread; reading and checking the tile run on a worker.
    void loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result) override;
    // The offline file is looked for, read, decoded and scaled on the workers; a network
    // reply is decoded there too. result runs on a worker.
    void loadTileImageAtPath(const platform::TileOverlayPath &path, const WorkerQueue &workers,
                             ImageResult result) override;
    void setTileCodec(std::shared_ptr<const TileCodec> codec);

    // Where the offline store keeps a tile of a source: Documents/<uuid>/<z>/<x>/<y>.png.
    // Empty when the source's id cannot be a folder name.
    static QString offlineFilePathForTile(const KRMapTile &tile, const KRMapSource &source);

    // The transport the next tile goes out on; one a server stopped answering on is set aside.
    static QNetworkAccessManager *mapLoadSession();
    static int retiredSessionCount(); // for tests and diagnostics
    static platform::TileUrlCache *tileCache();
    static void clearTileCache();
    static qint64 cachedDiskCapacity();

private:
    // A tile as it leaves the workers: the image at the tile size and, when asked for, its
    // data (the file or reply unchanged when already at the size, else re-encoded).
    struct Prepared
    {
        QImage image;
        QByteArray data;
        QString error;
    };
    using Delivery = std::function<void(const Prepared &tile)>;
    void fetch(const platform::TileOverlayPath &path, const WorkerQueue &workers, bool withData,
               Delivery done);
    static void fetchRemote(const QUrl &url, const WorkerQueue &workers, std::shared_ptr<const TileCodec> codec,
                            QSize tileSize, bool withData, Delivery done);
    static Prepared prepare(const TileCodec &codec, const QByteArray &data, const QString &error, QSize tileSize,
                            bool withData);

    std::shared_ptr<const TileCodec> m_codec;
    KRMapSourcePtr m_mapType;
    bool m_onlyLoadLocalResource = false;
};
