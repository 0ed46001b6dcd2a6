#pragma once

#include "Feed/Services/Model/KRCommentModel.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include "Platform/UI/ViewController.h"

#include <QPointer>

class CommentLinkLabel;
class KorvaIMProfileButton;
class KRCommentCell;
class QLabel;

// Both optional.
class KRCommentCellDelegate
{
public:
    virtual ~KRCommentCellDelegate() = default;
    virtual void didTappedUrl(KRCommentCell *cell, const QString &url);
    // The reply target was tapped; source 0 (a user of this system) from this row.
    virtual void atUserLabelDidClickedWithUid(KRCommentCell *cell, const KorvaIMBaseUserInfoPtr &user, qint32 source);
};

// The full comment row of the post detail screen and of the outing and cloud track comment
// screens: avatar, name with level and certification, time, the comment with its reply target.
// It lays itself out whenever a model is set, from the screen width.
class KRCommentCell : public platform::TableViewCell
{
public:
    static constexpr double kTextInset = 80; // the text column is the screen width less this

    explicit KRCommentCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    KRCommentModelPtr commentModel() const { return m_commentModel; }
    void setCommentModel(const KRCommentModelPtr &model);
    // 0 for no model.
    static double cellHeightWithCommentModel(const KRCommentModelPtr &model);
    // cellHeightWithCommentModel for a text column of width columnWidth.
    static double cellHeightWithCommentModel(const KRCommentModelPtr &model, double columnWidth);

    KRCommentCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRCommentCellDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    CommentLinkLabel *commentLabel() const { return m_commentLabel; }

    // The screen showing the row, which the avatar's tap opens a profile from; with none the
    // tap does nothing.
    platform::ViewController *hostViewController() const { return m_host; }
    void setHostViewController(platform::ViewController *host) { m_host = host; }
    // The avatar's tap: the commenter's home, or the partner community's profile of a member
    // from there.
    void iconClicked();
    // Whether a picture address may be loaded: only the file server's are.
    static bool isFileServerAddress(const QString &url);

private:
    void setUpViews();
    void linkTapped(int kind, const QString &text);

    KRCommentModelPtr m_commentModel;
    KRCommentCellDelegate *m_delegate = nullptr;
    QPointer<platform::ViewController> m_host;
    QLabel *m_certifiedMark = nullptr;
    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    CommentLinkLabel *m_commentLabel = nullptr;
};
