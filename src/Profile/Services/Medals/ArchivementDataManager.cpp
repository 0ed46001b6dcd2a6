/*
 * Stores medal records as rows of one entity and reads them back as shared ArchivementInfo
 * objects. Queries build a predicate from the medal_rows helpers, run it through countMatching()
 * or rowsMatching(), and convert rows with archivement(). Saving goes the other way: it finds or
 * inserts a row, copies the record into it with setArchivement(), saves, and then notes the row's
 * id in the record. Each row also carries its record as a model object, so repeated reads of a row
 * can share one instance.
 */
#include "Profile/Services/Medals/ArchivementDataManager.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcMedalStore, "pendari.profile.medals.store")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;
using platform::SortDescriptor;

namespace medal_rows {

const QString kMedalEntity = QString::fromLatin1(ArchivementDataManager::kEntityName);
const QString kMedalArchiveID = QStringLiteral("archiveID");
const QString kMedalDesc = QStringLiteral("desc");
const QString kMedalGroupID = QStringLiteral("groupID");
const QString kMedalGroupName = QStringLiteral("groupName");
const QString kMedalName = QStringLiteral("name");
const QString kMedalPicId = QStringLiteral("picId");
const QString kMedalStatus = QStringLiteral("status");
const QString kMedalTime = QStringLiteral("time");
const QString kMedalGroupNum = QStringLiteral("groupNum");
const QString kMedalUserId = QStringLiteral("userId");
const QString kMedalPer = QStringLiteral("per");
const QString kMedalActionUrl = QStringLiteral("actionUrl");
const QString kMedalDegree = QStringLiteral("degreeOfDifficulty");
const QString kMedalSortNum = QStringLiteral("sortNum");
const QString kMedalIlluminePicId = QStringLiteral("illuminePicId");

// Medal id breaks ties, which keeps the order stable between fetches: sortNum/id pairs 2/5, 1/9,
// 2/3 come out as 1/9, 2/3, 2/5.
const QList<SortDescriptor> kMedalBySortThenId = {{kMedalSortNum, true}, {kMedalArchiveID, true}};

Predicate medalOfUser(qint64 userId)
{
    return Predicate::equal(kMedalUserId, userId);
}

Predicate medalOfGroup(qint64 groupNum, qint64 userId)
{
    // Groups are matched by groupNum. The groupID column is stored and read back, but no query
    // here uses it. The user condition is needed because rows of several users share the entity.
    return Predicate::equal(kMedalGroupNum, groupNum) && medalOfUser(userId);
}

Predicate medalLighted()
{
    return Predicate::equal(kMedalStatus, ArchivementStatus::kLighted);
}

} // namespace medal_rows

using namespace medal_rows;

ArchivementDataManager::ArchivementDataManager()
{
    declareEntity();
}

void ArchivementDataManager::declareEntity()
{
    // Every constructed manager calls this, and callers may also call it directly; the flag makes
    // the declaration happen once per process, also when threads race.
    static std::once_flag once;
    std::call_once(once, [] {
        // Each entry gives the column's name, type, default value and a flag. The flag is true for
        // the four columns that the predicates in this file compare: archiveID, status, groupNum
        // and userId. A new column also has to be added to setArchivement() and archivement(), or
        // it will not survive a save and reload.
        DataBaseManager::declareEntity(UserStore, {kMedalEntity,
                                                   {{kMedalArchiveID, AttributeType::Integer, 0, true},
                                                    {kMedalDesc, AttributeType::String, {}, false},
                                                    {kMedalGroupID, AttributeType::Integer, 0, false},
                                                    {kMedalGroupName, AttributeType::String, {}, false},
                                                    {kMedalName, AttributeType::String, {}, false},
                                                    {kMedalPicId, AttributeType::Integer, 0, false},
                                                    {kMedalStatus, AttributeType::Integer, 0, true},
                                                    {kMedalTime, AttributeType::Date, {}, false},
                                                    {kMedalGroupNum, AttributeType::Integer, 0, true},
                                                    {kMedalUserId, AttributeType::Integer, 0, true},
                                                    {kMedalPer, AttributeType::Double, 0.0, false},
                                                    {kMedalActionUrl, AttributeType::String, {}, false},
                                                    {kMedalDegree, AttributeType::Double, 0.0, false},
                                                    {kMedalSortNum, AttributeType::Integer, 0, false},
                                                    {kMedalIlluminePicId, AttributeType::Integer, 0, false}}});
    });
}

FetchRequest ArchivementDataManager::fetchRequest() const
{
    return FetchRequest(kMedalEntity);
}

