#include "Map/Services/Terrain/ContourDataTransfer.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <gdal.h>
#include <gdal_alg.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <ogr_api.h>
#include <ogrsf_frmts.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <numbers>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcContour, "pendari.terrain.gdal")

namespace {
std::once_flag gRegistered;
std::atomic<quint64> gUseCount{0};

// Counts the calls that use GDAL now; the drivers stay registered for the whole process.
struct GdalUse
{
    GdalUse()
    {
        ContourDataTransfer::ensureGdalRegistered();
        ++gUseCount;
    }
    ~GdalUse() { --gUseCount; }
};

// The per-conversion context the progress callback reaches through its argument.
struct Conversion
{
    double scale = 1.0;
    std::function<void(float)> progress;
    std::function<void(const QString &)> error;
};

int CPL_STDCALL contourProgressCallback(double complete, const char *message, void *argument)
{
    auto *conversion = static_cast<Conversion *>(argument);
    if (!conversion)
        return TRUE;
    if (conversion->progress)
        conversion->progress(float(conversion->scale * complete));
    if (message && *message && conversion->error)
        conversion->error(QString::fromUtf8(message));
    return TRUE;
}

void reportFailure(Conversion &conversion, const char *text)
{
    qCWarning(lcContour) << text;
    if (conversion.progress)
        contourProgressCallback(conversion.scale, text, &conversion);
}

bool isPlainLocalFile(const QString &path)
{
    // Only files on disk: GDAL's virtual file systems (/vsicurl/, /vsizip/ ...) are never opened.
    return !path.isEmpty() && !path.startsWith(QStringLiteral("/vsi")) && QFileInfo(path).isFile();
}

GDALDatasetH openElevationTile(const QString &path)
{
    if (!isPlainLocalFile(path) || QFileInfo(path).size() > ContourDataTransfer::kMaxTifBytes)
        return nullptr;
    const char *drivers[] = {"GTiff", nullptr};
    GDALDatasetH dataset = GDALOpenEx(QFile::encodeName(path).constData(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                      drivers, nullptr, nullptr);
    if (!dataset)
        return nullptr;
    if (GDALGetRasterCount(dataset) < 1 || GDALGetRasterXSize(dataset) > ContourDataTransfer::kMaxRasterSide
        || GDALGetRasterYSize(dataset) > ContourDataTransfer::kMaxRasterSide) {
        GDALClose(dataset);
        return nullptr;
    }
    return dataset;
}

GDALDatasetH openShapefileDataset(const QString &path)
{
    if (!isPlainLocalFile(path)) {
        qCWarning(lcContour, "GDALOpenEx at path %s failed.\nregisterRetainCount=%llu\n", qPrintable(path),
                  static_cast<unsigned long long>(gUseCount.load()));
        return nullptr;
    }
    const char *drivers[] = {"ESRI Shapefile", nullptr};
    GDALDatasetH dataset = GDALOpenEx(QFile::encodeName(path).constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                      drivers, nullptr, nullptr);
    if (!dataset)
        qCWarning(lcContour, "GDALOpenEx at path %s failed.\nregisterRetainCount=%llu\n", qPrintable(path),
                  static_cast<unsigned long long>(gUseCount.load()));
    return dataset;
}

OGRLayerH createContourLayer(GDALDatasetH dataSource)
{
    OGRLayerH layer = GDALDatasetCreateLayer(dataSource, ContourDataTransfer::kContourLayerName, nullptr, wkbLineString,
                                             nullptr);
    if (!layer) {
        qCWarning(lcContour) << "Layer creation failed.";
        return nullptr;
    }
    const std::pair<const char *, OGRFieldType> fields[] = {
        {"Altitude", OFTInteger}, {"level", OFTInteger}, {"PointsNum", OFTInteger}, {"dgonalDis", OFTInteger64}};
    for (const auto &field : fields) {
        OGRFieldDefnH definition = OGR_Fld_Create(field.first, field.second);
        const OGRErr error = OGR_L_CreateField(layer, definition, TRUE);
        OGR_Fld_Destroy(definition);
        if (error != OGRERR_NONE) {
            qCWarning(lcContour) << "Creating Contour OR  Type OR PointsNum OR maxSpan field failed.";
            return nullptr;
        }
    }
    OGR_L_SyncToDisk(layer);
    return layer;
}

// The lines the contour generator hands over, kept until the last: the points kept depend on
// the extent of all the lines, so each line is converted and written to the shapefile once,
// after the last. The points of every line share one pair of buffers, in the tile's degrees.
struct ContourLines
{
    struct Line
    {
        int altitude = 0;
        size_t first = 0;
        int count = 0;
        OGREnvelope envelope; // of its points; all zero for a line without any, as OGR has it
    };

    double geoTransform[6] = {0, 1, 0, 0, 0, 1};
    std::vector<Line> lines;
    std::vector<double> xs, ys;
    OGREnvelope extent;
    bool anyPoint = false;
};

// The altitude as the shapefile's integer field holds a level.
int altitudeOfLevel(double level)
{
    constexpr int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    if (!(level >= lowest))
        return lowest;
    return level > highest ? highest : int(level);
}

// The generator's writer: one finished line in pixel coordinates, placed by the tile's
// geotransform as GDAL places the lines it writes to a layer.
CPLErr collectContourLine(double level, int count, double *pixelX, double *pixelY, void *data)
{
    auto &held = *static_cast<ContourLines *>(data);
    try {
        const double *t = held.geoTransform;
        ContourLines::Line line;
        line.altitude = altitudeOfLevel(level);
        line.first = held.xs.size();
        line.count = std::max(count, 0);
        OGREnvelope &own = line.envelope;
        own.MinX = own.MaxX = own.MinY = own.MaxY = 0;
        for (int i = 0; i < line.count; ++i) {
            const double x = t[0] + t[1] * pixelX[i] + t[2] * pixelY[i];
            const double y = t[3] + t[4] * pixelX[i] + t[5] * pixelY[i];
            held.xs.push_back(x);
            held.ys.push_back(y);
            // As OGR finds a line's envelope: from the first point on.
            if (i == 0) {
                own.MinX = own.MaxX = x;
                own.MinY = own.MaxY = y;
                continue;
            }
            if (own.MaxX < x)
                own.MaxX = x;
            if (own.MaxY < y)
                own.MaxY = y;
            if (own.MinX > x)
                own.MinX = x;
            if (own.MinY > y)
                own.MinY = y;
        }
        if (line.count > 0) {
            held.extent.Merge(own);
            held.anyPoint = true;
        }
        held.lines.push_back(line);
    } catch (const std::bad_alloc &) {
        return CE_Failure;
    }
    return CE_None;
}

// Contours of the tile's first band at every kContourInterval metres, nodata pixels left out:
// the rows are fed to GDAL's generator, which hands each line to collectContourLine.
bool generateContourLines(GDALDatasetH tif, ContourLines &held, Conversion &conversion)
{
    GDALRasterBandH band = GDALGetRasterBand(tif, 1);
    if (!band)
        return false;
    const int width = GDALGetRasterBandXSize(band), height = GDALGetRasterBandYSize(band);
    if (width <= 0 || height <= 0)
        return false;
    // A tile without one gets the identity, as GDAL's own contour writer places such lines.
    GDALGetGeoTransform(tif, held.geoTransform);
    // Room for the points of a hilly tile, so that the buffers seldom move as they fill; pages
    // never written are never touched.
    const size_t expected = std::min(size_t(width) * size_t(height) / 2, size_t(1) << 24);
    held.xs.reserve(expected);
    held.ys.reserve(expected);
    std::unique_ptr<void, void (*)(GDALContourGeneratorH)> generator(
        GDAL_CG_Create(width, height, TRUE, ContourDataTransfer::kNoDataValue, ContourDataTransfer::kContourInterval,
                       ContourDataTransfer::kContourInterval, collectContourLine, &held),
        GDAL_CG_Destroy);
    if (!generator)
        return false;
    try {
        // A batch of rows a read: one read of many rows costs far less than as many reads.
        constexpr int kBatchRows = 64;
        std::vector<double> rows(size_t(width) * size_t(std::min(kBatchRows, height)));
        for (int top = 0; top < height; top += kBatchRows) {
            const int count = std::min(kBatchRows, height - top);
            if (GDALRasterIO(band, GF_Read, 0, top, width, count, rows.data(), width, count, GDT_Float64, 0, 0)
                != CE_None)
                return false;
            for (int r = 0; r < count; ++r)
                if (GDAL_CG_FeedLine(generator.get(), rows.data() + size_t(r) * size_t(width)) != CE_None)
                    return false;
            if (conversion.progress)
                conversion.progress(float(conversion.scale * (top + count) / height));
        }
        // The generator hands over the lines still open as it goes.
        generator.reset();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// WGS-84 positions as map points, y worked out once for each latitude met lately: the contour
// points on one row of a tile share its latitude, and y is the costly half of the projection.
class Wgs84MapPoints
{
public:
    void convert(double &x, double &y)
    {
        const quint64 key = std::bit_cast<quint64>(y);
        Entry &entry = m_entries[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
        if (entry.latitude != key)
            entry = {key, platform::MapPointYForLatitude(y)};
        x = platform::MapPointXForLongitude(x);
        y = entry.y;
    }

private:
    static constexpr int kBits = 13;
    struct Entry
    {
        quint64 latitude;
        double y;
    };
    // Every entry starts out as the true one for latitude 0.
    std::vector<Entry> m_entries =
        std::vector<Entry>(size_t(1) << kBits, Entry{std::bit_cast<quint64>(0.0), platform::MapPointYForLatitude(0)});
};

// The records of a new contour layer, laid out as the shapefile driver lays them out: its
// shapes, their index and their attributes (the four fields of createContourLayer). Writing
// them straight to the files saves the driver's copies and calls for every point. The driver
// still makes the files' headers; write joins headers and records.
class ContourRecords
{
public:
    // False when a value is too wide for its field, which the driver would not write as is.
    bool add(const double *xs, const double *ys, int n, int altitude, int level, GIntBig diagonal)
    {
        char fields[64];
        const int length = std::snprintf(fields, sizeof fields, " %9d%9d%9d%18lld", altitude, level, n,
                                         static_cast<long long>(diagonal));
        if (length != 1 + kRecordWidth)
            return false;
        const qint32 contentWords = n == 0 ? 2 : 24 + 8 * n;
        appendBig(m_index, qint32((kHeaderBytes + m_shapes.size()) / 2));
        appendBig(m_index, contentWords);
        appendBig(m_shapes, qint32(m_count + 1));
        appendBig(m_shapes, contentWords);
        if (m_count == 0) {
            // The file's bounds start at the first shape's first point, or at 0 for an empty one.
            m_bounds[0] = m_bounds[2] = n ? xs[0] : 0;
            m_bounds[1] = m_bounds[3] = n ? ys[0] : 0;
        }
        if (n == 0) {
            appendLittle(m_shapes, qint32(0)); // a null shape
        } else {
            // The driver's own minimum and maximum: which of two equal zeros is kept shows.
            const auto lower = [](double kept, double value) { return kept < value ? kept : value; };
            const auto upper = [](double kept, double value) { return kept > value ? kept : value; };
            double box[4] = {xs[0], ys[0], xs[0], ys[0]};
            double bounds[4] = {m_bounds[0], m_bounds[1], m_bounds[2], m_bounds[3]};
            for (int i = 0; i < n; ++i) {
                const double x = xs[i], y = ys[i];
                box[0] = lower(box[0], x);
                box[1] = lower(box[1], y);
                box[2] = upper(box[2], x);
                box[3] = upper(box[3], y);
                bounds[0] = lower(bounds[0], x);
                bounds[1] = lower(bounds[1], y);
                bounds[2] = upper(bounds[2], x);
                bounds[3] = upper(bounds[3], y);
            }
            std::copy(std::begin(bounds), std::end(bounds), m_bounds);
            appendLittle(m_shapes, qint32(3)); // a line of one part
            for (double edge : box)
                appendLittle(m_shapes, edge);
            appendLittle(m_shapes, qint32(1));
            appendLittle(m_shapes, qint32(n));
            appendLittle(m_shapes, qint32(0));
            const size_t at = m_shapes.size();
            m_shapes.resize(at + size_t(n) * 16);
            char *point = m_shapes.data() + at;
            for (int i = 0; i < n; ++i, point += 16) {
                std::memcpy(point, xs + i, 8);
                std::memcpy(point + 8, ys + i, 8);
            }
        }
        m_attributes.insert(m_attributes.end(), fields, fields + length);
        ++m_count;
        return true;
    }

    // Whether a file the driver made for an empty layer is laid out as these records expect.
    static bool fitsLayout(const QByteArray &name, const QByteArray &file)
    {
        if (name.endsWith(".shp") || name.endsWith(".shx"))
            return file.size() == kHeaderBytes;
        if (name.endsWith(".dbf")) {
            if (file.size() < 12)
                return false;
            const quint16 headerBytes = quint16(uchar(file[8]) | uchar(file[9]) << 8);
            const quint16 recordBytes = quint16(uchar(file[10]) | uchar(file[11]) << 8);
            return file.size() == headerBytes + 1 && file.back() == '\x1a' && recordBytes == 1 + kRecordWidth;
        }
        return true;
    }

    // Whether a staged file can take these records.
    bool fits(const QByteArray &name, const QByteArray &file) const { return m_count == 0 || fitsLayout(name, file); }

    // Writes that file to out with these records in it, header and records each in one go.
    bool write(const QByteArray &name, QByteArray file, QIODevice &out) const
    {
        const auto put = [&out](const char *data, size_t size) { return out.write(data, qint64(size)) == qint64(size); };
        if (m_count == 0 || !fitsLayout(name, file))
            return put(file.constData(), size_t(file.size()));
        if (name.endsWith(".shp") || name.endsWith(".shx")) {
            const std::vector<char> &records = name.endsWith(".shp") ? m_shapes : m_index;
            // Both headers give the length of their own file and the bounds of the shapes.
            setBig(file, 24, qint32((size_t(file.size()) + records.size()) / 2));
            for (int i = 0; i < 4; ++i)
                setLittle(file, 36 + 8 * i, m_bounds[i]);
            return put(file.constData(), size_t(file.size())) && put(records.data(), records.size());
        }
        if (name.endsWith(".dbf")) {
            setLittle(file, 4, quint32(m_count));
            // The records go before the end-of-file mark.
            return put(file.constData(), size_t(file.size()) - 1) && put(m_attributes.data(), m_attributes.size())
                && put("\x1a", 1);
        }
        return put(file.constData(), size_t(file.size()));
    }

private:
    static constexpr int kHeaderBytes = 100;
    static constexpr int kRecordWidth = 9 + 9 + 9 + 18;

    template <typename T> static void appendLittle(std::vector<char> &to, T value)
    {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        to.insert(to.end(), bytes, bytes + sizeof(T));
    }
    static void appendBig(std::vector<char> &to, qint32 value)
    {
        const quint32 v = quint32(value);
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        to.insert(to.end(), bytes, bytes + 4);
    }
    template <typename T> static void setLittle(QByteArray &file, qsizetype at, T value)
    {
        std::memcpy(file.data() + at, &value, sizeof(T));
    }
    static void setBig(QByteArray &file, qsizetype at, qint32 value)
    {
        const quint32 v = quint32(value);
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        std::memcpy(file.data() + at, bytes, 4);
    }

    std::vector<char> m_shapes, m_index, m_attributes;
    double m_bounds[4] = {0, 0, 0, 0}; // min x, min y, max x, max y
    quint32 m_count = 0;
};

// Whether the written file's header bounds also take in the tile's own degrees. This path once
// wrote the lines in degrees and rewrote each in place; the driver then packed the file anew,
// with fresh bounds, only when a line before the last had shrunk, and otherwise kept the bounds
// of both writes. The header stays as readers of those files know it.
struct HeaderBounds
{
    bool widen = false;
    OGREnvelope degrees;
};

bool generateContourFeatures(GDALDatasetH tif, OGRLayerH layer, PointConversionFunction convert,
                             Conversion &conversion, ShapeEnvelope &envelope, HeaderBounds &header,
                             ContourRecords *records)
{
    if (!tif || !layer)
        return false;
    auto *output = OGRLayer::FromHandle(layer);
    ContourLines held;
    conversion.scale = 0.85;
    const bool generated = generateContourLines(tif, held, conversion);
    conversion.scale = 1.0;
    if (!generated) {
        reportFailure(conversion, "Failed to generate contour for shapefile.");
        return false;
    }
    const OGREnvelope extent = held.extent;
    const bool anyPoint = held.anyPoint;
    if (anyPoint)
        envelope = {extent.MinX, extent.MaxX, extent.MinY, extent.MaxY, false};
    else if (!held.lines.empty())
        return false;
    // A flat tile has no contour lines, which is no failure: it gets an empty shapefile.
    if (conversion.progress)
        conversion.progress(0.87f);
    OGRFeatureDefn *definition = output->GetLayerDefn();
    const int altitudeField = 0, levelField = 1, pointsField = 2, diagonalField = 3;
    bool written = true;
    bool earlierLinesWhole = true;
    std::vector<double> xs, ys;
    std::optional<Wgs84MapPoints> wgs84;
    if (convert == convertWgs84PointToMapPoint)
        wgs84.emplace();
    // Written straight into the records where the caller keeps them, else through the driver.
    auto writeLines = [&](ContourRecords *direct) {
        for (const ContourLines::Line &line : held.lines) {
            const OGREnvelope &own = line.envelope;
            const double *lineX = held.xs.data() + line.first, *lineY = held.ys.data() + line.first;
            if (xs.size() < size_t(line.count)) {
                xs.resize(size_t(line.count));
                ys.resize(size_t(line.count));
            }
            int kept = 0;
            for (int i = 0; i < line.count; ++i) {
                double x = lineX[i], y = lineY[i];
                // Points on the edges of the extent are dropped.
                if (!(x > extent.MinX && x < extent.MaxX && y > extent.MinY && y < extent.MaxY))
                    continue;
                if (wgs84)
                    wgs84->convert(x, y);
                else if (convert)
                    convert(&x, &y, x, y);
                xs[size_t(kept)] = x;
                ys[size_t(kept)] = y;
                ++kept;
            }
            if (&line != &held.lines.back())
                earlierLinesWhole = earlierLinesWhole && kept == line.count;
            const int level = ContourDataTransfer::levelForAltitude(line.altitude);
            const double diagonal = ContourDataTransfer::sphericalDistance(own.MaxY, own.MinX, own.MinY, own.MaxX);
            if (direct) {
                if (!direct->add(xs.data(), ys.data(), kept, line.altitude, level, GIntBig(diagonal)))
                    return false;
                continue;
            }
            OGRFeature feature(definition);
            auto converted = std::make_unique<OGRLineString>();
            converted->setPoints(kept, xs.data(), ys.data());
            feature.SetGeometryDirectly(converted.release());
            feature.SetField(altitudeField, line.altitude);
            feature.SetField(levelField, level);
            feature.SetField(pointsField, kept);
            feature.SetField(diagonalField, GIntBig(diagonal));
            if (output->CreateFeature(&feature) != OGRERR_NONE) {
                reportFailure(conversion, "OGR_L_CreateFeature Call failed");
                written = false;
            }
        }
        return true;
    };
    if (!records || !writeLines(records)) {
        if (records)
            *records = ContourRecords();
        earlierLinesWhole = true;
        writeLines(nullptr);
    }
    header = {anyPoint && earlierLinesWhole, extent};
    if (output->SyncToDisk() != OGRERR_NONE) {
        reportFailure(conversion, "OGR_L_SyncToDisk call failed");
        return false;
    }
    conversion.scale = 0.95;
    if (conversion.progress)
        contourProgressCallback(0.95, nullptr, &conversion);
    conversion.scale = 1.0;
    return written;
}
void widenHeaderBounds(const QString &shapefilePath, const OGREnvelope &degrees)
{
    if (!shapefilePath.endsWith(QStringLiteral(".shp"), Qt::CaseInsensitive))
        return;
    const QString index = shapefilePath.left(shapefilePath.size() - 4)
        + (shapefilePath.endsWith(QStringLiteral(".SHP")) ? QStringLiteral(".SHX") : QStringLiteral(".shx"));
    for (const QString &path : {shapefilePath, index}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            continue;
        // Xmin, Ymin, Xmax, Ymax as little-endian doubles from byte 36 of both headers.
        constexpr qint64 kBoundsOffset = 36;
        if (!file.seek(kBoundsOffset))
            continue;
        double bounds[4];
        if (file.read(reinterpret_cast<char *>(bounds), sizeof bounds) != qint64(sizeof bounds))
            continue;
        if constexpr (std::endian::native != std::endian::little)
            continue;
        bounds[0] = std::min(bounds[0], degrees.MinX);
        bounds[1] = std::min(bounds[1], degrees.MinY);
        bounds[2] = std::max(bounds[2], degrees.MaxX);
        bounds[3] = std::max(bounds[3], degrees.MaxY);
        if (file.seek(kBoundsOffset))
            file.write(reinterpret_cast<const char *>(bounds), sizeof bounds);
    }
}
// Whether the driver lays out the files of an empty contour layer, once closed, as
// ContourRecords expects to join its records to them; found out once, on a layer in memory.
bool driverLayoutFitsRecords()
{
    static const bool fits = [] {
        GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
        if (!driver)
            return false;
        const QByteArray folder = QByteArray("/vsimem/pendari-contours-layout");
        GDALDatasetH dataset = GDALCreate(driver, (folder + "/layout.shp").constData(), 0, 0, 0, GDT_Unknown, nullptr);
        if (!dataset)
            return false;
        const bool layer = createContourLayer(dataset) != nullptr;
        GDALClose(dataset);
        char **names = VSIReadDir(folder.constData());
        int files = 0;
        bool expected = layer;
        for (char **name = names; name && *name; ++name, ++files) {
            vsi_l_offset length = 0;
            const GByte *bytes = VSIGetMemFileBuffer((folder + '/' + *name).constData(), &length, FALSE);
            expected = expected && bytes
                && ContourRecords::fitsLayout(QByteArray(*name),
                                              QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)));
        }
        CSLDestroy(names);
        VSIRmdirRecursive(folder.constData());
        return expected && files == 3;
    }();
    return fits;
}

// A new shapefile made in memory and written out whole once closed: the driver writes a record
// at a time, each with a seek and a write of its own. Only a new .shp file in a folder that can
// be written is staged; any other path goes to the driver as it is, which has its own ways.
class StagedShapefile
{
public:
    explicit StagedShapefile(const QString &target) : m_target(target)
    {
        const QFileInfo file(target);
        const QFileInfo folder(file.absolutePath());
        if (!target.endsWith(QStringLiteral(".shp")) || file.exists() || !folder.isDir() || !folder.isWritable())
            return;
        static std::atomic<quint64> counter{0};
        m_folder = QByteArray("/vsimem/pendari-contours-") + QByteArray::number(++counter);
        m_staged = m_folder + '/' + QFile::encodeName(file.fileName());
    }
    ~StagedShapefile()
    {
        if (!m_folder.isEmpty())
            VSIRmdirRecursive(m_folder.constData());
    }

    QByteArray driverPath() const { return m_folder.isEmpty() ? QFile::encodeName(m_target) : m_staged; }
    // Where the lines go: none unless the files are staged, the driver lays out an empty layer
    // as the records expect, and the host is little-endian like the files.
    ContourRecords *records()
    {
        if (m_folder.isEmpty() || std::endian::native != std::endian::little || !driverLayoutFitsRecords())
            return nullptr;
        return &m_records;
    }

    // After the driver closed the dataset: every file it made, beside the target.
    bool writeOut()
    {
        if (m_folder.isEmpty())
            return true;
        const QDir folder = QFileInfo(m_target).absoluteDir();
        char **names = VSIReadDir(m_folder.constData());
        bool written = true;
        for (char **name = names; name && *name; ++name) {
            const QByteArray contents = stagedFile(*name);
            if (!m_records.fits(QByteArray(*name), contents)) {
                qCWarning(lcContour) << "the driver laid out" << *name << "otherwise than expected";
                written = false;
                continue;
            }
            QFile file(folder.filePath(QFile::decodeName(*name)));
            written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && m_records.write(QByteArray(*name), contents, file) && written;
        }
        CSLDestroy(names);
        return written;
    }

private:
    QByteArray stagedFile(const char *name) const
    {
        vsi_l_offset length = 0;
        const QByteArray path = m_folder + '/' + name;
        const GByte *bytes = VSIGetMemFileBuffer(path.constData(), &length, FALSE);
        return bytes ? QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)) : QByteArray();
    }

    QString m_target;
    QByteArray m_folder, m_staged;
    ContourRecords m_records;
};
} // namespace

