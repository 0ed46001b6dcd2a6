/*
 * Installs the routes for search, guidance, position picking and place information, and sets the
 * hooks through which navigation screens create one another. The routes either show a configured
 * screen or return a new widget or controller to the caller. Callbacks that must outlast the
 * opening call are held by small QObject adapters parented to the screen they serve, so they end
 * with it. The hooks are set first, ahead of the routes that can lead to the screens using them.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Menus/CommonPopView.h"
#include "Map/LayerPanels/SetMapLayerView.h"
#include "Map/ToolItems/MapTypeSwitchItem.h"
#include "Navigation/GlobalSearch/SearchViewController.h"
#include "Navigation/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Guidance/SetDestinationViewController.h"
#include "Navigation/Guidance/TrackNavigationHelper.h"
#include "Navigation/Guidance/VoiceBroadcastViewController.h"
#include "Navigation/PlaceSearch/KRPoiInfo.h"
#include "Navigation/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/PlaceViews/LocationInfoView.h"
#include "Navigation/PlaceViews/LocationInfoViewController.h"
#include "Navigation/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/SearchViews/MarkLocationViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Points/Location/LocationBottomView.h"
#include "Routes/RouteSupport.h"
#include "Tracks/CloudViews/AlbumListViews.h"
#include "Tracks/Discover/TrackSearchResultViewController.h"

#include <QObject>

#include <memory>
#include <optional>

namespace {

// Keeps a track's navigation starter alive as long as the screen it started from, one at a
// time: a new set-up from the same screen replaces the one before.
class NavigationStarterHolder : public QObject
{
public:
    // This name is what identifies the holder among a screen's children. The class has no Q_OBJECT
    // macro, so findChild cannot tell it from other QObjects by type; no other direct child of the
    // screen may carry the same name.
    static constexpr const char *kName = "trackNavigationStarter";

    // Ties the starter's lifetime to the screen. Without a screen nothing is stored, and the
    // starter is released on return unless somebody else shares it.
    static void keep(QObject *screen, std::shared_ptr<TrackNavigationHelper> starter)
    {
        if (!screen)
            return;
        // Only direct children are searched, so holders belonging to screens nested deeper are
        // left alone. The first time there is none, and deleting a null pointer does nothing.
        delete screen->findChild<NavigationStarterHolder *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        auto *holder = new NavigationStarterHolder(screen);
        holder->setObjectName(QLatin1String(kName));
        holder->m_starter = std::move(starter);
    }

private:
    // Private so that holders are created through keep, which also names them and removes the one
    // before.
    explicit NavigationStarterHolder(QObject *parent) : QObject(parent) {}
    std::shared_ptr<TrackNavigationHelper> m_starter;
};

// Hands each keyword searched again on a results screen to whoever opened it; it goes with
// the screen.
class SearchedAgainRelay : public QObject, public TrackSearchResultViewControllerDelegate
{
public:
    // Registers itself as the results screen's delegate and becomes its child, so creating the
    // relay is all a caller has to do.
    SearchedAgainRelay(TrackSearchResultViewController *results, std::function<void(const QString &keyword)> searchedAgain)
        : QObject(results), m_searchedAgain(std::move(searchedAgain))
    {
        results->setDelegate(this);
    }

    void searchResultViewControllerUpdateKeyword(TrackSearchResultViewController *, const QString &keyword) override
    {
        if (m_searchedAgain)
            m_searchedAgain(keyword);
    }

private:
    std::function<void(const QString &keyword)> m_searchedAgain;
};

// Hands the chosen point to the track starter and keeps the destination screen beneath the
// settings the starter pushes on top of it; once the starter is gone nobody answers and the
// screen closes. Lives as long as its screen.
class StarterDestinationDelegate : public QObject, public SetDestinationViewControllerDelegate
{
public:
    using Chosen = std::function<bool(platform::ViewController *, const platform::LocationCoordinate2D &)>;
    StarterDestinationDelegate(Chosen chosen, QObject *parent) : QObject(parent), m_chosen(std::move(chosen)) {}
    // Tells the destination screen that this delegate decides what happens after a point is
    // chosen; the decision is the return value below.
    bool answersDidSelectCoordinate() const override { return true; }
    // The result says whether the screen should close, so it is the opposite of the starter's
    // answer. If m_chosen returns true the result is false and the screen stays; if it returns
    // false, or is empty, the result is true.
    bool didSelectCoordinate(SetDestinationViewController *screen, const platform::LocationCoordinate2D &coordinate) override
    {
        const bool answered = m_chosen && m_chosen(screen, coordinate);
        return !answered;
    }

private:
    Chosen m_chosen;
};

// The full position picker (place search, coordinate entry, own points), pushed with a back
// button that pops it; a start of its own, or else where the main map is.
void pickPosition(platform::ViewController *from, const std::optional<platform::LocationCoordinate2D> &start,
                  const QString &title, const QString &confirmTitle,
                  std::function<void(const platform::LocationCoordinate2D &picked)> picked)
{
    auto *picker = new CoordinatePickerViewController;
    picker->setTitle(title);
    // A null title gets the standard confirm text. The test is isNull and not isEmpty, so a title
    // that is empty but not null is used as given.
    picker->setConfirmTitle(confirmTitle.isNull() ? KRLocalizedString(QStringLiteral("确定")) : confirmTitle);
    picker->setIsPush(true);
    // With no start given, the coordinate is left unset and the picker falls back on its own
    // choice.
    if (start)
        picker->setCoordiante(*start);
    if (picked) {
        // The wrapper drops the picker argument, so the opener receives just the coordinate, in
        // WGS 84.
        picker->setDidSelectCoordinateBlock(
            [picked = std::move(picked)](CoordinatePickerViewController *, const platform::LocationCoordinate2D &wgs84) {
                picked(wgs84);
            });
    }
    routes::push(from, picker);
}

// The links the navigation screens leave to start-up: the track starter's destination screen
// and the place results' "go here" and tracks around a place.
void installNavigationScreenLinks()
{
    // The factory accessor returns a reference, so this assignment replaces the stored factory
    // itself and applies to later uses of the helper.
    TrackNavigationHelper::destinationScreenFactory() =
        [](const platform::LocationCoordinate2D &centre, StarterDestinationDelegate::Chosen chosen) -> platform::ViewController * {
        auto *screen = new SetDestinationViewController;
        screen->setCoordiante(centre);
        // The starter needs a point and nothing more, so the screen is limited to setting the
        // destination.
        screen->setIsOnlySetDestination(true);
        // The delegate is a child of the screen and holds the starter's callback, which keeps that
        // callback valid while the screen is open.
        screen->setDestinationDelegate(new StarterDestinationDelegate(std::move(chosen), screen));
        return screen;
    };
    // Must stay a reference: with a copy, the two links set below would be lost when this function
    // returns.
    LocationSearchSowResultViewController::Links &results = LocationSearchSowResultViewController::links();
    results.makeNavigationModeChooser = [](const platform::LocationCoordinate2D &target) -> platform::ViewController * {
        auto *chooser = new LineNavigationTableViewController;
        chooser->setTargetGpsCoord(target);
        // This link hands the chooser back unpushed, so hiding the bottom bar has to be requested
        // on the screen itself.
        chooser->setHidesBottomBarWhenPushed(true);
        return chooser;
    };
    results.makeTracksAround = [](const platform::LocationCoordinate2D &point) -> platform::ViewController * {
        return TrackSearchResultViewController::aroundPoint(point);
    };
}

} // namespace

void installNavigationRoutes(AppRoutes &routes)
{
    // Sets the factories before the routes, so a screen opened through a route finds them ready.
    installNavigationScreenLinks();
    routes.openNavigationChooser.install([](platform::ViewController *from, const platform::LocationCoordinate2D &target) {
        // Without a screen to start from it goes onto the stack the user is on.
        if (!from) {
            LineNavigationTableViewController::showForTarget(target);
            return;
        }
        auto *chooser = new LineNavigationTableViewController;
        chooser->setTargetGpsCoord(target);
        routes::push(from, chooser);
    });
    routes.openTrackNavigationSetup.install([](platform::ViewController *from, const KorvaTrackInfoPtr &track) {
        platform::ViewController *start = routes::origin(from);
        // The argument is evaluated first, so the new starter exists before keep deletes the
        // previous holder. Holding the result matters: without it the starter could be gone before
        // the user finishes the set-up it serves.
        NavigationStarterHolder::keep(start, TrackNavigationHelper::showNaviSettingWithFatherViewController(start, track));
    });
    routes.pickPosition.install([](platform::ViewController *from, const QString &title, const QString &confirmTitle,
                                   std::function<void(const platform::LocationCoordinate2D &picked)> picked) {
        // No start is passed on here, unlike the route below, which gives the picker a coordinate
        // to open at.
        pickPosition(from, std::nullopt, title, confirmTitle, std::move(picked));
    });
    routes.pickPositionAt.install([](platform::ViewController *from, const platform::LocationCoordinate2D &start,
                                     const QString &title, const QString &confirmTitle,
                                     std::function<void(const platform::LocationCoordinate2D &picked)> picked) {
        pickPosition(from, start, title, confirmTitle, std::move(picked));
    });
    routes.openGlobalSearch.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new SearchViewController); });
    routes.openMarkLocation.install([](platform::ViewController *from, const platform::Location &location) {
        auto *screen = new MarkLocationViewController;
        screen->setLocation(location);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTrackKeywordSearch.install([](platform::ViewController *from, const QString &keyword, const NSAreaModelPtr &area,
                                             std::function<void(const QString &keyword)> searchedAgain) {
        auto *results = new TrackSearchResultViewController;
        results->setKey(keyword);
        // The area is optional; without one the search is left with no area set.
        if (area)
            results->setAreaModel(area);
        results->setStyle(platform::TableView::Style::Grouped);
        results->setSearchType(TrackSearchResultViewController::ByKeyword);
        // Not a leak: the constructor makes the results screen the owner and sets the delegate, so
        // the pointer need not be kept. An empty callback is accepted and means that repeated
        // searches are not reported.
        new SearchedAgainRelay(results, std::move(searchedAgain));
        routes::pushWithoutTabBar(from, results);
    });
    routes.makeAlbumSearchPanel.install([](platform::ViewController *host, QWidget *parent) -> AlbumSearchPanel * {
        // The panel starts at the parent's full size. Without a parent it gets an empty rectangle,
        // and the caller has to give it a size.
        auto *albums = new AlbumSearchView(parent ? parent->rect() : QRect(), platform::TableView::Style::Grouped, parent);
        albums->setBaseViewController(host);
        return albums;
    });
    routes.makeLocationBottomPanel.install([](platform::ViewController *host) -> LocationBottomPanel * {
        return LocationBottomView::createViewFromNibWithFatherViewController(host);
    });
    routes.makeMapTypeSwitchItem.install([]() -> QWidget * { return new MapTypeSwitchItem; });
    routes.makeVoiceBroadcastSettings.install([]() -> platform::ViewController * { return new VoiceBroadcastViewController; });
    routes.makeLocationInfoPanel.install([](QWidget *parent, LocationInfoPanel::ButtonHandler pressed) -> LocationInfoPanel * {
        auto *panel = new LocationInfoView(parent);
        // The handler is moved into the panel, so the panel keeps it for as long as it needs to
        // report presses.
        panel->setButtonHandler(std::move(pressed));
        return panel;
    });
    routes.openLocationInfoPage.install([](platform::ViewController *from, const platform::LocationCoordinate2D &point,
                                           bool isUserLocation,
                                           std::function<void(const platform::LocationCoordinate2D &place)> placeChosen) {
        auto *page = new LocationInfoViewController;
        page->setCoordinate(point);
        page->setIsUserLocation(isUserLocation);
        // Reduces the chosen place to its coordinate, which is all the opener's callback takes;
        // the rest of the place's details stay with the page.
        page->setPlaceChosenHandler([placeChosen = std::move(placeChosen)](const KRPoiInfoPtr &place) {
            if (placeChosen)
                placeChosen(place->pt());
        });
        routes::pushWithoutTabBar(from, page);
    });
}
