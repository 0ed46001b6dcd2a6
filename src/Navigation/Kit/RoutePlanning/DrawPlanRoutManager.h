#pragma once

#include "Map/Services/BaseMap/RouteAnnotation.h"
#include "Navigation/Services/RoutePlanning/LinePointAnnotation.h"
#include "Navigation/Services/RouteSearch/KRRouteSearch.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QList>
#include <QPointer>

#include <memory>

class KRMapView;
class KRPolylineWrapper;
class TrackPolyline;
namespace platform {
class AnnotationView;
class ViewController;
}

inline const QString kShouhuiRouteSearchSuccessNotification = QStringLiteral("ShouhuiRouteSearchSuccessNotification");
inline const QString kWalkingRouteSearchSuccessNotification = QStringLiteral("WalkingRouteSearchSuccessNotification");
inline const QString kDrivingRouteSearchSuccessNotification = QStringLiteral("DrivingRouteSearchSuccessNotification");

// Builds a route on a map from segments, each a hand-drawn point joined by a straight line or
// a walking or driving leg planned by the route service from the end so far; keeps its
// length, its lines and markers, undoes the newest segment and turns the route into a track.
class DrawPlanRoutManager : public KRRouteSearchDelegate
{
public:
    DrawPlanRoutManager();
    ~DrawPlanRoutManager() override;

    KRMapView *mapView() const { return m_mapView; }
    void setMapView(KRMapView *mapView);
    platform::ViewController *viewCTr() const { return m_viewCTr; }
    void setViewCTr(platform::ViewController *host) { m_viewCTr = host; }
    // The end of the route so far, WGS-84; (0, 0) while there is none.
    platform::LocationCoordinate2D lastCoordinate() const { return m_lastCoordinate; }
    void setLastCoordinate(const platform::LocationCoordinate2D &coordinate) { m_lastCoordinate = coordinate; }
    const QList<LinePointAnnotationPtr> &points() const { return m_points; }
    QList<QList<LinePointAnnotationPtr>> &segPointArray() { return m_segPointArray; }
    double distance() const { return m_distance; }
    const QList<std::shared_ptr<TrackPolyline>> &trackLineArray() const { return m_trackLineArray; }
    const QList<platform::AnnotationPtr> &annotationArray() const { return m_annotationArray; }
    KRRouteSearch &routesearch() { return *m_routesearch; }

    // A hand-drawn point in the map's coordinates; the caller then sets lastCoordinate.
    void addShouhuiPointWithCoordinate(const platform::LocationCoordinate2D &mapCoordinate);
    void addWalkingGuihuaRoutWithnextCoordinate(const platform::LocationCoordinate2D &gps);
    void addDrivingGuihuaRoutWithnextCoordinate(const platform::LocationCoordinate2D &gps);
    void onGetWalkingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                 const std::optional<KRError> &error) override;
    void onGetDrivingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                 const std::optional<KRError> &error) override;
    void deleteLastPoint();
    void clearPoints();
    void refreshLine();
    KorvaTrackDataPtr drawedTrackData() const;

    static platform::AnnotationView *mapView(KRMapView *mapView, const platform::AnnotationPtr &annotation, quint64 pointType);

private:
    struct Leg
    {
        QList<RouteAnnotationPtr> stepMarkers;
        std::shared_ptr<TrackPolyline> line; // none for the first point
        double addedDistance = 0;            // what undo takes off again
    };
    // Asks the planner for the leg from the last point to gps, walking or driving alike.
    template <class Option>
    void planLeg(const platform::LocationCoordinate2D &gps, bool (KRRouteSearch::*search)(const Option &));
    void joinLeg(const KRRouteSearchResultPtr &result, const std::optional<KRError> &error, const QString &notification);
    void showMessage(const QString &text) const;
    void resetAll();
    quint32 coordinateSystem() const;
    double straightDistance(const LinePointAnnotationPtr &a, const LinePointAnnotationPtr &b) const;
    std::shared_ptr<TrackPolyline> lineThrough(const QList<TrackPointRecord> &records, const QColor &colour) const;

    std::unique_ptr<KRRouteSearch> m_routesearch;
    QList<TrackPointRecord> m_pointsData;
    QList<std::shared_ptr<TrackPolyline>> m_trackLineArray;
    QList<platform::AnnotationPtr> m_annotationArray;
    std::shared_ptr<KRPolylineWrapper> m_polylineWrapper;
    QList<LinePointAnnotationPtr> m_points;
    std::weak_ptr<LinePointAnnotation> m_firstPoint;
    std::weak_ptr<LinePointAnnotation> m_lastPoint;
    QList<QList<LinePointAnnotationPtr>> m_segPointArray;
    QList<Leg> m_legs; // one per segment, beside segPointArray
    QPointer<KRMapView> m_mapView;
    double m_distance = 0;
    QPointer<platform::ViewController> m_viewCTr;
    platform::LocationCoordinate2D m_lastCoordinate{0, 0};
    // Where the leg being planned was asked to end (WGS-84).
    std::optional<platform::LocationCoordinate2D> m_pendingTarget;
};
