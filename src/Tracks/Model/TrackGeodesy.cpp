#include "Tracks/Model/TrackGeodesy.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace trackgeo {

namespace {
constexpr double kDegToRad = M_PI / 180.0;
}

double distanceBetweenCoordinates(double lat1, double lon1, double lat2, double lon2)
{
    const double phi1 = lat1 * kDegToRad;
    const double phi2 = lat2 * kDegToRad;
    const double sinDLat = std::sin((phi2 - phi1) / 2);
    const double sinDLon = std::sin((lon2 - lon1) * kDegToRad / 2);
    const double h = sinDLat * sinDLat + std::cos(phi1) * std::cos(phi2) * sinDLon * sinDLon;
    return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

double groundDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    return distanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
}

double spatialDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    const double ground = groundDistance(a, b);
    const double dz = a.altitude - b.altitude;
    return std::sqrt(ground * ground + dz * dz);
}

QGeoPositionInfo locationFromRecord(const TrackPointRecord &record)
{
    const QGeoCoordinate coordinate(record.latitude, record.longitude, record.altitude);
    QDateTime when;
    if (record.hasTime())
        when = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(record.time * 1000.0)), Qt::UTC);
    QGeoPositionInfo info(coordinate, when);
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
