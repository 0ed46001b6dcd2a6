/*
 * Measures how long KRArrowPolylineRender takes to draw a 100,000-point line into map tiles, with
 * no map widget around it. Both benchmarks use the same static track and the same way of choosing
 * the tiles that cover one screen, and paint each tile through prepareContext and then
 * drawMapRect. One keeps its renderer for all iterations and so times repeated drawing; the other
 * makes a new renderer in each iteration and times the first drawing. Track, tile list and images
 * are set up before the timed loops.
 */
#include "Map/Services/Overlays/KRArrowPolylineRender.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Platform/Map/MapGeometry.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTrackPoints = 100000;
// Width and height are in screen points and kScreenScale is pixels per point, so a 256-point tile
// becomes an image of 512 x 512 pixels.
constexpr double kScreenWidth = 375, kScreenHeight = 667, kScreenScale = 2;
constexpr double kTileSide = 256; // screen points

// A winding 100,000-point track in a box of about 40 km, a point every few metres, as a
// long day's ride records it.
const std::vector<platform::MapPoint> &track()
{
    // Built on the first call and kept until exit, so every run shares one copy. That first call
    // comes from a benchmark's setup, which keeps the building out of the timings.
    static const std::vector<platform::MapPoint> points = [] {
        const platform::MapPoint centre = platform::MapPointForCoordinate({30.25, 120.15});
        const double radius = 20000 * platform::MapPointsPerMeterAtLatitude(30.25);
        std::vector<platform::MapPoint> result;
        result.reserve(kTrackPoints);
        for (int i = 0; i < kTrackPoints; ++i) {
            // t goes from 0 to just under 2 pi. At the middle index, 50,000, it is pi: sin(3t) is
            // 0, so x is centre.x give or take the wobble of at most 30 map points, and y lies
            // about 0.39 radius beyond centre.y.
            const double t = double(i) / kTrackPoints * 2 * M_PI;
            result.push_back({centre.x + radius * std::sin(3 * t) * std::cos(0.5 * t) + 30 * std::sin(i * 0.37),
                              centre.y + radius * std::sin(2 * t + 0.4) + 30 * std::cos(i * 0.23)});
        }
        return result;
    }();
    return points;
}

// One colour per track point, in track order. The ramp restarts every 5,000 points: point 2,500
// gets {0.5, 0.5, 0.2, 1} and point 5,000 is back at {0, 1, 0.2, 1}.
std::vector<KRArrowPolylineRender::Color> trackColors()
{
    std::vector<KRArrowPolylineRender::Color> colors;
    colors.reserve(kTrackPoints);
    for (int i = 0; i < kTrackPoints; ++i) {
        const float t = float(i % 5000) / 5000;
        colors.push_back({t, 1 - t, 0.2f, 1});
    }
    return colors;
}

// The tiles of a 375 x 667 point screen at a zoom level, centred on the track's middle.
std::vector<platform::MapRect> screenTiles(int zoomLevel, double *zoomScale)
{
    *zoomScale = std::exp2(zoomLevel - 20);
    // Dividing by the scale turns screen points into map points. At zoom 18 the scale is 0.25, so
    // a tile spans 1,024 map points and the screen 1,500 x 2,668.
    const double tile = kTileSide / *zoomScale;
    const platform::MapPoint centre = track()[kTrackPoints / 2];
    const double left = centre.x - kScreenWidth / 2 / *zoomScale, top = centre.y - kScreenHeight / 2 / *zoomScale;
    const double right = left + kScreenWidth / *zoomScale, bottom = top + kScreenHeight / *zoomScale;
    std::vector<platform::MapRect> tiles;
    // Rounding down to a multiple of the tile size keeps the tiles on one grid counted from 0 and
    // starts them at or before the screen's edge. The screen is about 1.5 tiles wide and 2.6 high,
    // so it meets two or three columns and three or four rows.
    for (double y = std::floor(top / tile) * tile; y < bottom; y += tile)
        for (double x = std::floor(left / tile) * tile; x < right; x += tile)
            tiles.push_back(platform::MapRectMake(x, y, tile, tile));
    return tiles;
}

// Draws every tile of one screen, as a frame of the map asks for them; state.range(0) is the
// zoom level, state.range(1) 1 for a line coloured point by point and blended along each
// segment, 2 for colours stepping from segment to segment.
void BM_DrawScreenOfHundredThousandPointTrack(benchmark::State &state)
{
    const int zoomLevel = int(state.range(0));
    const bool coloured = state.range(1) != 0;
    // Declared before the renderer that is given its address, so it is destroyed after it.
    KRArrowPolyline line(track());
    std::unique_ptr<KRArrowPolylineRender> renderer;
    if (coloured) {
        const auto colors = trackColors();
        renderer = std::make_unique<KRArrowPolylineRender>(&line, colors.data(), qsizetype(colors.size()));
        renderer->setSmoothColorJoin(state.range(1) == 1);
    } else {
        renderer = std::make_unique<KRArrowPolylineRender>(&line);
    }
    renderer->setStrokeColor(Qt::red);
    renderer->setLineWidth(4);
    renderer->setContentScaleFactor(kScreenScale);

    double zoomScale = 0;
    const std::vector<platform::MapRect> tiles = screenTiles(zoomLevel, &zoomScale);
    const int side = int(kTileSide * kScreenScale);
    // These copies share one pixel buffer until fill detaches them, so the first iteration also
    // pays for separate buffers of 1 MB.
    std::vector<QImage> images(tiles.size(), QImage(side, side, QImage::Format_ARGB32_Premultiplied));
    for (auto _ : state) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            images[i].fill(Qt::transparent);
            QPainter painter(&images[i]);
            platform::OverlayRenderer::prepareContext(painter, *renderer, tiles[i], zoomScale, kScreenScale);
            if (renderer->canDrawMapRect(tiles[i], zoomScale))
                renderer->drawMapRect(tiles[i], zoomScale, painter);
        }
        benchmark::DoNotOptimize(images.front().constBits());
    }
    state.counters["tiles"] = double(tiles.size());
    state.SetLabel(!coloured ? "plain" : state.range(1) == 1 ? "blended" : "stepped");
}
BENCHMARK(BM_DrawScreenOfHundredThousandPointTrack)
    ->ArgsProduct({{10, 14, 18}, {0, 1, 2}})
    ->ArgNames({"zoom", "coloured"})
    ->Unit(benchmark::kMillisecond);

// The first frame at a new zoom: the simplified copy and the arrows are made for it.
void BM_FirstScreenAtANewZoom(benchmark::State &state)
{
    KRArrowPolyline line(track());
    double zoomScale = 0;
    const std::vector<platform::MapRect> tiles = screenTiles(int(state.range(0)), &zoomScale);
    const int side = int(kTileSide * kScreenScale);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new renderer for each pass starts with nothing left in it from the pass before. Its
        // construction is part of the measured time.
        KRArrowPolylineRender renderer(&line);
        renderer.setStrokeColor(Qt::red);
        renderer.setLineWidth(4);
        for (const platform::MapRect &tile : tiles) {
            image.fill(Qt::transparent);
            // The painter ends with the loop body, before the next tile clears the same image.
            QPainter painter(&image);
            platform::OverlayRenderer::prepareContext(painter, renderer, tile, zoomScale, kScreenScale);
            renderer.drawMapRect(tile, zoomScale, painter);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FirstScreenAtANewZoom)->Arg(10)->Arg(14)->Arg(18)->ArgName("zoom")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QGuiApplication, whose constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
