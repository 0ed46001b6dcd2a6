/*
 * Checks the path from an elevation GeoTIFF to a contour shapefile and from there to the runs of
 * points that are read back. A synthetic cone is converted, and the result is reopened through
 * GDAL's C interface, independently of the converter, to compare attributes and coordinates. Other
 * tests cover refused inputs, the tables that choose contours by zoom, and the thinning and
 * cutting of single lines. Files go under the fixture's home folder; GDAL handles are released by
 * hand.
 */
#include "TerrainTestSupport.h"

#include "Map/Terrain/ContourDataTransfer.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

#include <gdal.h>
#include <ogr_api.h>

namespace {

// One contour as read back from the shapefile. The bounds start inverted so that the first point
// replaces both; a feature without points keeps them inverted, so check points before using them.
struct Feature
{
    int altitude = 0;
    int level = 0;
    int pointsNum = 0;
    qint64 diagonal = 0;
    int points = 0;
    double minX = 1e300, maxX = -1e300;
};

// Reads every feature of the first layer. A file that cannot be opened gives an empty list, just
// like a layer without features, and the test of refused inputs relies on that.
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
        // Fields are read by index, so this depends on the column order Altitude, level,
        // PointsNum, dgonalDis, which the first test checks by name.
        out.altitude = OGR_F_GetFieldAsInteger(f, 0);
        out.level = OGR_F_GetFieldAsInteger(f, 1);
        out.pointsNum = OGR_F_GetFieldAsInteger(f, 2);
        out.diagonal = OGR_F_GetFieldAsInteger64(f, 3);
        // The geometry is borrowed from the feature and goes away with it, so it is not destroyed
        // here.
        if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) {
            out.points = OGR_G_GetPointCount(g);
            for (int i = 0; i < out.points; ++i) {
                out.minX = std::min(out.minX, OGR_G_GetX(g, i));
                out.maxX = std::max(out.maxX, OGR_G_GetX(g, i));
            }
        }
        features.append(out);
        // Each feature handed out by OGR_L_GetNextFeature belongs to the caller and has to be
        // destroyed before the dataset is closed.
        OGR_F_Destroy(f);
    }
    GDALClose(dataset);
    return features;
}

