/*
 * Keeps the user's team state in memory behind m_mutex, mirrors the parts that must survive a
 * restart in the user defaults, and passes work on maps, location and requests to an optional
 * engine. The constructor takes the engine from the factory installed at that moment; without one
 * the forwarding methods do nothing, while the state methods still work. Neither the engine nor
 * the notification centre is called with m_mutex held, so both may call back into the getters.
 * Settings waiting for the server are read from the defaults on each use, not cached. The last
 * part turns eight differently shaped team notes into one TeamBusinessChange for observers.
 */
#include "Messaging/Services/Teams/TeamBusinessHandler.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QMutex>

namespace {
const QString kLoadingTeamIdKey = QStringLiteral("loadingTeamId");
// The two prefixes are completed with the user's id, so user 42 has the list
// "shareStatusChangedTeamIds42" and accounts on one device keep separate lists. The loaded team's
// key above has no such suffix and is shared by them.
const QString kShareStatusChangedPrefix = QStringLiteral("shareStatusChangedTeamIds");
const QString kMsgNoAwakeChangedPrefix = QStringLiteral("msgNoAwakeSettingChangedTeamIds");
// Module U, operation 3: the loaded team's member positions sent back to the server.
constexpr quint16 kTransmitMemberPosCommand = 0x0355;
// Compared with an age in whole hours: 3599 seconds count as 0 and pass, 3600 count as 1 and are
// dropped.
constexpr qint64 kRelayMaxAgeHours = 1;

struct TeamEngineRegistry
{
    QMutex mutex;
    TeamBusinessHandler::EngineFactory factory;
};
// The registry is a local static, made at the first call, so a factory can be installed however
// early in start-up.
TeamEngineRegistry &teamEngineRegistry()
{
    static TeamEngineRegistry registry;
    return registry;
}

// Creation needs a mutex outside the handler, because m_mutex is a member of the very object being
// made.
QMutex &teamHandlerCreationMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

TeamBusinessHandler &TeamBusinessHandler::sharedInstance()
{
    // The engine's first uses may come from two threads at once (the dispatcher's worker
    // and the main thread); one of them makes it.
    if (platform::Shared<TeamBusinessHandler>::exists())
        return platform::Shared<TeamBusinessHandler>::instance();
    // A thread that waited here while another made the handler then gets that same one from
    // instance().
    QMutexLocker lock(&teamHandlerCreationMutex());
    return platform::Shared<TeamBusinessHandler>::instance();
}

// Call this before the first sharedInstance(): a handler that already exists keeps the engine it
// was made with, or none.
void TeamBusinessHandler::installEngineFactory(EngineFactory factory)
{
    TeamEngineRegistry &registry = teamEngineRegistry();
    QMutexLocker lock(&registry.mutex);
    registry.factory = std::move(factory);
}

// Only the loaded team is known after construction. The shared and muted lists are empty and the
// upload is off until their setters are called.
TeamBusinessHandler::TeamBusinessHandler()
    : m_loadingTeamId(storedLoadingTeamId())
{
    // The factory is copied out under the registry's lock and run after its release, so making an
    // engine cannot block on that lock, even if it installs another factory.
    EngineFactory factory;
    {
        TeamEngineRegistry &registry = teamEngineRegistry();
        QMutexLocker lock(&registry.mutex);
        factory = registry.factory;
    }
    // The factory receives the handler while its constructor is still running. m_engine stays null
    // until the factory returns, so a forwarding method called from inside it has no effect.
    if (factory)
        m_engine = factory(*this);
}

TeamBusinessHandler::~TeamBusinessHandler() = default;

qint64 TeamBusinessHandler::storedLoadingTeamId()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kLoadingTeamIdKey);
    if (!stored.isValid())
        return 0;
    // Text that is not a number converts to 0, the same as no loaded team. A stored -1 becomes
    // TemporaryTeamId, the largest qint64, so the rest of the code compares with one value only.
    const qint64 value = stored.toLongLong();
    return value == -1 ? TemporaryTeamId : value;
}

// ---- start-up and the server

