/*
 * Keeps outings and their members in the user's store by translating between model objects and
 * database rows. The static row classes declare the columns, pack nested records into binary ones
 * and rebuild either a summary or a detail object from a row. The managers above them find rows by
 * id, write under the store lock, save, and then keep a cache so that repeated reads share one
 * object. Lists complete for their role go through reconcile, which strips the role from stored
 * outings that are no longer listed and saves the rest. Sign times are written separately and need
 * the outing rows to be there first.
 */
#include "Outings/Services/Business/KRActivityDataBaseManager.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Platform/Foundation/KeyedArchiver.h"

#include <QLoggingCategory>
#include <QSet>

#include <mutex>

Q_LOGGING_CATEGORY(lcOutingStore, "pendari.outing.store")

using platform::AttributeDescription;
using platform::column;
using platform::AttributeType;
using platform::EntityDescription;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

using T = AttributeType;

// Nested records and lists have no column type of their own, so they go into Binary columns as the
// bytes made here; unarchived is the way back.
QVariant archived(const QVariant &root) { return platform::KeyedArchiver::archivedData(root); }

// Gives nullopt for a column without bytes, so callers can leave a field at its default instead of
// filling it with an empty record.
std::optional<QVariant> unarchived(const ManagedObjectPtr &row, const char *key)
{
    const QByteArray bytes = row->value(QLatin1String(key)).toByteArray();
    if (bytes.isEmpty())
        return std::nullopt;
    return platform::KeyedArchiver::unarchive(bytes);
}

// An invalid date is stored as a null value, which dateOf turns back into an invalid QDateTime; a
// valid one is converted to UTC before it is written.
QVariant dateValue(const QDateTime &date) { return date.isValid() ? QVariant(date.toUTC()) : QVariant(); }
QDateTime dateOf(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toDateTime(); }
// A null or unset column reads as 0 here, as an empty string in textOf and as false in boolOf, so
// these readers can't tell "not stored" from those values.
qint64 longOf(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toLongLong(); }
QString textOf(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toString(); }
bool boolOf(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toBool(); }
// Changes the row object; the managers still have to call save() afterwards to write the change
// out.
void put(const ManagedObjectPtr &row, const char *key, const QVariant &value) { row->setValue(QLatin1String(key), value); }

// Encodes each record to a map and archives the list as one value. Null records are dropped, so
// three pointers with one null are stored as two entries.
template <class Record>
QVariant archivedList(const QList<std::shared_ptr<Record>> &records)
{
    QVariantList list;
    for (const auto &record : records) {
        if (record)
            list.append(record->encodeWithCoder());
    }
    return archived(list);
}

// Reverse of archivedList: the order is kept, and a column without bytes gives an empty list.
template <class Record>
QList<std::shared_ptr<Record>> listOf(const ManagedObjectPtr &row, const char *key)
{
    QList<std::shared_ptr<Record>> records;
    if (const auto stored = unarchived(row, key)) {
        for (const QVariant &entry : stored->toList())
            records.append(Record::initWithCoder(entry.toMap()));
    }
    return records;
}

