/*
 * Connects the route slots of the shared TracksRoutes object to the track screens, so that other
 * code can open them without knowing their classes. TracksRoutes::install() runs the static
 * functions below, and each puts lambdas into its own slots. Nearly all the lambdas build a
 * screen, configure it and show it from the caller's screen by a push or a presentation. Results
 * come back through a std::function, held either in a block of the screen or in a small relay
 * object that the screen owns as its QObject child. install() has to run before these slots can
 * open anything.
 */
#include "Tracks/TracksRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/AlbumListViews.h"
#include "Tracks/Screens/Discover/NearbyTracksMainViewController.h"
#include "Tracks/Screens/Discover/NearestTracksViewController.h"
#include "Tracks/Screens/Discover/SearchStartEndViewController.h"
#include "Tracks/Screens/Discover/StartEndResultViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Screens/List/AllTrackChoiceViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "Tracks/Kit/List/TrackListLinks.h"

#include <QObject>
#include <QPushButton>
#include <memory>
#include <optional>

// The track choice of a post.
static void installPostTrackChoiceRoutes(TracksRoutes &routes)
{
    // One track at most can be chosen, and `chosen` gets that track itself, not a list. `current`
    // is the track the post already has, and may be null.
    routes.choosePostTrack.install([](platform::ViewController *from, const KorvaTrackInfoPtr &current,
                                      std::function<void(const KorvaTrackInfoPtr &)> chosen) {
        auto *choice = new AllTrackChoiceViewController;
        // As in the team command choice below, a track that exists only locally is uploaded before
        // it is handed over.
        choice->setTrackMustUpdate(true);
        choice->setSelectionLimitCount(1);
        // Without the check, a post with no track yet would pass a list holding one null track.
        if (current)
            choice->setOriginTracks({current});
        choice->setSelectedTrackCompleteBlock(
            [chosen = std::move(chosen)](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) {
                // An empty choice is not reported, so the opener keeps what it had. The check also
                // protects first(), which must not be called on an empty list.
                if (chosen && !tracks.isEmpty())
                    chosen(tracks.first());
            });
        // Shown last, when the limit, the earlier choice and the completion block are all in
        // place.
        routes::present(from, choice);
    });
}

// The nearby and nearest tracks of a place a map shows.
static void installNearbyTrackRoutes(TracksRoutes &routes)
{
    // The nearest tracks list of the nearby tracks screens, for a place a map shows.
    routes.openNearestTracks.install([](platform::ViewController *from, const platform::LocationCoordinate2D &place) {
        // The place and the title are both set before the push, so the screen never appears
        // without its target.
        auto *nearest = new NearestTracksViewController;
        nearest->setTargetLocation(place);
        nearest->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
        routes::push(from, nearest);
    });
    routes.openNearbyTracksMain.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new NearbyTracksMainViewController); });
}

namespace {

// Hands each keyword searched again on a results screen to whoever opened it; it goes with
// the screen.
class SearchedAgainRelay : public QObject, public TrackSearchResultViewControllerDelegate
{
public:
    // Makes the results screen its QObject parent and registers itself as the screen's delegate,
    // so the creator needs to keep no pointer to it. `results` must not be null.
    SearchedAgainRelay(TrackSearchResultViewController *results, std::function<void(const QString &keyword)> searchedAgain)
        : QObject(results), m_searchedAgain(std::move(searchedAgain))
    {
        results->setDelegate(this);
    }

    void searchResultViewControllerUpdateKeyword(TrackSearchResultViewController *, const QString &keyword) override
    {
        // An opener that doesn't care may pass an empty function; calling one would throw
        // std::bad_function_call.
        if (m_searchedAgain)
            m_searchedAgain(keyword);
    }

private:
    std::function<void(const QString &keyword)> m_searchedAgain;
};

} // namespace

