/*
 * Connects the routes of PointsRoutes to functions that build the point and mark screens, so
 * callers can open a screen without knowing its class. PointsRoutes::install passes the shared
 * instance to a few static installers, and each stores lambdas or free functions in its routes.
 * When a route is called, its function creates the screen, hands over the data and then presents
 * or pushes it from the given controller; the "make" routes return the view or page instead. The
 * photo mark route also shares an observer token among its callbacks, which ties the wait for the
 * new mark to the outcome of the screen.
 */
#include "Points/PointsRoutes.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Screens/RouteSupport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Screens/List/InterestPointChoiceViewController.h"
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Points/Screens/Location/LocationBottomView.h"
#include "Points/Screens/Map/NewPoiPickerViewController.h"
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Points/Screens/Marks/MarkPointEditorViewController.h"
#include "Points/Screens/Marks/MarkPointViewController.h"
#include "Points/Screens/Marks/NewMarkPointAlert.h"
#include "Points/Screens/Marks/QXAddImageMarkViewController.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>

namespace {

using platform::keytext::text;

// A picker opening on the main map's centre (WGS-84) and its visible area.
void placeOnMap(CoordinatePickerViewController *picker, const platform::LocationCoordinate2D &centre,
                const platform::MapRect &visible)
{
    picker->setCoordiante(centre);
    picker->setParentMapRect(visible);
}

} // namespace

// A new interest point picked on the main map's spot.
static void installNewPointPickerRoutes(PointsRoutes &routes)
{
    routes.openNewPointPicker.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre,
                                         const platform::MapRect &visible) {
        auto *picker = new NewPoiPickerViewController;
        // The picker gets its centre and parent area before it is presented, so it can open on the
        // spot the main map was showing.
        placeOnMap(picker, centre, visible);
        routes::present(from, picker);
    });
}

namespace {

// The alert's buttons each close it; the owner only hears which kind was tapped.
QWidget *showNewMarkKindAlert(std::function<void(PointsRoutes::MarkKind kind)> chosen)
{
    // The alert is returned already shown, so the caller can hold on to it; nothing here deletes
    // it.
    auto *alert = new NewMarkPointAlert;
    // Ties one button to one kind. The alert is the context object of the connection, so Qt drops
    // the connection when the alert is destroyed. Each connection keeps its own copy of chosen,
    // which may be empty; a tap then reports nothing.
    const auto choose = [alert, chosen](QPushButton *button, PointsRoutes::MarkKind kind) {
        QObject::connect(button, &QPushButton::clicked, alert, [chosen, kind] {
            if (chosen)
                chosen(kind);
        });
    };
    choose(alert->addTextAnnotationButton(), PointsRoutes::MarkKind::Text);
    choose(alert->addAuidoAnnotationButton(), PointsRoutes::MarkKind::Voice);
    choose(alert->addVedioAnnotationButton(), PointsRoutes::MarkKind::Video);
    alert->show();
    return alert;
}

// Opens the naming screen for a photo and reports through three callbacks: make is asked for the
// mark when the user finishes editing, shown gets the mark once it is announced, and cancelled
// runs when the user gives up. The screen goes on the camera's navigation stack if there is one,
// otherwise over the topmost presented controller.
void openPhotoMarkNamingScreen(platform::ViewController *from, platform::ViewController *camera, const QImage &photo,
                         std::function<PhotoMarkAnswer(const QString &name, const std::optional<QImage> &edited)> make,
                         std::function<void(const TrackPointDataPtr &mark)> shown, std::function<void()> cancelled)
{
    // Resolved once because it is used twice: for the observation below and as the start of the
    // search for a presenter.
    platform::ViewController *start = routes::origin(from);
    auto *screen = new QXAddImageMarkViewController(photo);
    // The screen announces the mark just before it closes; it is passed on once. A mark not
    // made, or a screen left, leaves nothing to wait for; a refusal keeps the screen waiting.
    auto token = std::make_shared<platform::ObserverToken>(0);
    // The callbacks are set before the observer exists, so they hold the shared token and not its
    // value; the number assigned further down is what they read when they run.
    screen->setEditCompletion([make = std::move(make), token](const QString &name, const std::optional<QImage> &edited) {
        const PhotoMarkAnswer answer = make ? make(name, edited) : PhotoMarkAnswer();
        // Three outcomes: with a mark the observer stays for the announcement; with no mark but a
        // refusal text it stays for another try; with neither, no announcement will follow and it
        // is removed.
        if (!answer.mark && answer.refusal.isEmpty())
            platform::NotificationCenter::defaultCenter().removeObserver(*token);
        return answer;
    });
    // Leaving by cancel ends the wait as well, otherwise the observer would stay registered for a
    // mark that never comes.
    screen->setCancelHandler([cancelled = std::move(cancelled), token] {
        if (cancelled)
            cancelled();
        platform::NotificationCenter::defaultCenter().removeObserver(*token);
    });
    *token = platform::NotificationCenter::defaultCenter().observe<ShowAddNewMarkPointAnimationNote>(
        start, screen, [shown = std::move(shown), token](const ShowAddNewMarkPointAnimationNote &note) {
            // Removed before shown runs, so another note posted from inside shown cannot call it a
            // second time.
            platform::NotificationCenter::defaultCenter().removeObserver(*token);
            // A note without a point still ends the wait but is not passed on.
            if (shown && note.point)
                shown(note.point);
        });
    // A camera that sits on a navigation stack takes the naming screen on that same stack, and the
    // search for a presenter below is skipped.
    if (camera && camera->navigationController()) {
        camera->navigationController()->pushViewController(screen, true);
        return;
    }
    platform::ViewController *top = start;
    // With neither a camera stack nor an origin there is nowhere to show the screen and nobody to
    // take it over, so it is deleted here.
    if (!top) {
        delete screen;
        return;
    }
    // A controller that already presents another cannot present a second one. If start presents A
    // and A presents B, the loop ends at B and the naming screen goes over B.
    while (top->presentedViewController())
        top = top->presentedViewController();
    top->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
}

} // namespace

