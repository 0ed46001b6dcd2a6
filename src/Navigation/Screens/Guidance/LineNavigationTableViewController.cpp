/*
 * Shows a table of ways to navigate to one target and starts the way that is tapped. viewDidLoad
 * builds the rows and ties each to a method, which either starts navigation at once and returns to
 * the first tab or opens a further screen that is given the target. The track path takes two
 * steps: trackChoice presents a chooser, and didSelectTrack checks its answer before pushing the
 * settings. The loading overlays raised on that path are ended by notifications that the next
 * screen has loaded.
 */
#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"
#include "Navigation/Screens/Guidance/UseOtherAppNavigateController.h"
#include "Navigation/Screens/RoutePlanning/LineSearchViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/List/TrackListNotifications.h"

#include <QPointer>

#include <algorithm>

namespace {
using platform::keytext::text;
} // namespace

LineNavigationTableViewController::LineNavigationTableViewController(QObject *parent)
    : CellDataTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

// Without a current app navigation nothing is created and the call has no effect. The target is
// set before the screen is shown, because the row actions read it from the member.
void LineNavigationTableViewController::showForTarget(const platform::LocationCoordinate2D &target)
{
    AppNavigation *navigation = AppNavigation::current();
    if (!navigation)
        return;
    auto *chooser = new LineNavigationTableViewController;
    chooser->setTargetGpsCoord(target);
    navigation->showViewController(chooser);
}

LineNavigationTableViewController::~LineNavigationTableViewController()
{
    // The observers were registered for this screen, so they are dropped with it.
    m_observers.unobserveForAllNotifications();
}

AKTableViewCellDataPtr LineNavigationTableViewController::cellDataWithtitle(const QString &title, const QString &subTitle,
                                                                           std::function<void()> action)
{
    auto row = AKTableViewCellData::cellDataWithTitle(title, subTitle, 3, 1);
    row->height = 60;
    // The action is moved into the row and ignores the table and index path, so a row does the
    // same wherever it stands in the table.
    row->selectedBlock = [action = std::move(action)](platform::TableView *, const platform::IndexPath &) { action(); };
    return row;
}

void LineNavigationTableViewController::viewDidLoad()
{
    CellDataTableViewController::viewDidLoad();
    setTitle(text("线路导航"));
    tableView()->setTableFooterView(new QWidget);
    tableView()->setRowHeight(60);
    // Rows and observers hold closures that may be called after the screen is gone; the QPointer
    // turns null then and the call does nothing.
    QPointer<LineNavigationTableViewController> self(this);
    // Wraps a member function in a closure that checks the screen first. One wrapper serves the
    // four rows, which differ only in the method passed.
    auto guarded = [self](void (LineNavigationTableViewController::*action)()) {
        return [self, action] {
            if (self)
                (self.data()->*action)();
        };
    };
    m_noSettingNavCellData = cellDataWithtitle(text("不设置线路导航"), text("将我的位置与目的地之间直线连接"),
                                               guarded(&LineNavigationTableViewController::noSettingNavigation));
    m_trackNavCellData = cellDataWithtitle(text("使用历史轨迹导航"), text("选择一条轨迹作为导航线路"),
                                           guarded(&LineNavigationTableViewController::trackChoice));
    m_planningNavCellData = cellDataWithtitle(text("使用规划线路导航"), text("使用系统规划的线路作为导航线路"),
                                              guarded(&LineNavigationTableViewController::planningLine));
    m_otherAppNavCellData = cellDataWithtitle(text("使用其他软件导航"), text("使用手机上已安装的其他应用进行导航"),
                                              guarded(&LineNavigationTableViewController::otherAppNavigation));
    // Each inner list is one section: the straight line alone, the two ways that follow a line
    // together, then other applications.
    cellDataArray = {{m_noSettingNavCellData}, {m_trackNavCellData, m_planningNavCellData}, {m_otherAppNavCellData}};

    // Both notifications share this handler: the chooser's ends the overlay from trackChoice, the
    // settings screen's the one from didSelectTrack.
    auto stop = [self](const void *) {
        if (self)
            ViewControllerProgress::stopLoading(self.data());
    };
    m_observers.observeForNotification(kTrackChoiceViewControllerDidLoadNote, nullptr, stop);
    m_observers.observeForNotification(kTrackNavigationSettingViewControllerDidLoadNote, nullptr, stop);
    // The rows exist only from here on, so the table is told to read them again.
    tableView()->reloadData();
}

double LineNavigationTableViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 0.1;
}

