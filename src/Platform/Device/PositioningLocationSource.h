#pragma once

#include "Platform/Device/LocationSource.h"

#include <memory>

class QCompass;
class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace platform {

// Fixes from Qt Positioning and, where the device has one, headings from the Qt Sensors
// compass.
class PositioningLocationSource : public LocationSource
{
    Q_OBJECT
public:
    // Takes ownership of source.
    explicit PositioningLocationSource(QGeoPositionInfoSource *source, QObject *parent = nullptr);
    ~PositioningLocationSource() override;

    // PENDARI_NMEA_SOURCE names an NMEA device or log (see createNmea); otherwise the
    // system's default positioning source. None when neither exists.
    static std::unique_ptr<LocationSource> createDefault();
    // "serial:/dev/ttyUSB0", "socket://host:port", or a file (a path or a file: URL) which the
    // plugin plays back at the speed it was recorded.
    static std::unique_ptr<PositioningLocationSource> createNmea(const QString &nmeaSource);

    static Location locationFromPositionInfo(const QGeoPositionInfo &info);

    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;
    void requestUpdate() override;
    bool providesHeading() const override;
    void startUpdatingHeading() override;
    void stopUpdatingHeading() override;
    void setDesiredAccuracy(double metres) override;

private:
    void compassReadingChanged();

    QGeoPositionInfoSource *m_source;
    QCompass *m_compass = nullptr;
};

} // namespace platform
