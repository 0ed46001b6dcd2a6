#pragma once

#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"
#include "Platform/UI/TableView.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class UIBaseTableViewController;
namespace platform {
struct Notification;
}

// What a screen of post rows lends its row actions: its rows and the two changes to them.
class DynamicFrameRowsHost
{
public:
    virtual ~DynamicFrameRowsHost() = default;
    virtual const QList<DynamicListFramePtr> &rowsItems() const = 0;
    // Redraws the rows (nothing before the view loads).
    virtual void reloadRows() = 0;
    // Takes the row out, with whatever the screen keeps of it (its cache); false for no such row.
    virtual bool removeRow(qsizetype index) = 0;
    // A deletion, for the posts whose rows are still being laid out (by default there are none).
    virtual void dropWaitingPost(const DynamicPostActions::DeletedNote &) {}
    // The topic a post's topic link opens, null for none: by default the post's own tag.
    virtual TagInfoPtr topicForLink(const DynamicInfoPtr &post) const;
};

// The actions of the rows of a list of DynamicListFrame posts (the feed lists, a topic's
// posts): the rows' taps, praise, delete, share and republish, the comment bar and the three
// notifications that keep the rows' posts in step with other screens. The screen owns it, sets
// it as every row's delegate and starts the notifications when its view loads.
class DynamicFrameRowsActions : public QObject, public DynamicListTableViewCellDelegate
{
    Q_OBJECT
public:
    // What a tap on a post's video does.
    enum class VideoTap { OpenPost, PlayVideo };
    struct Options
    {
        // The comment bar's InputControl options and its refusal of a bare mention.
        qint64 commentResource = InputControl::EmotionAlt;
        FeedCommentBar::BlankRefusal blankRefusal = FeedCommentBar::BlankRefusal::Message;
        VideoTap videoTap = VideoTap::OpenPost;
    };

    DynamicFrameRowsActions(UIBaseTableViewController *screen, DynamicFrameRowsHost *host, Options options);
    ~DynamicFrameRowsActions() override;

    // The praised, received comment and deleted notifications from now on.
    void observeNotifications();

    // The host's table, one row per frame: the row (this object its delegate), its height, and
    // a tap that opens the post.
    platform::TableViewCell *cellForRow(platform::TableView *tableView, const platform::IndexPath &indexPath);
    double heightForRow(const platform::IndexPath &indexPath) const;
    void didSelectRow(platform::TableView *tableView, const platform::IndexPath &indexPath);
    // The post's detail, sharing the row's post object.
    void openDetail(const DynamicInfoPtr &post);

    // Opens the comment bar on the row, answering respondComment's author when given (log-in
    // and published posts only).
    void commentDynamicWithDynamicListFrame(const DynamicListFramePtr &frame, const FeedCommentInfoPtr &respondComment);
    // Opens or closes the comment bar (nothing before its first use).
    void setInputControlActive(bool active);
    // Null before its first use.
    FeedCommentBar *commentBar() const { return m_commentBar.get(); }

    // Rows.
    void didTapUser(DynamicListTableViewCell *cell, const KorvaIMBaseUserInfoPtr &user) override;
    void didTapPictureIndex(DynamicListTableViewCell *cell, qint64 index, const QList<KorvaFileInfoPtr> &pictures) override;
    void didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *cell, const DynamicInfoPtr &post) override;
    void didTapComment(DynamicListTableViewCell *cell, const FeedCommentInfoPtr &comment) override;
    void operateDynamic(DynamicListTableViewCell *cell, const DynamicInfoPtr &post, qint64 operateType) override;
    void didTapLink(DynamicListTableViewCell *cell, CommentLinkLabel *label, const QString &linkText,
                    quint64 linkKind) override;

private:
    DynamicListFramePtr frameAt(const platform::IndexPath &indexPath) const;
    void praise(DynamicListTableViewCell *cell, const DynamicInfoPtr &post);
    void deletePost(const DynamicInfoPtr &post);
    void republish(DynamicListTableViewCell *cell, const DynamicInfoPtr &post);
    // The question "确定要删除该动态吗？" ("取消", "确定"); yes only on "确定".
    static void confirmDelete(std::function<void()> yes);
    // The question "动态发布失败，是否要重新发布？"; on "确定" the queue publishes the post
    // again and then yes runs (the row shows "uploading").
    static void confirmRepublish(const DynamicInfoPtr &post, std::function<void()> yes);
    void sharePost(const DynamicInfoPtr &post);
    void playVideo(const KorvaFileInfoPtr &video);
    void ensureCommentBar();
    void commentBarActiveChanged(const std::shared_ptr<void> &target, bool active);
    void sendComment(const DynamicListFramePtr &frame, const QString &text, qint64 respondId,
                     std::function<void(bool accepted)> finished);
    void receivePraised(const DynamicPostActions::PraisedNote &note);
    void receiveComment(const DynamicPostActions::ReceivedNote &note);
    void receiveDeleted(const DynamicPostActions::DeletedNote &note);
    DynamicListTableViewCell *visibleCellFor(const DynamicListFramePtr &frame) const;

    QPointer<UIBaseTableViewController> m_screen;
    DynamicFrameRowsHost *m_host = nullptr;
    Options m_options;
    bool m_observing = false;
    std::unique_ptr<FeedCommentBar> m_commentBar;
};