void convertWgs84PointToMapPoint(double *outX, double *outY, double x, double y)
{
    const platform::MapPoint point = platform::MapPointForCoordinate({y, x});
    *outX = point.x;
    *outY = point.y;
}

void convertWgs84PointToGcj02MapPoint(double *outX, double *outY, double x, double y)
{
    const auto gcj = KRLocationConverter::wgs84ToGcj02({y, x});
    const platform::MapPoint point = platform::MapPointForCoordinate(gcj);
    *outX = point.x;
    *outY = point.y;
}

void convertGcj02PointToWgs84(double *outX, double *outY, double x, double y)
{
    const auto wgs = KRLocationConverter::gcj02ToWgs84({y, x});
    *outX = wgs.longitude;
    *outY = wgs.latitude;
}

void ContourDataTransfer::ensureGdalRegistered()
{
    std::call_once(gRegistered, [] { GDALAllRegister(); });
}

quint64 ContourDataTransfer::gdalUseCount()
{
    return gUseCount.load();
}

QByteArray ContourDataTransfer::ContourFilter::attributeFilter() const
{
    QByteArray text;
    if (maxLevel > 0)
        text = QByteArray("level<=") + QByteArray::number(maxLevel);
    if (minDiagonal > 0)
        text += QByteArray(" and dgonalDis>=") + QByteArray::number(minDiagonal);
    return text;
}

