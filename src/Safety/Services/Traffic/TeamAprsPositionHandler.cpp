/*
 * Decides what happens to team positions heard by radio. AprsMessageManager posts them as two
 * kinds of note, and the observers set up by startService take both to the main thread. Positions
 * for the team now loaded are posted on as notices and not stored here; those for another joined
 * team, or for the temporary team when the setting allows it, go through updateAndSaveUserPosInfo,
 * which keeps one current position per user and a history of earlier ones. Positions for other
 * teams are ignored.
 */
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"

#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTeamAprs, "pendari.safety.teamaprs")

using platform::NotificationCenter;

namespace {

constexpr qint8 kTeamParent = 0;

KorvaIMMemberInfoPtr storedMember(ContactMananger &contacts, qint64 uid, qint64 teamId)
{
    // Only a row of the team counts: memberInfoOfID would make one up from a stored user.
    for (const KorvaIMMemberInfoPtr &member : contacts.membersForParentId(teamId, kTeamParent).value_or(QList<KorvaIMMemberInfoPtr>())) {
        if (member && member->uid == uid)
            return member;
    }
    return nullptr;
}

// The own id heard by radio is somebody else claiming it, or the own packet come back.
bool isMe(qint64 uid)
{
    // With nobody logged in no id counts as the own one, so every sender is accepted here.
    const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo();
    return me && me->uid == uid;
}

bool hasTime(const KorvaIMPosInfo &position)
{
    // Zero seconds since 1970 is read as no time, which matches the 0 that appendedHistory writes
    // for a position without one.
    return position.timeStamp.isValid() && position.timeStamp.toSecsSinceEpoch() != 0;
}

} // namespace

TeamAprsPositionHandler &TeamAprsPositionHandler::sharedInstance()
{
    return platform::Shared<TeamAprsPositionHandler>::instance();
}

TeamAprsPositionHandler::~TeamAprsPositionHandler()
{
    for (platform::ObserverToken token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void TeamAprsPositionHandler::startService()
{
    auto &center = NotificationCenter::defaultCenter();
    for (platform::ObserverToken token : std::as_const(m_tokens))
        center.removeObserver(token);
    m_tokens.clear();
    m_tokens.append(center.observe<DidReceiveOnePosAprsDataNote>([](const DidReceiveOnePosAprsDataNote &note) {
        const KorvaIMUserPosInfo position = note.position;
        const QList<qint64> groups = note.groupIDs;
        platform::Dispatch::runOnMain(
            [position, groups] { TeamAprsPositionHandler::sharedInstance().receiveOnePosAprsData(position, groups); });
    }));
    m_tokens.append(center.observe<DidReceivePosAprsDatasNote>([](const DidReceivePosAprsDatasNote &note) {
        const QList<KorvaIMUserPosInfo> positions = note.positions;
        const qint64 group = note.groupID;
        platform::Dispatch::runOnMain(
            [positions, group] { TeamAprsPositionHandler::sharedInstance().receivePosAprsData(positions, group); });
    }));
}

bool TeamAprsPositionHandler::isTemporaryAllowed()
{
    return SettingManager::defaultManager().allowTemporaryTeam();
}

bool TeamAprsPositionHandler::isJoinedTeam(qint64 teamId)
{
    // The temporary team is governed by its setting, not by membership, so its id is turned away
    // here and callers ask isTemporaryAllowed for it.
    if (teamId == 0 || teamId == TemporaryTeamId)
        return false;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    return contacts && contacts->isTeamOfIdHasBennJoined(teamId);
}

void TeamAprsPositionHandler::keepTemporaryMember(const KorvaIMUserPosInfo &position)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    // A failed read counts as an empty team, so the sender is then added as a new member.
    const QList<KorvaIMMemberInfoPtr> members =
        contacts->membersForParentId(TemporaryTeamId, kTeamParent).value_or(QList<KorvaIMMemberInfoPtr>());
    KorvaIMMemberInfoPtr member;
    for (const KorvaIMMemberInfoPtr &stored : members) {
        if (stored && stored->uid == position.userID)
            member = stored;
    }
    if (!member) {
        // Anybody in range may send: the team keeps the most recently heard.
        if (members.size() >= kMaxTemporaryMembers) {
            QList<KorvaIMMemberInfoPtr> byAge = members;
            std::sort(byAge.begin(), byAge.end(), [](const KorvaIMMemberInfoPtr &a, const KorvaIMMemberInfoPtr &b) {
                return a->shareLocationUpdateTime < b->shareLocationUpdateTime;
            });
            QVariantList gone;
            // The loop removes one more than the excess, to make a place for the newcomer: a team
            // exactly at the cap loses one member, a team three over it loses four. The list is
            // sorted by when each was last heard, so the longest silent go first.
            for (qsizetype i = 0; i <= members.size() - kMaxTemporaryMembers; ++i)
                gone.append(byAge.at(i)->uid);
            // Over the cap the newcomer waits until room can be made.
            if (!contacts->removeMemberIDs(gone, TemporaryTeamId, kTeamParent)) {
                qCWarning(lcTeamAprs) << "the temporary team's longest unheard were not removed";
                return;
            }
        }
        member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = position.userID;
    }
    // The radio name is the card of the temporary team only; no user record is written, so a
    // sender naming somebody's uid cannot change that user's profile.
    if (!position.nickName.isEmpty())
        member->memberCard = position.nickName;
    member->sharePosition = true;
    // The local clock is used and not the packet's time, because this value decides who is removed
    // at the cap and a sender's wrong clock must not change that order.
    member->shareLocationUpdateTime = platform::Clock::now();
    if (!contacts->addMemberInfoToDataBase(member, TemporaryTeamId, kTeamParent) || !contacts->save())
        qCWarning(lcTeamAprs) << "a temporary team member was not stored";
}

void TeamAprsPositionHandler::markMemberShared(qint64 uid, qint64 teamId, const KorvaIMUserPosInfo &position)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    // A member missing from the store is not made up from radio data.
    const KorvaIMMemberInfoPtr member = storedMember(*contacts, uid, teamId);
    // The member is looked up among the team's own rows, so a sender who names a team without
    // belonging to it gets no row there.
    if (!member)
        return;
    member->shareLocationUpdateTime = position.timeStamp;
    member->sharePosition = true;
    if (!contacts->addMemberInfoToDataBase(member, teamId, kTeamParent) || !contacts->save())
        qCWarning(lcTeamAprs) << "a member's sharing time was not stored";
}

