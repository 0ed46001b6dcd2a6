/*
 * Keeps outdoor events in the shared store and converts between its rows and KROutdoorActivityInfo
 * records. Reads build a predicate, fetch through rows() and convert with activityFromDBEntity,
 * which asks the object cache first, so callers share one record object per row. A save finds or
 * inserts the row, fills it with writeRow and commits; only then do the record's storeID, the
 * cache and the observers change. Saves and deletions hold the store lock until they return, so
 * also while they post their note.
 */
#include "Outings/Services/Events/ActivityDataManager.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreContext.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcActivityStore, "pendari.outing.events.store")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

// These names must match the attributes in declareEntity; predicates and writeRow both use them.
const QString kEventEntity = QString::fromLatin1(ActivityDataManager::kEntityName);
const QString kEventActId = QStringLiteral("actID");
const QString kEventGroupId = QStringLiteral("groupId");
const QString kEventOwner = QStringLiteral("userId");
const QString kEventStatus = QStringLiteral("status");
const QString kEventStart = QStringLiteral("startTime");
const QString kEventEnd = QStringLiteral("endTime");

// An invalid or null value becomes an empty QVariant, whose toString() is a null QString, so a
// missing team text reads as an empty one.
QVariant eventTextOrNull(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QVariant();
}

} // namespace

ActivityDataManager::ActivityDataManager()
{
    // The entity has to be known to DataBaseManager before rows() or an insert names it, so
    // declaring it belongs to construction.
    declareEntity();
}

void ActivityDataManager::declareEntity()
{
    // Runs once per process, however many managers are made and from whichever thread the static
    // method is called.
    static std::once_flag once;
    std::call_once(once, [] {
        using A = platform::AttributeDescription;
        auto integer = [](const char *name, bool indexed = false) {
            return A{QLatin1String(name), AttributeType::Integer, {}, indexed};
        };
        auto text = [](const char *name) { return A{QLatin1String(name), AttributeType::String, {}, false}; };
        auto date = [](const char *name) { return A{QLatin1String(name), AttributeType::Date, {}, false}; };
        auto binary = [](const char *name) { return A{QLatin1String(name), AttributeType::Binary, {}, false}; };
        // Attribute names here are the keys activityFromDBEntity reads and writeRow writes; a
        // change must be made in all three places. Only actID and userId are indexed, the columns
        // by which events and owners are looked up.
        DataBaseManager::declareEntity(
            SharedStore,
            {kEventEntity,
             {integer("actID", true), integer("picID"), text("name"), date("startTime"), date("endTime"),
              text("subGroup"), integer("mark"), integer("status"), binary("signPoints"),
              A{QStringLiteral("isVolunteer"), AttributeType::Boolean, {}, false}, integer("trackId"),
              integer("mileage"), integer("activityUpdateTime"), integer("groupId"), integer("userId", true),
              integer("autoSign"), integer("deadlineHours"), text("teamNumber"), text("teamName"),
              text("personalNumber"), text("trackUrl"), integer("eventType"), binary("signedPointsIds")}});
    });
}

// A store without a context and a failed fetch both give an empty list, so callers cannot tell
// them from "no such rows"; only the failed fetch is logged.
QList<ManagedObjectPtr> ActivityDataManager::rows(const Predicate &predicate)
{
    if (!context())
        return {};
    FetchRequest request(kEventEntity);
    request.setPredicate(predicate);
    QString error;
    const auto found = context()->executeFetchRequest(request, &error);
    if (!found) {
        qCWarning(lcActivityStore).noquote() << QStringLiteral("fetch failed: %1").arg(error);
        return {};
    }
    return *found;
}

// Converts rows in their fetched order, leaving out null records and those that keep turns down.
// An empty keep lets every record through.
QList<KROutdoorActivityInfoPtr> ActivityDataManager::records(const QList<ManagedObjectPtr> &rows,
                                                             const std::function<bool(const KROutdoorActivityInfo &)> &keep)
{
    QList<KROutdoorActivityInfoPtr> events;
    for (const ManagedObjectPtr &row : rows) {
        const KROutdoorActivityInfoPtr event = activityFromDBEntity(row);
        if (event && (!keep || keep(*event)))
            events.append(event);
    }
    return events;
}

