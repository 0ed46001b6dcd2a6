/*
 * Runs the team detail screen: it refreshes the team, sends changed switches, texts and pictures
 * to the server, and carries the replies into the team record, the contact store, the handler and
 * the notifications. The record's personal setting holds the share state the user asked for, while
 * m_isShareLocation holds the confirmed one, and a difference between them marks a change under
 * way. m_changing turns away a share change or an edit while a busy request runs. The screen
 * learns of results through the optional hooks.
 */
#include "Teams/Logic/Detail/TeamDetailLogic.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace {

// Sent, but no answer came: the server may still take it; the retry list delivers it later.
bool teamDetailUnanswered(qint32 code)
{
    return code == TeamReplyCode::kTransportFailure || code == TeamReplyCode::kNotConnected ||
           code == TeamReplyCode::kTimedOut;
}

} // namespace

// The requests call shared_from_this, which works only on an object already owned by a shared_ptr,
// so instances have to come from here.
std::shared_ptr<TeamDetailLogic> TeamDetailLogic::create(const KorvaIMTeamInfoPtr &team, TeamBusinessHandler &handler,
                                                         platform::NotificationCenter &center)
{
    return std::shared_ptr<TeamDetailLogic>(new TeamDetailLogic(team, handler, center));
}

TeamDetailLogic::TeamDetailLogic(const KorvaIMTeamInfoPtr &team, TeamBusinessHandler &handler,
                                 platform::NotificationCenter &center)
    : m_handler(&handler)
    , m_center(&center)
    , m_assistObject(std::make_unique<TeamAssistObject>())
{
    m_assistObject->setDelegate(this);
    // A null team is replaced by an empty record because setTeamInfo ignores null; the other
    // methods use m_team without testing it.
    setTeamInfo(team ? team : std::make_shared<KorvaIMTeamInfo>());
}

TeamDetailLogic::~TeamDetailLogic() = default;

// Also resets the confirmed share flag from the record's setting. Callers whose record may carry
// an unconfirmed change must save the flag before and restore it afterwards.
void TeamDetailLogic::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    if (!team)
        return;
    m_team = team;
    m_isShareLocation = team->personalSetting && team->personalSetting->isShareLocation;
}

bool TeamDetailLogic::isTeamLeader() const
{
    const qint64 me = AccountManager::loggedInUid();
    // Uid 0 means nobody is logged in; without the test it would match a creator whose uid is 0.
    return me != 0 && m_team->creater && m_team->creater->uid == me;
}

bool TeamDetailLogic::isLoadedOnMap() const
{
    return m_team->teamID != 0 && m_handler->loadingTeamId() == m_team->teamID;
}

bool TeamDetailLogic::isMsgNoAwake() const
{
    return m_team->personalSetting && m_team->personalSetting->isMsgNoAwake;
}

// Pending covers two stages: a request still waiting for its reply, seen as a difference between
// the flags, and a change already applied here that the handler has yet to upload.
bool TeamDetailLogic::isSharePending() const
{
    const bool requested = m_team->personalSetting && m_team->personalSetting->isShareLocation;
    return requested != m_isShareLocation || m_handler->isShareStatusChangePending(m_team->teamID);
}

bool TeamDetailLogic::isMsgNoAwakePending() const
{
    return m_handler->isMsgNoAwakeChangePending(m_team->teamID);
}

TeamPersonalSetting &TeamDetailLogic::personalSetting()
{
    // Created on demand with the team and user ids filled in, so that it can be sent as it is. The
    // returned reference goes stale once m_team is replaced.
    if (!m_team->personalSetting) {
        TeamPersonalSetting setting;
        setting.teamId = m_team->teamID;
        setting.userId = AccountManager::loggedInUid();
        m_team->personalSetting = setting;
    }
    return *m_team->personalSetting;
}

// ---- refresh

void TeamDetailLogic::refresh()
{
    // The first of two requests: the personal setting is asked for only after the team's reply has
    // been accepted.
    m_assistObject->getTeamInfoWithId({m_team->teamID});
}

void TeamDetailLogic::assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *, const QVariantList &teams)
{
    if (teams.isEmpty())
        return;
    const KorvaIMTeamInfoPtr fresh = KorvaIMTeamInfo::initWithDictionary(teams.first().toMap());
    // A reply for another team is dropped, as it would replace the record on screen.
    if (!fresh || fresh->teamID != m_team->teamID)
        return;
    // The setting is the user's own and travels separately; a change in flight stays in it.
    fresh->personalSetting = m_team->personalSetting;
    // setTeamInfo would copy the flag from the carried-over setting. If the user had just asked
    // for sharing, that would turn an unanswered request into a confirmed one.
    const bool confirmed = m_isShareLocation;
    setTeamInfo(fresh);
    m_isShareLocation = confirmed;
    changed();
    headerChanged();
    m_assistObject->getPersonalSettingWithTeamIds({m_team->teamID});
}

