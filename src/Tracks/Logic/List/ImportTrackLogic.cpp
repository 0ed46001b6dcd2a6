/*
 * Keeps the set of tracks loaded on the map in step with the stored records, the colour pool, the
 * milestone key in the user defaults and the map's kilometre posts. loadTracks or replaceWith
 * fills m_tracks, and the row operations then change the shared track objects in it, saving each
 * one after its fields are set. Colours and the milestone are both tied to a track by its store
 * ID, so they can be matched across different objects for one track. Each service may be absent
 * and is checked before use.
 */
#include "Tracks/Logic/List/ImportTrackLogic.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QSet>

#include <algorithm>

ImportTrackLogic::ImportTrackLogic(Services services) : m_services(std::move(services)) {}

ImportTrackLogic::LoadOnMap ImportTrackLogic::loadOnMap(const KorvaTrackInfo &info)
{
    return info.mapState();
}

// The range test relies on the entries running without gaps from Locate to Remove: 0 and 7 give
// Unknown, 5 gives ShowOrHide. An entry added after Remove needs the upper bound moved.
ImportTrackLogic::MenuAction ImportTrackLogic::menuAction(qint64 menuId)
{
    if (menuId < qint64(MenuAction::Locate) || menuId > qint64(MenuAction::Remove))
        return MenuAction::Unknown;
    return MenuAction(menuId);
}

int ImportTrackLogic::maxShown()
{
    return LocalTrackStoreActions::kMaxTracksOnMap;
}

// Asked for anew at each use rather than held; null means there is no store, and callers test for
// it.
std::shared_ptr<TrackDataManager> ImportTrackLogic::store() const
{
    return m_services.openStore ? m_services.openStore() : nullptr;
}

void ImportTrackLogic::save(const KorvaTrackInfoPtr &track)
{
    // Only whether and how the track is shown on the map: a refused save shows it as now until
    // the next launch, which reads the stored state.
    if (const auto opened = store())
        std::ignore = opened->saveTrackRecord(track);
}

void ImportTrackLogic::setLoadOnMap(const KorvaTrackInfoPtr &track, LoadOnMap state)
{
    track->setTrackLoadOnMapStatus(quint64(state));
    save(track);
}

// Off the map with its colour given back to the pool.
void ImportTrackLogic::unload(const KorvaTrackInfoPtr &track)
{
    // Status and colour are both changed before the save, so the record handed to the store
    // already carries the two together.
    track->setTrackLoadOnMapStatus(quint64(LoadOnMap::NotLoaded));
    track->setDrawColor(QColor());
    save(track);
    if (m_services.colors)
        m_services.colors->deleteByTrackUrl(track->storeID());
}

// An empty key stands for no milestone track, and is also the answer without user defaults.
QString ImportTrackLogic::milestoneKey() const
{
    return m_services.defaults ? m_services.defaults->stringForKey(kMilestoneIdentifier) : QString();
}

void ImportTrackLogic::setMilestoneKey(const QString &key)
{
    if (!m_services.defaults)
        return;
    m_services.defaults->setObject(key, kMilestoneIdentifier);
    m_services.defaults->synchronize();
}

// Without a callback the request counts as accepted, so showMilestone still records its key.
bool ImportTrackLogic::postMilestone(const KorvaTrackInfoPtr &track, bool show)
{
    return m_services.postMilestone ? m_services.postMilestone(track, show) : true;
}

void ImportTrackLogic::loadTracks()
{
    // Without a store the present list stays; a store that yields no list empties it.
    if (const auto opened = store())
        m_tracks = opened->tracksLoaded().value_or(QList<KorvaTrackInfoPtr>());
}

bool ImportTrackLogic::isShown(const KorvaTrackInfoPtr &track)
{
    return track && loadOnMap(*track) == LoadOnMap::Shown;
}

bool ImportTrackLogic::hasShownTrack() const
{
    return std::any_of(m_tracks.cbegin(), m_tracks.cend(), &ImportTrackLogic::isShown);
}

// Already true when the count equals the limit, because showTrack asks this before adding one
// more.
bool ImportTrackLogic::isBeyondMaxCount() const
{
    return std::count_if(m_tracks.cbegin(), m_tracks.cend(), &ImportTrackLogic::isShown) >= maxShown();
}

