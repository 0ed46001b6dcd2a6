// Track folders: the folder service of the store bound to the track rows.

#include "Tracks/Services/Store/TrackDataManager.h"

#include "Platform/Foundation/Localization.h"

#include <QLoggingCategory>

// Ties track rows to the folder tree: it finds or creates the top folder, lists a folder's tracks
// and subfolders, files rows into folders and removes them. A row belongs to a folder through the
// URL in its parentDirectoryUrl value. Removal runs in two stages: removeDataItem queues file
// names and cached summaries while rows are being deleted, and settlePendingFileRemovals acts on
// the queues once the outcome of the save is known. Both folder removals empty the queues before
// they start.
Q_DECLARE_LOGGING_CATEGORY(lcTrackStore)

using platform::ManagedObjectPtr;
using platform::ObjectId;
using platform::Predicate;

namespace {

const QString kTable = QString::fromLatin1(DBTrackInfo::kEntityName);
const QString kParent = QStringLiteral("parentDirectoryUrl");

} // namespace

// The member is a weak reference, so the folder is looked up again once nobody holds it. The
// second lookup under the store lock catches a folder created since the first one, which avoids
// making a second top folder.
KRDirectoryPtr TrackDataManager::trackTopDirectory()
{
    if (KRDirectoryPtr held = m_topDirectory.lock())
        return held;
    KRDirectoryPtr top = topDirectoryForTable(kTable);
    if (!top) {
        auto lock = lockStore();
        top = topDirectoryForTable(kTable);
        if (!top)
            top = createTopDirectoryForTalbe(kTable, KRLocalizedString(QStringLiteral("我的轨迹")));
    }
    m_topDirectory = top;
    return top;
}

KRDirectoryPtr TrackDataManager::parentDirectoryForTrack(const KorvaTrackInfoPtr &info)
{
    const ManagedObjectPtr row = DBDataForTrack(info, false);
    return row ? parentDirectoryForItem(row) : nullptr;
}

Predicate TrackDataManager::predicateForDataItemsAtDirectory(const KRDirectoryPtr &directory)
{
    const Predicate isTrack = Predicate::equal(QStringLiteral("isTrackRecord"), true);
    const Predicate here = Predicate::equal(kParent, directory->representUrl());
    // Sport-only and temporary records are never listed in folders.
    if (directory->isTopDirectory())
        return (here || Predicate::isNull(kParent)) && isTrack;
    return here && isTrack;
}

// A wrapped track row is unwrapped to its record here; other kinds of item go to the base class.
ManagedObjectPtr TrackDataManager::dataBaseModelForData(const DirectoryItem &item)
{
    if (const auto *model = std::get_if<std::shared_ptr<DatabaseDirectoryItemProtocol>>(&item)) {
        if (auto row = std::dynamic_pointer_cast<DBTrackInfo>(*model))
            return row->record();
    }
    return DataBaseManager::dataBaseModelForData(item);
}

// Records of other entities go straight to the base class. For a track, the bits left after
// clearing StoreMarkTrack decide: if another bit is set, the record is kept and only unlisted, and
// if the result is 0, the record is deleted and its files are queued.
void TrackDataManager::removeDataItem(const ManagedObjectPtr &record)
{
    if (!record || record->entityName() != kTable) {
        DataBaseManager::removeDataItem(record);
        return;
    }
    DBTrackInfo row(record);
    const KorvaTrackInfoPtr cached = cachedObjectForManagedObject<KorvaTrackInfo>(record);
    const qint16 others = qint16(row.storeMark() & ~KorvaTrackInfo::StoreMarkTrack);
    if (others != 0) {
        // Still a sport or temporary record: it only leaves the track lists.
        record->setValue(QStringLiteral("isTrackRecord"), false);
        row.setParentDirectoryUrl(QString());
        if (cached)
            cached->setStoreMark(others);
        return;
    }
    // Deleted by settlePendingFileRemovals once the removal is stored.
    if (!row.fileName().isEmpty())
        m_pendingFileRemovals.append(row.fileName());
    if (cached)
        m_pendingSummaryRemovals.append(cached);
    DataBaseManager::removeDataItem(record);
}

