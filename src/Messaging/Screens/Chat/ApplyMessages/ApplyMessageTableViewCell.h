#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/Services/Verification/TeamRequestAnswers.h"

#include <QString>

class ApplyMessageTableViewCell;
class KorvaIMProfileButton;
class QLabel;
class QPushButton;

class ApplyMessageTableViewCellDelegate
{
public:
    virtual ~ApplyMessageTableViewCellDelegate() = default;
    // "同意" was tapped on the row.
    virtual void applyMessageTableViewCellOperationBtnClick(ApplyMessageTableViewCell *cell, QPushButton *button) = 0;
};

// The row of a friend request (257), a team invitation (323) or a team application (324): the
// requester's or team's avatar, a title, the request's time and text, and the agree button
// that turns into the request's result once answered.
class ApplyMessageTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ApplyMessageTableViewCell");

    enum : quint16 { kFriendApply = 257, kTeamInvitation = 323, kTeamApplication = 324 };
    // Results of a team request, kept in the message's status (bit 0 is the read flag).
    enum : quint16 {
        kStatusJoined = TeamRequestAnswers::kStatusJoined,
        kStatusAgreed = TeamRequestAnswers::kStatusAgreed,
        kStatusDismissed = TeamRequestAnswers::kStatusDismissed
    };

    explicit ApplyMessageTableViewCell(QWidget *parent = nullptr);

    // A row dequeued from the table, or a new one.
    static ApplyMessageTableViewCell *cellWithTableView(platform::TableView *tableView);
    // The row's height for the request, in points.
    static double cellHeightWithMsg(const KorvaIMMessagePtr &message);
    // The title of the button for a team request's status, and whether it can still be tapped.
    static QString operationTitleForStatus(quint16 status);
    static bool isOpenStatus(quint16 status);
    // The text without the leading name, when it begins with it.
    static QString subTitle(const QString &text, const QString &title);

    const KorvaIMMessagePtr &message() const { return m_message; }
    // Fills every field, so a reused row keeps nothing of its last request; the requester or
    // team loaded from the server later fills the row again while it still shows this request.
    void setMessage(const KorvaIMMessagePtr &message);
    void setOperationBtnStatus(quint16 status);

    ApplyMessageTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(ApplyMessageTableViewCellDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QPushButton *operationBtn() const { return m_operationBtn; }

    void operationBtnClick();
    void layoutSubviews() override;

private:
    void showProfile(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile, qint64 gender, const QString &title,
                     const QString &subtitle);

    KorvaIMMessagePtr m_message;
    ApplyMessageTableViewCellDelegate *m_delegate = nullptr;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    QPushButton *m_operationBtn = nullptr;
};
