/*
 * Derives the disk paths of elevation tiles, contour shapefiles and road-network packages from
 * their IDs, converts tiles into contours, and feeds stored lines to a handler. A tile's two
 * shapefiles hang off the tile's own path, so lookup, size and removal need just the ID. Map
 * queries ask a catalogue which blocks meet the area, keep those that are held, and pass each path
 * to ContourDataTransfer. The functions share no memory state: what is held is read from the files
 * and from the region and area stores. Conversion blocks its caller until both files are done,
 * while its notifications go out on the main queue.
 */
#include "Map/Services/Terrain/ShapefileDataManager.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <atomic>
#include <thread>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcContour)

namespace {
// Conversion may run on a worker thread, so observers are called from the main queue. The name is
// captured by value because the post can happen after the caller has returned.
void postOnMain(const QString &name)
{
    platform::Dispatch::asyncOnMain([name] { platform::NotificationCenter::defaultCenter().post(name); });
}

QString shapefileBase(qint64 tifID)
{
    const QString tif = ShapefileDataManager::tifPathWithTifID(tifID);
    return tif.isEmpty() ? QString() : tif.left(tif.size() - 4); // without ".TIF"
}

// Takes the path of the .shp and removes its two companion files with it, since the three make up
// one shapefile. A file that is not there is simply passed over.
void removeShapefile(const QString &shpPath)
{
    // An unknown tile or system gives an empty path; without this check the loop would go for
    // files named just ".dbf", ".shp" and ".shx" in the working directory.
    if (shpPath.isEmpty())
        return;
    const QString base = shpPath.left(shpPath.size() - 4);
    for (const char *extension : {".dbf", ".shp", ".shx"})
        QFile::remove(base + QLatin1String(extension));
}
} // namespace

QString ShapefileDataManager::tifPathWithTifID(qint64 tifID)
{
    return LocalFileManager::pathForFile(tifID, LocalFileManager::ElevationTile, 0);
}

// A tile stored as a/7.TIF has its contours in a/7_gps.shp for system 0 and a/7_gcj02.shp for
// system 1. The suffixes must stay the same as those saveDataFromTifFileAtPath writes, or
// converted tiles are no longer found.
QString ShapefileDataManager::shapFilePathWithTifID(qint64 tifID, quint32 coordinateSystem)
{
    const QString base = shapefileBase(tifID);
    if (base.isEmpty())
        return {};
    if (coordinateSystem == 0)
        return base + QStringLiteral("_gps.shp");
    if (coordinateSystem == 1)
        return base + QStringLiteral("_gcj02.shp");
    return {};
}

// Runs both conversions and returns when the slower one ends, so it belongs on a worker thread.
// The outcome is a success only if both files were generated; the result is returned and also
// handed to the finished block, which runs on the calling thread before the return.
bool ShapefileDataManager::saveDataFromTifFileAtPath(const QString &tifPath, qint64 tifID, bool partOfArea,
                                                     const std::function<void(bool, bool)> &finished)
{
    // The output goes beside tifPath under its base name, not to a path made from tifID. Later
    // lookups go by ID, so tifPath has to be the tile's own stored path.
    const QFileInfo tif(tifPath);
    const QString base = tif.absolutePath() + u'/' + tif.completeBaseName();
    // The driver does not write over an earlier conversion of the same tile.
    removeShapefile(base + QStringLiteral("_gps.shp"));
    removeShapefile(base + QStringLiteral("_gcj02.shp"));
    // The two coordinate systems' files come from the same tile independently: the second is
    // written beside the first, on its own thread, so a tile costs one conversion's time.
    std::atomic<float> done[2] = {0.0f, 0.0f};
    // Each writer stores its share in its own slot and reports the mean of both: with the GPS file
    // at 0.5 and the GCJ-02 file at 1.0 the note says 0.75. The slots are atomic because both
    // threads read them.
    auto reporter = [tifID, &done](int which) {
        return [tifID, &done, which](float p) {
            done[which].store(p);
            const double progress = (double(done[0].load()) + double(done[1].load())) * 0.5;
            // The ID and the progress are copied, not referenced: this block may run after the
            // function has returned and the slots are gone.
            platform::Dispatch::asyncOnMain([tifID, progress] {
                platform::NotificationCenter::defaultCenter().post(ContourParseProgressNote{tifID, progress});
            });
        };
    };
    ShapeEnvelope gcj;
    std::thread gcjWriter([&] {
        gcj = ContourDataTransfer::transTifAtPath(tifPath, base + QStringLiteral("_gcj02.shp"),
                                                  convertWgs84PointToGcj02MapPoint, reporter(1),
                                                  [](const QString &) {});
    });
    const ShapeEnvelope gps = ContourDataTransfer::transTifAtPath(tifPath, base + QStringLiteral("_gps.shp"),
                                                                  convertWgs84PointToMapPoint, reporter(0));
    // The thread writes gcj and uses the slots by reference, so it must have ended before gcj is
    // read or the function returns.
    gcjWriter.join();
    const bool converted = gps.generated && gcj.generated;
    if (!converted)
        qCWarning(lcContour) << "the elevation tile" << tifID << "could not be converted";
    // A tile of an area gets no record of its own; shapefilePathesHoldMapRect finds it through the
    // area store instead.
    if (!partOfArea && converted) {
        ContourRegionFileInfo info;
        info.tifID = tifID;
        info.updateDate = platform::Clock::now();
        info.status = ContourRegionFileInfo::kConverted;
        if (auto store = ContourRegionFileInfoDataManager::manager())
            store->saveContourRegionFileInfo(info);
        postOnMain(kSaveContourNotification);
    }
    if (finished)
        finished(partOfArea, converted);
    return converted;
}

