#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

// Converts one position in degrees (x longitude, y latitude) for a contour file.
using PointConversionFunction = void (*)(double *outX, double *outY, double x, double y);
void convertWgs84PointToMapPoint(double *outX, double *outY, double x, double y);
void convertWgs84PointToGcj02MapPoint(double *outX, double *outY, double x, double y);
void convertGcj02PointToWgs84(double *outX, double *outY, double x, double y); // stays in degrees

// count (x, y) pairs; the buffer belongs to the reader and is reused after the call.
using TerrainLineHandler = std::function<void(const double *points, int count, qint64 first, qint64 second)>;
using TerrainPointsHandler = std::function<void(const double *points, int count)>;

struct ShapeEnvelope
{
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    bool generated = false; // a conversion read its tile and wrote every line
};

// The one place that talks to GDAL and OGR for terrain data: elevation tiles become contour
// shapefiles, and contour and road shapefiles are read back for a rectangle, thinned by zoom.
// GDAL's drivers are registered once per process; every call opens and closes what it uses.
class ContourDataTransfer
{
public:
    static constexpr const char *kContourLayerName = "KR-Contour";
    static constexpr double kContourInterval = 20.0;
    static constexpr double kNoDataValue = -32768.0;
    // Elevation tiles above these sizes are refused before GDAL reads them.
    static constexpr qint64 kMaxTifBytes = qint64(512) << 20;
    static constexpr int kMaxRasterSide = 20000;

    struct ContourFilter
    {
        bool readsNothing = false;
        int maxLevel = 0;        // 0: no limit
        qint64 minDiagonal = 0;  // 0: no limit
        int pointSkip = 1;
        QByteArray attributeFilter() const;
    };

    // Registers the drivers the first time; safe from any thread.
    static void ensureGdalRegistered();
    static quint64 gdalUseCount();

    // The envelope of the written layer in the tile's own degrees. The progress handler gets
    // fractions up to 1.0; the error handler the texts of failures.
    static ShapeEnvelope transTifAtPath(const QString &tifPath, const QString &shapefilePath,
                                        PointConversionFunction convert,
                                        std::function<void(float)> progress = {},
                                        std::function<void(const QString &)> errorHandle = {});

    static void loadContourFromShapefileAtPath(const QString &path, const platform::MapRect &rect,
                                               bool includeOutBoundsPoints, int zoom, const TerrainLineHandler &handler);
    static void loadTrackLinesFromShapefileAtPath(const QString &path, const platform::CoordinateRegion &region,
                                                  bool includeOutBoundsPoints, int zoom,
                                                  const TerrainLineHandler &handler);
    // The feature handle is an OGRFeatureH valid during the call.
    static void loadFeatureFromShapeFile(const QString &path, const platform::MapRect &rect, const QByteArray &filter,
                                         const std::function<void(void *feature)> &block);
    // geometry: an OGRGeometryH.
    static void readDataforGeometry(void *geometry, const platform::MapRect &rect, bool includeOutBoundsPoints,
                                    int pointSkip, const TerrainPointsHandler &handler);

    static ContourFilter contourFilterForZoom(int zoom);
    // Point skip and minimum "Shape_Leng" of road lines at a zoom level.
    static std::pair<int, qint64> filtForMapZoomLevel(quint16 zoom);
    static int levelForAltitude(int altitude);
    static double sphericalDistance(double lat1, double lon1, double lat2, double lon2);
    static ShapeEnvelope evelopeForShapefileAtPath(const QString &path);
};
