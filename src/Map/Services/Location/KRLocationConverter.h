#pragma once

#include "Platform/Device/Location.h"

#include <QString>

// Coordinate-system codes carried by map sources, shown points and geocoding results.
enum KRCoordinateSystem : quint32 {
    KRCoordinateSystemWGS84 = 0, // the GPS system
    KRCoordinateSystemGCJ02 = 1, // the national offset system
    KRCoordinateSystemBD09 = 2,  // a further offset of GCJ-02
};

// Conversions between WGS-84, GCJ-02 and BD-09. Coordinates outside the service region come
// back unchanged; any unknown system code counts as WGS-84.
class KRLocationConverter
{
public:
    using Coordinate = platform::LocationCoordinate2D;

    static Coordinate wgs84ToGcj02(const Coordinate &coordinate);
    // One step, about 2 m off after a round trip; what stored data was converted with.
    static Coordinate gcj02ToWgs84(const Coordinate &coordinate);
    static Coordinate wgs84ToBd09(const Coordinate &coordinate);
    static Coordinate bd09ToWgs84(const Coordinate &coordinate);
    static Coordinate gcj02ToBd09(const Coordinate &coordinate);
    static Coordinate bd09ToGcj02(const Coordinate &coordinate);

    // Iterated inverses: the WGS-84 point whose forward conversion gives the coordinate, to
    // well under a centimetre. For points a user picks on a map and that go back to GPS.
    static Coordinate gcj02ToWgs84Exact(const Coordinate &coordinate);
    static Coordinate bd09ToWgs84Exact(const Coordinate &coordinate);

    // Between GPS and the system of a map source: 1 GCJ-02, 2 BD-09, anything else as is.
    static Coordinate mapCoordinateFromGpsCoordinate(const Coordinate &coordinate, quint32 coordinateSystem);
    // Back to GPS with the iterated inverses, so a point read off a map lands where it was shown.
    static Coordinate gpsCoordinateFromMapCoordinate(const Coordinate &coordinate, quint32 coordinateSystem);

    // The localised name of a system code; empty for an unknown code.
    static QString coordinateSystemName(quint32 coordinateSystem);

    // The region test of every public conversion: the outer box, then the first holding
    // entry of the rectangle table (entry 11 excludes).
    static bool isInServiceRegion(double latitude, double longitude);

    // Inner steps.
    static double transformLat(double x, double y);
    static double transformLon(double x, double y);
    static bool outOfChina(double latitude, double longitude);
    static Coordinate gcj02Encrypt(double latitude, double longitude);
    static Coordinate gcj02Decrypt(double latitude, double longitude);
    static Coordinate bd09Encrypt(double latitude, double longitude);
    static Coordinate bd09Decrypt(double latitude, double longitude);
};
