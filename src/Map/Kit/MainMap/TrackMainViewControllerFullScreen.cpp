// Full screen with fading controls, the one layout of the screen's bars and buttons, and auto
// lock, which keeps the map on the user during a recording or a navigation until a pan.
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Map/Screens/MainMap/ViewAlpha.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Sport/Kit/Views/QXSportActivity.h"

#include <QPointer>

#include <algorithm>

namespace {

// Ten fading steps a second.
constexpr double kFadeTick = 0.1;
// At ten ticks a second the counter loses 0.2 each second. From 1.2 it needs ten steps, about one
// second, to reach 1.0, and fifty more, about five seconds, to reach 0.
constexpr double kFadeStep = 0.02;

} // namespace

void TrackMainViewController::setMapFullScreen(bool full, bool animate)
{
    // Entering can be refused, leaving cannot. The second argument tells whether the selected tab
    // is this controller's navigation stack; it counts as true when there is no tab bar
    // controller.
    if (full) {
        platform::TabBarController *tabs = navigationController() ? navigationController()->tabBarController() : nullptr;
        if (!m_logic.mayEnterFullScreen(isDistanceMeasuring(), !tabs || tabs->selectedViewController() == navigationController()))
            return;
    }
    // Set before the layout call below, because the refresh that ends the layout reads this flag
    // to choose between the fading alpha and full opacity.
    m_mapFullScreen = full;
    m_mapOrientation = 1;
    mapView()->setMapOrientation(1);
    // A start above 1.0 holds the controls fully opaque for about a second, since the alpha is
    // clamped to 1.0 until the counter drops below it.
    m_customAlpha = 1.2;
    adjustMainMapViewByOrientation(1, full, animate);
    if (full) {
        if (!m_alphaDisplaylink) {
            m_alphaDisplaylink = new platform::Timer(this);
        }
        // A repeated call with full set leaves a running timer alone; just the counter above
        // starts over.
        if (!m_alphaDisplaylink->isValid())
            m_alphaDisplaylink->start(kFadeTick, true, [this] { refreshFullMapCustomViewAlpha(); });
    } else if (m_alphaDisplaylink) {
        // With the timer stopped, the refresh that ends the layout, run at once or after its
        // animation, is what brings the controls back to full opacity.
        m_alphaDisplaylink->invalidate();
    }
    m_cancelFullScreenButton->setVisible(full);
}

bool TrackMainViewController::isFadingRunning() const
{
    // The timer object is kept after it is stopped, so its existence alone does not mean that
    // fading is running.
    return m_alphaDisplaylink && m_alphaDisplaylink->isValid();
}

void TrackMainViewController::setMapOrientation(int orientation)
{
    if (orientation == m_mapOrientation)
        return;
    m_mapOrientation = orientation;
    mapView()->setMapOrientation(orientation);
}

