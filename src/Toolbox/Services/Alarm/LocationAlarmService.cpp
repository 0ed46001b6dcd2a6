/*
 * Turns location fixes into alarm rings. Once the service is started, each fix goes to
 * didUpdateLocation, which measures its distance to the open alarms and rings, re-arms or skips
 * each of them. What an alarm remembers between fixes is its ringNum, 0 while armed and 1 or more
 * once rung. Changes are stored through KDLocationAlarmManager, whose change note comes back here
 * and drops the kept list, so that openAlarms reads it again. A confirmed alarm goes through
 * clearAlarm.
 */
#include "Toolbox/Services/Alarm/LocationAlarmService.h"

#include "Account/Services/LoginManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAlarmService, "pendari.toolbox.alarmservice")

LocationAlarmService &LocationAlarmService::sharedInstance()
{
    return platform::Shared<LocationAlarmService>::instance();
}

LocationAlarmService::~LocationAlarmService()
{
    // The handlers reach the service through sharedInstance(), so none may stay registered once it
    // is gone.
    m_notes.unobserveForAllNotifications();
}

void LocationAlarmService::startService()
{
    // Asked for from the start-up task; the observations belong to the main thread, where
    // the fixes are posted.
    platform::Dispatch::runOnMain([] {
        LocationAlarmService &self = sharedInstance();
        // Checked and set on the main thread alone, so repeated starts need no lock. A second
        // registration would handle each fix twice.
        if (self.m_started)
            return;
        self.m_started = true;
        self.m_notes.observe<LocationDidUpdateNote>(
            [](const LocationDidUpdateNote &note) { sharedInstance().didUpdateLocation(note.location); });
        self.m_notes.observeForNotification(kLocationAlarmsDidChangeNote, nullptr,
                                            [](const void *) { sharedInstance().forgetOpenAlarms(); });
        self.m_notes.observeForNotification(kDidFinishLogBusinessHandleNote, nullptr,
                                            [](const void *) { sharedInstance().userChanged(); });
        self.m_notes.observeForNotification(kDidFinishSignOutBusinessHandleNote, nullptr,
                                            [](const void *) { sharedInstance().userChanged(); });
    });
}

void LocationAlarmService::userChanged()
{
    forgetOpenAlarms();
    // The maps show the alarms of the user now in.
    platform::Dispatch::runOnMain([] { AlarmUtility::refreshAlarmAnnotations(); });
}

QList<AlarmClockDataPtr> LocationAlarmService::openAlarms()
{
    const platform::StorePtr current = DataBaseManager::persistentStoreCoordinatorWithType(DataBaseManager::UserStore);
    // A stored change resets the list, and a different store makes it outdated even before
    // userChanged has run. The weak pointer does not keep the former store alive; once that is
    // gone, lock() gives null, which differs from a live store.
    if (m_openAlarms && m_readFrom.lock() == current)
        return *m_openAlarms;
    m_openAlarms = KDLocationAlarmManager::sharedManager().getTheOpenAlarmClock(true);
    m_readFrom = current;
    return *m_openAlarms;
}

QString LocationAlarmService::notificationBody(const AlarmClockData &alarm)
{
    // A translation has to keep "%@", or the name goes missing. With the text as written here, an
    // alarm named "Home" gives "接近位置闹钟 Home".
    return KRLocalizedString(QStringLiteral("接近位置闹钟 %@")).replace(QStringLiteral("%@"), alarm.pointName());
}

double LocationAlarmService::reArmDistance(qint64 distanceNum)
{
    // The margin is the larger of 50 m and a fifth of the distance: 200 m gives 200 + max(50, 40)
    // = 250, and 1000 m gives 1000 + max(50, 200) = 1200.
    return double(distanceNum) + std::max(kReArmMarginMetres, double(distanceNum) * kReArmMarginShare);
}

void LocationAlarmService::didUpdateLocation(const platform::Location &fix)
{
    KDLocationAlarmManager &store = KDLocationAlarmManager::sharedManager();
    // A copy: every write below makes the kept list stale.
    const QList<AlarmClockDataPtr> alarms = openAlarms();
    for (const AlarmClockDataPtr &alarm : alarms) {
        // The list was read as open, but its objects are shared: clearAlarm may have switched off
        // the very object that a ring handed out.
        if (!alarm->isOpen())
            continue;
        const platform::LocationCoordinate2D c = alarm->coordinate();
        const double d = platform::Location(c.latitude, c.longitude).distanceFromLocation(fix);
        const bool inReach = d > 0 && d <= double(alarm->distanceNum());
        // For a rung alarm of 200 m, a fix at 230 m changes nothing, while one at 260 m sets
        // ringNum back to 0.
        if (!inReach) {
            // Left its distance without a confirmation: armed again for the next approach, but
            // only clearly out of reach, so fixes wavering about the edge do not ring it again.
            if (alarm->ringNum() > 0 && d > reArmDistance(alarm->distanceNum())) {
                alarm->setRingNum(0);
                if (!store.updateAlarmClockData(alarm))
                    qCWarning(lcAlarmService) << "alarm" << alarm->pointNum() << "could not be re-armed";
            }
            continue;
        }
        // Still within reach and already rung, so it stays quiet until it is re-armed.
        if (alarm->ringNum() >= 1)
            continue;
        qCInfo(lcAlarmService) << "alarm" << alarm->pointNum() << "rings";
        AlarmUtility::playLocationAlert(*alarm);
        // Raised before the note is posted, so observers receive the alarm as rung.
        alarm->setRingNum(alarm->ringNum() + 1);
        // Unstored, the alarm rings again at the next fix rather than stay silent.
        if (!store.updateAlarmClockData(alarm))
            qCWarning(lcAlarmService) << "alarm" << alarm->pointNum() << "rang, which could not be stored";
        platform::NotificationCenter::defaultCenter().post(ApproachingLocationAlarmNote{alarm}, alarm.get());
        if (!platform::ApplicationLifecycle::isActive())
            platform::LocalNotification::schedule({notificationBody(*alarm), QString(), std::nullopt, {}});
    }
}

void LocationAlarmService::clearAlarm(const AlarmClockDataPtr &alarm)
{
    if (!alarm)
        return;
    KDLocationAlarmManager &store = KDLocationAlarmManager::sharedManager();
    // A refusal keeps the alarm as stored, on; it rings again at the next approach.
    if (alarm->isOnlyOnce()) {
        if (!store.deleteAlarmClockByPointID(alarm->pointNum()))
            qCWarning(lcAlarmService) << "a one-time alarm could not be deleted";
    } else {
        alarm->setIsOpen(false);
        // With a ringNum of 1 left over, an alarm switched on again later would stay silent until
        // the user had gone beyond reArmDistance.
        alarm->setRingNum(0);
        if (!store.updateAlarmClockData(alarm))
            qCWarning(lcAlarmService) << "alarm" << alarm->pointNum() << "could not be switched off";
    }
    // Comes after the store calls, so that the refresh follows the change.
    AlarmUtility::refreshAlarmAnnotations();
}
