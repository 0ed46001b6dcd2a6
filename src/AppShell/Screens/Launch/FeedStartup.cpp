/*
 * Gives the publishing queue its two ways to reach the user, a yes-or-no question and a short
 * message, so the queue itself holds no window or alert.
 */
#include "AppShell/Screens/Launch/FeedStartup.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Dispatch.h"

#include <QPointer>

namespace {

constexpr double kFeedMessageSeconds = 2;

} // namespace

void installFeedStartup(AppDelegate &delegate)
{
    QXDynamicIssueManager::setYesOrNoPresenter([](const QString &message, std::function<void(bool)> done) {
        platform::Dispatch::runOnMain([message, done] {
            // Button 1 means yes; any other index answers false.
            UIAlertViewUtility::showYesOrNoWithMsg(message, [done](int index) {
                if (done)
                    done(index == 1);
            });
        });
    });
    QPointer<AppDelegate> self(&delegate);
    QXDynamicIssueManager::setMessagePresenter([self](const QString &message) {
        // The guarded pointer turns null with the delegate, and the message is then dropped.
        if (self && self->window())
            ViewProgress::showMessage(self->window(), message, kFeedMessageSeconds);
    });
}
