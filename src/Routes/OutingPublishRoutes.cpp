#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Account/AccountManager.h"
#include "Messaging/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Publish/PublishActivitySettingActivityInfoTableViewController.h"

namespace {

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
        if (!AccountManager::hasLoggedIn()) {
            AppRoutes::shared().openLogin();
            return;
        }
        if (!hasVerifiedPhone()) {
            const auto user = AccountManager::loggedInUserInfo();
            AppRoutes::shared().openPhoneBinding(
                from, user ? user->phone : QString(),
                KRLocalizedString(QStringLiteral("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。")),
                [](bool) {});
            return;
        }
        auto *form = new PublishActivitySettingActivityInfoTableViewController;
        form->setActivitySettingStyle(PublishActivitySettingActivityInfoTableViewController::CreateStyle);
        form->setNotGoActivityList(from == nullptr);
        routes::pushWithoutTabBar(from, form);
    });
    routes.openOutingEdit.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        if (outing->activityState == KRActivityStateEnded || outing->activityState == KRActivityStateCancelled
            || outing->activityState == KRActivityStateClosed) {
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
