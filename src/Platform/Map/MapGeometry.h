#pragma once

#include "Platform/Device/Location.h"

#include <QtGlobal>

namespace platform {

// Web-Mercator map geometry in map points: the world is a square of 2^28 points on each
// side, x growing eastwards from longitude -180, y southwards from the northern edge.
// Everything is computed in doubles: a single-precision map point is off by whole tiles
// past zoom 17.
struct MapPoint
{
    double x = 0;
    double y = 0;
    friend bool operator==(const MapPoint &, const MapPoint &) = default;
};

struct MapSize
{
    double width = 0;
    double height = 0;
    friend bool operator==(const MapSize &, const MapSize &) = default;
};

struct MapRect
{
    MapPoint origin;
    MapSize size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool contains(const MapPoint &point) const;
    bool intersects(const MapRect &other) const;
    friend bool operator==(const MapRect &, const MapRect &) = default;
};

// The latitude band and longitude span around a centre, in degrees.
struct CoordinateSpan
{
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion
{
    LocationCoordinate2D center;
    CoordinateSpan span;
};

inline constexpr double kMapWorldEdge = 268435456.0; // 2^28 map points
inline constexpr MapRect kMapRectWorld{{0, 0}, {kMapWorldEdge, kMapWorldEdge}};
// Web-Mercator stops here so that the world stays square.
inline constexpr double kMapMaxLatitude = 85.0511287798066;

MapRect MapRectMake(double x, double y, double width, double height);
// Latitudes beyond the Mercator limit are clamped to it.
MapPoint MapPointForCoordinate(const LocationCoordinate2D &coordinate);
// Its two halves: x depends on the longitude alone and y on the latitude alone.
double MapPointXForLongitude(double longitude);
double MapPointYForLatitude(double latitude);
LocationCoordinate2D CoordinateForMapPoint(const MapPoint &point);
double MetersPerMapPointAtLatitude(double latitude);
double MapPointsPerMeterAtLatitude(double latitude);
// The great-circle distance, on the mean earth sphere, between two map points.
double MetersBetweenMapPoints(const MapPoint &a, const MapPoint &b);
MapRect MapRectForCoordinateRegion(const CoordinateRegion &region);
CoordinateRegion CoordinateRegionForMapRect(const MapRect &rect);
MapRect MapRectUnion(const MapRect &a, const MapRect &b);

} // namespace platform
