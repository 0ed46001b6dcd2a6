#pragma once

#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"

#include <QList>
#include <QWidget>

class CommentLinkLabel;
class DynamicCommentsView;
class QLabel;

// Both optional: a host that does not override one ignores that tap.
class DynamicCommentsViewDelegate
{
public:
    virtual ~DynamicCommentsViewDelegate() = default;
    // The commenter or the reply target of a line was tapped.
    virtual void didClickedUser(DynamicCommentsView *view, const KorvaIMBaseUserInfoPtr &user);
    // The plain text of a line was tapped.
    virtual void didClickedComment(DynamicCommentsView *view, const FeedCommentInfoPtr &comment);
};

// The inline comments under a feed post row or a discover article row: at most three lines and,
// for more comments than that, the count line. The height comes from
// DynamicCommentsLogic::heightForViewWithCommentUserArray (also DynamicCommentsView's, below).
class DynamicCommentsView : public QWidget
{
public:
    explicit DynamicCommentsView(QWidget *parent = nullptr);

    // The host calls this every time its row is filled.
    void settingCommentUserArray(const QList<FeedCommentInfoPtr> &comments, qint64 totalCount);
    const QList<FeedCommentInfoPtr> &userArray() const { return m_userArray; }
    qint64 totalCount() const { return m_totalCount; }

    static double heightForViewWithCommentUserArray(const QList<FeedCommentInfoPtr> &comments, qint64 totalCount,
                                                    double maxWidth)
    {
        return DynamicCommentsLogic::heightForViewWithCommentUserArray(comments, totalCount, maxWidth);
    }
    static QString displayStringWithComment(const FeedCommentInfo &comment)
    {
        return DynamicCommentsLogic::displayStringWithComment(comment);
    }

    DynamicCommentsViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(DynamicCommentsViewDelegate *delegate) { m_delegate = delegate; }

    CommentLinkLabel *commentLb1() const { return m_lines[0]; }
    CommentLinkLabel *commentLb2() const { return m_lines[1]; }
    CommentLinkLabel *commentLb3() const { return m_lines[2]; }
    QLabel *countLb() const { return m_countLb; }

    // The layout pass, run at once (the host may read frames right after setting the list).
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void lineLinkTapped(int line, int kind);
    void lineTextTapped(int line);

    QList<FeedCommentInfoPtr> m_userArray;
    qint64 m_totalCount = 0;
    DynamicCommentsViewDelegate *m_delegate = nullptr;
    CommentLinkLabel *m_lines[DynamicCommentsLogic::kMaxLines] = {};
    QLabel *m_countLb = nullptr;
    bool m_hasInitViews = false;
};
