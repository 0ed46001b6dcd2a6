/*
 * Keeps interest points in the shared store: it adds, finds, changes, moves and deletes their rows
 * and lets go of the attachment files of deleted ones. Rows reach callers as points through
 * getInterestPointDataByKDInterestedPoint(), which reuses the object cached for a row, so a change
 * has to reach both the row and its cached point. Methods that write take the store lock, change
 * the rows and save. Adding and deleting post their notifications only after a successful save,
 * and deleteRows() removes files only then. Several methods call each other with the lock held, so
 * the same thread must be able to take it again.
 */
#include "Points/Services/Store/KDInterestedPointManager.h"

#include "Core/Network/NetworkSession.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/FileReferenceRegistry.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPointStore, "pendari.points.store")

using platform::ManagedObjectPtr;
using platform::NotificationCenter;
using platform::ObjectId;
using platform::Predicate;

namespace {

const QString kEntity = QString::fromLatin1(InterestedPoint::kEntityName);
const QString kLocalId = QStringLiteral("interestPointID");

struct SharedPointStore
{
    // manager() hands out shared ownership, so this holder keeps the object alive while
    // sharedManager() gives out a plain reference to it.
    std::shared_ptr<KDInterestedPointManager> manager = KDInterestedPointManager::manager();
};

// Case and diacritics folded away, for name searches.
QString folded(const QString &text)
{
    // Form D splits an accented letter into its base and a mark, and the loop drops the mark, so
    // "Café" becomes "cafe". A letter that has no such split, like "ø", stays as it is.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toCaseFolded();
}

QVariantList idList(const QList<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return list;
}

} // namespace

KDInterestedPointManager::KDInterestedPointManager()
{
    InterestedPoint::declareEntity();
    // The points' attachments count for every file deletion, whichever store deletes.
    FileReferenceRegistry::setCheck(QStringLiteral("points"), &KDInterestedPointManager::pointsNamingFile);
}

// Counts the attachment records that name the wanted file, so a row naming it twice adds two. No
// value means that the count could not be made, which the caller must keep apart from 0, the
// answer that no point names the file.
std::optional<qint64> KDInterestedPointManager::pointsNamingFile(const FileReferenceRegistry::File &wanted)
{
    const auto store = manager();
    auto request = store && store->isStoreAvailable() ? store->fetchRequestWithEntityName(kEntity) : std::nullopt;
    if (!request)
        return std::nullopt;
    auto lock = store->lockStore();
    const auto rows = store->context()->executeFetchRequest(*request);
    if (!rows)
        return std::nullopt; // unread is not unnamed
    qint64 count = 0;
    for (const ManagedObjectPtr &row : *rows) {
        // Taken from the rows and not from cached points, whose attachments may differ from what
        // is stored.
        for (const KorvaFileInfoPtr &file : InterestedPoint(row).attachments()) {
            if (file && FileReferenceRegistry::sameFile(wanted, {file->fileID(), file->fileType(), file->filePath()}))
                ++count;
        }
    }
    return count;
}

KDInterestedPointManager &KDInterestedPointManager::sharedManager()
{
    return *platform::Shared<SharedPointStore>::instance().manager;
}

// The deleter does nothing because SharedPointStore owns the manager. The returned pointer
// therefore neither prolongs nor ends the manager's life.
std::shared_ptr<KDInterestedPointManager> KDInterestedPointManager::sharedStore()
{
    return std::shared_ptr<KDInterestedPointManager>(&sharedManager(), [](KDInterestedPointManager *) {});
}

// The common fetch for point rows. A request that cannot be made gives an empty list, which
// callers cannot tell from a search without a match.
QList<ManagedObjectPtr> KDInterestedPointManager::rows(const Predicate &predicate, const QString &sortKey, bool reverse,
                                                       StoreRange range)
{
    auto lock = lockStore();
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return {};
    request->setPredicate(predicate);
    return resultWithFetchRequest(*request, range, sortKey, reverse);
}

InterestPointList KDInterestedPointManager::pointsOf(const QList<ManagedObjectPtr> &records)
{
    InterestPointList points;
    for (const ManagedObjectPtr &row : records)
        if (InterestPointDataPtr point = getInterestPointDataByKDInterestedPoint(row))
            points.append(point);
    return points;
}

