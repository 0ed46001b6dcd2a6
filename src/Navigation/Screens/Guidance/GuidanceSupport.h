#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Map/MapGeometry.h"
#include "Tracks/Services/Helpers/TrackHelper.h"

#include <QString>

#include <memory>
#include <optional>

class KRMapView;
class UIBaseTableViewController;
class TrackPolyline;
namespace platform {
class ViewController;
}

// Small conversions the guidance screens share; every coordinate they are given is WGS-84.
namespace guidance {

inline const QString kTooCloseToNavigate = QStringLiteral("目的地距离当前位置太近，无法导航");
inline const QString kDestinationName = QStringLiteral("目的地");
constexpr quint64 kDestinationPointType = 4;
constexpr qint32 kTargetLineTag = 3004;
constexpr qint32 kRouteLineTag = 3005;
constexpr double kMinimumTargetDistance = 50;

// The coordinate system of the map's current source (0 WGS-84 without one).
quint32 coordinateSystemOf(const KRMapView *map);
platform::LocationCoordinate2D toMap(const platform::LocationCoordinate2D &gps, quint32 system);
platform::LocationCoordinate2D toGps(const platform::LocationCoordinate2D &mapCoordinate, quint32 system);
platform::MapPoint mapPointOf(const platform::LocationCoordinate2D &gps, quint32 system);
// The last fix of the location service, none before the first.
std::optional<platform::Location> userLocation();
// Metres between the two points projected on the map, as the navigation screens measure.
double mapDistance(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b);
// Whether a target is one navigation can be started to: a finite coordinate on the globe and
// not (0, 0), which stands for "none" everywhere.
bool isValidTarget(const platform::LocationCoordinate2D &gps);
// A track line of the helper's geometry as a map overlay.
std::shared_ptr<TrackPolyline> overlayOf(const TrackPolylinePtr &line);
// A table screen pushed from the main map, which hides the bar, finds it hidden while it
// loads: once it appears under the shown see-through bar its rows start below it.
void insetBelowShownBar(UIBaseTableViewController *screen);
// Returns to the main map and answers it; null only when the application has none.
platform::ViewController *backToMainMap();

} // namespace guidance
