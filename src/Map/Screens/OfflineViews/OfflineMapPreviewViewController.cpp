/*
 * Sets up a map for looking at one offline task: it selects the task's source, frames its area and
 * settles on a zoom level the task contains. The provider has to be set before the view loads,
 * since viewDidLoad reads it once to build everything. For an area task it also creates an
 * outline, which rendererForOverlay later recognises by its pointer and draws in red.
 */
#include "Map/Screens/OfflineViews/OfflineMapPreviewViewController.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Screens/ToolItems/MapZoomItem.h"
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"
#include "Map/Kit/UserLocation/UserLocationItem.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/PolygonRenderer.h"

#include <cmath>

OfflineMapPreviewViewController::OfflineMapPreviewViewController(QObject *parent) : KorvaMapViewController(parent) {}

OfflineMapPreviewViewController::~OfflineMapPreviewViewController()
{
    // The map was given this object as its delegate and must not call it once it is gone.
    if (mapView())
        mapView()->setDelegate(nullptr);
}

// Levels 10 and 14 with zoom 12 give 10, since a later level must be strictly nearer to replace
// the best. An empty list returns zoom unchanged.
double OfflineMapPreviewViewController::nearestLevel(const QList<int> &levels, double zoom)
{
    if (levels.isEmpty())
        return zoom;
    double best = levels.first();
    double distance = std::abs(best - zoom);
    for (int level : levels) {
        if (level == zoom)
            return level;
        if (std::abs(level - zoom) < distance) {
            best = level;
            distance = std::abs(level - zoom);
        }
    }
    return best;
}

std::vector<platform::LocationCoordinate2D> OfflineMapPreviewViewController::outlineCoordinates() const
{
    return m_outline ? m_outline->coordinates() : std::vector<platform::LocationCoordinate2D>{};
}

void OfflineMapPreviewViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    // This changes the shared map data, not just this screen, and happens before the map view is
    // created.
    if (m_provider && m_provider->mapType())
        KRMapViewData::sharedInstance().setMapSource(m_provider->mapType());
    auto *map = new QXMapView(view());
    map->setIgnoreCommonOverlay(false);
    map->setIgnoreCommonAnnotation(false);
    map->setOnlyLoadLocalResource(true);
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems({new MarkPointToggleItem, new UserLocationItem});
    map->setRightToolItems({new MapZoomItem});
    if (!m_provider)
        return;
    setTitle(m_provider->name());
    KRMapViewData::sharedInstance().reloadAllCommonOverlays();
    // The zoom that fits a region depends on the size of the view, so the map gets its size before
    // setRegion.
    map->setGeometry(view()->rect());

    const platform::CoordinateRegion region = platform::CoordinateRegionForMapRect(m_provider->mapRect());
    const bool hasRegion = region.span.latitudeDelta != 0 || region.center.latitude != 0 || region.center.longitude != 0;
    // The cast is null for any task that is not an area task; those are framed without an outline.
    if (auto area = std::dynamic_pointer_cast<MapAreaDownloadTaskProvider>(m_provider)) {
        const QList<platform::LocationCoordinate2D> polygon = area->mapPointArray();
        std::vector<platform::LocationCoordinate2D> corners;
        if (!polygon.isEmpty()) {
            corners.assign(polygon.begin(), polygon.end());
        } else if (hasRegion) {
            // Without a polygon the region's rectangle is used, closed by repeating its first
            // corner. Centre 30, 120 with spans 2 and 4 gives latitudes 29 to 31 and longitudes
            // 118 to 122.
            const double lat = region.center.latitude, lon = region.center.longitude;
            const double dLat = region.span.latitudeDelta / 2, dLon = region.span.longitudeDelta / 2;
            corners = {{lat - dLat, lon - dLon}, {lat - dLat, lon + dLon}, {lat + dLat, lon + dLon}, {lat + dLat, lon - dLon},
                       {lat - dLat, lon - dLon}};
        }
        if (!corners.empty()) {
            // Stored before the overlay is added, because rendererForOverlay compares against
            // m_outline. The member also keeps the polygon alive for the renderer, which gets a
            // raw pointer.
            m_outline = std::shared_ptr<platform::Polygon>(platform::Polygon::polygonWithCoordinates(corners));
            map->addOverlay(m_outline);
            map->setRegion(region);
        }
    } else {
        map->setRegion(region);
    }
    // The fraction is dropped first: a fitted zoom of 13.8 becomes 13, and with levels 12 and 14
    // the tie goes to 12, whereas 13.8 itself would pick 14.
    map->setZoomLevel(nearestLevel(m_provider->zoomLevels(), std::trunc(map->zoomLevel())));
    // Centres again after the zoom change, and skips a centre outside the valid latitude and
    // longitude range.
    if (std::abs(region.center.latitude) <= 90 && std::abs(region.center.longitude) <= 180)
        map->setCenterCoordinate(region.center);
}

void OfflineMapPreviewViewController::viewDidLayoutSubviews()
{
    if (mapView())
        mapView()->setGeometry(view()->rect());
}

std::shared_ptr<platform::OverlayRenderer> OfflineMapPreviewViewController::rendererForOverlay(KRMapView *mapView,
                                                                                              platform::Overlay *overlay)
{
    if (m_outline && overlay == m_outline.get()) {
        auto renderer = std::make_shared<platform::PolygonRenderer>(m_outline.get());
        renderer->setStrokeColor(Qt::red);
        renderer->setLineWidth(2);
        renderer->setFillColor(Palette::color(PaletteRole::SignalRedVeil));
        return renderer;
    }
    return KorvaMapViewController::rendererForOverlay(mapView, overlay);
}