// ---- adding

qint64 KDInterestedPointManager::getMaxID()
{
    auto lock = lockStore();
    // Without a highest id the result is 0, so the first point added gets 1.
    return maxVlueForKeyPath(kLocalId, kEntity).value_or(0);
}

bool KDInterestedPointManager::addInterestPoint(const InterestPointDataPtr &point)
{
    return point && addInterestPoints({point});
}

// Adds all the points or none. The new ids, labels and creators are written into the caller's own
// objects while the rows are filled, so the old values are remembered and put back when an
// insertion or the save fails. Null entries are skipped, and an empty list still goes through the
// save and the notification.
bool KDInterestedPointManager::addInterestPoints(const InterestPointList &points)
{
    struct Before
    {
        InterestPointDataPtr point;
        qint64 id;
        QString folderId;
        qint64 createrId;
    };
    QList<Before> before;
    bool saved = true;
    {
        auto lock = lockStore();
        // The lock is held from here until after the save, so another addition cannot take the
        // same ids. With 7 as the highest id, three points get 8, 9 and 10.
        qint64 nextId = getMaxID();
        const QString first = points.isEmpty() || !points.first() ? QString() : points.first()->folderId();
        // The whole batch takes the label of its first point, or "1" when that point is null or
        // has no label; labels the later points carried are overwritten.
        const QString label = first.isEmpty() ? QStringLiteral("1") : first;
        QList<QPair<InterestPointDataPtr, ManagedObjectPtr>> added;
        for (const InterestPointDataPtr &point : points) {
            if (!point)
                continue;
            const ManagedObjectPtr record = context() ? context()->insertNewObject(kEntity) : nullptr;
            if (!record) {
                saved = false;
                break;
            }
            before.append({point, point->interestPointID(), point->folderId(), point->createrId()});
            point->setInterestPointID(++nextId);
            point->setFolderId(label);
            // A creator that is already set is kept; 0 counts as none and is replaced by the
            // current user.
            if (point->createrId() == 0)
                point->setCreaterId(NetworkSession::current().currentUserId());
            InterestedPoint row(record);
            // setFieldsFromPoint() leaves out the local id, the folder label and the creator, so
            // they are set beside it.
            row.setInterestPointID(point->interestPointID());
            row.setFieldsFromPoint(*point);
            row.setFolderId(label);
            row.setCreaterId(point->createrId());
            added.append({point, record});
        }
        if (saved) {
            saved = save(); // a refusal rolls back every row inserted here
        } else if (context()) {
            // Takes back the rows inserted before the failure. Points cached for the records it
            // returns are dropped too, so later reads are built from the rows again.
            for (const ManagedObjectPtr &record : context()->rollback())
                removeChaceForManagedObject(record);
        }
        if (saved) {
            for (const auto &[point, record] : added) {
                // Linked and cached only after the save, so a point whose row was refused gets
                // neither a store link nor a place in the cache.
                point->setDataBaseStoreUrl(record->objectID().uriRepresentation());
                cacheObject(point, record);
            }
        }
    }
    if (!saved) {
        qCWarning(lcPointStore) << "cannot add" << points.size() << "interest points";
        for (const Before &was : before) {
            was.point->setInterestPointID(was.id);
            was.point->setFolderId(was.folderId);
            was.point->setCreaterId(was.createrId);
        }
        return false;
    }
    // Posted after the block above has released its lock, so observers do not run under the lock
    // taken here.
    NotificationCenter::defaultCenter().post(PoiDidAddNote{points});
    return true;
}

// ---- reading

std::optional<platform::FetchRequest> KDInterestedPointManager::getFetchRequest()
{
    return fetchRequestWithEntityName(kEntity);
}

QList<ManagedObjectPtr> KDInterestedPointManager::getPointRowsInDB(const std::optional<Predicate> &predicate)
{
    return rows(predicate.value_or(Predicate()), kLocalId, true);
}

InterestPointList KDInterestedPointManager::getPointDataInDB(const std::optional<Predicate> &predicate)
{
    return pointsOf(getPointRowsInDB(predicate));
}

