#include "Platform/Device/PositioningLocationSource.h"

#include "Platform/Foundation/Clock.h"

#include <QCompass>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcLocation)

namespace platform {

namespace {
double attribute(const QGeoPositionInfo &info, QGeoPositionInfo::Attribute which, double missing)
{
    if (!info.hasAttribute(which))
        return missing;
    const double value = info.attribute(which);
    return std::isfinite(value) ? value : missing;
}

LocationError errorFrom(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return {LocationError::Denied, QStringLiteral("access to the positioning source was refused")};
    case QGeoPositionInfoSource::ClosedError:
        return {LocationError::LocationUnknown, QStringLiteral("the positioning source was closed")};
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return {LocationError::LocationUnknown, QStringLiteral("no fix within the time-out")};
    default:
        return {LocationError::LocationUnknown, QStringLiteral("positioning error %1").arg(int(error))};
    }
}
} // namespace

PositioningLocationSource::PositioningLocationSource(QGeoPositionInfoSource *source, QObject *parent)
    : LocationSource(parent)
    , m_source(source)
{
    m_source->setParent(this);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) { emit locationsUpdated({locationFromPositionInfo(info)}); });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) {
                if (error != QGeoPositionInfoSource::NoError)
                    emit failed(errorFrom(error));
            });
}

PositioningLocationSource::~PositioningLocationSource() = default;

std::unique_ptr<LocationSource> PositioningLocationSource::createDefault()
{
    const QString nmea = qEnvironmentVariable("PENDARI_NMEA_SOURCE");
    if (!nmea.isEmpty())
        return createNmea(nmea);
    QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source)
        return nullptr;
    return std::make_unique<PositioningLocationSource>(source);
}

std::unique_ptr<PositioningLocationSource> PositioningLocationSource::createNmea(const QString &nmeaSource)
{
    QString value = nmeaSource;
    static const char *const schemes[] = {"serial:", "socket:", "file:", "qrc:"};
    const bool hasScheme = std::any_of(std::begin(schemes), std::end(schemes),
                                       [&](const char *s) { return value.startsWith(QLatin1String(s)); });
    if (!hasScheme)
        value = QUrl::fromLocalFile(value).toString();
    QGeoPositionInfoSource *source =
        QGeoPositionInfoSource::createSource(QStringLiteral("nmea"), {{QStringLiteral("nmea.source"), value}}, nullptr);
    if (!source) {
        qCWarning(lcLocation) << "the nmea positioning plugin could not open" << nmeaSource;
        return nullptr;
    }
    return std::make_unique<PositioningLocationSource>(source);
}

Location PositioningLocationSource::locationFromPositionInfo(const QGeoPositionInfo &info)
{
    const QGeoCoordinate c = info.coordinate();
    const bool hasAltitude = c.type() == QGeoCoordinate::Coordinate3D && std::isfinite(c.altitude());
    // Without a vertical accuracy an altitude is not trusted, as with a 2D fix.
    const double verticalAccuracy = hasAltitude ? attribute(info, QGeoPositionInfo::VerticalAccuracy, 0) : -1;
    return Location({c.latitude(), c.longitude()}, hasAltitude ? c.altitude() : 0,
                    attribute(info, QGeoPositionInfo::HorizontalAccuracy, 0), verticalAccuracy,
                    attribute(info, QGeoPositionInfo::Direction, -1), attribute(info, QGeoPositionInfo::GroundSpeed, -1),
                    info.timestamp().isValid() ? info.timestamp() : Clock::now());
}

void PositioningLocationSource::startUpdatingLocation() { m_source->startUpdates(); }

void PositioningLocationSource::stopUpdatingLocation() { m_source->stopUpdates(); }

void PositioningLocationSource::requestUpdate() { m_source->requestUpdate(); }

bool PositioningLocationSource::providesHeading() const
{
    return !QSensor::sensorsForType(QCompass::sensorType).isEmpty();
}

void PositioningLocationSource::startUpdatingHeading()
{
    if (!m_compass) {
        m_compass = new QCompass(this);
        connect(m_compass, &QSensor::readingChanged, this, &PositioningLocationSource::compassReadingChanged);
    }
    if (!m_compass->start())
        emit failed({LocationError::HeadingFailure, QStringLiteral("the compass could not be started")});
}

void PositioningLocationSource::stopUpdatingHeading()
{
    if (m_compass)
        m_compass->stop();
}

void PositioningLocationSource::setDesiredAccuracy(double metres)
{
    const bool fine = metres < 100;
    m_source->setPreferredPositioningMethods(fine ? QGeoPositionInfoSource::AllPositioningMethods
                                                  : QGeoPositionInfoSource::NonSatellitePositioningMethods);
    m_source->setUpdateInterval(fine ? 1000 : 10000);
}

void PositioningLocationSource::compassReadingChanged()
{
    const QCompassReading *reading = m_compass->reading();
    if (!reading)
        return;
    Heading heading;
    heading.magneticHeading = std::fmod(std::fmod(reading->azimuth(), 360.0) + 360.0, 360.0);
    // No declination model here: true north is taken as magnetic north.
    heading.trueHeading = heading.magneticHeading;
    // An uncalibrated compass may be off by anything; a calibrated one by a few degrees.
    heading.headingAccuracy = 5 + (1 - std::clamp(double(reading->calibrationLevel()), 0.0, 1.0)) * 175;
    heading.timestamp = Clock::now();
    emit headingUpdated(heading);
}

} // namespace platform
