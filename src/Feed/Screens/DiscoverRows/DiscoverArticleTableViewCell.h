#pragma once

#include "Feed/Screens/Comments/DynamicCommentsView.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

#include <memory>

class DiscoverArticleTableViewCell;
class DynamicPraiseUsersIconView;
class DynamicRowActionButton;
class EmoticonLabel;
class KorvaIMProfileButton;
class KRButton;
class PictureGridView;
class QLabel;
namespace platform {
class TableView;
}

// What a discover article row reports; every operation is optional: one a host does not
// override receives nothing.
class DiscoverArticleTableViewCellDelegate
{
public:
    virtual ~DiscoverArticleTableViewCellDelegate() = default;
    // The author's avatar, or a user named in an inline comment.
    virtual void didTapUser(DiscoverArticleTableViewCell *cell, const KorvaIMBaseUserInfoPtr &user);
    // A picture of the grid, by its position; pictures are the article's files.
    virtual void didTapPictureIndex(DiscoverArticleTableViewCell *cell, qint64 index, const QList<KorvaFileDtoPtr> &pictures);
    // Praise (1) or comment (2). For a praise the row has already put the praise button into
    // its in-progress look; the host ends it with praiseOperateFinish or a refill.
    virtual void operateArticleInfo(DiscoverArticleTableViewCell *cell, const std::shared_ptr<FoundArticleInfo> &article,
                                    qint64 operateType);
    // The plain text of an inline comment; the comment may be absent.
    virtual void didTapComment(DiscoverArticleTableViewCell *cell, const FeedCommentInfoPtr &comment);
};

// The discover list's row of one community article (item type 9): a white card with the
// author, the time, the "社区" tag and the featured badge, the text, pictures, praise and
// comment buttons, the likers, up to three inline comments and the comment entry. Every frame
// and the height come from the article's ArticleFrameModel; the row only places them.
class DiscoverArticleTableViewCell : public platform::TableViewCell, private DynamicCommentsViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("DiscoverArticleTableViewCell");

    // A reused row of the table, else a new one.
    static DiscoverArticleTableViewCell *cellWithTableView(platform::TableView *tableView);
    explicit DiscoverArticleTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);
    ~DiscoverArticleTableViewCell() override;

    const FoundInfoPtr &foundInfo() const { return m_foundInfo; }
    // Fills and places everything for an article item; an item of any other type (or one
    // without its article) changes nothing shown.
    void setFoundInfo(const FoundInfoPtr &item);
    std::shared_ptr<FoundArticleInfo> articleInfo() const;

    DiscoverArticleTableViewCellDelegate *delegate() const { return m_delegate; }
    // Not owned; the host outlives its rows or clears it.
    void setDelegate(DiscoverArticleTableViewCellDelegate *delegate) { m_delegate = delegate; }

    // The host's answer to a praise (refused, already praised, not logged in): the praise
    // button leaves its in-progress look.
    void praiseOperateFinish();
    // The host hides the entry while its own comment bar is open for this item.
    void commentInputBtnShow(bool show);

    QWidget *cellView() const { return m_cellView; }
    KorvaIMProfileButton *headView() const { return m_headView; }
    KRButton *typeTagBtn() const { return m_typeTagBtn; }
    QLabel *wonderfulLb() const { return m_wonderfulLb; }
    QLabel *nameLb() const { return m_nameLb; }
    QLabel *certifiedMark() const { return m_certifiedMark; }
    QLabel *timeLb() const { return m_timeLb; }
    EmoticonLabel *textLb() const { return m_textLb; }
    PictureGridView *picturesView() const { return m_picturesView; }
    DynamicRowActionButton *praiseBtn() const { return m_praiseBtn; }
    DynamicRowActionButton *commentBtn() const { return m_commentBtn; }
    DynamicPraiseUsersIconView *praiseUsersView() const { return m_praiseUsersView; }
    DynamicCommentsView *commentsView() const { return m_commentsView; }
    KRButton *commentInputBtn() const { return m_commentInputBtn; }

    // The taps, as the views send them.
    void headButtonClick();
    void didTapPictureIndex(int index);
    void praiseBtnClick();
    void commentBtnClick();
    void commentInputBtnClick();

private:
    void setupViews();
    void settingData(const FoundArticleInfo &article);
    void settingFrame(const ArticleFrameModel &frame);
    void fillName(const FoundArticleInfo &article);
    void operateWithType(qint64 type);
    void didClickedUser(DynamicCommentsView *view, const KorvaIMBaseUserInfoPtr &user) override;
    void didClickedComment(DynamicCommentsView *view, const FeedCommentInfoPtr &comment) override;

    FoundInfoPtr m_foundInfo;
    DiscoverArticleTableViewCellDelegate *m_delegate = nullptr;

    QPointer<QWidget> m_cellView;
    QPointer<KorvaIMProfileButton> m_headView;
    QPointer<KRButton> m_typeTagBtn;
    QPointer<QLabel> m_wonderfulLb;
    QPointer<QLabel> m_nameLb;
    QPointer<QLabel> m_certifiedMark;
    QPointer<QLabel> m_timeLb;
    QPointer<EmoticonLabel> m_textLb;
    QPointer<PictureGridView> m_picturesView;
    QPointer<DynamicRowActionButton> m_praiseBtn;
    QPointer<DynamicRowActionButton> m_commentBtn;
    QPointer<DynamicPraiseUsersIconView> m_praiseUsersView;
    QPointer<DynamicCommentsView> m_commentsView;
    QPointer<KRButton> m_commentInputBtn;
};
