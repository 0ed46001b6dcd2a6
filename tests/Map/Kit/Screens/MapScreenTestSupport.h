#pragma once

#include "Map/Services/Terrain/TerrainTestSupport.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QList>

#include <memory>

namespace map_screen_testing {

// The smallest real map screen: a QXMapView filling its view, the screen as its delegate and
// the default tool items in its columns, as every map screen sets itself up.
class TestMapScreen : public KorvaMapViewController
{
    Q_OBJECT
public:
    using KorvaMapViewController::KorvaMapViewController;
    int regionChanges = 0;

    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};

// Metres north of the fixture's origin, as a WGS-84 point record.
TrackPointRecord northOf(double metres, double altitude = 0, double time = 0);
// A stored-looking track of the given segments with its statistics filled in.
KorvaTrackDataPtr trackOf(const QList<QList<TrackPointRecord>> &segments, qint64 trackId = 7);
platform::LocationCoordinate2D originPlus(double northMetres);

// A loopback server with tiles and terrain files, a WGS-84 common source of those tiles, a
// frozen clock and no animations; screens open in a 375 x 667 window inside a navigation
// stack.
class MapScreenTest : public TerrainTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen in its own window at the centre and whole zoom level.
    TestMapScreen *openScreen(const platform::LocationCoordinate2D &centre, double zoom);
    // The screen on top of the navigation stack of the first window.
    platform::ViewController *topScreen() const;
    // Lets queued main-thread work and background queues run.
    static void drain();
    // Until every shown map under root has its tiles and overlay drawings, so that a picture
    // shows the map rather than its background.
    static void waitForMaps(QWidget &root);

    KRMapSourcePtr source;
    QList<std::shared_ptr<platform::Window>> windows;
};

} // namespace map_screen_testing
