/*
 * Turns a route into the map tiles to fetch along it, for a list of zoom levels. create() converts
 * the route's points to tile cells, joins them with lineCells() and widens each cell to a block
 * through highlightGrid(), which fills m_tiles by zoom, row and column. m_rows then lists the rows
 * of a zoom, and nextTask() draws tiles from m_walk, the enumerator built over both tables.
 * encodeKind() and decodeKind() carry the tables and the walk's zoom level through an archive, so
 * their keys must stay the same.
 */
#include "Map/Services/Offline/MapTrackDownloadTaskProvider.h"

#include <QLoggingCategory>

#include <cfloat>
#include <cstdlib>

Q_DECLARE_LOGGING_CATEGORY(lcOfflineTasks)

std::shared_ptr<MapTrackDownloadTaskProvider> MapTrackDownloadTaskProvider::create(const QList<Coordinate> &route,
                                                                                   const QList<int> &zoomLevels)
{
    std::shared_ptr<MapTrackDownloadTaskProvider> provider(new MapTrackDownloadTaskProvider());
    provider->setZoomLevels(zoomLevels);
    provider->m_coordinates = route;
    double minLat = FLT_MAX, maxLat = -FLT_MAX, minLon = FLT_MAX, maxLon = -FLT_MAX;
    for (const Coordinate &c : route) {
        minLat = std::min(minLat, c.latitude);
        maxLat = std::max(maxLat, c.latitude);
        minLon = std::min(minLon, c.longitude);
        maxLon = std::max(maxLon, c.longitude);
    }
    provider->m_leftTop = {maxLat, minLon};
    provider->m_rightBottom = {minLat, maxLon};
    for (int zoom : zoomLevels) {
        // The start values are inverted on purpose: the first highlighted cell replaces both, and
        // a zoom without cells keeps minRow above maxRow.
        qint64 minRow = 2147483647, maxRow = 0;
        for (qsizetype i = 0; i + 1 < route.size(); ++i) {
            const KRMapTile a = KRMapTile::coordinateToTilePosition(route[i], zoom);
            const KRMapTile b = KRMapTile::coordinateToTilePosition(route[i + 1], zoom);
            for (const auto &cell : lineCells(a.x(), a.y(), b.x(), b.y()))
                provider->highlightGrid(zoom, cell.first, cell.second, minRow, maxRow);
        }
        // A route of fewer than two points has no segment, so it gets here with no cell marked and
        // the zoom is left out of m_rows.
        if (minRow <= maxRow) {
            auto &rows = provider->m_rows[zoom];
            for (qint64 row = minRow; row <= maxRow; ++row)
                rows.insert(row);
            for (qint64 row : rows) {
                // Neighbouring segments share an end point and lineCells() leaves no gap, so the
                // rows should run on without a hole. An empty row is only logged, once per zoom,
                // and the provider is still built.
                if (provider->m_tiles[zoom][row].empty()) {
                    qCWarning(lcOfflineTasks) << "DATA INCOMPLETE";
                    break;
                }
            }
        }
    }
    // The total and the walk both depend on the finished tables, so they come after the loop over
    // the zoom levels.
    provider->setTotalTiles(provider->calculateTotalTiles());
    provider->m_walk = std::make_unique<MapTrackTileEnumerator>(provider->m_tiles, provider->m_rows, zoomLevels);
    return provider;
}

// The result has no route, tiles or walk until decodeKind() fills it.
std::shared_ptr<MapTrackDownloadTaskProvider> MapTrackDownloadTaskProvider::emptyForArchive()
{
    return std::shared_ptr<MapTrackDownloadTaskProvider>(new MapTrackDownloadTaskProvider(FromArchive{}));
}

