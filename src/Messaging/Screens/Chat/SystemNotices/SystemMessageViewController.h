#pragma once

#include "Messaging/Screens/Chat/SystemNotices/NoticeChannelListViewController.h"

// The system notices (chatter -2): pushed notices, leader certification and résumé notices,
// outing staff and recommendation notices. A tap opens what the notice is about.
class SystemMessageViewController : public NoticeChannelListViewController
{
    Q_OBJECT
public:
    static constexpr qint64 kChatter = -2;

    explicit SystemMessageViewController(QObject *parent = nullptr);

    void loadmessageList() { loadNextPage(); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // What a tap on the notice opens, by its type.
    void openNotice(const KorvaIMMessagePtr &message);
    // The leader certification status, then the form unless the user is certified or waiting.
    void guideAuthentication();

protected:
    void viewDidLoad() override;
};