// The track search results and the album search of the search screen.
static void installTrackSearchRoutes(TracksRoutes &routes)
{
    // Opens the results for `keyword`, limited to `area` when one is given. `searchedAgain` hears
    // of later keywords from the screen's delegate call, not of the one passed in here.
    routes.openTrackKeywordSearch.install([](platform::ViewController *from, const QString &keyword, const NSAreaModelPtr &area,
                                             std::function<void(const QString &keyword)> searchedAgain) {
        auto *results = new TrackSearchResultViewController;
        results->setKey(keyword);
        if (area)
            results->setAreaModel(area);
        results->setStyle(platform::TableView::Style::Grouped);
        results->setSearchType(TrackSearchResultViewController::ByKeyword);
        // The result of new is dropped on purpose: the constructor attaches the relay to
        // `results`, which deletes it. Coming after setKey(), it is not yet the delegate when the
        // first keyword is set.
        new SearchedAgainRelay(results, std::move(searchedAgain));
        routes::pushWithoutTabBar(from, results);
    });
    // Unlike the other routes this one shows nothing. It returns the panel for the caller to
    // place, with `host` as the controller the panel works from.
    routes.makeAlbumSearchPanel.install([](platform::ViewController *host, QWidget *parent) -> AlbumSearchPanel * {
        // rect() is in the parent's own coordinates, so the panel starts out covering it: a 300 by
        // 200 parent at (20, 50) gives (0, 0, 300, 200). With no parent the panel starts with an
        // empty rectangle, and the caller has to size it and see to its deletion.
        auto *albums = new AlbumSearchView(parent ? parent->rect() : QRect(), platform::TableView::Style::Grouped, parent);
        albums->setBaseViewController(host);
        return albums;
    });
}

// The track choice of an outing.
static void installOutingTrackChoiceRoutes(TracksRoutes &routes)
{
    // Sets no selection limit here, and takes the earlier choice as track ids, so the caller needs
    // no loaded track infos to show what was selected.
    routes.chooseOutingTracks.install([](platform::ViewController *from, const QList<qint64> &selectedTrackIds,
                                         std::function<void(const QList<KorvaTrackInfoPtr> &)> chosen) {
        auto *choice = new AllTrackChoiceViewController;
        choice->setTrackMustUpdate(true);
        choice->setVCTitle(KRLocalizedString(QStringLiteral("选择活动轨迹")));
        choice->setDefaultSelectedTrackIds(selectedTrackIds);
        choice->setSelectedTrackCompleteBlock(
            [chosen = std::move(chosen)](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) {
                // An empty list is passed on too, unlike in the post's choice, so an opener can
                // learn that all tracks were deselected.
                if (chosen)
                    chosen(tracks);
            });
        routes::present(from, choice);
    });
}

// My tracks, from the me page.
static void installMyTrackListRoutes(TracksRoutes &routes)
{
    routes.openMyTrackList.install([](platform::ViewController *from, const QString &title) {
        // The factory may return null; then nothing is pushed and the caller isn't told.
        platform::ViewController *tracks = TrackListLinks::makeMyTrackList();
        if (!tracks)
            return;
        routes::setTitleIfGiven(tracks, title);
        routes::pushWithoutTabBar(from, tracks);
    });
}

// The track choice of a team leader's command.
static void installTeamCommandTrackChoiceRoutes(TracksRoutes &routes)
{
    // Chooses at most one track but hands it over as a list, as the outing choice does. The list
    // may be empty, so the receiver has to check before it takes the first entry.
    routes.chooseTeamCommandTrack.install(
        [](platform::ViewController *from, std::function<void(const QList<KorvaTrackInfoPtr> &)> chosen) {
            auto *choice = new AllTrackChoiceViewController;
            // Members load the published track from the cloud: a local one is uploaded first.
            choice->setTrackMustUpdate(true);
            choice->setVCTitle(KRLocalizedString(QStringLiteral("轨迹选择")));
            choice->setSelectionLimitCount(1);
            choice->setSelectedTrackCompleteBlock(
                [chosen = std::move(chosen)](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) {
                    if (chosen)
                        chosen(tracks);
                });
            routes::present(from, choice);
        });
}

namespace {

using platform::keytext::text;

// Tells the opener of an album of the likes made there; it goes with the album screen.
class AlbumLikeRelay : public QObject, public TrackAlbumDetailViewControllerDelegate
{
public:
    // Only ties its lifetime to the album. It does not register itself, unlike the other relays
    // here, so the creator must pass it to setDelegate() or no like arrives.
    AlbumLikeRelay(TrackAlbumDetailViewController *album, std::function<void(qint32 type, qint64 albumId)> liked)
        : QObject(album), m_liked(std::move(liked))
    {
    }
    void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *, qint32 type, qint64 albumId) override
    {
        // Type and album id go on unchanged; what the type means is left to the opener.
        if (m_liked)
            m_liked(type, albumId);
    }

private:
    std::function<void(qint32 type, qint64 albumId)> m_liked;
};

