/*
 * Walks the tiles of a polygon's bounding rectangle, level by level and row by row, and picks out
 * those the polygon touches. nextTile takes the bare steps, and nextObject filters them through
 * rowContains. To spare the full polygon test on large areas, planRow works out which stretches of
 * a row lie near an edge; tiles there are tested singly, while one test answers for a whole gap
 * between them. prepareZoomLevelAtIndex has to run at each change of level, since corners, polygon
 * and row plan belong to one level.
 */
#include "Map/Services/Offline/MapAreaTileEnumerator.h"

#include <algorithm>
#include <cmath>

MapAreaTileEnumerator::MapAreaTileEnumerator(const QList<Coordinate> &vertices, const QList<int> &zoomLevels)
    : m_vertices(vertices)
    , m_zoomLevels(zoomLevels)
{
    // Level indexes, including one restored from an archive, refer to this sorted order.
    std::sort(m_zoomLevels.begin(), m_zoomLevels.end());
    const auto corners = boundingCorners(vertices);
    m_start = corners.first;
    m_end = corners.second;
    if (m_zoomLevels.isEmpty() || m_vertices.isEmpty())
        m_finished = true;
    else
        prepareZoomLevelAtIndex(0);
}

std::pair<platform::LocationCoordinate2D, platform::LocationCoordinate2D>
MapAreaTileEnumerator::boundingCorners(const QList<Coordinate> &vertices)
{
    // Starts from reversed extremes so that the first vertex replaces them. Vertices (10, 20) and
    // (30, 5) give the corners (30, 5) and (10, 20).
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
    m_zoomIndex = index;
    m_zoomLevel = m_zoomLevels.at(index);
    m_startTile = KRMapTile::coordinateToTilePosition(m_start, m_zoomLevel);
    m_endTile = KRMapTile::coordinateToTilePosition(m_end, m_zoomLevel);
    m_polygon = TilePolygon::fromCoordinates(m_vertices, m_zoomLevel);
    // Row numbers recur on other levels, so a plan left from the last level could be taken for
    // this one's.
    m_row = {};
    if (m_endTile.y() < m_startTile.y())
        std::swap(m_startTile, m_endTile);
}

// From start (3, 7) to end (5, 8) the walk gives x 3, 4, 5 in row 7, then the same in row 8, then
// the next level's start tile. At the end m_current keeps the last tile.
std::optional<KRMapTile> MapAreaTileEnumerator::nextTile()
{
    if (m_finished)
        return std::nullopt;
    if (!m_current) {
        m_current = m_startTile;
    } else if (m_current->x() < m_endTile.x()) {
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

void MapAreaTileEnumerator::planRow(qint64 y)
{
    m_row.y = y;
    m_row.nearEdges.clear();
    const QList<QPointF> &vertices = m_polygon.vertices;
    const qsizetype n = vertices.size();
    // A tile (x, y) is tested against its square from (x - 1, y - 1) to (x, y). Each edge that
    // reaches that band is widened by a tile either side, far beyond rounding.
    const double top = double(y) - 1, bottom = double(y);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF &a = vertices[i];
        // The modulo joins the last vertex to the first and closes the outline.
        const QPointF &b = vertices[(i + 1) % n];
        if (std::max(a.y(), b.y()) < top || std::min(a.y(), b.y()) > bottom)
            continue;
        double lo = std::min(a.x(), b.x()), hi = std::max(a.x(), b.x());
        // A horizontal edge keeps its full width; dividing by its zero height has to be avoided.
        if (a.y() != b.y()) {
            // The part of the edge inside the band, as fractions of its length. For (2, 0) to (10,
            // 4) and row 2 the band is 1 to 2, so t runs from 0.25 to 0.5 and x from 4 to 6; the
            // stretch stored below is 3 to 8.
            double t0 = (top - a.y()) / (b.y() - a.y()), t1 = (bottom - a.y()) / (b.y() - a.y());
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::clamp(t0, 0.0, 1.0);
            t1 = std::clamp(t1, 0.0, 1.0);
            const double x0 = a.x() + t0 * (b.x() - a.x()), x1 = a.x() + t1 * (b.x() - a.x());
            lo = std::min(x0, x1);
            hi = std::max(x0, x1);
        }
        m_row.nearEdges.emplace_back(qint64(std::floor(lo)) - 1, qint64(std::ceil(hi)) + 2);
    }
    std::sort(m_row.nearEdges.begin(), m_row.nearEdges.end());
    std::vector<std::pair<qint64, qint64>> merged;
    for (const auto &stretch : m_row.nearEdges) {
        // Adjoining stretches merge too: 3 to 8 and 9 to 12 become 3 to 12. The search in
        // rowContains needs them sorted and disjoint.
        if (!merged.empty() && stretch.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, stretch.second);
        else
            merged.push_back(stretch);
    }
    m_row.nearEdges = std::move(merged);
    // One gap more than stretches, counting those before the first and after the last; -1 means
    // not tested yet.
    m_row.between.assign(m_row.nearEdges.size() + 1, -1);
}

bool MapAreaTileEnumerator::rowContains(const KRMapTile &tile)
{
    if (m_polygon.vertices.isEmpty())
        return false;
    if (m_polygon.withinTwoTiles)
        return true;
    if (tile.y() != m_row.y)
        planRow(tile.y());
    const auto &near = m_row.nearEdges;
    // Finds the first stretch that starts beyond the tile; only the one before it can hold the
    // tile. With stretches 3 to 8 and 20 to 25, x 12 falls into gap 1 and x 30 into gap 2.
    const auto after = std::upper_bound(near.begin(), near.end(), tile.x(),
                                        [](qint64 x, const std::pair<qint64, qint64> &s) { return x < s.first; });
    if (after != near.begin() && tile.x() <= std::prev(after)->second)
        return currentLevelContains(tile);
    // No edge comes near a gap, so its tiles are all inside or all outside and the first answer
    // serves the rest.
    std::int8_t &answer = m_row.between[size_t(after - near.begin())];
    if (answer < 0)
        answer = currentLevelContains(tile) ? 1 : 0;
    return answer == 1;
}

std::optional<KRMapTile> MapAreaTileEnumerator::nextObject()
{
    while (auto tile = nextTile()) {
        if (rowContains(*tile))
            return tile;
    }
    return std::nullopt;
}