// Reads the fields that summary and detail share. Archived fields are assigned just when their
// column holds bytes; otherwise the record keeps the value it came with, so callers pass a newly
// made one.
void readCommon(const ManagedObjectPtr &row, KRActivityBaseInfo &activity)
{
    activity.activityID = longOf(row, "activityID");
    activity.activityName = textOf(row, "activityName");
    if (const auto creator = unarchived(row, "createrInfo"))
        activity.createrInfo = KRActivityMemberBriefInfo::initWithCoder(creator->toMap());
    activity.startAddress = textOf(row, "startAddress");
    activity.startAddressId = textOf(row, "startAddressId");
    activity.destination = textOf(row, "destination");
    // The state, source and role are widened to int when written and narrowed to qint8 here; a
    // stored value outside -128 to 127 would not come back unchanged.
    activity.activityState = qint8(longOf(row, "activityState"));
    // The record's type list is optional: it stays as it was when the column is empty, and is set
    // as a whole once the codes have been decoded.
    if (const auto types = unarchived(row, "activityTypes")) {
        QList<int> codes;
        for (const QVariant &code : types->toList())
            codes.append(code.toInt());
        activity.activityTypes = codes;
    }
    activity.source = qint8(longOf(row, "source"));
    activity.startTime = dateOf(row, "startTime");
    activity.endTime = dateOf(row, "endTime");
    activity.setCoverPicUrl(textOf(row, "coverPicUrl"));
    activity.myRole = qint8(longOf(row, "myRole"));
    activity.memberLimit = longOf(row, "memberLimit");
    activity.memberJoinedCount = longOf(row, "memberJoinedCount");
    activity.isOfficial = boolOf(row, "isOfficial");
    activity.issueTime = dateOf(row, "issueTime");
    activity.insuranceStatue = longOf(row, "insuranceStatue");
    activity.activtyFee = textOf(row, "activtyFee");
    activity.isAppraise = boolOf(row, "isAppraise");
    if (const auto appraise = unarchived(row, "activityAppraiseInfo"))
        activity.activityAppraiseInfo = KRAppraiseBaseInfo::initWithCoder(appraise->toMap());
}

// Adds the detail-only fields. The front members are appended, not assigned, so a record that
// already has some would end up with them twice; activityInfo passes a fresh one.
void readDetail(const ManagedObjectPtr &row, KRActivityInfo &activity)
{
    activity.trackInfos = listOf<KRActivityTrackInfo>(row, "trackInfos");
    if (const auto stored = unarchived(row, "frontMembers")) {
        for (const QVariant &entry : stored->toList())
            activity.frontMembers.append(KRActivityMemberBriefInfo::initWithCoder(entry.toMap()));
    }
    activity.endApplyTime = dateOf(row, "endApplyTime");
    activity.signUpNum = longOf(row, "signUpNum");
    activity.gatherSite = textOf(row, "gatherSite");
    // Two plain Double columns make up the coordinate; if neither was written, it reads as 0, 0.
    activity.coordinate = {row->value(QStringLiteral("latitude")).toDouble(), row->value(QStringLiteral("longitude")).toDouble()};
    activity.gatherTime = dateOf(row, "gatherTime");
    activity.activityNumForCeater = longOf(row, "activityNumForCeater");
    activity.commentNum = longOf(row, "commentNum");
    activity.priseNum = longOf(row, "priseNum");
    activity.everPrised = boolOf(row, "everPrised");
    activity.zteamId = longOf(row, "zteamId");
    activity.detailsDescription = textOf(row, "detailsDescription");
    if (const auto fee = unarchived(row, "activityFeeInfo"))
        activity.activityFeeInfo = KRActivityFeeInfo::initWithCoder(fee->toMap());
    if (const auto appraise = unarchived(row, "guideAppraiseBaseInfo"))
        activity.guideAppraiseBaseInfo = KRAppraiseBaseInfo::initWithCoder(appraise->toMap());
    activity.gatherSites = listOf<KRActivityGatherSite>(row, "gatherSites");
}

// Builds "myRole is one of these" as a chain of equalities: for roles A, B and C the result is (A
// or B) or C. An empty list gives an empty predicate.
Predicate roleIn(std::initializer_list<int> roles)
{
    Predicate predicate;
    for (int role : roles) {
        const Predicate one = Predicate::equal(QStringLiteral("myRole"), role);
        // The first role replaces the empty predicate rather than being joined to it with "or".
        predicate = predicate.isEmpty() ? one : (predicate || one);
    }
    return predicate;
}

} // namespace

// ---- rows