InterestPointList KDInterestedPointManager::getAllPoints() { return getPointDataInDB(std::nullopt); }

InterestPointDataPtr KDInterestedPointManager::getPointWithId(qint64 localId)
{
    const auto found = rows(Predicate::equal(kLocalId, localId), kLocalId, true, {0, 1});
    return found.isEmpty() ? nullptr : getInterestPointDataByKDInterestedPoint(found.first());
}

InterestPointDataPtr KDInterestedPointManager::getInterestPointWithRemoteId(qint64 serverId)
{
    const auto found = rows(Predicate::equal(QStringLiteral("upLoadId"), serverId), kLocalId, true, {0, 1});
    return found.isEmpty() ? nullptr : getInterestPointDataByKDInterestedPoint(found.first());
}

InterestPointDataPtr KDInterestedPointManager::getInterestPointKeptFromSharedId(qint64 serverId)
{
    // Zero and negative numbers count as no shared id; searching for one could match a point that
    // was never kept from a share.
    if (serverId <= 0)
        return nullptr;
    const auto found = rows(Predicate::equal(QStringLiteral("sharedPointId"), serverId), kLocalId, true, {0, 1});
    return found.isEmpty() ? nullptr : getInterestPointDataByKDInterestedPoint(found.first());
}

InterestPointDataPtr KDInterestedPointManager::getInterestPointDataFromURIRepresentation(const QString &uri)
{
    if (uri.isEmpty())
        return nullptr;
    const ObjectId id = ObjectId::fromUriRepresentation(uri);
    // A link to another table, such as a folder's, is turned away before the lookup.
    if (id.isNull() || id.entityName() != kEntity)
        return nullptr;
    auto lock = lockStore();
    const ManagedObjectPtr row = context() ? context()->existingObjectWithID(id) : nullptr;
    return row ? getInterestPointDataByKDInterestedPoint(row) : nullptr;
}

InterestPointDataPtr KDInterestedPointManager::getInterestPointDataByKDInterestedPoint(const ManagedObjectPtr &row)
{
    if (!row || row->entityName() != kEntity)
        return nullptr;
    // The cached object wins over the row, so callers asking for the same row share one point.
    // This is why the methods that change rows also update or drop the cached point: otherwise
    // readers would go on seeing the old values.
    if (InterestPointDataPtr cached = cachedObjectForManagedObject<InterestPointData>(row))
        return cached;
    InterestPointDataPtr point = InterestedPoint(row).makePoint();
    cacheObject(point, row);
    return point;
}

InterestPointList KDInterestedPointManager::getUnUploadPointsInRange(StoreRange range)
{
    // Matches points kept on the device after their deletion from the cloud as well as those never
    // uploaded, since only state 1 is excluded.
    const Predicate notSynced = !Predicate::equal(QStringLiteral("isUpToCloud"), InterestedPoint::kSynced);
    return pointsOf(rows(notSynced, QString(), true, range));
}

InterestPointList KDInterestedPointManager::getUnUploadPointsOfCreater(qint64 userId)
{
    // Narrower than getUnUploadPointsInRange(): only state 0 matches, so points kept locally after
    // a cloud deletion (2) are not listed.
    const Predicate mine = Predicate::equal(QStringLiteral("isUpToCloud"), InterestedPoint::kNotSynced)
                           && Predicate::equal(QStringLiteral("createrId"), userId);
    return pointsOf(rows(mine, QString(), true, {0, kWholeStore}));
}

// Points that are null or have no row are skipped without failing the call. The objects take the
// new creator only after the save, so a refusal leaves them as they were.
bool KDInterestedPointManager::assignCreater(const InterestPointList &points, qint64 userId)
{
    auto lock = lockStore();
    InterestPointList changed;
    for (const InterestPointDataPtr &point : points) {
        if (!point)
            continue;
        if (const ManagedObjectPtr row = rowOfPoint(*point)) {
            InterestedPoint(row).setCreaterId(userId);
            changed.append(point);
        }
    }
    if (!save())
        return false;
    for (const InterestPointDataPtr &point : changed)
        point->setCreaterId(userId);
    return true;
}

