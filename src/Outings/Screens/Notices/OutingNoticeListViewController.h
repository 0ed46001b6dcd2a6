#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QList>
#include <QPointer>

// The list of one notice channel of the message store (receiver type 6), newest first, 20 a
// page, and the outing detail it opens, once while that detail lives.
class OutingNoticeListViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    explicit OutingNoticeListViewController(qint64 chatter, QObject *parent = nullptr);

    qint64 chatter() const { return m_chatter; }
    const QList<KorvaIMMessagePtr> &messageList() const { return m_messageList; }
    // The detail opened last, while it exists.
    platform::ViewController *activityDetailVC() const { return m_activityDetailVC; }

    // Appends the next page older than those listed and tells the load-more footer whether
    // that was the last; the number of notices it brought.
    int loadNextPage();
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void clearUnreadCount();
    QList<KorvaIMMessagePtr> &mutableMessageList() { return m_messageList; }
    KorvaIMMessagePtr messageAt(int row) const { return m_messageList.value(row); }
    // Pushes the outing's detail unless one opened from here is still up; false when nothing opened.
    bool openActivityDetailOnce(qint64 activityId);

private:
    qint64 m_chatter;
    QList<KorvaIMMessagePtr> m_messageList;
    QPointer<platform::ViewController> m_activityDetailVC;
};
