/*
 * Reuses the friends list as a picker for sharing an activity: a tap resolves the friend, sends
 * the activity to that user, then opens the chat on the same navigation controller. The activity
 * has to be set before the tap; without it the tap just clears the selection.
 */
#include "Messaging/Screens/Chat/Share/ShareToFriendViewController.h"

#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Outings/Services/Share/ActivityShareMessage.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

ShareToFriendViewController::ShareToFriendViewController(QObject *parent) : FriendListViewController(parent) {}

ShareToFriendViewController::~ShareToFriendViewController() = default;

void ShareToFriendViewController::viewDidLoad()
{
    FriendListViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("好友（点击选择分享）")));
    // Takes away whatever button the base screen has put there, so this must follow the base
    // viewDidLoad.
    navigationItem()->setRightBarButtonItem(nullptr);
}

void ShareToFriendViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                          const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A search result is the friend at that row of the results, not of the whole list.
    KorvaIMBaseUserInfoPtr user;
    if (tableView == searchResultsTableView()) {
        // Without results, or with a row past their end, user stays null and the check below ends
        // the tap.
        if (const auto &found = filteredFriends())
            user = found->value(indexPath.row);
    } else {
        user = profileAtIndexPath(indexPath);
    }
    if (!user || !m_activityInfo)
        return;
    activity_share_message::send(*m_activityInfo, user->uid, KorvaIMMessage::UserReceiver);
    DialogViewController::naviInNavigationController(navigationController(), user);
}
