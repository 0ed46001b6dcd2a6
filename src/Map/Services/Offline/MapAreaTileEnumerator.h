#pragma once

#include "Map/Services/Offline/MapDownloadHelper.h"
#include "Map/Services/Offline/MapTileEnumerator.h"

#include <QList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The tiles of a drawn area: zoom level by zoom level in ascending order, within a level row
// by row from north to south and each row from west to east over the area's bounding
// rectangle in tile units, keeping the tiles that pass the area test. It holds its own
// copies of everything, so it can run on any thread.
class MapAreaTileEnumerator : public MapTileEnumerator
{
public:
    using Coordinate = platform::LocationCoordinate2D;

    MapAreaTileEnumerator(const QList<Coordinate> &vertices, const QList<int> &zoomLevels);

    std::optional<KRMapTile> nextObject() override;

    // The walk without the area test, for the task that fetches the tiles.
    std::optional<KRMapTile> nextTile();
    bool currentLevelContains(const KRMapTile &tile) const;
    void prepareZoomLevelAtIndex(qsizetype index);

    qsizetype currentZoomLevelIndex() const { return m_zoomIndex; }
    int currentZoomLevel() const { return m_zoomLevel; }
    std::optional<KRMapTile> currentTile() const { return m_current; }
    void setCurrentTile(const std::optional<KRMapTile> &tile) { m_current = tile; }

    // North-west (largest latitude, smallest longitude) and south-east corners.
    static std::pair<Coordinate, Coordinate> boundingCorners(const QList<Coordinate> &vertices);

private:
    // The area test over one row of tiles: near the polygon's edges each tile is tested, and
    // between those stretches the answer cannot change, so one tile answers for its stretch.
    struct RowPlan
    {
        qint64 y = -1;
        std::vector<std::pair<qint64, qint64>> nearEdges; // sorted, disjoint, inclusive columns
        std::vector<std::int8_t> between;                 // before each stretch and after the last; -1 unknown
    };
    bool rowContains(const KRMapTile &tile);
    void planRow(qint64 y);

    QList<Coordinate> m_vertices;
    QList<int> m_zoomLevels;
    Coordinate m_start;
    Coordinate m_end;
    qsizetype m_zoomIndex = 0;
    int m_zoomLevel = 0;
    KRMapTile m_startTile;
    KRMapTile m_endTile;
    TilePolygon m_polygon;
    std::optional<KRMapTile> m_current;
    bool m_finished = false;
    RowPlan m_row;
};