ContourDataTransfer::ContourFilter ContourDataTransfer::contourFilterForZoom(int zoom)
{
    switch (zoom) {
    case 6: return {false, 6, 20000, 20};
    case 7: return {false, 6, 10000, 20};
    case 8: return {false, 7, 5000, 15};
    case 9: return {false, 7, 2500, 12};
    case 10: return {false, 8, 1200, 10};
    case 11: return {false, 9, 600, 5};
    case 12: return {false, 10, 400, 3};
    case 13: return {false, 11, 0, 2};
    case 14: return {false, 11, 0, 1};
    default: break;
    }
    if (zoom >= 0 && zoom <= 5)
        return {true, 0, 0, 1};
    return {false, 0, 0, 1};
}

std::pair<int, qint64> ContourDataTransfer::filtForMapZoomLevel(quint16 zoom)
{
    if (zoom <= 5)
        return {1000, 999999999};
    switch (zoom) {
    case 6: return {128, 50000};
    case 7: return {64, 10000};
    case 8: return {32, 5000};
    case 9: return {16, 3000};
    case 10: return {8, 2000};
    case 11: return {4, 1600};
    case 12: return {2, 1000};
    case 13: return {2, 800};
    default: return {1, 0};
    }
}

int ContourDataTransfer::levelForAltitude(int a)
{
    if (a % 4000 == 0) return 5;
    if (a % 2000 == 0) return 6;
    if (a % 1000 == 0) return 7;
    if (a % 400 == 0) return 8;
    if (a % 200 == 0) return 9;
    if (a % 100 == 0) return 10;
    if (a % 40 == 0) return 11;
    return 12;
}