std::optional<InterestPointList> KDInterestedPointManager::interestPointsWithPredicate(const Predicate &predicate,
                                                                                      StoreRange range, bool sort)
{
    const InterestPointList points =
        pointsOf(rows(predicate, sort ? QStringLiteral("recordTime") : QString(), true, range));
    // An empty result comes back as no value, so a caller that gets a list can rely on at least
    // one point in it.
    if (points.isEmpty())
        return std::nullopt;
    return points;
}

InterestPointList KDInterestedPointManager::searchPointsWithKeyword(const QString &keyword, qint64 pointType)
{
    const Predicate byType = pointType == InterestPointData::kAllPointTypes
                                 ? Predicate()
                                 : Predicate::equal(QStringLiteral("pointType"), pointType);
    // The type narrows the fetch, but names are compared in memory because both sides must pass
    // through folded() first. An empty keyword is contained in every name, so it returns all
    // points of the type.
    const QString wanted = folded(keyword);
    InterestPointList found;
    for (const InterestPointDataPtr &point : getPointDataInDB(byType))
        if (folded(point->name()).contains(wanted))
            found.append(point);
    return found;
}

InterestPointList KDInterestedPointManager::getPointsWithFolderId(const QString &folderId)
{
    return getPointDataInDB(Predicate::equal(QStringLiteral("folderId"), folderId));
}

qint64 KDInterestedPointManager::getPointCountOfFolderId(const QString &folderId)
{
    auto lock = lockStore();
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request || !context())
        return 0;
    request->setPredicate(Predicate::equal(QStringLiteral("folderId"), folderId));
    // Counted by the store without building any points. A count that fails reads as 0, the same as
    // an empty folder.
    return context()->countForFetchRequest(*request).value_or(0);
}

qint64 KDInterestedPointManager::countOfAllPoints()
{
    auto lock = lockStore();
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request || !context())
        return 0;
    return context()->countForFetchRequest(*request).value_or(0);
}

InterestPointList KDInterestedPointManager::getCommonInterestPoint()
{
    // numCommonInterestPoint() counts with the same condition, so the two must change together or
    // the number will not match the list.
    return getPointDataInDB(Predicate::equal(QStringLiteral("showType"), 1));
}

qint64 KDInterestedPointManager::numCommonInterestPoint()
{
    auto lock = lockStore();
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request || !context())
        return 0;
    request->setPredicate(Predicate::equal(QStringLiteral("showType"), 1));
    return context()->countForFetchRequest(*request).value_or(0);
}

// ---- changing

ManagedObjectPtr KDInterestedPointManager::rowOfPoint(const InterestPointData &point)
{
    auto lock = lockStore();
    // The store link is tried first because it leads straight to the row. The local id is the
    // fallback for a point whose link is empty or whose linked row is gone; ids given out here
    // start at 1, so lower ones are not searched.
    const ObjectId id = ObjectId::fromUriRepresentation(point.dataBaseStoreUrl());
    if (!id.isNull() && id.entityName() == kEntity && context())
        if (ManagedObjectPtr row = context()->existingObjectWithID(id))
            return row;
    if (point.interestPointID() > 0) {
        const auto found = rows(Predicate::equal(kLocalId, point.interestPointID()), QString(), false, {0, 1});
        if (!found.isEmpty())
            return found.first();
    }
    return nullptr;
}

// Only changes an existing row: a point without one gives false and nothing is inserted.
bool KDInterestedPointManager::updateInterestPointData(const InterestPointDataPtr &point)
{
    if (!point)
        return false;
    auto lock = lockStore();
    const ManagedObjectPtr row = rowOfPoint(*point);
    if (!row)
        return false;
    InterestedPoint(row).setFieldsFromPoint(*point);
    point->setDataBaseStoreUrl(row->objectID().uriRepresentation());
    if (!save()) {
        qCWarning(lcPointStore) << "cannot save the interest point" << point->interestPointID();
        // The caller's point may be the cached one and now holds values the store refused.
        // Dropping the entry makes the next read build the point from the row.
        removeChaceForManagedObject(row);
        return false;
    }
    // The caller's object replaces whatever was cached for the row, so later reads return the
    // values just saved.
    cacheObject(point, row);
    return true;
}

