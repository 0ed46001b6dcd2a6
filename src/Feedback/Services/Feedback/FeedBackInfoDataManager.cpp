/*
 * Keeps feedback records in the user's database and answers how often they name a given file. A
 * save looks for the row by server id, then by the row id the record remembers, and inserts one
 * only if both fail; the record is then attached to the row and cached. Reads try the cached model
 * first, then the model attached to the row, and only then build one from the columns, so holders
 * of the same row normally share one object. Rows are fetched and saved under the store lock.
 */
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Core/Files/FileReferenceRegistry.h"

#include <tuple>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcFeedbackStore, "pendari.support.feedback.store")

using platform::AttributeType;
using platform::column;
using platform::EntityDescription;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

const QString kFeedbackCreatTimeKey = QStringLiteral("creatTime");

void feedbackStorePut(const ManagedObjectPtr &row, const char *key, const QVariant &value)
{
    row->setValue(QLatin1String(key), value);
}

qint64 feedbackStoreLong(const ManagedObjectPtr &row, const char *key)
{
    return row->value(QLatin1String(key)).toLongLong();
}

// Nothing stored and an archive that cannot be read both give no value, which the two readers
// below turn into an empty list.
std::optional<QVariantList> feedbackStoreArchive(const ManagedObjectPtr &row, const char *key)
{
    const QByteArray bytes = row->value(QLatin1String(key)).toByteArray();
    if (bytes.isEmpty())
        return std::nullopt;
    const auto root = platform::KeyedArchiver::unarchive(bytes);
    if (!root)
        return std::nullopt;
    return root->toList();
}

QStringList feedbackStoredPicIDs(const ManagedObjectPtr &row)
{
    QStringList ids;
    if (const auto stored = feedbackStoreArchive(row, "picIDs")) {
        for (const QVariant &id : *stored)
            ids.append(id.toString());
    }
    return ids;
}

QList<KorvaFileDtoPtr> feedbackStoredFiles(const ManagedObjectPtr &row)
{
    QList<KorvaFileDtoPtr> files;
    if (const auto stored = feedbackStoreArchive(row, "unSubmitFiles")) {
        for (const QVariant &entry : *stored) {
            if (auto dto = std::dynamic_pointer_cast<KorvaFileDto>(KorvaFileInfo::fromArchive(entry)))
                files.append(dto);
        }
    }
    return files;
}

} // namespace

// ---- row

EntityDescription DBFeedBackInfo::entity()
{
    using T = AttributeType;
    // The columns passed with true are the ones queries here filter or sort by: feedBackID,
    // uploadStatus and creatTime. The names must match the keys used in setFeedbackInfo and
    // feedbackInfo. The two binary columns hold keyed archives of lists.
    return {kEntity,
            {column("userID", T::Integer), column("feedBackID", T::Integer, true), column("errorTime", T::Integer),
             column("bugType", T::Integer), column("msgType", T::Integer), column("reportType", T::Integer),
             column("uploadStatus", T::Integer, true), column("content", T::String), column("creatTime", T::Date, true),
             column("picIDs", T::Binary), column("unSubmitFiles", T::Binary)}};
}

// Copies the model into the row, but an empty picture list means "not given" rather than "none". A
// row holding ids 12 and 15, saved from a model without ids, keeps them, and the model comes back
// with both. So this call can change the model, and saving an empty list does not clear stored
// pictures.
void DBFeedBackInfo::setFeedbackInfo(const ManagedObjectPtr &row, const FeedBackInfoPtr &info)
{
    if (!row || !info)
        return;
    feedbackStorePut(row, "userID", info->userID);
    feedbackStorePut(row, "feedBackID", info->feedBackID);
    feedbackStorePut(row, "errorTime", info->errorTime);
    feedbackStorePut(row, "bugType", info->bugType);
    feedbackStorePut(row, "msgType", info->msgType);
    feedbackStorePut(row, "reportType", info->reportType);
    feedbackStorePut(row, "content", info->content);
    // An invalid time is stored as null, which feedbackInfo reads back as an invalid QDateTime.
    feedbackStorePut(row, "creatTime", info->creatTime.isValid() ? QVariant(info->creatTime.toUTC()) : QVariant());
    feedbackStorePut(row, "uploadStatus", info->uploadStatus);
    if (!info->picIDs.isEmpty())
        feedbackStorePut(row, "picIDs", platform::KeyedArchiver::archivedData(QVariant(info->picIDs)));
    else
        info->picIDs = feedbackStoredPicIDs(row); // the stored ids stay, and the model says so
    if (!info->unSubmitFiles.isEmpty()) {
        QVariantList files;
        for (const KorvaFileDtoPtr &file : std::as_const(info->unSubmitFiles)) {
            if (file)
                files.append(file->encode());
        }
        feedbackStorePut(row, "unSubmitFiles", platform::KeyedArchiver::archivedData(files));
    } else {
        info->unSubmitFiles = feedbackStoredFiles(row);
    }
    row->setModelObject(info);
}

