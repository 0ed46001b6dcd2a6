#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>

class TrackDataManager;

// What the local track lists change beyond a track's record, through the shared colour pool,
// user defaults, notices and uploads: the rules of when are LocalTrackStoreActions' and the
// lists' logic's, which are handed no shared instance. Main thread.
class TrackListEffects
{
public:
    // Binds a colour to each track (a track already shown keeps its own), marks it shown
    // (status 1) and saves that.
    static void showOnMap(TrackDataManager &store, const QList<KorvaTrackInfoPtr> &tracks);
    // Clears the mark and the colour and gives the colour back; saves stored tracks.
    static void hideFromMap(TrackDataManager &store, const QList<KorvaTrackInfoPtr> &tracks);
    // Hides the track's kilometre posts when they are shown; true when they were.
    static bool testRemoveMileStoneForTrack(const KorvaTrackInfoPtr &track, const KorvaTrackDataPtr &data = {});
    // Shows them again, for a track the store kept after all.
    static void restoreMileStoneForTrack(const KorvaTrackInfoPtr &track);
    // An upload of the track runs or waits.
    static bool hasUploadTask(const KorvaTrackInfoPtr &track);
    // Tells the lists that a track's backup finished.
    static void announceBackedUp();
};
