/*
 * Computes distances, comparisons and map positions from plain coordinates, keeping no state
 * between calls. Distances are handed on to the trackgeo routines, so they agree with those of the
 * track model. The rectangle test first settles the easy cases by comparing bounds and then works
 * out where the segment's line meets the edges. The projection turns degrees into points on a
 * square world map.
 */
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kMapPointWorld = 268435456.0; // 2^28
} // namespace

double geoDistanceBetweenCoordinates(double latitude1, double longitude1, double latitude2, double longitude2)
{
    return trackgeo::distanceBetweenCoordinates(latitude1, longitude1, latitude2, longitude2);
}

double geoDistanceBetweenLocations(const platform::Location &l1, const platform::Location &l2, bool threeDimensional)
{
    const double ground = geoDistanceBetweenCoordinates(l1.coordinate().latitude, l1.coordinate().longitude,
                                                        l2.coordinate().latitude, l2.coordinate().longitude);
    // The ground distance comes first; the altitudes are only passed along with the flag that says
    // whether they count.
    return trackgeo::withAltitude(ground, l1.altitude(), l2.altitude(), threeDimensional);
}

bool coordinateIsZero(const platform::LocationCoordinate2D &c) { return c.latitude == 0 && c.longitude == 0; }

bool coordinatesAreEqual(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b)
{
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

QString stringFromCoordinate(const platform::LocationCoordinate2D &c)
{
    // Six decimals resolve about 0.1 m of latitude.
    return QString::asprintf("%f,%f", c.latitude, c.longitude);
}

namespace {
// Whether the segment's line reaches [lo, hi] on the other axis when it has travelled d along
// this one, measured from the first end whatever the direction.
bool crossesAt(double d, double start, double delta, double along, double lo, double hi)
{
    // When along is 0 the division gives infinity or NaN, which fails the range test, so a segment
    // parallel to an edge is decided by the other axis.
    const double value = start + delta * std::abs(d / along);
    return value >= lo && value <= hi;
}
} // namespace

bool segmentIntersectsRect(double x, double y, double width, double height, double x1, double y1, double x2, double y2)
{
    const double X = x + width, Y = y + height;
    // Both ends beyond the same side cannot touch the rectangle, whatever the slope.
    if ((x1 < x && x2 < x) || (x1 > X && x2 > X) || (y1 > Y && y2 > Y) || (y1 < y && y2 < y))
        return false;
    if (x1 >= x && x1 <= X && y1 >= y && y1 <= Y && x2 >= x && x2 <= X && y2 >= y && y2 <= Y)
        return true;

    const double dx = x2 - x1, dy = y2 - y1;
    // An end exactly on the left (or bottom) line is taken with the ends between the lines:
    // its distance 0 to that line is tested first.
    if (x1 < x) {
        // For a rectangle from (0,0) to (10,10) and a segment from (-5,2) to (5,6), d is 5 of 10,
        // so the line meets the left edge at 2 + 4 * 0.5 = 4, which is within 0 to 10.
        if (crossesAt(x - x1, y1, dy, dx, y, Y))
            return true;
    } else if (x1 < X) {
        // Both edges are tried without asking which way the segment heads, so true means a
        // possible crossing rather than a proven one.
        if (crossesAt(x1 - x, y1, dy, dx, y, Y) || crossesAt(X - x1, y1, dy, dx, y, Y))
            return true;
    } else if (crossesAt(x1 - X, y1, dy, dx, y, Y)) {
        return true;
    }

    if (y1 < y) {
        if (crossesAt(y - y1, x1, dx, dy, x, X))
            return true;
    } else if (y1 < Y) {
        if (crossesAt(y1 - y, x1, dx, dy, x, X) || crossesAt(Y - y1, x1, dx, dy, x, X))
            return true;
    } else if (crossesAt(y1 - Y, x1, dx, dy, x, X)) {
        return true;
    }
    return false;
}

bool positionDifferentFromLocation(const platform::Location &location, const std::optional<platform::Location> &other)
{
    if (!other)
        return true;
    const auto a = location.coordinate(), b = other->coordinate();
    // The comparison is written negated so that a NaN counts as different.
    return !(std::abs(a.latitude - b.latitude) <= 1e-5 && std::abs(a.longitude - b.longitude) <= 1e-5
             && std::abs(location.altitude() - other->altitude()) <= 15);
}

KRMapPoint mapPointForCoordinate(const platform::LocationCoordinate2D &c)
{
    const double x = (c.longitude + 180.0) / 360.0 * kMapPointWorld;
    const double s = std::sin(c.latitude * kPi / 180.0);
    // Latitude 0 makes the logarithm 0 and y half the world, 134217728; towards the poles y grows
    // without bound.
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * kMapPointWorld;
    return {x, y};
}
