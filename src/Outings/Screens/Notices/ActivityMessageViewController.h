#pragma once

#include "Outings/Kit/Notices/ActivityMessageTableViewCell.h"
#include "Outings/Screens/Notices/OutingNoticeListViewController.h"

#include <memory>

class MessageHandleDelegate;

// The outing notices (chatter -7): sign-up and report results, closings, quits, invitations,
// role changes, insurance, cost-bill and rating reminders, the administrators' messages and the
// leader certification results. New notices join the top while it is open; a tap opens what
// the notice is about.
class ActivityMessageViewController : public OutingNoticeListViewController, public ActivityMessageTableViewCellDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kChatter = -7;

    explicit ActivityMessageViewController(QObject *parent = nullptr);
    ~ActivityMessageViewController() override;

    // With `refresh` the list starts again from the newest notice.
    void loadmessageListForRefresh(bool refresh);
    // A notice heard from the dispatcher, on the main thread: one of this channel goes on top.
    void messageHandlerDidReceiveMessage(const KorvaIMMessagePtr &message);
    // Whether a notice shows in the service's row rather than an outing notice row.
    static bool usesSystemCell(const KorvaIMMessagePtr &message);

    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void activityMessageTableViewCellHeadBtnClick(ActivityMessageTableViewCell *cell, KorvaIMProfileButton *button) override;

    // Opens what the notice is about (the table above, by its type).
    void openNotice(const KorvaIMMessagePtr &message);

protected:
    void viewDidLoad() override;

private:
    void openNoticeDetail(const KorvaIMMessagePtr &message, const QString &title, const QString &text, bool withOutingButton);

    std::shared_ptr<MessageHandleDelegate> m_observer;
};
