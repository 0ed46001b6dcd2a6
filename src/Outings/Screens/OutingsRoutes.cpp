/*
 * Fills the outing routes with the code that builds and shows each screen, so callers open screens
 * through the route object without including their classes. Most handlers check their input,
 * create a screen, set it up and push it with the tab bar hidden; a few return the screen for the
 * caller to place, and the insurance container is presented instead. The install functions are
 * grouped by feature and run together from OutingsRoutes::install, which has to happen before the
 * routes are of use.
 */
#include "Outings/OutingsRoutes.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/RouteSupport.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Kit/UserLists/QXCustomerSamplelistViewController.h"
#include "Account/AccountRoutes.h"
#include "Outings/Screens/Certification/LeaderCertifyViewController.h"
#include "Outings/Logic/Comments/KRCommentListLogic.h"
#include "Outings/Screens/Comments/KRCommentViewController.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Outings/Screens/EventDetail/ActivityListViewController.h"
#include "Outings/Screens/EventDetail/ActivityTestViewController.h"
#include "Outings/Screens/EventProxy/SignInForOthersViewController.h"
#include "Outings/Screens/EventSignIn/ActivitySignInListTableViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"
#include "Outings/Screens/MemberInsurance/QXFillOtherInsuranceApplyInfoViewController.h"
#include "Outings/Screens/MemberInsurance/QXSelectedInsuranceTypeViewController.h"
#include "Outings/Screens/Members/MemberManageViewController.h"
#include "Outings/Screens/Members/PublishedActivityList.h"
#include "Outings/Screens/MyOutings/MyActivityListViewController.h"
#include "Outings/Screens/Notices/ActivityMessageViewController.h"
#include "Outings/Screens/Notices/ActivityRecommendMessageViewController.h"
#include "Outings/Screens/Publish/PublishActivitySettingActivityInfoTableViewController.h"
#include "Outings/Screens/PublishTexts/QXEditeActivityCostBillViewController.h"
#include "Outings/Screens/Rating/ActivityRateViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Screens/Resume/NewOutingResumeViewController.h"
#include "Outings/Screens/SearchList/DiscoverActivityViewController.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"
#include "Outings/Screens/SignUpList/ActivitySignListViewController.h"

#include <QPointer>