FeedBackInfoPtr DBFeedBackInfo::feedbackInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    // Handing out the attached model keeps changes that are not saved yet; a second copy would
    // miss them. The cast is unchecked, so nothing but a FeedBackInfo may be attached to these
    // rows.
    if (auto live = std::static_pointer_cast<FeedBackInfo>(row->modelObject()))
        return live;
    auto info = std::make_shared<FeedBackInfo>();
    info->userID = feedbackStoreLong(row, "userID");
    info->feedBackID = feedbackStoreLong(row, "feedBackID");
    info->errorTime = qint32(feedbackStoreLong(row, "errorTime"));
    info->bugType = qint32(feedbackStoreLong(row, "bugType"));
    info->msgType = qint32(feedbackStoreLong(row, "msgType"));
    info->reportType = qint32(feedbackStoreLong(row, "reportType"));
    info->content = row->value(QStringLiteral("content")).toString();
    const QVariant created = row->value(kFeedbackCreatTimeKey);
    info->creatTime = created.isNull() ? QDateTime() : created.toDateTime().toUTC();
    info->uploadStatus = qint32(feedbackStoreLong(row, "uploadStatus"));
    info->picIDs = feedbackStoredPicIDs(row);
    info->unSubmitFiles = feedbackStoredFiles(row);
    info->setStoreID(row->objectID());
    row->setModelObject(info);
    return info;
}

// ---- manager

void FeedBackInfoDataManager::declareEntities()
{
    static std::once_flag once;
    std::call_once(once, [] { DataBaseManager::declareEntity(UserStore, DBFeedBackInfo::entity()); });
}

FeedBackInfoDataManager::FeedBackInfoDataManager()
{
    declareEntities();
    // The feedback pictures count for every file deletion, whichever store deletes.
    FileReferenceRegistry::setCheck(QStringLiteral("feedback"), &FeedBackInfoDataManager::picturesNamingFile);
}

// Counts how often stored records name the file; no value means the store could not be asked,
// which a caller must not take for 0. It counts mentions, not records: a record naming the file in
// both picIDs and unSubmitFiles adds two.
std::optional<qint64> FeedBackInfoDataManager::picturesNamingFile(const FileReferenceRegistry::File &wanted)
{
    const auto store = manager();
    auto request = store && store->isStoreAvailable() ? store->fetchRequest() : std::nullopt;
    if (!request)
        return std::nullopt;
    QList<FeedBackInfoPtr> records;
    {
        // The lock covers the fetch and the building of models; the comparison afterwards works on
        // the shared pointers collected here.
        auto lock = store->lockStore();
        const auto rows = store->context()->executeFetchRequest(*request);
        if (!rows)
            return std::nullopt; // unread is not unnamed
        for (const ManagedObjectPtr &row : *rows) {
            FeedBackInfoPtr info = cachedObjectForManagedObject<FeedBackInfo>(row);
            if (!info)
                info = DBFeedBackInfo::feedbackInfo(row);
            if (info)
                records.append(info);
        }
    }
    qint64 count = 0;
    for (const FeedBackInfoPtr &info : std::as_const(records)) {
        for (const QString &id : info->picIDs) {
            if (FileReferenceRegistry::sameFile(wanted, {id.toLongLong(), 0, QString()}))
                ++count;
        }
        for (const KorvaFileDtoPtr &file : info->unSubmitFiles) {
            if (file && FileReferenceRegistry::sameFile(wanted, {file->fileID(), file->fileType(), file->filePath()}))
                ++count;
        }
    }
    return count;
}

std::optional<platform::FetchRequest> FeedBackInfoDataManager::fetchRequest()
{
    return fetchRequestWithEntityName(DBFeedBackInfo::kEntity);
}

// 0 can mean an empty table, an unavailable store or a failed count.
qint64 FeedBackInfoDataManager::countOfeedBackInfo()
{
    auto request = fetchRequest();
    if (!request || !context())
        return 0;
    auto lock = lockStore();
    return context()->countForFetchRequest(*request).value_or(0);
}

ManagedObjectPtr FeedBackInfoDataManager::dbFeedbackInfoWithFeedbackInfoID(qint64 feedBackID)
{
    // Records the server has not accepted share the id 0, so a search for it could return another
    // message's row.
    if (feedBackID == 0)
        return nullptr;
    auto request = fetchRequest();
    if (!request || !context())
        return nullptr;
    request->setPredicate(Predicate::equal(QStringLiteral("feedBackID"), feedBackID));
    auto lock = lockStore();
    const auto found = context()->executeFetchRequest(*request);
    return found ? filtOutOnlyEntityInResultList(*found) : nullptr;
}

