#pragma once

#include "Navigation/Services/RoutePlanning/LinePointAnnotation.h"
#include "Platform/Map/Annotation.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QList>

#include <memory>

class KRMapView;
class KRPolylineWrapper;
namespace platform {
class AnnotationView;
}

// What the two line drawing tools do alike with the points the user has set on the map.
namespace drawn_line {

// Takes the old line off the map and puts one through the points in its place.
std::shared_ptr<KRPolylineWrapper> redraw(KRMapView *mapView, const std::shared_ptr<KRPolylineWrapper> &old,
                                          const QList<LinePointAnnotationPtr> &points);
// The drawn line as a track of its own, named after the time it is saved; the points are
// turned from the map's coordinate system to GPS.
KorvaTrackDataPtr trackData(const QList<LinePointAnnotationPtr> &points, double distance, quint32 coordinateSystem);
// A point's view, reused from the map's queue when there is one; null without a map.
platform::AnnotationView *pointView(KRMapView *mapView, const platform::AnnotationPtr &annotation);

} // namespace drawn_line
