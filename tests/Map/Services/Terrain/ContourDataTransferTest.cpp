/*
 * Synthetic height tiles are written as GeoTIFFs, turned into contour shapefiles by
 * ContourDataTransfer, and read back through GDAL's C API to check lines, attributes and bytes.
 * Two tests use a second source as the measure: GDAL's own contour generator for the geometry, and
 * the shapefile driver for the exact file contents. The remaining tests cover refused inputs, the
 * level and zoom tables, and the reader that thins and cuts a line for a rectangle. Tiles and
 * results lie in the fixture's home folder under fixed names, so a later conversion in the same
 * test meets the files of an earlier one.
 */
#include "Map/Services/Terrain/TerrainTestSupport.h"

#include "Map/Services/Terrain/ContourDataTransfer.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

namespace {

// One contour as read back from a shapefile. The first four members come from the attribute table,
// while the point count and the x bounds are taken from the geometry, so a test can hold one
// against the other.
struct Feature
{
    int altitude = 0;
    int level = 0;
    int pointsNum = 0;
    qint64 diagonal = 0;
    int points = 0;
    // The bounds start inverted so that the first point replaces both. A feature without points
    // keeps minX above maxX.
    double minX = 1e300, maxX = -1e300;
};

// Reads the attributes by position, so the order of the fields in the file matters here, and the
// names are returned separately for checking. A file that cannot be opened gives an empty list,
// the same answer as a file without features.
QList<Feature> readContours(const QString &path, QStringList *fieldNames = nullptr)
{
    QList<Feature> features;
    GDALDatasetH dataset = GDALOpenEx(QFile::encodeName(path).constData(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (!dataset)
        return features;
    OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
    if (fieldNames) {
        OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
        for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i)
            fieldNames->append(QString::fromUtf8(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i))));
    }
    OGR_L_ResetReading(layer);
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        Feature out;
        out.altitude = OGR_F_GetFieldAsInteger(f, 0);
        out.level = OGR_F_GetFieldAsInteger(f, 1);
        out.pointsNum = OGR_F_GetFieldAsInteger(f, 2);
        out.diagonal = OGR_F_GetFieldAsInteger64(f, 3);
        // A null shape has no geometry; it stays in the list with a point count of 0, which is how
        // the null-shape test recognises it.
        if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) {
            out.points = OGR_G_GetPointCount(g);
            for (int i = 0; i < out.points; ++i) {
                out.minX = std::min(out.minX, OGR_G_GetX(g, i));
                out.maxX = std::max(out.maxX, OGR_G_GetX(g, i));
            }
        }
        features.append(out);
        // The feature belongs to the caller and its geometry belongs to the feature, so the points
        // have to be read before this call.
        OGR_F_Destroy(f);
    }
    GDALClose(dataset);
    return features;
}

// The caller owns the geometry returned and has to release it with OGR_G_DestroyGeometry.
OGRGeometryH lineOf(const QList<QPointF> &points)
{
    OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString);
    for (const QPointF &p : points)
        OGR_G_AddPoint_2D(line, p.x(), p.y());
    return line;
}

} // namespace