bool KDInterestedPointManager::updateInterestPointLocationInfo(qint64 localId, const QString &locationInfo)
{
    auto lock = lockStore();
    // Collected while the rows are at hand, but changed only after the save, so a failure leaves
    // the cached points with their old address.
    QList<InterestPointDataPtr> cached;
    for (const ManagedObjectPtr &row : rows(Predicate::equal(kLocalId, localId), QString(), false)) {
        InterestedPoint(row).setLocationInfo(locationInfo);
        if (InterestPointDataPtr point = cachedObjectForManagedObject<InterestPointData>(row))
            cached.append(point);
    }
    // Without pending changes there is nothing to save, so an id that has no row ends as a
    // success.
    if (context() && context()->hasChanges() && !save()) {
        qCWarning(lcPointStore) << "cannot store the address of the interest point" << localId;
        return false;
    }
    for (const InterestPointDataPtr &point : cached)
        point->setLocationInfo(locationInfo);
    return true;
}

// ---- deleting

QList<FileReferenceRegistry::File> KDInterestedPointManager::attachmentsOf(const ManagedObjectPtr &row)
{
    QList<FileReferenceRegistry::File> files;
    if (!row || row->entityName() != kEntity)
        return files;
    // A record without a path names no file that could be removed, so it is left out.
    for (const KorvaFileInfoPtr &file : InterestedPoint(row).attachments())
        if (file && !file->filePath().isEmpty())
            files.append({file->fileID(), file->fileType(), file->filePath()});
    return files;
}

void KDInterestedPointManager::removeUnnamedFiles(const QList<FileReferenceRegistry::File> &files)
{
    // Called once the rows that named them are gone from the store, so every record still
    // counted is another one.
    for (const FileReferenceRegistry::File &file : files) {
        // A failure is only logged: the rows are already gone, so the deletion of the points
        // stands even if a file stays behind.
        if (FileReferenceRegistry::removeIfUnnamed(file) == FileReferenceRegistry::Removal::NotRemoved)
            qCWarning(lcPointStore) << "cannot remove an attachment of a deleted interest point";
    }
}

// Does nothing when the record leads to no local path; otherwise the file passes the same registry
// check as those of deleted points.
void KDInterestedPointManager::removeUnnamedFile(const KorvaFileInfo &file)
{
    const QString path = file.localExistFilePath();
    if (!path.isEmpty())
        removeUnnamedFiles({{file.fileID(), file.fileType(), path}});
}

void KDInterestedPointManager::postDeleted(const QList<qint64> &ids, const QString &storeId)
{
    // storeId is the link of the single row that was deleted, or empty when deleteByPointIds()
    // removed points by their ids.
    NotificationCenter::defaultCenter().post(PoiArrayDidDeleteNote{ids, storeId}, this);
}

// Deletes the rows with one save. Null records and rows of other tables are skipped. The ids are
// filled in before the save, so they are also there after a refusal, when deleteDbInterestPoint()
// logs them.
bool KDInterestedPointManager::deleteRows(const QList<ManagedObjectPtr> &records, QList<qint64> *ids)
{
    if (!context())
        return false;
    QList<FileReferenceRegistry::File> files;
    {
        auto lock = lockStore();
        for (const ManagedObjectPtr &row : records) {
            if (!row || row->entityName() != kEntity)
                continue;
            if (ids)
                ids->append(InterestedPoint(row).interestPointID());
            // Read before the row is deleted, while its attachment columns can still be decoded.
            files.append(attachmentsOf(row));
            context()->deleteObject(row);
        }
        if (!save())
            return false;
        for (const ManagedObjectPtr &row : records)
            if (row)
                removeChaceForManagedObject(row);
    }
    // Left until the save has succeeded: pointsNamingFile() counts the stored rows and could
    // otherwise still find the ones being deleted, and a refused save must not cost a point its
    // files.
    removeUnnamedFiles(files);
    return true;
}

