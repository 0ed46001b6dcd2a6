#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TrackDataManager;

// What the local track detail container decides for its edit menu, without widgets: which
// action may start and why not, the split by segments, the repair and the deletion with the
// writes they make to the store, the main map and the cloud, and the change notes that follow.
// The container draws, asks, forwards taps here and shows the answers.
class LocalTrackDetailMenuLogic
{
public:
    // Why an action does not start; None lets it start.
    enum class Refusal { None, NoTrack, Busy, Navigated, SeveralSegments, NoTimes, NotBackedUp };
    // A track of several segments is split into one track per segment once the user agrees;
    // one of a single segment is split by hand on the split screen.
    enum class Split { NoTrack, BySegments, ByHand };
    enum class Outcome { Done, Failed };
    // NotTried: no track or no store, nothing happened; Kept: the store refused and the track
    // stays where it was.
    enum class Deletion { NotTried, Kept, Deleted };

    // The navigation engine's status while a trip runs.
    static constexpr quint32 kNavigationRunning = 1;

    struct Services
    {
        // The track store of the calling thread (the repair stores off the main thread).
        std::function<std::shared_ptr<TrackDataManager>()> openStore;
        // The recorder continues the track or its backup runs or waits.
        std::function<bool(const KorvaTrackInfoPtr &)> isBusy;
        // Off the map, posts hidden, out of the store; false when the store kept it.
        std::function<bool(TrackDataManager &, const KorvaTrackInfoPtr &)> removeTrack;
        // The common overlays drop the lines of these store ids.
        std::function<void(const QStringList &)> removeFromCommonOverlays;
        // Removes the server's copy; its failure is reported by whoever runs it.
        std::function<void(qint64)> deleteCloudCopy;
        std::function<void(const KorvaTrackInfoPtr &)> parseAddresses;
        std::function<quint32()> navigationStatus;
        std::function<KorvaTrackInfoPtr()> navigatedTrack;
        // The logged-in user, null when nobody is.
        std::function<KorvaIMPositionUserInfoPtr()> loggedInUser;
        // The source the main map shows; offline tiles along the track are offered for it.
        std::function<KRMapSourcePtr()> mainMapSource;
        // Tells every screen that the track's data changed (or that it went).
        std::function<void(const KorvaTrackInfoPtr &)> announceChange;
    };

    explicit LocalTrackDetailMenuLogic(Services services);

    // The message shown for a refusal; empty where nothing is said.
    static QString refusalText(Refusal refusal);

    // Not while the track is recorded or uploaded.
    Refusal changeCheck(const KorvaTrackDataPtr &data) const;
    // Continuing a recording needs one segment with its times (after the edit check).
    static Refusal continueCheck(const KorvaTrackData &data);
    // Only the server's current copy has a page to link to.
    static Refusal linkShareCheck(const KorvaTrackDataPtr &data);
    // A track navigated along may not go; one loaded on the map may (the map drops it).
    Refusal deleteCheck(const KorvaTrackInfoPtr &info) const;
    bool isNavigated(const KorvaTrackInfoPtr &info) const;
    KRMapSourcePtr offlineMapSource() const;

    static Split splitKind(const KorvaTrackDataPtr &data);
    // One track per segment, filed in a new folder named after the track beside it (or
    // beside it when no folder can be made). Half a split is no split: when one part cannot
    // be stored the parts stored and the folder go again. The stored parts get addresses.
    Outcome splitBySegments(const KorvaTrackData &data);

    // One repair at a time.
    bool isRepairing() const { return m_repairing; }
    // The copy the repair works on, and marks the repair as running.
    KorvaTrackDataPtr beginRepair(const KorvaTrackData &data);
    // Sorts the copy's points by time, recounts it, marks it not backed up and stores it;
    // callable on any thread, after the container went too.
    std::function<bool(const KorvaTrackDataPtr &)> repairer() const;
    void repairFinished() { m_repairing = false; }

    // The cloud copy may go too only for the logged-in user's own backed-up track.
    bool mayDeleteCloudCopy(const KorvaTrackInfoPtr &info) const;
    // The store first: a kept track stays on every map it was on. Then the main map's lines,
    // the cloud copy when asked, and the change note.
    Deletion deleteTrack(const KorvaTrackInfoPtr &info, bool alsoCloud);

    void trackChanged(const KorvaTrackInfoPtr &info) const;

private:
    std::shared_ptr<TrackDataManager> store() const;

    Services m_services;
    bool m_repairing = false;
};
