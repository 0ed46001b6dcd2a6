#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QList>
#include <QVariantList>

#include <limits>
#include <optional>

// The row forms of the two outing entities of the per-user store. Attribute names are the
// stored data's, misspellings included.
namespace DBKRActivityInfo {
inline const QString kEntity = QStringLiteral("DBKRActivityInfo");
platform::EntityDescription entity();
// Writes the summary attributes (and, for a detail record, the detail ones), marks the row
// as a detail row or not and makes the outing the row's model. Archived attributes written
// "when present" keep their stored value when the outing has none.
void setActivityInfo(const platform::ManagedObjectPtr &row, const KRActivityBaseInfoPtr &activity);
// The row's live model, else a new detail or summary record as isDetailInfo says.
KRActivityBaseInfoPtr activityInfo(const platform::ManagedObjectPtr &row);
// Always a summary: a copy of a live detail model, else built from the common attributes.
KRActivityBaseInfoPtr baseActivityInfo(const platform::ManagedObjectPtr &row);
} // namespace DBKRActivityInfo

namespace DBKRActivityMemberInfo {
inline const QString kEntity = QStringLiteral("DBKRActivityMemberInfo");
platform::EntityDescription entity();
// A brief member leaves the list's fields (role, signature, counts, order, gender) as stored.
void setActivityMemberInfo(const platform::ManagedObjectPtr &row, const KRActivityMemberBriefInfo &member);
KRActivityMemberInfoPtr activityMemberInfo(const platform::ManagedObjectPtr &row);
} // namespace DBKRActivityMemberInfo

// The user's outings in the per-user store: one row per outing, refreshed from the server's
// complete lists (an outing the server no longer lists keeps its row with role 0), roles and
// removals from the pushes. Safe from any thread with a manager per thread: the save and the
// lookups that lead to one hold the store's lock.
class KRActivityDataBaseManager : public DataBaseManager
{
public:
    static constexpr StoreRange kAll{0, std::numeric_limits<qint32>::max()};

    KRActivityDataBaseManager();
    static std::shared_ptr<KRActivityDataBaseManager> manager() { return DataBaseManager::manager<KRActivityDataBaseManager>(); }
    qint32 persistentStoreType() const override { return UserStore; }
    static void declareEntities();

    std::optional<platform::FetchRequest> fetchRequest();
    platform::ManagedObjectPtr dataBaseActivityInfoWithID(qint64 activityId);
    platform::ManagedObjectPtr dataBaseActivityInfoWithID(qint64 activityId, bool isDetailInfo);
    platform::ManagedObjectPtr DBDataForActivity(const KRActivityBaseInfoPtr &activity, bool createIfNotExist);
    KRActivityBaseInfoPtr acvityFromDbData(const platform::ManagedObjectPtr &row);

    KRActivityInfoPtr activityInfoWithActivityID(qint64 activityId);
    KRActivityBaseInfoPtr baseActivityInfoWithActivityID(qint64 activityId);
    bool saveActivityInfoToDatabase(const KRActivityBaseInfoPtr &activity);
    bool saveActivityArray(const QList<KRActivityBaseInfoPtr> &activities);
    bool removeActivityWith(qint64 activityId);

    qint64 countOfJoinedActivity();
    qint64 countOfCreatedActivity();
    qint64 recordCountWithPredicate(const platform::Predicate &predicate);
    // Joined: by sign-up time, earliest first; location 0 is the latest sign-up.
    std::optional<QList<KRActivityBaseInfoPtr>> getJoinedActivitysInRange(StoreRange range);
    std::optional<QList<KRActivityBaseInfoPtr>> getCreatedActivitysInRange(StoreRange range, bool reverse);
    // None (not an empty list) when no row matches.
    std::optional<QList<KRActivityBaseInfoPtr>> getActivitysWithMyRoleWithPredicate(const platform::Predicate &predicate,
                                                                                     StoreRange range, const QString &sortKey,
                                                                                     bool reverse);
    QList<platform::ManagedObjectPtr> getAllActivityInRange(StoreRange range);
    QList<qint64> jionedActivityIDArray();

    // Entries {"outingId", "signTime" in ms}; a zero time keeps the stored one.
    bool saveActivitysWithActivitySignTimeArray(const QVariantList &signTimes);
    bool refreshLocalJointedActivityDataWithJointedActivitys(const QList<KRActivityBaseInfoPtr> &activities);
    bool refreshLocalPublishActivityDataWithPublishedActivity(const QList<KRActivityBaseInfoPtr> &activities);

    static platform::Predicate joinedPredicate();
    static platform::Predicate createdPredicate();

private:
    bool reconcile(const platform::Predicate &stored, const QList<KRActivityBaseInfoPtr> &activities);
};

// Members of outings, one row per user id.
class KRActivityMemberDataManager : public DataBaseManager
{
public:
    KRActivityMemberDataManager();
    static std::shared_ptr<KRActivityMemberDataManager> manager() { return DataBaseManager::manager<KRActivityMemberDataManager>(); }
    qint32 persistentStoreType() const override { return UserStore; }

    std::optional<platform::FetchRequest> fetchRequest();
    platform::ManagedObjectPtr dataBaseActivityMemberInfoWithID(qint64 userId);
    bool saveActivityMemberInfo(const KRActivityMemberBriefInfoPtr &member);
    KRActivityMemberInfoPtr acvityFromDbData(const platform::ManagedObjectPtr &row);
    bool removeActivityWith(qint64 userId);
};
