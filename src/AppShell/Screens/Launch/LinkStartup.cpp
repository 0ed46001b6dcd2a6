#include "AppShell/Screens/Launch/LinkStartup.h"

#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/Launch/UserNotificationManager.h"
#include "Base/Navigation/InAppLinks.h"
#include "Base/Notifications/InAppBanner.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Notifications/AppMessageNotification.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Device/PushClient.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QPointer>

namespace {

// The icon badge of a desktop: the window asks for attention. The me tab's number is the me
// page's own, counted from the stores.
void showIconBadge(AppDelegate *delegate, int number)
{
    if (number > 0 && delegate->window())
        QApplication::alert(delegate->window());
}

} // namespace

void installLinkAndNotificationServices(AppDelegate &delegate)
{
    // In-app links and notices' links go where every other link goes: the delegate's router,
    // for a link QUrl can hold; one it cannot (a detail link: its authority is no host name)
    // goes to the router as the text it is.
    QPointer<AppDelegate> self(&delegate);
    auto route = [self](const QString &link) {
        const QUrl url(link);
        if (url.isValid() && !url.isEmpty())
            return self && self->links().handleOpenUrl && self->links().handleOpenUrl(url, QString());
        return OpenUrlHelper::sharedHelper().handleOpenUrlText(link);
    };
    InAppLinks::installRouter(route);

    UserNotificationManager::Services &notices = UserNotificationManager::services();
    notices.openLink = route;
    notices.showBanner = [](const QString &text, const QColor &color, std::function<void()> onTap) {
        AppMessageNotification::showNotificationMessage(text, color, std::move(onTap));
    };
    // The services' banners (a chat message while the application is in front) are drawn here.
    InAppBanner::install(notices.showBanner);

    // Push notices come over the message socket; the push client checks and hands them on.
    platform::NotificationCenter::defaultCenter().observe<SeverDataPushNote>(&delegate, [](const SeverDataPushNote &note) {
            const KorvaneIMPackageSendPtr &push = note.push;
            if (!push || push->command.word() != kPushNoticeSocketCommand)
                return;
            platform::PushClient::sharedClient().receivePayload(push->userData);
        });

    QObject::connect(&platform::Application::sharedApplication(), &platform::Application::applicationIconBadgeNumberChanged,
                     &delegate, [self](int number) {
                         if (self)
                             showIconBadge(self, number);
                     });

    // The account services ask their questions with the application's own alert.
    LoginManager::setYesOrNoPresenter([](const QString &, const QString &message, std::function<void(int)> done) {
        platform::Dispatch::runOnMain([message, done] { UIAlertViewUtility::showYesOrNoWithMsg(message, done); });
    });
}
