#pragma once

#include "Base/Navigation/Route.h"
#include "Platform/Device/Location.h"

#include <QString>

#include <functional>
#include <memory>

class KorvaTrackInfo;
class KRMapView;
class QWidget;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;

namespace platform {
class ViewController;
struct MapRect;
}

// The panel at the bottom of a map for one long-pressed or selected point: its coordinate and
// altitude, the distance from the user and the address, the terrain layers' state and the
// point's actions. It only shows and reports; the host places it and decides what a button does.
class LocationInfoPanel
{
public:
    enum Button : int { Share = 0, Contours = 1, RoadNetwork = 2, GoHere = 3, InterestPoint = 4, SearchAround = 5 };
    // A button pressed: which, the point in WGS-84 and its address once geocoded (else empty).
    using ButtonHandler = std::function<void(int button, const platform::LocationCoordinate2D &gps, const QString &address)>;

    // 110, plus 25 for each terrain layer shown.
    static int heightForLayers(bool contours, bool roadNetwork) { return 110 + (contours ? 25 : 0) + (roadNetwork ? 25 : 0); }

    virtual ~LocationInfoPanel() = default;
    // The panel itself, a child of the parent it was made in.
    virtual QWidget *panelWidget() = 0;
    // A new point, in the map's coordinate system, with new altitude and geocoding requests.
    virtual void setupViewForCoordinate(const platform::LocationCoordinate2D &mapCoordinate, KRMapView *mapView) = 0;
    // With parseGeoCode false only the coordinate and the layer lines follow the map.
    virtual void refreshLocationViewforMapView(KRMapView *mapView, const platform::LocationCoordinate2D &mapCoordinate,
                                               bool parseGeoCode) = 0;
    virtual bool isUserLocation() const = 0;
    virtual void setIsUserLocation(bool user) = 0;
    // A host leaves out the actions it cannot carry out.
    virtual void setButtonHidden(int button, bool hidden) = 0;
};

// The routes to the navigation screens: destinations, place pickers, searches and the location
// panels. `from` is the screen the user is on: a route pushes onto its stack (or presents over
// it); null means the top-most screen.
class NavigationRoutes : public RouteGroup
{
public:
    static NavigationRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // A position picked on a map, pushed, a new picker each time; `picked` in WGS-84, and the
    // caller pops the picker. A null `confirmTitle` keeps "确定".
    Route<void(platform::ViewController *from, const QString &title, const QString &confirmTitle,
               std::function<void(const platform::LocationCoordinate2D &picked)> picked)>
        pickPosition{this, "the position picker"};
    // The same picker opening on `start` (WGS-84) instead of where the main map is.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &start, const QString &title,
               const QString &confirmTitle, std::function<void(const platform::LocationCoordinate2D &picked)> picked)>
        pickPositionAt{this, "the position picker at a place"};
    // The destination set on a map that opens on `centre` (WGS-84) over `visible`, pushed without
    // the tab bar; clearing the destination there clears the main map's.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre, const platform::MapRect &visible)>
        openSetDestination{this, "the destination"};
    // Hand-drawn and planned routes from `centre` (WGS-84) over `visible`, pushed as "手绘&规划".
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre, const platform::MapRect &visible)>
        openPaintPlanTrack{this, "the hand-drawn and planned routes"};
    // How to get to a place: straight line, a track, a route or another application.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &target)> openNavigationChooser{
        this, "the navigation chooser"};
    // The navigation set-up of a track; the set-up lives as long as `from`.
    Route<void(platform::ViewController *from, const KorvaTrackInfoPtr &track)> openTrackNavigationSetup{this, "a track's navigation set-up"};
    Route<void(platform::ViewController *from)> openGlobalSearch{this, "the search"};
    // One location (WGS-84) pinned on a map with the location panel under it, pushed.
    Route<void(platform::ViewController *from, const platform::Location &location)> openMarkLocation{
        this, "a location on the map"};
    // The location panel, made inside `parent`; `pressed` reports its buttons.
    Route<LocationInfoPanel *(QWidget *parent, LocationInfoPanel::ButtonHandler pressed)> makeLocationInfoPanel{this, "the location panel"};
    // The page of one point (WGS-84) and the places around it; `placeChosen` with the WGS-84
    // coordinate of a place the user picked there.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &point, bool isUserLocation,
               std::function<void(const platform::LocationCoordinate2D &place)> placeChosen)>
        openLocationInfoPage{this, "a place's information"};
    Route<platform::ViewController *()> makeVoiceBroadcastSettings{this, "the voice broadcast settings"};
    // What the compose screen opens. The places around the user (grouped list, with a row for no
    // place), pushed on `from`'s stack with `originName` as the current place; `chosen` with the
    // place's name and WGS-84 coordinate, an empty name for no place. The picker pops itself.
    Route<void(platform::ViewController *from, const QString &originName,
               std::function<void(const QString &name, const platform::LocationCoordinate2D &coordinate)> chosen)>
        choosePostPlace{this, "the place picker"};
    // The city chooser (a province, then its city), presented over `from`; `picked` gets the
    // chosen city's name.
    Route<void(platform::ViewController *from, std::function<void(const QString &cityName)> picked)>
        presentOutingCityPicker{this, "the outing city chooser"};
    // The start city of an outing (a province, then its city), pushed on `from`'s stack;
    // `picked` with the two area ids and names.
    Route<void(platform::ViewController *from,
               std::function<void(qint64 provinceId, qint64 cityId, const QString &provinceName, const QString &cityName)>
                   picked)>
        pickOutingStartCity{this, "the start city chooser of an outing"};
    // The place search for an outing's destination, keeping its history under `localSaveName`,
    // pushed on `from`'s stack; `picked` with the first chosen place's city and name, after the
    // search was popped.
    Route<void(platform::ViewController *from, const QString &localSaveName,
               std::function<void(const QString &city, const QString &name)> picked)>
        searchOutingDestination{this, "the destination search of an outing"};
};