double ContourDataTransfer::sphericalDistance(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double rad = std::numbers::pi / 180.0;
    const double a = std::sin((lat1 - lat2) * rad / 2), b = std::sin((lon1 - lon2) * rad / 2);
    return 2 * 6378137.0 * std::asin(std::sqrt(a * a + std::cos(lat1 * rad) * std::cos(lat2 * rad) * b * b));
}

ShapeEnvelope ContourDataTransfer::transTifAtPath(const QString &tifPath, const QString &shapefilePath,
                                                  PointConversionFunction convert, std::function<void(float)> progress,
                                                  std::function<void(const QString &)> errorHandle)
{
    Conversion conversion{1.0, std::move(progress), std::move(errorHandle)};
    ShapeEnvelope result;
    HeaderBounds header;
    GdalUse use;
    GDALDatasetH tif = openElevationTile(tifPath);
    if (!tif)
        qCWarning(lcContour).noquote() << "not a readable elevation tile:" << tifPath;
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    if (!driver) {
        qCWarning(lcContour, "%s driver not available.\n", "ESRI Shapefile");
        if (conversion.error)
            conversion.error(QStringLiteral("ESRI Shapefile driver not available.\n"));
        if (tif)
            GDALClose(tif);
        return result;
    }
    StagedShapefile staged(shapefilePath);
    GDALDatasetH output = GDALCreate(driver, staged.driverPath().constData(), 0, 0, 0, GDT_Unknown, nullptr);
    if (!output) {
        qCWarning(lcContour) << "Creation of output file failed.";
        if (conversion.error)
            conversion.error(QStringLiteral("Creation of output file failed.\n"));
        if (tif)
            GDALClose(tif);
        return result;
    }
    GDALFlushCache(output);
    OGRLayerH layer = createContourLayer(output);
    if (!layer) {
        if (conversion.error)
            conversion.error(QStringLiteral("addShapefileLayer failed"));
    } else {
        // The envelope of the contours in the tile's own degrees, before conversion.
        result.generated = generateContourFeatures(tif, layer, convert, conversion, result, header, staged.records());
        if (conversion.progress)
            conversion.progress(1.0f);
    }
    if (tif)
        GDALClose(tif);
    GDALClose(output);
    if (!staged.writeOut()) {
        reportFailure(conversion, "Writing the shapefile failed");
        result.generated = false;
    }
    if (header.widen)
        widenHeaderBounds(shapefilePath, header.degrees);
    return result;
}