class ContourDataTransferTest : public TerrainTest
{
protected:
    // Each call writes to the same path and truncates what was there, so a test can have one tile
    // at a time. The file is closed, and its data flushed, when the local QFile goes out of scope
    // on return.
    QString writeTif(const QByteArray &bytes)
    {
        const QString path = QDir(home()).filePath(QStringLiteral("tile.TIF"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(ContourDataTransferTest, ASyntheticTileBecomesContoursWithTheirAttributes)
{
    // A 300 m cone over a 0.1 degree box.
    const QString tif = writeTif(coneTiff(home(), 116.0, 40.1, 0.1, 300));
    const QString shp = QDir(home()).filePath(QStringLiteral("tile_gps.shp"));
    QList<float> progress;
    const ShapeEnvelope envelope =
        ContourDataTransfer::transTifAtPath(tif, shp, convertWgs84PointToMapPoint, [&](float p) { progress.append(p); });
    ASSERT_TRUE(envelope.generated);
    // The envelope stays in degrees although the points written are map points. The tile spans
    // 116.0 to 116.1, and the limits allow 0.01 degree on either side.
    EXPECT_GT(envelope.minX, 115.99);
    EXPECT_LT(envelope.maxX, 116.11);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_FLOAT_EQ(progress.last(), 1.0f);
    // Reports may repeat a value but must not go back, and the last one has to be exactly 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    for (const char *companion : {".shx", ".dbf"})
        EXPECT_TRUE(QFile::exists(QDir(home()).filePath(QStringLiteral("tile_gps") + QLatin1String(companion))));
    EXPECT_FALSE(QFile::exists(QDir(home()).filePath(QStringLiteral("tile_gps.prj")))) << "no spatial reference";

    QStringList names;
    const QList<Feature> features = readContours(shp, &names);
    EXPECT_EQ(names, (QStringList{"Altitude", "level", "PointsNum", "dgonalDis"}));
    ASSERT_FALSE(features.isEmpty());
    QSet<int> altitudes;
    // The coordinate takes latitude first. Only x is compared later, so the latitude of 40.05
    // merely places the point halfway up the tile; the longitudes are the same 0.01 degree margins
    // as above.
    const platform::MapPoint west = platform::MapPointForCoordinate({40.05, 115.99});
    const platform::MapPoint east = platform::MapPointForCoordinate({40.05, 116.11});
    for (const Feature &f : features) {
        // Contours lie 20 m apart, counted from 0, so an altitude such as 130 would mean a wrong
        // base or interval.
        EXPECT_EQ(f.altitude % 20, 0) << f.altitude;
        EXPECT_EQ(f.level, ContourDataTransfer::levelForAltitude(f.altitude));
        EXPECT_EQ(f.pointsNum, f.points);
        altitudes.insert(f.altitude);
        // A line whose points were all dropped is still a feature, but it has no bounds or
        // diagonal to compare.
        if (f.points > 0) {
            EXPECT_GT(f.minX, west.x) << "points are map points now";
            EXPECT_LT(f.maxX, east.x);
            EXPECT_GT(f.diagonal, 0);
        }
    }
    // Runs through 20, 40 and so on up to 280. The set is needed because one altitude may have
    // several lines, in no promised order.
    for (int a = 20; a <= 280; a += 20)
        EXPECT_TRUE(altitudes.contains(a)) << "a line at " << a;
    EXPECT_FALSE(altitudes.contains(300)) << "the peak pixel alone makes no line";
}

TEST_F(ContourDataTransferTest, InputsThatAreNotPlainGeoTiffsAreRefused)
{
    QFile png(QDir(home()).filePath(QStringLiteral("picture.TIF")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    // The content starts with the PNG signature while the name ends like a tile's, so the
    // extension alone must not get the file accepted.
    png.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    // Closing flushes the bytes to disk before the conversion opens the same path.
    png.close();
    struct Case
    {
        QString path;
        const char *why;
    };
    // GDAL itself would read a path starting with /vsicurl/ over HTTP, so that case checks that a
    // path GDAL understands is still refused when it is no plain local file.
    const Case cases[] = {
        {png.fileName(), "another format under a tile's name"},
        {QStringLiteral("/vsicurl/http://127.0.0.1:9/tile.tif"), "a virtual file system"},
        {QDir(home()).filePath(QStringLiteral("missing.TIF")), "no file"},
    };
    for (const Case &c : cases) {
        QStringList errors;
        const ShapeEnvelope result = ContourDataTransfer::transTifAtPath(
            c.path, QDir(home()).filePath(QStringLiteral("out.shp")), convertWgs84PointToMapPoint, [](float) {},
            [&](const QString &e) { errors.append(e); });
        EXPECT_FALSE(result.generated) << c.why;
        // The cases share one output name, so a shapefile left behind by one would also show up in
        // the next.
        EXPECT_TRUE(readContours(QDir(home()).filePath(QStringLiteral("out.shp"))).isEmpty()) << c.why;
    }
}

TEST_F(ContourDataTransferTest, LevelsAndZoomFilters)
{
    // Rounder altitudes get lower level numbers, which is what lets a filter such as level<=10
    // thin out the lines on a distant map: 4000 gives 5, 300 gives 10 and 140 gives 12. Negative
    // altitudes are graded too, with -4000 on the same level as 4000.
    const std::pair<int, int> levels[] = {{0, 5},    {4000, 5}, {6000, 6}, {3000, 7},  {1200, 8}, {600, 9},
                                          {300, 10}, {120, 11}, {140, 12}, {-4000, 5}, {-60, 12}};
    for (const auto &[altitude, level] : levels)
        EXPECT_EQ(ContourDataTransfer::levelForAltitude(altitude), level) << altitude;

    // What one zoom level should read: whether it reads anything, the attribute condition put to
    // the shapefile, and the step between the points taken from a line.
    struct ZoomCase
    {
        int zoom;
        bool nothing;
        QByteArray filter;
        int skip;
    };
    // The conditions relax as the map zooms in. Zoom 6 wants levels up to 6 with a diagonal of at
    // least 20000 and takes each 20th point; zoom 13 has dropped the diagonal and takes every
    // second point; from 15 on the step is 1.
    const ZoomCase zooms[] = {
        {5, true, "", 1},       {6, false, "level<=6 and dgonalDis>=20000", 20},
        {12, false, "level<=10 and dgonalDis>=400", 3}, {13, false, "level<=11", 2},
        {15, false, "", 1},     {18, false, "", 1},
    };
    for (const ZoomCase &z : zooms) {
        const auto filter = ContourDataTransfer::contourFilterForZoom(z.zoom);
        EXPECT_EQ(filter.readsNothing, z.nothing) << z.zoom;
        EXPECT_EQ(filter.attributeFilter(), z.filter) << z.zoom;
        EXPECT_EQ(filter.pointSkip, z.skip) << z.zoom;
    }
    // These pairs are a table of their own and do not follow from the filters above: for zoom 6
    // the second number is 50000, while the filter's diagonal limit is 20000.
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(5), std::make_pair(1000, qint64(999999999)));
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(6), std::make_pair(128, qint64(50000)));
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(13), std::make_pair(2, qint64(800)));
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(14), std::make_pair(1, qint64(0)));
    // Zoom levels past the end of the table share the answer of zoom 14 instead of failing.
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(40), std::make_pair(1, qint64(0)));
}

TEST_F(ContourDataTransferTest, LinesAreThinnedAndCutIntoRunsInsideTheRectangle)
{
    ContourDataTransfer::ensureGdalRegistered();
    QList<QPointF> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append({double(i), 0.5});
    OGRGeometryH line = lineOf(fifty);
    QList<QList<double>> runs;
    // The callback gets x and y interleaved and a count of points, not of numbers, so the x values
    // sit at the even indexes. Each call is recorded as one run, and the values are copied out at
    // once.
    auto collect = [&](const double *points, int count) {
        QList<double> xs;
        for (int i = 0; i < count; ++i)
            xs.append(points[2 * i]);
        runs.append(xs);
    };
    const platform::MapRect everything = platform::MapRectMake(-10, -10, 100, 100);
    // The next step after 40 would be 60, past the last index of 49. The line's final point is not
    // added to make up for that.
    ContourDataTransfer::readDataforGeometry(line, everything, true, 20, collect);
    EXPECT_EQ(runs, (QList<QList<double>>{{0, 20, 40}})) << "skip 20 reads points 0, 20 and 40";

    // Out of the rectangle and back: two runs; a lone point is never a run.
    runs.clear();
    OGRGeometryH wander = lineOf({{0, 0}, {1, 0}, {5, 0}, {9, 0}, {10, 0}, {11, 0}, {30, 0}});
    // This rectangle covers x from -0.5 to 1.5 and so holds 0 and 1; the run also keeps 5, the
    // first point outside, so that the drawn line crosses the edge. The next one covers 8.5 to
    // 10.5 and gets a neighbour on both sides: 5 before, 11 after.
    ContourDataTransfer::readDataforGeometry(wander, platform::MapRectMake(-0.5, -1, 2, 2), false, 1, collect);
    ContourDataTransfer::readDataforGeometry(wander, platform::MapRectMake(8.5, -1, 2, 2), false, 1, collect);
    EXPECT_EQ(runs, (QList<QList<double>>{{0, 1, 5}, {5, 9, 10, 11}}));

    runs.clear();
    OGRGeometryH empty = OGR_G_CreateGeometry(wkbLineString);
    int calls = 0;
    // An empty line is still reported once, with a count of 0, so a callback must not read a point
    // before checking the count.
    ContourDataTransfer::readDataforGeometry(empty, everything, false, 1, [&](const double *, int count) {
        ++calls;
        EXPECT_EQ(count, 0);
    });
    EXPECT_EQ(calls, 1);
    for (OGRGeometryH g : {line, wander, empty})
        OGR_G_DestroyGeometry(g);
}

// Hills with a hole of nodata and a flat shelf: the lines written, in the tile's degrees, are
// GDAL's own contour lines point for point (less those on the edges of their extent), and the
// map-point files are the same bytes as a plain point-by-point conversion gives.
TEST_F(ContourDataTransferTest, LinesAreGdalsOwnAndMapPointsMatchAPlainConversion)
{
    // The hole holds the nodata value that the GDAL call below is also given. The shelf at 660 m
    // lies exactly on a contour level, 33 times 20, where the outcome depends on how equal heights
    // are treated.
    const QString tif = writeTif(makeGeoTiff(home(), 150, 130, 116.0, 40.2, 1.0 / 1200, [](int x, int y) {
        if (x > 40 && x < 70 && y > 30 && y < 60)
            return -32768.0;
        if (x > 120)
            return 660.0;
        return 600 + 180 * std::sin(x / 17.0) * std::cos(y / 13.0) + 40 * std::sin((x + y) / 7.0);
    }));

    // GDAL knows no drivers until they are registered, and both the open call and the lookup of
    // the Memory driver below depend on that.
    ContourDataTransfer::ensureGdalRegistered();
    GDALDatasetH source = GDALOpen(QFile::encodeName(tif).constData(), GA_ReadOnly);
    ASSERT_TRUE(source);
    GDALDatasetH memory = GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayerH gdalLines = GDALDatasetCreateLayer(memory, "lines", nullptr, wkbLineString, nullptr);
    OGRFieldDefnH altitudeField = OGR_Fld_Create("Altitude", OFTInteger);
    OGR_L_CreateField(gdalLines, altitudeField, TRUE);
    OGR_Fld_Destroy(altitudeField);
    // The interval and the base are both 20, with no fixed levels. The -1 means that no id field
    // is written, and the 0 puts the altitude into field 0, where linesOf expects it.
    ASSERT_EQ(GDALContourGenerate(GDALGetRasterBand(source, 1), 20, 20, 0, nullptr, TRUE, -32768, gdalLines, -1, 0,
                                  nullptr, nullptr),
              CE_None);
    struct Line
    {
        int altitude = 0;
        std::vector<std::pair<double, double>> points;
    };
    // Serves GDAL's layer and the written shapefile alike, since both hold the altitude in field
    // 0. Coordinates are kept as plain doubles and later compared for equality, without a
    // tolerance.
    auto linesOf = [](OGRLayerH layer) {
        std::vector<Line> lines;
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            Line line{OGR_F_GetFieldAsInteger(f, 0), {}};
            if (OGRGeometryH g = OGR_F_GetGeometryRef(f))
                for (int i = 0; i < OGR_G_GetPointCount(g); ++i)
                    line.points.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
            lines.push_back(std::move(line));
            OGR_F_Destroy(f);
        }
        return lines;
    };
    // The lines are copied out here because the layer goes away when its dataset is closed.
    std::vector<Line> want = linesOf(gdalLines);
    GDALClose(memory);
    GDALClose(source);
    ASSERT_GT(want.size(), 20u);
    // The extent is that of the contour points of all lines together, not the tile's box, so at
    // least one point lies on each of its edges.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const Line &line : want)
        for (const auto &[x, y] : line.points) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    size_t dropped = 0;
    // The strict comparisons remove points lying exactly on an edge. A line that loses all its
    // points stays in the list, which keeps the indexes in step with the written features.
    for (Line &line : want) {
        const size_t before = line.points.size();
        std::erase_if(line.points, [&](const auto &p) {
            return !(p.first > minX && p.first < maxX && p.second > minY && p.second < maxY);
        });
        dropped += before - line.points.size();
    }
    EXPECT_GT(dropped, 0u) << "some points lie on the extent's edges";

