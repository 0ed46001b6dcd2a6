/*
 * Applies the server's team pushes to the local store and tells the rest of the program about
 * them. revceivedPushHandle() picks a handler by operation and holds one lock while it runs. A
 * handler reads its fields from the package in wire order, merges them with what ContactMananger
 * holds, and then, depending on the push, hands a notice to the message list, posts a notification
 * or does both. Reading moves the package on, so fields that are not used still have to be
 * extracted to reach those behind them.
 */
#include "Teams/Services/Service/TeamPushHandler.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Teams/Services/Service/TeamLeaderCommandMap.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTeamPush, "pendari.teams.push")

using platform::Dispatch;

namespace {

// Earlier notices of one applicant or inviter for one team, replaced by the newest.
constexpr qint64 kApplicationChatter = -5;
constexpr quint16 kInviteNoticeType = 323;
constexpr quint16 kApplyNoticeType = 324;

// A text that cannot be read becomes an empty one, so the handlers do not tell the two apart.
QString readText(KorvaneIMPackageData &data) { return data.extractString().value_or(QString()); }

// Message builders are passed straight in here, so a null result means no notice instead of a
// crash in the receiver.
void hand(const KorvaIMMessagePtr &notice)
{
    if (notice)
        MessageHandler::sharedInstance().receiveMessage(notice);
}


// The member's own row under the team; the store answers any known user as a member.
KorvaIMMemberInfoPtr storedMember(ContactMananger &contacts, qint64 uid, qint64 teamId)
{
    // A failed query counts as an empty list, so the caller sees it as "not a member".
    for (const KorvaIMMemberInfoPtr &member : contacts.membersForParentId(teamId, 0).value_or(QList<KorvaIMMemberInfoPtr>())) {
        if (member && member->uid == uid)
            return member;
    }
    return nullptr;
}

} // namespace

// The result is not null, so callers may dereference it without a check. It may hold nothing but
// the uid when neither the store nor the account knows the user.
KorvaIMBaseUserInfoPtr TeamPushHandler::myUserRecord(ContactMananger *contacts)
{
    const qint64 uid = MessagingAccount::myUid();
    if (contacts) {
        if (KorvaIMBaseUserInfoPtr stored = contacts->userInfoByUserId(uid))
            return stored;
    }
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    // The account's names and picture are copied only if its uid is the one asked for; otherwise
    // another account's name would stand beside this uid.
    if (const KorvaIMPositionUserInfoPtr account = AccountManager::loggedInUserInfo(); account && account->uid == uid) {
        user->userName = account->userName;
        user->nickName = account->nickName;
        user->setPicID(account->picID);
        user->setGender(account->gender);
    }
    return user;
}

TeamPushHandler::TeamPushHandler(TeamBusinessService &service)
    : m_service(service)
{
}

void TeamPushHandler::revceivedPushHandle(const KorvaneIMPackageSend &push)
{
    if (push.command.main != kModuleLetter)
        return;
    // The lock is held through the whole handler, including the notifications it posts. A QMutex
    // is not recursive by default, so nothing a handler calls directly may come back into this
    // method on the same thread, or it would wait for itself.
    QMutexLocker serial(&m_serial);
    KorvaneIMPackageData data(push.userData);
    switch (push.command.sub) {
    case TeamChanged: teamChanged(data); break;
    case ApplyToJoin: applyToJoin(data); break;
    case ApplicationAnswered: applicationAnswered(data); break;
    case Invited: invited(data); break;
    case MemberJoined: memberJoined(data); break;
    case TeamDismissed: teamDismissed(data); break;
    case RemovedFromTeam: removedFromTeam(data); break;
    case MembersLeft: membersLeft(data); break;
    case MemberPosition: memberPosition(data); break;
    case MemberSettingChanged: memberSettingChanged(data); break;
    case RoleChanged: roleChanged(data); break;
    case TeamTypeChanged: teamTypeChanged(data); break;
    case TeamFlagChanged: teamFlagChanged(data); break;
    case LeaderCommandsCancelled: leaderCommandsCancelled(data); break;
    default: break;
    }
}

