/*
 * Fills the shared route table, and a few static links, with functions that build the navigation,
 * search and place screens. When a route is called, it sets its screen up and pushes it from the
 * screen it was given, or hands it back to the caller. Answers return through callbacks; where a
 * screen wants a delegate object, a small relay class here turns the delegate call into a
 * callback. The relays that carry a callback are QObject children of a screen and go with it,
 * while the main map's delegate is static.
 */
#include "Navigation/NavigationRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Navigation/Screens/GlobalSearch/SearchViewController.h"
#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Screens/Guidance/SetDestinationViewController.h"
#include "Navigation/Screens/Guidance/TrackNavigationHelper.h"
#include "Navigation/Screens/Guidance/VoiceBroadcastViewController.h"
#include "Navigation/Screens/PlaceViews/AreaPickerAssistObject.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"
#include "Navigation/Screens/PlaceViews/LocationInfoViewController.h"
#include "Navigation/Screens/PlaceViews/LocationPickerViewController.h"
#include "Navigation/Screens/RoutePlanning/PaintPlanTrackViewController.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Navigation/Screens/SearchViews/MarkLocationViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/ObjectChildren.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace {

// Hands the picker's choice on; lives as long as the picker.
class FeedComposePlaceRelay : public QObject, public LocationPickerViewControllerDelegate
{
public:
    using Chosen = std::function<void(const QString &name, const platform::LocationCoordinate2D &coordinate)>;

    FeedComposePlaceRelay(LocationPickerViewController *picker, Chosen chosen) : QObject(picker), m_chosen(std::move(chosen))
    {
        picker->setDelegate(this);
    }

    void viewControllerDidSelectedWithPoi(LocationPickerViewController *, const KRPoiInfoPtr &poi) override
    {
        // Calling an empty std::function would throw, so without a receiver the choice is simply
        // dropped.
        if (!m_chosen)
            return;
        // No place and a place without a name arrive alike, as a null name with the invalid
        // coordinate. A nameless place therefore loses its coordinate too, and the receiver has
        // only one "no place" case to handle.
        if (poi && !poi->name().isEmpty())
            m_chosen(poi->name(), poi->pt());
        else
            m_chosen(QString(), platform::kLocationCoordinate2DInvalid);
    }

private:
    Chosen m_chosen;
};

} // namespace

// The places around the user for a post.
static void installPostPlaceRoutes(NavigationRoutes &routes)
{
    routes.choosePostPlace.install([](platform::ViewController *from, const QString &originName,
                                      std::function<void(const QString &, const platform::LocationCoordinate2D &)> chosen) {
        auto *picker = new LocationPickerViewController;
        picker->setStyle(platform::TableView::Style::Grouped);
        picker->setOriginLocationString(originName);
        // The pointer is not kept, because the constructor makes the picker the relay's parent and
        // registers the relay as its delegate.
        new FeedComposePlaceRelay(picker, std::move(chosen));
        routes::push(from, picker);
    });
}

