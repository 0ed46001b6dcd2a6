#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TrackColorInfoDataManager;
class TrackDataManager;
namespace platform {
class UserDefaults;
}

// What the screen of the tracks loaded on the main map decides, without widgets: which tracks
// are loaded, shown or hidden (stored with each record), their line colours in the colour
// pool, the one track whose kilometre posts the map shows (a user default) and navigation
// along a track. The screen draws the rows and the map's lines from the answers.
class ImportTrackLogic
{
public:
    // trackLoadOnMapStatus as stored with the record.
    using LoadOnMap = TrackMapState;
    // The row menu's entries, by the "menuId" of the "ImportTrack" list.
    enum class MenuAction { Unknown = 0, Locate = 1, Milestone = 2, Colour = 3, Navigate = 4, ShowOrHide = 5, Remove = 6 };
    enum class ShowResult { Shown, OverLimit };
    enum class NavigationStart { Start, CancelOwn, Restart };
    // Switching the posts to a track while another's (or the navigation's) are shown asks first.
    enum class MilestoneToggle { Hidden, Shown, Refused, AskInsteadOfNavigation, AskInsteadOfOtherTrack };

    // The navigation engine's status; other values count as no trip running.
    enum class NavigationStatus : quint32 { Stopped = 0, Running = 1 };

    struct Services
    {
        std::function<std::shared_ptr<TrackDataManager>()> openStore;
        TrackColorInfoDataManager *colors = nullptr;
        platform::UserDefaults *defaults = nullptr;
        // The navigation engine: its status, the local track it follows (null for a trip to a
        // point), and ending the trip.
        std::function<quint32()> navigationStatus;
        std::function<KorvaTrackInfoPtr()> navigatedTrack;
        std::function<void()> stopNavigation;
        // Asks the map to show or hide a track's kilometre posts; false when it refused.
        std::function<bool(const KorvaTrackInfoPtr &track, bool show)> postMilestone;
    };

    explicit ImportTrackLogic(Services services);

    static LoadOnMap loadOnMap(const KorvaTrackInfo &info);
    static MenuAction menuAction(qint64 menuId);
    static int maxShown();

    const QList<KorvaTrackInfoPtr> &tracks() const { return m_tracks; }
    // The loaded tracks from the store, shown or hidden.
    void loadTracks();
    bool hasShownTrack() const;
    bool isBeyondMaxCount() const;
    static bool isShown(const KorvaTrackInfoPtr &track);
    bool isNavigating(const KorvaTrackInfoPtr &track) const;

    // Shows the first tracks up to the limit (OverLimit when some stayed as they were), or
    // hides every track.
    ShowResult setAllShown(bool display);
    // Every track leaves the map: posts hidden, status and colour cleared, colour released.
    void removeAll();

    struct Replacement
    {
        QStringList removed;            // keys of the tracks no longer loaded
        QList<KorvaTrackInfoPtr> added; // tracks newly shown, each with a colour of its own
    };
    // The chosen tracks become the loaded set; the ones left out leave the map.
    Replacement replaceWith(const QList<KorvaTrackInfoPtr> &chosen);

    // False when there is no such row.
    bool setTrackColor(int row, const QColor &color);
    ShowResult showTrack(const KorvaTrackInfoPtr &track);
    void hideTrack(const KorvaTrackInfoPtr &track);
    // The track of the row taken off the map, or null.
    KorvaTrackInfoPtr removeAt(int row);

    // Posts of the milestone track follow its being shown.
    void followMilestone(const KorvaTrackInfoPtr &track, bool shown);
    void showOrHideMilestone(bool show);
    bool holdsMilestone(const KorvaTrackInfoPtr &track) const;
    // The row of the milestone track, -1 when it is not loaded here.
    int indexOfMilestoneTrack() const;
    MilestoneToggle toggleMilestone(const KorvaTrackInfoPtr &track);
    // The confirmed switch: false when the map refused.
    bool showMilestone(const KorvaTrackInfoPtr &track);
    // Locating a track and its posts need the track shown.
    bool isMenuLocked(MenuAction action, const KorvaTrackInfoPtr &track) const;

    NavigationStart navigationStart(const KorvaTrackInfoPtr &track) const;
    // Ends the running trip; callable after the screen went.
    std::function<void()> navigationStopper() const;

    KorvaTrackDataPtr storedData(const KorvaTrackInfoPtr &track) const;

private:
    bool isNavigationRunning() const;
    KorvaTrackInfoPtr navigatedTrack() const;
    std::shared_ptr<TrackDataManager> store() const;
    QString milestoneKey() const;
    void setMilestoneKey(const QString &key);
    bool postMilestone(const KorvaTrackInfoPtr &track, bool show);
    void setLoadOnMap(const KorvaTrackInfoPtr &track, LoadOnMap state);
    void unload(const KorvaTrackInfoPtr &track);
    void save(const KorvaTrackInfoPtr &track);

    Services m_services;
    QList<KorvaTrackInfoPtr> m_tracks;
};
