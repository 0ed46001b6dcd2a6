/*
 * Runs a local HTTP server for terrain tests and builds the rasters, shapefiles and zips they feed
 * to it. Setup points the base, upload and download URL settings at that server, so a download
 * request arrives at one route, which decrypts the file id, counts the attempt and answers from
 * the intercept or from the map of served files. The builders are static and share no fixture
 * state: they write through GDAL or minizip to a path the caller gives, and the GeoTIFF ones hand
 * back bytes that a test can then serve.
 */
#include "Map/Services/Terrain/TerrainTestSupport.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/NetworkFilePaths.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>

#include <gdal.h>
#include <ogr_api.h>
#include <zip.h>
#include <zlib.h>

#include <vector>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

void TerrainTest::SetUp()
{
    PendariTest::SetUp();
    ServerEnvironment::registerDefaultNetworkSetting();
    LocalFileManager::initFileDirectories();
    installNetworkFilePaths();
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
    // A failed listen ends SetUp here, before the route and the URL settings exist.
    ASSERT_TRUE(m_server.listen());
    m_server.route("GET", QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &request) {
        const auto downParams = request.queryValue(QStringLiteral("downParams"));
        // The file id is the part before the first underscore of the decrypted text. A missing or
        // undecryptable parameter becomes an empty string, which parses as id 0.
        const QStringList parts = DesUtility::decryptStr(downParams.value_or(QString())).value_or(QString()).split(u'_');
        const qint64 id = parts.value(0).toLongLong();
        // Counted before the intercept runs, so replaced responses count too. A new id starts from
        // 0, which makes its first attempt 1.
        const int attempt = ++m_requestsFor[id];
        if (m_intercept) {
            if (auto response = m_intercept(id, attempt))
                return *response;
        }
        // An id with no entry gets a 404 with an HTML body, while a file served as empty bytes is
        // still found.
        const auto file = m_files.constFind(id);
        if (file == m_files.constEnd())
            return HttpResponse::text("<html>404</html>", "text/html", 404);
        return HttpResponse::text(*file, "application/octet-stream");
    });
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(m_server.url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(m_server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
}

void TerrainTest::TearDown()
{
    // Background work is drained first, while the reachability override and the server are still
    // in place for it.
    platform::Dispatch::waitForGlobalQueues();
    InternetReachability::setStatusOverride({});
    PendariTest::TearDown();
}

// A file that can't be opened gives an empty array, the same result as an empty file.
QByteArray TerrainTest::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TerrainTest::makeGeoTiff(const QString &folder, int width, int height, double west, double north,
                                    double degreesPerPixel, const std::function<double(int, int)> &heightAt)
{
    GDALAllRegister();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("fixture.tif"));
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH dataset = GDALCreate(driver, QFile::encodeName(path).constData(), width, height, 1, GDT_Int16, nullptr);
    if (!dataset)
        return {};
    // Row 0 lies on the north edge, hence the negative row step. With west 10, north 50 and 0.01
    // degrees per pixel, the upper left corner of pixel (2, 3) is at 10.02, 49.97.
    double transform[6] = {west, degreesPerPixel, 0, north, 0, -degreesPerPixel};
    GDALSetGeoTransform(dataset, transform);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GDALSetRasterNoDataValue(band, -32768);
    std::vector<qint16> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Heights are cut toward zero to whole numbers, so 12.9 is stored as 12. A height of
        // -32768 reads back as no data.
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = qint16(heightAt(x, y));
        if (GDALRasterIO(band, GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Int16, 0, 0) != CE_None)
            break;
    }
    // Closing flushes the raster to disk, so it has to come before the file is read back.
    GDALClose(dataset);
    const QByteArray bytes = fileBytes(path);
    QFile::remove(path);
    return bytes;
}

QByteArray TerrainTest::coneTiff(const QString &folder, double west, double north, double side, double peak)
{
    const int pixels = 121;
    return makeGeoTiff(folder, pixels, pixels, west, north, side / pixels, [=](int x, int y) {
        // The centre falls at 60.5, between pixels. With a peak of 1000, pixel (60, 60) is about
        // 0.71 pixels away and stores 988; from 60.5 pixels outward the height is 0, so the
        // corners are flat.
        const double dx = x - pixels / 2.0, dy = y - pixels / 2.0;
        return std::max(0.0, peak - std::sqrt(dx * dx + dy * dy) * peak / (pixels / 2.0));
    });
}

void TerrainTest::makeRoadShapefile(const QString &folder, const QList<RoadLine> &lines)
{
    GDALAllRegister();
    QDir().mkpath(folder);
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    const QString path = QDir(folder).filePath(QStringLiteral("trackpos.shp"));
    GDALDatasetH dataset = GDALCreate(driver, QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(dataset, "trackpos", nullptr, wkbMultiLineString, nullptr);
    // The creation order fixes the field indexes used below: PID is 0, ORIGINALID 1 and Shape_Leng
    // 2. The layer copies each definition, so it is destroyed right after.
    for (const char *name : {"PID", "ORIGINALID"}) {
        OGRFieldDefnH field = OGR_Fld_Create(name, OFTInteger);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
    }
    OGRFieldDefnH lengthField = OGR_Fld_Create("Shape_Leng", OFTReal);
    OGR_L_CreateField(layer, lengthField, TRUE);
    OGR_Fld_Destroy(lengthField);
    for (const RoadLine &line : lines) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldInteger(feature, 0, int(line.pid));
        OGR_F_SetFieldInteger(feature, 1, int(line.originalId));
        OGR_F_SetFieldDouble(feature, 2, line.length);
        OGRGeometryH multi = OGR_G_CreateGeometry(wkbMultiLineString);
        // For a two-part line of 5 points the split is 2: the first part takes points 0 and 1, the
        // second 2 to 4. No point is shared, which leaves a gap between the parts.
        const qsizetype split = line.multi ? line.lonLat.size() / 2 : line.lonLat.size();
        for (int part = 0; part < (line.multi ? 2 : 1); ++part) {
            OGRGeometryH string = OGR_G_CreateGeometry(wkbLineString);
            const qsizetype from = part == 0 ? 0 : split, to = part == 0 ? split : line.lonLat.size();
            for (qsizetype i = from; i < to; ++i)
                OGR_G_AddPoint_2D(string, line.lonLat[i].first, line.lonLat[i].second);
            // The "Directly" calls pass ownership on, part to multi-line and multi-line to
            // feature, so destroying the feature frees them all.
            OGR_G_AddGeometryDirectly(multi, string);
        }
        OGR_F_SetGeometryDirectly(feature, multi);
        EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
        OGR_F_Destroy(feature);
    }
    // Closing writes out what is still buffered, so the files are complete only after this.
    GDALClose(dataset);
}

void TerrainTest::writeRawZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &entries,
                              const QByteArray &password)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto &entry : entries) {
        zip_fileinfo info{};
        // The checksum is worked out ahead because minizip needs it for the encryption header,
        // which precedes the data.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(entry.second.constData()), uInt(entry.second.size()));
        // An empty password is passed as null, which leaves the entry unencrypted. The negative
        // window bits select raw deflate without a zlib header, as the zip format expects.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.first.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, password.isEmpty() ? nullptr : password.constData(), crc,
                                          0, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, entry.second.constData(), unsigned(entry.second.size()));
        zipCloseFileInZip(zip);
    }
    // This writes the central directory, without which readers can't list the entries.
    zipClose(zip, nullptr);
}
