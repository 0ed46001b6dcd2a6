/*
 * Binds the routes of the teams feature to the screens behind them, so a caller can open a screen
 * through TeamsRoutes without including its class. install() takes the shared table and passes it
 * to one helper per area, and each helper stores lambdas in its own slots. A typical lambda checks
 * its input, creates the screen, hands it its data and pushes it last; others delegate to
 * TeamOpening, show a pop-up, present a picker or return a view or module to the caller. The load
 * panel's callbacks go back through the same shared table, so install() has to run before a route
 * is used.
 */
#include "Teams/TeamsRoutes.h"

#include "Controls/Menus/CommonPopView.h"
#include "Controls/Screens/RouteSupport.h"
#include "Teams/Screens/Command/LeaderOrderViewController.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Teams/Screens/Detail/TeamProfileViewController.h"
#include "Teams/Screens/List/MyTeamViewController.h"
#include "Teams/Screens/List/ShareToTeamViewController.h"
#include "Teams/Services/List/TeamOpening.h"
#include "Teams/Screens/List/TeamSearchView.h"
#include "Teams/Screens/Load/TeamLoadListViewController.h"
#include "Teams/Screens/Load/TeamLoadSettingView.h"
#include "Teams/Screens/Load/TeamLoadViewController.h"
#include "Teams/Screens/Load/TeamShareLocationViewController.h"
#include "Teams/Screens/Manage/TeamLeaderManageViewController.h"
#include "Teams/Screens/Manage/TeamLiveViewController.h"
#include "Teams/Screens/Map/TeamMainMapModule.h"
#include "Teams/Screens/Members/InviteMemberViewController.h"
#include "Teams/Screens/Members/TeamMemberViewController.h"
#include "Teams/Screens/Positions/MemberPositionViewController.h"
#include "Teams/Screens/Views/ApplyTextEditViewController.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Messaging/MessagingRoutes.h"
#include "Safety/SafetyRoutes.h"

#include <QPointer>
#include <memory>

