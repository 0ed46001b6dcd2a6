// Reading and writing a 1,000,000-point track as GPX and KML, beside gpsbabel doing the same
// round trip on the same file and xmllint only parsing it, in the same iteration. Wall time
// in the benchmarks that run the peers beside our round trip in this process; the last one
// runs ours in a child process too, so that CPU time and peak memory are counted alike. Memory is the peak
// resident size our step adds to what the process held before it (its baseline, with every
// layer linked), set beside the size of the point records it holds.

#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kPoints = 1'000'000;
constexpr double kPointMiB = double(kPoints * TrackPointRecord::kSize) / (1 << 20);

QString g_folder;

QString path(const char *name)
{
    return QDir(g_folder).filePath(QString::fromLatin1(name));
}

// Made for the benchmarks that write it and dropped after them, so that it is no part of the
// baseline of the others.
KorvaTrackDataPtr millionPointTrack()
{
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
}

// One field of /proc/self/status, in KiB.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct Peak
{
    double baselineMiB = 0; // resident before the step
    double peakMiB = 0;     // the most the step added to it

    void add(const Peak &other)
    {
        baselineMiB = std::max(baselineMiB, other.baselineMiB);
        peakMiB = std::max(peakMiB, other.peakMiB);
    }
};

// The peak resident size that step adds, in MiB: the peak mark is reset to the present size
// first (Linux 4.0 and later), so earlier benchmarks do not count.
Peak peakMiBOf(const std::function<void()> &step)
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    const qint64 before = statusKiB("VmRSS");
    step();
    return {double(before) / 1024, double(std::max<qint64>(0, statusKiB("VmHWM") - before)) / 1024};
}

void setMemoryCounters(benchmark::State &state, const Peak &peak)
{
    state.counters["baseline_MiB"] = peak.baselineMiB;
    state.counters["peak_MiB"] = peak.peakMiB;
    state.counters["points_MiB"] = kPointMiB;
    state.counters["peak/points"] = peak.peakMiB / kPointMiB;
}

bool readBack(bool kml, const char *name)
{
    const KorvaTrackDataPtr data = kml ? RouteParser::loadRouteFromFilePath(path(name))
                                       : RouteGPXParser::loadRouteFromFilePath(path(name));
    return data && data->trackSegments().value(0).pointCount() == quint64(kPoints);
}

bool writeOut(bool kml, const KorvaTrackDataPtr &data, const char *name)
{
    return kml ? RouteCreateKml::createKMLFromData(data, path(name), true, true)
               : RouteGPXParser::createGPXFromData(data, path(name));
}

void prepareInput(bool kml)
{
    static bool written[2] = {false, false};
    if (!written[kml])
        written[kml] = writeOut(kml, millionPointTrack(), kml ? "bench.kml" : "bench.gpx");
}

