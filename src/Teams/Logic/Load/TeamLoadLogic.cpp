/*
 * Backs the loaded-team panel: it holds one team record, the latest chat message, the display
 * options and the user's own sharing state, and reports changes through optional hooks. create
 * builds the object and then runs start, which either makes the temporary team's record or loads
 * the stored one and begins observing it. Notes and messages may come from other threads, so their
 * handlers move to the main thread before they touch any state. A share change runs from
 * setShareLocation through the server to shareAnswered, which applies, keeps or takes back the
 * request. Meanwhile the record holds the requested flag and m_isShareLocation the confirmed one.
 */
#include "Teams/Logic/Load/TeamLoadLogic.h"

#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Detail/TeamDetailNotes.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace {

constexpr quint8 kTeamReceiverType = 1;

using platform::keytext::text;

// Sent, but no answer came: the server may still take it; the retry list delivers it later.
bool teamLoadUnanswered(qint32 code)
{
    // Any other code that is not an acceptance counts as a refusal in shareAnswered.
    return code == TeamReplyCode::kTransportFailure || code == TeamReplyCode::kNotConnected ||
           code == TeamReplyCode::kTimedOut;
}

} // namespace

// Construction takes two steps because start needs weak_from_this and shared_from_this, which work
// only once a shared_ptr owns the object. Calling start from the constructor would give the
// observers empty weak pointers.
std::shared_ptr<TeamLoadLogic> TeamLoadLogic::create(const Services &services, qint64 teamId, const Options &options)
{
    std::shared_ptr<TeamLoadLogic> logic(new TeamLoadLogic(services, teamId, options));
    logic->start();
    return logic;
}

TeamLoadLogic::TeamLoadLogic(const Services &services, qint64 teamId, const Options &options)
    : m_services(services)
    , m_loadingTeamId(teamId)
    , m_options(options)
{
}

TeamLoadLogic::~TeamLoadLogic()
{
    m_observers.unobserveForAllNotifications();
}

TeamAssistObject &TeamLoadLogic::assistObject()
{
    // Made on first use, so a logic that never changes its sharing creates no request object.
    if (!m_assistObject)
        m_assistObject = std::make_unique<TeamAssistObject>();
    return *m_assistObject;
}

// The temporary team returns early: it reads no contacts, observes no messages and keeps no recent
// message, so its unread count stays 0.
void TeamLoadLogic::start()
{
    const std::weak_ptr<TeamLoadLogic> weak = weak_from_this();
    if (isTemporaryTeam()) {
        m_team = std::make_shared<KorvaIMTeamInfo>();
        m_team->teamID = TemporaryTeamId;
        m_team->teamName = text("临时组队（手麦组队）");
        m_isAllowTempTeam = m_services.settings.allowTemporaryTeam();
        // The observer holds only a weak pointer; a strong one would keep the logic alive for as
        // long as it observes, and the destructor that ends the observation would not run.
        m_observers.observe<AllowTemporaryTeamNote>([weak](const AllowTemporaryTeamNote &note) {
            const bool allow = note.allow;
            platform::Dispatch::runOnMain([weak, allow] {
                if (const auto self = weak.lock()) {
                    self->m_isAllowTempTeam = allow;
                    self->changed();
                }
            });
        });
        return;
    }
    const auto contacts = ContactMananger::manager();
    m_team = contacts ? contacts->teamInfoByteamId(m_loadingTeamId) : nullptr;
    // With no stored record a blank one carries the id, so m_team is non-null after start and the
    // text methods can read it unchecked.
    if (!m_team) {
        m_team = std::make_shared<KorvaIMTeamInfo>();
        m_team->teamID = m_loadingTeamId;
    }
    // The confirmed state starts from the stored flag, before any observer can report a change.
    m_isShareLocation = shareFlag();
    observeRealTeam();
    readRecentTeamMsg();
}