// The mark kind alert and the naming of a photo mark.
static void installMarkNamingRoutes(PointsRoutes &routes)
{
    routes.showMarkKindAlert.install(showNewMarkKindAlert);
    routes.openPhotoMarkNaming.install(openPhotoMarkNamingScreen);
}

// The marked location's panel under a map.
static void installLocationBottomPanelRoutes(PointsRoutes &routes)
{
    routes.makeLocationBottomPanel.install([](platform::ViewController *host) -> LocationBottomPanel * {
        // The declared return type turns the view into the LocationBottomPanel interface, so users
        // of the route do not depend on LocationBottomView.
        return LocationBottomView::createViewFromNibWithFatherViewController(host);
    });
}

namespace {

void openLocalPointDetail(platform::ViewController *from, const InterestPointDataPtr &point)
{
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    routes::pushWithoutTabBar(from, detail);
}

// needInput: the detail offers to keep the point, which is not in the store yet.
void openReceivedPointDetail(platform::ViewController *from, const InterestPointDataPtr &point)
{
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    detail->setNeedInput(true);
    routes::pushWithoutTabBar(from, detail);
}

// Takes just the server id, for callers that do not hold the point; openOtherUsersCloudPoint is
// for those that do.
void openCloudPoint(platform::ViewController *from, qint64 serverId)
{
    // The root of a stack of its own; its back button dismisses it.
    auto *detail = new CloudPointDetailViewController;
    detail->setPointId(serverId);
    routes::present(from, detail);
}

void openOtherUsersCloudPoint(platform::ViewController *from, const InterestPointDataPtr &point)
{
    // A null point opens nothing; the caller is not told.
    if (!point)
        return;
    routes::pushWithoutTabBar(from, new CloudPointDetailViewController(point, CloudPointDetailViewController::OtherUsersPoint, nullptr));
}

void openPointEditor(platform::ViewController *from, const InterestPointDataPtr &point, const QString &title,
                     std::function<void(const InterestPointDataPtr &saved)> saved)
{
    auto *editor = new PoiEditorViewController;
    // Null and empty differ here: a null title keeps the editor's own, while an empty but non-null
    // one replaces it.
    if (!title.isNull())
        editor->setTitle(title);
    editor->setPointData(point);
    editor->setSavedBlock(std::move(saved));
    routes::pushWithoutTabBar(from, editor);
}

// Serves single and multiple choice through one callback, so the caller handles a list in both
// modes. The optional parts of the request, style and limit, touch the chooser just when they are
// given and otherwise leave its defaults.
void choosePoints(platform::ViewController *from, const PointChoiceRequest &request,
                  std::function<void(const std::optional<InterestPointList> &points)> chosen)
{
    auto *chooser = new InterestPointChoiceViewController;
    chooser->setSelectionMode(request.multiple ? InterestPointChoiceViewController::Multiple
                                               : InterestPointChoiceViewController::Single);
    if (request.grouped)
        chooser->setStyle(platform::TableView::Style::Grouped);
    chooser->setDefaultSelectedIds(request.selectedIds);
    chooser->setSelectionExcludedIds(request.excludedIds);
    if (request.limit)
        chooser->setLimitCount(*request.limit);
    chooser->setPointSel(request.showOnMaps);
    // Without a callback neither block is set, and the chooser still opens.
    if (chosen) {
        // A single choice is wrapped as a list of one point, the same shape a multiple choice
        // delivers.
        chooser->setDidSelectPointBlock([chosen](InterestPointChoiceViewController *, const InterestPointDataPtr &point) {
            chosen(InterestPointList{point});
        });
        // The optional is passed on untouched, so the caller can tell no list from an empty list.
        chooser->setDidSelectPointsBlock(
            [chosen](InterestPointChoiceViewController *, const std::optional<InterestPointList> &points) { chosen(points); });
    }
    routes::present(from, chooser);
}

void openMarkBrowser(platform::ViewController *from, const MarkBrowserRequest &request)
{
    auto *browser = new FileListViewController;
    browser->setTrackData(request.track);
    // The cast makes the index unsigned, so it has to be zero or more: -1 would become
    // 18446744073709551615.
    browser->setCurrentIndex(quint64(request.index));
    browser->setDefaultPoint(request.defaultPoint);
    browser->setIsCloudTrack(request.cloud);
    routes::pushWithoutTabBar(from, browser);
}

void openMarkEditor(platform::ViewController *from, const KorvaTrackDataPtr &track, const TrackPointDataPtr &mark)
{
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    // A null track and a track without points both give no first point, and the editor is then
    // left without one.
    if (const auto first = track ? track->firstPoint() : std::nullopt)
        editor->setFirstPoint(first->coordinate());
    editor->setTrackData(track);
    editor->setPointInfo(mark);
    routes::push(from, editor);
}

void openSaveMarksAsPoints(platform::ViewController *from, const KorvaTrackDataPtr &track)
{
    // Saving only: deleting marks is for the track's own mark list.
    auto *screen = new AddMarkPointToInterestPointViewController(false);
    screen->setTrackData(track);
    routes::push(from, screen);
}

// Builds the page but does not show it, unlike the open functions; the caller places it and gets
// mapChanged called back from it.
TrackMarksPage *makeTrackMarksPage(bool cloud, std::function<void()> mapChanged)
{
    auto *page = new MarkPointViewController;
    page->setIsCloudInterface(cloud);
    page->setMapChanged(std::move(mapChanged));
    return page;
}

} // namespace

