#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/TableViewCell.h"

#include <QList>
#include <QPointer>

class KorvaIMProfileButton;
class QLabel;
class QPushButton;
class TeamMemberOperateCell;

namespace platform {
class TableView;
}

class TeamMemberOperateCellDelegate
{
public:
    virtual ~TeamMemberOperateCellDelegate() = default;
    virtual void teamMemberOperateCellBtnClick(TeamMemberOperateCell *cell) {}
};

// A user row with one action: inviting the user into a team, or agreeing to the user's join
// application. The row only shows the state; its owner sends and reports the outcome back.
class TeamMemberOperateCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 70;

    // Invite states.
    enum InviteState : quint8 { Invite = 0, Invited = 1, Joined = 2 };
    // Statuses of a handled application message.
    static constexpr quint16 kStatusJoined = 3;
    static constexpr quint16 kStatusAgreed = 19;
    static constexpr quint16 kStatusDismissed = 35;

    static QString reuseIdentifier();
    static TeamMemberOperateCell *cellWithTableView(platform::TableView *tableView);

    explicit TeamMemberOperateCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~TeamMemberOperateCell() override;

    // Not owned; clear it before it goes away.
    TeamMemberOperateCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(TeamMemberOperateCellDelegate *delegate) { m_delegate = delegate; }

    // Invite mode. The team's members come first: a member's row shows "已加入".
    QList<qint64> memberIDs() const { return m_memberIDs; }
    void setMemberIDs(const QList<qint64> &ids) { m_memberIDs = ids; }
    KorvaIMUserInfoPtr userInfo() const { return m_userInfo; }
    void setUserInfo(const KorvaIMUserInfoPtr &user);
    void inviteBtnByStatus(quint8 state);
    // The invitation went out.
    void inviteCompleted();

    // Agree mode.
    KorvaIMMessagePtr message() const { return m_message; }
    void setMessage(const KorvaIMMessagePtr &message);
    void agreeBtnByStatus(quint16 status);
    // The owner handled the application; the button follows the message's new status.
    void acceptCompletedWithStatus(quint16 status);

    KorvaIMProfileButton *headBtn() const;
    QLabel *titleLabel() const;
    QLabel *subTitleLabel() const;
    QPushButton *operationBtn() const;

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void setButton(const QString &title, bool enabled);

    TeamMemberOperateCellDelegate *m_delegate = nullptr;
    KorvaIMUserInfoPtr m_userInfo;
    QList<qint64> m_memberIDs;
    KorvaIMMessagePtr m_message;
    // The invite rows centre their single line; the agree rows have a second one.
    bool m_centredTitle = false;
    QPointer<KorvaIMProfileButton> m_headBtn;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subTitleLabel;
    QPointer<QPushButton> m_operationBtn;
};
