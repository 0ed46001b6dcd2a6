#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"

#include <QList>

namespace platform {
template <class T> class Shared;
}

// Posted after every stored change of the alarms (add, update, delete).
inline const QString kLocationAlarmsDidChangeNote = QStringLiteral("kKDLocationAlarmsDidChange");

// The location alarms, as "AlarmClockPoint" rows of the logged-in user's store (logged out,
// user 0's): an alarm names a place the user cares about, which the device's other users are
// not shown. The manager follows the current user's store, so after a login or a logout it
// reads and numbers that user's alarms. Queries read the store each time and return fresh
// objects; a change reaches the store only through updateAlarmClockData. Main thread only.
class KDLocationAlarmManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "AlarmClockPoint";

    static KDLocationAlarmManager &sharedManager();
    static void declareEntity();

    KDLocationAlarmManager();

    qint32 persistentStoreType() const override { return UserStore; }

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

    // Numbers the alarm one above the highest and stores it; the object keeps its number. A
    // refusal leaves nothing pending (so the next alarm cannot take it along under the same
    // number) and the object its old number.
    [[nodiscard]] bool addClockPoint(const AlarmClockDataPtr &alarm);
    // Overwrites the stored alarm of the same number; inserts nothing and answers false when
    // there is none.
    [[nodiscard]] bool updateAlarmClockData(const AlarmClockDataPtr &alarm);
    // True also when no alarm has the number.
    [[nodiscard]] bool deleteAlarmClockByPointID(qint32 pointNum);

    static AlarmClockDataPtr alarmFromRecord(const platform::ManagedObjectPtr &row);

private:
    friend class platform::Shared<KDLocationAlarmManager>;

    static void writeAlarm(const platform::ManagedObjectPtr &row, const AlarmClockData &alarm);
    // Moves to the current user's store when it changed since the last call.
    void followCurrentUser();
    void didChange();
    QList<platform::ManagedObjectPtr> fetchInOwnContext(const platform::Predicate &predicate);

    qint64 m_maxId = 0;
};