void TeamBusinessHandler::prepareForHandle()
{
    if (m_engine)
        m_engine->prepareForHandle();
}

void TeamBusinessHandler::setupTeamData()
{
    if (m_engine)
        m_engine->setupTeamData();
}

void TeamBusinessHandler::updateMyTeamData()
{
    if (m_engine)
        m_engine->updateMyTeamData();
}

void TeamBusinessHandler::getMemberFromTeam(qint64 teamId)
{
    if (m_engine)
        m_engine->getMemberFromTeam(teamId);
}

void TeamBusinessHandler::informServerMyLoadingTeam(qint64 teamId)
{
    if (m_engine)
        m_engine->informServerMyLoadingTeam(teamId);
}

void TeamBusinessHandler::checkShareStatusChangedTeam()
{
    if (m_engine)
        m_engine->checkShareStatusChangedTeam();
}

void TeamBusinessHandler::checkMsgNoAwakeSettingChangedTeam()
{
    if (m_engine)
        m_engine->checkMsgNoAwakeSettingChangedTeam();
}

// ---- the loaded team

qint64 TeamBusinessHandler::loadingTeamId() const
{
    QMutexLocker lock(&m_mutex);
    return m_loadingTeamId;
}

// The order matters: the old team's items leave the map while its id is still the loaded one, then
// the new id is stored, and only then do observers and the engine hear of it, so loadingTeamId()
// already gives them the new team. Passing the current id again is not filtered out; it runs every
// step with old and new equal.
void TeamBusinessHandler::setLoadingTeamId(qint64 teamId)
{
    const qint64 old = loadingTeamId();
    // Zero means no team was loaded, so there is nothing to take down. The temporary team has a
    // positive id and passes this test like a real one.
    if (m_engine && old > 0)
        m_engine->unloadTeamTrackAndPointOnMap(old);
    storeLoadingTeamId(teamId);
    platform::NotificationCenter::defaultCenter().post(LoadingTeamChangeNote{teamId});
    if (m_engine)
        m_engine->loadingTeamDidChange(old, teamId);
}

void TeamBusinessHandler::storeLoadingTeamId(qint64 teamId)
{
    {
        // The lock covers the member only. Writing the defaults comes after its release, so
        // readers on other threads do not wait for synchronize().
        QMutexLocker lock(&m_mutex);
        m_loadingTeamId = teamId;
    }
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(teamId, kLoadingTeamIdKey);
    defaults.synchronize();
}

void TeamBusinessHandler::restoreLoadingTeamId(qint64 teamId)
{
    QMutexLocker lock(&m_mutex);
    m_loadingTeamId = teamId;
}

// ---- shared and muted teams

QList<qint64> TeamBusinessHandler::sharePosTeamIds() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharePosTeamIds;
}

void TeamBusinessHandler::setSharePosTeamIds(const QList<qint64> &ids)
{
    QMutexLocker lock(&m_mutex);
    m_sharePosTeamIds = ids;
}

void TeamBusinessHandler::setTeamSharesPosition(qint64 teamId, bool shares)
{
    QMutexLocker lock(&m_mutex);
    // Removal takes out every copy, since setSharePosTeamIds accepts a list as it is, duplicates
    // included. Adding an id already present changes neither the list nor its order.
    if (!shares)
        m_sharePosTeamIds.removeAll(teamId);
    else if (!m_sharePosTeamIds.contains(teamId))
        m_sharePosTeamIds.append(teamId);
}

int TeamBusinessHandler::sharedRealTeamCount() const
{
    QMutexLocker lock(&m_mutex);
    // With the ids 7, 9 and TemporaryTeamId the result is 3 - 1 = 2.
    return int(m_sharePosTeamIds.size() - m_sharePosTeamIds.count(TemporaryTeamId));
}

QList<qint64> TeamBusinessHandler::msgNoAwakeTeamIds() const
{
    QMutexLocker lock(&m_mutex);
    return m_msgNoAwakeTeamIds;
}

void TeamBusinessHandler::setMsgNoAwakeTeamIds(const QList<qint64> &ids)
{
    QMutexLocker lock(&m_mutex);
    m_msgNoAwakeTeamIds = ids;
}

