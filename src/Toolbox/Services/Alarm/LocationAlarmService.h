#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Platform/Store/Store.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Location;
template <class T> class Shared;
}

// Posted when an alarm rings; the object is the same alarm, for comparison only.
inline const QString kApproachingLocationAlarmNote = QStringLiteral("approachingLocationAlarmNote");
struct ApproachingLocationAlarmNote
{
    static const QString &name() { return kApproachingLocationAlarmNote; }
    AlarmClockDataPtr alarm;
};

// Rings the switched-on alarms from the accepted fixes: an armed alarm rings once the user is
// within its distance, with vibration, speech, the main map's banner and, while the
// application is not active, a desktop notice. A rung alarm that is not confirmed re-arms
// once the user is clearly out of its distance again (beyond reArmDistance, so a fix that
// wavers about the edge does not ring it twice), so an alarm that keeps location running in the
// background can always ring again. The open alarms are kept between fixes and read again
// after every stored change and whenever the user (and with it the store) changes.
// Main thread; start-up may ask for the start from any thread.
class LocationAlarmService
{
public:
    static LocationAlarmService &sharedInstance();
    ~LocationAlarmService();

    void startService();
    bool isStarted() const { return m_started; }

    // The banner was confirmed: a one-time alarm goes, any other is switched off.
    void clearAlarm(const AlarmClockDataPtr &alarm);

    // The switched-on alarms (rung ones included), as the service knows them.
    QList<AlarmClockDataPtr> openAlarms();
    // Whether location has to keep running while the application is not active.
    bool hasOpenAlarms() { return !openAlarms().isEmpty(); }

    void didUpdateLocation(const platform::Location &fix);

    static QString notificationBody(const AlarmClockData &alarm);
    // How far away a rung alarm's user must be before it may ring again.
    static double reArmDistance(qint64 distanceNum);
    static constexpr double kReArmMarginMetres = 50.0;
    static constexpr double kReArmMarginShare = 0.2;

private:
    friend class platform::Shared<LocationAlarmService>;
    LocationAlarmService() = default;

    void forgetOpenAlarms() { m_openAlarms.reset(); }
    void userChanged();

    NotificationExt m_notes;
    bool m_started = false;
    std::optional<QList<AlarmClockDataPtr>> m_openAlarms;
    // The store the kept alarms were read from: another one means another user.
    std::weak_ptr<platform::Store> m_readFrom;
};
