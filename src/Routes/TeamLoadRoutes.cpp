/*
 * Shows the loaded team's side panel over the key window and opens the team choice, the
 * loaded-team screen and the location sharing screen. The panel's callbacks close the pop-up first
 * and only then navigate or change state. The loaded team's id is shared through
 * TeamBusinessHandler, where 0 means none: cancelling in the panel sets it to 0, and openTeamLoad
 * then does nothing. The panel gets its options from the caller, the screen from the user
 * defaults.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Menus/CommonPopView.h"
#include "Messaging/TeamLoad/TeamLoadListViewController.h"
#include "Messaging/TeamLoad/TeamLoadSettingView.h"
#include "Messaging/TeamLoad/TeamLoadViewController.h"
#include "Messaging/TeamLoad/TeamShareLocationViewController.h"
#include "Messaging/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Window.h"
#include "Routes/RouteSupport.h"

#include <QPointer>

// The team choice for the main map, the loaded-team panel and screen, and a team's upload
// rules.
namespace {

constexpr double kPanelBackdropAlpha = 0.3;

// Each callback first closes the pop-up, then acts on the map's stack once it is gone.
TeamLoadSettingView::Callback afterClosing(QPointer<CommonPopView> pop,
                                           std::function<void(const KorvaIMTeamInfoPtr &team)> then)
{
    return [pop, then](TeamLoadSettingView *, const KorvaIMTeamInfoPtr &team) {
        // A pop-up that is already gone cannot report the end of its dismissal, so the action runs
        // at once.
        if (!pop) {
            then(team);
            return;
        }
        // The team is captured by value, since the reference passed in need not last until the
        // dismissal ends.
        pop->dismissViewWithCompleteActionBlock([then, team] { then(team); });
    };
}

// Wires the panel's four callbacks before the pop-up is shown. Without a key window or with team
// id 0 nothing is built.
void showPanel(platform::ViewController *from, const AppRoutes::TeamLoadPanelOptions &options)
{
    platform::Window *window = platform::Window::keyWindow();
    if (!window || options.teamId == 0)
        return;
    auto *panel = new TeamLoadSettingView(options.teamId, options.isShowMemberName, options.isShowMemberLocationTime,
                                          options.displayMemberTimeRange);
    // The panel takes the right three quarters of the window. At a width of 390 the integer
    // division gives 97, and the panel gets 390 - 97 = 293; computing 390 * 3 / 4 = 292 instead
    // would leave a gap of one at the right edge.
    const int quarter = window->width() / 4;
    panel->setGeometry(quarter, 0, window->width() - quarter, window->height());
    auto *pop = new CommonPopView;
    pop->setObjectName(QStringLiteral("teamLoadPanelPop"));
    pop->setAlpha(kPanelBackdropAlpha);
    pop->setDirection(CommonPopView::Right);
    pop->setContentView(panel);

    // Guarded pointers: the map or the pop-up can be destroyed while the panel is open, and the
    // callbacks run later than this function.
    const QPointer<platform::ViewController> map(routes::origin(from));
    const QPointer<CommonPopView> weakPop(pop);
    // The team passed in is ignored, because this action leads to the list where another can be
    // chosen.
    panel->selectTeamBlock = afterClosing(weakPop, [map](const KorvaIMTeamInfoPtr &) {
        if (map)
            AppRoutes::shared().openTeamLoadList(map);
    });
    panel->showTeamDetailBlock = afterClosing(weakPop, [map](const KorvaIMTeamInfoPtr &team) {
        if (!map || !team)
            return;
        // The temporary team has a route of its own, which takes no team.
        if (team->teamID == TemporaryTeamId)
            AppRoutes::shared().openTemporaryTeam(map);
        else
            AppRoutes::shared().openTeamDetail(map, team);
    });
    panel->showTeamChatBlock = afterClosing(weakPop, [map](const KorvaIMTeamInfoPtr &team) {
        // The chat route is given the map's navigation controller, not the map itself.
        if (map && team)
            AppRoutes::shared().openChat(map->navigationController(), team);
    });
    // Changes only the shared id, so it needs no map and works even after the map is gone.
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
    // An absent value must be told apart from a stored 0: a stored 0 is taken over, while an
    // absent one leaves the default of the options in place.
    const QVariant range = defaults.objectForKey(QStringLiteral("DisplayMemberTimeRange"));
    if (range.isValid())
        options.displayMemberTimeRange = range.toLongLong();
    return options;
}

} // namespace

void installTeamLoadRoutes(AppRoutes &routes)
{
    routes.openTeamLoadList.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new TeamLoadListViewController);
    });
    routes.showTeamLoadPanel.install(showPanel);
    routes.openTeamLoad.install([](platform::ViewController *from) {
        // Read at each call and not at installation, so the screen opens for the team loaded at
        // that moment.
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
            screen->setModifySuccess(std::move(changed));
            routes::pushWithoutTabBar(from, screen);
        });
}
