/*
 * Keeps the list of joined teams in step with stored records, server pages, personal settings and
 * pushes. A load starts with page 1, which sets the current list aside, and ends with the first
 * short page, which copies the earlier personal settings onto the new records. Settings fetched
 * afterwards are merged in, except for flags whose local change still waits. Lookups go by team id
 * and read through each record, so the list must hold no null entries.
 */
#include "Teams/Logic/List/MyTeamListLogic.h"

#include "Platform/Foundation/Localization.h"

#include <algorithm>

void MyTeamListLogic::setStoredTeams(QList<KorvaIMTeamInfoPtr> teams)
{
    // Nulls go first because the comparator below reads through both pointers.
    teams.removeAll(nullptr);
    std::stable_sort(teams.begin(), teams.end(),
                     [](const KorvaIMTeamInfoPtr &a, const KorvaIMTeamInfoPtr &b) { return a->teamID > b->teamID; });
    m_teams = teams;
}

MyTeamListLogic::PageOutcome MyTeamListLogic::receivePage(const QVariantList &page, quint64 pageIndex)
{
    if (pageIndex == 1) {
        // A second refresh before the first one ended keeps the settings of the list before both.
        if (!m_loading)
            m_oldTeams = m_teams;
        m_teams.clear();
        m_loading = true;
    }
    for (const QVariant &entry : page) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        m_teams.append(KorvaIMTeamInfo::initWithDictionary(entry.toMap()));
    }
    // The raw page size counts, skipped entries included: 20 entries ask for another page even if
    // one was no map, 19 end the load. With exactly 40 teams, an empty page 3 ends it.
    if (quint64(page.size()) >= kPageSize)
        return PageOutcome::NextPage;

    // A new record keeps its own setting when the earlier list had no such team or no setting for
    // it.
    for (const KorvaIMTeamInfoPtr &team : std::as_const(m_teams)) {
        const auto old = std::find_if(m_oldTeams.cbegin(), m_oldTeams.cend(),
                                      [&](const KorvaIMTeamInfoPtr &o) { return o && o->teamID == team->teamID; });
        if (old != m_oldTeams.cend() && (*old)->personalSetting)
            team->personalSetting = (*old)->personalSetting;
    }
    m_oldTeams.clear();
    // Cleared only here, so that the next page 1 takes a fresh copy of the list.
    m_loading = false;
    return PageOutcome::Complete;
}

QList<qint64> MyTeamListLogic::teamIds() const
{
    QList<qint64> ids;
    ids.reserve(m_teams.size());
    for (const KorvaIMTeamInfoPtr &team : m_teams)
        ids.append(team->teamID);
    return ids;
}

void MyTeamListLogic::setPendingTests(PendingTest sharePending, PendingTest mutePending)
{
    m_sharePending = std::move(sharePending);
    m_mutePending = std::move(mutePending);
}

QList<KorvaIMTeamInfoPtr> MyTeamListLogic::applyPersonalSettings(const QVariantList &settings)
{
    QList<KorvaIMTeamInfoPtr> changed;
    for (const QVariant &entry : settings) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        TeamPersonalSetting setting = TeamPersonalSetting::initWithDictionary(entry.toMap());
        const int index = indexOfTeam(setting.teamId);
        if (index < 0)
            continue;
        const KorvaIMTeamInfoPtr &team = m_teams.at(index);
        // The server's flags are the confirmed ones; a change made here that has not reached
        // the server yet stays until it is confirmed or refused.
        if (team->personalSetting) {
            // An unset test counts as nothing pending. If sharing was switched on here and the
            // server still says off, a pending change keeps it on.
            if (m_sharePending && m_sharePending(team->teamID))
                setting.isShareLocation = team->personalSetting->isShareLocation;
            if (m_mutePending && m_mutePending(team->teamID))
                setting.isMsgNoAwake = team->personalSetting->isMsgNoAwake;
        }
        team->personalSetting = setting;
        // Two settings for one team are both applied, the later one winning, but the team is
        // reported once.
        if (!changed.contains(team))
            changed.append(team);
    }
    return changed;
}

MyTeamListLogic::Push MyTeamListLogic::pushOfName(const QString &name)
{
    if (name == QLatin1String("joinedToNewTeamNote"))
        return Push::Joined;
    if (name == QLatin1String("teamDismissedNote"))
        return Push::Dismissed;
    if (name == QLatin1String("teamBeenReomvedFromTeamNote"))
        return Push::Removed;
    if (name == QLatin1String("quitFromTeam"))
        return Push::Quit;
    return Push::Changed;
}

QString MyTeamListLogic::applyPush(Push push, qint64 teamId, const QString &teamName, const KorvaIMTeamInfoPtr &team)
{
    // The index is found by teamId, not by the record's own id, and holds only until the list is
    // altered.
    const int index = indexOfTeam(teamId);
    switch (push) {
    case Push::Joined:
        if (!team)
            return {};
        // Creating a team announces it and so may the server's push: one row either way.
        if (index >= 0)
            m_teams.removeAt(index);
        m_teams.insert(0, team);
        return {};
    case Push::Dismissed:
    case Push::Removed:
    case Push::Quit: {
        // The text is returned even when the team is not listed.
        if (index >= 0)
            m_teams.removeAt(index);
        const char *format = push == Push::Dismissed ? "“%@”已解散" : push == Push::Removed ? "你已被移出“%@”" : "你已退出“%@”";
        // The format is translated before the name goes in, so the lookup key stays the same for
        // every team.
        return KRLocalizedString(QString::fromUtf8(format)).replace(QLatin1String("%@"), teamName);
    }
    case Push::Changed:
        // The record is swapped in place, keeping the row's position; a team that is not listed is
        // not added.
        if (index >= 0 && team)
            m_teams[index] = team;
        return {};
    }
    return {};
}

bool MyTeamListLogic::replaceTeam(const KorvaIMTeamInfoPtr &team)
{
    if (!team)
        return false;
    bool replaced = false;
    // Goes on after a match, unlike indexOfTeam, since pages are appended without a check for
    // repeated ids.
    for (KorvaIMTeamInfoPtr &listed : m_teams) {
        if (listed->teamID == team->teamID) {
            listed = team;
            replaced = true;
        }
    }
    return replaced;
}

QString MyTeamListLogic::shareCountText(qint32 shareLocationMemberNum)
{
    // The clamp turns -3 into "0 人共享位置".
    return KRLocalizedString(QStringLiteral("%zd 人共享位置"))
        .replace(QLatin1String("%zd"), QString::number(std::max<qint32>(0, shareLocationMemberNum)));
}

QString MyTeamListLogic::nameText(const KorvaIMTeamInfo &team)
{
    return KRLocalizedString(QStringLiteral("%@(%d人)"))
        .replace(QLatin1String("%d"), QString::number(team.memberCount))
        .replace(QLatin1String("%@"), team.teamName); // last, so a name's own "%d" stays
}

QString MyTeamListLogic::leaderText(const KorvaIMTeamInfo &team)
{
    // Without a creator the label stays and the name after it is empty.
    return KRLocalizedString(QStringLiteral("队长：%@"))
        .replace(QLatin1String("%@"), team.creater ? team.creater->nickName : QString());
}

int MyTeamListLogic::indexOfTeam(qint64 teamId) const
{
    // With repeated ids the first row wins; -1 means not listed, which callers must test before
    // indexing.
    for (int i = 0; i < m_teams.size(); ++i) {
        if (m_teams.at(i)->teamID == teamId)
            return i;
    }
    return -1;
}
