#pragma once

#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {
class NotificationCenter;
}

// Answers of the leader's changes, on the main thread: accepted, or the server's text.
using TeamManageAnswer = std::function<void(bool accepted, const QString &message)>;

// The leader's team-wide switches: live-page sharing (type 1, over the socket), outing
// consultation (2) and removal of visitors when the outing starts (3), both over HTTP. The
// server decides who may; a flag changes in the record and the store only once it accepted.
// A reply that arrives after the screen went is still applied.
class TeamLeaderManageLogic : public std::enable_shared_from_this<TeamLeaderManageLogic>
{
public:
    // Changes that the server accepted are posted to center.
    static std::shared_ptr<TeamLeaderManageLogic> create(const KorvaIMTeamInfoPtr &team, platform::NotificationCenter &center);
    ~TeamLeaderManageLogic();

    KorvaIMTeamInfoPtr team() const { return m_team; }
    bool isOutingTeam() const { return m_team && m_team->teamInfoExt.teamType == 1; }
    // "%d/%d": managers and their limit, the leader left out of both.
    QString managerCountText() const;
    static bool flagOf(const KorvaIMTeamInfo &team, quint8 type);
    bool isBusy() const { return m_busy; }

    // Sends one switch; the answer hears the outcome (nothing is sent while one is under way).
    bool setFlag(quint8 type, bool value, TeamManageAnswer answer);

private:
    TeamLeaderManageLogic(const KorvaIMTeamInfoPtr &team, platform::NotificationCenter &center);

    KorvaIMTeamInfoPtr m_team;
    platform::NotificationCenter *m_center;
    bool m_busy = false;
    std::unique_ptr<TeamAssistObject> m_assistObject;
};

// The team's managers as the contacts store holds them, and the leader's role changes.
// Both counts of the record include the leader; what is shown and enforced leaves him out.
class TeamManagersLogic : public std::enable_shared_from_this<TeamManagersLogic>
{
public:
    // Changes that the server accepted are posted to center.
    static std::shared_ptr<TeamManagersLogic> create(const KorvaIMTeamInfoPtr &team, platform::NotificationCenter &center);
    ~TeamManagersLogic();

    KorvaIMTeamInfoPtr team() const { return m_team; }
    // Refills the list from the store: the team's members with the manager role.
    void reload();
    QList<KorvaIMMemberInfoPtr> managers() const { return m_managers; }
    int limit() const;
    bool isFull() const { return int(m_managers.size()) >= limit(); }
    // "  管理员 (%d/%d)".
    QString headerText() const;
    // "队伍最多可设置%d个管理员".
    QString limitText() const;

    // Makes the member a manager (add) or an ordinary member. On the server's yes the member,
    // the team's count and the list follow and the store keeps both; a refusal changes nothing.
    void changeRole(const KorvaIMMemberInfoPtr &member, bool add, TeamManageAnswer answer);

private:
    TeamManagersLogic(const KorvaIMTeamInfoPtr &team, platform::NotificationCenter &center);
    void roleChanged(const KorvaIMMemberInfoPtr &member, bool add);

    KorvaIMTeamInfoPtr m_team;
    platform::NotificationCenter *m_center;
    QList<KorvaIMMemberInfoPtr> m_managers;
    std::unique_ptr<TeamAssistObject> m_assistObject;
};

// The team's live page: "share/share_team.htm?newVersionFlag=1&teamId=E&userId=E&type=2" under
// the web base, the ids enciphered with the link cipher. The cipher keeps the old pages
// working; it hides nothing. The user's id is therefore written only into a link of the
// maker's own web server (its exact host and port, over https or on a loopback address);
// any other base gets "0" in its place.
class TeamLiveLink
{
public:
    static QString make(const QString &webBase, qint64 teamId, qint64 userId);
    static bool mayCarryIdentity(const QUrl &url);
    // The link cipher of the shared links, percent-escaped.
    static QString enciphered(qint64 id);
};