namespace {

using platform::keytext::text;

// The main map forgets its destination when the user clears it on the destination screen.
class MainMapDestinationDelegate : public SetDestinationViewControllerDelegate
{
public:
    bool answersShouldClearDestination() const override { return true; }
    void shouldClearDestination(SetDestinationViewController *) override
    {
        // The main map is looked up at the moment of clearing; if there is none, there is no
        // target to forget.
        if (TrackMainViewController *main = TrackMainViewController::shardTrackMainViewController())
            main->clearTargetPoint();
    }
};

MainMapDestinationDelegate &mainMapDestinationDelegate()
{
    // Made on first use and kept until the program ends. It has no members, so the destination
    // screens opened from the map can share it and none has to own it.
    static MainMapDestinationDelegate delegate;
    return delegate;
}

// A picker opening on the main map's centre (WGS-84) and its visible area.
void placeOnMap(CoordinatePickerViewController *picker, const platform::LocationCoordinate2D &centre,
                const platform::MapRect &visible)
{
    // The toolbox screens below are both passed in here, so each of their classes has to remain a
    // CoordinatePickerViewController.
    picker->setCoordiante(centre);
    picker->setParentMapRect(visible);
}

// The location search as the main map opens it: its own history, and a pick pushes the
// results map onto the same stack.
LocationSearchViewController *makeMainMapLocationSearch()
{
    auto *search = new LocationSearchViewController;
    search->setLocalSaveName(QStringLiteral("TrackMainViewController"));
    // The search stores this block itself, so the block holds only a weak pointer, which turns
    // null when the screen is destroyed.
    QPointer<LocationSearchViewController> guard(search);
    search->setSearchBlock([guard](const QList<PlaceInfo> &places, const QString &title) {
        // The stack is looked up when the pick arrives, because the search is not on one yet while
        // it is being made. A pick without places, or from a search that is on no stack, opens
        // nothing.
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

static void installMainMapNavigationTools(NavigationRoutes &routes)
{
    // The toolbox's tools that open the navigation and point screens on the map's spot.
    routes.openSetDestination.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre,
                                          const platform::MapRect &visible) {
        auto *screen = new SetDestinationViewController;
        screen->setDestinationDelegate(&mainMapDestinationDelegate());
        placeOnMap(screen, centre, visible);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openPaintPlanTrack.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre,
                                         const platform::MapRect &visible) {
        auto *screen = new PaintPlanTrackViewController;
        screen->setTitle(text("手绘&规划"));
        placeOnMap(screen, centre, visible);
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installMainMapPlaceSearch()
{
    // This goes into the main map's own static links, not into the route table, which is why this
    // group takes no routes argument.
    TrackMainViewController::links().makeLocationSearchViewController = [] { return makeMainMapLocationSearch(); };
}

namespace {

// Keeps a track's navigation starter alive as long as the screen it started from, one at a
// time: a new set-up from the same screen replaces the one before.
class NavigationStarterHolder : public QObject
{
public:
    // Marks the holder among the screen's direct children. The search for the old holder and the
    // naming of the new one must use the same value, or old starters would pile up.
    static constexpr const char *kName = "trackNavigationStarter";

    // Ties the starter to the screen through a child QObject: Qt deletes the child together with
    // the screen, and that releases the child's reference to the starter.
    static void keep(QObject *screen, std::shared_ptr<TrackNavigationHelper> starter)
    {
        // Without a screen there is no owner, so the reference passed in ends on return and the
        // starter goes with it unless somebody else shares it.
        if (!screen)
            return;
        // Deleted at once, not later, so that only one child bears the name when the new holder is
        // added. On the screen's first set-up the lookup finds nothing, and deleting a null
        // pointer does nothing.
        delete platform::directChildOfType<NavigationStarterHolder>(screen, QLatin1String(kName));
        auto *holder = new NavigationStarterHolder(screen);
        holder->setObjectName(QLatin1String(kName));
        holder->m_starter = std::move(starter);
    }

private:
    // Private, so that a holder comes about only through keep, which first removes the one before.
    explicit NavigationStarterHolder(QObject *parent) : QObject(parent) {}
    std::shared_ptr<TrackNavigationHelper> m_starter;
};

// Hands the chosen point to the track starter and keeps the destination screen beneath the
// settings the starter pushes on top of it; once the starter is gone nobody answers and the
// screen closes. Lives as long as its screen.
class StarterDestinationDelegate : public QObject, public SetDestinationViewControllerDelegate
{
public:
    using Chosen = std::function<bool(platform::ViewController *, const platform::LocationCoordinate2D &)>;
    StarterDestinationDelegate(Chosen chosen, QObject *parent) : QObject(parent), m_chosen(std::move(chosen)) {}
    bool answersDidSelectCoordinate() const override { return true; }
    bool didSelectCoordinate(SetDestinationViewController *screen, const platform::LocationCoordinate2D &coordinate) override
    {
        // An empty callback is not called and counts as unanswered. If the starter returns true,
        // the result is false and the screen stays; if it returns false, the result is true and
        // the screen closes.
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
    // Only a null title gets the default. An empty title that is not null is passed on as it is,
    // so callers who want the default must pass QString().
    picker->setConfirmTitle(confirmTitle.isNull() ? KRLocalizedString(QStringLiteral("确定")) : confirmTitle);
    picker->setIsPush(true);
    if (start)
        picker->setCoordiante(*start);
    // The block is set only for a callable picked, so the lambda needs no check of its own. It
    // also leaves out the picker argument, which the callers of the routes do not take.
    if (picked) {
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
    // Each screen gets a delegate of its own here, unlike those of the main map, because each
    // delegate carries a different callback. With the screen as its parent, the delegate needs no
    // other owner.
    TrackNavigationHelper::destinationScreenFactory() =
        [](const platform::LocationCoordinate2D &centre, StarterDestinationDelegate::Chosen chosen) -> platform::ViewController * {
        auto *screen = new SetDestinationViewController;
        screen->setCoordiante(centre);
        screen->setIsOnlySetDestination(true);
        screen->setDestinationDelegate(new StarterDestinationDelegate(std::move(chosen), screen));
        return screen;
    };
    LocationSearchSowResultViewController::Links &results = LocationSearchSowResultViewController::links();
    results.makeNavigationModeChooser = [](const platform::LocationCoordinate2D &target) -> platform::ViewController * {
        auto *chooser = new LineNavigationTableViewController;
        chooser->setTargetGpsCoord(target);
        // The chooser is returned, not pushed here, so the wish to hide the bottom bar has to
        // travel with the screen.
        chooser->setHidesBottomBarWhenPushed(true);
        return chooser;
    };
    results.makeTracksAround = [](const platform::LocationCoordinate2D &point) -> platform::ViewController * {
        return TrackSearchResultViewController::aroundPoint(point);
    };
}

} // namespace

static void installNavigationRoutes(NavigationRoutes &routes)
{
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
        // The origin is resolved once, so that the starter and its holder work on the same screen.
        // The helper runs first, as an argument of keep, so the new starter already exists when
        // the earlier holder is deleted.
        platform::ViewController *start = routes::origin(from);
        NavigationStarterHolder::keep(start, TrackNavigationHelper::showNaviSettingWithFatherViewController(start, track));
    });
    routes.pickPosition.install([](platform::ViewController *from, const QString &title, const QString &confirmTitle,
                                   std::function<void(const platform::LocationCoordinate2D &picked)> picked) {
        // The empty optional leaves the start to the picker. The unqualified name reaches the
        // helper function above, not the route that is called the same.
        pickPosition(from, std::nullopt, title, confirmTitle, std::move(picked));
    });
    routes.pickPositionAt.install([](platform::ViewController *from, const platform::LocationCoordinate2D &start,
                                     const QString &title, const QString &confirmTitle,
                                     std::function<void(const platform::LocationCoordinate2D &picked)> picked) {
        // The coordinate becomes a filled optional here, so any value counts as a given start,
        // even latitude 0 and longitude 0.
        pickPosition(from, start, title, confirmTitle, std::move(picked));
    });
    routes.openGlobalSearch.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new SearchViewController); });
    routes.openMarkLocation.install([](platform::ViewController *from, const platform::Location &location) {
        auto *screen = new MarkLocationViewController;
        screen->setLocation(location);
        routes::pushWithoutTabBar(from, screen);
    });
    // The screen is neither shown nor given a parent here; both are left to the caller.
    routes.makeVoiceBroadcastSettings.install([]() -> platform::ViewController * { return new VoiceBroadcastViewController; });
    routes.makeLocationInfoPanel.install([](QWidget *parent, LocationInfoPanel::ButtonHandler pressed) -> LocationInfoPanel * {
        auto *panel = new LocationInfoView(parent);
        panel->setButtonHandler(std::move(pressed));
        return panel;
    });
    routes.openLocationInfoPage.install([](platform::ViewController *from, const platform::LocationCoordinate2D &point,
                                           bool isUserLocation,
                                           std::function<void(const platform::LocationCoordinate2D &place)> placeChosen) {
        auto *page = new LocationInfoViewController;
        page->setCoordinate(point);
        page->setIsUserLocation(isUserLocation);
        // Reduces the chosen place to its coordinate. The wrapper is set even when the caller gave
        // no callback, so the callback is tested when a place is chosen.
        page->setPlaceChosenHandler([placeChosen = std::move(placeChosen)](const KRPoiInfoPtr &place) {
            if (placeChosen)
                placeChosen(place->pt());
        });
        routes::pushWithoutTabBar(from, page);
    });
}

namespace {

// Keeps a screen's city chooser (made once, with the screen) and hands the chosen city on.
class OutingCityPicker : public QObject, public AreaPickerAssistObjectDelegate
{
public:
    using Picked = std::function<void(const QXRegionModel &region)>;

    explicit OutingCityPicker(platform::ViewController *host)
        : QObject(host), m_picker(new AreaPickerAssistObject(host, this))
    {
        m_picker->setSelectLevel(2); // the choice ends at a city
        m_picker->setDelegate(this);
    }
    // Takes the delegate away before the rest of this object is torn down, so the chooser cannot
    // call back into a half-destroyed one.
    ~OutingCityPicker() override { m_picker->setDelegate(nullptr); }

    static OutingCityPicker *of(platform::ViewController *host)
    {
        // The search goes by type among the host's direct children. A new picker takes the host as
        // its parent, which is what lets the next request find and reuse it.
        auto *picker = platform::directChildOfType<OutingCityPicker>(host);
        return picker ? picker : new OutingCityPicker(host);
    }

    // Presented over the host for the search, pushed on its stack for the publish form, which
    // offers no "all" entry.
    void start(bool pushed, Picked picked)
    {
        // Stored before the chooser opens. It replaces the callback of an earlier request from the
        // same host, so an answer goes to the latest caller only.
        m_picked = std::move(picked);
        m_picker->setShowAll(!pushed);
        if (pushed)
            m_picker->startPickerPush();
        else
            m_picker->startPickerPresented();
    }
    void didPickerWithRegionModel(AreaPickerAssistObject *, const QXRegionModel &region) override
    {
        // A region without a city name is dropped and the caller hears nothing, so the callbacks
        // below can count on a city.
        if (m_picked && !region.cityName.isEmpty())
            m_picked(region);
    }

private:
    AreaPickerAssistObject *m_picker;
    Picked m_picked;
};

} // namespace

// The city choosers and the destination search of the outing screens.
static void installOutingPlaceRoutes(NavigationRoutes &routes)
{
    routes.presentOutingCityPicker.install(
        [](platform::ViewController *from, std::function<void(const QString &cityName)> picked) {
            // The host is needed both as the owner of the chooser and as the screen it opens over.
            // Without one the request ends here and picked is never called.
            if (!from)
                return;
            OutingCityPicker::of(from)->start(false, [picked](const QXRegionModel &region) {
                if (picked)
                    picked(region.cityName);
            });
        });
    routes.pickOutingStartCity.install(
        [](platform::ViewController *from,
           std::function<void(qint64, qint64, const QString &, const QString &)> picked) {
            if (!from)
                return;
            OutingCityPicker::of(from)->start(true, [picked](const QXRegionModel &region) {
                // The parameters of the callback's type have no names: the order is province id,
                // city id, province name, city name. It takes signed ids, hence the casts.
                if (picked)
                    picked(qint64(region.provinceId), qint64(region.cityId), region.provinceName, region.cityName);
            });
        });
    // The first chosen place names the destination, once the search is popped back to its opener.
    routes.searchOutingDestination.install(
        [](platform::ViewController *from, const QString &localSaveName,
           std::function<void(const QString &city, const QString &name)> picked) {
            auto *search = new LocationSearchViewController;
            search->setLocalSaveName(localSaveName);
            // Held weakly, because the opener may be destroyed while the search is still open; the
            // choice is then dropped.
            QPointer<platform::ViewController> opener(from);
            search->setSearchBlock([opener, picked](const QList<PlaceInfo> &places, const QString &) {
                if (places.isEmpty() || !opener)
                    return;
                // An opener that is on no stack cannot be popped to, but it still receives the
                // place.
                if (platform::NavigationController *stack = opener->navigationController())
                    stack->popToViewController(opener, true);
                if (picked)
                    picked(places.first().city, places.first().name);
            });
            routes::pushWithoutTabBar(from, search);
        });
}

NavigationRoutes &NavigationRoutes::shared()
{
    // install fills the very object that callers get from here, so a route set there is visible to
    // all of them.
    return platform::Shared<NavigationRoutes>::instance();
}

// Has to run before a screen relies on these routes or links, since they get their functions here.
// Each group sets entries that no other group touches, so the order of the calls does not matter.
void NavigationRoutes::install()
{
    NavigationRoutes &routes = shared();
    installPostPlaceRoutes(routes);
    installMainMapNavigationTools(routes);
    installMainMapPlaceSearch();
    installNavigationRoutes(routes);
    installOutingPlaceRoutes(routes);
}
