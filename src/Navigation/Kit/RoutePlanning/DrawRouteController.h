#pragma once

#include "Navigation/Services/RoutePlanning/LinePointAnnotation.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QList>
#include <QPointer>

#include <memory>

class KRMapView;
class KRPolylineWrapper;
namespace platform {
class AnnotationView;
}

// A line through points the user sets one by one on a map, and its length: the distance
// measuring tool. Points are in the map's coordinates.
class DrawRouteController
{
public:
    DrawRouteController() = default;
    ~DrawRouteController();

    KRMapView *mapView() const { return m_mapView; }
    void setMapView(KRMapView *mapView) { m_mapView = mapView; }
    const QList<LinePointAnnotationPtr> &points() const { return m_points; }
    double distance() const { return m_distance; }
    std::shared_ptr<KRPolylineWrapper> polylineWrapper() const { return m_polylineWrapper; }

    void addPointWithCoordinate(const platform::LocationCoordinate2D &mapCoordinate);
    void deleteLastPoint();
    void clearPoints();
    void refreshLine();
    KorvaTrackDataPtr drawedTrackData() const;

    // The marker of a point by its own type: start, middle or end.
    static platform::AnnotationView *mapView(KRMapView *mapView, const platform::AnnotationPtr &annotation);
    static QString imageNameOfType(quint64 type);

private:
    void redrawMarker(const LinePointAnnotationPtr &point);
    static double straightDistance(const LinePointAnnotationPtr &a, const LinePointAnnotationPtr &b);

    std::shared_ptr<KRPolylineWrapper> m_polylineWrapper;
    QList<LinePointAnnotationPtr> m_points;
    std::weak_ptr<LinePointAnnotation> m_firstPoint;
    std::weak_ptr<LinePointAnnotation> m_lastPoint;
    QPointer<KRMapView> m_mapView;
    double m_distance = 0;
};