void TeamDetailLogic::assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *, const QVariantList &settings)
{
    // One team was asked for, so any other number of settings is not taken as its answer.
    if (settings.size() != 1)
        return;
    const TeamPersonalSetting server = TeamPersonalSetting::initWithDictionary(settings.first().toMap());
    if (server.teamId != m_team->teamID)
        return;
    // The merged setting has to be in the record before the save, the recompute and the
    // notification below, which all work from it.
    applyServerSetting(server);
    TeamBusinessHandler &handler = *m_handler;
    handler.getMemberFromTeam(m_team->teamID);
    changed();
    if (const auto contacts = ContactMananger::manager())
        contacts->saveTeamInfo(m_team, true);
    // The upload's switch and periods follow the stored flags and periods.
    handler.recomputeLocationShare();
    m_center->post(UpdateTeamInfoNote{m_team});
}

// The server's flags win, except where a change of the user still waits for the server: that
// one stays until the server confirms or refuses it.
void TeamDetailLogic::applyServerSetting(const TeamPersonalSetting &server)
{
    TeamBusinessHandler &handler = *m_handler;
    const TeamPersonalSetting local = personalSetting();
    // Must be read before the setting is overwritten. Afterwards, a server value differing from
    // the confirmed flag would itself look like a pending change and would not be applied.
    const bool sharePending = isSharePending();
    TeamPersonalSetting setting = server;
    // A reply without a user id keeps the local one, since shareLocationSettingChangeHandle uses
    // it to find the user's member record.
    if (setting.userId == 0)
        setting.userId = local.userId;
    if (sharePending)
        setting.isShareLocation = local.isShareLocation;
    if (isMsgNoAwakePending())
        setting.isMsgNoAwake = local.isMsgNoAwake;
    m_team->personalSetting = setting;
    handler.msgNoAwakeSettingChangeWithTeamId(m_team->teamID, setting.isMsgNoAwake);
    // If sharing is confirmed off, the server says on and nothing is pending, the confirmed flag
    // turns on and the handler is told. During a pending change both stay as they are.
    if (!sharePending && setting.isShareLocation != m_isShareLocation) {
        m_isShareLocation = setting.isShareLocation;
        handler.setTeamSharesPosition(m_team->teamID, setting.isShareLocation);
    }
}

void TeamDetailLogic::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg, const QString &)
{
    // A team already known keeps what it shows; only a team without a name has nothing to show.
    if (m_team->teamName.isEmpty())
        showMessage(errMsg);
}

// ---- the switches

void TeamDetailLogic::setLoadedOnMap(bool on)
{
    // Id 0 clears the map's team, which is why isLoadedOnMap does not accept a team id of 0.
    m_handler->setLoadingTeamId(on ? m_team->teamID : 0);
    changed();
}

TeamDetailLogic::ShareSwitch TeamDetailLogic::setShareLocation(bool on)
{
    if (m_changing)
        return ShareSwitch::Busy;
    // The temporary hand-microphone team does not count towards the limit.
    if (on && m_handler->sharedRealTeamCount() >= TeamBusinessHandler::kMaxSharedTeams)
        return ShareSwitch::RefusedLimit;
    // Only the requested state changes here. m_isShareLocation stays behind, and that difference
    // is how personalSettingAnswered recognises the reply as one to a share change.
    personalSetting().isShareLocation = on;
    sendPersonalSetting(personalSetting(), {});
    changed();
    return ShareSwitch::Sent;
}

// Makes the requested share state the confirmed one here. It runs once the server has accepted the
// change, or when no answer came and the upload is left to the handler.
void TeamDetailLogic::shareLocationSettingChangeHandle()
{
    const bool on = personalSetting().isShareLocation;
    // The user's own switch moves the count by one, and the floor keeps a count of 0 at 0 when
    // sharing is turned off.
    m_team->shareLocationMemberNum = std::max(0, m_team->shareLocationMemberNum + (on ? 1 : -1));
    TeamBusinessHandler &handler = *m_handler;
    handler.setTeamSharesPosition(m_team->teamID, on);
    m_isShareLocation = on;
    if (const auto contacts = ContactMananger::manager()) {
        contacts->saveTeamInfo(m_team);
        // A setting built from a server reply may lack the user id, so the logged-in user stands
        // in.
        const qint64 uid = personalSetting().userId != 0 ? personalSetting().userId : AccountManager::loggedInUid();
        if (const KorvaIMMemberInfoPtr member = contacts->memberInfoOfID(uid, m_team->teamID, 0)) {
            member->sharePosition = on;
            contacts->saveMember(member, m_team->teamID, 0);
        }
    }
    // The upload's switch and periods follow the stored share flags.
    handler.recomputeLocationShare();
    changed();
}