// The caller owns the returned geometry and has to pass it to OGR_G_DestroyGeometry.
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
    // The file is closed when the helper returns, so the bytes are on disk before the converter
    // opens the path.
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
    // The envelope is in degrees, unlike the points in the file. The box runs from 116.0 to 116.1,
    // and the limits leave 0.01 on each side.
    EXPECT_GT(envelope.minX, 115.99);
    EXPECT_LT(envelope.maxX, 116.11);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_FLOAT_EQ(progress.last(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A shapefile is a set of files: .shx holds the index and .dbf the attributes, and the .shp
    // alone would lose both.
    for (const char *companion : {".shx", ".dbf"})
        EXPECT_TRUE(QFile::exists(QDir(home()).filePath(QStringLiteral("tile_gps") + QLatin1String(companion))));
    EXPECT_FALSE(QFile::exists(QDir(home()).filePath(QStringLiteral("tile_gps.prj")))) << "no spatial reference";

    QStringList names;
    const QList<Feature> features = readContours(shp, &names);
    EXPECT_EQ(names, (QStringList{"Altitude", "level", "PointsNum", "dgonalDis"}));
    ASSERT_FALSE(features.isEmpty());
    QSet<int> altitudes;
    // Only x is compared, and it depends on longitude alone, so the latitude is arbitrary. A point
    // left in degrees would be near 116, far below west.x, which is in the hundreds of millions.
    const platform::MapPoint west = platform::MapPointForCoordinate({40.05, 115.99});
    const platform::MapPoint east = platform::MapPointForCoordinate({40.05, 116.11});
    for (const Feature &f : features) {
        EXPECT_EQ(f.altitude % 20, 0) << f.altitude;
        // The stored level has to agree with this function, because the zoom filters select
        // contours by that column.
        EXPECT_EQ(f.level, ContourDataTransfer::levelForAltitude(f.altitude));
        EXPECT_EQ(f.pointsNum, f.points);
        altitudes.insert(f.altitude);
        if (f.points > 0) {
            EXPECT_GT(f.minX, west.x) << "points are map points now";
            EXPECT_LT(f.maxX, east.x);
            EXPECT_GT(f.diagonal, 0);
        }
    }
    for (int a = 20; a <= 280; a += 20)
        EXPECT_TRUE(altitudes.contains(a)) << "a line at " << a;
    EXPECT_FALSE(altitudes.contains(300)) << "the peak pixel alone makes no line";
}

TEST_F(ContourDataTransferTest, InputsThatAreNotPlainGeoTiffsAreRefused)
{
    // The name ends in .TIF but the content starts with the PNG signature, so a check of the
    // extension alone would let it through.
    QFile png(QDir(home()).filePath(QStringLiteral("picture.TIF")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    png.close();
    struct Case
    {
        QString path;
        const char *why;
    };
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
        EXPECT_TRUE(readContours(QDir(home()).filePath(QStringLiteral("out.shp"))).isEmpty()) << c.why;
    }
}

TEST_F(ContourDataTransferTest, LevelsAndZoomFilters)
{
    // The level follows how round an altitude is, not how high: 4000 gives 5, 6000 gives 6 and 140
    // gives 12. The sign does not matter for 4000 and -4000.
    const std::pair<int, int> levels[] = {{0, 5},    {4000, 5}, {6000, 6}, {3000, 7},  {1200, 8}, {600, 9},
                                          {300, 10}, {120, 11}, {140, 12}, {-4000, 5}, {-60, 12}};
    for (const auto &[altitude, level] : levels)
        EXPECT_EQ(ContourDataTransfer::levelForAltitude(altitude), level) << altitude;

    struct ZoomCase
    {
        int zoom;
        bool nothing;
        QByteArray filter;
        int skip;
    };
    // Filters loosen as the zoom grows. A contour at 3000 m has level 7, so zoom 6 leaves it out
    // and zoom 12 takes it if its diagonal is at least 400. The last number is the point step: 20
    // reads every twentieth point.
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
    // These limits are a separate table from the filter above: zoom 6 gives 128 and 50000 here,
    // but 20 and 20000 there. Zooms past the end, such as 40, get the same values as 14.
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(5), std::make_pair(1000, qint64(999999999)));
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(6), std::make_pair(128, qint64(50000)));
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(13), std::make_pair(2, qint64(800)));
    EXPECT_EQ(ContourDataTransfer::filtForMapZoomLevel(14), std::make_pair(1, qint64(0)));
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
    // Points arrive as x, y pairs in one flat array, so the x of point i is at 2 * i. The values
    // are copied out during the call.
    auto collect = [&](const double *points, int count) {
        QList<double> xs;
        for (int i = 0; i < count; ++i)
            xs.append(points[2 * i]);
        runs.append(xs);
    };
    const platform::MapRect everything = platform::MapRectMake(-10, -10, 100, 100);
    // With a step of 20 the line ends at point 40; the real end point, 49, is not added.
    ContourDataTransfer::readDataforGeometry(line, everything, true, 20, collect);
    EXPECT_EQ(runs, (QList<QList<double>>{{0, 20, 40}})) << "skip 20 reads points 0, 20 and 40";

    // Out of the rectangle and back: two runs; a lone point is never a run.
    runs.clear();
    // A run takes in the neighbour just outside on each side, so the drawn line reaches the edge.
    // The first rectangle spans x -0.5 to 1.5 and holds 0 and 1, plus 5; the second spans 8.5 to
    // 10.5 and holds 9 and 10, plus 5 and 11.
    OGRGeometryH wander = lineOf({{0, 0}, {1, 0}, {5, 0}, {9, 0}, {10, 0}, {11, 0}, {30, 0}});
    ContourDataTransfer::readDataforGeometry(wander, platform::MapRectMake(-0.5, -1, 2, 2), false, 1, collect);
    ContourDataTransfer::readDataforGeometry(wander, platform::MapRectMake(8.5, -1, 2, 2), false, 1, collect);
    EXPECT_EQ(runs, (QList<QList<double>>{{0, 1, 5}, {5, 9, 10, 11}}));

    runs.clear();
    // A geometry without points still calls back once with a count of 0, so callbacks have to
    // accept an empty run.
    OGRGeometryH empty = OGR_G_CreateGeometry(wkbLineString);
    int calls = 0;
    ContourDataTransfer::readDataforGeometry(empty, everything, false, 1, [&](const double *, int count) {
        ++calls;
        EXPECT_EQ(count, 0);
    });
    EXPECT_EQ(calls, 1);
    for (OGRGeometryH g : {line, wander, empty})
        OGR_G_DestroyGeometry(g);
}