EntityDescription DBKRActivityInfo::entity()
{
    // Column names are matched as plain strings, so a new field needs the same spelling here, in
    // setActivityInfo and in readCommon or readDetail. signTime is the exception: it is written by
    // saveActivitysWithActivitySignTimeArray, serves as the sort key of the joined list and is not
    // copied into the model.
    return {kEntity,
            {column("activityID", T::Integer, true), column("activityName", T::String), column("createrInfo", T::Binary),
             column("startAddress", T::String), column("startAddressId", T::String), column("destination", T::String),
             column("activityState", T::Integer), column("activityTypes", T::Binary), column("source", T::Integer),
             column("startTime", T::Date), column("endTime", T::Date), column("coverPicUrl", T::String),
             column("myRole", T::Integer, true), column("memberLimit", T::Integer), column("memberJoinedCount", T::Integer),
             column("isOfficial", T::Boolean), column("issueTime", T::Date), column("insuranceStatue", T::Integer),
             column("activtyFee", T::String), column("isAppraise", T::Boolean), column("activityAppraiseInfo", T::Binary),
             column("isDetailInfo", T::Boolean), column("trackInfos", T::Binary), column("frontMembers", T::Binary),
             column("endApplyTime", T::Date), column("signUpNum", T::Integer), column("gatherSite", T::String),
             column("latitude", T::Double), column("longitude", T::Double), column("gatherTime", T::Date),
             column("activityNumForCeater", T::Integer), column("commentNum", T::Integer), column("priseNum", T::Integer),
             column("everPrised", T::Boolean), column("zteamId", T::Integer), column("detailsDescription", T::String),
             column("activityFeeInfo", T::Binary), column("guideAppraiseBaseInfo", T::Binary), column("gatherSites", T::Binary),
             column("signTime", T::Date)}};
}

// Copies a model into its row without saving. Nested records that are null and detail lists that
// are empty are skipped, so the row keeps what it held for them; plain fields are overwritten even
// with 0 or empty text.
void DBKRActivityInfo::setActivityInfo(const ManagedObjectPtr &row, const KRActivityBaseInfoPtr &activity)
{
    if (!row || !activity)
        return;
    const KRActivityBaseInfo &a = *activity;
    put(row, "activityID", a.activityID);
    put(row, "activityName", a.activityName);
    if (a.createrInfo)
        put(row, "createrInfo", archived(a.createrInfo->encodeWithCoder()));
    put(row, "startAddress", a.startAddress);
    put(row, "startAddressId", a.startAddressId);
    put(row, "destination", a.destination);
    put(row, "activityState", int(a.activityState));
    if (a.activityTypes) {
        QVariantList codes;
        for (int code : *a.activityTypes)
            codes.append(code);
        put(row, "activityTypes", archived(codes));
    }
    put(row, "source", int(a.source));
    put(row, "startTime", dateValue(a.startTime));
    put(row, "endTime", dateValue(a.endTime));
    put(row, "coverPicUrl", a.coverPicUrl());
    put(row, "myRole", int(a.myRole));
    put(row, "memberLimit", a.memberLimit);
    put(row, "memberJoinedCount", a.memberJoinedCount);
    put(row, "isOfficial", a.isOfficial);
    put(row, "issueTime", dateValue(a.issueTime));
    put(row, "insuranceStatue", a.insuranceStatue);
    put(row, "activtyFee", a.activtyFee);
    put(row, "isAppraise", a.isAppraise);
    if (a.activityAppraiseInfo)
        put(row, "activityAppraiseInfo", archived(a.activityAppraiseInfo->encodeWithCoder()));
    // The object's runtime class, not a flag in it, decides whether it counts as a detail.
    const auto detail = std::dynamic_pointer_cast<KRActivityInfo>(activity);
    // activityInfo later picks the class to build from this column, and the lookups by kind filter
    // on it. Saving a summary into a detail row therefore makes it a summary row, although its
    // detail columns keep their old bytes.
    put(row, "isDetailInfo", detail != nullptr);
    if (detail) {
        if (!detail->trackInfos.isEmpty())
            put(row, "trackInfos", archivedList(detail->trackInfos));
        if (!detail->frontMembers.isEmpty())
            put(row, "frontMembers", archivedList(detail->frontMembers));
        put(row, "endApplyTime", dateValue(detail->endApplyTime));
        put(row, "signUpNum", detail->signUpNum);
        put(row, "gatherSite", detail->gatherSite);
        put(row, "latitude", detail->coordinate.latitude);
        put(row, "longitude", detail->coordinate.longitude);
        put(row, "gatherTime", dateValue(detail->gatherTime));
        put(row, "activityNumForCeater", detail->activityNumForCeater);
        put(row, "commentNum", detail->commentNum);
        put(row, "priseNum", detail->priseNum);
        put(row, "everPrised", detail->everPrised);
        put(row, "zteamId", detail->zteamId);
        put(row, "detailsDescription", detail->detailsDescription);
        if (detail->activityFeeInfo)
            put(row, "activityFeeInfo", archived(detail->activityFeeInfo->encodeWithCoder()));
        if (detail->guideAppraiseBaseInfo)
            put(row, "guideAppraiseBaseInfo", archived(detail->guideAppraiseBaseInfo->encodeWithCoder()));
        if (!detail->gatherSites.isEmpty())
            put(row, "gatherSites", archivedList(detail->gatherSites));
    }
    // Later reads through this row object return this very model instead of decoding the columns
    // again.
    row->setModelObject(activity);
}