void TeamLoadLogic::observeRealTeam()
{
    const std::weak_ptr<TeamLoadLogic> weak = weak_from_this();
    // Socket threads post the record change; the record outlives the post.
    const auto recordUpdated = [weak](const KorvaIMTeamInfoPtr &record) {
        // The shared pointer is captured by value, because the note itself may be gone when the
        // block runs on the main thread.
        platform::Dispatch::runOnMain([weak, record] {
            if (const auto self = weak.lock())
                self->teamRecordUpdated(record);
        });
    };
    m_observers.observe<TeamInfoChangedNote>([recordUpdated](const TeamInfoChangedNote &note) { recordUpdated(note.team); });
    m_observers.observe<UpdateTeamInfoNote>([recordUpdated](const UpdateTeamInfoNote &note) { recordUpdated(note.team); });
    const auto messagesChanged = [weak](const QString &name, qint64 chatter, quint8 type) {
        platform::Dispatch::runOnMain([weak, name, chatter, type] {
            const auto self = weak.lock();
            // Notes arrive for every chat. Both type and id must match, since an id alone does not
            // say what kind of chat it belongs to.
            if (!self || type != kTeamReceiverType || chatter != self->m_loadingTeamId)
                return;
            // Clearing the unread marks leaves the cached message alone; only the hook runs, so
            // the view can ask for unreadCount again.
            if (name == kDidDeleteAllMessagesOfChatterNote)
                self->m_recentTeamMsg.reset();
            else if (name == kDidDeleteMessageNote)
                self->readRecentTeamMsg();
            if (self->m_hooks.messageChanged)
                self->m_hooks.messageChanged();
        });
    };
    m_observers.observe<DidClearAllUnreadMessagesOfChatterNote>(
        [messagesChanged](const DidClearAllUnreadMessagesOfChatterNote &note) {
            messagesChanged(kDidClearAllUnreadMessagesOfChatterNote, note.chatterId, note.chatterType);
        });
    m_observers.observe<DidDeleteAllMessagesOfChatterNote>([messagesChanged](const DidDeleteAllMessagesOfChatterNote &note) {
        messagesChanged(kDidDeleteAllMessagesOfChatterNote, note.chatterId, note.chatterType);
    });
    m_observers.observe<DidDeleteMessageNote>([messagesChanged](const DidDeleteMessageNote &note) {
        if (note.message)
            messagesChanged(kDidDeleteMessageNote, note.message->messageHeader().receiverID,
                            note.message->messageHeader().receiverType);
    });
    m_services.messages.addMessageObserver(shared_from_this());
}

// ---- header texts

QString TeamLoadLogic::nameText() const
{
    if (isTemporaryTeam())
        return m_team->teamName;
    // A team named "A" with 12 members reads "A(12人)".
    return QStringLiteral("%1(%2人)").arg(m_team->teamName).arg(m_team->memberCount);
}

QString TeamLoadLogic::shareCountText() const
{
    if (isTemporaryTeam())
        return {};
    // A negative count is shown as 0, and the trailing space separates the number from the suffix.
    return QStringLiteral("%1 ").arg(std::max(0, m_team->shareLocationMemberNum));
}

QString TeamLoadLogic::shareSuffixText() const
{
    return isTemporaryTeam() ? QString() : text("人共享位置");
}

QString TeamLoadLogic::leaderText() const
{
    if (isTemporaryTeam())
        return {};
    // A record without a creater leaves the name part empty.
    return text("队长：%1").arg(m_team->creater ? m_team->creater->nickName : QString());
}

// ---- the latest team message

void TeamLoadLogic::readRecentTeamMsg()
{
    const auto store = LocalMessageManager::manager();
    if (!store)
        return;
    const qint64 count = store->countOfMessageOfChatter(m_loadingTeamId, kTeamReceiverType);
    if (count < 1)
        return;
    // The range starts at the last index: with 8 stored messages it is {7, 1}. The check above
    // keeps an empty chat from asking for index -1.
    const QList<KorvaIMMessagePtr> latest = store->loadMessageWithGroup(m_loadingTeamId, StoreRange{count - 1, 1});
    if (!latest.isEmpty())
        m_recentTeamMsg = latest.first();
}

qint64 TeamLoadLogic::unreadCount() const
{
    // The chat is identified by the cached message, so without one the count is 0 and the store is
    // not asked.
    const auto store = LocalMessageManager::manager();
    if (!store || !m_recentTeamMsg)
        return 0;
    return store->countOfUnreadMessageOfChatter(m_recentTeamMsg->chatterID(), m_recentTeamMsg->messageHeader().receiverType);
}

// Sent and received messages both end here. The filter runs on the calling thread and reads only
// the message and the fixed team id; m_recentTeamMsg is written on the main thread.
void TeamLoadLogic::newMessage(const KorvaIMMessagePtr &message)
{
    if (!message || message->messageHeader().receiverType != kTeamReceiverType || message->chatterID() != m_loadingTeamId)
        return;
    const std::weak_ptr<TeamLoadLogic> weak = weak_from_this();
    platform::Dispatch::asyncOnMain([weak, message] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->m_recentTeamMsg = message;
        if (self->m_hooks.messageChanged)
            self->m_hooks.messageChanged();
    });
}

