#include "Map/Kit/MapScreen/AnnotationUtility.h"

#include "Controls/Icons/Icons.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Map/AnnotationView.h"

QImage AnnotationUtility::imageForNodeType(RouteAnnotation::NodeType type)
{
    switch (type) {
    case RouteAnnotation::Start:
        return Icons::image(IconId::MapMarkStart, 34);
    case RouteAnnotation::End:
        return Icons::image(IconId::MapMarkEnd, 34);
    case RouteAnnotation::Bus:
        return Icons::image(IconId::RouteBus, 24);
    case RouteAnnotation::Rail:
        return Icons::image(IconId::RouteRail, 24);
    case RouteAnnotation::Waypoint:
        break;
    }
    return Icons::image(IconId::MapMarkMiddle, 30);
}

platform::AnnotationView *AnnotationUtility::getRouteAnnotationView(KRMapView *mapView,
                                                                   const RouteAnnotationPtr &annotation)
{
    if (!mapView || !annotation)
        return nullptr;
    platform::AnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(kRouteReuseIdentifier);
    if (view)
        view->setAnnotation(annotation);
    else
        view = new platform::AnnotationView(annotation, kRouteReuseIdentifier);
    view->setImage(imageForNodeType(annotation->type()));
    // Start and end pins stand on the point; stops sit centred on it.
    const bool pin = annotation->type() == RouteAnnotation::Start || annotation->type() == RouteAnnotation::End;
    view->setCenterOffset(QPointF(0, pin ? -15 : 0));
    return view;
}