// Returns the model attached to the row if there is one, otherwise decodes the columns and
// attaches the result, so repeated reads of the same row object share one model.
KRActivityBaseInfoPtr DBKRActivityInfo::activityInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    // The cast is unchecked: whatever is attached to an outing row has to be a KRActivityBaseInfo
    // or derived from it.
    if (auto live = std::static_pointer_cast<KRActivityBaseInfo>(row->modelObject()))
        return live;
    KRActivityBaseInfoPtr activity;
    if (boolOf(row, "isDetailInfo")) {
        auto detail = std::make_shared<KRActivityInfo>();
        readDetail(row, *detail);
        activity = detail;
    } else {
        activity = std::make_shared<KRActivityBaseInfo>();
    }
    readCommon(row, *activity);
    // DBDataForActivity uses this id to get from the model back to its row.
    activity->storeID = row->objectID();
    row->setModelObject(activity);
    return activity;
}

// Answers with a summary even where the row holds a detail. An attached summary is returned itself
// and is thus shared; in the other cases the caller gets a new object that is not attached to the
// row, so a later activityInfo still yields the detail.
KRActivityBaseInfoPtr DBKRActivityInfo::baseActivityInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    if (auto live = std::static_pointer_cast<KRActivityBaseInfo>(row->modelObject())) {
        if (!std::dynamic_pointer_cast<KRActivityInfo>(live))
            return live;
        // Copying from the live object instead of the columns also picks up changes made to it
        // since the last save.
        auto summary = std::make_shared<KRActivityBaseInfo>();
        summary->copyPropertiesFromSourceObject(*live);
        return summary;
    }
    auto summary = std::make_shared<KRActivityBaseInfo>();
    readCommon(row, *summary);
    return summary;
}

EntityDescription DBKRActivityMemberInfo::entity()
{
    return {kEntity,
            {column("userId", T::Integer, true), column("avatarUrl", T::String), column("nickName", T::String),
             column("memberSource", T::Integer), column("memberRole", T::Integer), column("signature", T::String),
             column("sponsorOutingNum", T::Integer), column("joinOutingNum", T::Integer), column("checkState", T::Integer),
             column("orderNum", T::String), column("gender", T::Integer), column("activityID", T::Integer)}};
}

// A brief member fills five columns. The others keep what an earlier full save left there, so a
// brief save does not wipe the role, signature or order number.
void DBKRActivityMemberInfo::setActivityMemberInfo(const ManagedObjectPtr &row, const KRActivityMemberBriefInfo &member)
{
    if (!row)
        return;
    put(row, "userId", member.uid);
    put(row, "avatarUrl", member.avatarUrl());
    put(row, "nickName", member.nickName);
    put(row, "memberSource", int(member.memberSource));
    put(row, "activityID", member.activityID);
    if (const auto *full = dynamic_cast<const KRActivityMemberInfo *>(&member)) {
        put(row, "memberRole", int(full->memberRole));
        put(row, "signature", full->signature);
        put(row, "sponsorOutingNum", full->sponsorOutingNum);
        put(row, "joinOutingNum", full->joinOutingNum);
        put(row, "orderNum", full->orderNum);
        put(row, "gender", full->gender());
    }
}