bool ImportTrackLogic::isNavigating(const KorvaTrackInfoPtr &track) const
{
    if (!track || !isNavigationRunning())
        return false;
    const KorvaTrackInfoPtr navigated = navigatedTrack();
    if (!navigated)
        return false;
    // The engine may hold another object for the same track, so the IDs are compared as well; two
    // tracks without an ID match only as the same object.
    return navigated == track || (!track->storeID().isEmpty() && navigated->storeID() == track->storeID());
}

// Without a store nothing changes, and the answer is still Shown.
ImportTrackLogic::ShowResult ImportTrackLogic::setAllShown(bool display)
{
    if (!store())
        return ShowResult::Shown;
    if (!display) {
        for (const KorvaTrackInfoPtr &track : std::as_const(m_tracks))
            setLoadOnMap(track, LoadOnMap::Hidden);
        return ShowResult::Shown;
    }
    // The limit is applied by position in the list, so tracks after the first maxShown() keep
    // their present state.
    for (int i = 0; i < m_tracks.size() && i < maxShown(); ++i)
        setLoadOnMap(m_tracks.at(i), LoadOnMap::Shown);
    return m_tracks.size() > maxShown() ? ShowResult::OverLimit : ShowResult::Shown;
}

void ImportTrackLogic::removeAll()
{
    for (const KorvaTrackInfoPtr &track : std::as_const(m_tracks)) {
        if (holdsMilestone(track)) {
            setMilestoneKey(QString());
            postMilestone(track, false);
        }
        unload(track);
    }
    m_tracks.clear();
}

// With A and B loaded and shown, choosing B and C unloads A and reports it as removed, leaves B
// untouched, and gives C a colour and reports it as added. Without a store the loaded set stays as
// it is and the result is empty.
ImportTrackLogic::Replacement ImportTrackLogic::replaceWith(const QList<KorvaTrackInfoPtr> &chosen)
{
    Replacement replacement;
    if (!store())
        return replacement;
    QSet<QString> chosenIds;
    for (const KorvaTrackInfoPtr &track : chosen)
        chosenIds.insert(track->storeID());
    for (const KorvaTrackInfoPtr &track : std::as_const(m_tracks)) {
        if (chosenIds.contains(track->storeID()))
            continue;
        LocalTrackStoreActions::testRemoveMileStoneForTrack(track);
        unload(track);
        replacement.removed.append(track->storeID());
    }
    for (const KorvaTrackInfoPtr &track : chosen) {
        // A chosen track that is already shown keeps its colour and is not reported as added.
        if (isShown(track))
            continue;
        if (m_services.colors) {
            // A hidden track chosen again takes a colour anew.
            if (track->drawColor().isValid())
                m_services.colors->deleteByTrackUrl(track->storeID());
            const QColor color = m_services.colors->availableColorByTrackUrl(track->storeID());
            m_services.colors->updateColor(color, track->storeID());
            track->setDrawColor(color);
        }
        // This also saves the record, so it comes after the colour has been set.
        setLoadOnMap(track, LoadOnMap::Shown);
        replacement.added.append(track);
    }
    m_tracks = chosen;
    return replacement;
}

bool ImportTrackLogic::setTrackColor(int row, const QColor &color)
{
    // value() gives null for a row outside the list, negative ones included. An invalid colour or
    // a missing store is refused as well, before anything has changed.
    const KorvaTrackInfoPtr track = m_tracks.value(row);
    if (!track || !color.isValid() || !store())
        return false;
    track->setDrawColor(color);
    save(track);
    if (m_services.colors)
        m_services.colors->updateColor(color, track->storeID());
    return true;
}

ImportTrackLogic::ShowResult ImportTrackLogic::showTrack(const KorvaTrackInfoPtr &track)
{
    if (isBeyondMaxCount())
        return ShowResult::OverLimit;
    setLoadOnMap(track, LoadOnMap::Shown);
    return ShowResult::Shown;
}

// Unlike unload, this leaves the track in the list with its colour still taken, so showing it
// again needs no new one.
void ImportTrackLogic::hideTrack(const KorvaTrackInfoPtr &track)
{
    setLoadOnMap(track, LoadOnMap::Hidden);
}

