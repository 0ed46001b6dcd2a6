/*
 * Shows the notices of one message channel and turns a tap into the screen the notice is about.
 * Once the view loads, an observer is registered with the message dispatcher, the unread count is
 * cleared and the first page is read from the store. Later notices reach the list through that
 * observer, which hops to the main thread before they go in at row 0. The row class and its height
 * both hang on usesSystemCell. Taps end in openNotice, which branches on the header's message type
 * and sometimes on the body's operation type, with the outing detail as the fallback.
 */
#include "Outings/Screens/Notices/ActivityMessageViewController.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Screens/Members/MemberManageViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QPointer>

namespace {

using platform::keytext::text;

// Notice types of the outing channel.
enum : quint16 {
    kNoticeLeaderRevoked = 0, // a leader certification taken back; its text names days and a reason
    kNoticeApplication = 384,
    kNoticeClosed = 388,
    kNoticeStaffChanged = 392,
    kNoticeRoleChanged = 391,
    kNoticeRemoved = 394,
    kNoticeComment = 395,
    kNoticeInsuranceResult = 398,
    kNoticeCostBillOrRating = 399,
    kNoticeAdministrators = 400,
    kNoticeLeaderGranted = 441,
    kNoticeLeaderRefused = 442,
};

// Hears new notices for the list, on whatever queue the dispatcher calls from; the list may be
// gone by then.
class OutingNoticeListObserver : public MessageHandleDelegate
{
public:
    explicit OutingNoticeListObserver(ActivityMessageViewController *list) : m_list(list) {}
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        // Other channels are dropped here, before anything is queued for the main thread.
        if (!message || message->chatterID() != ActivityMessageViewController::kChatter)
            return;
        // The lambda takes its own copy of the pointer, so it does not depend on this observer
        // still existing when it runs.
        QPointer<ActivityMessageViewController> list = m_list;
        platform::Dispatch::runOnMain([list, message] {
            if (list)
                list->messageHandlerDidReceiveMessage(message);
        });
    }

private:
    QPointer<ActivityMessageViewController> m_list;
};

// Null for a null message and for a body of any other class, so callers test the result before
// reading the outing from it.
std::shared_ptr<MessageSubKRActivity> outingNoticeBody(const KorvaIMMessagePtr &message)
{
    return message ? std::dynamic_pointer_cast<MessageSubKRActivity>(message->body()) : nullptr;
}

} // namespace

ActivityMessageViewController::ActivityMessageViewController(QObject *parent)
    : OutingNoticeListViewController(kChatter, parent)
{
}

ActivityMessageViewController::~ActivityMessageViewController()
{
    // The observer is made in viewDidLoad, so a list whose view never loaded has nothing to take
    // back.
    if (m_observer)
        MessageHandler::sharedInstance().removeMessageObserver(m_observer);
}

void ActivityMessageViewController::viewDidLoad()
{
    OutingNoticeListViewController::viewDidLoad();
    m_observer = std::make_shared<OutingNoticeListObserver>(this);
    MessageHandler::sharedInstance().addMessageObserver(m_observer);
    clearUnreadCount();
    // The load-more footer has to exist before the first read, because loadNextPage tells it
    // whether more pages remain only if it is there.
    setupLoadMoreControl();
    // The list is still empty here, so the page starts at the newest notice without a refresh.
    loadmessageListForRefresh(false);
}

void ActivityMessageViewController::loadmessageListForRefresh(bool refresh)
{
    if (refresh) {
        // loadNextPage uses the list's size as its offset into the store. With 40 notices listed
        // it would read from the 41st; emptying the list takes it back to the first.
        mutableMessageList().clear();
        if (isViewLoaded()) {
            if (refreshControl())
                refreshControl()->refreshControlDidFinishedLoading(tableView());
            // Reloads at once because loadNextPage does so only for a page that brought something;
            // an emptied channel would otherwise keep its old rows on screen.
            tableView()->reloadData();
            tableView()->setContentOffset(QPointF(0, 0), false);
        }
    }
    loadNextPage();
}

void ActivityMessageViewController::messageHandlerDidReceiveMessage(const KorvaIMMessagePtr &message)
{
    // The method is public, so it checks the channel again for callers other than the observer.
    if (!message || message->chatterID() != kChatter)
        return;
    // The list grows before the table is told, since the row count is read from it. Paging keeps
    // its place as long as the store holds the notice too: with 20 listed, the next page then
    // starts at offset 21, the same older notice as before.
    mutableMessageList().prepend(message);
    if (isViewLoaded()) {
        tableView()->insertRowsAtIndexPaths({{0, 0}});
        tableView()->scrollToRowAtIndexPath({0, 0}, platform::TableView::ScrollPosition::Top, true);
    }
    // The user sees it here, so it is not counted as unread.
    clearUnreadCount();
}

bool ActivityMessageViewController::usesSystemCell(const KorvaIMMessagePtr &message)
{
    // A null message counts as type 0, which is not among the three below, so it takes the outing
    // notice row.
    const quint16 type = message ? message->messageHeader().messageType : 0;
    return type == kNoticeLeaderGranted || type == kNoticeLeaderRefused || type == kNoticeStaffChanged;
}

