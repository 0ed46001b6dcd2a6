/*
 * Turns a list of points set on the map into a map line, a storable track and the small views that
 * mark the points. The functions keep no state: the caller holds the line redraw returns and
 * passes it back as old next time, so that it can be taken off the map.
 */
#include "Navigation/Screens/RoutePlanning/DrawnLine.h"

#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Kit/View/KRMapView.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/AnnotationView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackSegment.h"

namespace drawn_line {

std::shared_ptr<KRPolylineWrapper> redraw(KRMapView *mapView, const std::shared_ptr<KRPolylineWrapper> &old,
                                          const QList<LinePointAnnotationPtr> &points)
{
    // The annotations hold map coordinates, so they are projected straight to map points without a
    // turn to GPS.
    std::vector<platform::MapPoint> mapPoints;
    mapPoints.reserve(size_t(points.size()));
    for (const auto &point : points)
        mapPoints.push_back(platform::MapPointForCoordinate(point->coordinate()));
    if (mapView && old)
        mapView->removeOverlay(old->sharedPolyline());
    // The line is built even without a map, so the caller gets a wrapper to keep either way.
    auto line = std::shared_ptr<KRPolylineWrapper>(KRPolylineWrapper::polylineWithPoints(mapPoints));
    if (mapView)
        mapView->addOverlay(line->sharedPolyline());
    return line;
}

KorvaTrackDataPtr trackData(const QList<LinePointAnnotationPtr> &points, double distance, quint32 coordinateSystem)
{
    auto info = KorvaTrackInfo::create();
    info->setTrackName(KRLocalizedString(QStringLiteral("手绘轨迹%@"))
                           .replace(QStringLiteral("%@"), platform::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    // Matches the single segment built below, which holds one record for each point.
    info->setPointNum(quint64(points.size()));
    info->setSourceType(1);
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setTotalMileage(distance);
    info->setTrackType(7);
    QList<TrackPointRecord> records;
    records.reserve(points.size());
    for (const auto &point : points) {
        // Tracks are kept in GPS, so coordinateSystem must be the one of the map the points were
        // set on.
        const platform::LocationCoordinate2D gps = guidance::toGps(point->coordinate(), coordinateSystem);
        TrackPointRecord r;
        r.latitude = gps.latitude;
        r.longitude = gps.longitude;
        records.append(r);
    }
    TrackSegmentList segments;
    segments.append(TrackSegment(records.constData(), quint64(records.size())));
    return KorvaTrackData::create(segments, TrackPointDataList(), info);
}

platform::AnnotationView *pointView(KRMapView *mapView, const platform::AnnotationPtr &annotation)
{
    if (!mapView)
        return nullptr;
    const QString identifier = QStringLiteral("LineAnnotationViewIdentifier");
    platform::AnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(identifier);
    if (view) {
        // A view from the queue still stands for the point it showed before, so it must be given
        // the new one.
        view->setAnnotation(annotation);
    } else {
        view = new platform::AnnotationView(annotation, identifier);
        view->resize(10, 10);
    }
    return view;
}

} // namespace drawn_line
