// The screens the main map's toolbox opens on the map's spot, and its place search button.
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Map/MainMap/TrackMainViewController.h"
#include "Navigation/Guidance/SetDestinationViewController.h"
#include "Navigation/RoutePlanning/PaintPlanTrackViewController.h"
#include "Navigation/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Map/NewPoiPickerViewController.h"
#include "Routes/RouteSupport.h"

#include <QPointer>

namespace {

using platform::keytext::text;

// The main map forgets its destination when the user clears it on the destination screen.
class MainMapDestinationDelegate : public SetDestinationViewControllerDelegate
{
public:
    bool answersShouldClearDestination() const override { return true; }
    void shouldClearDestination(SetDestinationViewController *) override
    {
        if (TrackMainViewController *main = TrackMainViewController::shardTrackMainViewController())
            main->clearTargetPoint();
    }
};

MainMapDestinationDelegate &mainMapDestinationDelegate()
{
    static MainMapDestinationDelegate delegate;
    return delegate;
}

// A picker opening on the main map's centre (WGS-84) and its visible area.
void placeOnMap(CoordinatePickerViewController *picker, const platform::LocationCoordinate2D &centre,
                const platform::MapRect &visible)
{
    picker->setCoordiante(centre);
    picker->setParentMapRect(visible);
}

// The location search as the main map opens it: its own history, and a pick pushes the
// results map onto the same stack.
LocationSearchViewController *makeMainMapLocationSearch()
{
    auto *search = new LocationSearchViewController;
    search->setLocalSaveName(QStringLiteral("TrackMainViewController"));
    QPointer<LocationSearchViewController> guard(search);
    search->setSearchBlock([guard](const QList<PlaceInfo> &places, const QString &title) {
        platform::NavigationController *navigation = guard ? guard->navigationController() : nullptr;
        if (!navigation || places.isEmpty())
            return;
        auto *results = new LocationSearchSowResultViewController;
        results->setTitle(title);
        results->setPlaceInfos(places);
        navigation->pushViewController(results, true);
    });
    return search;
}

} // namespace

void installMainMapNavigationTools(AppRoutes &routes)
{
    // The toolbox's tools that open the navigation and point screens on the map's spot.
    routes.openSetDestination.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre,
                                          const platform::MapRect &visible) {
        auto *screen = new SetDestinationViewController;
        screen->setDestinationDelegate(&mainMapDestinationDelegate());
        placeOnMap(screen, centre, visible);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openPaintPlanTrack.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre,
                                         const platform::MapRect &visible) {
        auto *screen = new PaintPlanTrackViewController;
        screen->setTitle(text("手绘&规划"));
        placeOnMap(screen, centre, visible);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openNewPointPicker.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre,
                                         const platform::MapRect &visible) {
        auto *picker = new NewPoiPickerViewController;
        placeOnMap(picker, centre, visible);
        routes::present(from, picker);
    });
}

void installMainMapPlaceSearch()
{
    TrackMainViewController::links().makeLocationSearchViewController = [] { return makeMainMapLocationSearch(); };
}