// Builds a new full member on each call, whatever kind was saved; columns that a brief save never
// filled read as 0 or empty text.
KRActivityMemberInfoPtr DBKRActivityMemberInfo::activityMemberInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    auto member = std::make_shared<KRActivityMemberInfo>();
    member->uid = longOf(row, "userId");
    member->setAvatarUrl(textOf(row, "avatarUrl"));
    member->nickName = textOf(row, "nickName");
    member->memberSource = qint8(longOf(row, "memberSource"));
    member->memberRole = qint8(longOf(row, "memberRole"));
    member->signature = textOf(row, "signature");
    member->sponsorOutingNum = longOf(row, "sponsorOutingNum");
    member->joinOutingNum = longOf(row, "joinOutingNum");
    member->orderNum = textOf(row, "orderNum");
    member->setGender(qint32(longOf(row, "gender")));
    member->activityID = longOf(row, "activityID");
    return member;
}

// ---- outing manager

void KRActivityDataBaseManager::declareEntities()
{
    // Both managers' constructors come through here, so either may be created first and both
    // entities are still declared exactly once, even when two threads construct at the same time.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(UserStore, DBKRActivityInfo::entity());
        DataBaseManager::declareEntity(UserStore, DBKRActivityMemberInfo::entity());
    });
}

KRActivityDataBaseManager::KRActivityDataBaseManager() { declareEntities(); }

// Callers take nullopt as "store not usable" and return their empty answer; once they hold a
// request they use context() without a further check.
std::optional<platform::FetchRequest> KRActivityDataBaseManager::fetchRequest()
{
    return fetchRequestWithEntityName(DBKRActivityInfo::kEntity);
}

// The publisher role is left out, so an outing the user published counts in the created list and
// not in this one. Each row has a single role and can match just one of the two predicates.
Predicate KRActivityDataBaseManager::joinedPredicate()
{
    return roleIn({KRActivityRoleApplied, KRActivityRoleMember, KRActivityRoleStayBehind, KRActivityRoleStaff,
                   KRActivityRoleFinance});
}

Predicate KRActivityDataBaseManager::createdPredicate() { return roleIn({KRActivityRolePublisher}); }

// Finds the row whether it holds a summary or a detail; the overload below tells them apart.
ManagedObjectPtr KRActivityDataBaseManager::dataBaseActivityInfoWithID(qint64 activityId)
{
    auto request = fetchRequest();
    if (!request)
        return nullptr;
    request->setPredicate(Predicate::equal(QStringLiteral("activityID"), activityId));
    // Saving, removing and sign-time updates call this with the store lock already held, so
    // lockStore has to allow the same thread to lock again.
    auto lock = lockStore();
    const auto found = context()->executeFetchRequest(*request);
    // Of duplicate rows the last in store order answers.
    return found && !found->isEmpty() ? found->last() : nullptr;
}

// Same lookup limited to one kind of row: true asks for a detail, false for a summary, and a row
// of the other kind counts as not found.
ManagedObjectPtr KRActivityDataBaseManager::dataBaseActivityInfoWithID(qint64 activityId, bool isDetailInfo)
{
    auto request = fetchRequest();
    if (!request)
        return nullptr;
    request->setPredicate(Predicate::equal(QStringLiteral("activityID"), activityId)
                          && Predicate::equal(QStringLiteral("isDetailInfo"), isDetailInfo));
    auto lock = lockStore();
    const auto found = context()->executeFetchRequest(*request);
    return found && !found->isEmpty() ? found->last() : nullptr;
}

// Goes by the model's storeID, not its activityID. A model without one, or whose row can't be
// found any more, gets a new blank row if createIfNotExist is set and null otherwise.
ManagedObjectPtr KRActivityDataBaseManager::DBDataForActivity(const KRActivityBaseInfoPtr &activity, bool createIfNotExist)
{
    if (!activity || !context())
        return nullptr;
    ManagedObjectPtr row;
    if (activity->storeID)
        row = context()->existingObjectWithID(*activity->storeID);
    if (!row && createIfNotExist)
        row = context()->insertNewObject(DBKRActivityInfo::kEntity);
    return row;
}