// Unlike the share switch, this one neither checks nor sets the busy state: the new value is
// applied and saved at once, and undone if the server refuses.
void TeamDetailLogic::setMsgNoAwake(bool on)
{
    TeamBusinessHandler &handler = *m_handler;
    personalSetting().isMsgNoAwake = on;
    handler.msgNoAwakeSettingChangeWithTeamId(m_team->teamID, on);
    if (const auto contacts = ContactMananger::manager())
        contacts->saveTeamInfo(m_team);
    // Queued before it is sent, so that a lost reply leaves it for the handler's upload.
    handler.addMsgNoAwakeSettingChangedWaitForUploadTeamId(m_team->teamID);
    // A newer change of this team replaces the older request, which then reports nothing. The
    // reply keeps the logic alive: a refusal after the screen went still rolls the change back.
    auto self = shared_from_this();
    m_assistObject->setZTeamMsgNoAwake(m_team->teamID, on, [self, on](qint32 code, const QString &message, const QVariant &) {
        self->msgNoAwakeAnswered(on, code, message);
    });
    changed();
}

void TeamDetailLogic::msgNoAwakeAnswered(bool requested, qint32 code, const QString &message)
{
    TeamBusinessHandler &handler = *m_handler;
    if (code == TeamReplyCode::kDone) {
        handler.removeMsgNoAwakeSettingChangedTeamId(m_team->teamID);
    } else if (code != TeamReplyCode::kTransportFailure) {
        // Refused: the old state comes back and nothing waits for a retry.
        handler.removeMsgNoAwakeSettingChangedTeamId(m_team->teamID);
        // This switch has no separate confirmed flag, so the old state is taken as the opposite of
        // the request: a refused "on" goes back to off.
        personalSetting().isMsgNoAwake = !requested;
        handler.msgNoAwakeSettingChangeWithTeamId(m_team->teamID, !requested);
        if (const auto contacts = ContactMananger::manager())
            contacts->saveTeamInfo(m_team);
        showMessage(message);
    }
    // Unanswered: the change stays queued and is shown as waiting.
    changed();
}

// ---- requests of the personal setting and the team

void TeamDetailLogic::sendPersonalSetting(const TeamPersonalSetting &setting,
                                          std::function<void(TeamDetailLogic &self)> accepted)
{
    // Set before the request goes out, so that a reply arriving at once still has the last word on
    // the busy state.
    setBusy(true);
    // The reply keeps the logic alive: a reply after the screen went is applied all the same.
    auto self = shared_from_this();
    // The reply gets a copy of the setting as sent, because the record may have changed by the
    // time it comes.
    m_assistObject->modifyTeamPersonalSettingWithData(
        setting.makeData(), [self, setting, accepted](qint32 code, const QString &message, const QByteArray &) {
            self->personalSettingAnswered(code, message, setting, accepted);
        });
}