// An outing sent to one of the user's teams.
static void installOutingTeamShareRoutes(TeamsRoutes &routes)
{
    // The null check comes before the screen is created, so a call without an outing allocates
    // nothing and leaves the stack as it was.
    routes.openOutingShareToTeam.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        auto *screen = new ShareToTeamViewController;
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installTeamCommandRoutes(TeamsRoutes &routes)
{
    routes.openLeaderOrder.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        auto *screen = new LeaderOrderViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
}

// My teams, the team search page of the global search and the team links.
static void installTeamListRoutes(TeamsRoutes &routes)
{
    routes.openMyTeams.install([](platform::ViewController *from) {
        auto *screen = new MyTeamViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("我的队伍")));
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTeam.install([](platform::ViewController *from, qint64 teamId) {
        TeamOpening::openTeamWithId(from, teamId);
    });
    routes.openTeamLink.install([](platform::ViewController *from, const QVariantMap &parameters) {
        // The test is whether the optional holds an id, not whether the id is nonzero. Link
        // parameters that yield no id are dropped silently.
        if (const std::optional<qint64> teamId = TeamOpening::teamIdOfLinkParameters(parameters))
            TeamOpening::openTeamWithId(from, *teamId);
    });
    routes.makeTeamSearchPage.install([](platform::ViewController *host, QWidget *parent) {
        // Without a parent the view starts with an empty rectangle, and sizing it is left to the
        // caller.
        auto *view = new TeamSearchView(parent ? parent->rect() : QRect(), parent);
        view->setBaseViewController(host);
        // The search callback is handed out with the view and may outlive it. The QPointer turns
        // null when the view is destroyed, so a late search does nothing instead of touching a
        // deleted page.
        QPointer<TeamSearchView> page(view);
        TeamsRoutes::TeamSearchPage made;
        made.view = view;
        made.search = [page](const QString &keyword) {
            if (page)
                page->startToSearchKey(keyword);
        };
        return made;
    });
}

// The team choice for the main map, the loaded-team panel and screen, and a team's upload
// rules.
namespace {

constexpr double kPanelBackdropAlpha = 0.3;

// Each callback first closes the pop-up, then acts on the map's stack once it is gone.
TeamLoadSettingView::Callback afterClosing(QPointer<CommonPopView> pop,
                                           std::function<void(const KorvaIMTeamInfoPtr &team)> then)
{
    // Both captures are copies because the callback runs long after showPanel has returned. The
    // pop-up is held weakly, so the callback does not depend on it still existing.
    return [pop, then](TeamLoadSettingView *, const KorvaIMTeamInfoPtr &team) {
        // With the pop-up already destroyed there is no dismissal to wait for, so the action runs
        // at once and the user's choice is not lost.
        if (!pop) {
            then(team);
            return;
        }
        // The action and the team are copied into the completion block, which therefore needs
        // nothing from the panel or from this callback by the time the dismissal ends.
        pop->dismissViewWithCompleteActionBlock([then, team] { then(team); });
    };
}

// Builds the panel, places it in a pop-up over the key window and wires its four callbacks before
// showing it. The callbacks hold the map and the pop-up weakly, since either may be gone when a
// button is tapped.
void showPanel(platform::ViewController *from, const TeamsRoutes::TeamLoadPanelOptions &options)
{
    platform::Window *window = platform::Window::keyWindow();
    // Both conditions are checked before anything is created, so this early return leaves no panel
    // or pop-up behind.
    if (!window || options.teamId == 0)
        return;
    auto *panel = new TeamLoadSettingView(options.teamId, options.isShowMemberName, options.isShowMemberLocationTime,
                                          options.displayMemberTimeRange);
    // The panel covers the right three quarters of the window. Taking the width as the remainder
    // keeps it flush with the right edge despite the integer division: at a width of 375 the
    // quarter is 93 and the panel is 282 wide, while three times 93 would leave a gap of 3.
    const int quarter = window->width() / 4;
    panel->setGeometry(quarter, 0, window->width() - quarter, window->height());
    auto *pop = new CommonPopView;
    pop->setObjectName(QStringLiteral("teamLoadPanelPop"));
    pop->setAlpha(kPanelBackdropAlpha);
    pop->setDirection(CommonPopView::Right);
    pop->setContentView(panel);

    const QPointer<platform::ViewController> map(routes::origin(from));
    const QPointer<CommonPopView> weakPop(pop);
    // The team argument is ignored, because the list is opened to choose a team whatever the panel
    // currently shows.
    panel->selectTeamBlock = afterClosing(weakPop, [map](const KorvaIMTeamInfoPtr &) {
        if (map)
            TeamsRoutes::shared().openTeamLoadList(map);
    });
    panel->showTeamDetailBlock = afterClosing(weakPop, [map](const KorvaIMTeamInfoPtr &team) {
        if (!map || !team)
            return;
        // The temporary team is told apart by its reserved id and has its own screen under the
        // safety routes; other teams open the ordinary detail.
        if (team->teamID == TemporaryTeamId)
            SafetyRoutes::shared().openTemporaryTeam(map);
        else
            TeamsRoutes::shared().openTeamDetail(map, team);
    });
    panel->showTeamChatBlock = afterClosing(weakPop, [map](const KorvaIMTeamInfoPtr &team) {
        if (map && team)
            MessagingRoutes::shared().openChat(map->navigationController(), team);
    });
    // An id of 0 stands for no loaded team, the same value openTeamLoad tests before opening its
    // screen. The map is not captured because only the shared handler changes.
    panel->cancelLoadTeamBlock = afterClosing(weakPop, [](const KorvaIMTeamInfoPtr &) {
        TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
    });
    pop->showInView(window);
}

// The options the main map stored ("DisplayMemberTimeRange" absent: 720 hours).
TeamLoadLogic::Options storedMapOptions()
{
    const auto &defaults = platform::UserDefaults::standardUserDefaults();
    TeamLoadLogic::Options options;
    options.isShowMemberLocationTime = defaults.boolForKey(QStringLiteral("isShowMemberLocationTime"));
    // The raw object is read so that an absent key can be told from a stored 0. Absent leaves the
    // default range in place, while a stored 0 is valid and replaces it.
    const QVariant range = defaults.objectForKey(QStringLiteral("DisplayMemberTimeRange"));
    if (range.isValid())
        options.displayMemberTimeRange = range.toLongLong();
    return options;
}

} // namespace

static void installTeamLoadRoutes(TeamsRoutes &routes)
{
    routes.openTeamLoadList.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new TeamLoadListViewController);
    });
    routes.showTeamLoadPanel.install(showPanel);
    // The caller passes no team: the id comes from the shared handler, and nothing opens while it
    // is 0. The stored options are read on each call, so a screen opened after a settings change
    // gets the new values.
    routes.openTeamLoad.install([](platform::ViewController *from) {
        const qint64 teamId = TeamBusinessHandler::sharedInstance().loadingTeamId();
        if (teamId == 0)
            return;
        auto *screen = new TeamLoadViewController;
        screen->setLoadingTeamId(teamId);
        screen->setOptions(storedMapOptions());
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTeamShareLocation.install(
        [](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, std::function<void()> changed) {
            if (!team)
                return;
            auto *screen = new TeamShareLocationViewController;
            screen->setTeamInfo(team);
            // The callback arrived by value, so it is moved into the screen rather than copied,
            // and must not be used here afterwards.
            screen->setModifySuccess(std::move(changed));
            routes::pushWithoutTabBar(from, screen);
        });
}

// The leader's management page of a team and the team's live page.
static void installTeamManageRoutes(TeamsRoutes &routes)
{
    routes.openTeamLeaderManage.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new TeamLeaderManageViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTeamLive.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new TeamLiveViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installTeamMapRoutes(TeamsRoutes &routes)
{
    // The main map keeps the module for its life; the module only refers to the map.
    routes.makeTeamMapModule.install([](platform::ViewController *mainMap, KRMapView *mapView) {
        // Naming the interface type makes the lambda return shared_ptr<TeamMapModule>, which keeps
        // the concrete class out of the caller's sight. The shared pointer still destroys the
        // object as a TeamMainMapModule.
        return std::shared_ptr<TeamMapModule>(std::make_shared<TeamMainMapModule>(mainMap, mapView));
    });
}

// A team's members, the member picker and the invitation menu.
static void installTeamMembersRoutes(TeamsRoutes &routes)
{
    routes.openTeamMembers.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new TeamMemberViewController;
        screen->setStyle(platform::TableView::Style::Grouped);
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.presentTeamMemberPicker.install(
        [](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool plainMembersOnly,
           std::function<void(const KorvaIMMemberInfoPtr &member)> chosen) {
            if (!team)
                return;
            // The picker closes itself before answering: its caller cannot tell which screen of
            // its stack the presentation started from.
            auto picker = std::make_shared<QPointer<platform::ViewController>>();
            // The answer has to know the picker, yet the picker is created from the answer. The
            // shared box breaks this circle: it is empty now and filled once the factory returns,
            // and all copies of the answer see the same box. It holds only a QPointer, so the
            // answer does not keep the picker alive.
            auto answer = [picker, chosen = std::move(chosen)](const KorvaIMMemberInfoPtr &member) {
                // If the picker is already gone the dismissal is skipped, but the caller still
                // gets the chosen member.
                if (*picker)
                    (*picker)->dismissViewController(true);
                // Calling an empty std::function would throw, so a caller may leave the handler
                // out. The handler runs right after the dismissal is requested; unlike the load
                // panel's callbacks, it does not wait for a completion.
                if (chosen)
                    chosen(member);
            };
            *picker = TeamMemberViewController::memberSelectionViewControllerForTeam(team, plainMembersOnly, answer);
            // Presenting comes after the box is filled, so a choice made on screen finds the
            // picker to close.
            routes::present(from, *picker);
        });
    routes.openTeamInvite.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool isNewCreateTeam) {
        if (!team)
            return;
        auto *screen = new InviteMemberViewController;
        screen->setTeamInfo(team);
        screen->setIsNewCreateTeam(isNewCreateTeam);
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installTeamPositionsRoutes(TeamsRoutes &routes)
{
    routes.openMemberPositions.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new MemberPositionViewController;
        // The team must be set before the push, because the screen expects it before it loads.
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
}

namespace {

// A joined team's detail and the profile of a team the user has not joined.
void installTeamDetailRoutes(TeamsRoutes &routes)
{
    // Shared by the two detail routes, which differ only in the flag telling the screen that the
    // user has just created the team. Both routes capture a copy, so the helper outlives this
    // function.
    auto openDetail = [](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool created) {
        if (!team)
            return;
        auto *screen = new TeamDetailViewController;
        screen->setTeamInfo(team);
        screen->setIsMyNewCreateTeam(created);
        routes::pushWithoutTabBar(from, screen);
    };
    routes.openTeamDetail.install([openDetail](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        openDetail(from, team, false);
    });
    routes.openCreatedTeamDetail.install([openDetail](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        openDetail(from, team, true);
    });
    // A team object takes precedence: when the request carries both a team and an id, the id is
    // ignored. The id is used only when there is no team object.
    routes.openTeamProfile.install([](platform::ViewController *from, const TeamsRoutes::TeamProfileRequest &request) {
        auto *screen = new TeamProfileViewController;
        if (request.team)
            screen->setTeamInfo(request.team);
        else
            screen->setTeamId(request.teamId);
        // The title is set only when the request brings one, so an empty string does not overwrite
        // the screen's own.
        if (!request.title.isEmpty())
            screen->setTitle(request.title);
        screen->setIsOnlyShowTeamProfile(request.onlyShowProfile);
        routes::pushWithoutTabBar(from, screen);
    });
}

} // namespace

// The application text screen of team and friend applications.
static void installTeamViewsRoutes(TeamsRoutes &routes)
{
    routes.openApplyTextEditor.install([](platform::ViewController *from, const TeamsRoutes::ApplyTextRequest &request) {
        auto *screen = new ApplyTextEditViewController;
        // An empty title leaves the screen its own.
        if (!request.title.isEmpty())
            screen->setTitle(request.title);
        screen->setTipsString(request.tips);
        screen->setPreText(request.preText);
        screen->setConfirmedHandler(request.confirmed);
        routes::pushWithoutTabBar(from, screen);
    });
}

// install() and the callers of the routes must reach the same table, so both go through this one
// shared instance.
TeamsRoutes &TeamsRoutes::shared()
{
    return platform::Shared<TeamsRoutes>::instance();
}

// The helpers fill separate slots, so their order does not matter. Routes that lead to other
// routes look them up when they are invoked, not while they are being installed.
void TeamsRoutes::install()
{
    TeamsRoutes &routes = shared();
    installOutingTeamShareRoutes(routes);
    installTeamCommandRoutes(routes);
    installTeamListRoutes(routes);
    installTeamLoadRoutes(routes);
    installTeamManageRoutes(routes);
    installTeamMapRoutes(routes);
    installTeamMembersRoutes(routes);
    installTeamPositionsRoutes(routes);
    installTeamDetailRoutes(routes);
    installTeamViewsRoutes(routes);
}
