// The main map's tool button and place search button, which open the navigation screens and
// the map's own distance measuring.
#include "Routes/RouteGroups.h"

#include "Map/Location/KRLocationConverter.h"
#include "Map/MainMap/TrackMainViewController.h"
#include "Map/Screens/QXMapView.h"
#include "Navigation/Guidance/SetDestinationViewController.h"
#include "Navigation/RoutePlanning/PaintPlanTrackViewController.h"
#include "Navigation/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"

#include <QPointer>

namespace {

using platform::keytext::text;

// The main map forgets its destination when the user clears it on the destination screen.
class MainMapDestinationDelegate : public SetDestinationViewControllerDelegate
{
public:
    bool answersShouldClearDestination() const override { return true; }
    void shouldClearDestination(SetDestinationViewController *) override
    {
        if (TrackMainViewController *main = TrackMainViewController::shardTrackMainViewController())
            main->clearTargetPoint();
    }
};

MainMapDestinationDelegate &mainMapDestinationDelegate()
{
    static MainMapDestinationDelegate delegate;
    return delegate;
}

// The main map's centre in WGS-84 and its visible area, where the tools open their screens.
void placeOnMainMap(CoordinatePickerViewController *picker, TrackMainViewController *main)
{
    QXMapView *map = main ? main->mapView() : nullptr;
    if (!map)
        return;
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    picker->setCoordiante(KRLocationConverter::gpsCoordinateFromMapCoordinate(map->centerCoordinate(), system));
    picker->setParentMapRect(map->visibleMapRect());
}

// The destination screen: on the map's centre and visible area, the main map as delegate,
// pushed without the tab bar.
void showSetDestination(TrackMainViewController *main)
{
    if (!main || !main->navigationController())
        return;
    auto *screen = new SetDestinationViewController;
    screen->setDestinationDelegate(&mainMapDestinationDelegate());
    placeOnMainMap(screen, main);
    main->pushViewController(screen);
}

void showPaintPlanTrack(TrackMainViewController *main)
{
    if (!main || !main->navigationController())
        return;
    auto *screen = new PaintPlanTrackViewController;
    screen->setTitle(text("手绘&规划"));
    placeOnMainMap(screen, main);
    main->pushViewController(screen);
}

// Measuring on the map, as the toolbox starts it: the mode switches and full screen ends.
void toggleDistanceMeasuring(TrackMainViewController *main)
{
    if (!main)
        return;
    main->toggleDistanceMeasuringMode();
    main->setMapFullScreen(false, true);
}

// The tools this build offers on the main map, as a sheet.
void showNavigationTools(TrackMainViewController *main)
{
    if (!main)
        return;
    QPointer<TrackMainViewController> guard(main);
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    // The chosen screen opens once the sheet has gone.
    sheet->addAction({text("目的地"), platform::AlertAction::Style::Default, [guard](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([guard] { showSetDestination(guard); });
                      }});
    sheet->addAction({text("手绘&规划"), platform::AlertAction::Style::Default, [guard](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([guard] { showPaintPlanTrack(guard); });
                      }});
    sheet->addAction({text("测距"), platform::AlertAction::Style::Default, [guard](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([guard] { toggleDistanceMeasuring(guard); });
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    main->presentViewController(sheet, true);
}

// The location search as the main map opens it: its own history, and a pick pushes the
// results map onto the same stack.
LocationSearchViewController *makeMainMapLocationSearch()
{
    auto *search = new LocationSearchViewController;
    search->setLocalSaveName(QStringLiteral("TrackMainViewController"));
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

} // namespace

void installMainMapNavigationTools()
{
    // The full toolbox belongs to the tools; until it is installed the main map's tool button
    // offers the navigation tools and distance measuring.
    if (!TrackMainViewController::links().showToolBox)
        TrackMainViewController::links().showToolBox = [](TrackMainViewController *main) { showNavigationTools(main); };
}

void installMainMapPlaceSearch()
{
    TrackMainViewController::links().makeLocationSearchViewController = [] { return makeMainMapLocationSearch(); };
}
