/*
 * Stores, finds and removes track summaries kept as DBTrackInfo rows, and keeps the rows in step
 * with the summary objects shared through the cache. A writing method takes the store lock,
 * changes rows in this manager's context and ends in saveOrForget; a deleted record's files go
 * only after that save succeeded. Queries build a predicate for trackInfoWithPredicate, which
 * turns rows into summaries through trackInfoFromDBTrack. A summary's storeID ties it to its row:
 * DBDataForTrack follows it back, and an empty one means the summary has no row yet.
 */
#include "Tracks/Services/Store/TrackDataManager.h"

#include "Core/Files/FileReferenceRegistry.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Colors/StoredTrackColorInfoStore.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTrackStore, "pendari.tracks.store")

using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::ObjectId;
using platform::Predicate;

namespace {

const QString kEntity = QString::fromLatin1(DBTrackInfo::kEntityName);
// Length for a StoreRange that should not cut the result: 2147483647 rows from offset 0.
constexpr qint64 kWholeTable = std::numeric_limits<qint32>::max();

Predicate flag(const char *column) { return Predicate::equal(QString::fromLatin1(column), true); }

} // namespace

TrackDataManager::TrackDataManager()
{
    // The entity has to be in the store's model before a fetch or an insert can name it.
    DBTrackInfo::declareEntity();
    installModelServices();
}

void TrackDataManager::installModelServices()
{
    TrackModelServices &services = TrackModelServices::shared();
    // One member stands for all three, which are set together, so later managers leave the
    // installed links alone. Each lambda asks for a manager when called and captures none, so the
    // links do not depend on the instance that installed them.
    if (!services.trackDataForTrack) {
        services.trackDataForTrack = [](const KorvaTrackInfoPtr &info) -> KorvaTrackDataPtr {
            auto m = manager();
            return m ? m->trackDataForTrack(info) : nullptr;
        };
        services.coordinatesDataForTrack = [](const KorvaTrackInfoPtr &info) -> TrackSegmentListPtr {
            auto m = manager();
            return m ? m->coordinatesDataForTrack(info) : nullptr;
        };
        services.placeMarksForTrack = [](const KorvaTrackInfoPtr &info) -> std::shared_ptr<const TrackPointDataList> {
            auto m = manager();
            return m ? m->placeMarksForTrack(info) : nullptr;
        };
    }
    // The marks' attachments count for every file deletion, whichever store deletes.
    FileReferenceRegistry::setCheck(QStringLiteral("marks"), &TrackDataManager::marksNamingFile);
    TrackColorInfoDataManager::Services &colors = TrackColorInfoDataManager::Services::shared();
    if (!colors.openStore) {
        colors.openStore = [] { return StoredTrackColorInfoStore::open(); };
        colors.tracksLoaded = [] {
            auto m = manager();
            // tracksLoaded gives no list at all when nothing matches; the colour code gets an
            // empty list instead.
            return m ? m->tracksLoaded().value_or(KorvaTrackInfoList()) : KorvaTrackInfoList();
        };
    }
}

std::optional<FetchRequest> TrackDataManager::fetchRequest()
{
    return fetchRequestWithEntityName(kEntity);
}

// Finds the row behind a summary. createIfNotExist matters only for an empty storeID: a summary
// that names a deleted row gets null rather than a new row, so saving an old copy cannot bring a
// removed record back. An inserted row is only pending until the caller saves.
ManagedObjectPtr TrackDataManager::DBDataForTrack(const KorvaTrackInfoPtr &info, bool createIfNotExist)
{
    if (!info || !context())
        return nullptr;
    if (info->storeID().isEmpty())
        return createIfNotExist ? context()->insertNewObject(kEntity) : nullptr;
    const ObjectId id = ObjectId::fromUriRepresentation(info->storeID());
    if (id.isNull() || id.entityName() != kEntity)
        return nullptr;
    ManagedObjectPtr row = context()->existingObjectWithID(id);
    if (!row)
        return nullptr;
    // This context may still hold a row that another manager deleted since: ask the file.
    auto fresh = platform::StoreContext::create(context()->store());
    if (!fresh || !fresh->existingObjectWithID(id))
        return nullptr;
    // The fresh context only answers whether the row exists. The caller gets the row of this
    // manager's own context, because that is the context its save writes.
    return row;
}

