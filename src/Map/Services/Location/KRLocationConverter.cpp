/*
 * Converts coordinates between WGS-84, GCJ-02 and BD-09. The conversions between two systems first
 * ask isInServiceRegion about their input and return it unchanged outside; inside they chain the
 * raw encrypt and decrypt formulas, which do not ask it themselves. GCJ-02 lies between the other
 * two, so WGS-84 to BD-09 goes through it. The plain inverses are one-step approximations, while
 * the Exact ones refine that result by iteration. Two dispatchers pick the conversion by system
 * code, using the exact inverse for the way back to GPS.
 */
#include "Map/Services/Location/KRLocationConverter.h"

#include "Platform/Foundation/Localization.h"

#include <cmath>
#include <functional>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kA = 6378245.0;
constexpr double kEE = 0.006693421622965943;
constexpr double kAOneMinusEE = 6335552.717000426; // kA * (1 - kEE)
constexpr double kXPi = 52.35987755982988;         // kPi * 3000 / 180

// The stored bounds, odd last digits and all.
constexpr double kOuterLonMin = 71.9999999998592;
constexpr double kOuterLonMax = 136.000000000133;
constexpr double kOuterLatMin = 14.9999999999315;
constexpr double kOuterLatMax = 55.0000000002516;

struct RegionRect
{
    double lonMin, lonMax, latMin, latMax;
};

// Bounds are in the order of RegionRect: longitude first, then latitude. Order of the rows
// matters, since the first rectangle containing the point decides.
constexpr RegionRect kRegion[] = {
    {80.0000000003426, 124.000000000306, 26.9999999999634, 42.9999999997014},
    {71.9999999998592, 76.0000000001008, 35.0000000002629, 42.9999999997014},
    {76.0000000001008, 80.0000000003426, 31.00000000012, 42.9999999997014},
    {83.9999999996859, 92.0000000001694, 46.9999999998095, 50.999999999773},
    {80.0000000003426, 96.0000000004111, 42.9999999997014, 46.9999999998095},
    {96.0000000004111, 120.000000000065, 23.0000000001123, 26.9999999999634},
    {120.000000000065, 127.99999999965, 50.999999999773, 55.0000000002516},
    {124.000000000306, 131.999999999892, 39.000000000139, 42.9999999997014},
    {111.999999999581, 136.000000000133, 42.9999999997014, 46.9999999998095},
    {115.999999999823, 136.000000000133, 46.9999999998095, 50.999999999773},
    {99.1486047375229, 108.083888883949, 20.9419871006467, 23.100348848179},
    {113.835325376325, 114.481092075076, 22.1439014586237, 22.4951442022163},
    {108.000000000238, 115.999999999823, 14.9999999999315, 23.0000000001123},
};
// Zero-based index into kRegion of a rectangle that counts as outside. It lies within the last row
// and must stay ahead of it, and this number must follow when rows are inserted or moved.
constexpr int kExcludedEntry = 11;

using Coordinate = KRLocationConverter::Coordinate;

// Newton-free fixed point: the offsets change slowly, so w += target - forward(w) converges
// to far below a millimetre in a handful of steps.
Coordinate invert(const Coordinate &target, Coordinate guess, const std::function<Coordinate(const Coordinate &)> &forward)
{
    // The correction is applied before the test, so the last small step is not lost. With a
    // constant offset of 0.002, target 30.002 and guess 30.0001, forward gives 30.0021 and the
    // correction of -0.0001 lands on 30 at once. The limit of 30 rounds guarantees an end.
    for (int i = 0; i < 30; ++i) {
        const Coordinate f = forward(guess);
        const double dLat = target.latitude - f.latitude;
        const double dLon = target.longitude - f.longitude;
        guess.latitude += dLat;
        guess.longitude += dLon;
        if (std::abs(dLat) < 1e-12 && std::abs(dLon) < 1e-12)
            break;
    }
    return guess;
}
} // namespace

