#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Sport/Services/QXStepObject.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <limits>
#include <memory>
#include <optional>

// The stored step pieces (entity DBStepInfo of the shared store) and every question the sport
// features ask of them. Unit codes: 0 week, 1 hour, 2 day, 3 month, 4 year. Every operation
// that changes or sums rows holds the store's lock for its whole fetch, change and save.
class QXStepDataManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "DBStepInfo";
    static constexpr qint64 kReservedServerId = -9;
    static constexpr qint64 kNoUnit = std::numeric_limits<qint64>::max();

    static std::shared_ptr<QXStepDataManager> manager() { return DataBaseManager::manager<QXStepDataManager>(); }
    static void declareEntity();
    static const platform::EntityDescription &entityDescription();

    QXStepDataManager();

    // Index and name keys of a unit code, and the keys its sums are grouped by.
    static QString indexKeyOfUnit(int unit);
    static QStringList groupKeysOfUnit(int unit);

    bool saveStepInfo(const QXStepObjectPtr &piece);
    void saveMoreStepObjects(const QList<QXStepObjectPtr> &pieces);

    std::optional<QVariantMap> fetchStepInfoSumValueFrom(const QDateTime &from, const QDateTime &to);
    std::optional<QVariantMap> stepInfoSumValueOffset(qint64 offset, int unit);
    // Newest unit first; extra narrows the rows summed (empty: all).
    QList<QVariantMap> stepMilesAndCaloriesSumValueBasedOnUnit(int unit, StoreRange range,
                                                               const platform::Predicate &extra = {});
    qint64 earlistSportsUnitValueOfType(qint32 unit);
    quint64 numberOfSportsUnitByType(qint32 unit, const QDateTime &date);

    QXStepObjectPtr lastStepInfo();
    QXStepObjectPtr firstStepInfo();
    std::optional<QList<platform::ManagedObjectPtr>> fetchStepInfosFrom(const QDateTime &from, const QDateTime &to);
    std::optional<QList<QXStepObjectPtr>> fetchStepObjectsFrom(const QDateTime &from, const QDateTime &to);
    // The pieces still to upload for the given account, newest first: its own and those
    // counted while nobody was logged in, never another account's.
    QList<QXStepObjectPtr> allNeedBackStepInfo(qint64 ownerId);
    quint64 countByServerid(qint64 serverId);

    void deleteStepDataBegin(const QDateTime &begin, const QDateTime &end);
    void deleteStepDatas(const QList<QXStepObjectPtr> &pieces);
    void deleteStepDataByServerId(qint64 serverId);
    // Deletes the rows of one day index that the predicate selects.
    void deleteStepDataOfDay(qint64 daysSince, const platform::Predicate &extra = {});
    void deleteAllBackupStepData();

    // The rows an account may sum and upload: its own and the unowned ones.
    static platform::Predicate ownedBy(qint64 ownerId);

    static QXStepObjectPtr stepObjectFromRecord(const platform::ManagedObjectPtr &record);
    static void writeStepObject(const QXStepObject &piece, const platform::ManagedObjectPtr &record);

private:
    platform::ManagedObjectPtr recordForPiece(const QXStepObjectPtr &piece);
    QXStepObjectPtr edgeStepInfo(bool latest);
    bool deleteRecords(const QList<platform::ManagedObjectPtr> &records);
};
