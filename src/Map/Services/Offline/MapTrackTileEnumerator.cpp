/*
 * Hands out the tiles of a zoom level, row and column map one at a time, keeping its place as the
 * tile last given and the index of its level. nextObject tries the next column, then the next row,
 * then the next level, where prepareZoomLevelAtIndex clears the current tile and picks a level
 * that has tiles. The constructors already prepare the first such level, so a walk can begin at
 * once.
 */
#include "Map/Services/Offline/MapTrackTileEnumerator.h"

namespace {
QList<int> keysOf(const TileIndexSetDictionary &tiles)
{
    QList<int> keys;
    for (const auto &entry : tiles)
        keys.append(entry.first);
    return keys;
}
} // namespace

MapTrackTileEnumerator::MapTrackTileEnumerator(const TileIndexSetDictionary &tiles,
                                               const ZoomLevelRowIndexSetDictionary &rows)
    : MapTrackTileEnumerator(tiles, rows, keysOf(tiles))
{
}

MapTrackTileEnumerator::MapTrackTileEnumerator(const TileIndexSetDictionary &tiles,
                                               const ZoomLevelRowIndexSetDictionary &rows, const QList<int> &zoomLevels)
    : m_tiles(tiles)
    , m_rows(rows)
    , m_zoomLevels(zoomLevels)
{
    prepareZoomLevelAtIndex(0);
}

bool MapTrackTileEnumerator::levelHasTiles(qsizetype index) const
{
    const auto level = m_tiles.find(m_zoomLevels.at(index));
    if (level == m_tiles.end())
        return false;
    for (const auto &row : level->second) {
        if (!row.second.empty())
            return true;
    }
    return false;
}

const std::set<qint64> *MapTrackTileEnumerator::columnsOf(qint64 row) const
{
    const auto level = m_tiles.find(m_zoomLevel);
    if (level == m_tiles.end())
        return nullptr;
    const auto found = level->second.find(row);
    // A missing row and an empty one both give null, so a caller may read begin() of any set it
    // gets.
    return found == level->second.end() || found->second.empty() ? nullptr : &found->second;
}

// Levels without tiles are skipped here because nextObject relies on it: it looks the level up
// with at() and then reads m_current unchecked. An index outside the list, negative included, ends
// the walk, and a later call with a usable index starts it again.
void MapTrackTileEnumerator::prepareZoomLevelAtIndex(qsizetype index)
{
    m_current.reset();
    while (index >= 0 && index < m_zoomLevels.size() && !levelHasTiles(index))
        ++index;
    if (index < 0 || index >= m_zoomLevels.size()) {
        m_finished = true;
        return;
    }
    m_finished = false;
    m_zoomIndex = index;
    m_zoomLevel = m_zoomLevels.at(index);
}

std::optional<KRMapTile> MapTrackTileEnumerator::nextObject()
{
    // If row 5 holds columns 3 and 4 and row 6 holds column 9, the calls give x-y 3-5, 4-5 and 9-6
    // before the next level is tried.
    while (!m_finished) {
        if (!m_current) {
            const auto &rows = m_tiles.at(m_zoomLevel);
            for (const auto &row : rows) {
                if (!row.second.empty()) {
                    m_current = KRMapTile(*row.second.begin(), row.first, m_zoomLevel);
                    return m_current;
                }
            }
        }
        if (const auto *columns = columnsOf(m_current->y())) {
            const auto next = columns->upper_bound(m_current->x());
            if (next != columns->end()) {
                m_current->setX(*next);
                return m_current;
            }
        }
        const auto rowSet = m_rows.find(m_zoomLevel);
        if (rowSet != m_rows.end()) {
            bool moved = false;
            // The row set may name rows that hold no tiles, so the search goes on until columnsOf
            // finds one.
            for (auto row = rowSet->second.upper_bound(m_current->y()); row != rowSet->second.end(); ++row) {
                if (const auto *columns = columnsOf(*row)) {
                    m_current = KRMapTile(*columns->begin(), *row, m_zoomLevel);
                    moved = true;
                    break;
                }
            }
            if (moved)
                return m_current;
        }
        prepareZoomLevelAtIndex(m_zoomIndex + 1);
    }
    return std::nullopt;
}
