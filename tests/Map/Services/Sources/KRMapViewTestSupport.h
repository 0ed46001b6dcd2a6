#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace map_view_testing {

// The colour the loopback tile server paints tile (x, y) of zoom z with.
QColor tileColour(qint64 x, qint64 y, int z);

// Records what a map view told its screen; answers views and renderers through the functions.
class RecordingMapDelegate : public KRMapViewDelegate
{
public:
    std::vector<platform::LocationCoordinate2D> taps;
    std::vector<platform::LocationCoordinate2D> longPresses;
    std::vector<KRMapSourcePtr> sourceChanges;
    int regionChanges = 0;
    int locationUpdates = 0;
    std::function<platform::AnnotationView *(const platform::AnnotationPtr &)> makeView;
    std::function<std::shared_ptr<platform::OverlayRenderer>(platform::Overlay *)> makeRenderer;

    void regionDidChangeAnimated(KRMapView *, bool) override { ++regionChanges; }
    platform::AnnotationView *viewForAnnotation(KRMapView *, const platform::AnnotationPtr &annotation) override
    {
        return makeView ? makeView(annotation) : nullptr;
    }
    void didUpdateUserLocation(KRMapView *, KRUserLocation *, bool) override { ++locationUpdates; }
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *, platform::Overlay *overlay) override
    {
        return makeRenderer ? makeRenderer(overlay) : nullptr;
    }
    void onLongClick(KRMapView *, const platform::LocationCoordinate2D &c) override { longPresses.push_back(c); }
    void onClickedMapBlank(KRMapView *, const platform::LocationCoordinate2D &c) override { taps.push_back(c); }
    void mapSourceDidChanged(KRMapView *, const KRMapSourcePtr &source) override { sourceChanges.push_back(source); }
};

// Fresh shared instances, animations off, a frozen clock, a loopback tile server and a
// WGS-84 source of its tiles as the common source.
class MapViewTest : public PendariTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A template source of the loopback tiles.
    KRMapSourcePtr makeSource(const QString &uuid, quint32 coordinateSystem = 0, double maxZoom = 20) const;
    // A shown map view of the given size centred at centre, at a whole zoom.
    std::unique_ptr<KRMapView> makeMap(const platform::LocationCoordinate2D &centre = {40.05, 116.05},
                                       double zoom = 13, QSize size = {375, 667});
    // Runs the event loop until the map has every tile it asked for.
    void settle(KRMapView &map);
    // Feeds a fix (and a heading) through the location service as the device would.
    void feedFix(const platform::LocationCoordinate2D &coordinate, double altitude = 50);
    void feedHeading(double magnetic, double trueHeading);

    testing_support::LoopbackHttpServer server;
    KRMapSourcePtr source;
};

// A finger on the map, in the map view's coordinates, sent to the widget under it as Qt's
// implicit grab does; time passes on the frozen clock. A tap is only reported once the
// double-tap interval has passed, so tapAt lets it pass.
void pressAt(QWidget &window, const QPointF &point);
void moveTo(QWidget &window, const QPointF &point);
void releaseAt(QWidget &window, const QPointF &point);
void tapAt(QWidget &window, const QPointF &point);
void longPressAt(QWidget &window, const QPointF &point);
void dragFromTo(QWidget &window, const QPointF &from, const QPointF &to, int steps = 6);

// Pixels of the image within tolerance of the colour.
int countPixels(const QImage &image, const QColor &colour, int tolerance = 30, QRect area = {});

} // namespace map_view_testing
