/*
 * Keeps two tables in step: one from annotation to its entry, which owns it and caches its map
 * point and cell, and one from cell number to the annotations in that cell. Lookups go by the
 * cached point, so an annotation that moved is found at its old place until update() is called for
 * it. A rect query picks candidate cells first and then tests each cached point exactly.
 */
#include "Platform/Map/AnnotationIndex.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr qint64 kCells = qint64(1) << AnnotationIndex::kCellLevel;
constexpr double kCellEdge = kMapWorldEdge / double(kCells);

// Clamping puts a value on or past the world's edge into the border cell: the far edge itself
// would otherwise give index 16384, one beyond the last.
qint64 cellIndex(double value)
{
    return std::clamp<qint64>(qint64(std::floor(value / kCellEdge)), 0, kCells - 1);
}
} // namespace

// Numbers cells row by row: column 3 of row 2 is 2 * 16384 + 3 = 32771. The wide-rect branch of
// annotationsInMapRect() undoes this with % and /.
quint64 AnnotationIndex::cellOf(const MapPoint &point)
{
    return quint64(cellIndex(point.y)) * quint64(kCells) + quint64(cellIndex(point.x));
}

void AnnotationIndex::insert(const AnnotationPtr &annotation)
{
    // A second insert of the same annotation changes nothing, not even its cached point.
    if (!annotation || m_entries.contains(annotation.get()))
        return;
    Entry entry{annotation, MapPointForCoordinate(annotation->coordinate()), 0};
    entry.cell = cellOf(entry.point);
    m_cells[entry.cell].push_back(annotation.get());
    m_entries.insert(annotation.get(), std::move(entry));
}

void AnnotationIndex::remove(const Annotation *annotation)
{
    const auto it = m_entries.find(annotation);
    if (it == m_entries.end())
        return;
    auto cell = m_cells.find(it->cell);
    if (cell != m_cells.end()) {
        // Emptied cells are dropped so that the size of m_cells is the number of occupied cells,
        // which the rect query relies on to choose its path.
        std::erase(*cell, annotation);
        if (cell->empty())
            m_cells.erase(cell);
    }
    m_entries.erase(it);
}

void AnnotationIndex::update(const Annotation *annotation)
{
    const auto it = m_entries.find(annotation);
    if (it == m_entries.end())
        return;
    // The entry may hold the last reference, so this copy keeps the annotation alive between
    // remove() and insert().
    const AnnotationPtr kept = it->annotation;
    remove(annotation);
    insert(kept);
}

void AnnotationIndex::clear()
{
    m_entries.clear();
    m_cells.clear();
}

MapPoint AnnotationIndex::mapPointOf(const Annotation *annotation) const
{
    // An unknown annotation yields a default MapPoint; use contains() to tell the two apart.
    const auto it = m_entries.constFind(annotation);
    return it == m_entries.constEnd() ? MapPoint{} : it->point;
}

std::vector<AnnotationPtr> AnnotationIndex::all() const
{
    std::vector<AnnotationPtr> out;
    out.reserve(size_t(m_entries.size()));
    for (const Entry &entry : m_entries)
        out.push_back(entry.annotation);
    return out;
}

std::vector<AnnotationPtr> AnnotationIndex::annotationsInMapRect(const MapRect &rect) const
{
    std::vector<AnnotationPtr> out;
    if (rect.isEmpty() || m_entries.isEmpty())
        return out;
    const qint64 x0 = cellIndex(rect.minX()), x1 = cellIndex(rect.maxX());
    const qint64 y0 = cellIndex(rect.minY()), y1 = cellIndex(rect.maxY());
    const auto take = [&](const std::vector<const Annotation *> &cell) {
        for (const Annotation *annotation : cell) {
            const Entry &entry = m_entries[annotation];
            // Cells on the rim reach beyond the rect, so each point is still tested.
            if (rect.contains(entry.point))
                out.push_back(entry.annotation);
        }
    };
    // Visits whichever is fewer. A rect over the whole world spans 16384 * 16384 cells, about 268
    // million, while 500 occupied ones are quickly walked.
    const double cellsInRect = double(x1 - x0 + 1) * double(y1 - y0 + 1);
    if (cellsInRect > double(m_cells.size())) {
        // A wide rect: fewer occupied cells than cells to visit.
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
            const qint64 x = qint64(it.key() % quint64(kCells)), y = qint64(it.key() / quint64(kCells));
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                take(it.value());
        }
        return out;
    }
    for (qint64 y = y0; y <= y1; ++y) {
        for (qint64 x = x0; x <= x1; ++x) {
            const auto it = m_cells.constFind(quint64(y) * quint64(kCells) + quint64(x));
            if (it != m_cells.constEnd())
                take(it.value());
        }
    }
    return out;
}

} // namespace platform