void ContourDataTransfer::loadFeatureFromShapeFile(const QString &path, const platform::MapRect &rect,
                                                   const QByteArray &filter,
                                                   const std::function<void(void *)> &block)
{
    GdalUse use;
    GDALDatasetH dataset = openShapefileDataset(path);
    if (!dataset)
        return;
    OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
    if (!layer) {
        qCWarning(lcContour) << "GDALDatasetGetLayer failed.";
        GDALClose(dataset);
        return;
    }
    OGR_L_SetSpatialFilterRect(layer, rect.minX(), rect.minY(), rect.maxX(), rect.maxY());
    if (filter.size() >= 6)
        OGR_L_SetAttributeFilter(layer, filter.constData());
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        if (block)
            block(feature);
        OGR_F_Destroy(feature);
    }
    GDALClose(dataset);
}

void ContourDataTransfer::readDataforGeometry(void *geometryHandle, const platform::MapRect &rect,
                                              bool includeOutBoundsPoints, int pointSkip,
                                              const TerrainPointsHandler &handler)
{
    auto geometry = static_cast<OGRGeometryH>(geometryHandle);
    if (!geometry || !handler)
        return;
    const int count = OGR_G_GetPointCount(geometry);
    if (count <= 0) {
        handler(nullptr, 0);
        return;
    }
    const int skip = std::max(pointSkip, 1);
    std::vector<double> buffer(size_t(count) * 2);
    int n = 0;
    if (includeOutBoundsPoints) {
        for (int i = 0; i < count; i += skip) {
            buffer[size_t(n) * 2] = OGR_G_GetX(geometry, i);
            buffer[size_t(n) * 2 + 1] = OGR_G_GetY(geometry, i);
            ++n;
        }
        if (n >= 2)
            handler(buffer.data(), n);
        return;
    }
    double px = 0, py = 0;
    for (int i = 0; i < count; i += skip) {
        const double x = OGR_G_GetX(geometry, i), y = OGR_G_GetY(geometry, i);
        if (i > 0) {
            if (segmentIntersectsRect(rect.minX(), rect.minY(), rect.width(), rect.height(), x, y, px, py)) {
                if (n == 0) {
                    buffer[0] = px;
                    buffer[1] = py;
                    n = 1;
                }
                buffer[size_t(n) * 2] = x;
                buffer[size_t(n) * 2 + 1] = y;
                ++n;
            } else {
                if (n >= 2)
                    handler(buffer.data(), n);
                n = 0;
            }
        }
        px = x;
        py = y;
    }
    if (n >= 2)
        handler(buffer.data(), n);
}

