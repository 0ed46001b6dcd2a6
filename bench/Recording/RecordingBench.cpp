// The recorder's point intake: fixes taken in per second through the filter, the live
// statistics and the append to the points file, with the CPU time (all threads) each fix
// costs; and the time and peak memory of a 10-hour recording.

#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cmath>

namespace {

// A walk: one fix a second, about 1.4 m apart, gently up and down.
platform::Location fixAt(qint64 i, const QDateTime &t0)
{
    return platform::Location({30.0 + 1.26e-5 * std::cos(i * 1e-3) * i * 1e-3 + i * 1.2e-5, 120.0 + 0.5e-5 * i},
                              400 + 80 * std::sin(i * 2e-3), 5, 5, 0, 1.4, t0.addSecs(i));
}

void post(const platform::Location &location)
{
    platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{location}, &KRLocationService::sharedService());
}

// A recorder in a fresh home, recording.
TrackRecordingManager &freshRecorder(QTemporaryDir &home)
{
    platform::SharedRegistry::resetAll();
    platform::Paths::setHome(home.path());
    LocalFileManager::initFileDirectories();
    TrackRecordingManager::links() = TrackRecordingLinks();
    TrackRecordingManager::links().speakText = [](const QString &) {};
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    bool started = false;
    recorder.startRecordWithSportType(-1, 8, [&started] { started = true; });
    while (!started) {
        platform::Dispatch::waitForGlobalQueues();
        QCoreApplication::processEvents();
    }
    return recorder;
}

// CPU time of the whole process (the intake's background writer included), in microseconds.
double processCpuMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_FixIntake(benchmark::State &state)
{
    QTemporaryDir home;
    TrackRecordingManager &recorder = freshRecorder(home);
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    qint64 i = 0;
    const double cpuBefore = processCpuMicroseconds();
    for (auto _ : state) {
        post(fixAt(i++, t0));
        // Waiting for the writer after every fix would time the pool's thread start-up (a
        // wait joins its threads), not the recorder: wait every 64 fixes, and once at the end.
        if (i % 64 == 0)
            platform::Dispatch::waitForGlobalQueues();
    }
    platform::Dispatch::waitForGlobalQueues();
    state.counters["cpu_us_per_fix"] = (processCpuMicroseconds() - cpuBefore) / double(std::max<qint64>(i, 1));
    state.SetItemsProcessed(i);
    state.counters["points"] = double(recorder.recordedPointsCount());
    state.counters["metres"] = recorder.totalDistance();
    state.counters["disk_syncs"] = double(recorder.syncedWrites());
    platform::SharedRegistry::resetAll();
}
BENCHMARK(BM_FixIntake)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The peer of the intake: what the durability alone costs on this disk, one record appended
// per fix and the file forced to disk every 6th, as the recorder does at one fix a second.
void BM_AppendAndSyncEverySixthRecord(benchmark::State &state)
{
    QTemporaryDir home;
    QFile file(home.filePath(QStringLiteral("points")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        state.SkipWithError("cannot open the points file");
        return;
    }
    const char record[40] = {};
    qint64 i = 0;
    const double cpuBefore = processCpuMicroseconds();
    for (auto _ : state) {
        file.write(record, sizeof record);
        if (++i % 6 == 0)
            ::fsync(file.handle());
    }
    state.counters["cpu_us_per_fix"] = (processCpuMicroseconds() - cpuBefore) / double(std::max<qint64>(i, 1));
    state.SetItemsProcessed(i);
}
BENCHMARK(BM_AppendAndSyncEverySixthRecord)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Ten hours at one fix a second: memory must not grow with the recording (only the first and
// last points stay in memory).
void BM_PeakMemoryOf36000PointRecording(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir home;
        const long before = peakRssKiB();
        TrackRecordingManager &recorder = freshRecorder(home);
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        const double cpuBefore = processCpuMicroseconds();
        for (qint64 i = 0; i < 36'000; ++i) {
            post(fixAt(i, t0));
            if (i % 500 == 0)
                platform::Dispatch::waitForGlobalQueues();
        }
        platform::Dispatch::waitForGlobalQueues();
        state.counters["cpu_us_per_fix"] = (processCpuMicroseconds() - cpuBefore) / 36'000.0;
        state.counters["points"] = double(recorder.recordedPointsCount());
        state.counters["peak_rss_KiB"] = double(peakRssKiB());
        state.counters["peak_rss_growth_KiB"] = double(peakRssKiB() - before);
        platform::SharedRegistry::resetAll();
    }
}
BENCHMARK(BM_PeakMemoryOf36000PointRecording)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::SharedRegistry::resetAll();
    return 0;
}
