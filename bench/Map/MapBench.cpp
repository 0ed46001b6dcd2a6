/*
 * Times the map's work at two levels: bare arithmetic (walking the tiles of an area, converting
 * coordinates) and whole frames painted by a live map widget. The arithmetic benchmarks need no
 * window and feed their results to DoNotOptimize so the compiler can't drop the calls. The frame
 * benchmarks build a BenchMap, which joins a map, a delegate, an in-memory tile source and
 * optionally a line, and wait in settle until tiles are loaded before timing starts. The entry
 * point creates the Qt application first, because the map is a widget, and then runs the
 * registered benchmarks.
 */
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Offline/MapAreaTileEnumerator.h"
#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/OverlayRenderer.h"
#include "Platform/Map/TileOverlay.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>

namespace {

// A 20 km x 20 km box around a city centre, as an offline download would cover it.
struct Box
{
    // The larger latitude and the smaller longitude; the tile loops count up from this corner to
    // southEast.
    KRMapTile::Coordinate northWest;
    KRMapTile::Coordinate southEast;
};

Box twentyKilometreBox()
{
    const KRMapTile::Coordinate centre{39.9042, 116.4074};
    // Ten kilometres is 10000 / 111195, about 0.0899 degrees of latitude. A degree of longitude
    // shrinks with the cosine of the latitude, about 0.767 here, so the same distance needs about
    // 0.117 degrees.
    const double halfLatitude = 10000.0 / 111195.0;
    const double halfLongitude = halfLatitude / std::cos(centre.latitude * M_PI / 180.0);
    return {{centre.latitude + halfLatitude, centre.longitude - halfLongitude},
            {centre.latitude - halfLatitude, centre.longitude + halfLongitude}};
}

// Every tile of the box at zoom 18, with its URL and map rect, as a download task walks them.
void BM_EnumerateZ18TilesOfTwentyKilometreBox(benchmark::State &state)
{
    const Box box = twentyKilometreBox();
    KRMapSource source("bench");
    source.setTileUrlTemplate("http://127.0.0.1:1/{z}/{x}/{y}.png");
    int64_t tiles = 0;
    for (auto _ : state) {
        // Both corner tiles are included. The loops need the first tile to have the smaller x and
        // y; with the corners swapped they would not run at all.
        const KRMapTile first = KRMapTile::coordinateToTilePosition(box.northWest, 18);
        const KRMapTile last = KRMapTile::coordinateToTilePosition(box.southEast, 18);
        for (qint64 x = first.x(); x <= last.x(); ++x) {
            for (qint64 y = first.y(); y <= last.y(); ++y) {
                const platform::MapRect rect = KRMapTile::mapRectForTile(x, y, 18);
                benchmark::DoNotOptimize(rect);
                benchmark::DoNotOptimize(KRMapTile::urlForTileAtZoomLevel(18, x, y, source));
                ++tiles;
            }
        }
    }
    // The count covers all iterations, and kIsRate divides it by the measured time, so the figure
    // doesn't depend on how many iterations were run.
    state.counters["tiles/s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumerateZ18TilesOfTwentyKilometreBox)->Unit(benchmark::kMillisecond);

// The same box as a download walks it: compact tile keys only; URLs and rects wait for a fetch.
void BM_EnumerateZ18TileKeysOfTwentyKilometreBox(benchmark::State &state)
{
    const Box box = twentyKilometreBox();
    // The corners go round the box in order, north-west, north-east, south-east, south-west, so
    // the outline doesn't cross itself.
    const QList<KRMapTile::Coordinate> area = {box.northWest,
                                               {box.northWest.latitude, box.southEast.longitude},
                                               box.southEast,
                                               {box.southEast.latitude, box.northWest.longitude}};
    int64_t keys = 0;
    for (auto _ : state) {
        // Made anew in each iteration because the walk below uses it up; its construction is
        // therefore part of the measured time.
        MapAreaTileEnumerator enumerator(area, {18});
        while (auto tile = enumerator.nextObject()) {
            benchmark::DoNotOptimize(tile);
            ++keys;
        }
    }
    state.counters["keys/s"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumerateZ18TileKeysOfTwentyKilometreBox)->Unit(benchmark::kMillisecond);

void BM_TileIndexOfCoordinate(benchmark::State &state)
{
    const Box box = twentyKilometreBox();
    double step = 0;
    for (auto _ : state) {
        // Moves the input by 1e-5 degrees a call and wraps below 0.1, so the argument isn't a
        // constant. The point runs north-east from the box's south-west corner and stays inside,
        // as the box is about 0.18 degrees high.
        step = std::fmod(step + 1e-5, 0.1);
        benchmark::DoNotOptimize(
            KRMapTile::coordinateToTilePosition({box.southEast.latitude + step, box.northWest.longitude + step}, 18));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TileIndexOfCoordinate);

// The conversion is a template argument, so each registration below gets its own instantiation and
// all of them share the same moving input. Any function passed here must have exactly this
// signature.
template <KRLocationConverter::Coordinate (*Convert)(const KRLocationConverter::Coordinate &)>
void BM_Conversion(benchmark::State &state)
{
    KRLocationConverter::Coordinate point{39.9042, 116.4074};
    double step = 0;
    for (auto _ : state) {
        step = std::fmod(step + 1e-5, 0.1);
        benchmark::DoNotOptimize(Convert({point.latitude + step, point.longitude + step}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::wgs84ToGcj02)->Name("BM_Wgs84ToGcj02");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::gcj02ToWgs84)->Name("BM_Gcj02ToWgs84OneStep");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::gcj02ToWgs84Exact)->Name("BM_Gcj02ToWgs84Iterated");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::wgs84ToBd09)->Name("BM_Wgs84ToBd09");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::bd09ToWgs84Exact)->Name("BM_Bd09ToWgs84Iterated");

void BM_MapPointOfCoordinate(benchmark::State &state)
{
    double step = 0;
    for (auto _ : state) {
        step = std::fmod(step + 1e-5, 0.1);
        benchmark::DoNotOptimize(platform::MapPointForCoordinate({39.9 + step, 116.4 + step}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapPointOfCoordinate);

// Tiles that are there at once, as the offline store's are: the map still decodes them on
// its workers.
class InstantTileOverlay : public platform::TileOverlay
{
public:
    // Encodes one picture to PNG once, so that serving a tile costs no drawing or encoding. The
    // painter is ended before the image is saved.
    InstantTileOverlay()
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(200, 210, 190));
        QPainter painter(&image);
        painter.drawLine(0, 0, 255, 255);
        painter.end();
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Calls back before returning, with the same bytes for every path and an empty error string.
    void loadTileAtPath(const platform::TileOverlayPath &, LoadResult result) override { result(m_png, QString()); }

private:
    QByteArray m_png;
};

// A track's line, stroked as a route would be.
class LineRenderer : public platform::OverlayRenderer
{
public:
    using OverlayRenderer::OverlayRenderer;
    // Strokes the whole line on each call, whatever rectangle is asked for, so the cost grows with
    // the point count for every piece drawn.
    void drawMapRect(const platform::MapRect &, double zoomScale, QPainter &context) override
    {
        // The cast is unchecked; it holds because LineDelegate makes this renderer only for a
        // Polyline.
        const auto *line = static_cast<platform::Polyline *>(overlay());
        QPainterPath path;
        const auto &points = line->points();
        for (size_t i = 0; i < points.size(); ++i) {
            const QPointF p = pointForMapPoint(points[i]);
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        // Dividing by the scale keeps the line equally wide on screen: at a zoomScale of 0.25 the
        // pen is 16 units wide, which scales back to 4.
        context.strokePath(path, QPen(QColor(230, 60, 30), 4 / zoomScale));
    }
};

class LineDelegate : public platform::MapViewDelegate
{
public:
    // Gives null for an overlay that isn't a Polyline.
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(platform::MapViewBase *, platform::Overlay *overlay) override
    {
        if (!qobject_cast<platform::Polyline *>(overlay))
            return nullptr;
        return std::make_shared<LineRenderer>(overlay);
    }
};

// Runs the event loop until the map has every tile it asked for.
void settle(platform::MapViewBase &map)
{
    QDeadlineTimer deadline(30000);
    // The body runs at least once, so events already queued are handled before the pending count
    // is first read. The short wait gives the workers time to finish, and the second event pass
    // can deliver what they posted. After 30 seconds the loop gives up, even with tiles pending.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        map.tileCompositor().threadPool()->waitForDone(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (map.tileCompositor().pendingCount() > 0 && !deadline.hasExpired());
}

// Member order matters: the map is declared last and so destroyed first, while the delegate, tiles
// and line it holds by pointer still exist.
struct BenchMap
{
    explicit BenchMap(bool withLine)
    {
        map.resize(375, 667);
        map.setDelegate(&delegate);
        map.show();
        map.setCenterCoordinate({39.9042, 116.4074});
        map.setZoomLevel(14);
        map.addOverlay(&tiles);
        if (withLine) {
            std::vector<platform::LocationCoordinate2D> track;
            // Runs north-east from 39.88, 116.38 to about 39.93, 116.43, with a sine wave of 0.002
            // degrees in latitude, and so passes near the map's centre.
            for (int i = 0; i < 5000; ++i)
                track.push_back({39.88 + 0.00001 * i + 0.002 * std::sin(i / 50.0), 116.38 + 0.00001 * i});
            line.reset(platform::Polyline::polylineWithCoordinates(track));
            map.addOverlay(line.get());
        }
        settle(map);
    }
    LineDelegate delegate;
    InstantTileOverlay tiles;
    std::unique_ptr<platform::Polyline> line;
    platform::MapViewBase map;
};

// Panning over tiles already decoded: each iteration moves the map and paints one frame.
void BM_MapCompositeTilesWhilePanning(benchmark::State &state)
{
    BenchMap bench(false);
    // Warm the cache over the strip the pan covers.
    const platform::MapCamera start = bench.map.camera();
    platform::MapCamera camera = start;
    // Visits offsets of 0 to 800 screen points in steps of 20; dividing by zoomScale turns them
    // into map units. The timed loop uses only offsets 0 to 780, so it stays within this strip.
    for (int step = 0; step <= 40; ++step) {
        camera.center.x = start.center.x + step * 20 / camera.zoomScale();
        bench.map.setCamera(camera);
        settle(bench.map);
    }
    QImage frame(bench.map.size(), QImage::Format_ARGB32_Premultiplied);
    // Taken after the warm-up so that its tiles are left out of the rate.
    const qint64 before = bench.map.tileCompositor().statistics().tilesComposited;
    int step = 0;
    for (auto _ : state) {
        // Starts at 1 and goes from 39 back to 0, so the camera jumps back to the start of the
        // strip instead of running off it.
        step = (step + 1) % 40;
        camera.center.x = start.center.x + step * 20 / camera.zoomScale();
        bench.map.setCamera(camera);
        bench.map.render(&frame);
    }
    const qint64 composited = bench.map.tileCompositor().statistics().tilesComposited - before;
    state.counters["tiles/s"] = benchmark::Counter(double(composited), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapCompositeTilesWhilePanning)->Unit(benchmark::kMicrosecond);

// One frame of a map with tiles and a 5,000-point track line, everything drawn already.
void BM_MapFrameWithLineOverlay(benchmark::State &state)
{
    BenchMap bench(true);
    QImage frame(bench.map.size(), QImage::Format_ARGB32_Premultiplied);
    // The camera stays put and BenchMap has already settled, so an iteration is a repaint alone.
    for (auto _ : state)
        bench.map.render(&frame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapFrameWithLineOverlay)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment is kept, so the benchmarks can still be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argv here, before the benchmark library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
