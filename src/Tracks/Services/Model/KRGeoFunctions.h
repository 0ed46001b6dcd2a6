#pragma once

#include "Platform/Device/Location.h"
#include "Tracks/Services/Model/TrackGeodesy.h"

#include <QString>

#include <optional>

// Small geometric routines shared by the map engine and the subsystems that store, show or
// send positions. Pure and safe on any thread. The great-circle formula and the routines of
// point records are the track model's (TrackGeodesy.h, included here).

// Metres on a sphere of radius 6378137 m (haversine).
double geoDistanceBetweenCoordinates(double latitude1, double longitude1, double latitude2, double longitude2);
// With threeDimensional the altitude difference counts too.
double geoDistanceBetweenLocations(const platform::Location &location1, const platform::Location &location2,
                                   bool threeDimensional);

bool coordinateIsZero(const platform::LocationCoordinate2D &coordinate);
bool coordinatesAreEqual(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b);
// "%f,%f" of latitude and longitude.
QString stringFromCoordinate(const platform::LocationCoordinate2D &coordinate);

// Whether the segment may cross the rectangle; a cheap pre-test before drawing a segment.
bool segmentIntersectsRect(double x, double y, double width, double height, double x1, double y1, double x2, double y2);

// False only when other exists and lies within 1e-5 degrees in both directions and 15 m in
// altitude of location.
bool positionDifferentFromLocation(const platform::Location &location, const std::optional<platform::Location> &other);

// The platform's Web-Mercator map point of a coordinate (2^28 points around the equator, y
// growing southwards).
struct KRMapPoint
{
    double x = 0;
    double y = 0;
};
KRMapPoint mapPointForCoordinate(const platform::LocationCoordinate2D &coordinate);
