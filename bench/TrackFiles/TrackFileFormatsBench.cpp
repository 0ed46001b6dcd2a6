// Reading and writing a 1,000,000-point track as GPX and KML, beside gpsbabel doing the same
// GPX round trip on the same file in the same run. Wall time throughout: the peer runs as a
// child process, whose CPU time is not ours.

#include "Platform/Foundation/Paths.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/FileFormats/RouteCreateKml.h"
#include "Tracks/FileFormats/RouteGPXParser.h"
#include "Tracks/FileFormats/RouteParser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr qint64 kPoints = 1'000'000;

QString g_folder;

QString path(const char *name)
{
    return QDir(g_folder).filePath(QString::fromLatin1(name));
}

const KorvaTrackDataPtr &millionPointTrack()
{
    static const KorvaTrackDataPtr track = [] {
        QByteArray bytes(kPoints * TrackPointRecord::kSize, Qt::Uninitialized);
        for (qint64 i = 0; i < kPoints; ++i) {
            TrackPointRecord r;
            r.latitude = 30 + double(i) * 1e-6;
            r.longitude = 120 + double(i % 5000) * 1e-5;
            r.altitude = 100 + double(i % 700) * 0.5;
            r.speed = 1.25 + double(i % 13) * 0.25;
            r.horizontalAccuracy = 5;
            r.time = 1'700'000'000.0 + double(i);
            r.toBytes(bytes.data() + i * TrackPointRecord::kSize);
        }
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("bench"));
        return KorvaTrackData::create({TrackSegment(bytes)}, TrackPointDataList(), info);
    }();
    return track;
}

void BM_WriteGpx(benchmark::State &state)
{
    for (auto _ : state) {
        if (!RouteGPXParser::createGPXFromData(millionPointTrack(), path("bench.gpx")))
            state.SkipWithError("GPX write failed");
    }
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteGpx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadGpx(benchmark::State &state)
{
    RouteGPXParser::createGPXFromData(millionPointTrack(), path("bench.gpx"));
    for (auto _ : state) {
        QString error;
        const KorvaTrackDataPtr data = RouteGPXParser::loadRouteFromFilePath(path("bench.gpx"), &error);
        if (!data || data->trackSegments().value(0).pointCount() != quint64(kPoints))
            state.SkipWithError("GPX read failed");
    }
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WriteKml(benchmark::State &state)
{
    for (auto _ : state) {
        if (!RouteCreateKml::createKMLFromData(millionPointTrack(), path("bench.kml"), true, true))
            state.SkipWithError("KML write failed");
    }
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteKml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadKml(benchmark::State &state)
{
    RouteCreateKml::createKMLFromData(millionPointTrack(), path("bench.kml"), true, true);
    for (auto _ : state) {
        QString error;
        const KorvaTrackDataPtr data = RouteParser::loadRouteFromFilePath(path("bench.kml"), &error);
        if (!data || data->trackSegments().value(0).pointCount() != quint64(kPoints))
            state.SkipWithError("KML read failed");
    }
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadKml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Our GPX read and write of the same file, as one step to set beside gpsbabel's.
void BM_GpxReadAndWrite(benchmark::State &state)
{
    RouteGPXParser::createGPXFromData(millionPointTrack(), path("bench.gpx"));
    for (auto _ : state) {
        const KorvaTrackDataPtr data = RouteGPXParser::loadRouteFromFilePath(path("bench.gpx"));
        if (!data || !RouteGPXParser::createGPXFromData(data, path("ours-out.gpx")))
            state.SkipWithError("GPX round trip failed");
    }
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GpxReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// gpsbabel -i gpx -f IN -o gpx -F OUT on the file our writer made.
void BM_GpsbabelGpxReadAndWrite(benchmark::State &state)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    RouteGPXParser::createGPXFromData(millionPointTrack(), path("bench.gpx"));
    for (auto _ : state) {
        QProcess process;
        process.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), path("bench.gpx"),
                                 QStringLiteral("-o"), QStringLiteral("gpx"), QStringLiteral("-F"), path("babel-out.gpx")});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("gpsbabel failed");
    }
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GpsbabelGpxReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !platform::Paths::setHome(home.path()))
        return 1;
    LocalFileManager::initFileDirectories();
    g_folder = home.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