// An outing's applicants, from the verification requests.
static void installOutingApplicantRoutes(OutingsRoutes &routes)
{
    routes.openOutingApplicants.install([](platform::ViewController *from, qint64 outingId) {
        // An id of 0 or less opens nothing, the same rule as in the other routes that take an
        // outing id.
        if (outingId <= 0)
            return;
        // Only the id is known here, so the record handed to the screen has no other field filled
        // in.
        auto outing = std::make_shared<KRActivityInfo>();
        outing->activityID = outingId;
        auto *screen = new MemberManageViewController;
        screen->setActivityInfo(outing);
        screen->setTitle(platform::keytext::text("成员管理"));
        // The second tab: the applicants still to be confirmed.
        screen->setSeletedIndex(1);
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installOutingBrowseRoutes(OutingsRoutes &routes)
{
    // A keyword searches all cities; without one the search starts in the remembered city.
    routes.openOutingSearch.install([](platform::ViewController *from, const QString &keyword) {
        auto *screen = new DiscoverActivityViewController;
        // A keyword of spaces alone counts as none and is passed as a null string. Any other is
        // passed as typed: " lake " keeps its outer spaces, because the trimming serves only the
        // test.
        screen->setPerSearchKeyWord(keyword.trimmed().isEmpty() ? QString() : keyword);
        routes::pushWithoutTabBar(from, screen);
    });
}

// The leader certification form. The callers ask the certification status first where their
// screen says so; the form itself belongs to the logged-in user.
static void installOutingCertificationRoutes(OutingsRoutes &routes)
{
    routes.openLeaderCertification.install([](platform::ViewController *from) {
        // When nobody is logged in, the check does the asking and this route ends; the form is not
        // opened afterwards from here.
        if (!LoginManager::checkLoggedInOrAsk())
            return;
        routes::pushWithoutTabBar(from, new LeaderCertifyViewController);
    });
}

// The comment lists of outings and cloud tracks, and the partner binding their comments may
// ask for.
static void installOutingCommentRoutes(OutingsRoutes &routes)
{
    routes.openOutingComments.install([](platform::ViewController *from, qint64 outingId, qint64 source) {
        if (outingId <= 0)
            return;
        // The source is narrowed to eight bits, so only values from -128 to 127 arrive unchanged.
        auto *screen = KRCommentViewController::initWithActivityID(outingId, qint8(source),
                                                                   KRCommentListLogic::kOutingComments);
        screen->setTitle(KRLocalizedString(QStringLiteral("活动评论")));
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTrackComments.install([](platform::ViewController *from, qint64 trackId) {
        if (trackId <= 0)
            return;
        // The same comment screen serves tracks; the initialiser and the list kind are what set it
        // apart from an outing's comments.
        auto *screen = KRCommentViewController::initWithTrackID(trackId, KRCommentListLogic::kTrackComments);
        screen->setTitle(KRLocalizedString(QStringLiteral("轨迹评论")));
        routes::pushWithoutTabBar(from, screen);
    });
}

namespace {

// Passes the editor's saves on to the screen that opened it, only while that one lives.
class CostBillSaved : public QObject, public SettingTextViewControllerDelegate
{
public:
    // The cast finds out whether the delegate is also a QObject, since only then can its lifetime
    // be followed. m_isObject is set from m_alive and relies on m_alive being declared, and so
    // initialised, before it.
    CostBillSaved(SettingTextViewControllerDelegate *saved, QObject *owner)
        : QObject(owner), m_saved(saved), m_alive(dynamic_cast<QObject *>(saved)), m_isObject(m_alive)
    {
    }
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override
    {
        // Three cases: a living QObject gets the save, a destroyed one is skipped, and a delegate
        // that was never a QObject is called without a lifetime check, so it must outlive the
        // editor.
        if (!m_isObject || m_alive)
            m_saved->didSaveWithText(screen, text, indexPath);
    }

private:
    // Not owned, and for a QObject to be used only while m_alive is set.
    SettingTextViewControllerDelegate *m_saved;
    QPointer<QObject> m_alive;
    // Remembers the result of the cast, because a null m_alive alone could mean either a destroyed
    // object or a delegate that never was one.
    bool m_isObject;
};

} // namespace

// An ended shared-cost outing's cost details ("报账").
static void installOutingCostRoutes(OutingsRoutes &routes)
{
    routes.openOutingCostBill.install([](platform::ViewController *from, const KRActivityInfoPtr &outing,
                                         const QString &placeholder, SettingTextViewControllerDelegate *saved) {
        // The editor is built from the id alone, so a record without a valid one opens nothing.
        if (!outing || outing->activityID <= 0)
            return;
        auto *bill = new QXEditeActivityCostBillViewController(outing->activityID);
        // An empty placeholder leaves the editor's own in place.
        if (!placeholder.isEmpty())
            bill->setPlaceholder(placeholder);
        // The editor is the relay's parent, so the relay lives exactly as long as the screen that
        // calls it.
        if (saved)
            bill->setDelegate(new CostBillSaved(saved, bill));
        routes::pushWithoutTabBar(from, bill);
    });
}

static void installOutingEventProxyRoutes(OutingsRoutes &routes)
{
    routes.openSignInForOthers.install([](platform::ViewController *from, const KROutdoorActivityInfoPtr &event) {
        // The screen works on the event record itself, so without one there is nothing to show.
        if (!event)
            return;
        auto *screen = new SignInForOthersViewController;
        screen->setActivityInfo(event);
        routes::pushWithoutTabBar(from, screen);
    });
}

#ifdef PENDARI_DEVELOPER_SCREENS
#endif

// My event activities: the list pushed alone or as the events page of my outings.
static void installOutingEventRoutes(OutingsRoutes &routes)
{
    routes.openEventActivityList.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new ActivityListViewController);
    });
    // Returns a new page without pushing it, as the caller puts it inside its own container.
    routes.makeMyEventsPage.install([]() -> platform::ViewController * { return new ActivityListViewController; });
#ifdef PENDARI_DEVELOPER_SCREENS
    // Installed only in builds that define the macro; in others the route keeps no handler from
    // here.
    routes.makeEventTestScreen.install([]() -> platform::ViewController * { return new ActivityTestViewController; });
#endif
}

// An event's sign-in points with the user's progress ("签到").
static void installOutingEventSignInRoutes(OutingsRoutes &routes)
{
    routes.openEventSignInList.install([](platform::ViewController *from, const KROutdoorActivityInfoPtr &event) {
        if (!event)
            return;
        auto *screen = new ActivitySignInListTableViewController;
        screen->setActivityInfo(event);
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installOutingInsuranceRoutes(OutingsRoutes &routes)
{
    routes.openLeaderInsurance.install([](platform::ViewController *from, const KRActivityInfoPtr &outing,
                                          std::function<void(int)> succeeded, std::function<void()> finished) {
        // Without an opener or an outing nothing can be shown, yet `finished` still runs, so an
        // opener waiting for it goes on. `succeeded` is not called, as no application was made.
        if (!from || !outing) {
            if (finished)
                finished();
            return;
        }
        auto *container = new QXOutingInsuranceViewController(outing);
        // The opener records the accepted application; the success screen calls this before it closes.
        container->setSuccessActionBlock(std::move(succeeded));
        // Applied or not, the opener goes on once the stack has closed.
        container->setDismissedBlock(std::move(finished));
        // Presented rather than pushed: the container is a stack of its own that closes as a
        // whole.
        from->presentViewController(container, true);
    });
}

// The insurance step of an outing sign-up.
static void installOutingMemberInsuranceRoutes(OutingsRoutes &routes)
{
    routes.pushOutingJoinInsuranceStep.install([](platform::ViewController *form) {
        // The sign-up flow is found from the form inside it. A form outside such a flow, or a flow
        // without its outing, gets no insurance step.
        QXOutingApplyToJoinActivityViewController *flow = QXOutingApplyToJoinActivityViewController::flowOf(form);
        if (!flow || !flow->activityInfo())
            return;
        platform::ViewController *step = nullptr;
        // The outing's insurance state picks the step: granted leads to the choice of an insurance
        // type, and every other state to the form for other insurance details.
        if (flow->activityInfo()->insuranceStatue == KRActivityInsuranceGranted)
            step = new QXSelectedInsuranceTypeViewController;
        else
            step = new QXFillOtherInsuranceApplyInfoViewController;
        // The step goes onto the sign-up flow's own stack, so it stays part of the sign-up instead
        // of opening beside it.
        flow->pushViewController(step, true);
    });
}

// An outing's member management and the user's published outings.
static void installOutingMembersRoutes(OutingsRoutes &routes)
{
    routes.openOutingMembers.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        // Both the record and its id are checked, since a record may exist with its id still 0.
        if (!outing || outing->activityID <= 0)
            return;
        auto *screen = new MemberManageViewController;
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openMyPublishedOutings.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new PublishedActivityListViewController);
    });
}

// My outings and another user's outings.
static void installOutingMyRoutes(OutingsRoutes &routes)
{
    routes.openMyOutings.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new MyActivityListViewController);
    });
    routes.openUserOutings.install([](platform::ViewController *from, qint64 uid) {
        // The pages are the user's joined and published outing lists of the profile lists.
        auto makePage = [](qint64 customerId, int pageType) -> platform::ViewController * {
            // The page type is passed through unchanged, so the 2 and 3 of
            // QXCustomerActivityViewController must mean the same lists to this class.
            return new QXCustomerSamplelistViewController(customerId, pageType);
        };
        // The lambda captures nothing, so the screen can keep it and make its pages after this
        // route has returned.
        routes::pushWithoutTabBar(from, new QXCustomerActivityViewController(uid, makePage));
    });
}

