#pragma once

#include "Map/Services/Overlays/KRPolyline.h"

#include <memory>
#include <vector>

// Points a screen may rewrite (a coordinate conversion) and the line the map really shows,
// made anew from them by setOverlayNeedsUpdate. A rebuild announces the old and the new line
// through polylineReplaced, so that a map showing the old one takes it off and shows the new
// one instead of leaving a stale line behind; the wrapper drops the old line afterwards.
class KRPolylineWrapper : public platform::MultiPoint
{
    Q_OBJECT
public:
    explicit KRPolylineWrapper(std::vector<platform::MapPoint> points = {}, QObject *parent = nullptr);
    ~KRPolylineWrapper() override;

    static KRPolylineWrapper *polylineWithPoints(const std::vector<platform::MapPoint> &points);
    static KRPolylineWrapper *polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates);

    // Replaces the points; the shown line changes at the next setOverlayNeedsUpdate.
    void setPoints(std::vector<platform::MapPoint> points);
    // Keeps the first count points (a count beyond them changes nothing).
    void setPointCount(qsizetype count);

    // The line the map shows; sharedPolyline lets a map keep it past a rebuild.
    KRPolyline *polyline() const { return m_polyline.get(); }
    std::shared_ptr<KRPolyline> sharedPolyline() const { return m_polyline; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag);

    void setOverlayNeedsUpdate();

signals:
    void polylineReplaced(KRPolyline *oldLine, KRPolyline *newLine);

protected:
    // The kind of line a rebuild makes; it is given the wrapper's tag afterwards.
    virtual std::shared_ptr<KRPolyline> makePolyline(std::vector<platform::MapPoint> points) const;
    virtual void configurePolyline(KRPolyline &line) const;

    // For the constructors of subclasses, whose own kind of line a virtual call from the
    // base constructor would not make.
    struct NoBuild
    {
    };
    KRPolylineWrapper(NoBuild, std::vector<platform::MapPoint> points, QObject *parent);

private:
    std::shared_ptr<KRPolyline> m_polyline;
    qint64 m_tag = 0;
};

// A wrapper whose lines carry direction arrows, reversed when asked.
class KRArrowPolylineWrapper : public KRPolylineWrapper
{
    Q_OBJECT
public:
    explicit KRArrowPolylineWrapper(std::vector<platform::MapPoint> points = {}, QObject *parent = nullptr);
    ~KRArrowPolylineWrapper() override;

    static KRArrowPolylineWrapper *polylineWithPoints(const std::vector<platform::MapPoint> &points);
    static KRArrowPolylineWrapper *polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates);

    KRArrowPolyline *arrowPolyline() const { return static_cast<KRArrowPolyline *>(polyline()); }
    bool reverse() const { return m_reverse; }
    // Also turns the arrows of the line shown now.
    void setReverse(bool reverse);

protected:
    std::shared_ptr<KRPolyline> makePolyline(std::vector<platform::MapPoint> points) const override;
    void configurePolyline(KRPolyline &line) const override;

private:
    bool m_reverse = false;
};