// Gathers a target frame for each view that is present, then either sets the frames at once or
// animates them together, and ends with one alpha refresh in both cases. The orientation argument
// is not used.
void TrackMainViewController::adjustMainMapViewByOrientation(int, bool fullScreen, bool animate)
{
    QWidget *root = view();
    if (!root || !mapView())
        return;
    mapView()->setLeftToolItems(m_copyedLeftItemArray);
    mapView()->setRightToolItems(m_copyedRightItemArray);
    platform::TabBarController *tabs = navigationController() ? navigationController()->tabBarController() : nullptr;
    QWidget *tabBar = tabs ? static_cast<QWidget *>(tabs->tabBar()) : nullptr;
    QWidget *content = navigationController() ? navigationController()->view() : nullptr;
    const QSize S = tabs ? tabs->view()->size() : root->window()->size();
    const bool downloadBar = mapView()->contourDownloadStatus() == 1 || mapView()->contourDownloadStatus() == 2;
    // A negative m_downloadBannerRows leaves the choice to the download status: 1 or 2 reserves
    // one row, any other value none. Zero or more is taken as the row count itself.
    const ToolColumnTops tops = toolColumnTops(m_downloadBannerRows >= 0 ? m_downloadBannerRows : (downloadBar ? 1 : 0), fullScreen);
    const int B = m_mapStatusView ? m_mapStatusView->height() : 44;
    // A hidden tab bar counts as height 0, so it gets no target and the content takes the whole
    // height.
    const int T = tabBar && tabBar->isVisibleTo(tabBar->parentWidget()) ? tabBar->height() : 0;

    struct Target { QPointer<QWidget> view; QRect frame; };
    QList<Target> targets;
    // While measuring, the bars measuring moved away stay away.
    if (m_mapStatusView && !isDistanceMeasuring())
        targets.append({m_mapStatusView.data(), QRect(0, fullScreen ? -B : 0, root->width(), B)});
    if (tabBar && T > 0)
        targets.append({tabBar, QRect(0, fullScreen ? S.height() : S.height() - T, tabBar->width(), T)});
    if (content && tabs)
        targets.append({content, QRect(0, 0, S.width(), fullScreen ? S.height() : S.height() - T)});
    // The height the root will have after the move, not its present one, since the content's
    // resize is still waiting in the list. With a height of 800 and a tab bar of 50 this is 800 in
    // full screen and 750 otherwise.
    const int viewHeight = content && tabs ? (fullScreen ? S.height() : S.height() - T) : root->height();
    if (m_movingStatusView && !isDistanceMeasuring()) {
        targets.append({m_movingStatusView.data(),
                        QRect(QPoint((root->width() - m_movingStatusView->width()) / 2, tops.movingStatus), m_movingStatusView->size())});
    }
    // The tools column at the right edge: toolbox, search 10 below it, the step ring 10 below that.
    const QRect toolbox(root->width() - 50, tops.toolBox, 40, 40);
    // QRect::bottom() is top + height - 1, hence the extra 1. A toolbox at top 100 has bottom 139,
    // which puts the search button at 150.
    const QRect search(toolbox.left(), toolbox.bottom() + 1 + 10, 40, 40);
    if (m_toolBoxBtn && !isDistanceMeasuring())
        targets.append({m_toolBoxBtn.data(), toolbox});
    if (m_locationSearchBtn && !isDistanceMeasuring())
        targets.append({m_locationSearchBtn.data(), search});
    if (m_sportActivity && !isDistanceMeasuring())
        targets.append({m_sportActivity.data(), QRect(QPoint(root->width() - m_sportActivity->width(), search.bottom() + 1 + 10),
                                                      m_sportActivity->size())});
    m_cancelFullScreenButton->setGeometry(QRect(QPoint(10, 50), m_cancelFullScreenButton->size()));
    const int panel = m_locationInfoView ? m_locationInfoView->height() : 0;
    if (m_locationInfoView)
        targets.append({m_locationInfoView.data(), QRect(0, viewHeight - panel, root->width(), panel)});
    // The map gives up the panel's height, and outside full screen the status bar's too. With
    // viewHeight 750, a bar of 44 and no panel it gets y 44 and height 706. This target is added
    // unconditionally, so the list is not empty and the refresh below does run.
    targets.append({mapView(), fullScreen ? QRect(0, 0, root->width(), viewHeight - panel)
                                          : QRect(0, B, root->width(), viewHeight - B - panel)});
    if (m_trackRecordingControlView && !isDistanceMeasuring())
        targets.append({m_trackRecordingControlView.data(),
                        QRect((root->width() - 200) / 2, viewHeight - 70, 200, 60)});

    // Alerts on the screen stay centred.
    for (QObject *child : root->children()) {
        if (auto *alert = qobject_cast<QXAlertView *>(child))
            alert->move((root->width() - alert->width()) / 2, (viewHeight - alert->height()) / 2);
    }
    QPointer<TrackMainViewController> self(this);
    if (!animate) {
        for (const Target &target : targets)
            if (target.view)
                target.view->setGeometry(target.frame);
        refreshFullMapCustomViewAlpha();
        return;
    }
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // The animations share one duration, so the completion of the last one stands for the
        // whole move and the alpha is refreshed once.
        const bool last = i == targets.size() - 1;
        platform::Animation::animate(targets[i].view, "geometry", targets[i].frame, 0.2, platform::Animation::Curve::EaseInOut,
                                     [self, last](bool) {
                                         if (last && self)
                                             self->refreshFullMapCustomViewAlpha();
                                     });
    }
}

