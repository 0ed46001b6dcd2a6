#pragma once

#include "../UI/UiTestSupport.h"

#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/OverlayRenderer.h"
#include "Platform/Map/TileOverlay.h"

#include <QColor>
#include <QNetworkAccessManager>
#include <QPainter>

#include <functional>
#include <vector>

namespace map_testing {

// A tile overlay that fetches its template over HTTP, as the app's overlays do.
class HttpTileOverlay : public platform::TileOverlay
{
public:
    using platform::TileOverlay::TileOverlay;
    void loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result) override;

private:
    QNetworkAccessManager m_network;
};

// The colour the test tile server paints tile (x, y) of zoom z with.
QColor tileColour(qint64 x, qint64 y, int z);
QByteArray tilePng(qint64 x, qint64 y, int z);

// Fills the overlay's outline (a polygon's ring, or its bounds) in one colour.
class FillRenderer : public platform::OverlayRenderer
{
public:
    FillRenderer(platform::Overlay *overlay, QColor colour) : OverlayRenderer(overlay), m_colour(colour) {}
    void drawMapRect(const platform::MapRect &mapRect, double zoomScale, QPainter &context) override;

private:
    QColor m_colour;
};

// Records what the map told it; answers views and renderers through the functions set.
class RecordingDelegate : public platform::MapViewDelegate
{
public:
    int willChange = 0;
    int didChange = 0;
    int loadFailures = 0;
    int loadsFinished = 0;
    std::vector<platform::LocationCoordinate2D> taps;
    std::vector<platform::AnnotationView *> selected;
    std::vector<platform::AnnotationView *> deselected;
    std::vector<QWidget *> accessoryTaps;
    int userLocationUpdates = 0;
    std::vector<platform::UserTrackingMode> trackingModes;
    std::function<platform::AnnotationView *(platform::MapViewBase *, const platform::AnnotationPtr &)> makeView;
    std::function<std::shared_ptr<platform::OverlayRenderer>(platform::Overlay *)> makeRenderer;

    void regionWillChangeAnimated(platform::MapViewBase *, bool) override { ++willChange; }
    void regionDidChangeAnimated(platform::MapViewBase *, bool) override { ++didChange; }
    void mapViewDidFinishLoadingMap(platform::MapViewBase *) override { ++loadsFinished; }
    void mapViewDidFailLoadingMap(platform::MapViewBase *, const QString &) override { ++loadFailures; }
    platform::AnnotationView *viewForAnnotation(platform::MapViewBase *map, const platform::AnnotationPtr &a) override
    {
        return makeView ? makeView(map, a) : nullptr;
    }
    void didSelectAnnotationView(platform::MapViewBase *, platform::AnnotationView *view) override { selected.push_back(view); }
    void didDeselectAnnotationView(platform::MapViewBase *, platform::AnnotationView *view) override
    {
        deselected.push_back(view);
    }
    void calloutAccessoryControlTapped(platform::MapViewBase *, platform::AnnotationView *, QWidget *control) override
    {
        accessoryTaps.push_back(control);
    }
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(platform::MapViewBase *, platform::Overlay *overlay) override
    {
        return makeRenderer ? makeRenderer(overlay) : nullptr;
    }
    void didUpdateUserLocation(platform::MapViewBase *, platform::UserLocation *) override { ++userLocationUpdates; }
    void didChangeUserTrackingMode(platform::MapViewBase *, platform::UserTrackingMode mode, bool) override
    {
        trackingModes.push_back(mode);
    }
    void didTapMap(platform::MapViewBase *, const platform::LocationCoordinate2D &coordinate) override
    {
        taps.push_back(coordinate);
    }
};

// A map of the given size, shown, centred on centre at zoom.
void prepareMap(platform::MapViewBase &map, const platform::LocationCoordinate2D &centre, double zoom,
                QSize size = {256, 256});

} // namespace map_testing