// Each function must fit the signature its route declares, so a changed parameter has to be
// changed in PointsRoutes too.
static void installPointRoutes(PointsRoutes &routes)
{
    routes.openLocalPointDetail.install(openLocalPointDetail);
    routes.openReceivedPointDetail.install(openReceivedPointDetail);
    routes.openCloudPoint.install(openCloudPoint);
    routes.openOtherUsersCloudPoint.install(openOtherUsersCloudPoint);
    routes.openPointEditor.install(openPointEditor);
    routes.choosePoints.install(choosePoints);
    routes.openMarkBrowser.install(openMarkBrowser);
    routes.openMarkEditor.install(openMarkEditor);
    routes.openSaveMarksAsPoints.install(openSaveMarksAsPoints);
    routes.makeTrackMarksPage.install(makeTrackMarksPage);
}

// The user's interest points, from the me page.
static void installMyInterestPointRoutes(PointsRoutes &routes)
{
    routes.openMyInterestPoints.install([](platform::ViewController *from, const QString &title) {
        auto *points = new MainInterestPointViewController;
        routes::setTitleIfGiven(points, title);
        routes::pushWithoutTabBar(from, points);
    });
}

// install and the callers of the routes must meet at the same object, which platform::Shared
// keeps.
PointsRoutes &PointsRoutes::shared()
{
    return platform::Shared<PointsRoutes>::instance();
}

// Has to run before a route set here is used. The installers fill separate routes, so their order
// among themselves does not matter.
void PointsRoutes::install()
{
    PointsRoutes &routes = shared();
    installNewPointPickerRoutes(routes);
    installMarkNamingRoutes(routes);
    installLocationBottomPanelRoutes(routes);
    installPointRoutes(routes);
    installMyInterestPointRoutes(routes);
}