qint64 ArchivementDataManager::countMatching(const Predicate &predicate)
{
    if (!context())
        return 0;
    FetchRequest request = fetchRequest();
    request.setPredicate(predicate);
    QString error;
    const std::optional<qint64> count = context()->countForFetchRequest(request, &error);
    // An empty optional means the fetch failed, whereas a count of 0 is a valid answer. Both reach
    // the caller as 0; only the log tells them apart.
    if (!count) {
        qCWarning(lcMedalStore).noquote() << error;
        return 0;
    }
    return *count;
}

QList<ManagedObjectPtr> ArchivementDataManager::rowsMatching(const Predicate &predicate,
                                                             const QList<SortDescriptor> &sorts)
{
    if (!context())
        return {};
    FetchRequest request = fetchRequest();
    request.setPredicate(predicate);
    request.setSortDescriptors(sorts);
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    // As in countMatching(), a failure is logged and then looks like an empty result to the
    // caller.
    if (!rows) {
        qCWarning(lcMedalStore).noquote() << error;
        return {};
    }
    return *rows;
}

ArchivementInfoPtr ArchivementDataManager::archivemnetWithId(qint64 archiveId, qint64 userId)
{
    // archivement() passes null through, so a medal without a row gives a null record.
    return archivement(dbArchivementInfoWithArchiveId(archiveId, userId));
}

qint64 ArchivementDataManager::countOfArchivementWithGroupNum(qint64 groupNum, qint64 userId)
{
    return countMatching(medalOfGroup(groupNum, userId));
}

qint64 ArchivementDataManager::countOfLightedArchivementWithGroupNum(qint64 groupNum, qint64 userId)
{
    return countMatching(medalLighted() && medalOfGroup(groupNum, userId));
}

QList<ArchivementInfoPtr> ArchivementDataManager::archivementsSortByArchiveSortNumWithGroupNum(qint64 groupNum,
                                                                                              qint64 userId)
{
    return archivementSortBySortNumAndArchivementIdWithPredicate(medalOfGroup(groupNum, userId));
}

QList<ArchivementInfoPtr> ArchivementDataManager::archivementsLightedSortByArchiveSortNumWithGroupNum(qint64 groupNum,
                                                                                                     qint64 userId)
{
    return archivementSortBySortNumAndArchivementIdWithPredicate(medalLighted() && medalOfGroup(groupNum, userId));
}

QList<ArchivementInfoPtr>
ArchivementDataManager::archivementSortBySortNumAndArchivementIdWithPredicate(const Predicate &predicate)
{
    QList<ArchivementInfoPtr> records;
    for (const ManagedObjectPtr &row : rowsMatching(predicate, kMedalBySortThenId))
        records.append(archivement(row));
    return records;
}

qint64 ArchivementDataManager::countOfLightedArchivmentUserId(qint64 userId)
{
    return countMatching(medalLighted() && medalOfUser(userId));
}

QList<ArchivementInfoPtr> ArchivementDataManager::lightedSortedByTimeArchivementUserId(qint64 userId)
{
    QList<ArchivementInfoPtr> records;
    // Time is the only sort key, so medals lighted at the same moment have no defined order among
    // themselves.
    for (const ManagedObjectPtr &row : rowsMatching(medalLighted() && medalOfUser(userId), {{kMedalTime, false}}))
        records.append(archivement(row));
    return records;
}

ManagedObjectPtr ArchivementDataManager::dbArchivementInfoWithArchiveId(qint64 archiveId, qint64 userId)
{
    return filtOutOnlyEntityInResultList(rowsMatching(Predicate::equal(kMedalArchiveID, archiveId) && medalOfUser(userId), {}));
}

ManagedObjectPtr ArchivementDataManager::dbArchivementInfoWithArchivementInfo(const ArchivementInfoPtr &record,
                                                                             bool createIfNotExist)
{
    if (!record || !context())
        return nullptr;
    // The medal id and user id are tried first, so a record built afresh from a reply, with no
    // storeID, still updates the existing row instead of adding a second one.
    if (ManagedObjectPtr row = dbArchivementInfoWithArchiveId(record->archiveID, record->userId))
        return row;
    // This catches a record whose ids changed after it was saved. If it was stored as medal 7 and
    // now says 8, no row matches 8, but storeID still leads to the old row, and saveArchivement()
    // rewrites that row as 8.
    if (!record->storeID.isNull()) {
        // A row already marked deleted is passed over, since values written to it would be lost
        // with it.
        if (ManagedObjectPtr row = context()->existingObjectWithID(record->storeID); row && !row->isDeleted())
            return row;
    }
    // A new row is still blank here; the caller has to fill it and save.
    return createIfNotExist ? context()->insertNewObject(kMedalEntity) : nullptr;
}