KorvaTrackInfoPtr TrackDataManager::trackInfoFromDBTrack(const ManagedObjectPtr &row)
{
    if (!row || row->entityName() != kEntity)
        return nullptr;
    // The cache comes first so that callers share one summary per row; trackInfo() builds a new
    // object at each call, and changes made to one would not show in another.
    if (KorvaTrackInfoPtr cached = cachedObjectForManagedObject<KorvaTrackInfo>(row))
        return cached;
    KorvaTrackInfoPtr info = DBTrackInfo(row).trackInfo();
    cacheObject(info, row);
    return info;
}

ManagedObjectPtr TrackDataManager::saveTrackRecord(const KorvaTrackInfoPtr &info)
{
    return saveTrackRecord(info, QString());
}

ManagedObjectPtr TrackDataManager::saveTrackRecord(const KorvaTrackInfoPtr &info, const QString &newFileName)
{
    if (!info || !context())
        return nullptr;
    bool added = false;
    bool remarked = false;
    qint16 markBefore = 0;
    QString storeId;
    ManagedObjectPtr row;
    {
        auto lock = lockStore();
        // Noted before the save, since a new summary receives its storeID below and could then no
        // longer be told from one stored earlier.
        const bool hadStoreId = !info->storeID().isEmpty();
        row = DBDataForTrack(info, !hadStoreId);
        if (!row) {
            qCWarning(lcTrackStore).noquote() << "not saving" << info->trackName() << ": its row"
                                              << info->storeID() << "no longer exists";
            return nullptr;
        }
        DBTrackInfo db(row);
        // Read before setTrackInfo overwrites the row, as the change note needs the old mark.
        const qint16 before = db.storeMark();
        // The summary the screens share, when the caller saves a copy of it: a refusal leaves it
        // as stored, so the store goes on handing it out.
        const KorvaTrackInfoPtr shared = hadStoreId ? cachedObjectForManagedObject<KorvaTrackInfo>(row) : nullptr;
        db.setTrackInfo(*info);
        // The name goes into the same save as the summary, so a new row is not stored without the
        // name of files already written for it.
        if (!newFileName.isEmpty())
            db.setFileName(newFileName);
        if (!saveOrForget()) { // nothing of it, new row or changed values, is left to ride along
            if (shared && shared != info)
                cacheObject(shared, row);
            return nullptr;
        }
        // Set only after the save went through: a refused new summary keeps its empty storeID, and
        // another attempt inserts a row again.
        info->setStoreID(row->objectID().uriRepresentation());
        cacheObject(info, row);
        added = !hadStoreId;
        // A row with mark 1 saved from a summary with mark 3 counts as remarked, and the note
        // carries 1 as preStoreMark. Saving with an unchanged mark posts nothing.
        remarked = hadStoreId && before != info->storeMark();
        markBefore = before;
        storeId = row->objectID().uriRepresentation();
    }
    if (added)
        platform::NotificationCenter::defaultCenter().post(AddNewTrackToDataBaseNote{info}, this);
    else if (remarked)
        platform::NotificationCenter::defaultCenter().post(TrackStoreChangedNote{info, markBefore, storeId}, this);
    return row;
}

// Takes the given roles off a record and deletes it once none is left. With mark 3, removing 1
// leaves 2 and the row is updated; removing 2 after that leaves 0 and the row goes with its files.
// A row that is already gone counts as removed, without a note.
bool TrackDataManager::removeTrack(const KorvaTrackInfoPtr &info, qint16 storeMark)
{
    if (!info)
        return false;
    const qint16 before = info->storeMark();
    info->setStoreMark(qint16(before & ~storeMark));
    if (info->storeID().isEmpty() || !context())
        return true; // never stored: nothing to remove
    QString rowId;
    {
        auto lock = lockStore();
        const ManagedObjectPtr row = DBDataForTrack(info, false);
        if (!row)
            return true;
        // Kept for the note, because deleteTrackRecord empties the summary's storeID.
        rowId = row->objectID().uriRepresentation();
        bool done = false;
        if (info->storeMark() != 0) {
            DBTrackInfo(row).setTrackInfo(*info);
            done = saveOrForget();
        } else {
            // deleteTrackRecord takes the store lock again while it is held here, so the lock must
            // let the same thread enter twice.
            done = deleteTrackRecord(info);
        }
        if (!done) {
            // The row still has its old roles, so the summary gets its old mark back.
            info->setStoreMark(before);
            return false;
        }
    }
    platform::NotificationCenter::defaultCenter().post(TrackStoreRemovedNote{info, rowId}, this);
    return true;
}