// ---- display options

void TeamLoadLogic::postOptions() const
{
    // All three options go out together, so a receiver needs no earlier note to know the full
    // state.
    m_services.center.post(TeamLoadSettingChangeNote{m_options.isShowMemberName, m_options.isShowMemberLocationTime,
                                                     m_options.displayMemberTimeRange});
}

void TeamLoadLogic::setShowMemberName(bool on)
{
    m_options.isShowMemberName = on;
    postOptions();
}

void TeamLoadLogic::setShowMemberLocationTime(bool on)
{
    m_options.isShowMemberLocationTime = on;
    postOptions();
}

QStringList TeamLoadLogic::timeRangeTitles()
{
    return m_settingPList.titles();
}

QString TeamLoadLogic::timeRangeTitle()
{
    // The clamp comes before the cast: -1 turned straight into quint64 would become
    // 18446744073709551615 hours instead of 0, which means no limit.
    return m_settingPList.titleForValue(quint64(std::max<qint64>(0, m_options.displayMemberTimeRange)));
}

quint64 TeamLoadLogic::timeRangeIndex()
{
    return m_settingPList.indexOfValue(quint64(std::max<qint64>(0, m_options.displayMemberTimeRange)));
}

void TeamLoadLogic::chooseTimeRangeAtIndex(quint64 index)
{
    // The index is unsigned, so a caller's -1 arrives as a huge value and is ignored here too.
    if (index >= quint64(m_settingPList.titles().size()))
        return;
    // The option stores the value in hours, not the row, so timeRangeIndex has to look the row up
    // again.
    m_options.displayMemberTimeRange = m_settingPList.valueAtIndex(index);
    postOptions();
    changed();
}

// ---- the temporary team

void TeamLoadLogic::setAllowTempTeam(bool on)
{
    // The setting and the member change before the note goes out, so a receiver that reads either
    // one finds the new value.
    m_services.settings.setAllowTemporaryTeam(on);
    m_isAllowTempTeam = on;
    m_services.center.post(AllowTemporaryTeamNote{on});
}

// ---- own position sharing

bool TeamLoadLogic::shareFlag() const
{
    return m_team && m_team->personalSetting && m_team->personalSetting->isShareLocation;
}

TeamPersonalSetting &TeamLoadLogic::personalSetting()
{
    // Creates the setting on first access with the team's and the user's ids. The reference points
    // into m_team, so writing through it changes the record directly.
    if (!m_team->personalSetting) {
        TeamPersonalSetting setting;
        setting.teamId = m_team->teamID;
        setting.userId = AccountManager::loggedInUid();
        m_team->personalSetting = setting;
    }
    return *m_team->personalSetting;
}

// Busy and RefusedLimit return before anything is changed or sent. The limit is tested only when
// the confirmed state is off, since a team that already shares takes no further place.
TeamLoadLogic::ShareSwitch TeamLoadLogic::setShareLocation(bool on)
{
    if (m_changing || isTemporaryTeam())
        return ShareSwitch::Busy;
    // The temporary hand-microphone team does not count towards the limit; switching off never
    // is limited.
    if (on && !m_isShareLocation && m_services.teams.sharedRealTeamCount() >= TeamBusinessHandler::kMaxSharedTeams)
        return ShareSwitch::RefusedLimit;
    // Only the share flag: the receive flag is a setting of its own.
    personalSetting().isShareLocation = on;
    // Set before the request goes out, so that even an immediate answer finds the busy state on
    // and clears it last.
    setBusy(true);
    auto self = shared_from_this();
    assistObject().modifyTeamPersonalSettingWithData(personalSetting().makeData(),
                                                     [self, on](qint32 code, const QString &message, const QByteArray &) {
                                                         self->shareAnswered(on, code, message);
                                                     });
    changed();
    return ShareSwitch::Sent;
}