void TeamPushHandler::teamChanged(KorvaneIMPackageData &data)
{
    const KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initByExtractingDataFromData(data);
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!team || !contacts)
        return;
    // The binary record carries neither the extension, the own setting nor the commands.
    if (const KorvaIMTeamInfoPtr stored = contacts->teamInfoByteamId(team->teamID)) {
        team->teamInfoExt = stored->teamInfoExt;
        team->personalSetting = stored->personalSetting;
        // Commands already on the new record win; the stored ones fill in when it has none. The
        // extension and the own setting are taken from the stored record in any case, and a team
        // not stored yet is saved as it came.
        if (!team->leaderCommandData)
            team->leaderCommandData = stored->leaderCommandData;
    }
    contacts->saveTeamInfo(team);
    // The upload periods follow the team's.
    m_service.recomputeLocationShare();
    platform::NotificationCenter::defaultCenter().post(TeamInfoChangedNote{team});
}

void TeamPushHandler::applyToJoin(KorvaneIMPackageData &data)
{
    const KorvaIMBaseUserInfoPtr applicant = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    const KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initByExtractingDataFromData(data);
    // This byte is not used; it is read because the text and the identifier lie behind it.
    data.extractByte();
    const QString text = readText(data);
    const QString identifier = readText(data);
    // Both records are needed, since the notice is built from them and the search for an earlier
    // application uses both ids.
    if (!applicant || !team)
        return;
    // The store is optional here: without it the applicant is not saved, but the notice still goes
    // out.
    if (const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager())
        contacts->saveUserInfo(applicant);
    // A refused deletion leaves the earlier application listed beside the new one.
    if (const std::shared_ptr<LocalMessageManager> messages = LocalMessageManager::manager();
        messages && !messages->deleteMessagesWithChatter(kApplicationChatter, KorvaIMMessage::NoticeReceiver, kApplyNoticeType,
                                                         applicant->uid, team->teamID))
        qCWarning(lcTeamPush) << "an earlier team application could not be replaced";
    hand(KorvaIMMessage::initJoinTeamApplyMessage(*team, *applicant, identifier, text));
}

void TeamPushHandler::applicationAnswered(KorvaneIMPackageData &data)
{
    // The fields come as a text, the result, a second text and the team. The two texts are skipped
    // to keep the reads in step.
    readText(data);
    const quint8 result = quint8(data.extractByte());
    readText(data);
    const KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initByExtractingDataFromData(data);
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    // Result 1 is the one that makes the user a member; with another value nothing is stored and
    // no notice is given.
    if (result != 1 || !team || !contacts)
        return;
    // Joining starts with a fresh personal setting that holds just the two ids, even if an older
    // one is stored. The extension and the commands are carried over from the stored record below.
    TeamPersonalSetting setting;
    setting.teamId = team->teamID;
    setting.userId = MessagingAccount::myUid();
    team->personalSetting = setting;
    if (const KorvaIMTeamInfoPtr stored = contacts->teamInfoByteamId(team->teamID)) {
        team->teamInfoExt = stored->teamInfoExt;
        team->leaderCommandData = stored->leaderCommandData;
    }
    // This has to follow the copy of the stored extension: a team the user was once removed from
    // can still hold role -2 from removedFromTeam(), and the copy would bring it back.
    team->teamInfoExt.role = 0;
    contacts->saveTeamInfo(team, true);
    const qint64 teamId = team->teamID;
    TeamBusinessService *service = &m_service;
    // The push runs on a socket worker, so the member request is moved to the main thread. The
    // service may be gone by the time it runs, which is why the token is checked before the raw
    // pointer is used.
    Dispatch::runOnMain([service, alive = m_service.aliveToken(), teamId] {
        if (const auto living = alive.lock(); living && *living)
            service->getMemberFromTeam(teamId);
    });
    m_service.recomputeLocationShare();
    hand(KorvaIMMessage::initMeJoinMessage(*TeamPushHandler::myUserRecord(contacts.get()), teamId));
    // The note carries the team as read back from the store after the save, not the record taken
    // from the push.
    platform::NotificationCenter::defaultCenter().post(JoinedToNewTeamNote{contacts->teamInfoByteamId(teamId), teamId});
}

