#pragma once

#include "Tracks/Model/TrackPointRecord.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>

// Distances and locations of point records as the track code needs them: great circle on a
// sphere of radius 6 378 137 m (haversine), optionally with the altitude difference.
namespace trackgeo {

constexpr double kEarthRadius = 6378137.0;

double distanceBetweenCoordinates(double lat1, double lon1, double lat2, double lon2);
double groundDistance(const TrackPointRecord &a, const TrackPointRecord &b);
// Ground distance combined with the altitude difference.
double spatialDistance(const TrackPointRecord &a, const TrackPointRecord &b);

// A location built from a record; its timestamp is absent when the record has no time.
QGeoPositionInfo locationFromRecord(const TrackPointRecord &record);

// The distance between two platform locations, from latitude and longitude only.
double locationDistance(const QGeoCoordinate &a, const QGeoCoordinate &b);

} // namespace trackgeo