// The manager's cache comes first, so callers asking for the same row get the same object; the
// row's own model or its columns are used when nothing is cached.
KRActivityBaseInfoPtr KRActivityDataBaseManager::acvityFromDbData(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    if (auto cached = cachedObjectForManagedObject<KRActivityBaseInfo>(row))
        return cached;
    return DBKRActivityInfo::activityInfo(row);
}

// Null means there is no detail row, or that the object at hand for it is a summary; callers have
// to load the detail in either case.
KRActivityInfoPtr KRActivityDataBaseManager::activityInfoWithActivityID(qint64 activityId)
{
    const ManagedObjectPtr row = dataBaseActivityInfoWithID(activityId, true);
    return std::dynamic_pointer_cast<KRActivityInfo>(acvityFromDbData(row));
}

// Prefers a summary row and falls back to a summary made from the detail row, so the caller gets
// the short form whichever was stored.
KRActivityBaseInfoPtr KRActivityDataBaseManager::baseActivityInfoWithActivityID(qint64 activityId)
{
    if (const ManagedObjectPtr summary = dataBaseActivityInfoWithID(activityId, false))
        return DBKRActivityInfo::activityInfo(summary);
    if (const ManagedObjectPtr detail = dataBaseActivityInfoWithID(activityId, true))
        return DBKRActivityInfo::baseActivityInfo(detail);
    return nullptr;
}

// Writes the row, saves, and only then updates storeID and the cache, so a refused save leaves
// both as they were.
bool KRActivityDataBaseManager::saveActivityInfoToDatabase(const KRActivityBaseInfoPtr &activity)
{
    if (!activity || !context())
        return false;
    // Held from the lookup to the cache update: otherwise two threads saving the same new outing
    // could both find no row and insert one each.
    auto lock = lockStore();
    // The outing id decides first, so a freshly parsed model without a storeID still updates the
    // existing row. The storeID is tried just when no row has that id, and after that a row is
    // inserted.
    ManagedObjectPtr row = dataBaseActivityInfoWithID(activity->activityID);
    if (!row)
        row = DBDataForActivity(activity, true);
    if (!row)
        return false;
    DBKRActivityInfo::setActivityInfo(row, activity);
    // A refused row was rolled back: no model of it is handed out.
    if (!save())
        return false;
    activity->storeID = row->objectID();
    const auto cached = cachedObjectForManagedObject<KRActivityBaseInfo>(row);
    if (!cached) {
        cacheObject<KRActivityBaseInfo>(activity, row);
    } else if (cached != activity) {
        // A screen may hold the cached detail: it takes the new fields and stays the one.
        if (std::dynamic_pointer_cast<KRActivityInfo>(cached))
            cached->copyPropertiesFromSourceObject(*activity);
        else
            cacheObject<KRActivityBaseInfo>(activity, row);
    }
    return true;
}

// Every outing is saved on its own, so those before and after a refused one stay stored. The
// result is true if all succeeded; an empty list gives true, a null entry false.
bool KRActivityDataBaseManager::saveActivityArray(const QList<KRActivityBaseInfoPtr> &activities)
{
    bool saved = true;
    // The save stands to the left of &&, so it still runs once saved is false. In the other order
    // the first failure would skip the rest.
    for (const auto &activity : activities)
        saved = saveActivityInfoToDatabase(activity) && saved;
    return saved;
}

// An outing that isn't stored counts as removed and answers true.
bool KRActivityDataBaseManager::removeActivityWith(qint64 activityId)
{
    auto lock = lockStore();
    const ManagedObjectPtr row = dataBaseActivityInfoWithID(activityId);
    if (!row)
        return true;
    // The cache entry is found through the row, so it goes before the row is deleted.
    removeChaceForManagedObject(row);
    context()->deleteObject(row);
    return save();
}

// Gives 0 for a failed count or a missing request as well as for no matches, so 0 alone does not
// prove that the list is empty.
qint64 KRActivityDataBaseManager::recordCountWithPredicate(const Predicate &predicate)
{
    auto request = fetchRequest();
    if (!request)
        return 0;
    request->setPredicate(predicate);
    return context()->countForFetchRequest(*request).value_or(0);
}

