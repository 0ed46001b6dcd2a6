#pragma once

#include "Map/Services/Offline/MapDownloadTaskProvider.h"
#include "Map/Services/Offline/MapTrackTileEnumerator.h"

// A task over a corridor along a route: the route's line rasterised in tile units, every
// cell it passes widened to a 3 x 3 block. Restored from archives and walked like the others.
class MapTrackDownloadTaskProvider : public MapDownloadTaskProvider
{
public:
    using Coordinate = platform::LocationCoordinate2D;

    static std::shared_ptr<MapTrackDownloadTaskProvider> create(const QList<Coordinate> &route,
                                                                const QList<int> &zoomLevels);
    static std::shared_ptr<MapTrackDownloadTaskProvider> emptyForArchive();

    std::unique_ptr<MapTileEnumerator> allTilesEnumerator() const override;
    MapDownloadTaskPtr nextTask() override;
    bool containsTile(const KRMapTile &tile) const override;
    platform::MapRect mapRect() const override;

    const TileIndexSetDictionary &tileIndexSetDictionary() const { return m_tiles; }
    const ZoomLevelRowIndexSetDictionary &zoomLevelRowIndexSetDictionary() const { return m_rows; }
    QList<Coordinate> coordinates() const { return m_coordinates; }

    // The supercover cells of the segment, in the order they are met.
    static QList<std::pair<qint64, qint64>> lineCells(qint64 x1, qint64 y1, qint64 x2, qint64 y2);

protected:
    QString kind() const override { return QStringLiteral("track"); }
    void encodeKind(QVariantMap &archive) const override;
    void decodeKind(const QVariantMap &archive) override;

private:
    MapTrackDownloadTaskProvider() = default;
    explicit MapTrackDownloadTaskProvider(FromArchive tag) : MapDownloadTaskProvider(tag) {}
    void highlightGrid(int zoom, qint64 x, qint64 y, qint64 &minRow, qint64 &maxRow);
    quint64 calculateTotalTiles() const;

    QList<Coordinate> m_coordinates;
    TileIndexSetDictionary m_tiles;
    ZoomLevelRowIndexSetDictionary m_rows;
    Coordinate m_leftTop;
    Coordinate m_rightBottom;
    std::unique_ptr<MapTrackTileEnumerator> m_walk;
};
