#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

#include <functional>
#include <memory>

class KRActivityInfo;
class KROutdoorActivityInfo;
class SettingTextViewControllerDelegate;
using KRActivityInfoPtr = std::shared_ptr<KRActivityInfo>;
using KROutdoorActivityInfoPtr = std::shared_ptr<KROutdoorActivityInfo>;

namespace platform {
class ViewController;
}

// The routes to the outing screens: browsing, publishing, joining, events and comments. `from`
// is the screen the user is on: a route pushes onto its stack (or presents over it); null means
// the top-most screen.
class OutingsRoutes : public RouteGroup
{
public:
    static OutingsRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The outing detail by id and source (0 this system's outings, 1 the partner community's:
    // the same id names different outings), pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId, qint8 source)> openOuting{this, "an outing"};
    // An outing's comments ("活动评论", comment type 2), pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId, qint64 source)> openOutingComments{
        this, "an outing's comments"};
    // A cloud track's comments ("轨迹评论", comment type 1) by the track's server id, pushed
    // without the tab bar.
    Route<void(platform::ViewController *from, qint64 trackId)> openTrackComments{this, "a track's comments"};
    Route<void(platform::ViewController *from)> openOutingPublishing{this, "the outing publishing form"};
    // The create form as a link opens it: the router presents it in a stack of its own, and
    // after publishing the form and its share screen only close.
    Route<platform::ViewController *()> makeLinkOutingPublishing{this, "the outing publishing form of a link"};
    // The full leader résumé of a user.
    Route<void(platform::ViewController *from, qint64 uid)> openLeaderResume{this, "a leader's résumé"};
    // The outings a user joined and published.
    Route<void(platform::ViewController *from, qint64 uid)> openUserOutings{this, "a user's outings"};
    // The outing search ("搜索活动"), with the keyword already searched when it is not empty,
    // pushed without the tab bar.
    Route<void(platform::ViewController *from, const QString &keyword)> openOutingSearch{this, "the outing search"};
    // The share screen of an outing (friends, teams, the feed, platforms), pushed without the tab
    // bar; `notGoActivityList` when the publish form came from a web link.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing, bool notGoActivityList)>
        openOutingShare{this, "an outing's share screen"};
    // The publish form for a change of an outing the user published, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingEdit{this, "an outing's edit form"};
    // The outings the user published ("我发布的"), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openMyPublishedOutings{this, "my published outings"};
    // An outing's member management, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingMembers{this, "an outing's members"};
    // An outing's cost bill, pushed without the tab bar; `placeholder` is the caller's own
    // wording of the empty text's hint, empty for the editor's; `saved` (may be null) is told
    // of each save while it lives (a list that shows the outing reloads its rows).
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing, const QString &placeholder,
               SettingTextViewControllerDelegate *saved)>
        openOutingCostBill{this, "an outing's cost bill"};
    // The leader's insurance of an outing, presented: `succeeded` with the outing's new insurance
    // state (1 under review, 2 insured) just before an accepted application closes it,
    // `finished` once it has closed (applied or not).
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing,
               std::function<void(int insuranceState)> succeeded, std::function<void()> finished)>
        openLeaderInsurance{this, "the leader's insurance"};
    // The insurance step of the sign-up flow, pushed on the flow the form sits in: the choice of
    // the given insurance when the outing carries it, else the own-insurance form.
    Route<void(platform::ViewController *form)> pushOutingJoinInsuranceStep{this, "the insurance step of a sign-up"};
    // An outing's sign-up list, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingSignUpList{
        this, "an outing's sign-up list"};
    // The rating of an ended outing of a source (0 this system's), pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId, qint8 source)> openOutingRating{
        this, "an outing's rating"};
    // My outings ("我的活动"): my applications, my published outings and my events, pushed without
    // the tab bar.
    Route<void(platform::ViewController *from)> openMyOutings{this, "my outings"};
    // The page of my events ("签到的活动") that my outings shows as its third page.
    Route<platform::ViewController *()> makeMyEventsPage{this, "my events"};
    // The outing notices (chatter -7) and the recommended outings (chatter -9), titled `title`.
    Route<void(platform::ViewController *from, const QString &title)> openOutingNotices{this, "the outing notices"};
    Route<void(platform::ViewController *from, const QString &title)> openOutingRecommendations{
        this, "the recommended outings"};
    // The user's event activities ("我的活动" of the events), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openEventActivityList{this, "the event activities"};
    // An event's sign-in points with the user's progress, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KROutdoorActivityInfoPtr &event)> openEventSignInList{
        this, "an event's sign-in list"};
    // Signing in other participants at an event, for its volunteers, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KROutdoorActivityInfoPtr &event)> openSignInForOthers{
        this, "signing in others at an event"};
#ifdef PENDARI_DEVELOPER_SCREENS
    // The developers' event test screen (debug builds only): test events that start within
    // seconds, to try the watcher's reminders and sign-in without a real event.
    Route<platform::ViewController *()> makeEventTestScreen{this, "the event test screen"};
#endif
    // The leader certification form, after the status check where one is due.
    Route<void(platform::ViewController *from)> openLeaderCertification{this, "the leader certification"};
    // An outing's member management ("成员管理") on its applicants' tab, for an application to
    // an outing the user leads, pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId)> openOutingApplicants{this, "an outing's applicants"};
};
