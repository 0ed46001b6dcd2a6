#pragma once

#include "Map/Services/BaseMap/RouteAnnotation.h"

#include <QImage>
#include <QString>

class KRMapView;
namespace platform {
class AnnotationView;
}

// Views of route nodes, shared by the map screens that draw a planned route.
class AnnotationUtility
{
public:
    // A view with the node's icon whose tap shows the node's title, taken from the map's reuse
    // queue of its kind when one waits there; none for a kind without a view.
    static platform::AnnotationView *getRouteAnnotationView(KRMapView *mapView, const RouteAnnotationPtr &annotation);
    static QString reuseIdentifierForNodeType(RouteAnnotation::NodeType type);
    static QImage imageForNodeType(RouteAnnotation::NodeType type);
};
