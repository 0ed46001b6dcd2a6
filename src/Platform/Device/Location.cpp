/*
 * Checks coordinates, measures distances between fixes and converts fixes to and from a map of
 * named values. Both directions of the conversion share the key constants, and reading rejects a
 * map without a usable coordinate but fills in other gaps. A heading can also be derived from a
 * fix's direction of travel.
 */
#include "Platform/Device/Location.h"

#include "Platform/Foundation/Clock.h"

#include <cmath>

namespace platform {

namespace {
// In metres, which makes distanceFromLocation return metres.
constexpr double kEarthRadius = 6378137.0;
constexpr double kDegrees = M_PI / 180.0;

// These keys are the stored form: renaming one makes maps written earlier lose that value, or fail
// to load for latitude and longitude.
const char *const kLatitude = "latitude";
const char *const kLongitude = "longitude";
const char *const kAltitude = "altitude";
const char *const kHorizontalAccuracy = "horizontalAccuracy";
const char *const kVerticalAccuracy = "verticalAccuracy";
const char *const kCourse = "course";
const char *const kSpeed = "speed";
const char *const kTimestamp = "timestamp";

// Gives nothing for a missing key, a value that does not convert to a number, and NaN or infinity,
// so callers can apply a default with value_or.
std::optional<double> number(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!value.isValid() || !ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}
} // namespace

bool LocationCoordinate2D::isValid() const
{
    // The limits themselves are valid. kLocationCoordinate2DInvalid fails through its latitude of
    // -180.
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90
           && longitude >= -180 && longitude <= 180;
}

Location::Location(const LocationCoordinate2D &coordinate, double altitude, double horizontalAccuracy,
                   double verticalAccuracy, double course, double speed, const QDateTime &timestamp)
    : m_coordinate(coordinate)
    , m_altitude(altitude)
    , m_horizontalAccuracy(horizontalAccuracy)
    , m_verticalAccuracy(verticalAccuracy)
    , m_course(course)
    , m_speed(speed)
    , m_timestamp(timestamp.isValid() ? timestamp.toUTC() : QDateTime())
{
}

Location::Location(double latitude, double longitude)
    : m_coordinate{latitude, longitude}
    , m_timestamp(Clock::now())
{
}

double Location::distanceFromLocation(const Location &other) const
{
    const double p1 = m_coordinate.latitude * kDegrees;
    const double p2 = other.m_coordinate.latitude * kDegrees;
    const double dp = p2 - p1;
    const double dl = (other.m_coordinate.longitude - m_coordinate.longitude) * kDegrees;
    // The haversine formula. Crossing the 180° meridian needs no special case, because the squared
    // sine repeats: from 179 to -179 on the equator the difference is -358°, which counts as 2°,
    // about 222639 m.
    const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can push the value slightly above 1 for points on opposite sides of the globe, and
    // asin would then return NaN.
    return 2 * std::asin(std::sqrt(std::min(1.0, a))) * kEarthRadius;
}

QVariantMap Location::toVariantMap() const
{
    QVariantMap map{
        {kLatitude, m_coordinate.latitude},
        {kLongitude, m_coordinate.longitude},
        {kAltitude, m_altitude},
        {kHorizontalAccuracy, m_horizontalAccuracy},
        {kVerticalAccuracy, m_verticalAccuracy},
        {kCourse, m_course},
        {kSpeed, m_speed},
    };
    // Left out when there is no time, so that reading back yields an empty timestamp and not a
    // date in 1970.
    if (m_timestamp.isValid())
        map.insert(kTimestamp, m_timestamp.toMSecsSinceEpoch());
    return map;
}

std::optional<Location> Location::fromVariantMap(const QVariantMap &map)
{
    const auto latitude = number(map, kLatitude);
    const auto longitude = number(map, kLongitude);
    if (!latitude || !longitude)
        return std::nullopt;
    const LocationCoordinate2D coordinate{*latitude, *longitude};
    if (!coordinate.isValid())
        return std::nullopt;
    QDateTime timestamp;
    if (map.contains(kTimestamp)) {
        bool ok = false;
        const qint64 ms = map.value(kTimestamp).toLongLong(&ok);
        // A timestamp that does not convert leaves the time empty but keeps the fix.
        if (ok)
            timestamp = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    // Missing values get the same defaults as the class members: 0 for altitude and accuracies, -1
    // for course and speed.
    return Location(coordinate, number(map, kAltitude).value_or(0), number(map, kHorizontalAccuracy).value_or(0),
                    number(map, kVerticalAccuracy).value_or(0), number(map, kCourse).value_or(-1),
                    number(map, kSpeed).value_or(-1), timestamp);
}

std::optional<Heading> Heading::fromCourse(const Location &location)
{
    // NaN passes the comparison with 0, so the finite test is needed as well.
    if (location.course() < 0 || !std::isfinite(location.course()))
        return std::nullopt;
    Heading heading;
    // Brings the course below 360: 360 becomes 0 and 450 becomes 90.
    heading.magneticHeading = std::fmod(location.course(), 360.0);
    heading.trueHeading = heading.magneticHeading;
    // The course says nothing about how the device is held; report it as roughly known.
    heading.headingAccuracy = 45;
    heading.timestamp = location.timestamp().isValid() ? location.timestamp() : Clock::now();
    return heading;
}

} // namespace platform
