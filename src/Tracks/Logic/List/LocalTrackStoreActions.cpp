/*
 * Carries out the track list's changes to the store, the map and the kilometre posts: showing and
 * hiding tracks, walking folders, deleting and moving. The class keeps no state of its own; it
 * works through the TrackDataManager, passed in or fetched, and through TrackListEffects. Both
 * deletions first take tracks off the map, then ask the store to remove them, and put back what
 * the store kept. Folder-wide work rests on tracksBelowDirectory, which builds on
 * tracksInDirectory and subDirectories. A move passes checkMove before the store sees any item.
 */
#include "Tracks/Logic/List/LocalTrackStoreActions.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Tracks/Services/List/TrackListEffects.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QSet>

namespace {

// Starts at 0 and carries the largest signed 32-bit value, so tracksInDirectory and subDirectories
// read a folder in one call instead of in pages.
constexpr StoreRange kWholeFolder{0, 2147483647};

} // namespace

QString LocalTrackStoreActions::trackKey(const KorvaTrackInfoPtr &track)
{
    return track ? track->storeID() : QString();
}

int LocalTrackStoreActions::countOfTracksShownOnMap()
{
    auto store = TrackDataManager::manager();
    return store ? int(store->countOfTrakcWithLoadStatus(1)) : 0;
}

// An empty list returns before the overlays are reloaded, so deleteTrack and deleteDirectory may
// ignore the result and pass lists that turn out empty.
LocalTrackStoreActions::LoadResult LocalTrackStoreActions::addTracksToMap(const QList<KorvaTrackInfoPtr> &tracks,
                                                                          bool isAdd)
{
    if (tracks.isEmpty())
        return LoadResult::Nothing;
    auto store = TrackDataManager::manager();
    if (!store)
        return LoadResult::Nothing;
    if (isAdd) {
        // Each listed track counts as one more, whatever its present state. With 990 shown, a list
        // of 10 gives 1000 and passes; a list of 11 gives 1001 and none of them is shown.
        if (countOfTracksShownOnMap() + tracks.size() > kMaxTracksOnMap)
            return LoadResult::OverLimit;
        TrackListEffects::showOnMap(*store, tracks);
    } else {
        TrackListEffects::hideFromMap(*store, tracks);
    }
    KRMapViewData::reloadAllCommonOverlays();
    return LoadResult::Done;
}

// The result is the caller's only record that posts were visible, so it must be kept until the
// store has answered if restoreMileStoneForTrack may be needed.
bool LocalTrackStoreActions::testRemoveMileStoneForTrack(const KorvaTrackInfoPtr &track, const KorvaTrackDataPtr &data)
{
    return TrackListEffects::testRemoveMileStoneForTrack(track, data);
}

void LocalTrackStoreActions::restoreMileStoneForTrack(const KorvaTrackInfoPtr &track)
{
    TrackListEffects::restoreMileStoneForTrack(track);
}

QList<KorvaTrackInfoPtr> LocalTrackStoreActions::tracksInDirectory(TrackDataManager &store,
                                                                   const KRDirectoryPtr &directory)
{
    QList<KorvaTrackInfoPtr> tracks;
    if (!directory)
        return tracks;
    // No result from the store reads as an empty folder. Items that carry no track are skipped, so
    // the list can be shorter than the folder's item count.
    for (const TrackDirectoryItem &item : store.itemsInTrackDirectory(directory, kWholeFolder).value_or(QList<TrackDirectoryItem>())) {
        if (item.track)
            tracks.append(item.track);
    }
    return tracks;
}

QList<KRDirectoryPtr> LocalTrackStoreActions::subDirectories(TrackDataManager &store, const KRDirectoryPtr &directory)
{
    return directory ? store.subDirectoriesInDirectory(directory, kWholeFolder) : QList<KRDirectoryPtr>();
}

// Walks breadth first: folders are taken from the front of the queue and their sub-folders join at
// the back. For a folder R holding A and B, with A1 inside A, the tracks come in the order R, A,
// B, A1. A null folder gives an empty list.
QList<KorvaTrackInfoPtr> LocalTrackStoreActions::tracksBelowDirectory(TrackDataManager &store,
                                                                      const KRDirectoryPtr &directory)
{
    QList<KorvaTrackInfoPtr> tracks;
    QList<KRDirectoryPtr> pending{directory};
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const KRDirectoryPtr folder = pending.takeFirst();
        // The record URI marks a folder as visited, so one reached twice adds its tracks once and
        // a loop in the tree cannot keep the walk running.
        if (!folder || seen.contains(folder->representUrl()))
            continue;
        seen.insert(folder->representUrl());
        tracks += tracksInDirectory(store, folder);
        pending += subDirectories(store, folder);
    }
    return tracks;
}

bool LocalTrackStoreActions::isUploading(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return false;
    const qint8 status = track->trackBackUpMarkStatus();
    // Either sign is enough: a track whose status is neither 1 nor 3 still counts while an upload
    // task exists for it.
    return status == 1 || status == 3 || TrackListEffects::hasUploadTask(track);
}

bool LocalTrackStoreActions::isBusy(const KorvaTrackInfoPtr &track)
{
    return track && (track->isRecording() || isUploading(track));
}

KorvaTrackInfoPtr LocalTrackStoreActions::firstBusyTrackBelow(TrackDataManager &store, const KRDirectoryPtr &directory)
{
    // The whole subtree is collected before the first test, so an early match saves the checks but
    // not the reading of folders.
    for (const KorvaTrackInfoPtr &track : tracksBelowDirectory(store, directory)) {
        if (isBusy(track))
            return track;
    }
    return nullptr;
}