void TeamPushHandler::invited(KorvaneIMPackageData &data)
{
    const KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initByExtractingDataFromData(data);
    const KorvaIMUserInfoPtr inviter = KorvaIMUserInfo::initByExtractingDataFromData(data);
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!team || !inviter || !contacts)
        return;
    // An invitation to a team the user is in does not make the stored record lose its own
    // setting, extension and commands.
    if (const KorvaIMTeamInfoPtr stored = contacts->teamInfoByteamId(team->teamID)) {
        // Unlike in teamChanged(), the stored commands replace those of the push without a check,
        // because the invitation is not meant to alter a team the user already has.
        team->teamInfoExt = stored->teamInfoExt;
        team->personalSetting = stored->personalSetting;
        team->leaderCommandData = stored->leaderCommandData;
    }
    contacts->saveTeamInfo(team);
    contacts->saveUserInfo(inviter);
    // The deletion is narrowed to this inviter and this team. A second invitation from user 7 to
    // team 12 replaces the first, while one from user 8 to the same team stays beside it.
    if (const std::shared_ptr<LocalMessageManager> messages = LocalMessageManager::manager();
        messages && !messages->deleteMessagesWithChatter(kApplicationChatter, KorvaIMMessage::NoticeReceiver, kInviteNoticeType,
                                                         inviter->uid, team->teamID))
        qCWarning(lcTeamPush) << "an earlier team invitation could not be replaced";
    hand(KorvaIMMessage::initJoinTeamInviteMessage(*team, *inviter));
}

void TeamPushHandler::memberJoined(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    const KorvaIMUserInfoPtr user = KorvaIMUserInfo::initByExtractingDataFromData(data);
    // The position is dropped, but reading it is what brings the marker byte to the front.
    KorvaIMPosInfo::initByExtractingDataFromData(data);
    const quint8 marker = quint8(data.extractByte());
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!user || !contacts)
        return;
    const KorvaIMMemberInfoPtr member = KorvaIMMemberInfo::memberInfoFromUserInfo(*user);
    // A visitor is told apart in the store by identity -1, so it must be set before the member is
    // saved.
    if (marker == kVisitorMarker)
        member->identity = -1;
    contacts->saveMember(member, teamId, 0);
    const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
    // Counts are refreshed for a stored team. For an unknown one the member is still saved and the
    // notice and note still go out, the note with a null team, so listeners have to rely on the
    // id.
    if (team)
        m_service.refreshTeamCounts(teamId);
    hand(KorvaIMMessage::initNewMemberMessage(*member, teamId));
    platform::NotificationCenter::defaultCenter().post(TeamMemberJoinedNote{team, teamId});
}

void TeamPushHandler::teamDismissed(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
    // The stored record is updated before the location share is worked out again. If the team is
    // not stored, both steps are skipped, and the note goes out with a null team beside its id.
    if (team) {
        contacts->saveTeamInfo(team, false);
        contacts->saveTeamAsDismissed(teamId);
        m_service.recomputeLocationShare();
    }
    hand(KorvaIMMessage::initTeamDismissedMessage(teamId));
    platform::NotificationCenter::defaultCenter().post(TeamDismissedNote{team, teamId});
}

void TeamPushHandler::removedFromTeam(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
    if (team) {
        // Role -2 is written to the record before the save, so the stored team shows that the user
        // is out. applicationAnswered() puts it back to 0 when the user joins again.
        team->teamInfoExt.role = -2;
        contacts->saveTeamInfo(team, false);
        m_service.refreshTeamCounts(teamId);
        m_service.recomputeLocationShare();
    }
    hand(KorvaIMMessage::initKickedOutFromTeamMessage(teamId));
    platform::NotificationCenter::defaultCenter().post(TeamBeenReomvedFromTeamNote{team, teamId});
}

void TeamPushHandler::membersLeft(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    const quint16 count = quint16(data.extractShort());
    QList<qint64> leavers;
    // The count is what the package claims, so the loop also checks that a whole 8-byte id is
    // left. With a count of 3 and 20 bytes remaining it reads two ids and stops with 4 bytes over.
    for (quint16 i = 0; i < count && data.length() >= 8; ++i)
        leavers.append(data.extractLonglong());
    // The store takes the ids as variants, while the note below carries them as plain integers, so
    // both lists are kept.
    QVariantList uids;
    for (const qint64 uid : std::as_const(leavers))
        uids.append(uid);
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
    if (!uids.isEmpty())
        contacts->removeMemberIDs(uids, teamId, 0);
    if (team) {
        m_service.refreshTeamCounts(teamId);
        // Notices about leavers are made just for the team's creator. Each leaver's record is
        // loaded separately, so a notice may come after the note below. The callback captures the
        // team id alone and so does not depend on this handler still existing.
        if (team->creater && team->creater->uid == MessagingAccount::myUid()) {
            for (const QVariant &uid : std::as_const(uids)) {
                KorvaIMUserInfo::loadUserInfoById(uid.toLongLong(), [teamId](qint32 code, const QString &,
                                                                             const std::optional<QVariantMap> &user) {
                    // A leaver whose record cannot be loaded gets no notice; the removal from the
                    // store has been made without waiting for it.
                    if (code != 0 || !user)
                        return;
                    const KorvaIMBaseUserInfoPtr leaver = KorvaIMBaseUserInfo::initWithDictionary(*user);
                    if (leaver && leaver->uid != 0)
                        hand(KorvaIMMessage::initMemberQuitMessage(*leaver, teamId));
                });
            }
        }
    }
    platform::NotificationCenter::defaultCenter().post(TeamMemberQuitNote{team, teamId, leavers});
}

