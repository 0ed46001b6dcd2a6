/*
 * Measures distances between coordinates and builds position objects from point records. The
 * distance functions all rest on one haversine routine that takes degrees and returns metres;
 * where height counts, the altitude difference is added as the second leg of a right triangle. The
 * two converters turn seconds since 1970 into UTC timestamps.
 */
#include "Tracks/Services/Model/TrackGeodesy.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trackgeo {

// One great-circle formula for the whole application; the map's routines use it too.
double distanceBetweenCoordinates(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * std::numbers::pi / 180.0;
    const double p2 = lat2 * std::numbers::pi / 180.0;
    const double dp = p2 - p1;
    const double dl = (lon2 - lon1) * std::numbers::pi / 180.0;
    const double s1 = std::sin(dp / 2), s2 = std::sin(dl / 2);
    // The squared sine makes longitudes across the 180° line work unadjusted: 179 to -179 gives
    // the same value as two degrees apart. One degree of latitude alone comes to about 111,319 m.
    const double a = s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2;
    // Rounding may push a past 1 for antipodal points; asin would give NaN.
    return 2 * std::asin(std::sqrt(std::min(a, 1.0))) * kEarthRadius;
}

double withAltitude(double ground, double altitude1, double altitude2, bool threeDimensional)
{
    if (!threeDimensional)
        return ground;
    // Squaring drops the sign, so the order of the altitudes does not matter: 300 m of ground and
    // 400 m of height give 500 m.
    const double dh = altitude1 - altitude2;
    return std::sqrt(ground * ground + dh * dh);
}

double groundDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    return distanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
}

double spatialDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    return withAltitude(groundDistance(a, b), a.altitude, b.altitude, true);
}

QGeoPositionInfo locationFromRecord(const TrackPointRecord &record)
{
    const QGeoCoordinate coordinate(record.latitude, record.longitude, record.altitude);
    QDateTime when;
    // Rounding keeps a product that falls just below a whole millisecond from being cut to the one
    // before.
    if (record.hasTime())
        when = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(record.time * 1000.0)), Qt::UTC);
    QGeoPositionInfo info(coordinate, when);
    // All four attributes are set, so hasAttribute is true even for the two fixed at 0.
    info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, record.horizontalAccuracy);
    info.setAttribute(QGeoPositionInfo::VerticalAccuracy, 0);
    info.setAttribute(QGeoPositionInfo::GroundSpeed, record.speed);
    info.setAttribute(QGeoPositionInfo::Direction, 0);
    return info;
}

double locationDistance(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    return distanceBetweenCoordinates(a.latitude(), a.longitude(), b.latitude(), b.longitude());
}

} // namespace trackgeo

double geoDistanceBetweenPoints(const TrackPointRecord &p1, const TrackPointRecord &p2, bool threeDimensional)
{
    return trackgeo::withAltitude(trackgeo::groundDistance(p1, p2), p1.altitude, p2.altitude, threeDimensional);
}

platform::Location locationFromPointData(const TrackPointRecord &point)
{
    QDateTime timestamp;
    // The absolute value lets times before 1970 through: -5 gets a timestamp, while 0.05 leaves it
    // invalid.
    if (std::abs(point.time) > 0.1)
        timestamp = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(point.time * 1000.0)), Qt::UTC);
    return platform::Location({point.latitude, point.longitude}, point.altitude, point.horizontalAccuracy, 0, 0,
                              point.speed, timestamp);
}
