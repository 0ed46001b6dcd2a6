/*
 * Shares a track in the form asked for, and opens the screen that shares a coordinate. Track
 * shares go through a TrackShareHelper found on the calling screen or made for it, the same lookup
 * that the picture share uses. The coordinate screen is also offered to the search results through
 * a hook outside AppRoutes.
 */
#include "Routes/ShareRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Navigation/SearchViews/LocationSearchSowResultViewController.h"
#include "Platform/UI/ViewController.h"
#include "Routes/RouteSupport.h"
#include "Share/LocationShare/CoordinateShareViewController.h"
#include "Share/TrackShare/TrackShareHelper.h"

void installShareTrackRoutes(AppRoutes &routes)
{
    routes.shareTrack.install([](platform::ViewController *from, const KorvaTrackDataPtr &track,
                                 AppRoutes::TrackShareKind kind) {
        from = routes::origin(from);
        if (!from || !track)
            return;
        // One helper per screen, so its "open in" menu is made once and reused.
        auto *helper = from->findChild<TrackShareHelper *>(QString(), Qt::FindDirectChildrenOnly);
        // The screen is also the new helper's parent, so the next share from it finds this helper
        // again and Qt deletes both together.
        if (!helper)
            helper = new TrackShareHelper(from, track, from);
        // Set on each call, because a reused helper may still hold the track of an earlier share.
        helper->setTrackData(track);
        // There is no default branch, so a new TrackShareKind needs its own case here to share
        // anything.
        switch (kind) {
        case AppRoutes::TrackShareKind::Link: helper->shareTrackLink(); break;
        case AppRoutes::TrackShareKind::Kml: helper->shareTrackKML(); break;
        case AppRoutes::TrackShareKind::PathKml: helper->shareTrackPathKML(); break;
        case AppRoutes::TrackShareKind::Gpx: helper->shareTrackGPX(); break;
        case AppRoutes::TrackShareKind::Kmz: helper->shareTrackKMZ(); break;
        }
    });
    routes.openLocationShare.install([](platform::ViewController *from, const platform::LocationCoordinate2D &coordinate,
                                        const QString &name) {
        routes::push(from, new CoordinateShareViewController(coordinate, name));
    });
    // The place cards of the search results share through the same screen.
    LocationSearchSowResultViewController::links().makeCoordinateShare =
        [](const platform::LocationCoordinate2D &point, const QString &name) -> platform::ViewController * {
        // Unlike the route above, this returns the screen without pushing it; showing it is up to
        // the search results.
        return new CoordinateShareViewController(point, name);
    };
}
