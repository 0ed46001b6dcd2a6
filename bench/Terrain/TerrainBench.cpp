// Tile enumeration of a z18 area, and contour generation of a 1201 x 1201 elevation tile
// side by side with the gdal_contour tool on the same file.
#include "Map/Services/Offline/MapAreaTileEnumerator.h"
#include "Map/Services/Terrain/ContourDataTransfer.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <cmath>
#include <vector>

namespace {

using Coordinate = platform::LocationCoordinate2D;

// About 2 km across: a few hundred tiles at zoom 18, most of them near an edge of the area.
const QList<Coordinate> kArea = {{40.0213, 116.1037}, {40.0381, 116.1219}, {40.0207, 116.1351}, {40.0062, 116.1143}};

// The enumerator is used up by the walk, so a fresh one is built inside the timed loop and its
// construction is part of the cost. The count is summed over all iterations and reported as a
// rate, so the figure does not depend on how many iterations the library chooses to run.
void BM_AreaTilesAtZoom18(benchmark::State &state)
{
    qint64 tiles = 0;
    for (auto _ : state) {
        MapAreaTileEnumerator enumerator(kArea, {18});
        qint64 count = 0;
        while (enumerator.nextObject())
            ++count;
        benchmark::DoNotOptimize(count);
        tiles += count;
    }
    state.counters["keys/s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AreaTilesAtZoom18)->Unit(benchmark::kMillisecond);

// Rolling hills over one degree, 3 arc-seconds a pixel.
QString elevationTile()
{
    // Both statics last until the program exits: the tile is made by the first benchmark that asks
    // for it and shared by the later ones, and the folder removes itself with its contents at
    // exit. A path that is not empty means the tile was completely written, because a failed row
    // write ends the program.
    static QTemporaryDir folder;
    static QString path;
    if (!path.isEmpty())
        return path;
    GDALAllRegister();
    path = folder.filePath(QStringLiteral("tile.tif"));
    const int side = 1201;
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), side, side, 1,
                                      GDT_Int16, nullptr);
    // North-up placement: the top left corner is at 116 E, 41 N, a column step is 1/1200 degree
    // east and a row step the same amount south, hence the minus sign. The left edge of column
    // 1200 therefore falls at 116 + 1200/1200 = 117 E.
    double transform[6] = {116.0, 1.0 / 1200, 0, 41.0, 0, -1.0 / 1200};
    GDALSetGeoTransform(dataset, transform);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GDALSetRasterNoDataValue(band, -32768);
    std::vector<qint16> row(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            row[x] = qint16(800 + 400 * std::sin(x / 70.0) * std::cos(y / 90.0) + 150 * std::sin((x + y) / 23.0));
        if (GDALRasterIO(band, GF_Write, 0, y, side, 1, row.data(), side, 1, GDT_Int16, 0, 0) != CE_None)
            qFatal("the benchmark's elevation file could not be written");
    }
    // Closing flushes the raster to disk. It has to happen before the path is returned, since the
    // callers open the file by name.
    GDALClose(dataset);
    return path;
}

void BM_ContoursOf1201Tile(benchmark::State &state)
{
    const QString tif = elevationTile();
    QTemporaryDir out;
    int runs = 0;
    for (auto _ : state) {
        // A new name in each iteration, so a run does not meet the shapefile of the run before it.
        const QString shp = out.filePath(QStringLiteral("c%1.shp").arg(runs++));
        benchmark::DoNotOptimize(ContourDataTransfer::transTifAtPath(tif, shp, convertWgs84PointToMapPoint));
    }
    state.counters["tiles/s"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContoursOf1201Tile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Asks for contours 20 apart with an offset of 20, the height stored in the attribute Altitude and
// -32768 skipped as no data. A tool that fails to start, takes longer than 120 seconds or ends
// with a nonzero code gives false.
bool runGdalContour(const QString &tool, const QString &tif, const QString &shp)
{
    QProcess process;
    process.start(tool, {QStringLiteral("-q"), QStringLiteral("-i"), QStringLiteral("20"), QStringLiteral("-off"),
                         QStringLiteral("20"), QStringLiteral("-a"), QStringLiteral("Altitude"),
                         QStringLiteral("-snodata"), QStringLiteral("-32768"), tif, shp});
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

// Both in each iteration, so load on the machine falls on both alike: milliseconds of each and
// our time over the tool's.
void BM_ContoursBesideGdalContour(benchmark::State &state)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gdal_contour"));
    if (tool.isEmpty()) {
        state.SkipWithError("gdal_contour is not installed (Debian gdal-bin)");
        return;
    }
    const QString tif = elevationTile();
    QTemporaryDir out;
    int runs = 0;
    double ours = 0, theirs = 0, tile = 0;
    for (auto _ : state) {
        // The benchmark's own time covers all three steps together, so this clock is restarted to
        // time them apart. The counters set after the loop are the figures to compare.
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(ContourDataTransfer::transTifAtPath(
            tif, out.filePath(QStringLiteral("p%1.shp").arg(runs)), convertWgs84PointToMapPoint));
        ours += clock.nsecsElapsed() / 1e6;
        // What a downloaded tile costs: its files in both coordinate systems.
        const QString copy = out.filePath(QStringLiteral("t%1.tif").arg(runs));
        QFile::copy(tif, copy);
        // Restarted after the copy, so that copying the tile is not charged to the step. Working
        // on a copy also leaves the shared tile alone for the iterations and benchmarks that
        // follow.
        clock.restart();
        benchmark::DoNotOptimize(ShapefileDataManager::saveDataFromTifFileAtPath(copy, runs, true, {}));
        tile += clock.nsecsElapsed() / 1e6;
        clock.restart();
        // The tool's time includes starting its process, which our call in this process does not
        // have.
        if (!runGdalContour(tool, tif, out.filePath(QStringLiteral("q%1.shp").arg(runs)))) {
            state.SkipWithError("gdal_contour failed");
            return;
        }
        theirs += clock.nsecsElapsed() / 1e6;
        // Counted only once all three steps are done, so the three sums cover the same number of
        // runs.
        ++runs;
    }
    state.counters["ours_ms"] = ours / runs;
    state.counters["gdal_contour_ms"] = theirs / runs;
    // A ratio of the sums, equal to the ratio of the means. With 1500 ms against 2000 ms over 5
    // runs the counters show 300, 400 and 0.75; below 1 means ours was quicker.
    state.counters["ours/gdal_contour"] = ours / theirs;
    state.counters["tile_both_systems_ms"] = tile / runs;
}
BENCHMARK(BM_ContoursBesideGdalContour)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GdalContourToolOf1201Tile(benchmark::State &state)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gdal_contour"));
    if (tool.isEmpty()) {
        state.SkipWithError("gdal_contour is not installed (Debian gdal-bin)");
        return;
    }
    const QString tif = elevationTile();
    QTemporaryDir out;
    int runs = 0;
    for (auto _ : state) {
        const QString shp = out.filePath(QStringLiteral("g%1.shp").arg(runs++));
        if (!runGdalContour(tool, tif, shp)) {
            state.SkipWithError("gdal_contour failed");
            return;
        }
    }
    state.counters["tiles/s"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GdalContourToolOf1201Tile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The application object is created before any benchmark runs and outlives them all.
    // Initialize then takes the benchmark library's own flags out of the arguments.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
