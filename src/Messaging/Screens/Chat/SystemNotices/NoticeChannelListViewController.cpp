/*
 * Pages one notice channel out of the message store into a list that runs newest first, and lets
 * subclasses draw it. The length of the list is the offset of the next page, so it must hold just
 * what loadNextPage appended. Subclasses decide when to load, clear the unread count and open an
 * activity.
 */
#include "Messaging/Screens/Chat/SystemNotices/NoticeChannelListViewController.h"

#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"

#include <QWidget>

#include <algorithm>

NoticeChannelListViewController::NoticeChannelListViewController(qint64 chatter, QObject *parent)
    : UIBaseTableViewController(parent), m_chatter(chatter)
{
    setHidesBottomBarWhenPushed(true);
}

void NoticeChannelListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->setSeparatorInset(QMargins(50, 0, 0, 0));
    tableView()->setTableFooterView(new QWidget);
    insetBelowTranslucentNavigationBar();
}

void NoticeChannelListViewController::clearUnreadCount()
{
    if (const auto store = LocalMessageManager::manager())
        store->clearUnreadCountForChatter(m_chatter, KorvaIMMessage::NoticeReceiver);
}

void NoticeChannelListViewController::clearList()
{
    // The next loadNextPage starts again at offset 0; the table is not reloaded here.
    m_messageList.clear();
}

int NoticeChannelListViewController::loadNextPage()
{
    QList<KorvaIMMessagePtr> page;
    // With 20 notices listed the range is {20, 20}. Without a store the page stays empty and
    // counts as the last one.
    if (const auto store = LocalMessageManager::manager())
        page = store->loadMessageWithChatter(m_chatter, KorvaIMMessage::NoticeReceiver,
                                             StoreRange{m_messageList.size(), kPageSize}, true);
    // The store gives the slice oldest first.
    std::reverse(page.begin(), page.end());
    m_messageList.append(page);
    // A page may be loaded before the view exists; the list then fills without touching the table.
    if (isViewLoaded()) {
        tableView()->reloadData();
        if (loadMoreControl())
            loadMoreControl()->finishPage(page.size() < kPageSize, tableView());
    }
    return int(page.size());
}

void NoticeChannelListViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadNextPage();
}

void NoticeChannelListViewController::openActivityDetailOnce(qint64 activityId)
{
    platform::NavigationController *navigation = navigationController();
    // The pointer clears itself when the detail is destroyed, which lets the next tap open one
    // again.
    if (m_activityDetailVC || activityId <= 0 || !navigation)
        return;
    platform::ViewController *before = navigation->topViewController();
    // Notices are about this system's outings.
    OutingsRoutes::shared().openOuting(this, activityId, 0);
    // The route pushes at once; the screen it pushed is the one to wait for.
    platform::ViewController *pushed = navigation->topViewController();
    // An unchanged top screen means that nothing was pushed, so nothing is remembered and a later
    // tap can try again.
    if (pushed && pushed != before && pushed != this)
        m_activityDetailVC = pushed;
}
