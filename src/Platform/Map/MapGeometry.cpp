/*
 * Converts coordinates to Web-Mercator map points and back, and builds rects, regions and
 * distances on those two conversions. Longitude maps linearly to x, while latitude goes through
 * the Mercator formula to a y that grows southwards. Scales use the equatorial radius of the
 * projection and ground distances the mean radius, so the two differ slightly.
 */
#include "Platform/Map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double kEarthRadius = 6378137.0; // the WGS-84 equator, which Web-Mercator scales by
constexpr double kMeanEarthRadius = 6371009.0;
constexpr double kPi = std::numbers::pi;
} // namespace

bool MapRect::contains(const MapPoint &point) const
{
    // The far edges are left out, so a point on the border of two adjoining rects belongs to just
    // one of them.
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool MapRect::intersects(const MapRect &other) const
{
    // Strict comparisons: rects that merely touch along an edge do not intersect.
    return !isEmpty() && !other.isEmpty() && other.minX() < maxX() && minX() < other.maxX()
        && other.minY() < maxY() && minY() < other.maxY();
}

MapRect MapRectMake(double x, double y, double width, double height)
{
    return MapRect{{x, y}, {width, height}};
}

MapPoint MapPointForCoordinate(const LocationCoordinate2D &coordinate)
{
    return {MapPointXForLongitude(coordinate.longitude), MapPointYForLatitude(coordinate.latitude)};
}

double MapPointXForLongitude(double longitude)
{
    return (longitude + 180.0) / 360.0 * kMapWorldEdge;
}

double MapPointYForLatitude(double latitude)
{
    const double phi = std::clamp(latitude, -kMapMaxLatitude, kMapMaxLatitude) * kPi / 180.0;
    // At the equator the logarithm is of 0 + 1, which is 0, and y is half the world's edge. The
    // clamp keeps the cosine away from zero at the poles.
    return (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / kPi) / 2.0 * kMapWorldEdge;
}

LocationCoordinate2D CoordinateForMapPoint(const MapPoint &point)
{
    const double longitude = point.x / kMapWorldEdge * 360.0 - 180.0;
    // Inverts the formula of MapPointYForLatitude. Nothing is clamped or wrapped: an x beyond the
    // world's edge gives a longitude beyond 180.
    const double latitude = std::atan(std::sinh(kPi - 2.0 * kPi * point.y / kMapWorldEdge)) * 180.0 / kPi;
    return {latitude, longitude};
}

double MetersPerMapPointAtLatitude(double latitude)
{
    const double clamped = std::clamp(latitude, -kMapMaxLatitude, kMapMaxLatitude);
    // About 0.149 metres at the equator and half of that at latitude 60, where the cosine is 0.5.
    return 2.0 * kPi * kEarthRadius * std::cos(clamped * kPi / 180.0) / kMapWorldEdge;
}

double MapPointsPerMeterAtLatitude(double latitude)
{
    return 1.0 / MetersPerMapPointAtLatitude(latitude);
}

double MetersBetweenMapPoints(const MapPoint &a, const MapPoint &b)
{
    const LocationCoordinate2D p = CoordinateForMapPoint(a);
    const LocationCoordinate2D q = CoordinateForMapPoint(b);
    const double phi1 = p.latitude * kPi / 180.0;
    const double phi2 = q.latitude * kPi / 180.0;
    const double dPhi = phi2 - phi1;
    // The difference needs no wrapping across the date line, since the squared sine below repeats
    // every 360 degrees.
    const double dLambda = (q.longitude - p.longitude) * kPi / 180.0;
    const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2)
        + std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Rounding can push the root just above 1 for opposite points, where asin would give no
    // number.
    return 2.0 * kMeanEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

MapRect MapRectForCoordinateRegion(const CoordinateRegion &region)
{
    const MapPoint a = MapPointForCoordinate({region.center.latitude + region.span.latitudeDelta / 2,
                                              region.center.longitude - region.span.longitudeDelta / 2});
    const MapPoint b = MapPointForCoordinate({region.center.latitude - region.span.latitudeDelta / 2,
                                              region.center.longitude + region.span.longitudeDelta / 2});
    // a is the north-west corner and has the smaller y. The minimum and absolute value keep the
    // size from going negative when a span is negative.
    return MapRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

CoordinateRegion CoordinateRegionForMapRect(const MapRect &rect)
{
    const LocationCoordinate2D northWest = CoordinateForMapPoint(rect.origin);
    const LocationCoordinate2D southEast = CoordinateForMapPoint({rect.maxX(), rect.maxY()});
    // The centre is the middle in map points; away from the equator its latitude is not the mean
    // of the north and south edges.
    const LocationCoordinate2D center = CoordinateForMapPoint({rect.minX() + rect.width() / 2,
                                                               rect.minY() + rect.height() / 2});
    return {center, {northWest.latitude - southEast.latitude, southEast.longitude - northWest.longitude}};
}

MapRect MapRectUnion(const MapRect &a, const MapRect &b)
{
    // An empty rect adds nothing, not even its origin, so a union can start from a default rect.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const double x = std::min(a.minX(), b.minX());
    const double y = std::min(a.minY(), b.minY());
    return MapRectMake(x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y);
}

} // namespace platform