bool TeamBusinessHandler::isMsgNoAwakeTeam(qint64 teamId) const
{
    QMutexLocker lock(&m_mutex);
    return m_msgNoAwakeTeamIds.contains(teamId);
}

void TeamBusinessHandler::msgNoAwakeSettingChangeWithTeamId(qint64 teamId, bool isMsgNoAwake)
{
    QMutexLocker lock(&m_mutex);
    // Removing first keeps a repeated "on" from adding a second entry, but moves the id to the
    // end: 3, 5, 8 with team 5 switched on again becomes 3, 8, 5.
    m_msgNoAwakeTeamIds.removeOne(teamId);
    if (isMsgNoAwake)
        m_msgNoAwakeTeamIds.append(teamId);
}

void TeamBusinessHandler::recomputeLocationShare()
{
    if (m_engine)
        m_engine->recomputeLocationShare();
}

// ---- settings waiting for the server

QList<qint64> TeamBusinessHandler::storedList(const QString &prefix) const
{
    const qint64 uid = MessagingAccount::myUid();
    const QVariantList stored =
        platform::UserDefaults::standardUserDefaults().arrayForKey(prefix + QString::number(uid));
    QList<qint64> ids;
    for (const QVariant &value : stored)
        ids.append(value.toLongLong());
    return ids;
}

// Replaces the current user's whole list. Like storedList it relies on the caller holding m_mutex.
void TeamBusinessHandler::saveList(const QString &prefix, const QList<qint64> &ids)
{
    QVariantList stored;
    for (qint64 id : ids)
        stored.append(id);
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(stored, prefix + QString::number(MessagingAccount::myUid()));
    defaults.synchronize();
}

void TeamBusinessHandler::addToStoredList(const QString &prefix, qint64 teamId)
{
    // Held over reading, changing and saving together; otherwise two threads adding different
    // teams could each save a list lacking the other's.
    QMutexLocker lock(&m_mutex);
    QList<qint64> ids = storedList(prefix);
    if (ids.contains(teamId))
        return;
    ids.append(teamId);
    saveList(prefix, ids);
}

void TeamBusinessHandler::removeFromStoredList(const QString &prefix, qint64 teamId)
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> ids = storedList(prefix);
    // The defaults are written only if the id was really there. Removing the last id saves an
    // empty list.
    if (ids.removeAll(teamId) > 0)
        saveList(prefix, ids);
}

void TeamBusinessHandler::addShareStatusChangedTeamId(qint64 teamId) { addToStoredList(kShareStatusChangedPrefix, teamId); }

void TeamBusinessHandler::addMsgNoAwakeSettingChangedWaitForUploadTeamId(qint64 teamId)
{
    addToStoredList(kMsgNoAwakeChangedPrefix, teamId);
}

QList<qint64> TeamBusinessHandler::shareStatusChangedTeamIds() const
{
    QMutexLocker lock(&m_mutex);
    return storedList(kShareStatusChangedPrefix);
}

QList<qint64> TeamBusinessHandler::msgNoAwakeSettingChangedTeamIds() const
{
    QMutexLocker lock(&m_mutex);
    return storedList(kMsgNoAwakeChangedPrefix);
}

void TeamBusinessHandler::removeShareStatusChangedTeamId(qint64 teamId)
{
    removeFromStoredList(kShareStatusChangedPrefix, teamId);
}

void TeamBusinessHandler::removeMsgNoAwakeSettingChangedTeamId(qint64 teamId)
{
    removeFromStoredList(kMsgNoAwakeChangedPrefix, teamId);
}

bool TeamBusinessHandler::isShareStatusChangePending(qint64 teamId) const
{
    // The getter locks m_mutex itself, so this must not be called with the lock already held.
    return shareStatusChangedTeamIds().contains(teamId);
}

bool TeamBusinessHandler::isMsgNoAwakeChangePending(qint64 teamId) const
{
    return msgNoAwakeSettingChangedTeamIds().contains(teamId);
}

