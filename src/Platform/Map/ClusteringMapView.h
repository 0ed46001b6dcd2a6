#pragma once

#include "Platform/Map/AnnotationClustering.h"
#include "Platform/Map/MapViewBase.h"

#include <QHash>
#include <QObject>
#include <QSet>

namespace platform {

// A map that gathers nearby annotations into cluster annotations after every settled camera:
// grid cells whose edge is clusterSize of the visible longitude span, by group tag unless
// told otherwise. Annotations in the ignore set are always shown one by one. Annotations
// added through MapViewBase::addAnnotation bypass clustering altogether.
class ClusteringMapView : public MapViewBase
{
    Q_OBJECT
public:
    static constexpr double kDefaultClusterSize = 0.1;

    explicit ClusteringMapView(QWidget *parent = nullptr);

    bool clusterByGroup() const { return m_byGroup; }
    void setClusterByGroup(bool byGroup) { m_byGroup = byGroup; m_stale = true; }
    double clusterSize() const { return m_clusterSize; }
    void setClusterSize(double fraction) { m_clusterSize = fraction; m_stale = true; }

    // reclusterNow: the clusters are computed at once; otherwise the annotations show as they
    // are until the next pass.
    void addClusterableAnnotations(const std::vector<AnnotationPtr> &annotations, bool reclusterNow);
    void removeClusterableAnnotations(const std::vector<AnnotationPtr> &annotations);
    void removeAllClusterableAnnotations();
    const std::vector<AnnotationPtr> &clusterableAnnotations() const { return m_members; }

    void addIgnoredAnnotations(const std::vector<AnnotationPtr> &annotations);
    void removeIgnoredAnnotations(const std::vector<AnnotationPtr> &annotations);
    void clearIgnoredAnnotations() { m_ignored.clear(); m_stale = true; }
    bool isIgnored(const Annotation *annotation) const { return m_ignored.contains(annotation); }

    // A clustering pass now, whatever changed.
    void updateClusters();
    std::vector<ClusterAnnotationPtr> clusters() const;

protected:
    void regionDidSettle() override;

private:
    static QByteArray clusterKey(const ClusterAnnotation &cluster);
    void show(const std::vector<AnnotationPtr> &wanted);

    std::vector<AnnotationPtr> m_members;
    QSet<const Annotation *> m_memberSet;
    QSet<const Annotation *> m_ignored;
    std::vector<AnnotationPtr> m_shown;
    QHash<QByteArray, ClusterAnnotationPtr> m_clusters;
    bool m_byGroup = true;
    double m_clusterSize = kDefaultClusterSize;
    // Cells lie on a fixed grid, so a pan at one zoom gives the same clusters: a settled
    // camera clusters again only for another cell size or after the members changed.
    double m_clusteredCell = -1;
    bool m_stale = true;
    QObject m_memberWatch; // hears members move, apart from the map's own connections
};

} // namespace platform
