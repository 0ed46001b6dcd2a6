#pragma once

#include "Platform/Device/Location.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>

// Distances and locations of point records as the track code needs them: great circle on a
// sphere of radius 6 378 137 m (haversine), optionally with the altitude difference.
namespace trackgeo {

constexpr double kEarthRadius = 6378137.0;

double distanceBetweenCoordinates(double lat1, double lon1, double lat2, double lon2);
double groundDistance(const TrackPointRecord &a, const TrackPointRecord &b);
// The ground distance, combined with the altitude difference when threeDimensional.
double withAltitude(double ground, double altitude1, double altitude2, bool threeDimensional);
// Ground distance combined with the altitude difference.
double spatialDistance(const TrackPointRecord &a, const TrackPointRecord &b);

// A location built from a record; its timestamp is absent when the record has no time.
QGeoPositionInfo locationFromRecord(const TrackPointRecord &record);

// The distance between two platform locations, from latitude and longitude only.
double locationDistance(const QGeoCoordinate &a, const QGeoCoordinate &b);

} // namespace trackgeo

// Record routines under the names the map and the recorder have always used; Map/Location's
// geometric routines bring them along. With threeDimensional the altitude difference counts.
double geoDistanceBetweenPoints(const TrackPointRecord &point1, const TrackPointRecord &point2, bool threeDimensional);
// A location from a stored point record: vertical accuracy and course 0, no timestamp when
// the record's time is within 0.1 s of 1970.
platform::Location locationFromPointData(const TrackPointRecord &point);
