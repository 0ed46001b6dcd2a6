/*
 * Carries out a leader's changes to a team and builds the link to its live page. The switches and
 * the manager roles follow one path: a request goes out, the answer moves to the main thread, and
 * only an accepted one changes the shared team record, saves it and posts TeamInfoChangedNote.
 * Each callback holds its logic by shared pointer, so the objects must come from create. The link
 * builder keeps no state.
 */
#include "Teams/Logic/Manage/TeamManageLogic.h"

#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace {

// Used for both reading and saving members, so a changed role lands in the same list that reload
// reads.
constexpr qint8 kManageParentType = 0;
constexpr qint8 kManageManagerIdentity = 1;
constexpr qint8 kManageMemberIdentity = 0;

void manageTeamInfoChanged(platform::NotificationCenter &center, const KorvaIMTeamInfoPtr &team)
{
    center.post(TeamInfoChangedNote{team});
}

} // namespace

// ---- leader switches

std::shared_ptr<TeamLeaderManageLogic> TeamLeaderManageLogic::create(const KorvaIMTeamInfoPtr &team,
                                                                     platform::NotificationCenter &center)
{
    return std::shared_ptr<TeamLeaderManageLogic>(new TeamLeaderManageLogic(team, center));
}

TeamLeaderManageLogic::TeamLeaderManageLogic(const KorvaIMTeamInfoPtr &team, platform::NotificationCenter &center)
    : m_team(team), m_center(&center)
{
}

TeamLeaderManageLogic::~TeamLeaderManageLogic() = default;

QString TeamLeaderManageLogic::managerCountText() const
{
    if (!m_team)
        return QString();
    // The leader is taken off both numbers: a record with 3 of 6 shows "2/5".
    return QStringLiteral("%1/%2").arg(m_team->managerCurrCount - 1).arg(m_team->managerCount - 1);
}

bool TeamLeaderManageLogic::flagOf(const KorvaIMTeamInfo &team, quint8 type)
{
    switch (type) {
    case TeamAssistObject::kSwitchShare: return team.teamInfoExt.isShare != 0;
    case TeamAssistObject::kSwitchAdvisory: return team.teamInfoExt.isAdvisory != 0;
    case TeamAssistObject::kSwitchAutoClean: return team.teamInfoExt.isAutoClean != 0;
    default: return false;
    }
}

// False means nothing was sent and the answer will not be called; true means the outcome comes
// later through the answer. The range check matters further down, where any type other than the
// first two is written as auto-clean.
bool TeamLeaderManageLogic::setFlag(quint8 type, bool value, TeamManageAnswer answer)
{
    if (!m_team || m_busy || type < TeamAssistObject::kSwitchShare || type > TeamAssistObject::kSwitchAutoClean)
        return false;
    if (!m_assistObject)
        m_assistObject = std::make_unique<TeamAssistObject>();
    m_busy = true;
    auto self = shared_from_this();
    m_assistObject->setZTeam(m_team->teamID, type, value ? 1 : 0,
                             [self, type, value, answer](qint32 code, const QString &message, const QVariant &) {
        // Record, store and busy flag are touched only after the move to the main thread, where
        // the screen reads them.
        platform::Dispatch::runOnMain([self, type, value, answer, code, message] {
            // Cleared before the answer is called, so the answer may itself start the next switch.
            self->m_busy = false;
            if (code != TeamReplyCode::kDone) {
                if (answer)
                    answer(false, message);
                return;
            }
            TeamInfoExt &ext = self->m_team->teamInfoExt;
            const qint8 flag = value ? 1 : 0;
            if (type == TeamAssistObject::kSwitchShare)
                ext.isShare = flag;
            else if (type == TeamAssistObject::kSwitchAdvisory)
                ext.isAdvisory = flag;
            else
                ext.isAutoClean = flag;
            // Saved before the note goes out, so a receiver that reads the store finds the new
            // flag.
            if (const auto contacts = ContactMananger::manager())
                contacts->saveTeamInfo(self->m_team);
            // The detail's invite button and an open live page follow the sharing flag.
            manageTeamInfoChanged(*self->m_center, self->m_team);
            if (answer)
                answer(true, QString());
        });
    });
    return true;
}

// ---- managers

std::shared_ptr<TeamManagersLogic> TeamManagersLogic::create(const KorvaIMTeamInfoPtr &team,
                                                             platform::NotificationCenter &center)
{
    return std::shared_ptr<TeamManagersLogic>(new TeamManagersLogic(team, center));
}

TeamManagersLogic::TeamManagersLogic(const KorvaIMTeamInfoPtr &team, platform::NotificationCenter &center)
    : m_team(team), m_center(&center)
{
}

TeamManagersLogic::~TeamManagersLogic() = default;

