// Pan frames of the map as the user meets them out of coverage: a 100,000-point track over
// offline tiles the source overlay reads from the offline store on disk, and a screen of
// interest points shown on every map. A frame is the camera step, the tiles and annotation
// views it uncovered, and the compositing of the screen.
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/MapViewBase.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Core/Files/LocalFileManager.h"
#include "support/BenchMain.h"

#include "MapBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kTrackPoints = 100000;
constexpr int kInterestPoints = 1000;
constexpr QSize kScreen(375, 667);
constexpr double kPanStep = 12;  // screen points a frame: a brisk finger
constexpr int kPanFrames = 400;  // one way; the pan goes back and forth
const platform::LocationCoordinate2D kCentre{30.25, 120.15};

std::vector<platform::MapPoint> longTrack()
{
    const platform::MapPoint centre = platform::MapPointForCoordinate(kCentre);
    const double radius = 20000 * platform::MapPointsPerMeterAtLatitude(kCentre.latitude);
    std::vector<platform::MapPoint> points;
    points.reserve(kTrackPoints);
    for (int i = 0; i < kTrackPoints; ++i) {
        const double t = double(i) / kTrackPoints * 2 * M_PI;
        points.push_back({centre.x + radius * std::sin(3 * t) * std::cos(0.5 * t) + 30 * std::sin(i * 0.37),
                          centre.y + radius * std::sin(2 * t + 0.4) + 30 * std::cos(i * 0.23)});
    }
    return points;
}

// A map tile with roads, fields and noise, so that its PNG decodes like a real one.
QImage tileImage(qint64 x, qint64 y, int z)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(232, 228, 216));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::mt19937 random(quint32(x * 7919 + y * 104729 + z));
    std::uniform_int_distribution<int> at(0, 255), shade(150, 220);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor(shade(random), 225, shade(random)));
        painter.setPen(Qt::NoPen);
        painter.drawRect(at(random), at(random), at(random) / 3, at(random) / 3);
    }
    for (int i = 0; i < 8; ++i) {
        painter.setPen(QPen(QColor(255, 255, 255), 1 + i % 4));
        painter.drawLine(at(random), at(random), at(random), at(random));
    }
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    return image;
}

// The offline store of one source: every tile the pan meets at the zoom levels benchmarked.
class OfflineStore
{
public:
    OfflineStore() : source(std::make_shared<KRMapSource>(QStringLiteral("bench-offline")))
    {
        source->setName(QStringLiteral("bench-offline"));
        // Nothing listens there: a tile missing from the store would show as a failure.
        source->setTileUrlTemplate(QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
        source->setTileSize(256);
        source->setMinZoomScale(3);
        source->setMaxZoomScale(19);
    }

    void writeZoom(int z)
    {
        const double scale = std::exp2(z) * 256 / platform::kMapWorldEdge; // points per map point
        const platform::MapPoint centre = platform::MapPointForCoordinate(kCentre);
        const double edge = platform::kMapWorldEdge / std::exp2(z);
        const double left = centre.x - (kScreen.width() / 2.0 + 256) / scale;
        const double right = centre.x + (kScreen.width() / 2.0 + 256 + kPanStep * kPanFrames) / scale;
        const double top = centre.y - (kScreen.height() / 2.0 + 256) / scale;
        const double bottom = centre.y + (kScreen.height() / 2.0 + 256) / scale;
        for (qint64 x = qint64(left / edge); x <= qint64(right / edge); ++x) {
            for (qint64 y = qint64(top / edge); y <= qint64(bottom / edge); ++y) {
                const QString path = KRTileOverlay::offlineFilePathForTile(KRMapTile(x, y, z), *source);
                QDir().mkpath(QFileInfo(path).path());
                tileImage(x, y, z).save(path, "PNG");
                ++tiles;
            }
        }
    }

    KRMapSourcePtr source;
    int tiles = 0;
};

using map_bench::settle;
using map_bench::TrackLineDelegate;

// Interest points as the map screens show them: an image marker, reused as views leave.
class InterestPointDelegate : public KRMapViewDelegate
{
public:
    InterestPointDelegate()
    {
        QPainter painter(&m_marker);
        m_marker.fill(Qt::transparent);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(40, 170, 110));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(QRectF(3, 2, 44, 44));
    }
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override
    {
        const QString id = QStringLiteral("interest");
        platform::AnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(id);
        if (!view)
            view = new platform::AnnotationView(annotation, id);
        view->setImage(m_marker);
        view->resize(25, 35);
        return view;
    }

private:
    QImage m_marker{50, 70, QImage::Format_ARGB32_Premultiplied};
};

