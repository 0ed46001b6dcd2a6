#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Points/Services/Store/MyFolder.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>
#include <QString>

class TrackDataManager;

// What the local track screens do to the store, the map and the colour pool, in one place so
// every screen keeps the same rules: a track leaves the map (line, colour, kilometre posts)
// before it leaves the store, folders are compared by their record URI, and a move is checked
// whole before anything moves. Main thread.
class LocalTrackStoreActions
{
public:
    // Tracks shown at once on the main map.
    static constexpr int kMaxTracksOnMap = 1000;

    // The key of a track for colours and kilometre posts: its record URI.
    static QString trackKey(const KorvaTrackInfoPtr &track);
    static int countOfTracksShownOnMap();

    enum class LoadResult { Done = 0, Nothing = 1, OverLimit = 2 };
    // Loading binds a colour to each track and shows it (status 1); refused whole when the
    // shown tracks would pass the limit. Unloading clears status and colour and releases the
    // colour. The map's lines are rebuilt once.
    static LoadResult addTracksToMap(const QList<KorvaTrackInfoPtr> &tracks, bool isAdd);
    // Hides the track's kilometre posts when they are shown; true when they were.
    static bool testRemoveMileStoneForTrack(const KorvaTrackInfoPtr &track, const KorvaTrackDataPtr &data = {});
    // Shows them again, for a track the store kept after all.
    static void restoreMileStoneForTrack(const KorvaTrackInfoPtr &track);

    // Every track below the folder, at any depth, in store order (folder by folder).
    static QList<KorvaTrackInfoPtr> tracksBelowDirectory(TrackDataManager &store, const KRDirectoryPtr &directory);
    static QList<KorvaTrackInfoPtr> tracksInDirectory(TrackDataManager &store, const KRDirectoryPtr &directory);
    static QList<KRDirectoryPtr> subDirectories(TrackDataManager &store, const KRDirectoryPtr &directory);
    // A track that the recorder continues or whose backup runs or waits.
    static bool isBusy(const KorvaTrackInfoPtr &track);
    static bool isUploading(const KorvaTrackInfoPtr &track);
    // The first busy track below the folder (any depth), or null.
    static KorvaTrackInfoPtr firstBusyTrackBelow(TrackDataManager &store, const KRDirectoryPtr &directory);

    // Off the map, posts hidden, out of the store with its files; false when the store kept
    // it (it is then back on the map when it was shown).
    static bool deleteTrack(TrackDataManager &store, const KorvaTrackInfoPtr &track);
    // Every track below goes as deleteTrack does, then the folder and its sub-folders; false
    // when the store kept a track or the folder (the folder then stays with what is left).
    static bool deleteDirectory(TrackDataManager &store, const KRDirectoryPtr &directory);

    // Why a move is refused; Ok moves. NotStored: the store refused, and nothing moved.
    enum class MoveCheck { Ok = 0, SameFolder = 1, IntoItself = 2, NothingToMove = 3, NotStored = 4 };
    static MoveCheck checkMove(TrackDataManager &store, const QList<MyFolderPtr> &folders,
                               const QList<KorvaTrackInfoPtr> &tracks, const KRDirectoryPtr &target,
                               const KRDirectoryPtr &fromDirectory);
    // Checks first; moves folders and tracks only when the check passes.
    static MoveCheck moveItems(TrackDataManager &store, const QList<MyFolderPtr> &folders,
                               const QList<KorvaTrackInfoPtr> &tracks, const KRDirectoryPtr &target,
                               const KRDirectoryPtr &fromDirectory);
    // A sibling folder of that name inside parent (other than except).
    static bool hasSubDirectoryNamed(TrackDataManager &store, const KRDirectoryPtr &parent, const QString &name,
                                     const KRDirectoryPtr &except = {});
};