void TeamManagersLogic::reload()
{
    // Cleared first, so a missing team or store leaves an empty list and not the previous one.
    m_managers.clear();
    const auto contacts = ContactMananger::manager();
    if (!m_team || !contacts)
        return;
    const QList<KorvaIMMemberInfoPtr> members =
        contacts->membersForParentId(m_team->teamID, kManageParentType).value_or(QList<KorvaIMMemberInfoPtr>());
    for (const KorvaIMMemberInfoPtr &member : members)
        if (member && member->identity == kManageManagerIdentity)
            m_managers.append(member);
}

int TeamManagersLogic::limit() const
{
    // A record limit of 6 gives 5 without the leader; 0 stays 0 instead of becoming -1. With a
    // limit of 0, isFull is true even for an empty list.
    return m_team ? std::max(0, m_team->managerCount - 1) : 0;
}

QString TeamManagersLogic::headerText() const
{
    const int current = m_team ? m_team->managerCurrCount - 1 : 0;
    // The marks are replaced as text after the lookup, so a translation must keep "%d/%d" exactly
    // or no numbers appear. A record with 3 of 6 gives "(2/5)".
    return KRLocalizedString(QStringLiteral("  管理员 (%d/%d)"))
        .replace(QStringLiteral("%d/%d"), QStringLiteral("%1/%2").arg(current).arg(limit()));
}

QString TeamManagersLogic::limitText() const
{
    return KRLocalizedString(QStringLiteral("队伍最多可设置%d个管理员")).replace(QStringLiteral("%d"), QString::number(limit()));
}

// Without a team or member it returns and the answer is not called. The limit is not tested here;
// isFull is there for the caller to ask.
void TeamManagersLogic::changeRole(const KorvaIMMemberInfoPtr &member, bool add, TeamManageAnswer answer)
{
    if (!m_team || !member)
        return;
    if (!m_assistObject)
        m_assistObject = std::make_unique<TeamAssistObject>();
    auto self = shared_from_this();
    m_assistObject->setTeam(m_team->teamID, member->uid, add ? 1 : 0,
                            [self, member, add, answer](qint32 code, const QString &message, const QByteArray &) {
        platform::Dispatch::runOnMain([self, member, add, answer, code, message] {
            if (code != TeamReplyCode::kDone) {
                if (answer)
                    answer(false, message);
                return;
            }
            // Runs before the answer, so a screen that redraws from it already sees the new list
            // and counts.
            self->roleChanged(member, add);
            if (answer)
                answer(true, QString());
        });
    });
}

void TeamManagersLogic::roleChanged(const KorvaIMMemberInfoPtr &member, bool add)
{
    // Read before the next line overwrites the role; afterwards a repeated answer could not be
    // told from a first one.
    const bool wasManager = member->identity == kManageManagerIdentity;
    member->identity = add ? kManageManagerIdentity : kManageMemberIdentity;
    // A repeated answer for the same member moves no count.
    if (wasManager != add) {
        // The floor of 1 is the leader, who is part of the count: removing takes 3 to 2, but 1
        // stays 1.
        m_team->managerCurrCount = add ? m_team->managerCurrCount + 1 : std::max(1, m_team->managerCurrCount - 1);
    }
    if (const auto contacts = ContactMananger::manager()) {
        contacts->saveMember(member, m_team->teamID, kManageParentType);
        contacts->saveTeamInfo(m_team);
    }
    const auto same = [&member](const KorvaIMMemberInfoPtr &other) { return other && other->uid == member->uid; };
    // Matched by uid, because reload may have put another object for the same person in the list.
    // Removing before appending keeps a repeated add from listing anyone twice; the member moves
    // to the end.
    m_managers.erase(std::remove_if(m_managers.begin(), m_managers.end(), same), m_managers.end());
    if (add)
        m_managers.append(member);
    // The management page shows the count from the same record.
    manageTeamInfoChanged(*m_center, m_team);
}

// ---- live link

QString TeamLiveLink::enciphered(qint64 id)
{
    // If the cipher yields nothing, the result is an empty string and the link carries an empty
    // value.
    const QString cipher = DesUtil::encryptUseDES(QString::number(id), DesKeys::linkKey()).value_or(QString());
    // Escaping keeps characters such as "+" or "&" from changing the query; the escaped text is
    // plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(cipher));
}

bool TeamLiveLink::mayCarryIdentity(const QUrl &url)
{
    return ServerEnvironment::isOwnPageOrigin(url);
}

// The page path is appended directly, so webBase has to end with a slash. A user id of 0 or below
// is written as "0" for any base.
QString TeamLiveLink::make(const QString &webBase, qint64 teamId, qint64 userId)
{
    const QString page = webBase + QStringLiteral("share/share_team.htm?");
    const bool identity = userId > 0 && mayCarryIdentity(QUrl(page));
    // Both values go in with a single arg call. With chained calls, an escape such as "%2B" in the
    // first id would be taken for the place mark %2 and overwritten.
    return page
           + QStringLiteral("newVersionFlag=1&teamId=%1&userId=%2&type=2")
                 .arg(enciphered(teamId), identity ? enciphered(userId) : QStringLiteral("0"));
}
