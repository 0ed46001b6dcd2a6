// Frames of the map widget showing a 100,000-point track through the app's track line
// renderers, over tiles from an in-process source: what the user waits for when a long track
// is on screen. The map draws line tiles on its workers; a frame here is the camera step, the
// workers' drawing of what the step uncovered and the compositing of the screen.
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/TileOverlay.h"

#include "MapBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTrackPoints = 100000;

// A winding 100,000-point track in a box of about 40 km, a point every few metres, as a long
// day's ride records it.
std::vector<platform::MapPoint> longTrack()
{
    const platform::MapPoint centre = platform::MapPointForCoordinate({30.25, 120.15});
    const double radius = 20000 * platform::MapPointsPerMeterAtLatitude(30.25);
    std::vector<platform::MapPoint> points;
    points.reserve(kTrackPoints);
    for (int i = 0; i < kTrackPoints; ++i) {
        const double t = double(i) / kTrackPoints * 2 * M_PI;
        points.push_back({centre.x + radius * std::sin(3 * t) * std::cos(0.5 * t) + 30 * std::sin(i * 0.37),
                          centre.y + radius * std::sin(2 * t + 0.4) + 30 * std::cos(i * 0.23)});
    }
    return points;
}

// Tiles that are there at once, as the offline store's are: the map still decodes them on its
// workers.
class LocalTileOverlay : public platform::TileOverlay
{
public:
    LocalTileOverlay()
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(226, 230, 214));
        QPainter painter(&image);
        painter.setPen(QColor(190, 200, 180));
        painter.drawLine(0, 128, 255, 128);
        painter.drawLine(128, 0, 128, 255);
        painter.end();
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    void loadTileAtPath(const platform::TileOverlayPath &, LoadResult result) override { result(m_png, QString()); }

private:
    QByteArray m_png;
};

using map_bench::settle;
using map_bench::TrackLineDelegate;

struct TrackMap
{
    explicit TrackMap(int zoomLevel) : line(longTrack())
    {
        line.setLineColor(QColor(230, 60, 30));
        map.resize(375, 667);
        map.setDelegate(&delegate);
        map.show();
        map.addOverlay(&tiles);
        map.addOverlay(&line);
        map.setZoomLevel(zoomLevel);
        map.setCenterCoordinate(platform::CoordinateForMapPoint(line.points()[kTrackPoints / 2]));
        settle(map);
    }

    // Steps the camera east by points screen points and waits for what it uncovered.
    void pan(const platform::MapCamera &start, int step, double points)
    {
        platform::MapCamera camera = start;
        camera.center.x = start.center.x + step * points / camera.zoomScale();
        map.setCamera(camera);
        settle(map);
    }

    TrackLineDelegate delegate;
    LocalTileOverlay tiles;
    TrackPolyline line;
    platform::MapViewBase map;
};

// One frame of a pan along the track at 12 points a frame (a brisk finger): most tiles come
// from the cache, a new column of line and map tiles is drawn every few frames.
void BM_TrackFrameWhilePanning(benchmark::State &state)
{
    TrackMap bench(int(state.range(0)));
    QImage frame(bench.map.size(), QImage::Format_ARGB32_Premultiplied);
    const platform::MapCamera start = bench.map.camera();
    const qint64 drawnBefore = bench.map.tileCompositor().statistics().jobsDrawn;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 4,800 points, so that the track stays in view.
        step = (step + 1) % 800;
        bench.pan(start, step < 400 ? step : 800 - step, 12);
        bench.map.render(&frame);
    }
    state.counters["tilesDrawn/frame"] = benchmark::Counter(
        double(bench.map.tileCompositor().statistics().jobsDrawn - drawnBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrackFrameWhilePanning)->Arg(10)->Arg(14)->Arg(18)->ArgName("zoom")->Unit(benchmark::kMillisecond);

// A whole screen drawn afresh: every line and map tile of the screen is drawn again, as
// after the track changed.
void BM_TrackScreenRedrawn(benchmark::State &state)
{
    TrackMap bench(int(state.range(0)));
    QImage frame(bench.map.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bench.map.tileCompositor().clearCache();
        bench.map.tileCompositor().requestTiles(bench.map.camera());
        settle(bench.map);
        bench.map.render(&frame);
    }
}
BENCHMARK(BM_TrackScreenRedrawn)->Arg(10)->Arg(14)->Arg(18)->ArgName("zoom")->Unit(benchmark::kMillisecond);

// Tiles composited per second while panning over a strip already drawn, track on top.
void BM_TilesCompositedWhilePanning(benchmark::State &state)
{
    TrackMap bench(14);
    const platform::MapCamera start = bench.map.camera();
    for (int step = 0; step <= 40; ++step)
        bench.pan(start, step, 20);
    QImage frame(bench.map.size(), QImage::Format_ARGB32_Premultiplied);
    const qint64 before = bench.map.tileCompositor().statistics().tilesComposited;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        platform::MapCamera camera = start;
        camera.center.x = start.center.x + step * 20 / camera.zoomScale();
        bench.map.setCamera(camera);
        bench.map.render(&frame);
    }
    const qint64 composited = bench.map.tileCompositor().statistics().tilesComposited - before;
    state.counters["tiles/s"] = benchmark::Counter(double(composited), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TilesCompositedWhilePanning)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
