#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QList>
#include <QPointer>

// One notice channel of the message store (receiver type 6), newest first, 20 a page, and the
// outing detail it opens, once while that detail lives.
class NoticeChannelListViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    explicit NoticeChannelListViewController(qint64 chatter, QObject *parent = nullptr);

    qint64 chatterID() const { return m_chatter; }
    const QList<KorvaIMMessagePtr> &messageList() const { return m_messageList; }
    platform::ViewController *activityDetailVC() const { return m_activityDetailVC; }

    // Appends the page older than those listed; the number of notices it brought.
    int loadNextPage();
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void clearUnreadCount();
    void clearList();
    KorvaIMMessagePtr messageAt(int index) const { return m_messageList.value(index); }
    // The outing's detail through its route, unless one opened from here is still up.
    void openActivityDetailOnce(qint64 activityId);

private:
    qint64 m_chatter;
    QList<KorvaIMMessagePtr> m_messageList;
    QPointer<platform::ViewController> m_activityDetailVC;
};
