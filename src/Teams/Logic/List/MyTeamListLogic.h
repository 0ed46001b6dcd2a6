#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// The teams of the my-teams list without its widgets: the server's pages, the personal
// settings that follow them and the team pushes.
class MyTeamListLogic
{
public:
    static constexpr quint64 kPageSize = 20;

    // Whether a local change of a team's share or no-disturb flag still waits for the server;
    // while it does, the device's flag is kept over the server's.
    using PendingTest = std::function<bool(qint64 teamId)>;

    const QList<KorvaIMTeamInfoPtr> &teams() const { return m_teams; }
    // The stored joined teams, newest (largest id) first.
    void setStoredTeams(QList<KorvaIMTeamInfoPtr> teams);
    bool isLoading() const { return m_loading; }

    enum class PageOutcome { NextPage, Complete };
    // A page of team dictionaries in the server's order. Page 1 starts a new list; the list
    // before it is kept until the last page so that its personal settings carry over.
    PageOutcome receivePage(const QVariantList &page, quint64 pageIndex);
    // The ids of the listed teams, in list order.
    QList<qint64> teamIds() const;

    void setPendingTests(PendingTest sharePending, PendingTest mutePending);
    // Each setting goes to the first listed team of its id; the teams changed, to be stored.
    QList<KorvaIMTeamInfoPtr> applyPersonalSettings(const QVariantList &settings);

    enum class Push { Joined, Dismissed, Removed, Quit, Changed };
    // The push's name ("joinedToNewTeamNote", …) as a kind; Changed for every other name.
    static Push pushOfName(const QString &name);
    // Applies a team push; the short message the list shows for it, empty for none.
    QString applyPush(Push push, qint64 teamId, const QString &teamName, const KorvaIMTeamInfoPtr &team);
    // Every listed team of the record's id becomes that record.
    bool replaceTeam(const KorvaIMTeamInfoPtr &team);

    // The loaded badge: a team row shows it when its id is the loaded team's.
    static bool showsLoadedBadge(const KorvaIMTeamInfo &team, qint64 loadingTeamId) { return team.teamID == loadingTeamId; }
    // "%zd 人共享位置": a negative count shows as 0.
    static QString shareCountText(qint32 shareLocationMemberNum);
    // The texts of a team row: "%@(%d人)" and "队长：%@" with the creator's nickname.
    static QString nameText(const KorvaIMTeamInfo &team);
    static QString leaderText(const KorvaIMTeamInfo &team);

private:
    int indexOfTeam(qint64 teamId) const;

    QList<KorvaIMTeamInfoPtr> m_teams;
    QList<KorvaIMTeamInfoPtr> m_oldTeams;
    bool m_loading = false;
    PendingTest m_sharePending;
    PendingTest m_mutePending;
};
