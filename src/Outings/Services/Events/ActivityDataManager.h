#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Posted by the store after a save that made a row, after a save of an existing row, and
// after a deletion (object: the store manager), each with the event. The points screens post
// the add note too, when the user loads points onto the map and wants to see them: that one
// carries the points and no event, and the main map frames them.
inline const QString kDidAddActivityNotification = QStringLiteral("didAddActivityNotification");
struct DidAddActivityNote
{
    static const QString &name() { return kDidAddActivityNotification; }
    KROutdoorActivityInfoPtr event;
    InterestPointList points; // GPS coordinates
};
inline const QString kDidUpdateActivityNotification = QStringLiteral("didUpdateActivityNotification");
struct DidUpdateActivityNote
{
    static const QString &name() { return kDidUpdateActivityNotification; }
    KROutdoorActivityInfoPtr event;
};
inline const QString kDidRemoveinfoOfActivitykNotification = QStringLiteral("didRemoveinfoOfActivitykNotification");
struct DidRemoveActivityNote
{
    static const QString &name() { return kDidRemoveinfoOfActivitykNotification; }
    KROutdoorActivityInfoPtr event;
};

// The event store: "DBOutdoorActivity" rows of the shared store, one per event, group and
// owner. A row is turned into its record once; every later read returns that same object.
// Owners compare as stored. The lists of a user (all, by status, running, by state) also hold
// the events of no account (owner 0), unless the user has that event and group itself; the
// lookups by event (and group) give the owner's own rows only.
class ActivityDataManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "DBOutdoorActivity";

    ActivityDataManager();
    static std::shared_ptr<ActivityDataManager> manager() { return DataBaseManager::manager<ActivityDataManager>(); }
    static void declareEntity();

    QList<KROutdoorActivityInfoPtr> allActivityInfoOfID(qint64 activityId, qint64 userId);
    platform::ManagedObjectPtr dbActivityOfId(qint64 activityId, qint64 groupId, qint64 userId);
    KROutdoorActivityInfoPtr activityInfoOfID(qint64 activityId, qint64 groupId, qint64 userId);
    QList<KROutdoorActivityInfoPtr> getAllActivitiesWithUserId(qint64 userId);
    QList<KROutdoorActivityInfoPtr> getActivitiesByStatus(quint64 status, qint64 userId);
    // Running at time within the threshold: start <= time + threshold, end >= time - threshold.
    QList<KROutdoorActivityInfoPtr> getActivitiesOnGoingAtTime(const QDateTime &time, double threshold,
                                                               quint64 status, qint64 userId);
    QList<KROutdoorActivityInfoPtr> getActivitiesByGoingStatus(qint8 goingState, qint64 userId);
    QList<KROutdoorActivityInfoPtr> getTempAccountActivity();
    KorvaTrackInfoPtr getActivityRouteWithTrackId(qint64 trackId);

    KROutdoorActivityInfoPtr activityFromDBEntity(const platform::ManagedObjectPtr &row);
    platform::ManagedObjectPtr dbActivityFromActivity(const KROutdoorActivityInfo &event, bool *isNewAddedActivity);

    // False when nothing was written; then nothing is posted either.
    bool saveOutdoorActivity(const KROutdoorActivityInfoPtr &event);
    // Only for a stored record (one with a storeID); posts the removal note for it.
    // False when the store refused (the row stays, nothing is posted); true also when there was
    // no row.
    [[nodiscard]] bool deleteOutdoorActivity(const KROutdoorActivityInfoPtr &event);
    [[nodiscard]] bool deleteOutdoorActivityWihtId(qint64 activityId, qint64 groupId, qint64 userId);
    // Deletes the row without the removal note: for a copy whose event lives on in another
    // row (an unowned copy merged into the account's), which the watcher must keep watching.
    bool removeOutdoorActivityQuietly(const KROutdoorActivityInfoPtr &event);

private:
    QList<platform::ManagedObjectPtr> rows(const platform::Predicate &predicate);
    QList<KROutdoorActivityInfoPtr> listed(const platform::Predicate &predicate, qint64 userId);
    QList<KROutdoorActivityInfoPtr> records(const QList<platform::ManagedObjectPtr> &rows,
                                            const std::function<bool(const KROutdoorActivityInfo &)> &keep = {});
    static void writeRow(const platform::ManagedObjectPtr &row, const KROutdoorActivityInfo &event);
};
