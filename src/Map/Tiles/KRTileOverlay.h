#pragma once

#include "Map/Sources/KRMapSource.h"
#include "Map/Tiles/KRMapTile.h"
#include "Platform/Map/TileOverlay.h"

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

    explicit KRTileOverlay(const QString &urlTemplate, QObject *parent = nullptr);
    ~KRTileOverlay() override;

    KRMapSourcePtr mapType() const { return m_mapType; }
    void setMapType(const KRMapSourcePtr &source);
    bool onlyLoadLocalResource() const { return m_onlyLoadLocalResource; }
    void setOnlyLoadLocalResource(bool onlyLocal) { m_onlyLoadLocalResource = onlyLocal; }

    // The offline file when it exists; otherwise the filled template, or nothing when only
    // local tiles are wanted.
    QUrl URLForTilePath(const platform::TileOverlayPath &path) override;
    // The result is called on the main thread.
    void loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result) override;

    // Where the offline store keeps a tile of a source: Documents/<uuid>/<z>/<x>/<y>.png.
    // Empty when the source's id cannot be a folder name.
    static QString offlineFilePathForTile(const KRMapTile &tile, const KRMapSource &source);

    static QNetworkAccessManager *mapLoadSession();
    static platform::TileUrlCache *tileCache();
    static void clearTileCache();
    static qint64 cachedDiskCapacity();

private:
    void deliver(const QByteArray &data, const QString &error, const QUrl &url, const LoadResult &result) const;

    KRMapSourcePtr m_mapType;
    bool m_onlyLoadLocalResource = false;
};
