/*
 * Supplies the markers of a route's nodes: picks a picture by node type, and reuses a view from
 * the map's pool where one is free, otherwise creating one.
 */
#include "Map/Screens/AnnotationUtility.h"

#include "Map/Screens/MapScreenImages.h"
#include "Map/View/KRMapView.h"
#include "Platform/Map/AnnotationView.h"

QImage AnnotationUtility::imageForNodeType(RouteAnnotation::NodeType type)
{
    switch (type) {
    case RouteAnnotation::Start:
        return MapScreenImages::imageNamed(QStringLiteral("map_start_img.png"));
    case RouteAnnotation::End:
        return MapScreenImages::imageNamed(QStringLiteral("map_end_img.png"));
    case RouteAnnotation::Bus:
        return MapScreenImages::imageNamed(QStringLiteral("route_bus.png"));
    case RouteAnnotation::Rail:
        return MapScreenImages::imageNamed(QStringLiteral("route_rail.png"));
    case RouteAnnotation::Waypoint:
        break;
    }
    // Waypoints, and any value outside the cases above, get the middle-stop picture.
    return MapScreenImages::imageNamed(QStringLiteral("anno_middle.png"));
}

platform::AnnotationView *AnnotationUtility::getRouteAnnotationView(KRMapView *mapView,
                                                                   const RouteAnnotationPtr &annotation)
{
    // Callers must be ready for null when map or annotation is missing.
    if (!mapView || !annotation)
        return nullptr;
    platform::AnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(kRouteReuseIdentifier);
    if (view)
        view->setAnnotation(annotation);
    else
        view = new platform::AnnotationView(annotation, kRouteReuseIdentifier);
    // Picture and offset are set on reused views too, since the view may last have served another
    // node type.
    view->setImage(imageForNodeType(annotation->type()));
    // Start and end pins stand on the point; stops sit centred on it.
    const bool pin = annotation->type() == RouteAnnotation::Start || annotation->type() == RouteAnnotation::End;
    // Negative y is up: a pin's centre sits 15 above the point, so its lower end marks the place.
    view->setCenterOffset(QPointF(0, pin ? -15 : 0));
    return view;
}