bool LocalTrackStoreActions::deleteTrack(TrackDataManager &store, const KorvaTrackInfoPtr &track)
{
    if (!track)
        return false;
    const bool hadPosts = testRemoveMileStoneForTrack(track);
    // Read before hiding, because unloading clears the map status and the track could no longer be
    // told from one that was never shown.
    const bool wasOnMap = track->mapState() != TrackMapState::NotLoaded;
    if (wasOnMap)
        addTracksToMap({track}, false);
    if (store.removeTrack(track, KorvaTrackInfo::StoreMarkTrack))
        return true;
    // The track is still there: it goes back where it was shown.
    if (wasOnMap)
        addTracksToMap({track}, true);
    if (hadPosts)
        restoreMileStoneForTrack(track);
    return false;
}

bool LocalTrackStoreActions::deleteDirectory(TrackDataManager &store, const KRDirectoryPtr &directory)
{
    if (!directory || directory->isTopDirectory())
        return false;
    // The list is taken before any removal, since the later steps need the same tracks after the
    // store has changed.
    const QList<KorvaTrackInfoPtr> tracks = tracksBelowDirectory(store, directory);
    QList<KorvaTrackInfoPtr> loaded;
    // Holds one track only: the last in the list whose posts were hidden.
    KorvaTrackInfoPtr posts;
    for (const KorvaTrackInfoPtr &track : tracks) {
        if (testRemoveMileStoneForTrack(track))
            posts = track;
        if (track->mapState() != TrackMapState::NotLoaded)
            loaded.append(track);
    }
    // One rebuild of the map's lines for the whole folder.
    addTracksToMap(loaded, false);
    // A refusal does not stop the loop; the remaining tracks are still removed, so a false result
    // can leave the folder partly emptied.
    QList<KorvaTrackInfoPtr> kept;
    for (const KorvaTrackInfoPtr &track : tracks) {
        if (!store.removeTrack(track, KorvaTrackInfo::StoreMarkTrack))
            kept.append(track);
    }
    // A kept track holds the folder: removing it now would take the track's files with it.
    if (kept.isEmpty() && store.removeDirectory(directory))
        return true;
    // Only tracks that were both kept and shown before return to the map. If 5 were removed and 2
    // kept, one of them loaded, that one comes back. When every track went but the folder stayed,
    // the list is empty and the map is left alone.
    QList<KorvaTrackInfoPtr> back;
    for (const KorvaTrackInfoPtr &track : std::as_const(kept)) {
        if (loaded.contains(track))
            back.append(track);
    }
    addTracksToMap(back, true);
    if (posts && kept.contains(posts))
        restoreMileStoneForTrack(posts);
    return false;
}

bool LocalTrackStoreActions::hasSubDirectoryNamed(TrackDataManager &store, const KRDirectoryPtr &parent,
                                                  const QString &name, const KRDirectoryPtr &except)
{
    for (const KRDirectoryPtr &folder : subDirectories(store, parent)) {
        // Names must match exactly, including case. The exception is recognised by record URI, so
        // a folder being renamed does not collide with itself, while a different folder of the
        // same name still does.
        if (folder->name() == name && (!except || folder->representUrl() != except->representUrl()))
            return true;
    }
    return false;
}

LocalTrackStoreActions::MoveCheck LocalTrackStoreActions::checkMove(TrackDataManager &store,
                                                                    const QList<MyFolderPtr> &folders,
                                                                    const QList<KorvaTrackInfoPtr> &tracks,
                                                                    const KRDirectoryPtr &target,
                                                                    const KRDirectoryPtr &fromDirectory)
{
    // The order of the tests decides the answer: a folder moved onto itself reports IntoItself
    // even when the target is also the list's own folder.
    if (!target || (folders.isEmpty() && tracks.isEmpty()))
        return MoveCheck::NothingToMove;
    for (const MyFolderPtr &folder : folders) {
        if (folder && store.directoryIsSameOrBelow(folder->directory(), target))
            return MoveCheck::IntoItself;
    }
    // Everything selected lies in the list's own folder: moving there changes nothing.
    if (fromDirectory && target->representUrl() == fromDirectory->representUrl())
        return MoveCheck::SameFolder;
    return MoveCheck::Ok;
}

LocalTrackStoreActions::MoveCheck LocalTrackStoreActions::moveItems(TrackDataManager &store,
                                                                    const QList<MyFolderPtr> &folders,
                                                                    const QList<KorvaTrackInfoPtr> &tracks,
                                                                    const KRDirectoryPtr &target,
                                                                    const KRDirectoryPtr &fromDirectory)
{
    const MoveCheck check = checkMove(store, folders, tracks, target, fromDirectory);
    if (check != MoveCheck::Ok)
        return check;
    // Folders and tracks go into one list, so the store gets the move as a single call and gives
    // one answer for all of it.
    QList<DirectoryItem> items;
    for (const MyFolderPtr &folder : folders) {
        if (folder && folder->directory())
            items.append(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(folder->directory()));
    }
    for (const KorvaTrackInfoPtr &track : tracks) {
        // A track deleted meanwhile is skipped; the others still move.
        if (platform::ManagedObjectPtr row = track ? store.DBDataForTrack(track, false) : nullptr)
            items.append(row);
    }
    return store.moveItems(items, target) ? MoveCheck::Ok : MoveCheck::NotStored;
}