void ContourDataTransfer::loadContourFromShapefileAtPath(const QString &path, const platform::MapRect &rect,
                                                         bool includeOutBoundsPoints, int zoom,
                                                         const TerrainLineHandler &handler)
{
    const ContourFilter filter = contourFilterForZoom(zoom);
    if (filter.readsNothing || !handler)
        return;
    loadFeatureFromShapeFile(path, rect, filter.attributeFilter(), [&](void *handle) {
        auto feature = static_cast<OGRFeatureH>(handle);
        const int altitude = OGR_F_GetFieldAsInteger(feature, OGR_F_GetFieldIndex(feature, "Altitude"));
        const int level = OGR_F_GetFieldAsInteger(feature, OGR_F_GetFieldIndex(feature, "level"));
        readDataforGeometry(OGR_F_GetGeometryRef(feature), rect, includeOutBoundsPoints, filter.pointSkip,
                            [&](const double *points, int count) {
                                if (count > 0)
                                    handler(points, count, altitude, level);
                            });
    });
}

void ContourDataTransfer::loadTrackLinesFromShapefileAtPath(const QString &path,
                                                            const platform::CoordinateRegion &region,
                                                            bool includeOutBoundsPoints, int zoom,
                                                            const TerrainLineHandler &handler)
{
    const auto [skip, minimum] = filtForMapZoomLevel(quint16(std::clamp(zoom, 0, 65535)));
    if (minimum == 999999999 || !handler)
        return;
    const QByteArray filter = minimum > 0 ? QByteArray("Shape_Leng>=") + QByteArray::number(minimum) : QByteArray();
    const platform::MapRect rect = platform::MapRectMake(region.center.longitude - region.span.longitudeDelta / 2,
                                                         region.center.latitude - region.span.latitudeDelta / 2,
                                                         region.span.longitudeDelta, region.span.latitudeDelta);
    loadFeatureFromShapeFile(path, rect, filter, [&](void *handle) {
        auto feature = static_cast<OGRFeatureH>(handle);
        const int pid = OGR_F_GetFieldIndex(feature, "PID");
        const int original = OGR_F_GetFieldIndex(feature, "ORIGINALID");
        const qint64 first = pid >= 0 ? OGR_F_GetFieldAsInteger64(feature, pid) : 0;
        const qint64 second = original >= 0 ? OGR_F_GetFieldAsInteger64(feature, original) : 0;
        OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
        if (!geometry)
            return;
        auto deliver = [&](const double *points, int count) {
            if (count > 0)
                handler(points, count, first, second);
        };
        const int parts = OGR_G_GetGeometryCount(geometry);
        if (parts > 0) {
            for (int i = 0; i < parts; ++i)
                readDataforGeometry(OGR_G_GetGeometryRef(geometry, i), rect, includeOutBoundsPoints, skip, deliver);
        } else {
            readDataforGeometry(geometry, rect, includeOutBoundsPoints, skip, deliver);
        }
    });
}

ShapeEnvelope ContourDataTransfer::evelopeForShapefileAtPath(const QString &path)
{
    GdalUse use;
    ShapeEnvelope result;
    GDALDatasetH dataset = openShapefileDataset(path);
    if (!dataset)
        return result;
    if (OGRLayerH layer = GDALDatasetGetLayer(dataset, 0)) {
        OGREnvelope extent;
        if (OGR_L_GetExtent(layer, &extent, TRUE) == OGRERR_NONE)
            result = {extent.MinX, extent.MaxX, extent.MinY, extent.MaxY};
    }
    GDALClose(dataset);
    return result;
}
