/*
 * Gives track code its distances and converts point records to platform locations. The distance
 * helpers pass through to the shared geo functions.
 */
#include "Tracks/Model/TrackGeodesy.h"

#include "Map/Location/KRGeoFunctions.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace trackgeo {

// One great-circle formula for the whole application.
double distanceBetweenCoordinates(double lat1, double lon1, double lat2, double lon2)
{
    return geoDistanceBetweenCoordinates(lat1, lon1, lat2, lon2);
}

double groundDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    return distanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
}

double spatialDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    // The final true brings the altitude difference into the result, which groundDistance leaves
    // out.
    return geoDistanceBetweenPoints(a, b, true);
}

QGeoPositionInfo locationFromRecord(const TrackPointRecord &record)
{
    const QGeoCoordinate coordinate(record.latitude, record.longitude, record.altitude);
    QDateTime when;
    // Record time is in seconds and is rounded to the nearest millisecond: 12.3456 becomes 12346.
    // Without a time, the date stays invalid.
    if (record.hasTime())
        when = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(record.time * 1000.0)), Qt::UTC);
    QGeoPositionInfo info(coordinate, when);
    info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, record.horizontalAccuracy);
    // Set to 0 rather than left out, so hasAttribute is true for both this and the direction, and
    // readers get 0 instead of NaN.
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
