#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "Toolbox/CoordinateEntry/CoordinatesTransformViewController.h"

void installToolboxRoutes(AppRoutes &routes)
{
    routes.enterCoordinate.install([](platform::ViewController *from, const platform::LocationCoordinate2D &start,
                                      std::function<void(const platform::LocationCoordinate2D &entered)> entered) {
        // Picking mode hands the typed coordinate back instead of saving a point; the form
        // leaves the stack by itself once it has.
        auto *entry = new CoordinatesTransformViewController;
        entry->setPickingMode(true);
        entry->setLatitude(start.latitude);
        entry->setLongitude(start.longitude);
        entry->setDidSelectCoordinateBlock(
            [entered = std::move(entered)](CoordinatesTransformViewController *, const platform::LocationCoordinate2D &coordinate) {
                if (entered)
                    entered(coordinate);
            });
        routes::push(from, entry);
    });
}
