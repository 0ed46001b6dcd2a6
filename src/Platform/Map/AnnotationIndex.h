#pragma once

#include "Platform/Map/Annotation.h"

#include <QHash>

#include <vector>

namespace platform {

// Annotations by map point in a uniform grid, so that finding the ones inside a rect costs
// what the rect holds rather than what the map holds. Main thread only.
class AnnotationIndex
{
public:
    // 2^14 cells along each axis: a cell spans 256 points at zoom level 14.
    static constexpr int kCellLevel = 14;

    void insert(const AnnotationPtr &annotation);
    void remove(const Annotation *annotation);
    // Reads the annotation's coordinate again.
    void update(const Annotation *annotation);
    void clear();

    bool contains(const Annotation *annotation) const { return m_entries.contains(annotation); }
    qsizetype size() const { return m_entries.size(); }
    MapPoint mapPointOf(const Annotation *annotation) const;
    std::vector<AnnotationPtr> all() const;
    // In insertion order of the cells' contents, not sorted.
    std::vector<AnnotationPtr> annotationsInMapRect(const MapRect &rect) const;

private:
    struct Entry
    {
        AnnotationPtr annotation;
        MapPoint point;
        quint64 cell = 0;
    };
    static quint64 cellOf(const MapPoint &point);

    QHash<const Annotation *, Entry> m_entries;
    QHash<quint64, std::vector<const Annotation *>> m_cells;
};

} // namespace platform