// Steps one cell at a time along the longer axis and returns every cell the line touches, not just
// one per step, so two cells in a row never meet only at a corner. Equal end points give the
// single start cell. From (0,0) to (3,1) the result is (0,0), (1,0), (2,0), (1,1), (2,1), (3,1).
QList<std::pair<qint64, qint64>> MapTrackDownloadTaskProvider::lineCells(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    QList<std::pair<qint64, qint64>> cells;
    qint64 x = x1, y = y1;
    cells.append({x, y});
    const qint64 dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const qint64 sx = x2 - x1 < 0 ? -1 : 1, sy = y2 - y1 < 0 ? -1 : 1;
    // Doubling both distances keeps the arithmetic in whole numbers: half a cell is then dx or dy
    // itself, the value the error starts from because the line begins in the middle of a cell.
    const qint64 ddx = 2 * dx, ddy = 2 * dy;
    if (ddx >= ddy) {
        qint64 error = dx, previous = dx;
        for (qint64 i = 0; i < dx; ++i) {
            x += sx;
            error += ddy;
            if (error > ddx) {
                y += sy;
                error -= ddx;
                // Both axes moved in this step, so the sum of the old and new error tells which
                // border was crossed first. Below ddx the line entered the next column before the
                // next row, above it the reverse. In the (0,0) to (3,1) example the second step
                // has 1 + 5 = 6 = ddx: the line runs through the corner, and both side cells are
                // added.
                if (error + previous < ddx) {
                    cells.append({x, y - sy});
                } else if (error + previous > ddx) {
                    cells.append({x - sx, y});
                } else {
                    cells.append({x, y - sy});
                    cells.append({x - sx, y});
                }
            }
            cells.append({x, y});
            previous = error;
        }
    } else {
        // The same walk with the axes swapped, for lines that are steeper than they are wide.
        qint64 error = dy, previous = dy;
        for (qint64 i = 0; i < dy; ++i) {
            y += sy;
            error += ddx;
            if (error > ddy) {
                x += sx;
                error -= ddy;
                if (error + previous < ddy) {
                    cells.append({x - sx, y});
                } else if (error + previous > ddy) {
                    cells.append({x, y - sy});
                } else {
                    cells.append({x - sx, y});
                    cells.append({x, y - sy});
                }
            }
            cells.append({x, y});
            previous = error;
        }
    }
    return cells;
}

void MapTrackDownloadTaskProvider::highlightGrid(int zoom, qint64 x, qint64 y, qint64 &minRow, qint64 &maxRow)
{
    // The block is centred on the cell, so x = 5 marks columns 4 to 6. At the edge it is shifted
    // instead of cut: x = 0 marks columns 0 to 2, and rows behave alike.
    const qint64 left = std::max<qint64>(x - 1, 0);
    const qint64 top = std::max<qint64>(y - 1, 0);
    auto &level = m_tiles[zoom];
    for (qint64 row = top; row < top + 3; ++row) {
        auto &columns = level[row];
        for (qint64 column = left; column < left + 3; ++column)
            columns.insert(column);
    }
    // The caller's bounds cover the whole block, not just the cell's own row, since m_rows is
    // filled from them.
    minRow = std::min(minRow, top);
    maxRow = std::max(maxRow, top + 2);
}

quint64 MapTrackDownloadTaskProvider::calculateTotalTiles() const
{
    // Blocks of neighbouring cells overlap, but a column is held once per row, so a shared tile
    // counts once.
    quint64 total = 0;
    for (const auto &level : m_tiles)
        for (const auto &row : level.second)
            total += row.second.size();
    return total;
}

std::unique_ptr<MapTileEnumerator> MapTrackDownloadTaskProvider::allTilesEnumerator() const
{
    // A separate enumerator leaves the position of m_walk, and with it the download's progress,
    // untouched.
    return std::make_unique<MapTrackTileEnumerator>(m_tiles, m_rows);
}

// A null result means either that the walk has run out or that there is no map type.
MapDownloadTaskPtr MapTrackDownloadTaskProvider::nextTask()
{
    if (auto resumed = takeResumedTask())
        return resumed;
    if (!m_walk)
        m_walk = std::make_unique<MapTrackTileEnumerator>(m_tiles, m_rows, zoomLevels());
    while (auto tile = m_walk->nextObject()) {
        if (auto task = taskForTile(*tile, false, true))
            return task;
        // A tile that yields no task is skipped, but without a map type the loop stops at once
        // instead of using up the rest of the walk.
        if (!mapType())
            return nullptr;
    }
    return nullptr;
}

bool MapTrackDownloadTaskProvider::containsTile(const KRMapTile &tile) const
{
    // Lookups go through find() because this method is const and operator[] would add empty levels
    // and rows.
    const auto level = m_tiles.find(int(tile.zoomLevel()));
    if (level == m_tiles.end())
        return false;
    const auto row = level->second.find(tile.y());
    return row != level->second.end() && row->second.count(tile.x());
}

