/*
 * Keeps a track's own state, its stored record, the shared colour pool and the kilometre post
 * default in step when the lists change what the map shows. Showing and hiding are counterparts,
 * and both address the pool by the track's store ID. Posts are handled through one user default
 * naming a track and one notice carrying its data. Removing the posts clears the default, and
 * restoring them writes it again.
 */
#include "Tracks/Services/List/TrackListEffects.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {

// The key of a track for colours and kilometre posts: its record URI.
QString trackKey(const KorvaTrackInfoPtr &track)
{
    // A null track gives an empty key, which the kilometre post methods below turn away.
    return track ? track->storeID() : QString();
}

} // namespace

void TrackListEffects::showOnMap(TrackDataManager &store, const QList<KorvaTrackInfoPtr> &tracks)
{
    TrackColorInfoDataManager &colors = TrackColorInfoDataManager::shareTrackColorInfoDataManager();
    for (const KorvaTrackInfoPtr &track : tracks) {
        const QString key = trackKey(track);
        // A track already shown keeps its colour.
        if (track->mapState() != TrackMapState::Shown || !track->drawColor().isValid())
            track->setDrawColor(colors.availableColorByTrackUrl(key));
        // Status and colour are both set before the save, so the record is written with the pair.
        track->setTrackLoadOnMapStatus(1);
        // The map state only: a refused save shows the track until the next launch.
        std::ignore = store.saveTrackRecord(track);
        // Runs for a track that kept its colour too, so the pool's entry for this key matches what
        // the track draws with.
        colors.updateColor(track->drawColor(), key);
    }
}

void TrackListEffects::hideFromMap(TrackDataManager &store, const QList<KorvaTrackInfoPtr> &tracks)
{
    TrackColorInfoDataManager &colors = TrackColorInfoDataManager::shareTrackColorInfoDataManager();
    for (const KorvaTrackInfoPtr &track : tracks) {
        track->setTrackLoadOnMapStatus(0);
        track->setDrawColor(QColor());
        colors.deleteByTrackUrl(trackKey(track));
        // A track without this mark is changed in memory only, and no record is written for it.
        if (track->storeMark() & KorvaTrackInfo::StoreMarkTrack)
            std::ignore = store.saveTrackRecord(track); // the map state only, as above
    }
}

bool TrackListEffects::testRemoveMileStoneForTrack(const KorvaTrackInfoPtr &track, const KorvaTrackDataPtr &data)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = trackKey(track);
    // The default names one track, so a request for a different track leaves the posts and the
    // default alone.
    if (key.isEmpty() || defaults.stringForKey(kMilestoneIdentifier) != key)
        return false;
    KorvaTrackDataPtr trackData = data;
    // Callers that already hold the data spare the store a lookup; with neither data nor a store,
    // the notice goes out with null track data.
    if (!trackData) {
        if (auto store = TrackDataManager::manager())
            trackData = store->trackDataForTrack(track);
    }
    platform::NotificationCenter::defaultCenter().post(UpdateMileStoneNote{trackData, false});
    defaults.setObject(QString(), kMilestoneIdentifier);
    return true;
}

void TrackListEffects::restoreMileStoneForTrack(const KorvaTrackInfoPtr &track)
{
    const QString key = trackKey(track);
    auto store = TrackDataManager::manager();
    if (key.isEmpty() || !store)
        return;
    // The default is written before the notice is posted, so an observer reading it finds this
    // track's key.
    platform::UserDefaults::standardUserDefaults().setObject(key, kMilestoneIdentifier);
    platform::NotificationCenter::defaultCenter().post(UpdateMileStoneNote{store->trackDataForTrack(track), true});
}

bool TrackListEffects::hasUploadTask(const KorvaTrackInfoPtr &track)
{
    return track && TrackUploadManager::sharedInstance().taskWithLocalTrackId(track->storeID());
}

void TrackListEffects::announceBackedUp()
{
    platform::NotificationCenter::defaultCenter().post(kUploadTrackSuccessNote);
}