    const QString degrees = QDir(home()).filePath(QStringLiteral("degrees.shp"));
    // Without a conversion function the points stay in degrees and can be compared with GDAL's
    // directly.
    ASSERT_TRUE(ContourDataTransfer::transTifAtPath(tif, degrees, nullptr).generated);
    GDALDatasetH written = GDALOpenEx(QFile::encodeName(degrees).constData(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    ASSERT_TRUE(written);
    const std::vector<Line> got = linesOf(GDALDatasetGetLayer(written, 0));
    GDALClose(written);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].altitude, want[i].altitude) << "line " << i;
        EXPECT_EQ(got[i].points, want[i].points) << "line " << i;
    }

    // Any other function pointer takes the general path, one call a point.
    const PointConversionFunction plain = [](double *outX, double *outY, double x, double y) {
        const platform::MapPoint point = platform::MapPointForCoordinate({y, x});
        *outX = point.x;
        *outY = point.y;
    };
    const QString fast = QDir(home()).filePath(QStringLiteral("fast.shp"));
    const QString slow = QDir(home()).filePath(QStringLiteral("slow.shp"));
    ASSERT_TRUE(ContourDataTransfer::transTifAtPath(tif, fast, convertWgs84PointToMapPoint).generated);
    ASSERT_TRUE(ContourDataTransfer::transTifAtPath(tif, slow, plain).generated);
    for (const char *suffix : {".shp", ".shx", ".dbf"}) {
        const QByteArray a = fileBytes(fast.chopped(4) + QLatin1String(suffix));
        const QByteArray b = fileBytes(slow.chopped(4) + QLatin1String(suffix));
        // Two unreadable files would both give empty bytes and compare equal, so emptiness is
        // ruled out first.
        ASSERT_FALSE(a.isEmpty()) << suffix;
        EXPECT_TRUE(a == b) << suffix << " differs";
    }
}

