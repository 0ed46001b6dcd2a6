#pragma once

#include "Map/Services/Terrain/ContourDataTransfer.h"
#include "Platform/Map/MapGeometry.h"

#include <QList>
#include <QString>

#include <functional>

// A tile's conversion, 0...1 over both coordinate systems' files.
inline const QString kContourParseProgressNotification = QStringLiteral("contourParseProgressNotification");
struct ContourParseProgressNote
{
    static const QString &name() { return kContourParseProgressNotification; }
    qint64 tifID = 0;
    double progress = 0;
};
inline const QString kSaveContourNotification = QStringLiteral("SaveContourNotification");

// The terrain files on disk: elevation tiles and their two contour shapefiles under
// Documents/contourFiles, road-network packages and their unpacked folders under
// Documents/roadNetworkFiles, and the readers the map layers use.
class ShapefileDataManager
{
public:
    // Converts a downloaded tile into its WGS-84 and GCJ-02 contour files. A single tile
    // (partOfArea false) is recorded as converted. The block gets whether both conversions
    // produced a layer.
    static bool saveDataFromTifFileAtPath(const QString &tifPath, qint64 tifID, bool partOfArea,
                                          const std::function<void(bool partOfArea, bool converted)> &finished = {});

    static QString tifPathWithTifID(qint64 tifID);
    // System 0 or 1; empty for any other (there are no BD-09 contour files).
    static QString shapFilePathWithTifID(qint64 tifID, quint32 coordinateSystem);
    static QList<QString> shapefilePathesHoldMapRect(const platform::MapRect &rect, quint32 coordinateSystem);
    // The found block gets the paths; the line handler every run of every file, or exactly
    // one call with count 0 when there is no file.
    static void loadContourForMapRect(const platform::MapRect &rect, quint32 coordinateSystem,
                                      bool includeOutBoundsPoints, int zoom,
                                      const std::function<void(const QList<QString> &)> &foundShapFiles,
                                      const TerrainLineHandler &lines);
    static bool existShapfileWithID(qint64 tifID);
    static void removeTifRelatedFileWith(qint64 tifID);
    static qint64 fileSizeWithTifID(qint64 tifID);
    static qint64 fileSizeWithTifIDs(const QList<qint64> &tifIDs);

    static QString roadNetworkZipPathWithRoadID(qint64 roadID);
    static QString roadNetworkFolderWithRoadID(qint64 roadID);
    static QString roadNetworkShapPathWithRoadID(qint64 roadID);
    static QList<QString> trackNetShapefilePathesHoldMapRect(const platform::CoordinateRegion &region);
    // Points reach the handler as map points of the coordinate system.
    static void loadTrackNetForMapRect(const platform::MapRect &rect, quint32 coordinateSystem,
                                       bool includeOutBoundsPoints, int zoom, const TerrainLineHandler &lines);
    static bool removeRoadFileWithRoadID(qint64 roadID);
    static qint64 fileSizeWithRoadID(qint64 roadID);
    static qint64 fileSizeWithRoadIDs(const QList<qint64> &roadIDs);
};