bool TrackDataManager::deleteTrackRecord(const KorvaTrackInfoPtr &info)
{
    if (!info || !context())
        return false;
    auto lock = lockStore();
    const ManagedObjectPtr row = DBDataForTrack(info, false);
    if (!row)
        return false;
    // Read while the row still exists; the name is needed after the deletion to find the files.
    const QString fileName = DBTrackInfo(row).fileName();
    context()->deleteObject(row);
    if (!saveOrForget())
        return false;
    removeChaceForManagedObject(row);
    // The files go only once no row names them any more.
    if (!fileName.isEmpty())
        deleteTrackDataWithFileName(fileName);
    // Without a storeID the summary counts as not stored, so a later save inserts a new row
    // instead of being turned away for a missing one.
    info->setStoreID(QString());
    return true;
}

std::optional<KorvaTrackInfoList> TrackDataManager::trackInfoWithPredicate(const Predicate &predicate, StoreRange range,
                                                                           bool sort, bool reverse)
{
    auto request = fetchRequest();
    if (!request)
        return std::nullopt;
    request->setPredicate(predicate);
    const QList<ManagedObjectPtr> rows =
        resultWithFetchRequest(*request, range, sort ? QStringLiteral("endTime") : QString(), reverse);
    // No rows means no list, so a list that is returned has at least one entry and callers may
    // take first() unchecked.
    if (rows.isEmpty())
        return std::nullopt;
    KorvaTrackInfoList infos;
    infos.reserve(rows.size());
    for (const ManagedObjectPtr &row : rows)
        infos.append(trackInfoFromDBTrack(row));
    return infos;
}

std::optional<KorvaTrackInfoList> TrackDataManager::trackRecordOfBackUpStatus(qint8 status, StoreRange range)
{
    return trackInfoWithPredicate(Predicate::equal(QStringLiteral("trackBackUpMarkStatus"), qint64(status)) && flag("isTrackRecord"),
                                  range, true, true);
}

std::optional<KorvaTrackInfoList> TrackDataManager::allTrackRecordWithStoreMark(qint16 storeMark, StoreRange range)
{
    return allTrackRecordWithStoreMark(storeMark, kAnySportType, range);
}

std::optional<KorvaTrackInfoList> TrackDataManager::allTrackRecordWithStoreMark(qint16 storeMark, qint8 type, StoreRange range)
{
    // A mark such as 0 or 8 names no role. It would add no flag and leave the predicate empty,
    // which selects every record just as 7 does.
    if ((storeMark & 7) == 0)
        return std::nullopt;
    QList<Predicate> flags;
    if (storeMark & KorvaTrackInfo::StoreMarkTrack)
        flags << flag("isTrackRecord");
    if (storeMark & KorvaTrackInfo::StoreMarkSport)
        flags << flag("isSportsRecord");
    if (storeMark & KorvaTrackInfo::StoreMarkTemporary)
        flags << flag("isTempStore");
    Predicate predicate;
    // All three roles together select every record; one or two select rows carrying all of them.
    if (flags.size() < 3) {
        // Mark 3 asks for isTrackRecord and isSportsRecord together, so a row that is only a track
        // is not found.
        for (const Predicate &p : flags)
            predicate = predicate.isEmpty() ? p : (predicate && p);
    }
    if (type != kAnySportType) {
        const Predicate byType = Predicate::equal(QStringLiteral("sportType"), qint64(type));
        // With mark 7 there is no role condition to join, so the sport type stands alone.
        predicate = predicate.isEmpty() ? byType : (predicate && byType);
    }
    return trackInfoWithPredicate(predicate, range, false, true);
}

// The mark chooses which id column is compared, so it must be exactly one role, track or sport; a
// combination such as 3 gives null. If several rows carry the id, the first one fetched is
// returned.
KorvaTrackInfoPtr TrackDataManager::trackInfoByTrackOrSportID(qint64 serverId, qint16 storeMark)
{
    Predicate predicate;
    if (storeMark == KorvaTrackInfo::StoreMarkTrack)
        predicate = flag("isTrackRecord") && Predicate::equal(QStringLiteral("trackId"), serverId);
    else if (storeMark == KorvaTrackInfo::StoreMarkSport)
        predicate = flag("isSportsRecord") && Predicate::equal(QStringLiteral("sportId"), serverId);
    else
        return nullptr;
    const auto found = trackInfoWithPredicate(predicate, {0, kWholeTable}, false, false);
    return found ? found->first() : nullptr;
}