// The rectangle spans the route's own points, so the extra tiles around the route can reach beyond
// it. Taking the minimum and the absolute difference keeps its size from going negative.
platform::MapRect MapTrackDownloadTaskProvider::mapRect() const
{
    const platform::MapPoint a = platform::MapPointForCoordinate(m_leftTop);
    const platform::MapPoint b = platform::MapPointForCoordinate(m_rightBottom);
    return platform::MapRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void MapTrackDownloadTaskProvider::encodeKind(QVariantMap &archive) const
{
    archive.insert(QStringLiteral("leftTopLatitude"), m_leftTop.latitude);
    archive.insert(QStringLiteral("leftTopLongitude"), m_leftTop.longitude);
    archive.insert(QStringLiteral("rightBottomLatitude"), m_rightBottom.latitude);
    archive.insert(QStringLiteral("rightBottomLongitude"), m_rightBottom.longitude);
    QVariantList coordinates;
    for (const Coordinate &c : m_coordinates)
        coordinates.append(QVariantList{c.latitude, c.longitude});
    archive.insert(QStringLiteral("coordinates"), coordinates);
    // QVariantMap keys are strings, so zoom levels and rows are written as decimal text and parsed
    // back in decodeKind().
    QVariantMap tiles;
    for (const auto &level : m_tiles) {
        QVariantMap rows;
        for (const auto &row : level.second) {
            QVariantList columns;
            for (qint64 column : row.second)
                columns.append(column);
            rows.insert(QString::number(row.first), columns);
        }
        tiles.insert(QString::number(level.first), rows);
    }
    archive.insert(QStringLiteral("tileIndexSetDictionary"), tiles);
    QVariantMap rowSets;
    for (const auto &level : m_rows) {
        QVariantList rows;
        for (qint64 row : level.second)
            rows.append(row);
        rowSets.insert(QString::number(level.first), rows);
    }
    archive.insert(QStringLiteral("zoomLevelRowIndexSetDictionary"), rowSets);
    if (m_walk) {
        // The tile key is left out when the walk has no current tile.
        if (const auto current = m_walk->currentTile())
            archive.insert(QStringLiteral("currentTilePoint"), current->encode());
        archive.insert(QStringLiteral("currentZoomLevelIndex"), qint64(m_walk->currentZoomLevelIndex()));
        archive.insert(QStringLiteral("currentZoomLevel"), m_walk->currentZoomLevel());
    }
}

// Expects a provider from emptyForArchive(), because coordinates, tiles and rows are added to what
// is already there. zoomLevels() must be restored beforehand, as the walk is built from it here.
void MapTrackDownloadTaskProvider::decodeKind(const QVariantMap &archive)
{
    m_leftTop = {archive.value(QStringLiteral("leftTopLatitude")).toDouble(), archive.value(QStringLiteral("leftTopLongitude")).toDouble()};
    m_rightBottom = {archive.value(QStringLiteral("rightBottomLatitude")).toDouble(),
                     archive.value(QStringLiteral("rightBottomLongitude")).toDouble()};
    for (const QVariant &item : archive.value(QStringLiteral("coordinates")).toList()) {
        const QVariantList pair = item.toList();
        // An entry that is not a latitude and longitude pair is dropped.
        if (pair.size() == 2)
            m_coordinates.append({pair[0].toDouble(), pair[1].toDouble()});
    }
    const QVariantMap tiles = archive.value(QStringLiteral("tileIndexSetDictionary")).toMap();
    for (auto level = tiles.begin(); level != tiles.end(); ++level) {
        const QVariantMap rows = level.value().toMap();
        for (auto row = rows.begin(); row != rows.end(); ++row)
            for (const QVariant &column : row.value().toList())
                m_tiles[level.key().toInt()][row.key().toLongLong()].insert(column.toLongLong());
    }
    const QVariantMap rowSets = archive.value(QStringLiteral("zoomLevelRowIndexSetDictionary")).toMap();
    for (auto level = rowSets.begin(); level != rowSets.end(); ++level)
        for (const QVariant &row : level.value().toList())
            m_rows[level.key().toInt()].insert(row.toLongLong());
    m_resumeFromCurrentTask = true;
    // The walk is built after both tables are read, then moved to the archived level; a missing
    // index reads as 0.
    m_walk = std::make_unique<MapTrackTileEnumerator>(m_tiles, m_rows, zoomLevels());
    m_walk->prepareZoomLevelAtIndex(archive.value(QStringLiteral("currentZoomLevelIndex")).toLongLong());
}
