#pragma once

#include "Base/Navigation/Route.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class KRActivityInfo;
class KorvaIMTeamInfo;
class KRMapView;
class TeamLoadItem;
class QWidget;
using KRActivityInfoPtr = std::shared_ptr<KRActivityInfo>;
using KorvaIMTeamInfoPtr = std::shared_ptr<KorvaIMTeamInfo>;

namespace platform {
class Annotation;
class AnnotationView;
class ViewController;
}

// The main map's team module (members of the loaded team as markers, their trails, the lock on
// one member); made by the teams, held by the main map.
class TeamMapModule
{
public:
    virtual ~TeamMapModule() = default;
    // The team button among the map's tools was pressed.
    virtual void teamLoadItemClick() = 0;
    // The view of one of the module's markers (its taps go to the module), else null.
    virtual platform::AnnotationView *viewForTeamAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                            KRMapView *mapView) = 0;
    // The team button the map placed among its tools: selected while a team is loaded, its
    // mark telling of unread team messages.
    virtual void setTeamLoadItem(TeamLoadItem *item) = 0;
    // The map's region changed: a pan away from the followed member pauses the following.
    virtual void mapRegionDidChange() = 0;
};

// The routes to the team screens. `from` is the screen the user is on: a route pushes onto its
// stack (or presents over it); null means the top-most screen.
class TeamsRoutes : public RouteGroup
{
public:
    static TeamsRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // A team by its id, from a link, a code or a post: a joined team opens its detail, any other
    // its profile. Ids that name no server team (0, negative, the temporary team) open nothing.
    Route<void(platform::ViewController *from, qint64 teamId)> openTeam{this, "a team"};
    // The screen on which the user writes the reason of an application before it is sent,
    // pushed on `from`'s stack. Empty `title` and `tips` take the screen's defaults; `confirmed`
    // gets the text on "发送" (never when the user leaves by the back button).
    struct ApplyTextRequest
    {
        QString title;
        QString tips;
        QString preText;
        std::function<void(const QString &text)> confirmed;
    };
    Route<void(platform::ViewController *from, const ApplyTextRequest &request)> openApplyTextEditor{
        this, "the application text"};
    // The logged-in user's teams ("我的队伍"), pushed on `from`'s stack without the tab bar.
    Route<void(platform::ViewController *from)> openMyTeams{this, "my teams"};
    // A joined team's detail with its stored record, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamDetail{this, "a team's detail"};
    // The public profile of a team the user has not joined, pushed without the tab bar: the
    // known record, or, without one, only the team's id, which the screen loads. An empty
    // `title` keeps the screen's own; `onlyShowProfile` leaves out the join button.
    struct TeamProfileRequest
    {
        KorvaIMTeamInfoPtr team;
        qint64 teamId = 0;
        QString title;
        bool onlyShowProfile = false;
    };
    Route<void(platform::ViewController *from, const TeamProfileRequest &request)> openTeamProfile{this, "a team's profile"};
    // The teams a search word finds, as a page made inside `parent`; its rows open the team's
    // detail or profile on `host`. `search` starts a search for a word (the caller trims it).
    struct TeamSearchPage
    {
        QWidget *view = nullptr;
        std::function<void(const QString &keyword)> search;
    };
    Route<TeamSearchPage(platform::ViewController *host, QWidget *parent)> makeTeamSearchPage{this, "the team search"};
    // A link that names the team screen ("ShowTeamVCHelperViewController") with its query
    // parameters, "teamId" a plain decimal id: the team opens as openTeam opens it; a missing
    // or malformed id opens nothing.
    Route<void(platform::ViewController *from, const QVariantMap &parameters)> openTeamLink{this, "a team link"};
    // A team's detail right after the user created it (from the invitation screen that follows
    // the creation): going back returns to the team list the creation started from (my teams,
    // the map's team choice or the share-to-team list) when one is in the stack.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openCreatedTeamDetail{
        this, "a new team's detail"};
    // A team's members by role ("队伍成员"), pushed without the tab bar; its creator removes
    // members there.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamMembers{this, "a team's members"};
    // The member picker ("选择成员") in a navigation stack of its own, presented over `from`.
    // The picker closes itself, then `chosen` hears the tapped member, or null after "取消".
    // `plainMembersOnly` leaves out the leader, the managers and the visitors.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool plainMembersOnly,
               std::function<void(const std::shared_ptr<class KorvaIMMemberInfo> &member)> chosen)>
        presentTeamMemberPicker{this, "the team member picker"};
    // The invitation menu of a team ("邀请队员"), pushed without the tab bar. Right after the
    // team was created (`isNewCreateTeam`) it has no back button: "跳过" opens the new team.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool isNewCreateTeam)> openTeamInvite{
        this, "a team's invitations"};
    // The main map's team module: member markers, trails, the lock and the team button's actions.
    Route<std::shared_ptr<TeamMapModule>(platform::ViewController *mainMap, KRMapView *mapView)> makeTeamMapModule{
        this, "the main map's team module"};
    // The positions of a team's members on a map of their own, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openMemberPositions{
        this, "a team's member positions"};
    // The choice of the team the main map shows, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openTeamLoadList{this, "the team choice for the map"};
    // The side panel of the team loaded on the main map, in a pop-up over the key window; the
    // options are the map's, which the panel changes through "teamLoadSettingChange".
    struct TeamLoadPanelOptions
    {
        qint64 teamId = 0;
        bool isShowMemberName = true;
        bool isShowMemberLocationTime = false;
        int displayMemberTimeRange = 720;
    };
    Route<void(platform::ViewController *from, const TeamLoadPanelOptions &options)> showTeamLoadPanel{
        this, "the loaded-team panel"};
    // The leader's position upload rules of a team; `changed` runs after a successful change.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team, std::function<void()> changed)>
        openTeamShareLocation{this, "a team's upload rules"};
    // The loaded-team screen of the team on the main map, pushed without the tab bar, with the
    // display options the map stored; in-app links name it "TeamLoadViewController". Nothing
    // opens while no team is loaded.
    Route<void(platform::ViewController *from)> openTeamLoad{this, "the loaded-team screen"};
    // The leader command screen of a team ("队长指令"), pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openLeaderOrder{
        this, "a team's leader commands"};
    // The leader's management page of a team ("队长管理"), pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamLeaderManage{
        this, "a team's leader management"};
    // The team's live page, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamLive{this, "a team's live page"};
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingShareToTeam{
        this, "the team picker of an outing share"};
};
