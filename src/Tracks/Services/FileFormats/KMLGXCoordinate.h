#pragma once

#include <QString>

// One <gx:coord> of a gx:Track: "longitude latitude altitude".
class KMLGXCoordinate
{
public:
    static constexpr const char *kElementName = "gx:coord";

    KMLGXCoordinate() = default;
    KMLGXCoordinate(double latitude, double longitude, double altitude)
        : m_latitude(latitude), m_longitude(longitude), m_altitude(altitude)
    {
    }
    // Up to three numbers, longitude, latitude and altitude in that order, separated by
    // spaces (commas are taken as separators too, as other programs write them); reading
    // stops where no number follows and the rest stay 0.
    static KMLGXCoordinate initWithText(QStringView text);

    // "%f %f %f" of longitude, latitude and altitude.
    QString description() const;

    double latitude() const { return m_latitude; }
    void setLatitude(double v) { m_latitude = v; }
    double longitude() const { return m_longitude; }
    void setLongitude(double v) { m_longitude = v; }
    double altitude() const { return m_altitude; }
    void setAltitude(double v) { m_altitude = v; }

private:
    double m_latitude = 0;
    double m_longitude = 0;
    double m_altitude = 0;
};
