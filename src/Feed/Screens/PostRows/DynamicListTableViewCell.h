#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Images/PictureGridView.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Comments/DynamicCommentsView.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Logic/Post/DynamicListCellLogic.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

#include <memory>

class CommentLinkLabel;
class DynamicListTableViewCell;
class DynamicPraiseUsersIconView;
class DynamicRowActionButton;
class DynamicTypeView;
class FoundInfo;
class KorvaIMProfileButton;
class KRButton;
class PictureGridView;
class QLabel;
namespace platform {
class TableView;
}

// What a feed post row reports; every operation is optional: one a host does not override
// receives nothing.
class DynamicListTableViewCellDelegate
{
public:
    virtual ~DynamicListTableViewCellDelegate() = default;
    // The author's avatar, or a user named in an inline comment.
    virtual void didTapUser(DynamicListTableViewCell *cell, const KorvaIMBaseUserInfoPtr &user);
    // A picture of the grid, by its position 0 to 5; pictures are the post's files.
    virtual void didTapPictureIndex(DynamicListTableViewCell *cell, qint64 index, const QList<KorvaFileInfoPtr> &pictures);
    virtual void didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *cell, const DynamicInfoPtr &post);
    // The plain text of an inline comment.
    virtual void didTapComment(DynamicListTableViewCell *cell, const FeedCommentInfoPtr &comment);
    // An action button or the state icon (DynamicOperateType). For a praise the row has already
    // put the praise button into its in-progress look.
    virtual void operateDynamic(DynamicListTableViewCell *cell, const DynamicInfoPtr &post, qint64 operateType);
    // A link of the post text: kind 0 a topic tag, 1 a web address.
    virtual void didTapLink(DynamicListTableViewCell *cell, CommentLinkLabel *label, const QString &linkText,
                            quint64 linkKind);
};

// The row of one feed post in the feed lists, a topic's list and the discover list: a white
// card with the author, the text, pictures, the attachment card, the place, the actions, the
// likers and the inline comments. Every frame comes from the post's DynamicListFrame, so a fill
// only assigns; the row decides what shows and hands every tap to its delegate.
class DynamicListTableViewCell : public platform::TableViewCell, private DynamicCommentsViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("DynamicListTableViewCell");

    // A reused row of the table, else a new one.
    static DynamicListTableViewCell *cellWithTableView(platform::TableView *tableView);
    explicit DynamicListTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);
    ~DynamicListTableViewCell() override;

    const DynamicListFramePtr &dynamicListFrame() const { return m_dynamicListFrame; }
    // Fills every view from the frame's post, then places them at its frames.
    void setDynamicListFrame(const DynamicListFramePtr &frame);
    const std::shared_ptr<FoundInfo> &foundInfo() const { return m_foundInfo; }
    // The discover list's form: the item's post row, with the "动态" tag instead of the delete
    // button and the state icon.
    void setFoundInfo(const std::shared_ptr<FoundInfo> &item);

    DynamicListTableViewCellDelegate *delegate() const { return m_delegate; }
    // Not owned; the host outlives its rows or clears it.
    void setDelegate(DynamicListTableViewCellDelegate *delegate) { m_delegate = delegate; }

    // The host's answer to a praise: non-zero marks the post praised; the in-progress look ends
    // either way (0 also when the praise could not start).
    void praiseOperateRespondWithType(qint64 type);
    // The user agreed to publish the failed post again: uploading until the queue reports.
    void ReissueConfirm();
    // The host hides the entry while its own comment bar is open.
    void commentInputBtnShow(bool show);
    qint64 dynamicIssueState() const;

    QWidget *cellView() const { return m_cellView; }
    KorvaIMProfileButton *headView() const { return m_headView; }
    QLabel *nameLb() const { return m_nameLb; }
    QLabel *certifiedMark() const { return m_certifiedMark; }
    QLabel *timeLb() const { return m_timeLb; }
    KRButton *deleteBtn() const { return m_deleteBtn; }
    KRButton *statusBtn() const { return m_statusBtn; }
    KRButton *typeTagBtn() const { return m_typeTagBtn; }
    QLabel *wonderfulLb() const { return m_wonderfulLb; }
    CommentLinkLabel *textLb() const { return m_textLb; }
    PictureGridView *picturesView() const { return m_picturesView; }
    DynamicTypeView *attachView() const { return m_attachView; }
    KRButton *locationBtn() const { return m_locationBtn; }
    KRButton *browseNumBtn() const { return m_browseNumBtn; }
    DynamicRowActionButton *praiseBtn() const { return m_praiseBtn; }
    DynamicRowActionButton *commentBtn() const { return m_commentBtn; }
    DynamicRowActionButton *shareBtn() const { return m_shareBtn; }
    DynamicPraiseUsersIconView *praiseUsersView() const { return m_praiseUsersView; }
    DynamicCommentsView *commentsView() const { return m_commentsView; }
    KRButton *commentInputBtn() const { return m_commentInputBtn; }
    // The state the icon shows now (3 while hidden).
    qint64 shownIssueState() const { return m_shownState; }

    // The taps, as the views send them.
    void headButtonClick();
    void didTapPictureIndex(int index);
    void attachViewClick();
    void deleteBtnClick();
    void praiseBtnClick();
    void commentBtnClick();
    void commentInputBtnClick();
    void shareBtnClick();
    void statusBtnClick();

private:
    void setupViews();
    void settingData();
    void settingFrame();
    void fillName(const KorvaIMBaseUserInfoPtr &author);
    void setStatusBtnWith(qint64 state);
    void operateWithType(qint64 type);
    void linkTapped(int kind, const QString &text);
    void didClickedUser(DynamicCommentsView *view, const KorvaIMBaseUserInfoPtr &user) override;
    void didClickedComment(DynamicCommentsView *view, const FeedCommentInfoPtr &comment) override;

    DynamicListFramePtr m_dynamicListFrame;
    std::shared_ptr<FoundInfo> m_foundInfo;
    DynamicListTableViewCellDelegate *m_delegate = nullptr;
    qint64 m_shownState = 3;

    QPointer<QWidget> m_cellView;
    QPointer<KorvaIMProfileButton> m_headView;
    QPointer<QLabel> m_nameLb;
    QPointer<QLabel> m_certifiedMark;
    QPointer<QLabel> m_timeLb;
    QPointer<KRButton> m_deleteBtn;
    QPointer<KRButton> m_statusBtn;
    QPointer<KRButton> m_typeTagBtn;
    QPointer<QLabel> m_wonderfulLb;
    QPointer<CommentLinkLabel> m_textLb;
    QPointer<PictureGridView> m_picturesView;
    QPointer<DynamicTypeView> m_attachView;
    QPointer<KRButton> m_locationBtn;
    QPointer<KRButton> m_browseNumBtn;
    QPointer<DynamicRowActionButton> m_praiseBtn;
    QPointer<DynamicRowActionButton> m_commentBtn;
    QPointer<DynamicRowActionButton> m_shareBtn;
    QPointer<DynamicPraiseUsersIconView> m_praiseUsersView;
    QPointer<DynamicCommentsView> m_commentsView;
    QPointer<KRButton> m_commentInputBtn;
};
