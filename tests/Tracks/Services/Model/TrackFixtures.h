#pragma once

#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QList>

#include <cmath>

// Small hand-made tracks along the equator's neighbourhood of (30 N, 120 E): a step of
// metres() north is exactly that many metres on the 6 378 137 m sphere.
namespace fixtures {

constexpr double kLat0 = 30.0;
constexpr double kLon0 = 120.0;
constexpr double kT0 = 1'700'000'000.0;

inline double degreesForMetres(double metres)
{
    return metres / 6378137.0 * 180.0 / M_PI;
}

inline TrackPointRecord point(double northMetres, double altitude = 0, double time = 0, double speed = 0)
{
    TrackPointRecord r;
    r.latitude = kLat0 + degreesForMetres(northMetres);
    r.longitude = kLon0;
    r.altitude = altitude;
    r.speed = speed;
    r.horizontalAccuracy = 5;
    r.time = time;
    return r;
}

inline TrackSegment segment(const QList<TrackPointRecord> &points)
{
    return TrackSegment(points.constData(), quint64(points.size()));
}

} // namespace fixtures