// A new shapefile is written whole by this code and one over an existing file by the driver:
// the bytes are the same, down to lines left with one point or none (null shapes, and the
// driver's bounds that then take in 0) and the extent's edge points dropped.
TEST_F(ContourDataTransferTest, NewFilesHoldTheDriversOwnBytesDownToNullShapes)
{
    struct Case
    {
        const char *why;
        int side;
        std::function<double(int, int)> height;
    };
    // The shapes are small so that the edge cases stand out. In the first, only the 20 m level
    // lies between 10 and 30; in the third, the pit from 10 down to -15 crosses the 0 level.
    const Case cases[] = {
        {"a corner pixel above a level: one short line, all on the edges", 4,
         [](int x, int y) { return x == 0 && y == 0 ? 30.0 : 10.0; }},
        {"a lone peak: one ring", 5, [](int x, int y) { return x == 2 && y == 2 ? 70.0 : 10.0; }},
        {"two bumps on the top edge and a pit", 12,
         [](int x, int y) {
             if (y == 0 && (x == 3 || x == 8))
                 return 50.0;
             return x == 6 && y == 7 ? -15.0 : 10.0;
         }},
        {"hills with a hole of nodata", 60,
         [](int x, int y) {
             if (x > 20 && x < 30 && y > 10 && y < 25)
                 return -32768.0;
             return 500 + 150 * std::sin(x / 7.0) * std::cos(y / 5.0);
         }},
    };
    bool sawNull = false;
    for (const Case &c : cases) {
        const QString tif = writeTif(makeGeoTiff(home(), c.side, c.side, 116.0, 40.2, 1.0 / 1200, c.height));
        const QString fresh = QDir(home()).filePath(QStringLiteral("fresh.shp"));
        const QString again = QDir(home()).filePath(QStringLiteral("again.shp"));
        // The names are reused by each case. A file left from the case before would make the first
        // conversion write over an existing file, and both results would then come from the
        // driver.
        for (const QString &base : {fresh, again})
            for (const char *suffix : {".shp", ".shx", ".dbf"})
                QFile::remove(base.chopped(4) + QLatin1String(suffix));
        ContourDataTransfer::transTifAtPath(tif, fresh, convertWgs84PointToMapPoint);
        // Copying the .shp alone is enough to make the target exist, which sends the second
        // conversion through the driver.
        QFile::copy(fresh, again);
        ASSERT_TRUE(QFile::exists(again)) << c.why;
        ContourDataTransfer::transTifAtPath(tif, again, convertWgs84PointToMapPoint);
        for (const char *suffix : {".shp", ".shx", ".dbf"}) {
            const QByteArray mine = fileBytes(fresh.chopped(4) + QLatin1String(suffix));
            const QByteArray driver = fileBytes(again.chopped(4) + QLatin1String(suffix));
            ASSERT_FALSE(mine.isEmpty()) << c.why << suffix;
            EXPECT_TRUE(mine == driver) << c.why << ": " << suffix << " differs";
        }
        for (const Feature &f : readContours(fresh))
            sawNull = sawNull || f.points == 0;
    }
    // Without this check the comparison could pass while no case reached the null shapes it is
    // meant to cover.
    EXPECT_TRUE(sawNull) << "some case writes a line with no point left";
}
