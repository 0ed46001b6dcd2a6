/*
 * Connects the track screens: local and cloud details, albums, searches by place, the choice of a
 * track and the editor of its data. Screens are configured first and then pushed or presented
 * through the route helpers. Where a screen reports through a delegate, a small relay object turns
 * that call into the function the opener passed. A relay is a QObject child of its screen, so the
 * screen frees it and the opener has nothing to keep.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Map/Screens/KorvaMapViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "Tracks/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/CloudViews/TrackAlbumDetailViewController.h"
#include "Tracks/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Discover/SearchStartEndViewController.h"
#include "Tracks/Discover/StartEndResultViewController.h"
#include "Tracks/Discover/TrackSearchResultViewController.h"
#include "Tracks/Edit/TrackInfoEditorViewController.h"
#include "Tracks/List/NewMyTrackViewController.h"
#include "Tracks/List/TrackChoiceViewController.h"
#include "Tracks/List/TrackListLinks.h"

#include <QObject>

namespace {

using platform::keytext::text;

// Tells the opener of an album of the likes made there; it goes with the album screen.
class AlbumLikeRelay : public QObject, public TrackAlbumDetailViewControllerDelegate
{
public:
    // The album becomes the QObject parent and deletes the relay with itself. The constructor does
    // not register the relay; the route has to pass it to setDelegate.
    AlbumLikeRelay(TrackAlbumDetailViewController *album, std::function<void(qint32 type, qint64 albumId)> liked)
        : QObject(album), m_liked(std::move(liked))
    {
    }
    void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *, qint32 type, qint64 albumId) override
    {
        // The opener may have passed no function, and calling an empty one throws.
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
        // Registers itself, so creating the relay is all a route has to do.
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

void installTrackRoutes(AppRoutes &routes)
{
    routes.openLocalTrackDetail.install([](platform::ViewController *from, const KorvaTrackDataPtr &data) {
        // makeTrackDetail() returns a factory, which is called at once with the data. A null
        // result means there is no screen to show, and nothing is pushed.
        if (platform::ViewController *detail = TrackListLinks::makeTrackDetail()(data))
            routes::push(from, detail);
    });
    routes.openTrackMessageDetail.install([](platform::ViewController *from, const std::shared_ptr<KorvaIMMessage> &message) {
        // A file, not a stored track: no edit menu, as for an opened KML or GPX.
        auto *screen = new LocalTrackDetailTransitionViewController;
        screen->setIsOpenKmlOrGpx(true);
        screen->setTrackDetailVC(new NewLocalTrackDetailViewController(message));
        // Set on the screen itself, because this route goes through routes::push and not through
        // pushWithoutTabBar.
        screen->setHidesBottomBarWhenPushed(true);
        routes::push(from, screen);
    });
    routes.openTracksOnMap.install([](platform::ViewController *from, ImportTrackViewControllerDelegate *delegate) {
        // The cast gives null unless the opener is itself a KorvaMapViewController, so the last
        // argument is filled only when the request comes from such a map.
        TrackListLinks::presentTracksOnMap(from, delegate, qobject_cast<KorvaMapViewController *>(from));
    });
    routes.openCloudTrack.install([](platform::ViewController *from, qint64 trackId) {
        // The screen downloads the track itself once its map page is up.
        auto *detail = new CloudTrackDetailTransitionViewController;
        // The id belongs to the inner detail page, not to the transition screen around it, and is
        // set before the push.
        detail->trackDetailVC()->setTrackId(trackId);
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
            // In place before the push, so a like made on the page already finds its receiver. The
            // album is passed to the relay as its owner as well.
            album->setDelegate(new AlbumLikeRelay(album, std::move(liked)));
            routes::push(from, album);
        });
    routes.openTracksAround.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre) {
        // The factory returns a finished screen, which leaves only the navigation to this route.
        routes::pushWithoutTabBar(from, TrackSearchResultViewController::aroundPoint(centre));
    });
    routes.openNearbyTracks.install(
        [](platform::ViewController *from, const platform::LocationCoordinate2D &place, const QString &address) {
            routes::pushWithoutTabBar(from, StartEndResultViewController::nearbyTracksAround(place, address));
        });
    routes.openStartEndSearch.install([](platform::ViewController *from) {
        auto *search = new SearchStartEndViewController;
        search->setTitle(text("from_the_end"));
        routes::pushWithoutTabBar(from, search);
    });
    // The replacement on the stack is done by NewMyTrackViewController itself, so the route passes
    // only the screen to start from.
    routes.showMyTracksReplacing.install(
        [](platform::ViewController *from) { NewMyTrackViewController::popWithReplaceViewController(routes::origin(from)); });
    routes.chooseTrack.install([](platform::ViewController *from, std::function<void(const KorvaTrackInfoPtr &track)> chosen) {
        auto *chooser = new TrackChoiceViewController;
        // Single selection fits the relay, whose function takes exactly one track.
        chooser->setTrackSelectionMode(TrackChoiceViewController::Single);
        // The result of new is dropped on purpose: the chooser owns the relay and also has it as
        // its delegate.
        new ChosenTrackRelay(chooser, std::move(chosen));
        routes::present(from, chooser);
    });
    routes.openTrackInfoEditor.install([](platform::ViewController *from, const KorvaTrackDataPtr &data, const QString &title,
                                          std::function<void(const KorvaTrackInfoPtr &track)> saved) {
        auto *editor = new TrackInfoEditorViewController;
        // Must come before changedTrackInfo(), which is asked below for the track being edited. If
        // that returns null, the store mark is skipped and the editor still opens.
        editor->setTrackData(data);
        // Stored as a track of the user's own, not as a sport record.
        if (const KorvaTrackInfoPtr edited = editor->changedTrackInfo())
            edited->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        editor->setTitle(title);
        // The opener hears only of a track that was really stored; a completion with stored false
        // ends here without a word to it.
        editor->setCompletionBlock([saved = std::move(saved)](const KorvaTrackInfoPtr &track, bool stored) {
            if (stored && saved)
                saved(track);
        });
        routes::present(from, editor);
    });
}