// The outing notices and the recommended outings, from the message centre's rows.
static void installOutingNoticeRoutes(OutingsRoutes &routes)
{
    routes.openOutingNotices.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new ActivityMessageViewController;
        // The title comes from the caller's row, so the screen carries the same words as the row
        // that opened it.
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openOutingRecommendations.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new ActivityRecommendMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
}

namespace {

// True only for a logged-in user with a phone number and verification state 2. A number with state
// 1 fails, and so does state 2 with an empty number.
bool hasVerifiedPhone()
{
    const auto user = AccountManager::loggedInUserInfo();
    return user && !user->phone.isEmpty() && user->phoneVerification == 2;
}

} // namespace

// The outing publish form: a new outing (a verified phone first) and the change of a published one.
static void installOutingPublishRoutes(OutingsRoutes &routes)
{
    routes.openOutingPublishing.install([](platform::ViewController *from) {
        // The login is checked before the phone, because the phone is read from the logged-in
        // user. Each failed check opens its own screen and ends the route.
        if (!AccountManager::hasLoggedIn()) {
            AccountRoutes::shared().openLogin();
            return;
        }
        if (!hasVerifiedPhone()) {
            // The user can be null here even after the login check, and the binding screen then
            // starts with an empty number. Its completion does nothing, so publishing has to be
            // started again once the phone is bound.
            const auto user = AccountManager::loggedInUserInfo();
            AccountRoutes::shared().openPhoneBinding(
                from, user ? user->phone : QString(),
                KRLocalizedString(QStringLiteral("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。")),
                [](bool) {});
            return;
        }
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        // The same form class serves new and published outings, and the style tells them apart.
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::CreateStyle);
        routes::pushWithoutTabBar(from, form);
    });
    // The link has checked the login and the phone; it presents the form in a stack of its own.
    routes.makeLinkOutingPublishing.install([]() -> platform::ViewController * {
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::CreateStyle);
        // Sets this form apart from the one pushed by openOutingPublishing, which leaves the flag
        // at its default.
        form->setNotGoActivityList(true);
        return form;
    });
    routes.openOutingEdit.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        // An ended, cancelled or closed outing is turned away before a form is made.
        if (outing->activityState == KRActivityStateEnded || outing->activityState == KRActivityStateCancelled
            || outing->activityState == KRActivityStateClosed) {
            // The message needs a view to appear on. Without an opener the route ends silently,
            // and the form stays closed either way.
            if (from)
                ViewProgress::showMessage(from->view(), KRLocalizedString(QStringLiteral("已取消、已结束、已关闭的活动不可以编辑")));
            return;
        }
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        // Unlike the create route, this one checks neither login nor phone, so callers see to
        // those themselves.
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::EditStyle);
        form->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, form);
    });
}

