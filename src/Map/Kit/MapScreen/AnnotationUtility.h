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
    static inline const QString kRouteReuseIdentifier = QStringLiteral("RouteAnnotation");

    // A view with the node's icon, taken from the map's reuse queue when one waits there.
    static platform::AnnotationView *getRouteAnnotationView(KRMapView *mapView, const RouteAnnotationPtr &annotation);
    static QImage imageForNodeType(RouteAnnotation::NodeType type);
};
