// What the map's line tiles cost over a long day: a six-hour recording drawn live on the
// recording map, and one more track shown on a map that shows ten already.
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/MapViewBase.h"

#include "MapBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kFixes = 6 * 3600; // one a second
constexpr int kChunkPoints = 2500;
constexpr double kZoom = 16;
constexpr double kScreenScale = 3;

// A hike that winds over a screen's worth of ground at zoom 16 for six hours, a fix a
// second: every part of it crosses the screen again and again.
std::vector<platform::MapPoint> hike(const platform::MapPoint &centre)
{
    const double halfWidth = 0.45 * 375 * 16, halfHeight = 0.45 * 667 * 16; // map points at zoom 16
    std::vector<platform::MapPoint> points;
    points.reserve(kFixes);
    for (int i = 0; i < kFixes; ++i) {
        const double t = double(i) / kFixes * 2 * M_PI;
        points.push_back({centre.x + halfWidth * std::sin(7 * t) + 40 * std::sin(i * 0.05),
                          centre.y + halfHeight * std::sin(5 * t + 0.3) + 40 * std::cos(i * 0.03)});
    }
    return points;
}

using LineDelegate = map_bench::TrackLineDelegate;

// A cache too small for the screen asks again for ever: two seconds are enough here.
void settle(platform::MapViewBase &map)
{
    map_bench::settle(map, 2000);
}

std::shared_ptr<TrackPolyline> recordingLine(std::vector<platform::MapPoint> points)
{
    auto line = std::make_shared<TrackPolyline>(std::move(points));
    line->setLineColor(QColor(255, 80, 40));
    return line;
}

// The recording map's line as the main screen draws it: the live chunk is made again on
// every fix and takes over the tiles of the one before; a full chunk joins the finished line
// (up to a redraw batch of points), which takes over the tiles of both.
struct LiveRecording
{
    static constexpr size_t kFinishedLinePoints = 21846;

    explicit LiveRecording(platform::MapViewBase &map) : map(map) {}

    void addFix(const platform::MapPoint &point)
    {
        chunk.push_back(point);
        if (chunk.size() > size_t(kChunkPoints)) {
            join(live);
            live.reset();
            chunk.erase(chunk.begin(), chunk.end() - 2);
        }
        if (chunk.size() < 2)
            return;
        auto piece = recordingLine(chunk);
        if (live)
            map.replaceOverlays({live.get()}, piece.get());
        else
            map.addOverlay(piece.get());
        live = piece;
    }
    void join(const std::shared_ptr<TrackPolyline> &full)
    {
        if (finished.empty() || finished.back()->points().size() + full->points().size() > kFinishedLinePoints) {
            finished.push_back(full);
            return;
        }
        std::vector<platform::MapPoint> points = finished.back()->points();
        points.insert(points.end(), full->points().begin() + 1, full->points().end());
        auto joined = recordingLine(std::move(points));
        map.replaceOverlays({finished.back().get(), full.get()}, joined.get());
        finished.back() = joined;
    }
    int layers() const { return int(finished.size()) + (live ? 1 : 0); }

    platform::MapViewBase &map;
    std::vector<platform::MapPoint> chunk;
    std::vector<std::shared_ptr<TrackPolyline>> finished;
    std::shared_ptr<TrackPolyline> live;
};

// The frame of the recording map after six hours: one more fix, the tiles it changed drawn,
// the screen composited. The whole recording is fed first, the map settling every minute.
void BM_SixHourRecordingLiveFrame(benchmark::State &state)
{
    LineDelegate delegate;
    platform::MapViewBase map;
    map.resize(375, 667);
    map.setDelegate(&delegate);
    map.show();
    map.tileCompositor().setDevicePixelRatio(kScreenScale);
    const platform::MapPoint centre = platform::MapPointForCoordinate({30.25, 120.15});
    map.setZoomLevel(kZoom);
    map.setCenterCoordinate(platform::CoordinateForMapPoint(centre));
    const std::vector<platform::MapPoint> points = hike(centre);
    LiveRecording recording(map);
    for (int i = 0; i + 600 < kFixes; ++i) {
        recording.addFix(points[size_t(i)]);
        if (i % 60 == 59)
            settle(map);
    }
    settle(map);
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    const qint64 drawnBefore = map.tileCompositor().statistics().jobsDrawn;
    int next = kFixes - 600;
    for (auto _ : state) {
        recording.addFix(points[size_t(next)]);
        next = std::min(next + 1, kFixes - 1);
        settle(map);
        map.render(&frame);
    }
    const auto statistics = map.tileCompositor().statistics();
    state.counters["tilesDrawn/frame"] =
        benchmark::Counter(double(statistics.jobsDrawn - drawnBefore), benchmark::Counter::kAvgIterations);
    state.counters["peakCacheMiB"] = double(statistics.peakCacheBytes) / (1024 * 1024);
    state.counters["cacheMiB"] = double(map.tileCompositor().cacheBytes()) / (1024 * 1024);
    state.counters["lineLayers"] = recording.layers();
}
BENCHMARK(BM_SixHourRecordingLiveFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// Ten tracks on every map, then one more shown and hidden again: the work of the change and
// the tiles it has the map draw.
void BM_ShowOneMoreTrackBesideTen(benchmark::State &state)
{
    KRMapView map;
    map.resize(375, 667);
    map.show();
    map.setCenterCoordinate({30.25, 120.15});
    map.setZoomLevel(14);
    platform::MapViewBase &inner = *map.baseMapView();
    inner.tileCompositor().setDevicePixelRatio(kScreenScale);
    const platform::MapPoint centre = platform::MapPointForCoordinate({30.25, 120.15});
    KROverlayList ten;
    for (int track = 0; track < 10; ++track) {
        std::vector<platform::MapPoint> points;
        for (int i = 0; i < 5000; ++i) {
            const double t = double(i) / 5000 * 2 * M_PI;
            points.push_back({centre.x + 18000 * std::sin(t + track) + 3000 * std::sin(11 * t),
                              centre.y + 30000 * std::cos(t * 2 + track) + 3000 * std::cos(7 * t)});
        }
        ten.append(recordingLine(std::move(points)));
    }
    KRMapViewData &common = KRMapViewData::sharedInstance();
    common.addOverlays(ten);
    settle(inner);
    std::vector<platform::MapPoint> points;
    for (int i = 0; i < 5000; ++i) {
        const double t = double(i) / 5000 * 2 * M_PI;
        points.push_back({centre.x + 25000 * std::sin(t), centre.y + 40000 * std::sin(2 * t)});
    }
    const KROverlayPtr eleventh = recordingLine(points);
    qint64 redrawn = 0, changes = 0;
    for (auto _ : state) {
        const qint64 before = inner.tileCompositor().statistics().jobsDrawn;
        common.addOverlays({eleventh});
        settle(inner);
        common.removeOverlays({eleventh});
        settle(inner);
        redrawn += inner.tileCompositor().statistics().jobsDrawn - before;
        ++changes;
    }
    state.counters["tilesRedrawn/show"] = double(redrawn) / double(std::max<qint64>(changes, 1));
    common.removeOverlays(ten);
}
BENCHMARK(BM_ShowOneMoreTrackBesideTen)->Unit(benchmark::kMillisecond);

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
