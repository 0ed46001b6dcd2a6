#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamMap/TeamMainMapModule.h"

void installTeamMapRoutes(AppRoutes &routes)
{
    // The main map keeps the module for its life; the module only refers to the map.
    routes.makeTeamMapModule.install([](platform::ViewController *mainMap, KRMapView *mapView) {
        return std::shared_ptr<TeamMapModule>(std::make_shared<TeamMainMapModule>(mainMap, mapView));
    });
}