// ---- own position upload and the relay

bool TeamBusinessHandler::isUploadMyLoction() const
{
    QMutexLocker lock(&m_mutex);
    return m_isUploadMyLoction;
}

void TeamBusinessHandler::setIsUploadMyLoction(bool upload)
{
    // The engine is told before the flag changes and outside the lock, so isUploadMyLoction()
    // still returns the former value during that call. It is told each time true is passed, even
    // when the upload is already on; switching off changes the flag only.
    if (upload && m_engine)
        m_engine->uploadIsSwitchedOn();
    QMutexLocker lock(&m_mutex);
    m_isUploadMyLoction = upload;
}

quint32 TeamBusinessHandler::shareTime() const
{
    QMutexLocker lock(&m_mutex);
    return m_shareTime;
}

void TeamBusinessHandler::setShareTime(quint32 ticks)
{
    QMutexLocker lock(&m_mutex);
    // Zero stands for "no period given" and becomes 5 ticks; other values, kNoSharePeriod
    // included, are stored unchanged.
    m_shareTime = ticks == 0 ? kDefaultShareTime : ticks;
}

quint32 TeamBusinessHandler::shareDistance() const
{
    QMutexLocker lock(&m_mutex);
    return m_shareDistance;
}

void TeamBusinessHandler::setShareDistance(quint32 metres)
{
    QMutexLocker lock(&m_mutex);
    // The same rule as for the time: 0 becomes 20 metres.
    m_shareDistance = metres == 0 ? kDefaultShareDistance : metres;
}

void TeamBusinessHandler::uploadMyLocation()
{
    if (m_engine)
        m_engine->uploadMyLocation();
}

// Walks the loaded team's stored members and looks up each one's last known position. No loaded
// team, no contact store or no member list gives an empty result, which transmitMemberPos takes as
// nothing to send.
QList<KorvaIMUserPosInfo> TeamBusinessHandler::getLoadingTeamMemberPos() const
{
    const qint64 teamId = loadingTeamId();
    if (teamId == 0)
        return {};
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return {};
    const auto members = contacts->membersForParentId(teamId, 0);
    if (!members)
        return {};
    const qint64 me = MessagingAccount::myUid();
    // Read once, so all members' ages are measured against the same moment.
    const QDateTime now = platform::Clock::now();
    QList<KorvaIMUserPosInfo> positions;
    for (const KorvaIMMemberInfoPtr &member : *members) {
        // A member who does not share must not be relayed, and the user's own position does not
        // belong in a relay of others.
        if (!member || !member->sharePosition || member->uid == me)
            continue;
        std::optional<KorvaIMUserPosInfo> position = contacts->userPosInfoWithUserId(member->uid);
        if (!position)
            continue;
        // Whole hours, cut toward zero: a position stamped in the future is kept.
        const qint64 ageHours = position->timeStamp.secsTo(now) / 3600;
        // A position 5400 seconds old gives 5400 / 3600 = 1 and is left out.
        if (ageHours >= kRelayMaxAgeHours)
            continue;
        // The card name set for this team goes before the general nickname, so receivers see the
        // member as the team does.
        position->nickName = member->memberCard.isEmpty() ? member->nickName : member->memberCard;
        positions.append(*position);
    }
    return positions;
}

// Sends the positions in one packet and ignores the server's answer; a failed relay is not
// repeated here.
void TeamBusinessHandler::transmitMemberPos()
{
    const QList<KorvaIMUserPosInfo> positions = getLoadingTeamMemberPos();
    if (positions.isEmpty())
        return;
    KorvaneIMPackageData data;
    // The count goes first, followed by the records in list order, so it must match the number of
    // records added below.
    data.addShortData(qint16(positions.size()));
    for (const KorvaIMUserPosInfo &position : positions)
        data.addRawData(position.makeData());
    // Relayed positions go out as the relay command only, never as the own position.
    KorvaneIMSocketHandle::defaultHandler().sendData(data.data(), kTransmitMemberPosCommand,
                                                     [](qint32, const QString &, const QByteArray &) {});
}

// ---- leader commands

