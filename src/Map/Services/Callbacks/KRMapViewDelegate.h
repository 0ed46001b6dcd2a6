#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Device/Location.h"
#include "Platform/Map/Annotation.h"

#include <QList>
#include <QString>

#include <memory>

class KRMapView;
class KRUserLocation;
class QWidget;

namespace platform {
class AnnotationView;
class Overlay;
class OverlayRenderer;
} // namespace platform

// What a map view tells its screen. Every callback does nothing (or answers none) unless the
// screen overrides it; the map argument is always the KRMapView itself, never its inner map.
class KRMapViewDelegate
{
public:
    virtual ~KRMapViewDelegate() = default;

    virtual void regionWillChangeAnimated(KRMapView *mapView, bool animated) {}
    virtual void regionDidChangeAnimated(KRMapView *mapView, bool animated) {}
    virtual void mapViewWillStartLoadingMap(KRMapView *mapView) {}
    virtual void mapViewDidFailLoadingMap(KRMapView *mapView, const QString &error) {}

    // Asked for every annotation but the user marker; none: the platform's default view.
    // Cluster annotations of the inner map arrive here too.
    virtual platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation)
    {
        return nullptr;
    }
    virtual void didAddAnnotationViews(KRMapView *mapView, const QList<platform::AnnotationView *> &views) {}
    virtual void calloutAccessoryControlTapped(KRMapView *mapView, platform::AnnotationView *view, QWidget *control) {}
    virtual void didSelectAnnotationView(KRMapView *mapView, platform::AnnotationView *view) {}
    virtual void didDeselectAnnotationView(KRMapView *mapView, platform::AnnotationView *view) {}

    virtual void mapViewWillStartLocatingUser(KRMapView *mapView) {}
    virtual void mapViewDidStopLocatingUser(KRMapView *mapView) {}
    // After each of the map's own location updates.
    virtual void didUpdateUserLocation(KRMapView *mapView, KRUserLocation *userLocation, bool updatingLocation) {}
    virtual void didFailToLocateUserWithError(KRMapView *mapView, const platform::LocationError &error) {}
    virtual void didChangeUserTrackingMode(KRMapView *mapView, int mode, bool animated) {}

    // Asked first for every overlay; none: tile overlays get a tile renderer and overlays
    // that know their renderer use it. The map keeps the renderer while the overlay is shown.
    virtual std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay)
    {
        return nullptr;
    }

    // A long press or a tap on the map itself, not on an annotation view or a control; the
    // coordinate is in the current source's coordinate system.
    virtual void onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) {}
    virtual void onClickedMapBlank(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) {}
    virtual void mapSourceDidChanged(KRMapView *mapView, const KRMapSourcePtr &source) {}
};