bool KRLocationConverter::isInServiceRegion(double latitude, double longitude)
{
    // A quick rejection before the table is searched. NaN passes these comparisons but fits no
    // rectangle, so it ends as outside.
    if (longitude < kOuterLonMin || longitude > kOuterLonMax || latitude > kOuterLatMax || latitude < kOuterLatMin)
        return false;
    for (int i = 0; i < int(std::size(kRegion)); ++i) {
        const RegionRect &r = kRegion[i];
        // Latitude 22.3, longitude 114.1 first matches row 11 and gives false; latitude 22.3,
        // longitude 113 misses that row, matches row 12 and gives true.
        if (r.latMin <= latitude && latitude <= r.latMax && r.lonMin <= longitude && longitude <= r.lonMax)
            return i != kExcludedEntry;
    }
    return false;
}

// Takes degrees relative to longitude 105 (x) and latitude 35 (y) and returns a north-south offset
// as a length in the unit of kA, not in degrees. At x = 0, y = 0 all other terms vanish and -100
// remains.
double KRLocationConverter::transformLat(double x, double y)
{
    double ret = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::abs(x));
    ret += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    ret += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    ret += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return ret;
}

// The east-west counterpart with the same arguments; at x = 0, y = 0 it gives 300.
double KRLocationConverter::transformLon(double x, double y)
{
    double ret = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::abs(x));
    ret += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    ret += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    ret += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return ret;
}

bool KRLocationConverter::outOfChina(double latitude, double longitude)
{
    return longitude < 72.004 || longitude > 137.8347 || latitude < 0.8293 || latitude > 55.8271;
}

Coordinate KRLocationConverter::gcj02Encrypt(double latitude, double longitude)
{
    // Here the formula is the identity, and gcj02Decrypt, which computes 2c - c, then returns its
    // input as well.
    if (outOfChina(latitude, longitude))
        return {latitude, longitude};
    const double dLat = transformLat(longitude - 105.0, latitude - 35.0);
    const double dLon = transformLon(longitude - 105.0, latitude - 35.0);
    const double radLat = latitude / 180.0 * kPi;
    const double s = std::sin(radLat);
    const double m = 1 - kEE * s * s;
    const double sqrtM = std::sqrt(m);
    // The lengths become degrees by dividing by the ellipsoid's radius of curvature along the
    // meridian and by the radius of the parallel. For latitude 35, longitude 105 the offsets -100
    // and 300 give about -0.000901 and 0.003286 degrees.
    return {latitude + dLat * 180.0 / ((kAOneMinusEE / (m * sqrtM)) * kPi),
            longitude + dLon * 180.0 / (kA / sqrtM * std::cos(radLat) * kPi)};
}

Coordinate KRLocationConverter::gcj02Decrypt(double latitude, double longitude)
{
    // Takes the offset at the shifted point for the offset at the true one: c - (f(c) - c) = 2c -
    // f(c). As the offset varies slowly the remaining error is small but not zero.
    const Coordinate shifted = gcj02Encrypt(latitude, longitude);
    return {latitude * 2 - shifted.latitude, longitude * 2 - shifted.longitude};
}

Coordinate KRLocationConverter::bd09Encrypt(double latitude, double longitude)
{
    // Treats longitude as x and latitude as y, disturbs radius and angle slightly and then moves
    // the origin by fixed amounts.
    const double z = std::sqrt(longitude * longitude + latitude * latitude) + 0.00002 * std::sin(latitude * kXPi);
    const double theta = std::atan2(latitude, longitude) + 0.000003 * std::cos(longitude * kXPi);
    return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

Coordinate KRLocationConverter::bd09Decrypt(double latitude, double longitude)
{
    // The fixed shift must come off first, because radius and angle were formed before it was
    // added. The disturbance is computed from the shifted values, so this too is only a close
    // inverse.
    const double x = longitude - 0.0065;
    const double y = latitude - 0.006;
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta), z * std::cos(theta)};
}

