#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Cloud/NSCommentModel.h"

class CommentCell;
class CommentLinkLabel;
class KorvaIMProfileButton;
class QAbstractButton;
class QLabel;
class TouchButton;

// Both optional; the host screen decides what a tap opens.
class CommentCellDelegate
{
public:
    virtual ~CommentCellDelegate() = default;
    virtual void userButtonClick(CommentCell *cell, QAbstractButton *userButton);
    virtual void replyButtonClick(CommentCell *cell, TouchButton *replyButton);
};

// The row of one cloud track comment: avatar, name, relative time, the text and a reply
// button. The text's frame is the size the model measured for it.
class CommentCell : public platform::TableViewCell
{
public:
    static constexpr double kTextLeft = 60;

    explicit CommentCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    NSCommentModelPtr commentModel() const { return m_commentModel; }
    void setCommentModel(const NSCommentModelPtr &model);
    // Rewrites only the time text, for hosts that refresh relative times.
    void updateTime();

    CommentCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(CommentCellDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *userButton() const { return m_userButton; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    CommentLinkLabel *emojiLabel() const { return m_emojiLabel; }
    TouchButton *touchButton() const { return m_touchButton; }

    void layoutSubviews() override;

private:
    void initViews();
    void setupViews();

    NSCommentModelPtr m_commentModel;
    CommentCellDelegate *m_delegate = nullptr;
    KorvaIMProfileButton *m_userButton = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    CommentLinkLabel *m_emojiLabel = nullptr;
    TouchButton *m_touchButton = nullptr;
};
