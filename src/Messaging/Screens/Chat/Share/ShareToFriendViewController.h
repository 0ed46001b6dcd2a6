#pragma once

#include "Profile/Kit/Friends/FriendListViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

// The friends list as a picker: one tap sends the outing to that friend as a chat message and
// opens the chat with the friend.
class ShareToFriendViewController : public FriendListViewController
{
    Q_OBJECT
public:
    explicit ShareToFriendViewController(QObject *parent = nullptr);
    ~ShareToFriendViewController() override;

    KRActivityInfoPtr activityInfo() const { return m_activityInfo; }
    // Set before the screen shows.
    void setActivityInfo(const KRActivityInfoPtr &outing) { m_activityInfo = outing; }

    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    KRActivityInfoPtr m_activityInfo;
};
