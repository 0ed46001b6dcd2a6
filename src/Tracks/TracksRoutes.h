#pragma once

#include "Base/Navigation/Route.h"
#include "Platform/Device/Location.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ImportTrackViewControllerDelegate;
class KorvaIMMessage;
class KorvaTrackData;
class KorvaTrackInfo;
class NSAreaModel;
class QWidget;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;
using NSAreaModelPtr = std::shared_ptr<NSAreaModel>;

namespace platform {
class ViewController;
}

// The album results of the search screen, shown in place of its shortcuts; a tapped album
// opens on the host's stack.
class AlbumSearchPanel
{
public:
    virtual ~AlbumSearchPanel() = default;
    // The panel itself, a child of the parent it was made in.
    virtual QWidget *panelWidget() = 0;
    // The caller trims the text of white space and line ends.
    virtual void startToSearchKey(const QString &text) = 0;
};

// The routes to the track screens: stored and cloud tracks, albums, track searches and
// choosers. `from` is the screen the user is on: a route pushes onto its stack (or presents
// over it); null means the top-most screen.
class TracksRoutes : public RouteGroup
{
public:
    static TracksRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &data)> openLocalTrackDetail{this, "a stored track"};
    // The track file of a chat message (a received or sent track), pushed.
    Route<void(platform::ViewController *from, const std::shared_ptr<KorvaIMMessage> &message)> openTrackMessageDetail{
        this, "a track sent in a chat"};
    Route<void(platform::ViewController *from, qint64 trackId)> openCloudTrack{this, "a cloud track"};
    // A cloud track a link opens: offered for download as soon as it has loaded. A stored copy
    // `replacing` (may be null) gives way to the download once that is stored.
    Route<void(platform::ViewController *from, qint64 trackId, const KorvaTrackInfoPtr &replacing)> openLinkedCloudTrack{
        this, "a linked cloud track"};
    Route<void(platform::ViewController *from, qint64 albumId)> openTrackAlbum{this, "a track album"};
    // The same, telling `liked` of each like (type 1) or like taken back (type 2) made there.
    Route<void(platform::ViewController *from, qint64 albumId, std::function<void(qint32 type, qint64 albumId)> liked)>
        openTrackAlbumWithLikes{this, "a track album"};
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre)> openTracksAround{this, "the tracks around a place"};
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &place, const QString &address)>
        openNearbyTracks{this, "the tracks starting or ending near a place"};
    // The cloud tracks nearest to a place (WGS-84), titled "周边轨迹", pushed.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &place)> openNearestTracks{
        this, "the tracks nearest to a place"};
    // The nearby tracks screen with its two pages ("周边轨迹"), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openNearbyTracksMain{this, "the nearby tracks"};
    Route<void(platform::ViewController *from)> openStartEndSearch{this, "the start and end search"};
    // Back to "my tracks", replacing the screens above it.
    Route<void(platform::ViewController *from)> showMyTracksReplacing{this, "my tracks"};
    Route<void(platform::ViewController *from, std::function<void(const KorvaTrackInfoPtr &track)> chosen)> chooseTrack{
        this, "the track chooser"};
    // The tracks loaded on every map, presented over `from`; `delegate` hears what the user
    // did there. A map screen as `from` is asked whether kilometre posts can be shown.
    Route<void(platform::ViewController *from, ImportTrackViewControllerDelegate *delegate)> openTracksOnMap{
        this, "the tracks loaded on the map"};
    // The track information editor, presented; `saved` after the track was stored.
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &data, const QString &title,
               std::function<void(const KorvaTrackInfoPtr &track)> saved)>
        openTrackInfoEditor{this, "the track information editor"};
    // The same editor pushed onto the stack of `from`: its back button leaves without a word,
    // as nothing is lost by leaving (a sport record saved as a track stays a sport record).
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &data, const QString &title,
               std::function<void(const KorvaTrackInfoPtr &track)> saved)>
        pushTrackInfoEditor{this, "the track information editor, pushed"};
    // The cloud tracks a keyword finds, within `area` when one is given; `searchedAgain` with
    // each keyword the user searches for on that screen.
    Route<void(platform::ViewController *from, const QString &keyword, const NSAreaModelPtr &area,
               std::function<void(const QString &keyword)> searchedAgain)>
        openTrackKeywordSearch{this, "the track search results"};
    // The album results of the search screen, made inside `parent`, opening albums on `host`.
    Route<AlbumSearchPanel *(platform::ViewController *host, QWidget *parent)> makeAlbumSearchPanel{this, "the album search"};
    // One local or cloud track for a post, presented over `from`; a local track must be backed
    // up first. `current` is shown as chosen; `chosen` with the track picked.
    Route<void(platform::ViewController *from, const KorvaTrackInfoPtr &current,
               std::function<void(const KorvaTrackInfoPtr &track)> chosen)>
        choosePostTrack{this, "the track choice of a post"};
    // Local or cloud tracks for an outing, any number, presented over `from`; local tracks must
    // be backed up first. The cloud tracks of `selectedTrackIds` start chosen; `chosen` with the
    // whole new choice.
    Route<void(platform::ViewController *from, const QList<qint64> &selectedTrackIds,
               std::function<void(const QList<KorvaTrackInfoPtr> &tracks)> chosen)>
        chooseOutingTracks{this, "the track choice of an outing"};
    // One local or cloud track a team leader publishes ("轨迹选择"), presented over `from`; a
    // local track must be backed up first.
    Route<void(platform::ViewController *from, std::function<void(const QList<KorvaTrackInfoPtr> &tracks)> chosen)>
        chooseTeamCommandTrack{this, "the track choice of a team command"};
    Route<void(platform::ViewController *from, const QString &title)> openMyTrackList{this, "my tracks"};
};