qint64 KRActivityDataBaseManager::countOfJoinedActivity() { return recordCountWithPredicate(joinedPredicate()); }

qint64 KRActivityDataBaseManager::countOfCreatedActivity() { return recordCountWithPredicate(createdPredicate()); }

// No request and no matching rows both answer nullopt, so a list that is returned came from at
// least one row. Models come through acvityFromDbData and are shared with other readers, not
// copies.
std::optional<QList<KRActivityBaseInfoPtr>>
KRActivityDataBaseManager::getActivitysWithMyRoleWithPredicate(const Predicate &predicate, StoreRange range,
                                                              const QString &sortKey, bool reverse)
{
    auto request = fetchRequest();
    if (!request)
        return std::nullopt;
    request->setPredicate(predicate);
    const QList<ManagedObjectPtr> rows = resultWithFetchRequest(*request, range, sortKey, reverse);
    if (rows.isEmpty())
        return std::nullopt;
    QList<KRActivityBaseInfoPtr> activities;
    for (const ManagedObjectPtr &row : rows) {
        if (auto activity = acvityFromDbData(row))
            activities.append(activity);
    }
    return activities;
}

// Sorted by signTime, which saving an outing does not set; rows whose sign time has not been
// stored yet have no value to sort by.
std::optional<QList<KRActivityBaseInfoPtr>> KRActivityDataBaseManager::getJoinedActivitysInRange(StoreRange range)
{
    return getActivitysWithMyRoleWithPredicate(joinedPredicate(), range, QStringLiteral("signTime"), false);
}

std::optional<QList<KRActivityBaseInfoPtr>> KRActivityDataBaseManager::getCreatedActivitysInRange(StoreRange range, bool reverse)
{
    return getActivitysWithMyRoleWithPredicate(createdPredicate(), range, QStringLiteral("issueTime"), reverse);
}

QList<ManagedObjectPtr> KRActivityDataBaseManager::getAllActivityInRange(StoreRange)
{
    auto request = fetchRequest();
    if (!request)
        return {};
    return context()->executeFetchRequest(*request).value_or(QList<ManagedObjectPtr>());
}

QList<qint64> KRActivityDataBaseManager::jionedActivityIDArray()
{
    QList<qint64> ids;
    for (const auto &activity : getJoinedActivitysInRange(kAll).value_or(QList<KRActivityBaseInfoPtr>()))
        ids.append(activity->activityID);
    return ids;
}

// Sets the sign time on outings already stored. With 5 stored and 8 not, the entries {5, 0}, {8,
// t} and {5, t} change row 5 once, through the last. Entries for unknown outings are dropped, so
// save the outings first.
bool KRActivityDataBaseManager::saveActivitysWithActivitySignTimeArray(const QVariantList &signTimes)
{
    // One lock and one save cover the whole batch, unlike saveActivityArray, which saves outing by
    // outing.
    auto lock = lockStore();
    for (const QVariant &entry : signTimes) {
        const QVariantMap times = entry.toMap();
        const qint64 activityId = longLongValueForKey(times, QStringLiteral("outingId"));
        if (activityId == 0)
            continue;
        const ManagedObjectPtr row = dataBaseActivityInfoWithID(activityId);
        const qint64 signTime = longLongValueForKey(times, QStringLiteral("signTime"));
        // Written as UTC, like the other dates that go through dateValue. A time of 0 is taken as
        // "none" and leaves the earlier value alone.
        if (row && signTime != 0)
            put(row, "signTime", activityTimeFromMilliseconds(signTime).toUTC());
    }
    return save();
}