// Hands the chooser's one track to whoever asked; it goes with the chooser, which tells it
// only after its own dismissal has begun.
class ChosenTrackRelay : public QObject, public TrackChoiceViewControllerDelegate
{
public:
    ChosenTrackRelay(TrackChoiceViewController *chooser, std::function<void(const KorvaTrackInfoPtr &track)> chosen)
        : QObject(chooser), m_chosen(std::move(chosen))
    {
        // Registering here lets the route create the relay and forget it.
        chooser->setDelegate(this);
    }

    void didSelectTrack(TrackChoiceViewController *, const KorvaTrackInfoPtr &track) override
    {
        if (m_chosen)
            m_chosen(track);
    }

private:
    std::function<void(const KorvaTrackInfoPtr &track)> m_chosen;
};

} // namespace

// The editor of a new track made elsewhere (drawn, or a sport record), which tells `saved`
// only of a track it stored.
static TrackInfoEditorViewController *newTrackInfoEditor(const KorvaTrackDataPtr &data, const QString &title,
                                                         std::function<void(const KorvaTrackInfoPtr &track)> saved)
{
    // Returns the editor without showing it, so that one route can present it and another push it
    // with the same setup.
    auto *editor = new TrackInfoEditorViewController;
    // The data goes in first, because the track info changed next is the one the editor holds for
    // it. That info may be null, and then no mark is set.
    editor->setTrackData(data);
    // Stored as a track of the user's own, not as a sport record.
    if (const KorvaTrackInfoPtr edited = editor->changedTrackInfo())
        edited->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    editor->setTitle(title);
    // The block also runs with `stored` false; `saved` stays silent then, and an opener waiting
    // for it must not count on a call.
    editor->setCompletionBlock([saved = std::move(saved)](const KorvaTrackInfoPtr &track, bool stored) {
        if (stored && saved)
            saved(track);
    });
    return editor;
}

