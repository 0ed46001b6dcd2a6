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

    // Every write answers whether it reached the store; a refused one leaves nothing pending.
    [[nodiscard]] bool saveStepInfo(const QXStepObjectPtr &piece);
    // One save for all. A piece with a server id and no row of its own goes to the row that
    // holds that id, else to the row it was uploaded from (the same span and steps, no id
    // yet: the upload's answer was lost), so a piece read from the server never counts twice.
    [[nodiscard]] bool saveMoreStepObjects(const QList<QXStepObjectPtr> &pieces);
    // The old pieces' rows go and the merged piece is written, in one save: a refusal or a
    // stop leaves the old pieces, never both nor neither.
    [[nodiscard]] bool replaceStepDatas(const QList<QXStepObjectPtr> &old, const QXStepObjectPtr &merged);
    // The same for the rows of one day index that the predicate selects.
    [[nodiscard]] bool replaceStepDataOfDay(qint64 daysSince, const platform::Predicate &extra,
                                            const QXStepObjectPtr &merged);
    // Whether a piece read from the server is the stored one: the same span and steps.
    static bool isSamePiece(const QXStepObject &stored, const QXStepObject &server);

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

    // Deletions answer true when nothing was left to delete; false when the fetch or the save failed.
    [[nodiscard]] bool deleteStepDataBegin(const QDateTime &begin, const QDateTime &end);
    [[nodiscard]] bool deleteStepDatas(const QList<QXStepObjectPtr> &pieces);
    [[nodiscard]] bool deleteStepDataByServerId(qint64 serverId);
    // Deletes the rows of one day index that the predicate selects.
    [[nodiscard]] bool deleteStepDataOfDay(qint64 daysSince, const platform::Predicate &extra = {});
    [[nodiscard]] bool deleteAllBackupStepData();

    // The rows an account may sum and upload: its own and the unowned ones.
    static platform::Predicate ownedBy(qint64 ownerId);

    static QXStepObjectPtr stepObjectFromRecord(const platform::ManagedObjectPtr &record);
    static void writeStepObject(const QXStepObject &piece, const platform::ManagedObjectPtr &record);

private:
    platform::ManagedObjectPtr recordForPiece(const QXStepObjectPtr &piece);
    // The row a piece read from the server belongs to, if the store holds it already.
    platform::ManagedObjectPtr storedRecordOfServerPiece(const QXStepObject &piece);
    QXStepObjectPtr edgeStepInfo(bool latest);
    std::optional<QList<platform::ManagedObjectPtr>> rowsOfDay(qint64 daysSince, const platform::Predicate &extra);
    void markDeleted(const QList<platform::ManagedObjectPtr> &records);
    bool deleteRecords(const QList<platform::ManagedObjectPtr> &records);
    // Writes merged and deletes records in one save.
    bool storeInPlaceOf(const QXStepObjectPtr &merged, const QList<platform::ManagedObjectPtr> &records);
};
