/*
 * Installs the factories and hooks by which other screens open the navigation screens, and builds
 * those screens. Screens opened from the main map take over its centre and area before they are
 * pushed. Choices travel back through two delegates: a shared one that clears the main map's
 * destination, and one per screen that passes the point to the track starter. The sheet of tools
 * leads to the same opening functions as a direct call.
 */
#include "Navigation/Guidance/NavigationScreensInstaller.h"

#include "Map/Location/KRLocationConverter.h"
#include "Map/MainMap/TrackMainViewController.h"
#include "Map/Screens/QXMapView.h"
#include "Navigation/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Guidance/SetDestinationViewController.h"
#include "Navigation/Guidance/TrackNavigationHelper.h"
#include "Navigation/RoutePlanning/PaintPlanTrackViewController.h"
#include "Navigation/SearchViews/LocationSearchSowResultViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"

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
        // The main map is looked up when the user clears the destination, so the shared delegate
        // holds no pointer that could go stale.
        if (TrackMainViewController *main = TrackMainViewController::shardTrackMainViewController())
            main->clearTargetPoint();
    }
};

MainMapDestinationDelegate &mainMapDestinationDelegate()
{
    // One stateless object serves every screen opened from the main map. Being static it outlives
    // them, so no screen has to own it.
    static MainMapDestinationDelegate delegate;
    return delegate;
}

// Hands the chosen point to the track starter and keeps the destination screen beneath the
// settings the starter pushes on top of it; once the starter is gone nobody answers and the
// screen closes. Lives as long as its screen.
class StarterDestinationDelegate : public QObject, public SetDestinationViewControllerDelegate
{
public:
    using Chosen = std::function<bool(platform::ViewController *, const platform::LocationCoordinate2D &)>;
    // The parent is the screen itself, which ties the delegate's lifetime to it.
    StarterDestinationDelegate(Chosen chosen, QObject *parent) : QObject(parent), m_chosen(std::move(chosen)) {}
    bool answersDidSelectCoordinate() const override { return true; }
    bool didSelectCoordinate(SetDestinationViewController *screen, const platform::LocationCoordinate2D &coordinate) override
    {
        // The result is turned round: a starter that took the point (true) gives false and the
        // screen stays, while an empty callback or a refusal gives true and it closes.
        const bool answered = m_chosen && m_chosen(screen, coordinate);
        return !answered;
    }

private:
    Chosen m_chosen;
};

// The main map's centre in WGS-84 and its visible area, where the tools open their screens.
void placeOnMainMap(CoordinatePickerViewController *picker, TrackMainViewController *main)
{
    QXMapView *map = main ? main->mapView() : nullptr;
    if (!map)
        return;
    // A map without a source counts as system 0. The conversion must use the main map's system,
    // since its centre is expressed in that one.
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    // The picker has no map of its own yet, so both values are stored for when its view loads.
    picker->setCoordiante(KRLocationConverter::gpsCoordinateFromMapCoordinate(map->centerCoordinate(), system));
    picker->setParentMapRect(map->visibleMapRect());
}

} // namespace

// The first two hooks are replaced on each call; the tool box hook is filled only while it is
// empty, so a toolbox installed earlier stays in place.
void NavigationScreensInstaller::install()
{
    TrackNavigationHelper::destinationScreenFactory() =
        [](const platform::LocationCoordinate2D &centre, StarterDestinationDelegate::Chosen chosen) -> platform::ViewController * {
        auto *screen = new SetDestinationViewController;
        screen->setCoordiante(centre);
        screen->setIsOnlySetDestination(true);
        // The starter's callback moves into a new delegate for each screen, so two destination
        // screens don't share one answer.
        screen->setDestinationDelegate(new StarterDestinationDelegate(std::move(chosen), screen));
        return screen;
    };
    LocationSearchSowResultViewController::links().makeNavigationModeChooser = [](const platform::LocationCoordinate2D &target) {
        return makeNavigationModeChooser(target);
    };
    // The full toolbox belongs to the tools; until it is installed the main map's tool button
    // offers the navigation tools.
    if (!TrackMainViewController::links().showToolBox)
        TrackMainViewController::links().showToolBox = [](TrackMainViewController *main) { showNavigationTools(main); };
}

platform::ViewController *NavigationScreensInstaller::makeNavigationModeChooser(const platform::LocationCoordinate2D &target)
{
    auto *chooser = new LineNavigationTableViewController;
    chooser->setTargetGpsCoord(target);
    chooser->setHidesBottomBarWhenPushed(true);
    return chooser;
}

SetDestinationViewController *NavigationScreensInstaller::showSetDestination(TrackMainViewController *main)
{
    // Checked before anything is created, as a screen that can't be pushed would be left without
    // an owner.
    if (!main || !main->navigationController())
        return nullptr;
    auto *screen = new SetDestinationViewController;
    screen->setDestinationDelegate(&mainMapDestinationDelegate());
    // Has to come before the push, which may load the view and with it read the starting position.
    placeOnMainMap(screen, main);
    main->pushViewController(screen);
    return screen;
}

PaintPlanTrackViewController *NavigationScreensInstaller::showPaintPlanTrack(TrackMainViewController *main)
{
    if (!main || !main->navigationController())
        return nullptr;
    auto *screen = new PaintPlanTrackViewController;
    screen->setTitle(text("手绘&规划"));
    placeOnMainMap(screen, main);
    main->pushViewController(screen);
    return screen;
}

void NavigationScreensInstaller::showNavigationTools(TrackMainViewController *main)
{
    if (!main)
        return;
    // The main map may go away while the sheet is open or before the queued call runs. The pointer
    // is then null and the opening functions return without doing anything.
    QPointer<TrackMainViewController> guard(main);
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    // The chosen screen opens once the sheet has gone.
    sheet->addAction({text("目的地"), platform::AlertAction::Style::Default, [guard](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([guard] { showSetDestination(guard); });
                      }});
    sheet->addAction({text("手绘&规划"), platform::AlertAction::Style::Default, [guard](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([guard] { showPaintPlanTrack(guard); });
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    main->presentViewController(sheet, true);
}