void TeamPushHandler::memberPosition(KorvaneIMPackageData &data)
{
    const KorvaIMUserPosInfo position = KorvaIMUserPosInfo::initByExtractingDataFromData(data);
    // The user's own position coming back from the server is dropped; other members' positions are
    // passed on to listeners and not stored here.
    if (position.userID == MessagingAccount::myUid())
        return;
    platform::NotificationCenter::defaultCenter().post(TeamMemberPosChangeNote{position});
}

void TeamPushHandler::memberSettingChanged(KorvaneIMPackageData &data)
{
    const TeamPersonalSetting setting = TeamPersonalSetting::initByExtractingDataFromData(data);
    // A user id of 0 names no member, so there is nothing to look up or announce.
    if (setting.userId == 0)
        return;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(setting.teamId);
    if (const KorvaIMMemberInfoPtr member = storedMember(*contacts, setting.userId, setting.teamId)) {
        if (member->sharePosition != setting.isShareLocation) {
            // An older setting arriving late does not undo a newer one.
            const bool newer = !member->shareLocationUpdateTime.isValid()
                               || (setting.shareLocationUpdateTime.isValid()
                                   && member->shareLocationUpdateTime < setting.shareLocationUpdateTime);
            // With a stored time of 10:00, a change from 09:59 or from 10:00 exactly is not
            // applied, and one from 10:01 is. A member with no stored time takes the change even
            // if it has no time itself.
            if (newer) {
                member->sharePosition = setting.isShareLocation;
                member->shareLocationUpdateTime = setting.shareLocationUpdateTime;
                if (team)
                    m_service.refreshTeamCounts(setting.teamId);
            }
        }
        // An empty name leaves the member's card as it is, so a push that carries no name does not
        // wipe it.
        if (!setting.nickName.isEmpty() && setting.nickName != member->memberCard)
            member->memberCard = setting.nickName;
        contacts->saveMember(member, setting.teamId, 0);
    }
    // The note carries the setting as pushed, and it goes out even if the member is not stored.
    // The team in it may be null.
    platform::NotificationCenter::defaultCenter().post(TeamMemberPersonalSettingChangeNote{team, setting});
}

void TeamPushHandler::roleChanged(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    const QString teamName = readText(data);
    const qint8 role = data.extractByte();
    const KorvaIMBaseUserInfoPtr operatorUser = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    // The new role goes into a notice and is not written to the stored team here. Without the user
    // who made the change there is no notice.
    if (operatorUser)
        hand(KorvaIMMessage::initWithTeamID(teamId, teamName, role, *operatorUser));
}

void TeamPushHandler::teamTypeChanged(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    const qint8 type = data.extractByte();
    const QString outingName = readText(data);
    // The argument order picks the overload: id, number and text build the type notice, while id,
    // text, number and user build the role notice in roleChanged().
    hand(KorvaIMMessage::initWithTeamID(teamId, type, outingName));
}

void TeamPushHandler::teamFlagChanged(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    readText(data);
    const quint8 kind = quint8(data.extractByte());
    const quint8 value = quint8(data.extractByte());
    // Other kinds are ignored after their fields have been read.
    if (kind != 1)
        return;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    if (const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId)) {
        // The flag is stored as 0 or 1, so a pushed value of 5 becomes 1. This push changes the
        // store without a notice or a note.
        team->teamInfoExt.isShare = qint8(value != 0 ? 1 : 0);
        contacts->saveTeamInfo(team);
    }
}

void TeamPushHandler::leaderCommandsCancelled(KorvaneIMPackageData &data)
{
    const qint64 teamId = data.extractLonglong();
    // An array that cannot be read counts as empty and ends the push in the check below.
    const QList<TeamLeaderCommandData> items =
        data.extractArrayOfClass<TeamLeaderCommandData>().value_or(QList<TeamLeaderCommandData>());
    if (items.isEmpty())
        return;
    // The command map works out the cancellation and returns the notice for it; a null one is
    // dropped by hand().
    hand(m_service.leaderCommands().leaderCommandsCancelled(teamId, items));
}