void setRate(benchmark::State &state)
{
    state.counters["points/s"] = benchmark::Counter(double(kPoints), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WriteGpx(benchmark::State &state)
{
    const KorvaTrackDataPtr track = millionPointTrack();
    Peak peak;
    for (auto _ : state)
        peak.add(peakMiBOf([&] {
            if (!writeOut(false, track, "bench.gpx"))
                state.SkipWithError("GPX write failed");
        }));
    setRate(state);
    setMemoryCounters(state, peak);
}
BENCHMARK(BM_WriteGpx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadGpx(benchmark::State &state)
{
    prepareInput(false);
    Peak peak;
    for (auto _ : state)
        peak.add(peakMiBOf([&] {
            if (!readBack(false, "bench.gpx"))
                state.SkipWithError("GPX read failed");
        }));
    setRate(state);
    setMemoryCounters(state, peak);
}
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WriteKml(benchmark::State &state)
{
    const KorvaTrackDataPtr track = millionPointTrack();
    Peak peak;
    for (auto _ : state)
        peak.add(peakMiBOf([&] {
            if (!writeOut(true, track, "bench.kml"))
                state.SkipWithError("KML write failed");
        }));
    setRate(state);
    setMemoryCounters(state, peak);
}
BENCHMARK(BM_WriteKml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadKml(benchmark::State &state)
{
    prepareInput(true);
    Peak peak;
    for (auto _ : state)
        peak.add(peakMiBOf([&] {
            if (!readBack(true, "bench.kml"))
                state.SkipWithError("KML read failed");
        }));
    setRate(state);
    setMemoryCounters(state, peak);
}
BENCHMARK(BM_ReadKml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A peer program on the file our writer made; false when it failed.
bool runPeer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Our read and write of the file, then gpsbabel's round trip (gpsbabel -i FORMAT -f IN -o
// FORMAT -F OUT) and xmllint's parse alone (xmllint --noout --stream --huge IN: without --huge
// it refuses the speed list of a long gx:Track, a text of more than 10 MB), in each iteration,
// so that load on the machine falls on all alike: milliseconds of each, the ratios, and the
// peak memory of our round trip. A peer that is not installed is left out.
void roundTripBesidePeers(benchmark::State &state, bool kml)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (gpsbabel.isEmpty() && xmllint.isEmpty()) {
        state.SkipWithError("neither gpsbabel nor xmllint is installed");
        return;
    }
    prepareInput(kml);
    const char *in = kml ? "bench.kml" : "bench.gpx";
    const QString format = kml ? QStringLiteral("kml") : QStringLiteral("gpx");
    double ours = 0, babel = 0, lint = 0;
    Peak peak;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        peak.add(peakMiBOf([&] {
            const KorvaTrackDataPtr data = kml ? RouteParser::loadRouteFromFilePath(path(in))
                                               : RouteGPXParser::loadRouteFromFilePath(path(in));
            if (!data || data->trackSegments().value(0).pointCount() != quint64(kPoints)
                || !writeOut(kml, data, kml ? "ours-out.kml" : "ours-out.gpx"))
                state.SkipWithError("our round trip failed");
        }));
        ours += double(clock.nsecsElapsed()) / 1e6;
        if (!gpsbabel.isEmpty()) {
            clock.restart();
            if (!runPeer(gpsbabel, {QStringLiteral("-i"), format, QStringLiteral("-f"), path(in), QStringLiteral("-o"),
                                    format, QStringLiteral("-F"), path(kml ? "babel-out.kml" : "babel-out.gpx")})) {
                state.SkipWithError("gpsbabel failed");
                return;
            }
            babel += double(clock.nsecsElapsed()) / 1e6;
        }
        if (!xmllint.isEmpty()) {
            clock.restart();
            if (!runPeer(xmllint, {QStringLiteral("--noout"), QStringLiteral("--stream"), QStringLiteral("--huge"),
                                   path(in)})) {
                state.SkipWithError("xmllint failed");
                return;
            }
            lint += double(clock.nsecsElapsed()) / 1e6;
        }
        ++runs;
    }
    state.counters["ours_ms"] = ours / runs;
    if (!gpsbabel.isEmpty()) {
        state.counters["gpsbabel_ms"] = babel / runs;
        state.counters["gpsbabel/ours"] = babel / ours;
    }
    if (!xmllint.isEmpty()) {
        state.counters["xmllint_ms"] = lint / runs;
        state.counters["ours/xmllint"] = ours / lint; // at most 1: no slower than parsing alone
    }
    setMemoryCounters(state, peak);
}

void BM_GpxRoundTripBesidePeers(benchmark::State &state)
{
    roundTripBesidePeers(state, false);
}
BENCHMARK(BM_GpxRoundTripBesidePeers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_KmlRoundTripBesidePeers(benchmark::State &state)
{
    roundTripBesidePeers(state, true);
}
BENCHMARK(BM_KmlRoundTripBesidePeers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A program run to its end in a child process: its CPU time (user and system, all its
// threads) as the kernel counts it, and its peak resident size. The rusage peak cannot serve:
// it keeps the peak of the memory the child shared with this process before its exec. So the
// peak is the child's own VmHWM, which starts afresh at the exec: sampled from /proc every few
// milliseconds while it runs (a sample can miss the last rise), or, for our own child, the
// value it reads itself as it ends.
struct ChildRun
{
    bool ok = false;
    double cpuMs = 0;
    double wallMs = 0;
    double peakMiB = 0;
};

qint64 hwmKiB(const QString &statusPath)
{
    QFile status(statusPath);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

ChildRun runChild(const QString &program, const QStringList &arguments)
{
    QList<QByteArray> args{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        args.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    const QString status = QStringLiteral("/proc/%1/status").arg(pid);
    qint64 peakKiB = 0;
    siginfo_t info{};
    // WNOWAIT: the child stays to be reaped below, with its rusage.
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) {
        peakKiB = std::max(peakKiB, hwmKiB(status));
        ::usleep(5000);
    }
    int exitStatus = 0;
    rusage usage{};
    if (::wait4(pid, &exitStatus, 0, &usage) != pid)
        return run;
    run.wallMs = double(clock.nsecsElapsed()) / 1e6;
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakMiB = double(peakKiB) / 1024;
    run.ok = WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0;
    return run;
}

// What our child wrote of its own peak, in MiB; 0 when it wrote nothing.
double reportedPeakMiB(const QString &reportPath)
{
    QFile report(reportPath);
    return report.open(QIODevice::ReadOnly) ? double(report.readAll().trimmed().toLongLong()) / 1024 : 0;
}

constexpr const char *kRoundTripChild = "--gpx-round-trip-child";
constexpr const char *kWriteInput = "--write-million-point-gpx";

// The child side: this program started afresh, reading the file and writing it back, nothing
// else, then writing its peak resident size in KiB to the report file; with no files to read
// and write it only starts, which is the baseline of the same program.
int gpxRoundTripChild(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        QTemporaryDir home;
        if (!home.isValid() || !platform::Paths::setHome(home.path()))
            return 2;
        LocalFileManager::initFileDirectories();
        if (argc >= 5) {
            const KorvaTrackDataPtr data = RouteGPXParser::loadRouteFromFilePath(QFile::decodeName(argv[3]));
            result = data && data->trackSegments().value(0).pointCount() == quint64(kPoints)
                             && RouteGPXParser::createGPXFromData(data, QFile::decodeName(argv[4]))
                         ? 0
                         : 1;
        }
    }
    QFile report(QFile::decodeName(argv[2]));
    if (!report.open(QIODevice::WriteOnly))
        return 2;
    report.write(QByteArray::number(hwmKiB(QStringLiteral("/proc/self/status"))));
    return result;
}

// The GPX round trip of the million-point file in a child process of its own, beside
// xmllint --stream on the same file in the same iteration (xmllint --noout --stream --huge,
// as above): CPU time of each and its ratio, and the round trip's peak resident size, whole
// and above the same program's start alone. The targets: a peak of at most 160 MiB and no
// more CPU than xmllint's parse.
void BM_GpxRoundTripPeakAndCpuBesideXmllint(benchmark::State &state)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint is not installed (libxml2-utils)");
        return;
    }
    prepareInput(false);
    const QString self = QCoreApplication::applicationFilePath();
    const QString report = path("child-peak.txt");
    const ChildRun baseline = runChild(self, {QString::fromLatin1(kRoundTripChild), report});
    const double startPeakMiB = reportedPeakMiB(report);
    if (!baseline.ok) {
        state.SkipWithError("the child program does not start");
        return;
    }
    ChildRun ours, lint;
    int runs = 0;
    for (auto _ : state) {
        ChildRun trip =
            runChild(self, {QString::fromLatin1(kRoundTripChild), report, path("bench.gpx"), path("child-out.gpx")});
        trip.peakMiB = reportedPeakMiB(report);
        const ChildRun parse = runChild(xmllint, {QStringLiteral("--noout"), QStringLiteral("--stream"),
                                                  QStringLiteral("--huge"), path("bench.gpx")});
        if (!trip.ok || !parse.ok) {
            state.SkipWithError(trip.ok ? "xmllint failed" : "our round trip failed");
            return;
        }
        ours.cpuMs += trip.cpuMs;
        ours.wallMs += trip.wallMs;
        ours.peakMiB = std::max(ours.peakMiB, trip.peakMiB);
        lint.cpuMs += parse.cpuMs;
        lint.wallMs += parse.wallMs;
        lint.peakMiB = std::max(lint.peakMiB, parse.peakMiB);
        ++runs;
    }
    state.counters["ours_cpu_ms"] = ours.cpuMs / runs;
    state.counters["ours_wall_ms"] = ours.wallMs / runs;
    state.counters["ours_peak_MiB"] = ours.peakMiB;
    state.counters["start_peak_MiB"] = startPeakMiB;
    state.counters["trip_peak_MiB"] = ours.peakMiB - startPeakMiB;
    state.counters["xmllint_cpu_ms"] = lint.cpuMs / runs;
    state.counters["xmllint_wall_ms"] = lint.wallMs / runs;
    state.counters["xmllint_peak_MiB"] = lint.peakMiB;
    state.counters["cpu_ours/xmllint"] = ours.cpuMs / lint.cpuMs; // at most 1
    state.counters["points_MiB"] = kPointMiB;
}
BENCHMARK(BM_GpxRoundTripPeakAndCpuBesideXmllint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

// The million-point file the round trip reads, written to a path of one's own, so that the
// child's round trip can be timed beside xmllint from outside too:
//   bench_track_file_formats --write-million-point-gpx /tmp/t/bench.gpx
//   /usr/bin/time -v bench_track_file_formats --gpx-round-trip-child /tmp/t/peak /tmp/t/bench.gpx /tmp/t/out.gpx
//   /usr/bin/time -v xmllint --noout --stream --huge /tmp/t/bench.gpx
int writeInput(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    return RouteGPXParser::createGPXFromData(millionPointTrack(), QFile::decodeName(argv[2])) ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kRoundTripChild) == 0)
        return gpxRoundTripChild(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kWriteInput) == 0)
        return writeInput(argc, argv);
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv, [](const QString &homePath) {
        g_folder = homePath;
        return true;
    });
}