void TeamAprsPositionHandler::receiveOnePosAprsData(const KorvaIMUserPosInfo &position, const QList<qint64> &groupIDs)
{
    if (position.userID == 0 || isMe(position.userID))
        return;
    const bool allowed = isTemporaryAllowed();
    // This comes before the loaded team is handled, since that branch returns and would otherwise
    // skip the temporary member.
    if (allowed && groupIDs.contains(TemporaryTeamId))
        keepTemporaryMember(position);

    const qint64 loading = TeamBusinessHandler::sharedInstance().loadingTeamId();
    // The loaded team takes precedence over the other teams the packet names: its observers get
    // the position, and nothing is written to the position store here.
    if (loading != 0 && groupIDs.contains(loading)) {
        NotificationCenter::defaultCenter().post(TeamMemberPosChangeNote{position});
        return;
    }
    for (qint64 group : groupIDs) {
        const bool temporary = group == TemporaryTeamId && allowed;
        if (!temporary && !isJoinedTeam(group))
            continue;
        // The sharing time is written only when the position was really newer and saved, so a late
        // packet cannot set it back. Temporary members had theirs set in keepTemporaryMember.
        if (updateAndSaveUserPosInfo(position) && !temporary)
            markMemberShared(position.userID, group, position);
        // The position is kept per user and not per team, so the first accepted team settles it.
        // Going on would offer the same position again, to be refused as not newer or, without a
        // time, added to the history twice.
        return;
    }
}

void TeamAprsPositionHandler::receivePosAprsData(const QList<KorvaIMUserPosInfo> &positions, qint64 groupID)
{
    if (positions.isEmpty())
        return;
    const qint64 loading = TeamBusinessHandler::sharedInstance().loadingTeamId();
    // A group of 0 names no team and is taken as meant for the loaded one. The list is posted as
    // it came; the checks on the ids below apply only to what is stored.
    if (groupID == 0 || groupID == loading) {
        NotificationCenter::defaultCenter().post(MemberPosTransmitFormAprsNote{positions});
        return;
    }
    const bool known = (groupID == TemporaryTeamId && isTemporaryAllowed()) || isJoinedTeam(groupID);
    if (!known)
        return;
    // Forwarded positions update the position store only: they add no temporary member and mark
    // nobody as sharing, since the users did not send them themselves.
    for (const KorvaIMUserPosInfo &position : positions) {
        if (position.userID != 0 && !isMe(position.userID))
            updateAndSaveUserPosInfo(position);
    }
}

QByteArray TeamAprsPositionHandler::appendedHistory(const QByteArray &history, const KorvaIMUserPosInfo &previous)
{
    TrackPointRecord record;
    record.latitude = previous.coordinate.latitude;
    record.longitude = previous.coordinate.longitude;
    record.altitude = previous.altitude;
    // The time is kept in seconds with the milliseconds as a fraction, so 1500 ms is written as
    // 1.5.
    record.time = hasTime(previous) ? double(previous.timeStamp.toMSecsSinceEpoch()) / 1000.0 : 0;
    QByteArray bytes(TrackPointRecord::kSize, '\0');
    record.toBytes(bytes.data());
    // Only whole records are kept, whatever the store held.
    QByteArray appended = history.left(history.size() - history.size() % TrackPointRecord::kSize) + bytes;
    // Records are added at the end, so cutting the front drops the oldest. A whole block goes at
    // once, which spares shifting the bytes on every later append. The block must stay a multiple
    // of the record size, or the remaining history would start in the middle of a record.
    if (appended.size() >= kMaxHistoryBytes)
        appended.remove(0, kHistoryDropBytes);
    return appended;
}

bool TeamAprsPositionHandler::updateAndSaveUserPosInfo(const KorvaIMUserPosInfo &position)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts || position.userID == 0)
        return false;
    KorvaIMUserPosInfo updated = position;
    const std::optional<KorvaIMUserPosInfo> stored = contacts->userPosInfoWithUserId(position.userID);
    if (!stored) {
        // The first position of a user starts with an empty history, whatever the incoming one
        // carries.
        updated.historyData.clear();
        return contacts->saveUserPosInfo(updated);
    }
    // With 10:00:05 stored, a position of 10:00:05 or earlier is refused and one of 10:00:06 is
    // taken. A stored position without a time gives way to any other, but one with a time is not
    // replaced by one without.
    const bool newer = !hasTime(*stored) || (hasTime(position) && position.timeStamp > stored->timeStamp);
    if (!newer)
        return false;
    // The history receives the position being replaced, not the new one, so the current position
    // is not in it until the next one arrives.
    updated.historyData = appendedHistory(stored->historyData, *stored);
    return contacts->saveUserPosInfo(updated);
}
