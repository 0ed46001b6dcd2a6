/*
 * Builds the track list and track detail screens and opens the lists for callers that know only
 * the screen they come from. Pushing needs a navigation controller around the caller, while
 * presenting needs just the caller. The main map is reached indirectly, by a delayed notification
 * that carries the tracks.
 */
#include "Tracks/Kit/List/TrackListLinks.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/List/ImportTrackViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Screens/List/NewTrackCell.h"
#include "Tracks/Services/List/TrackListNotifications.h"

#include <QLabel>

namespace {

// The detail of a stored track: its map, information and mark pages.
platform::ViewController *makeDetail(const KorvaTrackDataPtr &data)
{
    // Missing data and data without track information are treated alike: no screen is built and
    // the caller gets null, which it must check before pushing.
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return nullptr;
    auto *page = new NewLocalTrackDetailViewController;
    page->setTrackData(data);
    auto *screen = new LocalTrackDetailTransitionViewController;
    screen->setTrackDetailVC(page);
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

} // namespace

// Returns a reference to one maker shared by the whole process, so assigning to the result
// replaces the detail screen for all later calls. It starts as makeDetail on first use.
TrackListLinks::DetailMaker &TrackListLinks::makeTrackDetail()
{
    static DetailMaker maker = makeDetail;
    return maker;
}

platform::ViewController *TrackListLinks::makeMyTrackList()
{
    auto *screen = new NewMyTrackViewController;
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

void TrackListLinks::openMyTracks(platform::ViewController *from)
{
    // Checked before the list is created, so a caller outside a navigation stack leaves no unused
    // screen behind.
    platform::NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return;
    navigation->pushViewController(makeMyTrackList(), true);
}

void TrackListLinks::presentTracksOnMap(platform::ViewController *from, ImportTrackViewControllerDelegate *delegate,
                                        KorvaMapViewController *mapScreen)
{
    if (!from)
        return;
    auto *list = new ImportTrackViewController;
    // The delegate and map screen are handed over before presenting, so they are in place by the
    // time the list appears.
    list->setDelegate(delegate);
    list->setKorvaMapViewContorller(mapScreen);
    from->presentViewController(NavigationBarConfit::initWithRootViewController(list, true), true);
}

void TrackListLinks::showTracksOnMainMap(const QList<KorvaTrackInfoPtr> &tracks, double delay)
{
    // The track list is captured by value because the callback runs after this function has
    // returned and the caller's list may be gone.
    platform::Dispatch::after(delay, [tracks] {
        // The map is brought to the front before the note is posted, so the zoom happens on a
        // visible map. Without a current navigation the note is still posted.
        if (AppNavigation *navigation = AppNavigation::current())
            navigation->backToMainMapView();
        platform::NotificationCenter::defaultCenter().post(ShowTracklineRegionNote{tracks});
    });
}