void TeamBusinessHandler::loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items)
{
    if (m_engine)
        m_engine->loadTeamLeaderCommandData(items);
}

void TeamBusinessHandler::unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items)
{
    if (m_engine)
        m_engine->unloadTeamLeaderCommandDatas(items);
}

void TeamBusinessHandler::loadTeamTrackAndPointOnMap(qint64 teamId)
{
    if (m_engine)
        m_engine->loadTeamTrackAndPointOnMap(teamId);
}

void TeamBusinessHandler::unloadTeamTrackAndPointOnMap(qint64 teamId)
{
    if (m_engine)
        m_engine->unloadTeamTrackAndPointOnMap(teamId);
}

void TeamBusinessHandler::updateTeamLeaderCommandDataById(qint64 teamId)
{
    if (m_engine)
        m_engine->updateTeamLeaderCommandDataById(teamId);
}

void TeamBusinessHandler::checkTeamleaderOrderExpired()
{
    if (m_engine)
        m_engine->checkTeamleaderOrderExpired();
}

// ---- observers

const QStringList &TeamBusinessHandler::businessNotificationNames()
{
    // addBusinessObserver clears earlier registrations by this list. A note observed there but
    // absent here would run its action twice after a second registration by the same owner.
    static const QStringList names{kTeamInfoChangedNote, kTeamMemberJoinedNote,
                                   kTeamDismissedNote,   kTeamBeenReomvedFromTeamNote,
                                   kTeamMemberQuitNote,  kTeamMemberPersonalSettingChangeNote,
                                   kJoinedToNewTeamNote, kQuitFromTeamNote};
    return names;
}

namespace {
// A team change as a business observer hears it; the id also when the record is not stored.
template <class Note>
TeamBusinessChange teamChangeOf(const Note &note)
{
    // The record's id is the fallback, 0 when there is no record.
    qint64 teamId = note.team ? note.team->teamID : 0;
    // Checked at compile time, as some notes, such as QuitFromTeamNote, have no teamId. Where it
    // exists and is not 0 it wins: a note without a record but with teamId 12 still reports 12.
    if constexpr (requires { note.teamId; })
        teamId = note.teamId != 0 ? note.teamId : teamId;
    return {Note::name(), note.team, teamId};
}
} // namespace

void TeamBusinessHandler::addBusinessObserver(QObject *owner, std::function<void(const TeamBusinessChange &)> action)
{
    // A null owner or an empty action leaves an earlier registration untouched.
    if (!owner || !action)
        return;
    auto &center = platform::NotificationCenter::defaultCenter();
    // All old registrations go before any new one is made; removing by name later would take out
    // the new ones too.
    for (const QString &name : businessNotificationNames())
        center.removeObserver(owner, name);
    // Each lambda keeps its own copy of action, so the caller's function object may go away after
    // this call, but whatever it refers to must live as long as the observation.
    center.observe<TeamInfoChangedNote>(owner, [action](const TeamInfoChangedNote &n) { action(teamChangeOf(n)); });
    center.observe<TeamMemberJoinedNote>(owner, [action](const TeamMemberJoinedNote &n) { action(teamChangeOf(n)); });
    center.observe<TeamDismissedNote>(owner, [action](const TeamDismissedNote &n) { action(teamChangeOf(n)); });
    center.observe<TeamBeenReomvedFromTeamNote>(owner,
                                                [action](const TeamBeenReomvedFromTeamNote &n) { action(teamChangeOf(n)); });
    center.observe<TeamMemberQuitNote>(owner, [action](const TeamMemberQuitNote &n) { action(teamChangeOf(n)); });
    center.observe<TeamMemberPersonalSettingChangeNote>(
        owner, [action](const TeamMemberPersonalSettingChangeNote &n) { action(teamChangeOf(n)); });
    center.observe<JoinedToNewTeamNote>(owner, [action](const JoinedToNewTeamNote &n) { action(teamChangeOf(n)); });
    center.observe<QuitFromTeamNote>(owner, [action](const QuitFromTeamNote &n) { action(teamChangeOf(n)); });
}
