#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Services/Messages/AprsData.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <QList>

#include <memory>

class MessageHandleDelegate;
class ProfileTableViewCell;

// "紧急呼救信息": the received help calls of the packet store, newest first, twelve a page, with a
// red dot while unread. A tap shows the sender on the main map; a swipe deletes the record.
class SosMessagesViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 12;
    static constexpr int kDotTag = 191;

    explicit SosMessagesViewController(QObject *parent = nullptr);
    ~SosMessagesViewController() override;

    const QList<AprsDataPtr> &messages() const { return m_messages; }
    // Appends the next page from the store; the number of records it brought.
    int loadNextPageMessages();
    // A help call that arrived while the list is open, put on top.
    void addNewMessage(const KorvaIMMessagePtr &message);
    // The row of a record that was marked read, redrawn.
    void handleForReadClear(const AprsData *record);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 64; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // "在%@ 向你发出求救信息", or without a time "向你发出求救信息".
    static QString detailText(const AprsData &record);
    // With the name heard by radio beside a server profile that shows another name.
    static QString detailText(const AprsData &record, const KorvaIMUserInfoPtr &profile);

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MessageHandleDelegate> m_observer;
    QList<AprsDataPtr> m_messages;
};
