#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Toolbox/Alarm/AlarmClockData.h"

#include <QList>

namespace platform {
template <class T> class Shared;
}

// The location alarms of the device, as "AlarmClockPoint" rows of the shared store: every
// user of the device sees the same alarms. Queries read the store each time and return fresh
// objects; a change reaches the store only through updateAlarmClockData. Main thread only.
class KDLocationAlarmManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "AlarmClockPoint";

    static KDLocationAlarmManager &sharedManager();
    static void declareEntity();

    KDLocationAlarmManager();

    platform::FetchRequest getFetchRequest() const;
    // Runs on a new context of the shared store; with raw the rows themselves are wanted, and
    // then the list is empty (callers take alarms).
    QList<AlarmClockDataPtr> getDataInDBWithRequest(const platform::FetchRequest &request);
    QList<platform::ManagedObjectPtr> getRawDataInDBWithRequest(const platform::FetchRequest &request);
    // Ascending by number; every alarm without a predicate.
    QList<AlarmClockDataPtr> getPointDataInDB(const std::optional<platform::Predicate> &predicate);
    QList<AlarmClockDataPtr> allAlarms() { return getPointDataInDB(std::nullopt); }
    QList<AlarmClockDataPtr> getTheOpenAlarmClock(bool open);
    AlarmClockDataPtr getAlarmClockPointDataByID(qint32 pointNum);
    quint64 getNumberOfAlarmOn();

    qint64 getMaxID();
    // Only ever raises the remembered number, so numbers are not reused while running.
    void setMaxID(qint64 maxId);

    // Numbers the alarm one above the highest and stores it; the object keeps its number.
    void addClockPoint(const AlarmClockDataPtr &alarm);
    // Overwrites the stored alarm of the same number; inserts nothing when there is none.
    void updateAlarmClockData(const AlarmClockDataPtr &alarm);
    void deleteAlarmClockByPointID(qint32 pointNum);

    static AlarmClockDataPtr alarmFromRecord(const platform::ManagedObjectPtr &row);

private:
    friend class platform::Shared<KDLocationAlarmManager>;

    static void writeAlarm(const platform::ManagedObjectPtr &row, const AlarmClockData &alarm);
    QList<platform::ManagedObjectPtr> fetchInOwnContext(const platform::Predicate &predicate);

    qint64 m_maxId = 0;
};
