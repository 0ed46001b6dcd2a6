/*
 * Sorts annotations into buckets keyed by grid cell and, on request, by tag, then turns each
 * bucket into a single or a cluster. The hash map only finds a bucket's position in a vector; the
 * vector keeps the buckets in first-seen order, so the result does not depend on hashing. A
 * cluster works out its coordinate once, when it is built, and does not follow members that move
 * later.
 */
#include "Platform/Map/AnnotationClustering.h"

#include <QHash>

#include <cmath>
#include <unordered_map>

namespace platform {

ClusterAnnotation::ClusterAnnotation(std::vector<AnnotationPtr> members, const QString &groupTag, QObject *parent)
    : Annotation(parent), m_members(std::move(members)), m_groupTag(groupTag)
{
    // The mean is taken over map points, not degrees. An empty member list skips the division by
    // zero and leaves the default coordinate.
    double x = 0, y = 0;
    for (const AnnotationPtr &member : m_members) {
        const MapPoint point = MapPointForCoordinate(member->coordinate());
        x += point.x;
        y += point.y;
    }
    if (!m_members.empty())
        m_coordinate = CoordinateForMapPoint({x / double(m_members.size()), y / double(m_members.size())});
}

GridClustering ClusterOnGrid(const std::vector<AnnotationPtr> &annotations, double cellDegrees, bool byGroupTag,
                             const QSet<const Annotation *> &ignored)
{
    GridClustering result;
    // The negated comparison also catches NaN, which a plain <= 0 test would let through.
    if (!(cellDegrees > 0) || !std::isfinite(cellDegrees)) {
        for (const AnnotationPtr &annotation : annotations)
            if (annotation)
                result.singles.push_back(annotation);
        return result;
    }
    struct CellKey
    {
        QString tag;
        qint64 x = 0;
        qint64 y = 0;
        bool operator==(const CellKey &) const = default;
    };
    struct CellHash
    {
        size_t operator()(const CellKey &key) const { return qHashMulti(0, key.tag, key.x, key.y); }
    };
    std::unordered_map<CellKey, size_t, CellHash> cellOf;
    std::vector<std::pair<QString, std::vector<AnnotationPtr>>> cells;
    for (const AnnotationPtr &annotation : annotations) {
        if (!annotation)
            continue;
        const LocationCoordinate2D c = annotation->coordinate();
        // These go out at once, so they precede the singles that come from one-member cells.
        if (ignored.contains(annotation.get()) || !c.isValid()) {
            result.singles.push_back(annotation);
            continue;
        }
        const QString tag = byGroupTag ? annotation->groupTag() : QString();
        // The shifts make indices start at 0: with 10-degree cells, longitude 13.4 and latitude
        // 52.5 give floor(19.34) = 19 and floor(14.25) = 14.
        const CellKey key{tag, qint64(std::floor((c.longitude + 180.0) / cellDegrees)),
                          qint64(std::floor((c.latitude + 90.0) / cellDegrees))};
        const auto found = cellOf.find(key);
        if (found == cellOf.end()) {
            cellOf.emplace(key, cells.size());
            cells.push_back({tag, {annotation}});
        } else {
            cells[found->second].second.push_back(annotation);
        }
    }
    for (auto &[tag, members] : cells) {
        if (members.size() == 1)
            result.singles.push_back(members.front());
        else
            result.clusters.push_back(std::make_shared<ClusterAnnotation>(std::move(members), tag));
    }
    return result;
}

} // namespace platform
