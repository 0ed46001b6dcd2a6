/*
 * Fills the move screen with the subfolders and tracks of one folder and carries out the move of
 * the chosen items. listItems hands folders to the base class through its out-parameter and keeps
 * just the store ids of the tracks, which cellForItem and heightForItem resolve against the store
 * on each call. moveChosenItems passes the chosen folders and tracks to LocalTrackStoreActions and
 * runs the caller's callback after an Ok check.
 */
#include "Tracks/Screens/List/MoveToTrackViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Screens/List/TrackListCell.h"
#include "Tracks/Services/List/TrackListText.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {
const QString kTrackCellId = QStringLiteral("cellIdentifier-track");
// 2147483647 is the largest signed 32-bit value, so one query covers the folder instead of paging
// through it.
constexpr StoreRange kWholeFolder{0, 2147483647};
}

MoveToTrackViewController::MoveToTrackViewController(QObject *parent)
    : MoveToTrackViewController(TrackDataManager::manager(), parent)
{
}

// Base classes are initialized before members, so the base is given store before m_store moves
// from it.
MoveToTrackViewController::MoveToTrackViewController(std::shared_ptr<TrackDataManager> store, QObject *parent)
    : MoveToFolderViewController(store, QStringLiteral("轨迹"), parent)
    , m_store(std::move(store))
{
}

void MoveToTrackViewController::setMoveItems(const QList<MyFolderPtr> &folders, const QList<KorvaTrackInfoPtr> &tracks)
{
    setMoveFolders(folders);
    m_moveTracks = tracks;
}

KRDirectoryPtr MoveToTrackViewController::topDirectory() const
{
    return m_store ? m_store->trackTopDirectory() : nullptr;
}

void MoveToTrackViewController::listItems(const KRDirectoryPtr &directory, QList<MyFolderPtr> &folders)
{
    // Cleared before the early return, so a null store or directory leaves no rows of the previous
    // folder behind.
    m_tracks.clear();
    if (!m_store || !directory)
        return;
    for (const TrackDirectoryItem &item : m_store->itemsInTrackDirectory(directory, kWholeFolder).value_or(QList<TrackDirectoryItem>())) {
        // Tracks without a store id are left out, because the rows find their track again by that
        // id.
        if (item.directory)
            folders.append(MyFolder::initWithItemDirectory(item.directory));
        else if (item.track && !item.track->storeID().isEmpty())
            m_tracks.append(item.track->storeID());
    }
}

QString MoveToTrackViewController::titleForDirectory(TrackDataManager &store, const KRDirectoryPtr &directory)
{
    if (!directory || directory->isTopDirectory())
        return KRLocalizedString(QStringLiteral("移动到我的轨迹"));
    return trackListText(QStringLiteral("移动到%@"), {directory->name()});
    Q_UNUSED(store);
}

QString MoveToTrackViewController::titleForFolder(const KRDirectoryPtr &directory) const
{
    return m_store ? titleForDirectory(*m_store, directory) : QString();
}

bool MoveToTrackViewController::moveChosenItems(const KRDirectoryPtr &target)
{
    const LocalTrackStoreActions::MoveCheck check =
        LocalTrackStoreActions::moveItems(*m_store, moveFolders(), m_moveTracks, target, fromDirectory());
    // NotStored is the one result that sets a message here; any other failed check just returns
    // false.
    if (check == LocalTrackStoreActions::MoveCheck::NotStored)
        setMoveFailureMessage(KRLocalizedString(QStringLiteral("移动失败")));
    if (check != LocalTrackStoreActions::MoveCheck::Ok)
        return false;
    // The callback gets the tracks alone; moved folders are not among its arguments.
    if (m_didMoveItems)
        m_didMoveItems(this, m_moveTracks);
    return true;
}

platform::TableViewCell *MoveToTrackViewController::cellForItem(platform::TableView *tableView, int index)
{
    auto *cell = static_cast<TrackListCell *>(tableView->dequeueReusableCellWithIdentifier(kTrackCellId));
    if (!cell) {
        cell = new TrackListCell(kTrackCellId);
        cell->setTrackCellType(0);
    }
    cell->setIsUpload(true);
    cell->setTrackInfo(m_store ? m_store->trackFromURIRepresentation(m_tracks.value(index)) : nullptr);
    return cell;
}

double MoveToTrackViewController::heightForItem(int index)
{
    // The height has to agree with the row cellForItem builds, so both resolve the same id. An id
    // that no longer resolves gets a plain 44; otherwise the progress height is added just for
    // tracks that show progress.
    const KorvaTrackInfoPtr track = m_store ? m_store->trackFromURIRepresentation(m_tracks.value(index)) : nullptr;
    if (!track)
        return 44;
    return track->trackLayout()->cellHeight2() + (TrackListCell::showsProgress(track) ? TrackListCell::kProgressHeight : 0);
}