QList<QWidget *> TrackMainViewController::fadingControls() const
{
    QList<QWidget *> controls;
    if (mapView()) {
        controls += mapView()->leftToolItems();
        controls += mapView()->rightToolItems();
    }
    controls.append(m_cancelFullScreenButton);
    if (m_trackRecordingControlView) {
        controls.append(m_trackRecordingControlView->pauseButton());
        controls.append(m_trackRecordingControlView->stopButton());
    }
    controls.append(m_toolBoxBtn);
    controls.append(m_movingStatusView);
    controls.append(m_locationSearchBtn);
    controls.append(m_sportActivity);
    // Controls that do not exist at the moment are dropped here, so callers can use the list
    // without null checks.
    controls.removeAll(nullptr);
    return controls;
}

void TrackMainViewController::refreshFullMapCustomViewAlpha()
{
    // Runs on each timer tick and once after a layout. The counter may fall below 0 while the
    // timer goes on; the clamp keeps the controls at 0, and outside full screen the counter is
    // ignored in favour of 1.0.
    m_customAlpha -= kFadeStep;
    const double alpha = std::clamp(m_mapFullScreen ? m_customAlpha : 1.0, 0.0, 1.0);
    for (QWidget *control : fadingControls())
        setViewAlpha(control, alpha);
}

// ---- auto lock -------------------------------------------------------------------------------

void TrackMainViewController::setAutoLocking(bool locking)
{
    if (locking == m_autoLocking)
        return;
    // The flag is set at once, so a second request is a no-op, while the tracking itself starts on
    // a later pass of the run loop. A request that mayAutoLock refuses goes on to the exit below
    // and sets tracking to 0.
    if (locking && m_logic.mayAutoLock(mapView()->userTrackingMode())) {
        m_autoLocking = true;
        platform::RunLoop::main().schedule(0, [this] { enterAutoLock(); }, platform::RunLoopMode::Default, this);
        return;
    }
    m_autoLocking = false;
    exitAutoLock();
}

void TrackMainViewController::enterAutoLock()
{
    // The lock may have been switched off between the scheduling and this call.
    if (!m_autoLocking)
        return;
    // Mode 0 alone is changed; a tracking mode that is already on is kept.
    if (mapView()->userTrackingMode() == 0)
        mapView()->setUserTrackingMode(1);
    // Created on the first lock and reused afterwards; exitAutoLock just disables it.
    if (!m_mapViewPanGesture) {
        m_mapViewPanGesture = new platform::PanGestureRecognizer(mapView());
        m_mapViewPanGesture->setAction([this](platform::GestureRecognizer &) { mapViewPanGestureHandler(); });
    }
    m_mapViewPanGesture->setEnabled(true);
}

void TrackMainViewController::exitAutoLock()
{
    if (mapView())
        mapView()->setUserTrackingMode(0);
    if (m_mapViewPanGesture)
        m_mapViewPanGesture->setEnabled(false);
}

void TrackMainViewController::mapViewPanGestureHandler()
{
    // The first movement of a pan ends the lock: setAutoLocking sets tracking to 0 and disables
    // this recognizer, so the map no longer follows the user.
    if (m_mapViewPanGesture && m_mapViewPanGesture->state() == platform::GestureRecognizer::State::Began)
        setAutoLocking(false);
    // Any movement of the map brings the faded controls back.
    m_customAlpha = 1.2;
}

void TrackMainViewController::userLocationItemTapped()
{
    // This tap can start the lock but not end it; a tap while locked does nothing here.
    if (!m_autoLocking && m_logic.mayAutoLock(mapView()->userTrackingMode()))
        setAutoLocking(true);
}
