/*
 * Lists the recommended outings as system message rows and opens an outing's detail on a tap. The
 * base class supplies the paging, the unread count and the once-only detail; this class adds the
 * rows and reads the outing id out of the message header.
 */
#include "Outings/Screens/Notices/ActivityRecommendMessageViewController.h"

#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"

ActivityRecommendMessageViewController::ActivityRecommendMessageViewController(QObject *parent)
    : OutingNoticeListViewController(kChatter, parent)
{
}

void ActivityRecommendMessageViewController::viewDidLoad()
{
    OutingNoticeListViewController::viewDidLoad();
    // The footer comes before the first read so that a short first page can already mark it as
    // finished.
    setupLoadMoreControl();
    clearUnreadCount();
    loadmessageList();
}

platform::TableViewCell *ActivityRecommendMessageViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                       const platform::IndexPath &indexPath)
{
    SystemMessageTableViewCell *cell = SystemMessageTableViewCell::cellWithTableView(tableView);
    cell->setMessage(messageAt(indexPath.row));
    return cell;
}

double ActivityRecommendMessageViewController::heightForRowAtIndexPath(platform::TableView *,
                                                                       const platform::IndexPath &indexPath)
{
    return SystemMessageTableViewCell::cellHeightWithMsg(messageAt(indexPath.row));
}

void ActivityRecommendMessageViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Null for a row outside the list. Messages of a type other than kRecommendation are
    // deselected and nothing more, since their sender is not taken for an outing id.
    const KorvaIMMessagePtr message = messageAt(indexPath.row);
    // The outing's id travels as the sender of a recommendation.
    if (message && message->messageHeader().messageType == kRecommendation)
        openActivityDetailOnce(message->messageHeader().senderID);
}
