#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// Something shown at one place on a map: a point, a member's position, a cluster. The map
// reads the coordinate when it places the annotation and again when the annotation says that
// it moved.
class Annotation : public QObject
{
    Q_OBJECT
public:
    explicit Annotation(QObject *parent = nullptr);
    ~Annotation() override;

    virtual LocationCoordinate2D coordinate() const = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
    // Annotations of one tag may be clustered together; an empty tag is a group of its own.
    virtual QString groupTag() const { return {}; }

signals:
    // Subclasses emit it after their coordinate changed; the map moves the annotation's view.
    void coordinateChanged();
};

using AnnotationPtr = std::shared_ptr<Annotation>;

// An annotation whose place and texts are set from outside.
class PointAnnotation : public Annotation
{
    Q_OBJECT
public:
    explicit PointAnnotation(const LocationCoordinate2D &coordinate = {}, const QString &title = {},
                             const QString &subtitle = {}, QObject *parent = nullptr);

    LocationCoordinate2D coordinate() const override { return m_coordinate; }
    void setCoordinate(const LocationCoordinate2D &coordinate);
    QString title() const override { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString subtitle() const override { return m_subtitle; }
    void setSubtitle(const QString &subtitle) { m_subtitle = subtitle; }
    QString groupTag() const override { return m_groupTag; }
    void setGroupTag(const QString &tag) { m_groupTag = tag; }

private:
    LocationCoordinate2D m_coordinate;
    QString m_title;
    QString m_subtitle;
    QString m_groupTag;
};

} // namespace platform