platform::TableViewCell *ActivityMessageViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    const KorvaIMMessagePtr message = messageAt(indexPath.row);
    // This choice and the one in heightForRowAtIndexPath must stay the same, or a row would get
    // the height of the other cell class.
    if (usesSystemCell(message)) {
        SystemMessageTableViewCell *cell = SystemMessageTableViewCell::cellWithTableView(tableView);
        cell->setMessage(message);
        return cell;
    }
    ActivityMessageTableViewCell *cell = ActivityMessageTableViewCell::cellWithTableView(tableView);
    cell->setDelegate(this);
    cell->setMessage(message);
    return cell;
}

double ActivityMessageViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const KorvaIMMessagePtr message = messageAt(indexPath.row);
    return usesSystemCell(message) ? SystemMessageTableViewCell::cellHeightWithMsg(message)
                                   : ActivityMessageTableViewCell::cellHeightWithMsg(message);
}

void ActivityMessageViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openNotice(messageAt(indexPath.row));
}

void ActivityMessageViewController::activityMessageTableViewCellHeadBtnClick(ActivityMessageTableViewCell *,
                                                                             KorvaIMProfileButton *button)
{
    // A missing button, a profile of another class and the uid -1 all end without opening a home
    // page.
    const auto user = button ? std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(button->profileInfo()) : nullptr;
    if (!user || user->uid == -1)
        return;
    ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

void ActivityMessageViewController::openNoticeDetail(const KorvaIMMessagePtr &message, const QString &title,
                                                     const QString &shown, bool withOutingButton)
{
    // Both stay empty without the outing button, and the detail route receives them that way.
    std::optional<QString> buttonTitle;
    std::function<void(platform::ViewController *)> action;
    const auto outing = outingNoticeBody(message);
    if (withOutingButton) {
        buttonTitle = text("查看活动详情");
        // A message without an outing body gives id 0, which the openOuting route ignores.
        const qint64 outingId = outing ? outing->activityID : 0;
        // Only the id is captured, and the outing opens from the page that holds the button rather
        // than from this list.
        action = [outingId](platform::ViewController *page) { OutingsRoutes::shared().openOuting(page, outingId, 0); };
    }
    MessagingRoutes::shared().openNoticeDetail(this, message, title, shown, buttonTitle, action);
}

// A case that returns has dealt with the tap; one that breaks goes on to the outing's detail at
// the end.
void ActivityMessageViewController::openNotice(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    const quint16 type = message->messageHeader().messageType;
    const auto outing = outingNoticeBody(message);
    const qint64 outingId = outing ? outing->activityID : 0;
    switch (type) {
    case kNoticeApplication: {
        if (outingId <= 0)
            return;
        // The record carries nothing but the id, so member management starts without the outing's
        // other fields.
        auto info = std::make_shared<KRActivityInfo>();
        info->activityID = outingId;
        auto *members = new MemberManageViewController;
        members->setActivityInfo(info);
        members->setTitle(text("成员管理"));
        // The applicants' tab.
        members->setSeletedIndex(1);
        members->setHidesBottomBarWhenPushed(true);
        // Until it is pushed nothing owns the screen, so it is deleted when there is no navigation
        // stack to take it.
        if (platform::NavigationController *navigation = navigationController())
            navigation->pushViewController(members, true);
        else
            delete members;
        return;
    }
    case kNoticeComment:
        if (outingId > 0)
            OutingsRoutes::shared().openOutingComments(this, outingId, 0);
        return;
    case kNoticeClosed:
        // Only a closing done by the logged-in user opens the text page; one done by somebody else
        // leads to the outing's detail.
        if (outing && outing->operationUser && AccountManager::isMyUserId(outing->operationUser->uid)) {
            openNoticeDetail(message, text("活动关闭通知"), outing->messageDescription, true);
            return;
        }
        break;
    case kNoticeInsuranceResult:
        // Operation type 2 shows the notice's text, while other values and a missing body fall to
        // the outing's detail.
        if (outing && outing->operationType == 2) {
            openNoticeDetail(message, text("申请保险通知"), outing->messageDescription, true);
            return;
        }
        break;
    case kNoticeCostBillOrRating:
        if (!outing)
            break;
        // One notice type covers several reminders: 3 and 5 open the cost bill, 4 the outing's
        // detail and 6 the rating. Another value, such as 7, opens nothing.
        switch (outing->operationType) {
        case 3:
        case 5: {
            auto info = std::make_shared<KRActivityInfo>();
            info->activityID = outingId;
            OutingsRoutes::shared().openOutingCostBill(this, info, QString(), nullptr);
            return;
        }
        case 4:
            openActivityDetailOnce(outingId);
            return;
        case 6:
            OutingsRoutes::shared().openOutingRating(this, outingId, 0);
            return;
        default:
            return;
        }
    case kNoticeLeaderRefused:
        openNoticeDetail(message, text("领队认证通知"), QString(), false);
        return;
    case kNoticeLeaderRevoked:
        // Its text is the notice itself: no outing to read from it.
        if (message->textBody()) {
            openNoticeDetail(message, text("领队认证通知"), QString(), false);
            return;
        }
        // A type 0 message without a text body is treated like an outing notice and goes to the
        // detail.
        break;
    case kNoticeAdministrators:
        openNoticeDetail(message, text("来自活动管理员的消息"), QString(), true);
        return;
    // A tap on these three types only deselects the row.
    case kNoticeRoleChanged:
    case kNoticeRemoved:
    case kNoticeLeaderGranted:
        return;
    case kNoticeStaffChanged:
        OutingsRoutes::shared().openEventActivityList(this);
        return;
    default:
        break;
    }
    // An id of 0, from a message without an outing body, is refused there, so the tap opens
    // nothing.
    openActivityDetailOnce(outingId);
}