// Example: sharing is off, 3 members share and the user switches on. Accepted or unanswered, the
// count becomes 4 and the confirmed flag is on; refused, the count stays 3 and the record's flag
// returns to off.
void TeamLoadLogic::shareAnswered(bool requested, qint32 code, const QString &message)
{
    setBusy(false);
    TeamBusinessHandler &handler = m_services.teams;
    const bool accepted = code == TeamReplyCode::kDone || code == TeamReplyCode::kSettingUploaded;
    if (accepted || teamLoadUnanswered(code)) {
        // Compares with the confirmed flag, not the record's, which already holds the request. If
        // the two agree, the count has nothing to move and only the record is saved.
        if (requested != m_isShareLocation)
            applyShareChange(requested);
        else if (const auto contacts = ContactMananger::manager())
            contacts->saveTeamInfo(m_team);
        if (accepted) {
            // Acceptance also clears an entry left by an earlier unanswered change, so the retry
            // list does not send an outdated state.
            handler.removeShareStatusChangedTeamId(m_team->teamID);
        } else {
            handler.addShareStatusChangedTeamId(m_team->teamID);
            showMessage(text("共享位置设置未能同步到服务器，将在连接后重试"));
        }
    } else {
        // Refused: the confirmed state comes back; nothing waits for a retry.
        personalSetting().isShareLocation = m_isShareLocation;
        if (const auto contacts = ContactMananger::manager())
            contacts->saveTeamInfo(m_team);
        showMessage(message.isEmpty() ? text("网络异常") : message);
    }
    // The upload's switch and periods follow the stored share flags after every answer.
    handler.recomputeLocationShare();
    // teamRecordUpdated skips a note that carries m_team itself, so this view's hooks are called
    // directly below.
    m_services.center.post(TeamInfoChangedNote{m_team});
    headerChanged();
    changed();
}

void TeamLoadLogic::applyShareChange(bool on)
{
    personalSetting().isShareLocation = on;
    // Moves by one and stops at zero: 3 becomes 4 or 2, while switching off at 0 stays 0.
    m_team->shareLocationMemberNum = std::max(0, m_team->shareLocationMemberNum + (on ? 1 : -1));
    m_services.teams.setTeamSharesPosition(m_team->teamID, on);
    m_isShareLocation = on;
    // Without a contacts store the change still holds in memory and in the business handler; only
    // the saving is left out.
    const auto contacts = ContactMananger::manager();
    if (!contacts)
        return;
    contacts->saveTeamInfo(m_team);
    // A setting may carry user id 0; the logged-in account then stands in, so that the user's own
    // member entry is the one updated.
    const qint64 uid = personalSetting().userId != 0 ? personalSetting().userId : AccountManager::loggedInUid();
    if (const KorvaIMMemberInfoPtr member = contacts->memberInfoOfID(uid, m_team->teamID, 0)) {
        member->sharePosition = on;
        contacts->saveMember(member, m_team->teamID, 0);
    }
}

// Copies fields into the existing record instead of swapping the pointer, so whoever holds team()
// keeps seeing current data. The same object needs no copy.
void TeamLoadLogic::teamRecordUpdated(const KorvaIMTeamInfoPtr &record)
{
    if (!record || record->teamID != m_team->teamID || record == m_team)
        return;
    // A change in flight keeps the requested flag and the answer sets the confirmed one; any
    // other change (made on another screen) is taken as the confirmed state, so that the
    // share count moves only once.
    if (!m_changing && record->personalSetting) {
        personalSetting().isShareLocation = record->personalSetting->isShareLocation;
        m_isShareLocation = record->personalSetting->isShareLocation;
    }
    m_team->teamName = record->teamName;
    m_team->memberCount = record->memberCount;
    m_team->shareLocationMemberNum = record->shareLocationMemberNum;
    m_team->creater = record->creater;
    m_team->locationShareTimePeriod = record->locationShareTimePeriod;
    m_team->locationShareDistancePeriod = record->locationShareDistancePeriod;
    headerChanged();
    changed();
}

// ---- hooks

void TeamLoadLogic::setBusy(bool busy)
{
    // Changed before the hook runs, so a view that asks isSharePending from inside it gets the new
    // state.
    m_changing = busy;
    if (m_hooks.loading)
        m_hooks.loading(busy);
}

void TeamLoadLogic::changed() const
{
    // The hooks are empty before setHooks and after detach, and calling an empty std::function
    // would throw.
    if (m_hooks.changed)
        m_hooks.changed();
}

void TeamLoadLogic::headerChanged() const
{
    if (m_hooks.headerChanged)
        m_hooks.headerChanged();
}

void TeamLoadLogic::showMessage(const QString &text) const
{
    if (m_hooks.message && !text.isEmpty())
        m_hooks.message(text);
}