namespace {

// The events listed for a user: the user's own and those stored while nobody was logged in,
// which belong to whoever uses the device (a row keeps its owner 0 until it is bound).
Predicate listedFor(qint64 userId)
{
    // For user 42 this matches owners 42 and 0. For user 0 the second condition would repeat the
    // first, so it is left out.
    const Predicate own = Predicate::equal(kEventOwner, userId);
    return userId == 0 ? own : (own || Predicate::equal(kEventOwner, qint64(0)));
}

} // namespace

QList<KROutdoorActivityInfoPtr> ActivityDataManager::listed(const Predicate &predicate, qint64 userId)
{
    // An unowned copy of a group the account holds itself is not listed beside it: the user who
    // declined to take it sees the account's copy once the server sends it.
    return records(rows(predicate && listedFor(userId)), [this, userId](const KROutdoorActivityInfo &event) {
        // Takes one more lookup for each unowned event. With rows (event 5, group 1, owner 0) and
        // (5, 1, 42), user 42 gets only the second, while (5, 2, 0) is still listed because the
        // account has no row for group 2.
        return userId == 0 || event.userId() != 0 || !dbActivityOfId(event.activityID, event.groupId, userId);
    });
}

QList<KROutdoorActivityInfoPtr> ActivityDataManager::allActivityInfoOfID(qint64 activityId, qint64 userId)
{
    return records(rows(Predicate::equal(kEventActId, activityId) && Predicate::equal(kEventOwner, userId)));
}

ManagedObjectPtr ActivityDataManager::dbActivityOfId(qint64 activityId, qint64 groupId, qint64 userId)
{
    // Event, group and owner together identify a row; should several match, the first one fetched
    // is used.
    const QList<ManagedObjectPtr> found = rows(Predicate::equal(kEventActId, activityId) && Predicate::equal(kEventGroupId, groupId)
                                               && Predicate::equal(kEventOwner, userId));
    return found.isEmpty() ? nullptr : found.first();
}

KROutdoorActivityInfoPtr ActivityDataManager::activityInfoOfID(qint64 activityId, qint64 groupId, qint64 userId)
{
    // A lookup without a result passes null on to activityFromDBEntity, which returns null for it.
    return activityFromDBEntity(dbActivityOfId(activityId, groupId, userId));
}

QList<KROutdoorActivityInfoPtr> ActivityDataManager::getAllActivitiesWithUserId(qint64 userId)
{
    // Relies on an empty Predicate setting no condition, so that only the owner part of listed()
    // filters.
    return listed(Predicate(), userId);
}

QList<KROutdoorActivityInfoPtr> ActivityDataManager::getActivitiesByStatus(quint64 status, qint64 userId)
{
    // Compares the whole value, not single bits: a row with status 3 is not found by asking for 1.
    // The cast matches the qint64 that writeRow stores.
    return listed(Predicate::equal(kEventStatus, qint64(status)), userId);
}

QList<KROutdoorActivityInfoPtr> ActivityDataManager::getActivitiesOnGoingAtTime(const QDateTime &time, double threshold,
                                                                                quint64 status, qint64 userId)
{
    // The threshold is in seconds and widens the event's span at both ends. With 600 at 10:00 the
    // spread is 600000 ms, so an event that starts by 10:10 and ends no earlier than 9:50 counts
    // as running.
    const qint64 spread = qint64(threshold * 1000);
    const Predicate running =
        Predicate::compare(kEventStart, Predicate::Op::LessOrEqual, time.addMSecs(spread))
        && Predicate::compare(kEventEnd, Predicate::Op::GreaterOrEqual, time.addMSecs(-spread))
        && Predicate::equal(kEventStatus, qint64(status));
    return listed(running, userId);
}

QList<KROutdoorActivityInfoPtr> ActivityDataManager::getActivitiesByGoingStatus(qint8 goingState, qint64 userId)
{
    // The going state is computed by the record and has no column, so it cannot go into the
    // predicate; the user's events are fetched first and filtered afterwards.
    QList<KROutdoorActivityInfoPtr> events = getAllActivitiesWithUserId(userId);
    events.removeIf([goingState](const KROutdoorActivityInfoPtr &e) { return e->activityGoingStatue() != goingState; });
    return events;
}

QList<KROutdoorActivityInfoPtr> ActivityDataManager::getTempAccountActivity()
{
    // Owner 0 marks events stored while nobody was logged in.
    return getAllActivitiesWithUserId(0);
}

KorvaTrackInfoPtr ActivityDataManager::getActivityRouteWithTrackId(qint64 trackId)
{
    // Without a track store the answer is null, the same as for an unknown route, so callers need
    // a single check.
    const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
    return tracks ? tracks->trackInfoByTrackOrSportID(trackId, 1) : nullptr;
}

