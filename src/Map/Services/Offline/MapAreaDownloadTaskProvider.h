#pragma once

#include "Map/Services/Offline/MapAreaTileEnumerator.h"
#include "Map/Services/Offline/MapDownloadTaskProvider.h"

#include <atomic>
#include <memory>

// A task over the tiles a drawn polygon touches at each chosen zoom level. The vertices stay
// in the coordinate system of the map they were drawn on.
class MapAreaDownloadTaskProvider : public MapDownloadTaskProvider
{
public:
    using Coordinate = platform::LocationCoordinate2D;
    // Estimates up to this many tiles are replaced by an exact count on a background queue.
    static constexpr quint64 kExactCountLimit = 499999;

    // Starts the exact count when the estimate is small enough.
    static std::shared_ptr<MapAreaDownloadTaskProvider> create(const QList<Coordinate> &vertices,
                                                               const QList<int> &zoomLevels);
    static std::shared_ptr<MapAreaDownloadTaskProvider> emptyForArchive();
    ~MapAreaDownloadTaskProvider() override;

    // Sum over the levels of the estimate of KRMapTile::numberTilesFromCoordinate.
    static quint64 estimatedTiles(const QList<Coordinate> &vertices, const QList<int> &zoomLevels);

    std::unique_ptr<MapTileEnumerator> allTilesEnumerator() const override;
    MapDownloadTaskPtr nextTask() override;
    bool containsTile(const KRMapTile &tile) const override;
    platform::MapRect mapRect() const override;
    bool isTileDownload(const KRMapTile &tile) const override;

    QList<Coordinate> mapPointArray() const { return m_pointArray; }
    QString mapDataFolder() const { return mapType() ? mapDataFolderForMapType(*mapType()) : QString(); }
    Coordinate startCoordinate() const { return m_start; }
    Coordinate endCoordinate() const { return m_end; }
    std::optional<KRMapTile> currentTilePoint() const { return m_walk ? m_walk->currentTile() : std::nullopt; }

    // Counts the tiles exactly on a background queue and stores the count in totalTiles.
    void setupTileCount();
    // Whether an exact count runs now.
    bool isCountingTiles() const { return m_counting && m_counting->load(); }

protected:
    QString kind() const override { return QStringLiteral("area"); }
    void encodeKind(QVariantMap &archive) const override;
    void decodeKind(const QVariantMap &archive) override;

private:
    MapAreaDownloadTaskProvider() = default;
    explicit MapAreaDownloadTaskProvider(FromArchive tag) : MapDownloadTaskProvider(tag) {}
    void setupPointArray();
    void setupCorners();

    QList<Coordinate> m_pointArray;
    Coordinate m_start;
    Coordinate m_end;
    std::unique_ptr<MapAreaTileEnumerator> m_walk;
    std::shared_ptr<std::atomic<bool>> m_counting;
    std::shared_ptr<std::atomic<bool>> m_countCancelled;
    // The polygon in tile units of the level last asked by containsTile.
    mutable int m_containsLevel = -1;
    mutable TilePolygon m_containsPolygon;
};