double LineNavigationTableViewController::heightForFooterInSection(platform::TableView *, int)
{
    return 15;
}

void LineNavigationTableViewController::noSettingNavigation()
{
    // Checked first, so that an unusable coordinate never reaches the distance calculation.
    if (!guidance::isValidTarget(m_targetGpsCoord)) {
        ViewProgress::showMessage(view(), text("目的地距离当前位置太近，无法导航"));
        return;
    }
    // Without a fix the distance test is skipped and navigation still starts. With one, the limit
    // itself is refused: a target 50 m away gets the message, one 51 m away does not.
    const std::optional<platform::Location> here = guidance::userLocation();
    if (here && guidance::mapDistance(here->coordinate(), m_targetGpsCoord) <= guidance::kMinimumTargetDistance) {
        ViewProgress::showMessage(view(), text("目的地距离当前位置太近，无法导航"));
        return;
    }
    NavigationManager::sharedManager().startNavigationTo(platform::Location(m_targetGpsCoord.latitude, m_targetGpsCoord.longitude),
                                                         nullptr, nullptr, nullptr);
    goToMainView();
}

void LineNavigationTableViewController::goToMainView()
{
    // The stack is fetched once, up front, because popping to its root takes this screen off it.
    // When the screen is in no stack, its own tab bar controller is asked instead.
    platform::NavigationController *stack = navigationController();
    platform::TabBarController *tabs = stack ? stack->tabBarController() : tabBarController();
    if (tabs)
        tabs->setSelectedIndex(0);
    if (stack)
        stack->popToRootViewController(true);
}

void LineNavigationTableViewController::trackChoice()
{
    // The overlay goes up first: the chooser may load, and end it, while being presented.
    ViewControllerProgress::startLoading(this);
    // Remembers what was presented before the call, so that a screen that was already up is not
    // mistaken for the chooser. If X is presented both before and after, the chooser was refused
    // and the overlay ends.
    const QPointer<platform::ViewController> before(presentedViewController());
    QPointer<LineNavigationTableViewController> self(this);
    TracksRoutes::shared().chooseTrack(this, [self](const KorvaTrackInfoPtr &track) {
        if (self)
            self->didSelectTrack(track);
    });
    // A refused presentation (another screen is up) must not leave an overlay that never ends.
    platform::ViewController *shown = presentedViewController();
    // A chooser that did appear is left to end the overlay through its did-load notification.
    if (!shown || shown == before)
        ViewControllerProgress::stopLoading(this);
}

void LineNavigationTableViewController::didSelectTrack(const KorvaTrackInfoPtr &track)
{
    // No track means nothing was chosen, so the screen stays as it is without a message.
    if (!track)
        return;
    // Marks alone give no line to follow: a track without points is refused whatever marks it has.
    const TrackSegmentListPtr segments = track->trackSegments();
    // One segment with points is enough: an empty segment followed by a filled one passes, while a
    // missing list, an empty list or only empty segments do not.
    const bool hasLine = segments && std::any_of(segments->begin(), segments->end(),
                                                 [](const TrackSegment &segment) { return !segment.isEmpty(); });
    if (!hasLine) {
        UIAlertViewUtility::showAlert(text("错误"), text("该轨迹数据丢失"));
        return;
    }
    // Raised only after the track has passed the check, so a refused track leaves no overlay
    // behind the alert.
    ViewControllerProgress::startLoading(this);
    m_navigationTrack = track;
    // Target and track are both handed over before the push, so the settings screen has them by
    // the time it loads.
    auto *settings = new TrackNavigationSettingViewController;
    settings->setTargetGpsCoord(m_targetGpsCoord);
    settings->setTrackInfo(track);
    if (navigationController())
        navigationController()->pushViewController(settings, true);
}

void LineNavigationTableViewController::planningLine()
{
    // The planner gets only the destination from here; no starting point is passed.
    auto *search = new LineSearchViewController;
    search->setTargetPt(m_targetGpsCoord);
    if (navigationController())
        navigationController()->pushViewController(search, true);
}

void LineNavigationTableViewController::otherAppNavigation()
{
    auto *other = new UseOtherAppNavigateController;
    other->setTargetGpsCoord(m_targetGpsCoord);
    if (navigationController())
        navigationController()->pushViewController(other, true);
}

void LineNavigationTableViewController::viewDidAppear(bool animated)
{
    CellDataTableViewController::viewDidAppear(animated);
    // Done on appearing rather than on loading, since the bar's final state is known only now.
    // Repeated appearances are harmless because the helper stops once the offset is large enough.
    guidance::insetBelowShownBar(this);
}