KROutdoorActivityInfoPtr ActivityDataManager::activityFromDBEntity(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    // The cache comes first so that a row has one record object. Whoever changes a returned record
    // changes it for everyone else holding it, before any save.
    if (KROutdoorActivityInfoPtr cached = cachedObjectForManagedObject<KROutdoorActivityInfo>(row))
        return cached;
    auto event = std::make_shared<KROutdoorActivityInfo>();
    auto value = [&](const char *key) { return row->value(QLatin1String(key)); };
    event->activityID = value("actID").toLongLong();
    event->setPicID(value("picID").toLongLong());
    event->name = value("name").toString();
    event->startTime = value("startTime").toDateTime().toUTC();
    event->endTime = value("endTime").toDateTime().toUTC();
    event->subGroup = value("subGroup").toString();
    event->mark = value("mark").toULongLong();
    event->status = value("status").toULongLong();
    const QByteArray points = value("signPoints").toByteArray();
    // An empty blob leaves the record's own sign points alone; one that cannot be unarchived is
    // decoded as an empty QVariant.
    if (!points.isEmpty())
        event->signPoints = decodeSignPoints(platform::KeyedArchiver::unarchive(points).value_or(QVariant()));
    event->isVolunteer = value("isVolunteer").toBool();
    event->trackId = value("trackId").toLongLong();
    event->mileage = value("mileage").toInt();
    event->activityUpdateTime = value("activityUpdateTime").toLongLong();
    event->groupId = value("groupId").toLongLong();
    event->setUserId(value("userId").toLongLong());
    // A null column leaves the record's default in place; converting it would turn "not set" into
    // 0. The same holds for deadlineHours below.
    if (!value("autoSign").isNull())
        event->autoSign = qint8(value("autoSign").toInt());
    if (!value("deadlineHours").isNull())
        event->deadlineHours = value("deadlineHours").toLongLong();
    event->teamNumber = eventTextOrNull(value("teamNumber")).toString();
    event->teamName = eventTextOrNull(value("teamName")).toString();
    event->personalNumber = eventTextOrNull(value("personalNumber")).toString();
    const QString trackUrl = value("trackUrl").toString();
    if (!trackUrl.isEmpty())
        event->trackStoreIDUrl = QUrl(trackUrl);
    event->eventType = value("eventType").toLongLong();
    // The ID leads a later save or deletion back to this very row, even if the record's event,
    // group or owner has changed by then.
    event->storeID = row->objectID();
    cacheObject(event, row);
    return event;
}

// Only sets values on the row; nothing is stored until the caller's save() succeeds.
void ActivityDataManager::writeRow(const ManagedObjectPtr &row, const KROutdoorActivityInfo &e)
{
    row->setValue(kEventActId, e.activityID);
    row->setValue(QStringLiteral("picID"), e.picID());
    row->setValue(QStringLiteral("name"), e.name);
    row->setValue(kEventStart, e.startTime);
    row->setValue(kEventEnd, e.endTime);
    row->setValue(QStringLiteral("subGroup"), e.subGroup);
    row->setValue(QStringLiteral("mark"), qint64(e.mark));
    row->setValue(kEventStatus, qint64(e.status));
    row->setValue(QStringLiteral("signPoints"), platform::KeyedArchiver::archivedData(encodeSignPoints(e.signPoints)));
    row->setValue(QStringLiteral("isVolunteer"), e.isVolunteer);
    row->setValue(QStringLiteral("trackId"), e.trackId);
    row->setValue(QStringLiteral("mileage"), e.mileage);
    row->setValue(QStringLiteral("activityUpdateTime"), e.activityUpdateTime);
    row->setValue(kEventGroupId, e.groupId);
    row->setValue(kEventOwner, e.userId());
    row->setValue(QStringLiteral("autoSign"), int(e.autoSign));
    row->setValue(QStringLiteral("deadlineHours"), e.deadlineHours);
    // A record without these keeps what the row has.
    if (!e.teamNumber.isEmpty())
        row->setValue(QStringLiteral("teamNumber"), e.teamNumber);
    if (!e.teamName.isEmpty())
        row->setValue(QStringLiteral("teamName"), e.teamName);
    if (!e.personalNumber.isEmpty())
        row->setValue(QStringLiteral("personalNumber"), e.personalNumber);
    if (!e.trackStoreIDUrl.isEmpty())
        row->setValue(QStringLiteral("trackUrl"), e.trackStoreIDUrl.toString());
    row->setValue(QStringLiteral("eventType"), e.eventType);
}

