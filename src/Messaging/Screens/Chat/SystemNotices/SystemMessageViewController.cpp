/*
 * Shows the system channel's notices and sends a tap to the screen that fits the notice's type.
 * The base class pages the messages; rows, heights and taps here all index that same list.
 * openNotice makes the choice, and the leader invitation goes on to guideAuthentication, which
 * asks the server for the user's status before it opens the form.
 */
#include "Messaging/Screens/Chat/SystemNotices/SystemMessageViewController.h"

#include "Base/Navigation/InAppLinks.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QPointer>

namespace {

using platform::keytext::text;

// Notice types of the system channel.
enum : quint16 {
    kNoticeEventStaff = 392,
    kNoticeRecommendedOuting = 397,
    kNoticeLeaderInvitation = 440,
    kNoticeLeaderRefused = 442,
    kNoticeResume = 443,
    kNoticePush = 444,
};

} // namespace

SystemMessageViewController::SystemMessageViewController(QObject *parent)
    : NoticeChannelListViewController(kChatter, parent)
{
}

void SystemMessageViewController::viewDidLoad()
{
    NoticeChannelListViewController::viewDidLoad();
    // Set up before the first page is loaded, because loadNextPage reports a short page to the
    // control only if it exists by then.
    setupLoadMoreControl();
    // Opening the screen clears the channel's unread count, whether or not a notice is tapped.
    clearUnreadCount();
    loadmessageList();
}

int SystemMessageViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(messageList().size());
}

platform::TableViewCell *SystemMessageViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath)
{
    SystemMessageTableViewCell *cell = SystemMessageTableViewCell::cellWithTableView(tableView);
    cell->setMessage(messageAt(indexPath.row));
    return cell;
}

double SystemMessageViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return SystemMessageTableViewCell::cellHeightWithMsg(messageAt(indexPath.row));
}

void SystemMessageViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                          const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openNotice(messageAt(indexPath.row));
}

// Null comes from an index outside the list and is ignored, as are types without a case.
void SystemMessageViewController::openNotice(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    switch (message->messageHeader().messageType) {
    case kNoticeEventStaff:
        OutingsRoutes::shared().openEventActivityList(this);
        return;
    case kNoticeRecommendedOuting:
        // The notice carries the outing's id as its sender.
        openActivityDetailOnce(message->messageHeader().senderID);
        return;
    case kNoticeLeaderInvitation:
        guideAuthentication();
        return;
    case kNoticeLeaderRefused:
        MessagingRoutes::shared().openNoticeDetail(this, message, text("领队认证通知"), QString(), std::nullopt, {});
        return;
    case kNoticeResume: {
        // The résumé opened is the user's own, so being logged out or having uid 0 leaves the tap
        // without effect.
        const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
        if (user && user->uid != 0)
            OutingsRoutes::shared().openLeaderResume(this, user->uid);
        return;
    }
    case kNoticePush: {
        // The cast gives null when the body is of another class. An address of nothing but spaces
        // opens nothing, and spaces around a real one are trimmed.
        const auto push = std::dynamic_pointer_cast<MessageSubUmengMsg>(message->body());
        if (push && !push->url.trimmed().isEmpty())
            InAppLinks::presentViewControllerForUrl(push->url.trimmed());
        return;
    }
    default:
        return;
    }
}

// Asks for the status on each tap instead of keeping it, as it can change between taps. Certified
// and reviewing users get a message; any other status, including a reply without a record, leads
// to the certification form.
void SystemMessageViewController::guideAuthentication()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    if (!user || user->uid == 0)
        return;
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("customerId"), user->uid);
    ViewProgress::startLoading(view());
    // The answer can arrive after the screen has been closed; the guarded pointer is then null and
    // the callback stops before using the view.
    QPointer<SystemMessageViewController> self(this);
    OutingsHttpHelper::outingAuthenticationStatus(
        parameters, [self](qint32 code, const QString &answer, const GuideAuthenticationPtr &certification) {
            if (!self)
                return;
            // Comes before the code is looked at, so that a cancelled or failed request also ends
            // the loading display started above.
            ViewProgress::stopLoading(self->view());
            // Replaced by another read of the state: no failure to tell; the next tap asks again.
            if (code == OutingsHttpHelper::kCancelled)
                return;
            if (code != 0) {
                // The server's own text is preferred; the fixed one fills in when it is empty.
                ViewProgress::showMessage(self->view(), answer.isEmpty() ? text("获取认证状态失败") : answer);
                return;
            }
            // Success without a record means not qualified, so the user reaches the form and not
            // an error.
            const qint32 status = certification ? certification->status : GuideAuthentication::StatusNotQualified;
            if (status == GuideAuthentication::StatusCertified)
                ViewProgress::showMessage(self->view(), text("您已成功认证领队身份"));
            else if (status == GuideAuthentication::StatusReviewing)
                ViewProgress::showMessage(self->view(), text("您已申请认证，请耐心等待认证结果"));
            else
                OutingsRoutes::shared().openLeaderCertification(self);
        });
}