KorvaTrackInfoPtr ImportTrackLogic::removeAt(int row)
{
    if (row < 0 || row >= m_tracks.size())
        return nullptr;
    // A pointer of its own, not a reference into the list, keeps the track usable after its row is
    // removed.
    const KorvaTrackInfoPtr track = m_tracks.at(row);
    if (holdsMilestone(track)) {
        setMilestoneKey(QString());
        postMilestone(track, false);
    }
    m_tracks.removeAt(row);
    unload(track);
    return track;
}

bool ImportTrackLogic::holdsMilestone(const KorvaTrackInfoPtr &track) const
{
    return track && milestoneKey() == track->storeID();
}

// The key stays as it is, so hiding the milestone track hides its posts and showing it again
// brings them back.
void ImportTrackLogic::followMilestone(const KorvaTrackInfoPtr &track, bool shown)
{
    if (holdsMilestone(track))
        postMilestone(track, shown);
}

int ImportTrackLogic::indexOfMilestoneTrack() const
{
    const QString key = milestoneKey();
    // Returns before the search so that an empty key cannot match a track without an ID.
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_tracks.size(); ++i) {
        if (m_tracks.at(i)->storeID() == key)
            return i;
    }
    return -1;
}

void ImportTrackLogic::showOrHideMilestone(bool show)
{
    const int index = indexOfMilestoneTrack();
    if (index >= 0)
        postMilestone(m_tracks.at(index), show);
}

// With the key on A, toggling A hides the posts and clears the key, while toggling B changes
// nothing and returns one of the Ask answers; showMilestone then makes the switch once confirmed.
// The track must not be null.
ImportTrackLogic::MilestoneToggle ImportTrackLogic::toggleMilestone(const KorvaTrackInfoPtr &track)
{
    const QString key = milestoneKey();
    if (key == track->storeID()) {
        postMilestone(track, false);
        setMilestoneKey(QString());
        return MilestoneToggle::Hidden;
    }
    if (key.isEmpty())
        return showMilestone(track) ? MilestoneToggle::Shown : MilestoneToggle::Refused;
    // The key names a track not loaded here: the posts are the navigation's.
    return indexOfMilestoneTrack() < 0 ? MilestoneToggle::AskInsteadOfNavigation : MilestoneToggle::AskInsteadOfOtherTrack;
}

bool ImportTrackLogic::showMilestone(const KorvaTrackInfoPtr &track)
{
    // The key is written only after the map accepts, so a refusal leaves the former milestone
    // track in place.
    if (!track || !postMilestone(track, true))
        return false;
    setMilestoneKey(track->storeID());
    return true;
}

bool ImportTrackLogic::isMenuLocked(MenuAction action, const KorvaTrackInfoPtr &track) const
{
    return (action == MenuAction::Locate || action == MenuAction::Milestone) && !isShown(track);
}

ImportTrackLogic::NavigationStart ImportTrackLogic::navigationStart(const KorvaTrackInfoPtr &track) const
{
    if (!isNavigationRunning())
        return NavigationStart::Start;
    const KorvaTrackInfoPtr navigated = navigatedTrack();
    // A running trip that follows no local track gives Start, not Restart.
    if (!navigated)
        return NavigationStart::Start;
    return track && navigated->storeID() == track->storeID() ? NavigationStart::CancelOwn : NavigationStart::Restart;
}

std::function<void()> ImportTrackLogic::navigationStopper() const
{
    // Captures a copy of the callback instead of this, so the returned function does not depend on
    // this object's lifetime.
    return [stop = m_services.stopNavigation] {
        if (stop)
            stop();
    };
}

bool ImportTrackLogic::isNavigationRunning() const
{
    return m_services.navigationStatus && m_services.navigationStatus() == quint32(NavigationStatus::Running);
}

KorvaTrackInfoPtr ImportTrackLogic::navigatedTrack() const
{
    return m_services.navigatedTrack ? m_services.navigatedTrack() : nullptr;
}

// Null covers a missing store and a null track alike, so callers cannot tell the two apart.
KorvaTrackDataPtr ImportTrackLogic::storedData(const KorvaTrackInfoPtr &track) const
{
    const auto opened = store();
    return opened && track ? opened->trackDataForTrack(track) : nullptr;
}
