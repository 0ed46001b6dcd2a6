#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Map/Annotation.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace platform {

class AnnotationView;
class MapViewBase;
class Overlay;
class OverlayRenderer;
class UserLocation;

enum class MapType { Standard = 0, Satellite = 1, Hybrid = 2 };
// Overlays of the lower level draw first; within a level, in their order.
enum class OverlayLevel { AboveRoads = 0, AboveLabels = 1 };
enum class UserTrackingMode { None = 0, Follow = 1, FollowWithHeading = 2 };

// What a map tells its owner. Every callback has a default that does nothing (or answers
// none), so an owner overrides only what it needs; all arrive on the main thread.
class MapViewDelegate
{
public:
    virtual ~MapViewDelegate() = default;

    virtual void regionWillChangeAnimated(MapViewBase *mapView, bool animated) {}
    virtual void regionDidChangeAnimated(MapViewBase *mapView, bool animated) {}

    // Tiles: a batch of loads began, ended, or ended with a failure.
    virtual void mapViewWillStartLoadingMap(MapViewBase *mapView) {}
    virtual void mapViewDidFinishLoadingMap(MapViewBase *mapView) {}
    virtual void mapViewDidFailLoadingMap(MapViewBase *mapView, const QString &error) {}

    // None: the map's default view (a pin, or the blue dot for the user location).
    virtual AnnotationView *viewForAnnotation(MapViewBase *mapView, const AnnotationPtr &annotation) { return nullptr; }
    virtual void didAddAnnotationViews(MapViewBase *mapView, const QList<AnnotationView *> &views) {}
    virtual void didSelectAnnotationView(MapViewBase *mapView, AnnotationView *view) {}
    virtual void didDeselectAnnotationView(MapViewBase *mapView, AnnotationView *view) {}
    virtual void calloutAccessoryControlTapped(MapViewBase *mapView, AnnotationView *view, QWidget *control) {}

    // Renderers are shared: the map keeps the one answered while its overlay is on the map,
    // and tile workers may hold it a little longer. An overlay that makes its own renderer
    // hands out the same shared object (KROverLayExt). None leaves the overlay undrawn,
    // except a tile overlay, which gets a plain tile overlay renderer.
    virtual std::shared_ptr<OverlayRenderer> rendererForOverlay(MapViewBase *mapView, Overlay *overlay)
    {
        return nullptr;
    }
    virtual void didAddOverlayRenderers(MapViewBase *mapView, const QList<OverlayRenderer *> &renderers) {}

    virtual void mapViewWillStartLocatingUser(MapViewBase *mapView) {}
    virtual void mapViewDidStopLocatingUser(MapViewBase *mapView) {}
    virtual void didUpdateUserLocation(MapViewBase *mapView, UserLocation *userLocation) {}
    virtual void didFailToLocateUserWithError(MapViewBase *mapView, const LocationError &error) {}
    virtual void didChangeUserTrackingMode(MapViewBase *mapView, UserTrackingMode mode, bool animated) {}

    // A tap or a long press on the map itself, not on an annotation view or a control; a
    // tap that turns out to be the first of a double tap (which zooms) is not reported.
    virtual void didTapMap(MapViewBase *mapView, const LocationCoordinate2D &coordinate) {}
    virtual void didLongPressMap(MapViewBase *mapView, const LocationCoordinate2D &coordinate) {}
};

} // namespace platform
