#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Profile/Logic/Medals/ArchivementInfo.h"

#include <QList>

// The medal lists of the users whose pavilion was shown: "DBArchivementInfo" rows of the
// logged-in user's store, keyed by medal id and user id. "Sorted" is ascending sortNum, ties
// by ascending medal id. A failed fetch counts as no match.
class ArchivementDataManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "DBArchivementInfo";

    ArchivementDataManager();
    static void declareEntity();

    qint32 persistentStoreType() const override { return UserStore; }
    platform::FetchRequest fetchRequest() const;

    ArchivementInfoPtr archivemnetWithId(qint64 archiveId, qint64 userId);
    qint64 countOfArchivementWithGroupNum(qint64 groupNum, qint64 userId);
    qint64 countOfLightedArchivementWithGroupNum(qint64 groupNum, qint64 userId);
    QList<ArchivementInfoPtr> archivementsSortByArchiveSortNumWithGroupNum(qint64 groupNum, qint64 userId);
    QList<ArchivementInfoPtr> archivementsLightedSortByArchiveSortNumWithGroupNum(qint64 groupNum, qint64 userId);
    QList<ArchivementInfoPtr> archivementSortBySortNumAndArchivementIdWithPredicate(const platform::Predicate &predicate);
    qint64 countOfLightedArchivmentUserId(qint64 userId);
    // Latest lighting first.
    QList<ArchivementInfoPtr> lightedSortedByTimeArchivementUserId(qint64 userId);

    // The row of the medal id and user, else the row of the record's storeID, else a new one;
    // false for no record or a failed save.
    [[nodiscard]] bool saveArchivement(const ArchivementInfoPtr &record);
    platform::ManagedObjectPtr dbArchivementInfoWithArchiveId(qint64 archiveId, qint64 userId);
    platform::ManagedObjectPtr dbArchivementInfoWithArchivementInfo(const ArchivementInfoPtr &record,
                                                                    bool createIfNotExist);
    // Deletes the user's rows whose medal id is not listed; other users' rows stay.
    [[nodiscard]] bool deleteArchiveMentNotContainedByArchiveIds(const QList<qint64> &archiveIds, qint64 userId);

    static ArchivementInfoPtr archivement(const platform::ManagedObjectPtr &row);
    static void setArchivement(const platform::ManagedObjectPtr &row, const ArchivementInfoPtr &record);

private:
    qint64 countMatching(const platform::Predicate &predicate);
    QList<platform::ManagedObjectPtr> rowsMatching(const platform::Predicate &predicate,
                                                   const QList<platform::SortDescriptor> &sorts);
};
