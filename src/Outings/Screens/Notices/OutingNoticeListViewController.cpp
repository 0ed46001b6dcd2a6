/*
 * Pages one channel of the local message store into a list and guards the opening of an outing's
 * detail. Each read continues at the current list size, so subclasses that prepend to or clear the
 * list also move the point where the next page starts.
 */
#include "Outings/Screens/Notices/OutingNoticeListViewController.h"

#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"

#include <QWidget>

#include <algorithm>

OutingNoticeListViewController::OutingNoticeListViewController(qint64 chatter, QObject *parent)
    : UIBaseTableViewController(parent), m_chatter(chatter)
{
    setHidesBottomBarWhenPushed(true);
}

void OutingNoticeListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->setSeparatorInset(QMargins(50, 0, 0, 0));
    tableView()->setTableFooterView(new QWidget);
    insetBelowTranslucentNavigationBar();
}

void OutingNoticeListViewController::clearUnreadCount()
{
    // Without a store the count is left as it is, and loadNextPage then brings an empty page.
    if (const auto store = LocalMessageManager::manager())
        store->clearUnreadCountForChatter(m_chatter, KorvaIMMessage::NoticeReceiver);
}

int OutingNoticeListViewController::loadNextPage()
{
    QList<KorvaIMMessagePtr> page;
    if (const auto store = LocalMessageManager::manager())
        page = store->loadMessageWithChatter(m_chatter, KorvaIMMessage::NoticeReceiver,
                                             StoreRange{m_messageList.size(), kPageSize}, true);
    // The store gives the slice oldest first.
    std::reverse(page.begin(), page.end());
    // With 20 notices listed, the read above asks for 20 from offset 20, and they land below the
    // existing rows.
    m_messageList.append(page);
    if (isViewLoaded()) {
        // An empty page leaves the rows alone, but the footer is still told. A page of 7 ends the
        // paging; a full page of 20 does not, so a channel of exactly 40 needs a third, empty read
        // to end.
        if (!page.isEmpty())
            tableView()->reloadData();
        if (loadMoreControl())
            loadMoreControl()->finishPage(page.size() < kPageSize, tableView());
    }
    return int(page.size());
}

void OutingNoticeListViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadNextPage();
}

int OutingNoticeListViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_messageList.size());
}

bool OutingNoticeListViewController::openActivityDetailOnce(qint64 activityId)
{
    platform::NavigationController *navigation = navigationController();
    // The tracked pointer becomes null when the detail is destroyed, and from then on another can
    // open. Until then a second tap is refused, even for a different outing.
    if (m_activityDetailVC || activityId <= 0 || !navigation)
        return false;
    QXOutingActiveDetailViewController *detail = QXOutingActiveDetailViewController::initWithActivityID(activityId);
    m_activityDetailVC = detail;
    // The detail hides the tab bar itself.
    navigation->pushViewController(detail, true);
    return true;
}