void TeamDetailLogic::personalSettingAnswered(qint32 code, const QString &message, const TeamPersonalSetting &sent,
                                              const std::function<void(TeamDetailLogic &self)> &accepted)
{
    setBusy(false);
    // Worked out before anything is applied, since shareLocationSettingChangeHandle makes the two
    // flags equal. It is true when, say, off is confirmed and on was asked for, and false for a
    // nickname edit.
    const bool shareChange = personalSetting().isShareLocation != m_isShareLocation;
    TeamBusinessHandler &handler = *m_handler;
    if (code == TeamReplyCode::kDone || code == TeamReplyCode::kSettingUploaded) {
        // Runs before the save below, so that what it puts into the record, such as a new
        // nickname, is stored too.
        if (accepted)
            accepted(*this);
        if (shareChange)
            shareLocationSettingChangeHandle();
        else if (const auto contacts = ContactMananger::manager())
            contacts->saveTeamInfo(m_team);
        // The server now holds this very setting; an older one waiting to go up is obsolete.
        if (sent.isShareLocation == personalSetting().isShareLocation)
            handler.removeShareStatusChangedTeamId(m_team->teamID);
        m_center->post(TeamInfoChangedNote{m_team});
        changed();
        return;
    }
    if (shareChange && teamDetailUnanswered(code)) {
        // No answer: applied here, uploaded later by the handler, and nothing is said.
        shareLocationSettingChangeHandle();
        // The two share flags are equal by now, so this queue entry is what keeps isSharePending
        // true until the upload is done.
        handler.addShareStatusChangedTeamId(m_team->teamID);
        m_center->post(TeamInfoChangedNote{m_team});
        changed();
        return;
    }
    if (shareChange) {
        // Refused: the confirmed state comes back, nothing waits for a retry, and it is said.
        personalSetting().isShareLocation = m_isShareLocation;
        if (const auto contacts = ContactMananger::manager())
            contacts->saveTeamInfo(m_team);
        showMessage(message.isEmpty() ? KRLocalizedString(QStringLiteral("网络异常")) : message);
        changed();
        return;
    }
    // A failed change other than sharing has nothing to undo, because the record takes it only
    // through the accepted callback.
    showMessage(message);
    changed();
}

// The change runs twice, first to build the payload and again on success, so it must give the same
// result each time. It may touch only the name, description and picture, as just these three are
// put back in between.
void TeamDetailLogic::sendTeamInfo(std::function<void(KorvaIMTeamInfo &team)> change)
{
    // The payload carries the change; the record takes it only once the server accepted it.
    const QString name = m_team->teamName;
    const QString desc = m_team->teamDesc;
    const qint64 picId = m_team->picID();
    change(*m_team);
    const QByteArray payload = TeamAssistObject::teamInfoData(*m_team);
    m_team->teamName = name;
    m_team->teamDesc = desc;
    m_team->setPicID(picId);

    setBusy(true);
    auto self = shared_from_this();
    m_assistObject->modifyTeamInfoWithData(payload, [self, change](qint32 code, const QString &message, const QByteArray &) {
        self->setBusy(false);
        if (code != TeamReplyCode::kDone) {
            self->showMessage(message);
            return;
        }
        // Applied to the record held when the reply comes, which a refresh may have replaced since
        // the request was sent.
        change(*self->m_team);
        if (const auto contacts = ContactMananger::manager())
            contacts->saveTeamInfo(self->m_team);
        self->m_center->post(TeamInfoChangedNote{self->m_team});
        self->changed();
        self->headerChanged();
    });
}

// Returns true once a request has been sent, not once it is accepted, and false while another one
// is running. Any identifier other than the nickname's or the description's edits the team name.
bool TeamDetailLogic::finishedEditText(const std::optional<QString> &text, const QString &identifyString)
{
    if (m_changing)
        return false;
    if (identifyString == kNicknameEdit) {
        QString nickname = text.value_or(QString());
        // An emptied nickname falls back to the account's own, or stays empty when no user info is
        // at hand.
        if (nickname.isEmpty()) {
            const auto me = AccountManager::loggedInUserInfo();
            nickname = me ? me->nickName : QString();
        }
        // A copy carries the new nickname, so the record keeps the old one if the server refuses.
        TeamPersonalSetting setting = personalSetting();
        setting.nickName = nickname;
        sendPersonalSetting(setting, [nickname](TeamDetailLogic &self) {
            self.personalSetting().nickName = nickname;
            const auto me = AccountManager::loggedInUserInfo();
            const auto contacts = ContactMananger::manager();
            if (!me || !contacts)
                return;
            if (const KorvaIMMemberInfoPtr member = contacts->memberInfoOfID(me->uid, self.m_team->teamID, 0)) {
                // The nickname is also kept on the user's member record, which is stored apart
                // from the team's setting.
                member->memberCard = nickname;
                member->setPicID(me->picID);
                contacts->saveMember(member, self.m_team->teamID, 0);
            }
        });
        return true;
    }
    // A missing text is sent as an empty one.
    const QString value = text.value_or(QString());
    if (identifyString == kDescriptionEdit)
        sendTeamInfo([value](KorvaIMTeamInfo &team) { team.teamDesc = value; });
    else
        sendTeamInfo([value](KorvaIMTeamInfo &team) { team.teamName = value; });
    return true;
}

bool TeamDetailLogic::changePicture(qint64 fileId)
{
    // File id 0 means the upload failed. This is tested before the busy state, so the failure is
    // reported even while a request runs.
    if (fileId == 0) {
        showMessage(KRLocalizedString(QStringLiteral("图片上传失败")));
        return false;
    }
    if (m_changing)
        return false;
    sendTeamInfo([fileId](KorvaIMTeamInfo &team) { team.setPicID(fileId); });
    return true;
}