// The rating of an ended outing, by its id and source.
static void installOutingRatingRoutes(OutingsRoutes &routes)
{
    routes.openOutingRating.install([](platform::ViewController *from, qint64 outingId, qint8 source) {
        // The rating screen is built from the id and source alone, so a bad id is stopped before
        // anything is created.
        if (outingId <= 0)
            return;
        routes::pushWithoutTabBar(from, ActivityRateViewController::initWithActivityId(outingId, source));
    });
}

// A user's outdoor résumé, by the user's id.
static void installOutingResumeRoutes(OutingsRoutes &routes)
{
    routes.openLeaderResume.install([](platform::ViewController *from, qint64 uid) {
        // Here the id is a user's, but 0 and below are refused just as for outings.
        if (uid <= 0)
            return;
        auto *screen = new NewOutingResumeViewController;
        screen->setUserId(uid);
        routes::pushWithoutTabBar(from, screen);
    });
}

// The outing detail, by id and source, from lists, links, ads, messages, posts and the
// comment list.
static void installOutingRoutes(OutingsRoutes &routes)
{
    routes.openOuting.install([](platform::ViewController *from, qint64 outingId, qint8 source) {
        // Callers may pass an id they failed to read as 0: the tap then does nothing. The notice
        // detail's outing button relies on this.
        if (outingId <= 0)
            return;
        routes::pushWithoutTabBar(from, QXOutingActiveDetailViewController::initWithActivityID(outingId, source));
    });
}

// Sharing an outing (from its detail and after publishing) and consulting an outing's team.
static void installOutingShareRoutes(OutingsRoutes &routes)
{
    routes.openOutingShare.install(
        [](platform::ViewController *from, const KRActivityInfoPtr &outing, bool notGoActivityList) {
            // Only the record's presence is checked, not its id, unlike the routes for members and
            // the sign-up list.
            if (!outing)
                return;
            auto *screen = new ActivityShareViewController;
            screen->setActivityInfo(outing);
            // Hands on the caller's choice, so the publish form and the outing's detail can each
            // decide it for the share screen.
            screen->setNotGoActivityList(notGoActivityList);
            routes::pushWithoutTabBar(from, screen);
        });
}

// An outing's sign-up list ("报名进度").
static void installOutingSignUpListRoutes(OutingsRoutes &routes)
{
    routes.openOutingSignUpList.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        // The list belongs to one outing, so a null record or an id of 0 or less opens nothing.
        if (!outing || outing->activityID <= 0)
            return;
        auto *screen = new ActivitySignListViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("报名进度")));
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
}

// One object for the whole program, so handlers installed once are seen by every caller of the
// routes.
OutingsRoutes &OutingsRoutes::shared()
{
    return platform::Shared<OutingsRoutes>::instance();
}

// Each function below fills slots that no other one touches, so their order is free. A new group
// of routes takes effect only when its function is added here.
void OutingsRoutes::install()
{
    OutingsRoutes &routes = shared();
    installOutingApplicantRoutes(routes);
    installOutingBrowseRoutes(routes);
    installOutingCertificationRoutes(routes);
    installOutingCommentRoutes(routes);
    installOutingCostRoutes(routes);
    installOutingEventProxyRoutes(routes);
    installOutingEventRoutes(routes);
    installOutingEventSignInRoutes(routes);
    installOutingInsuranceRoutes(routes);
    installOutingMemberInsuranceRoutes(routes);
    installOutingMembersRoutes(routes);
    installOutingMyRoutes(routes);
    installOutingNoticeRoutes(routes);
    installOutingPublishRoutes(routes);
    installOutingRatingRoutes(routes);
    installOutingResumeRoutes(routes);
    installOutingRoutes(routes);
    installOutingShareRoutes(routes);
    installOutingSignUpListRoutes(routes);
}