KorvaTrackInfoPtr TrackDataManager::trackFromURIRepresentation(const QString &uri)
{
    const ObjectId id = ObjectId::fromUriRepresentation(uri);
    if (id.isNull() || id.entityName() != kEntity || !context())
        return nullptr;
    // A row that does not exist arrives as null, and trackInfoFromDBTrack passes that on as null.
    return trackInfoFromDBTrack(context()->existingObjectWithID(id));
}

std::optional<KorvaTrackInfoList> TrackDataManager::tracksLoadOnMap()
{
    // Only showOnMap 1 matches here, while tracksLoaded takes every value above 0: a track with 2
    // is in that list but not in this one.
    return trackInfoWithPredicate(Predicate::equal(QStringLiteral("showOnMap"), qint64(1)) && flag("isTrackRecord"),
                                  {0, kWholeTable}, false, false);
}

std::optional<KorvaTrackInfoList> TrackDataManager::tracksLoaded()
{
    return trackInfoWithPredicate(Predicate::compare(QStringLiteral("showOnMap"), Predicate::Op::Greater, qint64(0))
                                      && flag("isTrackRecord"),
                                  {0, kWholeTable}, false, true);
}

qint64 TrackDataManager::countOfTrakcWithLoadStatus(quint64 status)
{
    return recordCountWithPredicate(Predicate::equal(QStringLiteral("showOnMap"), qint64(status)) && flag("isTrackRecord"));
}

qint64 TrackDataManager::numberOfLocalTracks()
{
    return recordCountWithPredicate(flag("isTrackRecord"));
}

qint64 TrackDataManager::recordCountWithPredicate(const Predicate &predicate)
{
    auto request = fetchRequest();
    if (!request)
        return 0;
    request->setPredicate(predicate);
    QString error;
    const auto count = context()->countForFetchRequest(*request, &error);
    if (!count)
        qCWarning(lcTrackStore).noquote() << error;
    // A failed count is logged and returned as 0, which the caller cannot tell from a table
    // without matches.
    return count.value_or(0);
}

bool TrackDataManager::saveOrForget()
{
    // A refusal rolls back everything pending, so nothing refused goes out with the next save.
    return save();
}

// Gives the user every track record that has createrId 0 and back-up status 0. Rows that are only
// sport or temporary records stay as they are.
bool TrackDataManager::processNoneCreaterAndUnBackedTrackToUser(qint64 userId, const QString &userName)
{
    auto request = fetchRequest();
    if (!request)
        return false;
    request->setPredicate(Predicate::equal(QStringLiteral("createrId"), qint64(0))
                          && Predicate::equal(QStringLiteral("trackBackUpMarkStatus"), qint64(0)) && flag("isTrackRecord"));
    // Held from the fetch to the last summary update, so no other holder of the lock can change
    // the rows in between.
    auto lock = lockStore();
    QList<KorvaTrackInfoPtr> summaries;
    QList<ManagedObjectPtr> rows;
    QString error;
    // Read whole before anything changes: a changed row stops matching.
    if (const auto found = context()->executeFetchRequest(*request, &error))
        rows = *found;
    else
        qCWarning(lcTrackStore).noquote() << error;
    for (const ManagedObjectPtr &row : std::as_const(rows)) {
        row->setValue(QStringLiteral("createrId"), userId);
        row->setValue(QStringLiteral("createrName"), userName);
        // Only summaries already in the cache need the new creator set by hand; one built later
        // reads it from the row.
        if (KorvaTrackInfoPtr cached = cachedObjectForManagedObject<KorvaTrackInfo>(row))
            summaries.append(cached);
    }
    // Nothing to claim is a success; a failed fetch also leaves no rows, and its error text tells
    // the two apart.
    if (rows.isEmpty())
        return error.isEmpty();
    if (!saveOrForget())
        return false;
    // The shared summaries say so only once the rows do.
    for (const KorvaTrackInfoPtr &cached : std::as_const(summaries)) {
        cached->setCreaterId(userId);
        cached->setCreaterName(userName);
    }
    return true;
}
