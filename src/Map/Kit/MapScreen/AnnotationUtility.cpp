/*
 * Builds the map views of planned-route nodes: the node's kind picks both an icon and a reuse
 * identifier, and the view builder puts the two together, on a view from the map's queue or on a
 * new one.
 */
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
    // Waypoint breaks out of the switch to land here, as would a value outside the enum; both get
    // the middle mark at 30.
    return Icons::image(IconId::MapMarkMiddle, 30);
}

QString AnnotationUtility::reuseIdentifierForNodeType(RouteAnnotation::NodeType type)
{
    switch (type) {
    case RouteAnnotation::Start:
        return QStringLiteral("start_node");
    case RouteAnnotation::End:
        return QStringLiteral("end_node");
    case RouteAnnotation::Bus:
        return QStringLiteral("bus_node");
    case RouteAnnotation::Rail:
        return QStringLiteral("rail_node");
    case RouteAnnotation::Waypoint:
        return QStringLiteral("waypoint_node");
    }
    // Reached only by a value outside the listed kinds; getRouteAnnotationView takes the empty
    // identifier to mean no view and returns null.
    return QString();
}

platform::AnnotationView *AnnotationUtility::getRouteAnnotationView(KRMapView *mapView,
                                                                   const RouteAnnotationPtr &annotation)
{
    if (!mapView || !annotation)
        return nullptr;
    const QString identifier = reuseIdentifierForNodeType(annotation->type());
    if (identifier.isEmpty())
        return nullptr;
    platform::AnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(identifier);
    if (view)
        view->setAnnotation(annotation);
    else
        view = new platform::AnnotationView(annotation, identifier);
    const QImage image = imageForNodeType(annotation->type());
    view->setImage(image);
    // Start and end pins stand on the point; stops sit centred on it.
    const bool pin = annotation->type() == RouteAnnotation::Start || annotation->type() == RouteAnnotation::End;
    // The height is in device pixels, so the ratio turns it into layout units first: 68 pixels at
    // ratio 2 are 34 units, and the offset of -17 lifts the image's bottom edge onto the point.
    view->setCenterOffset(QPointF(0, pin ? -image.height() / image.devicePixelRatio() / 2.0 : 0));
    // A tap names the node: "起点", "终点" or the step's turn instruction.
    view->setCanShowCallout(true);
    return view;
}
