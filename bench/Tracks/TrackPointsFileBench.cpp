// Writing and reading the points file of a 1,000,000-point track, as the track store does it.

#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>

namespace {

// Must divide by 4: each segment gets kPoints / 4 = 250,000 records, while the byte rates below
// count kPoints as a whole.
constexpr qint64 kPoints = 1'000'000;
const QString kFileName = QStringLiteral("track1000000");

TrackSegmentList millionPointTrack()
{
    // Four segments, as a track with three pauses of the recorder is stored.
    TrackSegmentList segments;
    // Position and time run on through all four segments, so each starts one step after the last
    // point of the one before. Only the angles, taken from i, restart at zero.
    double lat = 30, lon = 120, t = 1'700'000'000;
    for (int s = 0; s < 4; ++s) {
        const qint64 count = kPoints / 4;
        // The buffer starts unfilled because the loop writes record i at offset i * kSize, for
        // every slot from 0 to count - 1.
        QByteArray bytes(count * TrackPointRecord::kSize, Qt::Uninitialized);
        for (qint64 i = 0; i < count; ++i) {
            TrackPointRecord r;
            lat += 1e-5 * std::cos(i * 1e-4);
            lon += 1e-5 * std::sin(i * 1.3e-4);
            t += 1;
            r.latitude = lat;
            r.longitude = lon;
            r.altitude = 500 + 300 * std::sin(i * 2e-5);
            r.speed = 1.2;
            r.horizontalAccuracy = 5;
            r.time = t;
            r.toBytes(bytes.data() + i * TrackPointRecord::kSize);
        }
        segments.append(TrackSegment(bytes));
    }
    return segments;
}

const TrackSegmentList &fixture()
{
    // Built on the first call; both benchmarks then work on the same const list.
    static const TrackSegmentList segments = millionPointTrack();
    return segments;
}

void BM_WritePointsFile(benchmark::State &state)
{
    for (auto _ : state) {
        const bool written = TrackDataManager::saveCoordinatesDataForFileNamed(fixture(), kFileName);
        benchmark::DoNotOptimize(written);
    }
    // Counts the point records of one save per iteration, not the size of the file on disk.
    state.SetBytesProcessed(state.iterations() * kPoints * TrackPointRecord::kSize);
}
BENCHMARK(BM_WritePointsFile)->Unit(benchmark::kMillisecond);

void BM_ReadPointsFile(benchmark::State &state)
{
    // The command line can select this benchmark alone, so it writes its own file first, outside
    // the timed loop.
    if (!TrackDataManager::saveCoordinatesDataForFileNamed(fixture(), kFileName)) {
        state.SkipWithError("the points file could not be written");
        return;
    }
    for (auto _ : state) {
        TrackDataCache::shared().removeAll(); // every read goes to the file
        const TrackSegmentListPtr segments = TrackDataManager::trackSegsForTrackOfFileNamed(kFileName);
        benchmark::DoNotOptimize(segments->size());
    }
    state.SetBytesProcessed(state.iterations() * kPoints * TrackPointRecord::kSize);
}
BENCHMARK(BM_ReadPointsFile)->Unit(benchmark::kMillisecond);

} // namespace

// QCoreApplication is no QGuiApplication, so runBenchmarks leaves the offscreen platform setting
// alone.
int main(int argc, char **argv)
{
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv);
}
