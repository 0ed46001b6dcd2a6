// Opening the detail of a stored 100,000-point track from the list until its map page and the
// speed/altitude chart under it have been drawn.

#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXLineChartView.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <cmath>

namespace {

constexpr int kPoints = 100'000;

// A winding line of 100,000 fixes a second apart, about 3 m between them, with a mark every
// 10,000 points.
KorvaTrackInfoPtr storeTrack()
{
    std::vector<TrackPointRecord> points(kPoints);
    // The values follow from the index alone, so each run stores the same track. Latitude climbs
    // about 2 degrees in all (100,000 × 0.00002), altitude swings between 50 and 350 and speed
    // between 1 and 5, which gives the chart two curves that keep changing.
    for (int i = 0; i < kPoints; ++i) {
        TrackPointRecord &p = points[size_t(i)];
        p.latitude = 30.0 + i * 0.00002 + 0.001 * std::sin(i / 500.0);
        p.longitude = 120.0 + 0.002 * std::cos(i / 700.0);
        p.altitude = 200 + 150 * std::sin(i / 3000.0);
        p.speed = 3 + 2 * std::sin(i / 40.0);
        p.horizontalAccuracy = 5;
        p.time = 1'700'000'000.0 + i;
    }
    TrackPointDataList marks;
    // Ten marks, at points 0, 10,000 and so on up to 90,000, each placed exactly on a point of the
    // line.
    for (int i = 0; i < kPoints; i += 10'000) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(QStringLiteral("mark %1").arg(i));
        mark->setCoordinate(points[size_t(i)].latitude, points[size_t(i)].longitude);
        marks.append(mark);
    }
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("long track"));
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setTrackType(1);
    KorvaTrackDataPtr data = KorvaTrackData::create({TrackSegment(points.data(), points.size())}, marks, info);
    // The statistics are computed before the save. The info returned below is the handle by which
    // the benchmark later asks the store for this track.
    data->updateTrackInfoWithDataStatistics();
    if (!TrackDataManager::manager()->saveTrackData(data))
        qFatal("the benchmark's track could not be stored");
    return info;
}

// The info comes in as an extra argument given at registration, since the track has to be stored
// first.
void BM_OpenTrackDetailWithChart(benchmark::State &state, const KorvaTrackInfoPtr &info)
{
    platform::Window window;
    window.resize(375, 667);
    window.makeKeyAndVisible();
    qint64 chartPoints = 0;
    for (auto _ : state) {
        // Cached track data no screen holds is dropped first, as after leaving a detail.
        TrackDataManager::clearUnNessesaryTrackCachedData();
        // Loading the points is inside the timed part, as it belongs to what a user waits for on
        // opening.
        const KorvaTrackDataPtr data = TrackDataManager::manager()->trackDataForTrack(info);
        auto *detail = qobject_cast<LocalTrackDetailTransitionViewController *>(TrackListLinks::makeTrackDetail()(data));
        auto *navigation = new platform::NavigationController(detail);
        window.setRootViewController(navigation);
        // Lets the pending events of the new page run before the chart is asked for, so the chart
        // opens on a page already set up.
        QApplication::processEvents();
        detail->trackDetailVC()->analysisItemTapped();
        QApplication::processEvents();
        QXAnalysisChartView *chart = detail->trackDetailVC()->analysisChartView();
        if (!chart) {
            state.SkipWithError("the chart did not open");
            break;
        }
        // Grabbing renders the whole window into a pixmap, so the drawing of map page and chart is
        // paid for within the timed part.
        benchmark::DoNotOptimize(window.grab());
        // The number of points in the chart's first line, or 0 without a line. The last
        // iteration's value is reported, to be read against the 100,000 points stored.
        chartPoints = chart->chartView()->lines().isEmpty() ? 0 : chart->chartView()->lines().first()->count();
        // Taking the screen down is not timed. processEvents leaves deleteLater deletions waiting
        // here, so they are sent explicitly; otherwise old screens could pile up and keep their
        // track data in use.
        state.PauseTiming();
        window.setRootViewController(nullptr);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["chart_points"] = double(chartPoints);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        // The order matters: the user's directory is made first, then animations are turned off so
        // that transitions do not stretch the timing, and only then is the track stored and the
        // benchmark registered with it.
        LocalFileManager::createUserDirectoryForUser(0);
        platform::Animation::setEnabled(false);
        const KorvaTrackInfoPtr info = storeTrack();
        benchmark::RegisterBenchmark("BM_OpenTrackDetailWithChart", BM_OpenTrackDetailWithChart, info)
            ->Unit(benchmark::kMillisecond);
        return true;
    });
}
