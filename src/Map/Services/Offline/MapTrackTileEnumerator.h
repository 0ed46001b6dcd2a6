#pragma once

#include "Map/Services/Offline/MapTileEnumerator.h"

#include <QList>

#include <map>
#include <optional>
#include <set>

// zoom level -> row (y) -> columns (x)
using TileIndexSetDictionary = std::map<int, std::map<qint64, std::set<qint64>>>;
// zoom level -> every row from the smallest to the largest marked one
using ZoomLevelRowIndexSetDictionary = std::map<int, std::set<qint64>>;

// The tiles of a track corridor: level by level, row by row, each row's columns in order.
class MapTrackTileEnumerator : public MapTileEnumerator
{
public:
    // Walks the levels in the tile map's own (ascending) order.
    MapTrackTileEnumerator(const TileIndexSetDictionary &tiles, const ZoomLevelRowIndexSetDictionary &rows);
    // Walks the given levels in the given order.
    MapTrackTileEnumerator(const TileIndexSetDictionary &tiles, const ZoomLevelRowIndexSetDictionary &rows,
                           const QList<int> &zoomLevels);

    std::optional<KRMapTile> nextObject() override;

    void prepareZoomLevelAtIndex(qsizetype index);
    qsizetype currentZoomLevelIndex() const { return m_zoomIndex; }
    int currentZoomLevel() const { return m_zoomLevel; }
    std::optional<KRMapTile> currentTile() const { return m_current; }

private:
    bool levelHasTiles(qsizetype index) const;
    const std::set<qint64> *columnsOf(qint64 row) const;

    TileIndexSetDictionary m_tiles;
    ZoomLevelRowIndexSetDictionary m_rows;
    QList<int> m_zoomLevels;
    qsizetype m_zoomIndex = 0;
    int m_zoomLevel = 0;
    std::optional<KRMapTile> m_current;
    bool m_finished = false;
};
