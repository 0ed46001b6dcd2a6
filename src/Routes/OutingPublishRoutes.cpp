/*
 * Installs the ways into the outing publish form, and the track chooser used with it. One form
 * class serves both creating and editing, told apart by the style each handler sets before the
 * form is shown. The plain publishing route checks the login, then the phone, and opens the
 * missing step instead of the form; the link factory makes neither check and returns the form
 * unshown. The track route gives the chosen tracks back through a callback.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Account/AccountManager.h"
#include "Messaging/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "Tracks/List/AllTrackChoiceViewController.h"
#include "Tracks/Model/KorvaTrackInfo.h"
#include "ViewControllers/Outing/Publish/PublishActivitySettingActivityInfoTableViewController.h"

namespace {

// True only when there is a user record, its phone is not empty and its verification value is
// exactly 2; a stored number with the value 1 still counts as unverified.
bool hasVerifiedPhone()
{
    const auto user = AccountManager::loggedInUserInfo();
    return user && !user->phone.isEmpty() && user->phoneVerification == 2;
}

} // namespace

// The outing publish form: a new outing (a verified phone first) and the change of a published one.
void installOutingPublishRoutes(AppRoutes &routes)
{
    routes.openOutingPublishing.install([](platform::ViewController *from) {
        // The login comes before the phone check, which reads the logged-in user's record. Nothing
        // here resumes the publishing after a login, so the user has to start it again.
        if (!AccountManager::hasLoggedIn()) {
            AppRoutes::shared().openLogin();
            return;
        }
        if (!hasVerifiedPhone()) {
            // The record can be null here too, because hasVerifiedPhone() also returns false
            // without one; the binding screen then starts with an empty number.
            const auto user = AccountManager::loggedInUserInfo();
            // The result callback does nothing, so a successful binding does not open the form by
            // itself.
            AppRoutes::shared().openPhoneBinding(
                from, user ? user->phone : QString(),
                KRLocalizedString(QStringLiteral("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。")),
                [](bool) {});
            return;
        }
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::CreateStyle);
        routes::pushWithoutTabBar(from, form);
    });
    // The link has checked the login and the phone; it presents the form in a stack of its own.
    routes.makeLinkOutingPublishing.install([]() -> platform::ViewController * {
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::CreateStyle);
        // Set for the link's form only; the route above leaves this flag at its default.
        form->setNotGoActivityList(true);
        return form;
    });
    routes.chooseOutingTracks.install([](platform::ViewController *from, const QList<qint64> &selectedTrackIds,
                                         std::function<void(const QList<KorvaTrackInfoPtr> &)> chosen) {
        auto *choice = new AllTrackChoiceViewController;
        choice->setTrackMustUpdate(true);
        choice->setVCTitle(KRLocalizedString(QStringLiteral("选择活动轨迹")));
        choice->setDefaultSelectedTrackIds(selectedTrackIds);
        // The block keeps the caller's callback for as long as the chooser holds it, and an empty
        // callback is tolerated.
        choice->setSelectedTrackCompleteBlock(
            [chosen = std::move(chosen)](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) {
                if (chosen)
                    chosen(tracks);
            });
        routes::present(from, choice);
    });
    routes.openOutingEdit.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        // These three states refuse the edit before a form is built; an outing in another state
        // goes on to the form.
        if (outing->activityState == KRActivityStateEnded || outing->activityState == KRActivityStateCancelled
            || outing->activityState == KRActivityStateClosed) {
            // The message needs a view to appear on, so without an opener the refusal is silent.
            if (from)
                ViewProgress::showMessage(from->view(), KRLocalizedString(QStringLiteral("已取消、已结束、已关闭的活动不可以编辑")));
            return;
        }
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::EditStyle);
        form->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, form);
    });
}
