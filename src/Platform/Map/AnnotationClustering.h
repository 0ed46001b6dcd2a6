#pragma once

#include "Platform/Map/Annotation.h"

#include <QSet>

#include <vector>

namespace platform {

// Annotations shown as one: they fell into one grid cell (and share a group tag when the
// clustering goes by group). It sits at its members' mean map point.
class ClusterAnnotation : public Annotation
{
    Q_OBJECT
public:
    ClusterAnnotation(std::vector<AnnotationPtr> members, const QString &groupTag, QObject *parent = nullptr);

    const std::vector<AnnotationPtr> &members() const { return m_members; }
    qsizetype memberCount() const { return qsizetype(m_members.size()); }
    LocationCoordinate2D coordinate() const override { return m_coordinate; }
    QString title() const override { return QString::number(m_members.size()); }
    QString groupTag() const override { return m_groupTag; }

private:
    std::vector<AnnotationPtr> m_members;
    QString m_groupTag;
    LocationCoordinate2D m_coordinate;
};

using ClusterAnnotationPtr = std::shared_ptr<ClusterAnnotation>;

// What a clustering pass shows: annotations alone, and clusters of two or more.
struct GridClustering
{
    std::vector<AnnotationPtr> singles;
    std::vector<ClusterAnnotationPtr> clusters;
};

// Square cells of cellDegrees of latitude and longitude. Ignored annotations stay single; with
// byGroupTag, annotations of different tags never share a cluster. Members and clusters keep
// the order of the input.
GridClustering ClusterOnGrid(const std::vector<AnnotationPtr> &annotations, double cellDegrees, bool byGroupTag,
                             const QSet<const Annotation *> &ignored = {});

} // namespace platform