QList<QString> ShapefileDataManager::shapefilePathesHoldMapRect(const platform::MapRect &rect, quint32 coordinateSystem)
{
    QList<QString> paths;
    auto catalogue = ContourConfigDataManager::manager();
    auto regions = ContourRegionFileInfoDataManager::manager();
    auto areas = ContourDownProviderDataManager::manager();
    if (!catalogue)
        return paths;
    for (qint64 id : catalogue->tifIDsWithMapRect(rect, coordinateSystem)) {
        // A tile recorded singly counts as held on its record alone. A tile known through an area
        // must also have both shapefiles on disk, as an area can list tiles that are not converted
        // yet.
        const bool held = (regions && regions->regionFileInfoWithTifID(id))
            || (areas && areas->existTifAndShapfileWithTifID(id) && existShapfileWithID(id));
        if (!held)
            continue;
        const QString path = shapFilePathWithTifID(id, coordinateSystem);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

void ShapefileDataManager::loadContourForMapRect(const platform::MapRect &rect, quint32 coordinateSystem,
                                                 bool includeOutBoundsPoints, int zoom,
                                                 const std::function<void(const QList<QString> &)> &foundShapFiles,
                                                 const TerrainLineHandler &lines)
{
    const QList<QString> paths = shapefilePathesHoldMapRect(rect, coordinateSystem);
    // Comes before the check of the line handler, so a caller can pass no handler and just learn
    // the paths. An empty list is reported too.
    if (foundShapFiles)
        foundShapFiles(paths);
    if (!lines)
        return;
    if (paths.isEmpty()) {
        lines(nullptr, 0, 0, 0);
        return;
    }
    for (const QString &path : paths)
        ContourDataTransfer::loadContourFromShapefileAtPath(path, rect, includeOutBoundsPoints, zoom, lines);
}

// Both systems' files are needed: a tile with one of the two counts as not converted.
bool ShapefileDataManager::existShapfileWithID(qint64 tifID)
{
    return QFileInfo(shapFilePathWithTifID(tifID, 0)).isFile() && QFileInfo(shapFilePathWithTifID(tifID, 1)).isFile();
}

void ShapefileDataManager::removeTifRelatedFileWith(qint64 tifID)
{
    LocalFileManager::removeAllFilesOfID(tifID, LocalFileManager::ElevationTile);
    removeShapefile(shapFilePathWithTifID(tifID, 0));
    removeShapefile(shapFilePathWithTifID(tifID, 1));
}

// Counts the tile and the two .shp files; the .dbf and .shx companions are left out of the sum.
qint64 ShapefileDataManager::fileSizeWithTifID(qint64 tifID)
{
    return qint64(LocalFileManager::fileSizeAtPath(tifPathWithTifID(tifID))
                  + LocalFileManager::fileSizeAtPath(shapFilePathWithTifID(tifID, 0))
                  + LocalFileManager::fileSizeAtPath(shapFilePathWithTifID(tifID, 1)));
}

qint64 ShapefileDataManager::fileSizeWithTifIDs(const QList<qint64> &tifIDs)
{
    qint64 total = 0;
    for (qint64 id : tifIDs)
        total += fileSizeWithTifID(id);
    return total;
}

QString ShapefileDataManager::roadNetworkZipPathWithRoadID(qint64 roadID)
{
    return LocalFileManager::pathForFile(roadID, LocalFileManager::RoadNetworkPackage, 0);
}

// Cuts the last four characters, the length of ".zip", so the folder lies beside the package under
// the same base name. Unpacking has to use that folder for the block to be found.
QString ShapefileDataManager::roadNetworkFolderWithRoadID(qint64 roadID)
{
    const QString zip = roadNetworkZipPathWithRoadID(roadID);
    return zip.isEmpty() ? QString() : zip.left(zip.size() - 4);
}

QString ShapefileDataManager::roadNetworkShapPathWithRoadID(qint64 roadID)
{
    const QString folder = roadNetworkFolderWithRoadID(roadID);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/trackpos.shp");
}

QList<QString> ShapefileDataManager::trackNetShapefilePathesHoldMapRect(const platform::CoordinateRegion &region)
{
    QList<QString> paths;
    auto catalogue = RoadNetworkConfigDataManager::manager();
    if (!catalogue)
        return paths;
    // The region is already in WGS-84, hence system 0; loadTrackNetForMapRect converts its centre
    // beforehand.
    for (qint64 id : catalogue->roadIDsWithRegion(region, 0)) {
        const QString path = roadNetworkShapPathWithRoadID(id);
        // Blocks of the catalogue that were not downloaded, or whose package is not unpacked, have
        // no shapefile and drop out here.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            paths.append(path);
    }
    return paths;
}

// The files are searched and read in WGS-84, and the points are converted on the way out. Unlike
// loadContourForMapRect, it makes no call to the handler when no file is found.
void ShapefileDataManager::loadTrackNetForMapRect(const platform::MapRect &rect, quint32 coordinateSystem,
                                                  bool includeOutBoundsPoints, int zoom, const TerrainLineHandler &lines)
{
    if (!lines)
        return;
    platform::CoordinateRegion region = platform::CoordinateRegionForMapRect(rect);
    PointConversionFunction convert = convertWgs84PointToMapPoint;
    // For a GCJ-02 map the centre is moved back to WGS-84 and the span is kept. The converter
    // works in longitude, latitude order while the centre takes latitude first, hence {y, x}.
    if (coordinateSystem == 1) {
        double x = 0, y = 0;
        convertGcj02PointToWgs84(&x, &y, region.center.longitude, region.center.latitude);
        region.center = {y, x};
        convert = convertWgs84PointToGcj02MapPoint;
    }
    // One buffer serves all runs and is overwritten by the next, so a handler must copy the points
    // it wants to keep. A run of 3 points fills 6 doubles, x and y in turn.
    std::vector<double> converted;
    for (const QString &path : trackNetShapefilePathesHoldMapRect(region)) {
        ContourDataTransfer::loadTrackLinesFromShapefileAtPath(
            path, region, includeOutBoundsPoints, zoom, [&](const double *points, int count, qint64, qint64) {
                if (count <= 0)
                    return;
                converted.resize(size_t(count) * 2);
                for (int i = 0; i < count; ++i)
                    convert(&converted[size_t(i) * 2], &converted[size_t(i) * 2 + 1], points[i * 2], points[i * 2 + 1]);
                lines(converted.data(), count, 0, 0);
            });
    }
}

bool ShapefileDataManager::removeRoadFileWithRoadID(qint64 roadID)
{
    const QString zip = roadNetworkZipPathWithRoadID(roadID);
    if (!zip.isEmpty())
        QFile::remove(zip);
    const QString folder = roadNetworkFolderWithRoadID(roadID);
    // Qt takes an empty QDir path as the current directory, so without this check its contents
    // would be deleted.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    return true;
}

// Measures the unpacked trackpos.shp, not the package or the rest of the folder.
qint64 ShapefileDataManager::fileSizeWithRoadID(qint64 roadID)
{
    return qint64(LocalFileManager::fileSizeAtPath(roadNetworkShapPathWithRoadID(roadID)));
}

qint64 ShapefileDataManager::fileSizeWithRoadIDs(const QList<qint64> &roadIDs)
{
    qint64 total = 0;
    for (qint64 id : roadIDs)
        total += fileSizeWithRoadID(id);
    return total;
}