// Makes the stored rows matching the predicate agree with the given list. With 1, 2 and 3 stored
// and 2, 3 and 4 given, 1 loses its role, 2 and 3 are updated and 4 is added. The list must be
// complete: a single page would strip the role from everything on the other pages, and an empty
// list strips it from all.
bool KRActivityDataBaseManager::reconcile(const Predicate &stored, const QList<KRActivityBaseInfoPtr> &activities)
{
    QSet<qint64> listed;
    for (const auto &activity : activities) {
        if (activity)
            listed.insert(activity->activityID);
    }
    // The matches are collected before the loop changes any role, so rows dropping out of the
    // predicate do not disturb the walk.
    for (const auto &local : getActivitysWithMyRoleWithPredicate(stored, kAll, QString(), true).value_or(QList<KRActivityBaseInfoPtr>())) {
        if (!listed.contains(local->activityID)) {
            // The row stays: it only leaves the list its role put it in.
            local->myRole = KRActivityRoleNone;
            // The role was changed on the shared model, so whoever holds that object sees it at
            // once; this call carries it into the row.
            saveActivityInfoToDatabase(local);
        }
    }
    return saveActivityArray(activities);
}

// Joined roles alone are compared, so outings the user published are not stripped for being absent
// from this list.
bool KRActivityDataBaseManager::refreshLocalJointedActivityDataWithJointedActivitys(const QList<KRActivityBaseInfoPtr> &activities)
{
    return reconcile(joinedPredicate(), activities);
}

// The counterpart for published outings: rows with a joined role are not compared and keep it.
bool KRActivityDataBaseManager::refreshLocalPublishActivityDataWithPublishedActivity(const QList<KRActivityBaseInfoPtr> &activities)
{
    return reconcile(createdPredicate(), activities);
}

// ---- member manager

KRActivityMemberDataManager::KRActivityMemberDataManager() { KRActivityDataBaseManager::declareEntities(); }

std::optional<platform::FetchRequest> KRActivityMemberDataManager::fetchRequest()
{
    return fetchRequestWithEntityName(DBKRActivityMemberInfo::kEntity);
}

// Null stands for both a failed fetch and an unknown user; the failure is also logged.
ManagedObjectPtr KRActivityMemberDataManager::dataBaseActivityMemberInfoWithID(qint64 userId)
{
    auto request = fetchRequest();
    if (!request)
        return nullptr;
    request->setPredicate(Predicate::equal(QStringLiteral("userId"), userId));
    auto lock = lockStore();
    QString error;
    const auto found = context()->executeFetchRequest(*request, &error);
    if (!found) {
        qCWarning(lcOutingStore).noquote() << error;
        return nullptr;
    }
    return found->isEmpty() ? nullptr : found->last();
}

// There is one row per user, not per user and outing: saving user 42 for outing 5 and then for
// outing 9 leaves a single row with activityID 9.
bool KRActivityMemberDataManager::saveActivityMemberInfo(const KRActivityMemberBriefInfoPtr &member)
{
    if (!member || !context() || !isStoreAvailable())
        return false;
    auto lock = lockStore();
    ManagedObjectPtr row = dataBaseActivityMemberInfoWithID(member->uid);
    if (!row)
        row = context()->insertNewObject(DBKRActivityMemberInfo::kEntity);
    if (!row)
        return false;
    DBKRActivityMemberInfo::setActivityMemberInfo(row, *member);
    if (!save())
        return false;
    // The cache holds full members. After a brief save the old entry would be out of date, so it
    // is dropped and the next read decodes the row, with the new brief fields next to the full
    // ones kept from before.
    if (auto full = std::dynamic_pointer_cast<KRActivityMemberInfo>(member))
        cacheObject<KRActivityMemberInfo>(full, row);
    else
        removeChaceForManagedObject(row);
    return true;
}

// A member decoded here is neither cached nor attached to the row, so until a full member is saved
// each call gives a separate object.
KRActivityMemberInfoPtr KRActivityMemberDataManager::acvityFromDbData(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    if (auto cached = cachedObjectForManagedObject<KRActivityMemberInfo>(row))
        return cached;
    return DBKRActivityMemberInfo::activityMemberInfo(row);
}

// The id is a user id here, despite the method's name; a user without a row counts as removed.
bool KRActivityMemberDataManager::removeActivityWith(qint64 userId)
{
    auto lock = lockStore();
    const ManagedObjectPtr row = dataBaseActivityMemberInfoWithID(userId);
    if (!row)
        return true;
    removeChaceForManagedObject(row);
    context()->deleteObject(row);
    return save();
}
