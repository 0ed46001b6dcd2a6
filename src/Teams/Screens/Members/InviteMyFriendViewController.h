#pragma once

#include "Controls/Screens/UIRankingBaseTableViewController.h"
#include "Teams/Screens/Views/TeamMemberOperateCell.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QList>
#include <QPointer>

#include <optional>

class TeamAssistObject;

// "我的好友" for a team: every stored friend, filed under the pinyin initial of the display
// name with the initials down the right edge, each row with a button that invites the friend
// into the team. Friends who are members already show a disabled "已加入".
class InviteMyFriendViewController : public UIRankingBaseTableViewController, public TeamMemberOperateCellDelegate
{
    Q_OBJECT
public:
    explicit InviteMyFriendViewController(QObject *parent = nullptr);
    ~InviteMyFriendViewController() override;

    qint64 teamId() const { return m_teamId; }
    // Set before the screen is shown.
    void setTeamId(qint64 teamId) { m_teamId = teamId; }

    const QList<KorvaIMBaseUserInfoPtr> &friendList() const { return m_friendList; }
    // The team's stored members, read once for the screen's life.
    const QList<qint64> &memberIDs();
    TeamAssistObject *teamAssistObject();
    void sortFriendList();
    KorvaIMBaseUserInfoPtr friendAtIndexPath(const platform::IndexPath &indexPath) const;

    void inviteUser(qint64 userId, TeamMemberOperateCell *targetCell);
    void teamMemberOperateCellBtnClick(TeamMemberOperateCell *cell) override;

    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    qint64 m_teamId = 0;
    QList<KorvaIMBaseUserInfoPtr> m_friendList;
    std::optional<QList<qint64>> m_memberIDs;
    QPointer<TeamAssistObject> m_teamAssistObject;
};