// Finds the row to write a record to: by storeID, then by event, group and owner, and last by
// inserting one. A record fresh from the server has no storeID, and the second step keeps it from
// becoming a duplicate row. An inserted row is still blank, and isNew reports it so that the
// caller can take it back.
ManagedObjectPtr ActivityDataManager::dbActivityFromActivity(const KROutdoorActivityInfo &event, bool *isNew)
{
    if (isNew)
        *isNew = false;
    if (!context())
        return nullptr;
    if (event.storeID && !event.storeID->isNull()) {
        if (ManagedObjectPtr row = context()->existingObjectWithID(*event.storeID))
            return row;
    }
    if (ManagedObjectPtr row = dbActivityOfId(event.activityID, event.groupId, event.userId()))
        return row;
    ManagedObjectPtr row = context()->insertNewObject(kEventEntity);
    if (row && isNew)
        *isNew = true;
    return row;
}

bool ActivityDataManager::saveOutdoorActivity(const KROutdoorActivityInfoPtr &event)
{
    if (!event)
        return false;
    // Held from the row lookup to the end, so that two saves under the lock cannot both miss the
    // row and insert it twice.
    const auto lock = lockStore();
    bool isNew = false;
    const ManagedObjectPtr row = dbActivityFromActivity(*event, &isNew);
    if (!row) {
        qCWarning(lcActivityStore) << "an event has no row to be written to";
        return false;
    }
    writeRow(row, *event);
    // Observers are told of stored changes only: a save that failed wrote nothing.
    if (!save()) {
        // A new row is simply taken back. An existing one already carries the refused values, so
        // the context is replaced.
        if (isNew)
            context()->deleteObject(row);
        else // the refused values would otherwise go out with the next save
            initWithContext(managedObjectContextWithType(persistentStoreType()));
        return false;
    }
    // Set only after the save, so a failed one leaves the record's storeID as it was. Caching the
    // record makes later reads of the row return this object.
    event->storeID = row->objectID();
    cacheObject(event, row);
    if (isNew)
        platform::NotificationCenter::defaultCenter().post(DidAddActivityNote{event});
    else
        platform::NotificationCenter::defaultCenter().post(DidUpdateActivityNote{event});
    return true;
}

bool ActivityDataManager::deleteOutdoorActivity(const KROutdoorActivityInfoPtr &event)
{
    if (!event || !event->storeID || event->storeID->isNull())
        return true; // never stored
    if (!context())
        return false;
    const auto lock = lockStore();
    // If the stored ID no longer leads to a row, the event may still have one under its event,
    // group and owner.
    ManagedObjectPtr row = context()->existingObjectWithID(*event->storeID);
    if (!row)
        row = dbActivityOfId(event->activityID, event->groupId, event->userId());
    if (row) {
        // The cached record goes before its row, so that no later lookup can get the record of a
        // deleted row.
        removeChaceForManagedObject(row);
        context()->deleteObject(row);
        if (!save())
            return false;
    }
    // Posted also when no row was found, so observers drop the event either way.
    platform::NotificationCenter::defaultCenter().post(DidRemoveActivityNote{event}, this);
    return true;
}

bool ActivityDataManager::removeOutdoorActivityQuietly(const KROutdoorActivityInfoPtr &event)
{
    // Unlike deleteOutdoorActivity, a record that was never stored gives false here.
    if (!event || !event->storeID || event->storeID->isNull() || !context())
        return false;
    const auto lock = lockStore();
    // Looks by ID only. After a merge a lookup by event and group could lead to a row that has to
    // stay. A row already gone counts as removed.
    const ManagedObjectPtr row = context()->existingObjectWithID(*event->storeID);
    if (!row)
        return true;
    removeChaceForManagedObject(row);
    context()->deleteObject(row);
    if (save())
        return true;
    // The deletion would otherwise stay pending and go out with the next save.
    initWithContext(managedObjectContextWithType(persistentStoreType()));
    return false;
}

bool ActivityDataManager::deleteOutdoorActivityWihtId(qint64 activityId, qint64 groupId, qint64 userId)
{
    const KROutdoorActivityInfoPtr event = activityInfoOfID(activityId, groupId, userId);
    // No such event counts as deleted; false means that the store refused.
    return !event || deleteOutdoorActivity(event);
}
