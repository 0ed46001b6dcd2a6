/*
 * Holds the shared helpers behind the guidance screens: coordinate conversion, distance and target
 * checks, and moves between screens. GPS positions pass through toMap to reach the system of the
 * map's current source, and mapPointOf adds the projection to a flat map point. No state is kept
 * here; the live map, the location service and the app's navigation are asked afresh on each call.
 */
#include "Navigation/Screens/Guidance/GuidanceSupport.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/MainMapAccess.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Map/MapGeometry.h"

#include <cmath>

namespace guidance {

quint32 coordinateSystemOf(const KRMapView *map)
{
    // A null map and a map without a source both end in 0, so callers need no check of their own.
    const KRMapSourcePtr source = map ? map->mapSource() : nullptr;
    return source ? source->coordinateSystem() : 0;
}

platform::LocationCoordinate2D toMap(const platform::LocationCoordinate2D &gps, quint32 system)
{
    const KRLocationConverter::Coordinate c =
        KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude, gps.longitude}, system);
    return {c.latitude, c.longitude};
}

platform::LocationCoordinate2D toGps(const platform::LocationCoordinate2D &mapCoordinate, quint32 system)
{
    const KRLocationConverter::Coordinate c =
        KRLocationConverter::gpsCoordinateFromMapCoordinate({mapCoordinate.latitude, mapCoordinate.longitude}, system);
    return {c.latitude, c.longitude};
}

platform::MapPoint mapPointOf(const platform::LocationCoordinate2D &gps, quint32 system)
{
    return platform::MapPointForCoordinate(toMap(gps, system));
}

std::optional<platform::Location> userLocation()
{
    // No user object and a user without a fix both come out as an empty optional.
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    return user ? user->location() : std::nullopt;
}

double mapDistance(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b)
{
    // Both points are projected just as given, with no change of coordinate system, so they must
    // share one.
    return platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(a), platform::MapPointForCoordinate(b));
}

bool isValidTarget(const platform::LocationCoordinate2D &gps)
{
    // This has to come before the range test: NaN > 90 is false, so a NaN would pass as in range.
    if (!std::isfinite(gps.latitude) || !std::isfinite(gps.longitude))
        return false;
    if (std::abs(gps.latitude) > 90 || std::abs(gps.longitude) > 180)
        return false;
    // Only both zeros together are refused; (0, 120) on the equator is a valid target.
    return !(gps.latitude == 0 && gps.longitude == 0);
}

std::shared_ptr<TrackPolyline> overlayOf(const TrackPolylinePtr &line)
{
    if (!line)
        return nullptr;
    // The points are copied, so the overlay does not depend on the line afterwards.
    std::vector<platform::MapPoint> points;
    points.reserve(size_t(line->mapPoints.size()));
    for (const QPointF &p : line->mapPoints)
        points.push_back({p.x(), p.y()});
    auto overlay = std::make_shared<TrackPolyline>(std::move(points));
    overlay->setTrackIdentifier(line->trackIdentifier);
    overlay->setLineColor(line->lineColor);
    return overlay;
}

void insetBelowShownBar(UIBaseTableViewController *screen)
{
    platform::NavigationController *navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return;
    const int top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    // An offset already this large is left alone, so a later appearance does not throw away the
    // user's scroll position.
    if (screen->navigationHeightOffset() >= top)
        return;
    screen->setNavigationHeightOffset(top);
    // The negative offset scrolls the first row down to the bar's lower edge.
    screen->tableView()->setContentOffset(QPointF(0, -top));
}

platform::ViewController *backToMainMap()
{
    AppNavigation *navigation = AppNavigation::current();
    platform::ViewController *shown = navigation ? navigation->backToMainMapView() : nullptr;
    // Nothing popped (already there, or no shell): the one main map is still the one to use.
    return shown ? shown : MainMapAccess::mainMapScreen();
}

} // namespace guidance