bool KDInterestedPointManager::deleteDbInterestPoint(const ManagedObjectPtr &row)
{
    if (!row || row->entityName() != kEntity || !context())
        return false;
    // Taken before the deletion, because the notification has to name the row that went.
    const QString storeId = row->objectID().uriRepresentation();
    QList<qint64> ids;
    if (!deleteRows({row}, &ids)) {
        qCWarning(lcPointStore) << "cannot delete the interest point" << ids;
        return false;
    }
    postDeleted(ids, storeId);
    return true;
}

bool KDInterestedPointManager::deletePointByURIRepresentation(const QString &uri)
{
    const ObjectId id = ObjectId::fromUriRepresentation(uri);
    if (id.isNull() || id.entityName() != kEntity || !context())
        return false;
    ManagedObjectPtr row;
    {
        auto lock = lockStore();
        row = context()->existingObjectWithID(id);
    }
    // A row already gone is what the caller wanted.
    return !row || deleteDbInterestPoint(row);
}

// Rows are deleted and saved one at a time, so a failure partway leaves the earlier ones deleted.
// The lock is held throughout, the notifications included, and an id without a row counts as
// success.
bool KDInterestedPointManager::deletePointByInterestPointID(qint64 localId)
{
    auto lock = lockStore();
    for (const ManagedObjectPtr &row : rows(Predicate::equal(kLocalId, localId), QString(), false))
        if (!deleteDbInterestPoint(row))
            return false;
    return true;
}

bool KDInterestedPointManager::deleteByPointIds(const QList<qint64> &localIds, const QString &folderId)
{
    Q_UNUSED(folderId); // points are found by id wherever they lie
    if (localIds.isEmpty())
        return true;
    if (!context())
        return false;
    {
        auto lock = lockStore();
        // All rows go in a single save, unlike deletePointByInterestPointID(), so a refusal is
        // reported for the whole list.
        if (!deleteRows(rows(Predicate::in(kLocalId, idList(localIds)), QString(), false), nullptr)) {
            qCWarning(lcPointStore) << "cannot delete the interest points" << localIds;
            return false;
        }
    }
    // Carries the ids that were asked for, including those for which no row was found.
    postDeleted(localIds, QString());
    return true;
}

// ---- folders

KRDirectoryPtr KDInterestedPointManager::interestPointTopDirectory()
{
    // The folder is remembered weakly: while someone holds it, callers share that object.
    // Otherwise it is looked up again, and created only when the table has no top folder yet.
    if (KRDirectoryPtr held = m_topDirectory.lock())
        return held;
    auto lock = lockStore();
    KRDirectoryPtr top = topDirectoryForTable(kEntity);
    if (!top)
        top = createTopDirectoryForTalbe(kEntity, KRLocalizedString(QStringLiteral("我的兴趣点")));
    m_topDirectory = top;
    return top;
}

