/*
 * Yields the map tiles that cover a polygon, one per call and lowest zoom level first. For each
 * level the polygon's bounding box becomes a pair of corner tiles, nextTile() steps through that
 * rectangle, and nextObject() passes on the tiles the polygon test accepts.
 */
#include "Map/Offline/MapAreaTileEnumerator.h"

#include <algorithm>

MapAreaTileEnumerator::MapAreaTileEnumerator(const QList<Coordinate> &vertices, const QList<int> &zoomLevels)
    : m_vertices(vertices)
    , m_zoomLevels(zoomLevels)
{
    std::sort(m_zoomLevels.begin(), m_zoomLevels.end());
    const auto corners = boundingCorners(vertices);
    m_start = corners.first;
    m_end = corners.second;
    // With no vertices the corners above are just the seed values, so the walk ends before they
    // are used.
    if (m_zoomLevels.isEmpty() || m_vertices.isEmpty())
        m_finished = true;
    else
        prepareZoomLevelAtIndex(0);
}

std::pair<platform::LocationCoordinate2D, platform::LocationCoordinate2D>
MapAreaTileEnumerator::boundingCorners(const QList<Coordinate> &vertices)
{
    // Seeded with the opposite extremes so that the first vertex replaces all four.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const Coordinate &c : vertices) {
        minLat = std::min(minLat, c.latitude);
        maxLat = std::max(maxLat, c.latitude);
        minLon = std::min(minLon, c.longitude);
        maxLon = std::max(maxLon, c.longitude);
    }
    return {{maxLat, minLon}, {minLat, maxLon}};
}

void MapAreaTileEnumerator::prepareZoomLevelAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_zoomLevels.size()) {
        m_finished = true;
        return;
    }
    // Corner tiles and polygon are in this level's tile units, so they must change together with
    // m_zoomLevel.
    m_zoomIndex = index;
    m_zoomLevel = m_zoomLevels.at(index);
    m_startTile = KRMapTile::coordinateToTilePosition(m_start, m_zoomLevel);
    m_endTile = KRMapTile::coordinateToTilePosition(m_end, m_zoomLevel);
    m_polygon = TilePolygon::fromCoordinates(m_vertices, m_zoomLevel);
    if (m_endTile.y() < m_startTile.y())
        std::swap(m_startTile, m_endTile);
}

std::optional<KRMapTile> MapAreaTileEnumerator::nextTile()
{
    if (m_finished)
        return std::nullopt;
    if (!m_current) {
        m_current = m_startTile;
    } else if (m_current->x() < m_endTile.x()) {
        // Along a row first, then down: corners (3,5) and (4,6) give (3,5), (4,5), (3,6), (4,6).
        m_current->setX(m_current->x() + 1);
    } else if (m_current->y() < m_endTile.y()) {
        m_current->setX(m_startTile.x());
        m_current->setY(m_current->y() + 1);
    } else if (m_zoomIndex + 1 < m_zoomLevels.size()) {
        prepareZoomLevelAtIndex(m_zoomIndex + 1);
        m_current = m_startTile;
    } else {
        m_finished = true;
        return std::nullopt;
    }
    return m_current;
}

bool MapAreaTileEnumerator::currentLevelContains(const KRMapTile &tile) const
{
    return MapDownloadHelper::isInSelectedAreaWithTile(tile, m_polygon);
}

std::optional<KRMapTile> MapAreaTileEnumerator::nextObject()
{
    // Loops rather than recurses, as long runs of box tiles can lie outside the polygon.
    while (auto tile = nextTile()) {
        if (currentLevelContains(*tile))
            return tile;
    }
    return std::nullopt;
}
