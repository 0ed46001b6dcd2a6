/*
 * Stores factory functions in the links() of the main map and the results map, through which those
 * screens obtain the next one. install() has to run before either screen uses its link. The search
 * made here reports picks through a block that pushes the results map.
 */
#include "Navigation/SearchViews/SearchScreensInstaller.h"

#include "Map/MainMap/TrackMainViewController.h"
#include "Navigation/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/SearchViews/LocationSearchViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Discover/TrackSearchResultViewController.h"

#include <QPointer>

void SearchScreensInstaller::install()
{
    TrackMainViewController::links().makeLocationSearchViewController = [] { return makeMainMapLocationSearch(); };
    LocationSearchSowResultViewController::links().makeTracksAround = [](const platform::LocationCoordinate2D &point) {
        return TrackSearchResultViewController::aroundPoint(point);
    };
}

LocationSearchViewController *SearchScreensInstaller::makeMainMapLocationSearch()
{
    auto *search = new LocationSearchViewController;
    search->setLocalSaveName(QStringLiteral("TrackMainViewController"));
    // The block is stored in the search screen itself, so it holds a guarded pointer that does not
    // own the screen. With the screen gone, outside a navigation stack or without places, a pick
    // pushes nothing.
    QPointer<LocationSearchViewController> guard(search);
    search->setSearchBlock([guard](const QList<PlaceInfo> &places, const QString &title) {
        platform::NavigationController *navigation = guard ? guard->navigationController() : nullptr;
        if (!navigation || places.isEmpty())
            return;
        auto *results = new LocationSearchSowResultViewController;
        results->setTitle(title);
        results->setPlaceInfos(places);
        navigation->pushViewController(results, true);
    });
    return search;
}