OfflineStore &store()
{
    static OfflineStore shared;
    return shared;
}

// One frame of a pan along the track over offline tiles at 12 points a frame: the tiles of
// a new column are read from disk, decoded and drawn every few frames.
void BM_OfflinePanFrame(benchmark::State &state)
{
    const int zoom = int(state.range(0));
    TrackLineDelegate delegate;
    KRTileOverlay tiles(store().source->tileUrlTemplate());
    tiles.setMapType(store().source);
    TrackPolyline line(longTrack());
    line.setLineColor(QColor(230, 60, 30));
    platform::MapViewBase map;
    map.resize(kScreen);
    map.setDelegate(&delegate);
    map.show();
    map.addOverlay(&tiles);
    map.addOverlay(&line);
    map.setZoomLevel(zoom);
    map.setCenterCoordinate(kCentre);
    settle(map);

    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    const platform::MapCamera start = map.camera();
    const auto before = map.tileCompositor().statistics();
    int step = 0;
    qint64 worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        step = (step + 1) % (2 * kPanFrames);
        platform::MapCamera camera = start;
        camera.center.x = start.center.x + (step < kPanFrames ? step : 2 * kPanFrames - step) * kPanStep / camera.zoomScale();
        map.setCamera(camera);
        settle(map);
        map.render(&frame);
        worst = std::max(worst, clock.nsecsElapsed());
    }
    // The frame that meets a new column of tiles is the one the user sees stutter.
    state.counters["worstFrame_ms"] = double(worst) / 1e6;
    const auto after = map.tileCompositor().statistics();
    state.counters["tilesLoaded/frame"] = benchmark::Counter(double(after.tilesPublished - before.tilesPublished),
                                                             benchmark::Counter::kAvgIterations);
    state.counters["loadErrors"] = double(after.loadErrors - before.loadErrors);
}
BENCHMARK(BM_OfflinePanFrame)->Arg(10)->Arg(14)->Arg(18)->ArgName("zoom")->Unit(benchmark::kMillisecond);

// One frame of a pan over the 1,000 interest points shown on every map, all of them on the
// screen, as the map view shows them (clustered where they crowd).
void BM_InterestPointsPanFrame(benchmark::State &state)
{
    std::mt19937 random(11);
    const double halfLat = 0.03, halfLon = 0.02;
    std::uniform_real_distribution<double> lat(kCentre.latitude - halfLat, kCentre.latitude + halfLat);
    std::uniform_real_distribution<double> lon(kCentre.longitude - halfLon, kCentre.longitude + halfLon);
    InterestPointList points;
    for (int i = 0; i < kInterestPoints; ++i) {
        auto point = std::make_shared<InterestPointData>();
        point->setInterestPointID(i + 1);
        point->setName(QStringLiteral("point %1").arg(i));
        point->setCoordinate(lat(random), lon(random));
        points.append(point);
    }
    KRMapViewData::addInterestPointsToCommonAnnotations(points);

    InterestPointDelegate delegate; // the first delegate brings in the common annotations
    KRMapView map;
    map.resize(kScreen);
    map.setDelegate(&delegate);
    map.show();
    map.setCenterCoordinate(kCentre);
    map.setZoomLevel(14);
    QCoreApplication::processEvents();
    platform::MapViewBase &inner = *map.baseMapView();
    settle(inner);

    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    const platform::MapCamera start = inner.camera();
    int step = 0;
    qint64 worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        step = (step + 1) % 40;
        platform::MapCamera camera = start;
        camera.center.x = start.center.x + (step < 20 ? step : 40 - step) * kPanStep / camera.zoomScale();
        inner.setCamera(camera);
        QCoreApplication::processEvents();
        map.render(&frame);
        worst = std::max(worst, clock.nsecsElapsed());
    }
    state.counters["worstFrame_ms"] = double(worst) / 1e6;
    state.counters["annotationsShown"] = double(inner.annotations().size());
    KRMapViewData::sharedInstance().removeAllAnnotations();
}
BENCHMARK(BM_InterestPointsPanFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        for (int zoom : {10, 14, 18})
            store().writeZoom(zoom);
        return true;
    });
}