Coordinate KRLocationConverter::wgs84ToGcj02(const Coordinate &c)
{
    return isInServiceRegion(c.latitude, c.longitude) ? gcj02Encrypt(c.latitude, c.longitude) : c;
}

Coordinate KRLocationConverter::gcj02ToWgs84(const Coordinate &c)
{
    return isInServiceRegion(c.latitude, c.longitude) ? gcj02Decrypt(c.latitude, c.longitude) : c;
}

Coordinate KRLocationConverter::gcj02ToBd09(const Coordinate &c)
{
    return isInServiceRegion(c.latitude, c.longitude) ? bd09Encrypt(c.latitude, c.longitude) : c;
}

Coordinate KRLocationConverter::bd09ToGcj02(const Coordinate &c)
{
    return isInServiceRegion(c.latitude, c.longitude) ? bd09Decrypt(c.latitude, c.longitude) : c;
}

Coordinate KRLocationConverter::wgs84ToBd09(const Coordinate &c)
{
    if (!isInServiceRegion(c.latitude, c.longitude))
        return c;
    // Calls the raw formulas, so the region is judged once, on the input; the intermediate point
    // may cross an edge without the second step being skipped.
    const Coordinate gcj = gcj02Encrypt(c.latitude, c.longitude);
    return bd09Encrypt(gcj.latitude, gcj.longitude);
}

Coordinate KRLocationConverter::bd09ToWgs84(const Coordinate &c)
{
    if (!isInServiceRegion(c.latitude, c.longitude))
        return c;
    const Coordinate gcj = bd09ToGcj02(c);
    return gcj02Decrypt(gcj.latitude, gcj.longitude);
}

Coordinate KRLocationConverter::gcj02ToWgs84Exact(const Coordinate &c)
{
    if (!isInServiceRegion(c.latitude, c.longitude))
        return c;
    return invert(c, gcj02Decrypt(c.latitude, c.longitude),
                  [](const Coordinate &w) { return gcj02Encrypt(w.latitude, w.longitude); });
}

Coordinate KRLocationConverter::bd09ToWgs84Exact(const Coordinate &c)
{
    if (!isInServiceRegion(c.latitude, c.longitude))
        return c;
    // The forward function leaves out the region test: a guess crossing an edge would otherwise
    // jump between shifted and unshifted, and the iteration could fail to settle.
    return invert(c, bd09ToWgs84(c), [](const Coordinate &w) {
        const Coordinate gcj = gcj02Encrypt(w.latitude, w.longitude);
        return bd09Encrypt(gcj.latitude, gcj.longitude);
    });
}

Coordinate KRLocationConverter::mapCoordinateFromGpsCoordinate(const Coordinate &c, quint32 coordinateSystem)
{
    switch (coordinateSystem) {
    case KRCoordinateSystemGCJ02:
        return wgs84ToGcj02(c);
    case KRCoordinateSystemBD09:
        return wgs84ToBd09(c);
    default:
        return c;
    }
}

Coordinate KRLocationConverter::gpsCoordinateFromMapCoordinate(const Coordinate &c, quint32 coordinateSystem)
{
    switch (coordinateSystem) {
    case KRCoordinateSystemGCJ02:
        // The exact inverse keeps a place that is taken to the map and back from drifting, which
        // the one-step form would allow.
        return gcj02ToWgs84Exact(c);
    case KRCoordinateSystemBD09:
        return bd09ToWgs84Exact(c);
    default:
        return c;
    }
}

QString KRLocationConverter::coordinateSystemName(quint32 coordinateSystem)
{
    switch (coordinateSystem) {
    case KRCoordinateSystemWGS84:
        return KRLocalizedString(QStringLiteral("GPS坐标"));
    case KRCoordinateSystemGCJ02:
        return KRLocalizedString(QStringLiteral("国标坐标系"));
    case KRCoordinateSystemBD09:
        return KRLocalizedString(QStringLiteral("百度坐标"));
    // An unknown code has no name here, although the conversions above treat it as WGS-84.
    default:
        return {};
    }
}