// Finds the row by the store id the record got from an earlier save. It takes no lock itself, so
// the caller must hold the store lock, as saveFeedBackInfo does.
ManagedObjectPtr FeedBackInfoDataManager::dbFeedbackInfoWithFeedbackInfo(const FeedBackInfoPtr &info, bool createIfNotExist)
{
    if (!info || !context())
        return nullptr;
    ManagedObjectPtr row;
    if (!info->storeID().isNull())
        row = context()->existingObjectWithID(info->storeID());
    if (row && row->entityName() != DBFeedBackInfo::kEntity)
        row = nullptr;
    if (!row && createIfNotExist)
        row = context()->insertNewObject(DBFeedBackInfo::kEntity);
    return row;
}

// A message written here starts with feedBackID 0 and no store id, so its first save inserts a
// row. Once the server gives it id 77, the search for 77 finds nothing, but the store id still
// leads to that row, which is updated. A history entry with id 77 read later has no store id and
// finds the row by 77. In both cases no second row is added.
bool FeedBackInfoDataManager::saveFeedBackInfo(const FeedBackInfoPtr &info)
{
    if (!info || !context())
        return false;
    // Held from the search to the save, so two threads saving the same message cannot both insert
    // a row. The search locks again inside, so the lock must allow nesting on one thread.
    auto lock = lockStore();
    ManagedObjectPtr row = dbFeedbackInfoWithFeedbackInfoID(info->feedBackID);
    if (!row)
        row = dbFeedbackInfoWithFeedbackInfo(info, true);
    if (!row)
        return false;
    DBFeedBackInfo::setFeedbackInfo(row, info);
    if (!save()) {
        // The row's id is still a temporary one of this manager's context: the record keeps
        // the row it had, so the next save finds that row again instead of adding one.
        qCWarning(lcFeedbackStore) << "a feedback record was not saved";
        return false;
    }
    info->setStoreID(row->objectID());
    // Readers get the model saved last for the row, so a submission's status shows where the
    // record is listed.
    cacheObject<FeedBackInfo>(info, row);
    return true;
}

// Without a status, records of every status are returned. The status is compared in the stored
// row, while the object returned may be the shared one, whose status a holder may have changed
// since. No store and no match both give an empty list.
QList<FeedBackInfoPtr> FeedBackInfoDataManager::recordsInRange(const std::optional<qint32> &status, StoreRange range)
{
    auto request = fetchRequest();
    if (!request || !context())
        return {};
    if (status)
        request->setPredicate(Predicate::equal(QStringLiteral("uploadStatus"), *status));
    auto lock = lockStore();
    QList<FeedBackInfoPtr> records;
    for (const ManagedObjectPtr &row : resultWithFetchRequest(*request, range, kFeedbackCreatTimeKey, false)) {
        FeedBackInfoPtr info = cachedObjectForManagedObject<FeedBackInfo>(row);
        if (!info)
            info = DBFeedBackInfo::feedbackInfo(row);
        if (info)
            records.append(info);
    }
    return records;
}

QList<FeedBackInfoPtr> FeedBackInfoDataManager::feedbackInfosSortByCreatTimeInRange(StoreRange range)
{
    return recordsInRange(std::nullopt, range);
}

QList<FeedBackInfoPtr> FeedBackInfoDataManager::waitSubmitFeedInfoSortByCreatTimeInRange(StoreRange range)
{
    return recordsInRange(FeedBackUploadWaiting, range);
}

QList<FeedBackInfoPtr> FeedBackInfoDataManager::uploadingSubmitFeedInfoSortByCreatTimeInRange(StoreRange range)
{
    return recordsInRange(FeedBackUploadUploading, range);
}

// Marks the records still waiting or uploading as failed; when it finds none, it returns true.
bool FeedBackInfoDataManager::resetWaitOrUpdatingData()
{
    QList<FeedBackInfoPtr> unfinished = waitSubmitFeedInfoSortByCreatTimeInRange(kAll);
    unfinished += uploadingSubmitFeedInfoSortByCreatTimeInRange(kAll);
    bool stored = true;
    for (const FeedBackInfoPtr &info : std::as_const(unfinished)) {
        info->uploadStatus = FeedBackUploadFailed;
        // The save comes first in the expression, so one failure does not stop the rest: if the
        // second of three fails, stored stays false from there on and the third is still
        // attempted.
        stored = saveFeedBackInfo(info) && stored;
    }
    if (!unfinished.isEmpty())
        qCInfo(lcFeedbackStore) << unfinished.size() << "unfinished feedback records marked failed," << (stored ? "stored" : "not all stored");
    return stored;
}
