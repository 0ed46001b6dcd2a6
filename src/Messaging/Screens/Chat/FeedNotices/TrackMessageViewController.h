#pragma once

#include "Feed/Kit/NoticeRows/TribeCommondMessageTableViewCell.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Screens/Chat/SystemNotices/NoticeChannelListViewController.h"

#include <QPointer>
#include <QString>

#include <memory>

class ActivityCommentHelper;
class MessageHandleDelegate;
class TrackCommentHelper;

// The feed notices (chatter -24): praise and comments on the user's tracks, albums, posts and
// outings. A tap opens the item; a comment can be answered in the list through a reply bar at
// the bottom, which goes out as a track (5460), post (2884) or outing (9039) comment.
class TrackMessageViewController : public NoticeChannelListViewController,
                                   public TribeCommondMessageTableViewCellDelegate,
                                   public InputControlDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kChatter = -24;
    // An outing comment refused until a partner-community account is bound.
    static constexpr qint32 kNeedsPartnerAccountCode = 11023;

    explicit TrackMessageViewController(QObject *parent = nullptr);
    ~TrackMessageViewController() override;

    // With `refresh` the list starts again from the newest notice.
    void loadmessageList(bool refresh);
    // A notice heard from the dispatcher, on the main thread.
    void messageHandlerDidReceiveMessage(const KorvaIMMessagePtr &message);
    // The community post page of a post id.
    static QString postsDetailBaseUrlWithId(qint64 postId);
    // Whether the notice can be answered from here.
    static bool canReply(const KorvaIMMessagePtr &message);

    const KorvaIMMessagePtr &selectedMessage() const { return m_selectedMessage; }
    InputControl *inputControl() const { return m_inputControl; }
    QWidget *tapView() const { return m_tapView; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void tribeCommondMessageTableViewCellHeadBtnClick(TribeCommondMessageTableViewCell *cell,
                                                      KorvaIMProfileButton *button) override;
    void replayTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *cell) override;
    void tapTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *cell) override;

    void replayTribeOrDynamicTribeWithMessage(const KorvaIMMessagePtr &message);
    void dismissInputControl();
    void reShowInputViewWithMessage(const QString &text);
    void gotoViewWithMessage(const KorvaIMMessagePtr &message);
    void showLogeQuilboVC();

    void inputControlPosition(InputControl *control, const Move &move) override;
    void inputControlDidFinishTextInput(InputControl *control, const QString &chatText) override;

protected:
    void viewDidLoad() override;

private:
    void replyAnswered(qint32 code, const QString &message, const QString &typed, bool outing);
    int sectionOf(const KorvaIMMessagePtr &message) const;

    KorvaIMMessagePtr m_selectedMessage;
    QPointer<InputControl> m_inputControl;
    QPointer<QWidget> m_tapView;
    std::unique_ptr<ActivityCommentHelper> m_activityCommentHelper;
    std::unique_ptr<TrackCommentHelper> m_trackCommentHelper;
    std::shared_ptr<MessageHandleDelegate> m_observer;
    bool m_sending = false;
};
