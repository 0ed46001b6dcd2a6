/*
 * Fills the map-related slots of the shared AppRoutes table with handlers that build a screen and
 * show it, or hand it back to the caller. Openers resolve or pass on the controller they start
 * from through the routes helpers; makers return a new screen and leave showing it to whoever
 * asked. The photo mark flow is the involved one: the naming screen makes the mark through a
 * callback, and a notification later tells the opener that it is ready to be shown.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/MainMap/RecordingSettingViewController.h"
#include "Map/OfflineViews/MapSourceViewController.h"
#include "Map/OfflineViews/OfflineTrackDownload.h"
#include "Map/TerrainViews/ContourColorSettingViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Marks/NewMarkPointAlert.h"
#include "Points/Marks/QXAddImageMarkViewController.h"
#include "Routes/RouteSupport.h"
#include "Tracks/Discover/NearbyTracksMainViewController.h"
#include "Tracks/Discover/NearestTracksViewController.h"

#include <QPushButton>

namespace {

// The alert's buttons each close it; the owner only hears which kind was tapped.
QWidget *showNewMarkKindAlert(std::function<void(AppRoutes::MarkKind kind)> chosen)
{
    auto *alert = new NewMarkPointAlert;
    // The alert is the context object of each connection, so the connections end with it. The
    // callback and the kind are copied into each handler, which keeps them valid after this
    // function has returned.
    const auto choose = [alert, chosen](QPushButton *button, AppRoutes::MarkKind kind) {
        QObject::connect(button, &QPushButton::clicked, alert, [chosen, kind] {
            if (chosen)
                chosen(kind);
        });
    };
    choose(alert->addTextAnnotationButton(), AppRoutes::MarkKind::Text);
    choose(alert->addAuidoAnnotationButton(), AppRoutes::MarkKind::Voice);
    choose(alert->addVedioAnnotationButton(), AppRoutes::MarkKind::Video);
    alert->show();
    return alert;
}

// Shows the naming screen for a fresh photo and reports the result through three callbacks: make
// builds the mark, shown receives it once it is announced, cancelled runs when the user leaves.
// The screen goes on the camera's stack if there is one, otherwise over the topmost presented
// screen.
void openPhotoMarkNamingScreen(platform::ViewController *from, platform::ViewController *camera, const QImage &photo,
                         std::function<TrackPointDataPtr(const QString &name, const std::optional<QImage> &edited)> make,
                         std::function<void(const TrackPointDataPtr &mark)> shown, std::function<void()> cancelled)
{
    platform::ViewController *start = routes::origin(from);
    auto *screen = new QXAddImageMarkViewController(photo);
    // The screen announces the mark just before it closes; it is passed on once. A mark not
    // made, or a screen left, leaves nothing to wait for.
    auto token = std::make_shared<platform::ObserverToken>(0);
    // This handler is set before the observer exists, so it holds the shared token and reads the
    // registration from it when it runs. A null mark ends the wait, since no announcement is
    // expected; a valid one keeps the observer in place.
    screen->setEditCompletion([make = std::move(make), token](const QString &name, const std::optional<QImage> &edited) {
        const TrackPointDataPtr mark = make ? make(name, edited) : nullptr;
        if (!mark)
            platform::NotificationCenter::defaultCenter().removeObserver(*token);
        return mark;
    });
    screen->setCancelHandler([cancelled = std::move(cancelled), token] {
        if (cancelled)
            cancelled();
        platform::NotificationCenter::defaultCenter().removeObserver(*token);
    });
    *token = platform::NotificationCenter::defaultCenter().addObserver(
        start, kShowAddNewMarkPointAnimationNotification, screen, [shown = std::move(shown), token](const platform::Notification &note) {
            // Unregister before telling the opener, so a second announcement cannot reach shown,
            // even if shown itself sets off further notifications.
            platform::NotificationCenter::defaultCenter().removeObserver(*token);
            // A missing entry or one of another type converts to a null pointer, and the check
            // below then drops it without calling shown.
            const TrackPointDataPtr point = note.userInfo.value(QStringLiteral("point")).value<TrackPointDataPtr>();
            if (shown && point)
                shown(point);
        });
    // With the camera on a stack, the naming screen is pushed above it and the camera stays
    // beneath; no presentation is needed.
    if (camera && camera->navigationController()) {
        camera->navigationController()->pushViewController(screen, true);
        return;
    }
    platform::ViewController *top = start;
    if (!top) {
        delete screen;
        return;
    }
    // Climb to the last presented screen, because one that already presents another is covered. If
    // A presents B and B presents C, the naming screen is presented from C.
    while (top->presentedViewController())
        top = top->presentedViewController();
    top->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
}

} // namespace

void installMapRoutes(AppRoutes &routes)
{
    routes.offerOfflineDownloadAlongTrack.install(
        [](platform::ViewController *from, const KorvaTrackDataPtr &track, const KRMapSourcePtr &source) {
            OfflineTrackDownload::offerDownload(routes::origin(from), track, source);
        });
    routes.showMarkKindAlert.install(showNewMarkKindAlert);
    routes.openPhotoMarkNaming.install(openPhotoMarkNamingScreen);
    // The nearest tracks list of the nearby tracks screens, for a place a map shows.
    routes.openNearestTracks.install([](platform::ViewController *from, const platform::LocationCoordinate2D &place) {
        auto *nearest = new NearestTracksViewController;
        nearest->setTargetLocation(place);
        nearest->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
        routes::push(from, nearest);
    });
    routes.openNearbyTracksMain.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new NearbyTracksMainViewController); });

    routes.makeMapSourceSettings.install([]() -> platform::ViewController * { return new MapSourceViewController; });
    routes.makeContourColorSettings.install([](bool roadNet) -> platform::ViewController * {
        auto *list = new ContourColorSettingViewController;
        // The screen takes an int, not a bool: true becomes 1 for the road net and false becomes 0
        // for contours.
        list->setContourOrRoadNet(roadNet ? 1 : 0);
        return list;
    });
    // The screen titles itself.
    routes.makeRecordingSettings.install([]() -> platform::ViewController * { return new RecordingSettingViewController; });
}