bool ArchivementDataManager::saveArchivement(const ArchivementInfoPtr &record)
{
    if (!record)
        return false;
    // Held until the method returns, so the lookup, a possible insert and the save are covered as
    // one step. Taking it later would let two savers both miss the row and insert it twice.
    const auto lock = lockStore();
    const ManagedObjectPtr row = dbArchivementInfoWithArchivementInfo(record, true);
    if (!row)
        return false;
    setArchivement(row, record);
    if (!save())
        return false;
    // Set only after a successful save, so a failed one leaves the record's earlier storeID as it
    // was.
    record->storeID = row->objectID();
    return true;
}

bool ArchivementDataManager::deleteArchiveMentNotContainedByArchiveIds(const QList<qint64> &archiveIds, qint64 userId)
{
    if (!context())
        return false;
    QVariantList ids;
    ids.reserve(archiveIds.size());
    for (qint64 id : archiveIds)
        ids.append(id);
    // Despite its name, this matches the rows to delete. With ids 3 and 5 listed and rows 3, 4 and
    // 5 stored, only 4 matches. An empty list matches all rows of the user, so passing one clears
    // that user's medals.
    const Predicate kept = ids.isEmpty() ? medalOfUser(userId) : !Predicate::in(kMedalArchiveID, ids) && medalOfUser(userId);
    for (const ManagedObjectPtr &row : rowsMatching(kept, {}))
        context()->deleteObject(row);
    return save();
}

// Copies every stored field but does not save, and leaves storeID to saveArchivement(). A null row
// or record is ignored.
void ArchivementDataManager::setArchivement(const ManagedObjectPtr &row, const ArchivementInfoPtr &record)
{
    if (!row || !record)
        return;
    row->setValue(kMedalArchiveID, record->archiveID);
    row->setValue(kMedalDesc, record->desc);
    row->setValue(kMedalGroupID, record->groupID);
    row->setValue(kMedalGroupName, record->groupName);
    row->setValue(kMedalName, record->name);
    row->setValue(kMedalPicId, record->picId);
    row->setValue(kMedalStatus, record->status);
    row->setValue(kMedalTime, record->time);
    row->setValue(kMedalGroupNum, record->groupNum);
    row->setValue(kMedalUserId, record->userId);
    // Single precision, as the server's numbers are kept.
    row->setValue(kMedalPer, double(float(record->per)));
    row->setValue(kMedalActionUrl, record->actionUrl);
    // Rounding through float changes most fractions slightly: 0.1 is stored as about 0.1000000015.
    row->setValue(kMedalDegree, double(float(record->degreeOfDifficulty)));
    row->setValue(kMedalSortNum, record->sortNum);
    row->setValue(kMedalIlluminePicId, record->illuminePicId);
    // From here on archivement() returns this very record while the row holds it, including its
    // unrounded doubles. Changes the caller makes to the record later are therefore visible to
    // other readers before they are saved.
    row->setModelObject(record);
}

ArchivementInfoPtr ArchivementDataManager::archivement(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    // The cast checks nothing at run time, so only ArchivementInfo objects may be attached to rows
    // of this entity.
    if (auto kept = std::static_pointer_cast<ArchivementInfo>(row->modelObject()))
        return kept;
    auto record = std::make_shared<ArchivementInfo>();
    record->archiveID = row->value(kMedalArchiveID).toLongLong();
    record->desc = row->value(kMedalDesc).toString();
    record->groupID = row->value(kMedalGroupID).toLongLong();
    record->groupName = row->value(kMedalGroupName).toString();
    record->name = row->value(kMedalName).toString();
    record->picId = row->value(kMedalPicId).toLongLong();
    record->status = row->value(kMedalStatus).toLongLong();
    record->time = row->value(kMedalTime).toDateTime();
    record->groupNum = row->value(kMedalGroupNum).toLongLong();
    record->userId = row->value(kMedalUserId).toLongLong();
    record->per = row->value(kMedalPer).toDouble();
    record->actionUrl = row->value(kMedalActionUrl).toString();
    record->degreeOfDifficulty = row->value(kMedalDegree).toDouble();
    record->sortNum = row->value(kMedalSortNum).toLongLong();
    record->illuminePicId = row->value(kMedalIlluminePicId).toLongLong();
    record->storeID = row->objectID();
    // Attached so that the next read of this row object returns the same record instead of
    // building another copy.
    row->setModelObject(record);
    return record;
}
