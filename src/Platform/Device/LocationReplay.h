#pragma once

#include "Platform/Device/LocationSource.h"
#include "Platform/Foundation/RunLoop.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Plays the fixes of a GPX or NMEA file back as a positioning source, spaced as they were
// recorded divided by the speed factor, timed by Clock (so tests move it with Clock::advance).
// Each fix is delivered with the time of its delivery, as a live device would.
class LocationReplay : public LocationSource
{
    Q_OBJECT
public:
    explicit LocationReplay(LocationList fixes, double speedFactor = 1.0, QObject *parent = nullptr);
    ~LocationReplay() override;

    // Reads a GPX or NMEA file (told apart by its content); none with a reason when the file
    // cannot be read or holds no fix.
    static std::unique_ptr<LocationReplay> fromFile(const QString &path, double speedFactor = 1.0,
                                                    QString *error = nullptr);

    static std::optional<LocationList> readFile(const QString &path, QString *error = nullptr);
    // Fixes of RMC and GGA sentences of any talker; sentences with a bad checksum, invalid
    // fixes and unknown sentences are skipped. An error only when no fix remains.
    static std::optional<LocationList> parseNmea(const QByteArray &data, QString *error = nullptr);
    // Track points, else route points, else waypoints. A malformed file or a point without a
    // valid position is an error with its line.
    static std::optional<LocationList> parseGpx(const QByteArray &data, QString *error = nullptr);

    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;

    double speedFactor() const { return m_speedFactor; }
    qsizetype fixCount() const { return m_fixes.size(); }
    qsizetype nextIndex() const { return m_next; }
    bool isFinished() const { return m_next >= m_fixes.size(); }

signals:
    void finished();

private:
    void deliverNext();

    LocationList m_fixes;
    double m_speedFactor;
    qsizetype m_next = 0;
    PerformId m_pending = 0;
    bool m_running = false;
};

} // namespace platform
