#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Screens/Chat/Recent/RecentChatCell.h"
#include "Messaging/Logic/Chat/Recent/RecentChatsLogic.h"

#include <QPointer>

#include <memory>

class KorvaIMProfileBasicInfoProtocol;
class MessageHandleDelegate;

// "消息": one row per person and team conversation, newest first, read from the message
// store, under a row for the help calls heard by radio when any is stored. It keeps no data of its own: a change heard from the dispatcher marks the list and
// the next heartbeat tick rebuilds it once, off the main thread; deletes and clears are
// applied to the rows at once. Showing the list never marks a message read.
class RecentViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit RecentViewController(QObject *parent = nullptr);
    ~RecentViewController() override;

    const QList<RecentChat> &recentChats() const { return m_rows; }
    RecentChatsLogic &logic() { return *m_logic; }
    // Rebuilds the rows now, on the calling thread.
    void loadRecentMessages();
    RecentChatCell *visibleCellForChatter(qint64 chatter, quint8 type);
    // The avatar of a row: a user's home, a team's detail when joined or else its profile.
    void tappedOnUser(ProfileTableViewCell *cell);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return RecentChatsLogic::kRowHeight;
    }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    static QList<RecentChat> buildRows();
    static bool channelOpens(RecentChatsLogic::NoticeChannel channel);
    void openNoticeChannel(RecentChatsLogic::NoticeChannel channel, const QString &title);
    void heartBeat();
    void applyRows(const QList<RecentChat> &rows);
    void setRow(const RecentChat &row, RecentChatCell *cell);
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> profileFor(const KorvaIMMessage &message);
    void messageDeleted(const KorvaIMMessage &deleted);
    void chatterMessagesDeleted(qint64 chatter, quint8 type);
    void chatterMessagesRead(qint64 chatter, quint8 type);

    std::shared_ptr<RecentChatsLogic> m_logic = std::make_shared<RecentChatsLogic>();
    std::shared_ptr<MessageHandleDelegate> m_observer;
    NotificationExt m_observers;
    QList<RecentChat> m_rows;
    // Rebuilds started before a delete are stale once it is applied.
    quint64 m_generation = 0;
};
