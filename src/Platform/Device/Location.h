#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace platform {

// A latitude/longitude pair in degrees.
struct LocationCoordinate2D
{
    double latitude = 0;
    double longitude = 0;

    // Latitude within ±90 and longitude within ±180, both finite.
    bool isValid() const;
    friend bool operator==(const LocationCoordinate2D &, const LocationCoordinate2D &) = default;
};

inline constexpr LocationCoordinate2D kLocationCoordinate2DInvalid{-180.0, -180.0};

// One fix as a positioning source delivers it. Negative accuracies, speed or course mean
// "not known"; an empty timestamp means the fix carries no time.
class Location
{
public:
    Location() = default;
    Location(const LocationCoordinate2D &coordinate, double altitude, double horizontalAccuracy,
             double verticalAccuracy, double course, double speed, const QDateTime &timestamp);
    Location(double latitude, double longitude); // accuracies 0, speed and course unknown, time now

    LocationCoordinate2D coordinate() const { return m_coordinate; }
    double altitude() const { return m_altitude; }
    double horizontalAccuracy() const { return m_horizontalAccuracy; }
    double verticalAccuracy() const { return m_verticalAccuracy; }
    double course() const { return m_course; }
    double speed() const { return m_speed; }
    QDateTime timestamp() const { return m_timestamp; }

    void setTimestamp(const QDateTime &timestamp) { m_timestamp = timestamp; }

    // Great-circle distance in metres, altitude ignored.
    double distanceFromLocation(const Location &other) const;

    // The archived form: a map of named numbers plus the timestamp in ms since 1970.
    QVariantMap toVariantMap() const;
    static std::optional<Location> fromVariantMap(const QVariantMap &map);

    friend bool operator==(const Location &, const Location &) = default;

private:
    LocationCoordinate2D m_coordinate;
    double m_altitude = 0;
    double m_horizontalAccuracy = 0;
    double m_verticalAccuracy = 0;
    double m_course = -1;
    double m_speed = -1;
    QDateTime m_timestamp;
};

using LocationList = QList<Location>;

// Direction of the device. Degrees clockwise from north, 0 to 360; a negative accuracy
// means the heading is not valid.
struct Heading
{
    double magneticHeading = 0;
    double trueHeading = -1;
    double headingAccuracy = -1;
    QDateTime timestamp;

    // A heading taken from the direction of travel, for sources without a compass: true and
    // magnetic heading are both the course. None when the fix has no course.
    static std::optional<Heading> fromCourse(const Location &location);

    friend bool operator==(const Heading &, const Heading &) = default;
};

// What went wrong with a source; codes follow the usual location error numbering.
struct LocationError
{
    enum Code { LocationUnknown = 0, Denied = 1, Network = 2, HeadingFailure = 3 };
    Code code = LocationUnknown;
    QString message;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Location)
Q_DECLARE_METATYPE(platform::Heading)
