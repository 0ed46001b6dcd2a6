/*
 * Holds a list of clusterable annotations and puts on the map either those annotations or clusters
 * standing for them. A change to the members, their coordinates or the ignore set marks the
 * clusters stale. The next settled camera, or a direct call of updateClusters, then runs the grid
 * pass and hands its result to show, which takes away what is no longer wanted. For that to work
 * m_shown has to list what this class has put on the map.
 */
#include "Platform/Map/ClusteringMapView.h"

#include <algorithm>
#include <cmath>

namespace platform {

ClusteringMapView::ClusteringMapView(QWidget *parent) : MapViewBase(parent) {}

void ClusteringMapView::addClusterableAnnotations(const std::vector<AnnotationPtr> &annotations, bool reclusterNow)
{
    std::vector<AnnotationPtr> added;
    for (const AnnotationPtr &annotation : annotations) {
        // The set also catches an annotation that comes twice in one call, so each member is
        // listed and connected once.
        if (!annotation || m_memberSet.contains(annotation.get()))
            continue;
        m_members.push_back(annotation);
        m_memberSet.insert(annotation.get());
        connect(annotation.get(), &Annotation::coordinateChanged, &m_memberWatch, [this] { m_stale = true; });
        added.push_back(annotation);
    }
    if (!added.empty())
        m_stale = true;
    if (reclusterNow) {
        updateClusters();
        return;
    }
    // Until the next pass the newcomers stand alone. Listing them in m_shown lets show remove them
    // once a cluster takes them in.
    addAnnotations(added);
    m_shown.insert(m_shown.end(), added.begin(), added.end());
}

void ClusteringMapView::removeClusterableAnnotations(const std::vector<AnnotationPtr> &annotations)
{
    QSet<const Annotation *> removed;
    for (const AnnotationPtr &annotation : annotations) {
        if (!annotation || !m_memberSet.contains(annotation.get()))
            continue;
        m_memberSet.remove(annotation.get());
        // The sets hold bare pointers, so an entry left behind could match another annotation
        // created later at the same address.
        m_ignored.remove(annotation.get());
        disconnect(annotation.get(), &Annotation::coordinateChanged, &m_memberWatch, nullptr);
        removed.insert(annotation.get());
    }
    if (removed.isEmpty())
        return;
    std::erase_if(m_members, [&](const AnnotationPtr &annotation) { return removed.contains(annotation.get()); });
    updateClusters();
}

void ClusteringMapView::removeAllClusterableAnnotations()
{
    for (const AnnotationPtr &annotation : m_members)
        disconnect(annotation.get(), &Annotation::coordinateChanged, &m_memberWatch, nullptr);
    m_stale = true;
    m_members.clear();
    m_memberSet.clear();
    m_ignored.clear();
    m_clusters.clear();
    show({});
}

void ClusteringMapView::addIgnoredAnnotations(const std::vector<AnnotationPtr> &annotations)
{
    for (const AnnotationPtr &annotation : annotations)
        if (annotation)
            m_ignored.insert(annotation.get());
    m_stale = true;
}

void ClusteringMapView::removeIgnoredAnnotations(const std::vector<AnnotationPtr> &annotations)
{
    for (const AnnotationPtr &annotation : annotations)
        if (annotation)
            m_ignored.remove(annotation.get());
    m_stale = true;
}

QByteArray ClusteringMapView::clusterKey(const ClusterAnnotation &cluster)
{
    std::vector<quintptr> members;
    members.reserve(cluster.members().size());
    for (const AnnotationPtr &member : cluster.members())
        members.push_back(quintptr(member.get()));
    // Sorted addresses make the key independent of the order in which the pass lists the members:
    // {B, A} and {A, B} find the same cluster.
    std::sort(members.begin(), members.end());
    QByteArray key = cluster.groupTag().toUtf8();
    key.append('\0');
    key.append(reinterpret_cast<const char *>(members.data()), qsizetype(members.size() * sizeof(quintptr)));
    return key;
}

void ClusteringMapView::updateClusters()
{
    // The cell edge is in degrees: at a size of 0.1 a visible span of 40 degrees gives cells of 4
    // degrees.
    const double cell = m_clusterSize * region().span.longitudeDelta;
    GridClustering pass = ClusterOnGrid(m_members, cell, m_byGroup, m_ignored);
    std::vector<AnnotationPtr> wanted = std::move(pass.singles);
    // A cluster with the same members as before keeps its object, and so its view.
    QHash<QByteArray, ClusterAnnotationPtr> clusters;
    for (ClusterAnnotationPtr &cluster : pass.clusters) {
        const QByteArray key = clusterKey(*cluster);
        if (const ClusterAnnotationPtr kept = m_clusters.value(key))
            cluster = kept;
        clusters.insert(key, cluster);
        wanted.push_back(cluster);
    }
    m_clusters = std::move(clusters);
    m_clusteredCell = cell;
    m_stale = false;
    show(wanted);
}

void ClusteringMapView::show(const std::vector<AnnotationPtr> &wanted)
{
    const QSet<Annotation *> next = [&] {
        QSet<Annotation *> set;
        for (const AnnotationPtr &annotation : wanted)
            set.insert(annotation.get());
        return set;
    }();
    std::vector<AnnotationPtr> gone;
    for (const AnnotationPtr &annotation : m_shown)
        if (!next.contains(annotation.get()))
            gone.push_back(annotation);
    // Built against the old m_shown, so that list is replaced last. Annotations that stay are not
    // removed, which leaves them on the map throughout.
    removeAnnotations(gone);
    addAnnotations(wanted);
    m_shown = wanted;
}

std::vector<ClusterAnnotationPtr> ClusteringMapView::clusters() const
{
    std::vector<ClusterAnnotationPtr> out;
    for (const ClusterAnnotationPtr &cluster : m_clusters)
        out.push_back(cluster);
    return out;
}

void ClusteringMapView::regionDidSettle()
{
    if (m_members.empty())
        return;
    // The span comes from two converted corners: a pan moves it by rounding only.
    const double cell = m_clusterSize * region().span.longitudeDelta;
    // For a cell of 4 degrees the tolerance is 4e-9 degrees. The negated test also counts a cell
    // that is not a number as changed.
    if (m_stale || !(std::abs(cell - m_clusteredCell) <= 1e-9 * std::abs(cell)))
        updateClusters();
}

} // namespace platform