// ---- leaving

void TeamDetailLogic::leaveTeam()
{
    // Read once and carried into the reply, so the answer is handled for the kind of request sent
    // even if the record or the login changes meanwhile.
    const bool asLeader = isTeamLeader();
    setBusy(true);
    auto self = shared_from_this();
    auto answered = [self, asLeader](qint32 code, const QString &message, const QByteArray &) {
        self->leaveAnswered(asLeader, code, message);
    };
    if (asLeader)
        m_assistObject->breakTeam(m_team->teamID, answered);
    else
        m_assistObject->quitTeam(m_team->teamID, answered);
}

void TeamDetailLogic::leaveAnswered(bool asLeader, qint32 code, const QString &message)
{
    setBusy(false);
    // A member told that the quit had already happened has reached the same end, so it counts as
    // done; for a leader only kDone does.
    const bool done = code == TeamReplyCode::kDone || (!asLeader && code == TeamReplyCode::kAlreadyQuit);
    if (!done) {
        showMessage(message);
        return;
    }
    if (const auto contacts = ContactMananger::manager()) {
        // An accepted quit has already lowered the stored counts and stored the team as left.
        const KorvaIMTeamInfoPtr stored = contacts->teamInfoByteamId(m_team->teamID);
        if (!asLeader && code == TeamReplyCode::kDone && stored) {
            // The stored copy replaces this record, so it takes over the personal setting when it
            // has none of its own.
            if (!stored->personalSetting)
                stored->personalSetting = m_team->personalSetting;
            m_team = stored;
        } else {
            // Reached by a leader, by a member who had already quit, and by a member whose team is
            // not in the store. Only the members get the changed role.
            if (!asLeader)
                m_team->teamInfoExt.role = -2;
            contacts->saveTeamInfo(m_team, false);
        }
        if (asLeader)
            contacts->saveTeamAsDismissed(m_team->teamID);
    }
    if (asLeader)
        m_center->post(TeamDismissedNote{m_team});
    else
        m_center->post(QuitFromTeamNote{m_team});
    // Called last, so the store is updated and the notification posted before the screen reacts.
    if (m_hooks.left)
        m_hooks.left();
}

void TeamDetailLogic::teamMemberQuit(const KorvaIMTeamInfoPtr &team)
{
    // If the notification carries the very record held here, its contents are already in place and
    // only the screen needs redrawing.
    if (team && team->teamID == m_team->teamID && team != m_team) {
        // The notification's record is the stored one; the user's own setting here is newer.
        if (m_team->personalSetting)
            team->personalSetting = m_team->personalSetting;
        // Kept across setTeamInfo for the same reason as in a refresh: the setting copied over may
        // hold an unconfirmed request.
        const bool confirmed = m_isShareLocation;
        setTeamInfo(team);
        m_isShareLocation = confirmed;
    }
    changed();
}

// ---- helpers

QString TeamDetailLogic::sharePeriodText(const KorvaIMTeamInfo &team, BroadcastSettingPList &times,
                                         BroadcastSettingPList &distances)
{
    // Only two zero periods read as automatic; with a single zero, both titles are still looked up
    // and shown, time before distance.
    if (team.locationShareTimePeriod == 0 && team.locationShareDistancePeriod == 0)
        return KRLocalizedString(QStringLiteral("自动"));
    // Negative periods are raised to 0 before the unsigned cast, which would turn -1 into
    // 18446744073709551615.
    return QStringLiteral("%1/%2").arg(times.titleForValue(quint64(std::max(0, team.locationShareTimePeriod))),
                                       distances.titleForValue(quint64(std::max(0, team.locationShareDistancePeriod))));
}

void TeamDetailLogic::setBusy(bool busy)
{
    m_changing = busy;
    if (m_hooks.loading)
        m_hooks.loading(busy);
}

void TeamDetailLogic::changed() const
{
    if (m_hooks.changed)
        m_hooks.changed();
}

void TeamDetailLogic::headerChanged() const
{
    if (m_hooks.headerChanged)
        m_hooks.headerChanged();
}

void TeamDetailLogic::showMessage(const QString &text) const
{
    // Empty texts are dropped, so a failure without a server message stays silent unless the
    // caller supplies its own wording, as the refused share change does.
    if (m_hooks.message && !text.isEmpty())
        m_hooks.message(text);
}