std::optional<QList<InterestPointDirectoryItem>> KDInterestedPointManager::itemsInDirectory(const KRDirectoryPtr &directory,
                                                                                           StoreRange range)
{
    if (!directory)
        return std::nullopt;
    QList<InterestPointDirectoryItem> items;
    auto lock = lockStore();
    for (const DirectoryItem &item : loadItemsInDirectory(directory, kEntity, range, QString(), true)) {
        // An item is either a row or a model object. Rows become points, folders stay folders and
        // other models are skipped, so exactly one of the two members is set in each result.
        if (const auto *row = std::get_if<ManagedObjectPtr>(&item)) {
            if (InterestPointDataPtr point = getInterestPointDataByKDInterestedPoint(*row))
                items.append({nullptr, point});
        } else if (auto folder = std::dynamic_pointer_cast<KRDirectory>(std::get<1>(item))) {
            items.append({folder, nullptr});
        }
    }
    // An empty folder therefore gives the same answer as a null directory.
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

KRDirectoryPtr KDInterestedPointManager::parentDirectoryForInterestPoint(const InterestPointDataPtr &point)
{
    const ManagedObjectPtr row = point ? rowOfPoint(*point) : nullptr;
    return row ? parentDirectoryForItem(row) : nullptr;
}

bool KDInterestedPointManager::movePointsToDirectory(const InterestPointList &points, const KRDirectoryPtr &directory,
                                                     const QList<KRDirectoryPtr> &folders)
{
    if (!directory || directory->representUrl().isEmpty())
        return false;
    const QString target = directory->representUrl();
    auto lock = lockStore();
    // Checked under the lock: items linked to a folder whose row is gone would have a parent that
    // no longer exists.
    if (!dbDirectoryFromDirectory(directory)) {
        qCWarning(lcPointStore) << "not moving interest points into a folder that no longer exists";
        return false;
    }
    QList<KRDirectoryPtr> moved;
    for (const KRDirectoryPtr &folder : folders) {
        const ManagedObjectPtr record = folder ? dbDirectoryFromDirectory(folder) : nullptr;
        // Moving A into its own subfolder B would make each the ancestor of the other. Such a
        // folder is skipped and the rest of the move goes on.
        if (!record || directoryIsSameOrBelow(folder, directory))
            continue; // a folder moved below itself would leave the tree
        record->setValue(QStringLiteral("parentDirectoryUrl"), target);
        moved.append(folder);
    }
    // Only the rows change here, since makePoint() does not read the parent link; the folder
    // objects do carry it and follow after the save.
    for (const InterestPointDataPtr &point : points)
        if (const ManagedObjectPtr row = point ? rowOfPoint(*point) : nullptr)
            InterestedPoint(row).setParentDirectoryUrl(target);
    if (!save())
        return false;
    for (const KRDirectoryPtr &folder : moved)
        folder->setParentDirectoryUrl(target);
    return true;
}

// Changes the folderId label and not the parentDirectoryUrl link, which movePointsToDirectory()
// sets; neither method touches the other's column. Ids without a row are passed over without an
// error.
bool KDInterestedPointManager::movePointIds(const QList<qint64> &localIds, const QString &fromFolderId,
                                            const QString &toFolderId)
{
    Q_UNUSED(fromFolderId);
    if (localIds.isEmpty())
        return true;
    auto lock = lockStore();
    QList<InterestPointDataPtr> cached;
    for (const ManagedObjectPtr &row : rows(Predicate::in(kLocalId, idList(localIds)), QString(), false)) {
        InterestedPoint(row).setFolderId(toFolderId);
        if (InterestPointDataPtr point = cachedObjectForManagedObject<InterestPointData>(row))
            cached.append(point);
    }
    if (!save())
        return false;
    // Cached points follow once the save has succeeded, or they would show a label that the store
    // refused.
    for (const InterestPointDataPtr &point : cached)
        point->setFolderId(toFolderId);
    return true;
}

ManagedObjectPtr KDInterestedPointManager::DBDataForInterestPoint(const InterestPointDataPtr &point, bool createIfNotExist)
{
    if (!point || !context())
        return nullptr;
    auto lock = lockStore();
    // Only the store link is tried, without rowOfPoint()'s fallback to the local id, so a point
    // with a stale link counts as having no row.
    const ObjectId id = ObjectId::fromUriRepresentation(point->dataBaseStoreUrl());
    if (!id.isNull() && id.entityName() == kEntity)
        if (ManagedObjectPtr row = context()->existingObjectWithID(id))
            return row;
    // The new row is blank and not yet saved; filling and saving it is up to the caller.
    return createIfNotExist ? context()->insertNewObject(kEntity) : nullptr;
}

ManagedObjectPtr KDInterestedPointManager::dataBaseModelForData(const DirectoryItem &item)
{
    if (const auto *model = std::get_if<std::shared_ptr<DatabaseDirectoryItemProtocol>>(&item)) {
        // A wrapped row already holds its record, so no lookup is needed. Items of other kinds are
        // left to the base class.
        if (auto row = std::dynamic_pointer_cast<InterestedPoint>(*model))
            return row->record();
    }
    return DataBaseManager::dataBaseModelForData(item);
}

void KDInterestedPointManager::dataItemsRemoved(const QList<ManagedObjectPtr> &records)
{
    QList<FileReferenceRegistry::File> files;
    // The attachments are read from the records passed in, so these must still hold their values
    // although their rows have left the store. Records of other tables add no files.
    for (const ManagedObjectPtr &record : records)
        files.append(attachmentsOf(record));
    removeUnnamedFiles(files);
}