// The detail, album, search, choice and editor routes that need no group of their own. They differ
// mainly in which id or data the screen gets and in how it is shown.
static void installTrackRoutes(TracksRoutes &routes)
{
    routes.openLocalTrackDetail.install([](platform::ViewController *from, const KorvaTrackDataPtr &data) {
        // makeTrackDetail() returns a callable, which is then given the data. A null screen means
        // that nothing is pushed.
        if (platform::ViewController *detail = TrackListLinks::makeTrackDetail()(data))
            routes::push(from, detail);
    });
    routes.openTrackMessageDetail.install([](platform::ViewController *from, const std::shared_ptr<KorvaIMMessage> &message) {
        // A file, not a stored track: no edit menu, as for an opened KML or GPX.
        auto *screen = new LocalTrackDetailTransitionViewController;
        screen->setIsOpenKmlOrGpx(true);
        // The inner page is built from the message, while the outer transition screen is the one
        // pushed.
        screen->setTrackDetailVC(new NewLocalTrackDetailViewController(message));
        // Set by hand because this route uses the plain push, and set before it so that it is
        // already in force when the screen goes in.
        screen->setHidesBottomBarWhenPushed(true);
        routes::push(from, screen);
    });
    routes.openTracksOnMap.install([](platform::ViewController *from, ImportTrackViewControllerDelegate *delegate) {
        // The cast gives null when the opener is not a map screen, so presentTracksOnMap() must
        // accept a null map.
        TrackListLinks::presentTracksOnMap(from, delegate, qobject_cast<KorvaMapViewController *>(from));
    });
    routes.openCloudTrack.install([](platform::ViewController *from, qint64 trackId) {
        // The screen downloads the track itself once its map page is up.
        auto *detail = new CloudTrackDetailTransitionViewController;
        // The id belongs to the inner detail page, not to the transition screen that wraps it.
        detail->trackDetailVC()->setTrackId(trackId);
        routes::push(from, detail);
    });
    // Like openCloudTrack, but it also asks for an automatic download and can name a stored track
    // that the downloaded one replaces.
    routes.openLinkedCloudTrack.install(
        [](platform::ViewController *from, qint64 trackId, const KorvaTrackInfoPtr &replacing) {
            auto *detail = new CloudTrackDetailTransitionViewController;
            detail->trackDetailVC()->setTrackId(trackId);
            detail->trackDetailVC()->setAutoDownloadTrack(true);
            // Only the store id is handed over. With a null `replacing` no replacement is set, and
            // the download is an additional track.
            if (replacing)
                detail->trackDetailVC()->setReplacedLocalTrack(replacing->storeID());
            routes::push(from, detail);
        });
    routes.openTrackAlbum.install([](platform::ViewController *from, qint64 albumId) {
        auto *album = new TrackAlbumDetailViewController;
        album->setTrackAlbumId(albumId);
        routes::push(from, album);
    });
    routes.openTrackAlbumWithLikes.install(
        [](platform::ViewController *from, qint64 albumId, std::function<void(qint32 type, qint64 albumId)> liked) {
            auto *album = new TrackAlbumDetailViewController;
            album->setTrackAlbumId(albumId);
            // The album is both the relay's parent and the caller of its delegate method, so the
            // relay lives as long as the album can report likes.
            album->setDelegate(new AlbumLikeRelay(album, std::move(liked)));
            routes::push(from, album);
        });
    routes.openTracksAround.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre) {
        routes::pushWithoutTabBar(from, TrackSearchResultViewController::aroundPoint(centre));
    });
    routes.openNearbyTracks.install(
        [](platform::ViewController *from, const platform::LocationCoordinate2D &place, const QString &address) {
            routes::pushWithoutTabBar(from, StartEndResultViewController::nearbyTracksAround(place, address));
        });
    routes.openStartEndSearch.install([](platform::ViewController *from) {
        auto *search = new SearchStartEndViewController;
        // The title is looked up by key, through the using declaration above.
        search->setTitle(text("from_the_end"));
        routes::pushWithoutTabBar(from, search);
    });
    // Works on the origin screen that routes::origin() finds for `from`, not on `from` directly.
    routes.showMyTracksReplacing.install(
        [](platform::ViewController *from) { NewMyTrackViewController::popWithReplaceViewController(routes::origin(from)); });
    routes.chooseTrack.install([](platform::ViewController *from, std::function<void(const KorvaTrackInfoPtr &track)> chosen) {
        auto *chooser = new TrackChoiceViewController;
        // Single selection matches the relay, which carries one track and not a list.
        chooser->setTrackSelectionMode(TrackChoiceViewController::Single);
        new ChosenTrackRelay(chooser, std::move(chosen));
        routes::present(from, chooser);
    });
    // Shows the editor as a presented screen; pushTrackInfoEditor takes the same arguments and
    // puts the same editor on the navigation stack.
    routes.openTrackInfoEditor.install([](platform::ViewController *from, const KorvaTrackDataPtr &data, const QString &title,
                                          std::function<void(const KorvaTrackInfoPtr &track)> saved) {
        routes::present(from, newTrackInfoEditor(data, title, std::move(saved)));
    });
    routes.pushTrackInfoEditor.install([](platform::ViewController *from, const KorvaTrackDataPtr &data, const QString &title,
                                          std::function<void(const KorvaTrackInfoPtr &track)> saved) {
        routes::pushWithoutTabBar(from, newTrackInfoEditor(data, title, std::move(saved)));
    });
}

// Callers and install() must reach the same instance, or the slots filled here would not be the
// ones called.
TracksRoutes &TracksRoutes::shared()
{
    return platform::Shared<TracksRoutes>::instance();
}

// The order of these calls is free, since no two of the functions fill the same slot. A new group
// of routes needs its own call here, or its slots stay empty.
void TracksRoutes::install()
{
    TracksRoutes &routes = shared();
    installPostTrackChoiceRoutes(routes);
    installNearbyTrackRoutes(routes);
    installTrackSearchRoutes(routes);
    installOutingTrackChoiceRoutes(routes);
    installMyTrackListRoutes(routes);
    installTeamCommandTrackChoiceRoutes(routes);
    installTrackRoutes(routes);
}