// The queues are emptied whatever the outcome, so names from a failed removal cannot be deleted by
// a later successful one. With stored false, that is all that happens.
void TrackDataManager::settlePendingFileRemovals(bool stored)
{
    const QStringList names = std::exchange(m_pendingFileRemovals, {});
    const KorvaTrackInfoList summaries = std::exchange(m_pendingSummaryRemovals, {});
    if (!stored)
        return;
    for (const KorvaTrackInfoPtr &summary : summaries)
        summary->setStoreID(QString());
    for (const QString &name : names)
        deleteTrackDataWithFileName(name);
}

bool TrackDataManager::removeDirectory(const KRDirectoryPtr &directory)
{
    auto lock = lockStore();
    // Drops anything an earlier, unsettled removal left in the queues before this one fills them.
    settlePendingFileRemovals(false);
    // The summaries the screens share lose their ids only once the rows are gone.
    const bool removed = DataBaseManager::removeDirectory(directory);
    settlePendingFileRemovals(removed);
    return removed;
}

bool TrackDataManager::removeItemsInDirectory(const KRDirectoryPtr &directory)
{
    const ManagedObjectPtr record = dbDirectoryFromDirectory(directory);
    if (!record || !context())
        return false;
    auto lock = lockStore();
    settlePendingFileRemovals(false);
    // The base call runs removeDataItem's queueing, and the save follows only if it succeeded.
    // Files are touched only when both returned true.
    const bool removed = DataBaseManager::removeItemsInDirectory(record, false) && saveOrForget();
    settlePendingFileRemovals(removed);
    return removed;
}

// Each entry holds either a folder or a track, with the other pointer null. Rows that give no
// summary are skipped, and an empty result is reported as nullopt, not as an empty list.
std::optional<QList<TrackDirectoryItem>> TrackDataManager::itemsInTrackDirectory(const KRDirectoryPtr &directory,
                                                                                 StoreRange range)
{
    QList<TrackDirectoryItem> items;
    for (const DirectoryItem &item : loadItemsInDirectory(directory, kTable, range, QString(), true)) {
        if (const auto *row = std::get_if<ManagedObjectPtr>(&item)) {
            if (KorvaTrackInfoPtr info = trackInfoFromDBTrack(*row))
                items.append({nullptr, info});
        } else if (auto folder = std::dynamic_pointer_cast<KRDirectory>(std::get<1>(item))) {
            items.append({folder, nullptr});
        }
    }
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

// The lock spans the folder check and the save, and the row is changed only after the folder's own
// record was found. Otherwise the track could point to a folder that is gone and be listed
// nowhere.
bool TrackDataManager::fileRowInFolder(const ManagedObjectPtr &row, const KRDirectoryPtr &directory)
{
    if (!row || !directory || directory->representUrl().isEmpty() || !context())
        return false;
    auto lock = lockStore();
    if (!dbDirectoryFromDirectory(directory)) {
        qCWarning(lcTrackStore).noquote() << "not filing a track into a folder that no longer exists";
        return false;
    }
    row->setValue(kParent, directory->representUrl());
    if (!saveOrForget())
        return false;
    return true;
}

bool TrackDataManager::saveTrackData(const KorvaTrackDataPtr &data, const KRDirectoryPtr &directory)
{
    if (!directory)
        return saveTrackData(data);
    bool written = false;
    const ManagedObjectPtr row = interSaveTrackData(data, &written);
    if (!row)
        return false;
    // Filing comes first in this expression, so a row whose files could not be written is still
    // put in its folder; the result is false all the same.
    return fileRowInFolder(row, directory) && written;
}

// Without a folder the track goes to the top folder, whereas moveTrackInfo fails when it gets
// none.
bool TrackDataManager::saveTrackInfo(const KorvaTrackInfoPtr &info, const KRDirectoryPtr &directory)
{
    const KRDirectoryPtr target = directory ? directory : trackTopDirectory();
    const ManagedObjectPtr row = DBDataForTrack(info, false);
    return row && fileRowInFolder(row, target);
}

bool TrackDataManager::moveTrackInfo(const KorvaTrackInfoPtr &info, const KRDirectoryPtr &directory)
{
    // The store id must parse as an object id before a row is looked up, so a summary that was
    // never saved is refused.
    const ManagedObjectPtr row = info && !ObjectId::fromUriRepresentation(info->storeID()).isNull()
                                     ? DBDataForTrack(info, false)
                                     : nullptr;
    if (!row) {
        qCWarning(lcTrackStore).noquote() << "can not move an none pre-saved trackinfo to a directory";
        return false;
    }
    return fileRowInFolder(row, directory);
}
