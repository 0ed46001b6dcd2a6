/*
 * Turns a team's published leader commands into tracks and points on the shared map layers and
 * takes them off again. Commands arrive as chat messages, fetched lists or cancellations; the
 * team's stored list is updated first, and the map follows only when that team is the loaded one.
 * Items the local stores lack are requested, and their answers come back later through callbacks
 * that look up the current state again. Requests waiting for an answer are remembered in members
 * that the main thread works on, so entry points that may be called elsewhere first hop there.
 */
#include "Teams/Services/Service/TeamLeaderCommandMap.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTeamCommands, "pendari.teams.commands")

using platform::Dispatch;

namespace {

// The item type decides how an item reaches the map: tracks and interest points are looked up in
// the local stores by dataId, while the third kind carries its own name and coordinates and needs
// no lookup.
constexpr quint64 kTrackItem = 1;
constexpr quint64 kInterestPointItem = 2;
constexpr quint64 kPointItem = 3;
constexpr quint16 kLeaderCommandMessageType = 6;
// A track fetched for the map is stored as a downloaded, backed-up track, as the download
// queue stores it.
constexpr qint8 kSourceDownloaded = 3;
constexpr qint8 kBackedUp = 2;

// Tells the commands of every leader-command message the dispatcher receives.
class LeaderCommandMessageObserver : public MessageHandleDelegate
{
public:
    // The observer is handed out as a shared pointer and may outlive the map, to which it holds
    // only a plain reference. The token tells whether that reference can still be used.
    explicit LeaderCommandMessageObserver(TeamLeaderCommandMap &map, std::weak_ptr<bool> alive)
        : m_map(map)
        , m_alive(std::move(alive))
    {
    }
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        // Locking fails once the token is gone, and its value turns false when the map is
        // destroyed; in both cases the message is ignored.
        if (const auto living = m_alive.lock(); living && *living)
            m_map.leaderCommandMessageReceived(message);
    }

private:
    TeamLeaderCommandMap &m_map;
    std::weak_ptr<bool> m_alive;
};

} // namespace

TeamLeaderCommandMap::TeamLeaderCommandMap(TeamBusinessService &service)
    : m_service(service)
{
}

TeamLeaderCommandMap::~TeamLeaderCommandMap() = default;

// Converts the item's end time from milliseconds to a UTC date in whole seconds; the division
// drops the rest. An endTime of 1500999 gives 1500 seconds, which is 00:25:00 UTC on 1 January
// 1970.
QDateTime TeamLeaderCommandMap::expireDate(const TeamLeaderCommandData &item)
{
    return QDateTime::fromSecsSinceEpoch(item.endTime / 1000, QTimeZone::utc());
}

// Created on first use, with this map as the receiver of its answers, so a map that never misses
// an interest point never builds one.
InterestPointAssistObject &TeamLeaderCommandMap::pointAssistObject()
{
    if (!m_pointAssistObject)
        m_pointAssistObject = std::make_unique<InterestPointAssistObject>(this);
    return *m_pointAssistObject;
}

std::shared_ptr<MessageHandleDelegate> TeamLeaderCommandMap::makeMessageObserver()
{
    auto alive = std::make_shared<bool>(true);
    // The connection's lambda keeps the only lasting strong reference to the token, since the
    // observer takes a weak one. The token therefore ends with this object.
    connect(this, &QObject::destroyed, [alive] { *alive = false; });
    return std::make_shared<LeaderCommandMessageObserver>(*this, alive);
}

// Puts the unexpired items on the map. Stored tracks and plain points appear during the call;
// tracks that must be downloaded and interest points that must be fetched appear later, from
// downloadTrack and getInterestPointDetailWithIdsFinished.
void TeamLeaderCommandMap::loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items)
{
    if (items.isEmpty())
        return;
    if (!Dispatch::isMainThread()) {
        // The map may be gone by the time the main thread runs the task, so the task holds a
        // guarded pointer and its own copy of the items.
        QPointer<TeamLeaderCommandMap> self(this);
        Dispatch::runOnMain([self, items] {
            if (self)
                self->loadTeamLeaderCommandData(items);
        });
        return;
    }
    const QDateTime now = platform::Clock::now();
    const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
    KDInterestedPointManager &points = KDInterestedPointManager::sharedManager();
    InterestPointList shown;
    QList<qint64> missing;
    for (const TeamLeaderCommandData &item : items) {
        const QDateTime expiry = expireDate(item);
        // An item that ends exactly now counts as expired, the same boundary that
        // checkTeamleaderOrderExpired uses.
        if (expiry <= now)
            continue;
        // A track already in the store is shown whatever its size; the size limit matters only
        // when it would have to be downloaded.
        if (item.type == kTrackItem) {
            const KorvaTrackInfoPtr track =
                tracks ? tracks->trackInfoByTrackOrSportID(item.dataId, KorvaTrackInfo::StoreMarkTrack) : nullptr;
            if (track)
                KRMapViewData::addTracksToCommonOverlays({track}, expiry);
            else if (item.size <= kLargestMapTrackBytes)
                downloadTrack(item.dataId, expiry);
        } else if (item.type == kInterestPointItem) {
            const InterestPointDataPtr point = points.getInterestPointWithRemoteId(item.dataId);
            if (!point) {
                // Unknown points are collected, so that one request after the loop asks for all of
                // them. With points 7 and 9 missing, a single request carries both ids.
                missing.append(item.dataId);
                continue;
            }
            // A point without a positive local id is put in the store first, because unloading
            // removes interest points by that id and skips those below 1. If storing fails, the
            // point is still shown.
            if (point->interestPointID() < 1 && !points.addInterestPoint(point))
                qCWarning(lcTeamCommands) << "a published interest point could not be stored";
            point->setExpireDate(expiry);
            shown.append(point);
        } else if (item.type == kPointItem) {
            const InterestPointDataPtr point = InterestPointData::create();
            point->setInterestPointID(item.dataId != 0 ? item.dataId : item.tempId);
            point->setName(item.name);
            point->setCoordinate(double(item.lat), double(item.lng));
            point->setExpireDate(expiry);
            shown.append(point);
        }
    }
    if (!shown.isEmpty())
        KRMapViewData::addInterestPointsToCommonAnnotations(shown);
    if (!missing.isEmpty())
        pointAssistObject().getInterestPointDetailWithIds(missing);
}

// Downloads a published track, stores it and shows it if it is still wanted when the download
// ends. The caller has already found that the track is not in the store.
void TeamLeaderCommandMap::downloadTrack(qint64 trackId, const QDateTime &expiry)
{
    // Loading the same items again while the download runs must not start a second one; the id
    // stays in the set until the callback removes it.
    if (m_downloadingTracks.contains(trackId))
        return;
    m_downloadingTracks.insert(trackId);
    // The generation is captured at the start so that the callback can tell whether a team was
    // unloaded in between. A download begun at generation 4 finds 5 after an unload, and its track
    // is then stored but not shown.
    const quint64 generation = m_mapGeneration;
    QPointer<TeamLeaderCommandMap> self(this);
    TrackDownloadManager::loadTrackDataWithTrackID(trackId, {}, [self, trackId, expiry, generation](const KorvaTrackDataPtr &data,
                                                                                                   const QString &message) {
        if (!self)
            return;
        // Removed before any of the checks below, so a failed download does not block a later
        // attempt for the same track.
        self->m_downloadingTracks.remove(trackId);
        // A non-empty message counts as failure even when data came with it.
        if (!data || !data->trackInfo() || !message.isEmpty()) {
            qCInfo(lcTeamCommands) << "a published track was not downloaded";
            return;
        }
        const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
        if (!tracks)
            return;
        // Stored once: a copy that arrived meanwhile by another way is the one shown.
        KorvaTrackInfoPtr track = tracks->trackInfoByTrackOrSportID(trackId, KorvaTrackInfo::StoreMarkTrack);
        if (!track) {
            const KorvaTrackInfoPtr info = data->trackInfo();
            info->setSourceType(kSourceDownloaded);
            info->setTrackBackUpMarkStatus(kBackedUp);
            // A download that came without an id gets the requested one, so that later lookups by
            // the published dataId find the stored track.
            if (info->trackId() == 0)
                info->setTrackId(trackId);
            info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
            // A track that cannot be stored is not shown either: unloading finds tracks through
            // the store and could not take it off the map again.
            if (!tracks->saveTrackData(data)) {
                qCWarning(lcTeamCommands) << "a published track could not be stored";
                return;
            }
            track = info;
        }
        // Both conditions are checked at the end of the download, since the team may have been
        // unloaded or the command may have run out while the data was on its way.
        if (generation == self->m_mapGeneration && expiry > platform::Clock::now())
            KRMapViewData::addTracksToCommonOverlays({track}, expiry);
    });
}

// Receives the interest points that loadTeamLeaderCommandData found missing. Each gets its expiry
// from the matching command of the loaded team, and all are then added to the map in one batch. A
// failed or empty answer leaves the map unchanged.
void TeamLeaderCommandMap::getInterestPointDetailWithIdsFinished(InterestPointAssistObject &,
                                                                 const std::optional<InterestPointList> &points,
                                                                 const NetworkAssistResponse &response)
{
    if (!response.isSuccess() || !points || points->isEmpty())
        return;
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    // Shown either way; only stored points keep their expiry in the store.
    const bool stored = store.addInterestPoints(*points);
    if (!stored)
        qCWarning(lcTeamCommands) << "published interest points could not be stored";
    QList<TeamLeaderCommandData> items;
    const qint64 loaded = m_service.handler().loadingTeamId();
    if (const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager()) {
        if (const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(loaded))
            items = team->leaderCommandData.value_or(QList<TeamLeaderCommandData>());
    }
    // The server's points carry no command expiry, so it is taken from the first interest-point
    // item whose dataId equals the point's upLoadId. Type and id must both match, because a track
    // could have the same number.
    for (const InterestPointDataPtr &point : *points) {
        for (const TeamLeaderCommandData &item : std::as_const(items)) {
            if (item.type == kInterestPointItem && item.dataId == point->upLoadId()) {
                point->setExpireDate(expireDate(item));
                break;
            }
        }
        if (stored && !store.updateInterestPointData(point))
            qCWarning(lcTeamCommands) << "the expiry of a published interest point could not be stored";
    }
    KRMapViewData::addInterestPointsToCommonAnnotations(*points);
}

// Takes the items off the map without touching the team's list or the stored tracks and points.
// Expired items are not skipped here, so they can be removed as well.
void TeamLeaderCommandMap::unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items)
{
    if (items.isEmpty())
        return;
    if (!Dispatch::isMainThread()) {
        QPointer<TeamLeaderCommandMap> self(this);
        Dispatch::runOnMain([self, items] {
            if (self)
                self->unloadTeamLeaderCommandDatas(items);
        });
        return;
    }
    const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
    KDInterestedPointManager &points = KDInterestedPointManager::sharedManager();
    QStringList trackStoreIds;
    QList<qint64> pointIds;
    for (const TeamLeaderCommandData &item : items) {
        if (item.type == kTrackItem) {
            const KorvaTrackInfoPtr track =
                tracks ? tracks->trackInfoByTrackOrSportID(item.dataId, KorvaTrackInfo::StoreMarkTrack) : nullptr;
            // The map removes tracks by their store id, while commands name them by server id, so
            // each track is translated through the store. One that is not stored has nothing to
            // translate and is passed over.
            if (track && !track->storeID().isEmpty())
                trackStoreIds.append(track->storeID());
        } else if (item.type == kInterestPointItem) {
            const InterestPointDataPtr point = points.getInterestPointWithRemoteId(item.dataId);
            if (point && point->interestPointID() > 0)
                pointIds.append(point->interestPointID());
        } else if (item.type == kPointItem) {
            pointIds.append(item.tempId);
        }
    }
    if (!trackStoreIds.isEmpty())
        KRMapViewData::removeTracksFromCommonOverlaysByCreateId(trackStoreIds);
    if (!pointIds.isEmpty())
        KRMapViewData::removeInterestPointsFromCommonAnnotationsWithIds(pointIds);
}

// Shows what the team's stored list holds, without asking the server. A team that is not stored,
// or that has no list yet, changes nothing.
void TeamLeaderCommandMap::loadTeamTrackAndPointOnMap(qint64 teamId)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    if (team && team->leaderCommandData)
        loadTeamLeaderCommandData(*team->leaderCommandData);
}

void TeamLeaderCommandMap::unloadTeamTrackAndPointOnMap(qint64 teamId)
{
    // Advanced before the team is looked up, so running downloads are cut off from the map even
    // when the team is no longer stored.
    ++m_mapGeneration;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    if (team && team->leaderCommandData)
        unloadTeamLeaderCommandDatas(*team->leaderCommandData);
}

// Replaces the team's list with the server's answer, saves and announces it, then brings the map
// in line if the team is loaded. The old list is copied beforehand because the comparison needs it
// after the replacement.
void TeamLeaderCommandMap::leaderCommandsFetched(qint64 teamId, const QList<TeamLeaderCommandData> &items)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    if (!team)
        return; // an answer for a team that is not stored is dropped
    const QList<TeamLeaderCommandData> before = team->leaderCommandData.value_or(QList<TeamLeaderCommandData>());
    team->leaderCommandData = items;
    contacts->saveTeamInfo(team);
    platform::NotificationCenter::defaultCenter().post(TeamInfoChangedNote{team});
    if (teamId != m_service.handler().loadingTeamId())
        return;
    // Items the server no longer has were cancelled while nobody listened.
    QList<TeamLeaderCommandData> gone;
    // Finds the items that were in the old list and are not in the answer. With A and B before and
    // B and C now, A is taken off the map, then B and C are loaded.
    for (const TeamLeaderCommandData &old : before) {
        const bool kept = std::any_of(items.begin(), items.end(),
                                      [&old](const TeamLeaderCommandData &item) { return item.isSameWithAnother(old); });
        if (!kept)
            gone.append(old);
    }
    // Removal comes before loading, so if a removed item and a new one refer to the same track or
    // point, it ends up on the map.
    unloadTeamLeaderCommandDatas(gone);
    loadTeamLeaderCommandData(items);
}

// Removes the cancelled items from the team and, if it is loaded, from the map. The notice is only
// built and returned; delivering it is left to the caller. An empty list gives null, so callers
// must check the result.
KorvaIMMessagePtr TeamLeaderCommandMap::leaderCommandsCancelled(qint64 teamId, const QList<TeamLeaderCommandData> &items)
{
    if (items.isEmpty())
        return nullptr;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (contacts) {
        if (const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId); team && !contacts->deleteTeamCommandDatas(items, team))
            qCWarning(lcTeamCommands) << "cancelled commands could not be removed from the store";
    }
    if (teamId == m_service.handler().loadingTeamId())
        unloadTeamLeaderCommandDatas(items);
    // The first item alone selects the wording, and only the wording for points states a number:
    // three cancelled points put 3 in place of the marker.
    const QString text = items.first().type == kTrackItem
                             ? KRLocalizedString(QStringLiteral("队长取消了队伍轨迹的加载"))
                             : KRLocalizedString(QStringLiteral("队长取消了%lu个队伍标注点的加载"))
                                   .replace(QStringLiteral("%lu"), QString::number(items.size()));
    return KorvaIMMessage::initWithTeamSystemMessage(text, teamId);
}

bool TeamLeaderCommandMap::isSentByLeader(const KorvaIMMessage &message, const KorvaIMTeamInfo &team)
{
    return message.isSentByLeaderOf(team);
}

// Filters for leader commands sent to a team, then decides by the team's known leader. If the
// leader is known, the message is taken or dropped at once; otherwise it waits in m_awaitingTeam
// until the team's record arrives.
void TeamLeaderCommandMap::leaderCommandMessageReceived(const KorvaIMMessagePtr &message)
{
    // The receiver type matters as much as the message type, because receiverID is read as a team
    // id further down.
    if (!message || message->messageHeader().messageType != kLeaderCommandMessageType
        || message->messageHeader().receiverType != KorvaIMMessage::TeamReceiver)
        return;
    const auto body = std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(message->body());
    if (!body || !body->leaderCommandData || body->leaderCommandData->isEmpty())
        return;
    // The hop comes before the waiting list and the requester are touched, as neither has a lock.
    // The message is then checked again from the top on the main thread.
    if (!Dispatch::isMainThread()) {
        QPointer<TeamLeaderCommandMap> self(this);
        Dispatch::runOnMain([self, message] {
            if (self)
                self->leaderCommandMessageReceived(message);
        });
        return;
    }
    const qint64 teamId = message->messageHeader().receiverID;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    if (team && team->creater && team->creater->uid > 0) {
        if (!isSentByLeader(*message, *team)) {
            qCWarning(lcTeamCommands) << "dropped leader commands from a member who does not lead the team";
            return;
        }
        takeLeaderCommands(message);
        return;
    }
    // Whoever leads a team not stored (or stored without its leader) is asked first.
    m_awaitingTeam[teamId].append(message);
    if (!m_teamAssistObject) {
        m_teamAssistObject = std::make_unique<TeamAssistObject>();
        m_teamAssistObject->setDelegate(this);
    }
    // A newer request of this requester replaces the one under way: it asks for every team awaited.
    const QList<qint64> ids = m_awaitingTeam.keys();
    m_teamAssistObject->getTeamInfoWithId(ids);
}

// Stores the commands of a message and shows them if its team is loaded. Callers must already have
// checked the sender and that the body holds leader commands, since it is used here without
// another test. A team that is still not stored gets no saved commands, but its items can be
// shown.
void TeamLeaderCommandMap::takeLeaderCommands(const KorvaIMMessagePtr &message)
{
    const auto body = std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(message->body());
    const qint64 teamId = message->messageHeader().receiverID;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    if (team && !contacts->saveTeamCommandDatas(*body->leaderCommandData, team))
        qCWarning(lcTeamCommands) << "received commands could not be stored";
    if (teamId == m_service.handler().loadingTeamId())
        loadTeamLeaderCommandData(*body->leaderCommandData);
}

// Decides the waiting messages with the leader named in the server's record, which is used for
// this check and not saved here. Entries that are not maps or do not yield a team are skipped.
void TeamLeaderCommandMap::assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *, const QVariantList &teams)
{
    for (const QVariant &entry : teams) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithDictionary(entry.toMap());
        if (!team)
            continue;
        // Taking the list removes the team from the waiting ones, whether its messages are
        // accepted or dropped, so what remains after the loop are the teams the answer did not
        // cover.
        for (const KorvaIMMessagePtr &message : m_awaitingTeam.take(team->teamID)) {
            if (isSentByLeader(*message, *team))
                takeLeaderCommands(message);
            else
                qCWarning(lcTeamCommands) << "dropped leader commands from a member who does not lead the team";
        }
    }
    dropAwaitedCommands(m_awaitingTeam.keys(), "the server does not know the team");
}

// A failed request drops every waiting message, because without the leader nobody can tell whether
// the sender was entitled to publish.
void TeamLeaderCommandMap::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &, const QString &)
{
    dropAwaitedCommands(m_awaitingTeam.keys(), "its leader could not be asked");
}

void TeamLeaderCommandMap::dropAwaitedCommands(const QList<qint64> &teamIds, const char *why)
{
    qsizetype dropped = 0;
    for (qint64 teamId : teamIds)
        dropped += m_awaitingTeam.take(teamId).size();
    if (dropped > 0)
        qCWarning(lcTeamCommands).noquote() << "dropped" << dropped << "leader commands:" << why;
}

// Builds the chat notice for an expired item, preferring the name in the local store over the one
// sent with the command. An interest point uses its name, then its location text, then the item's
// name: with an empty name and the location "North gate", the notice says "North gate".
KorvaIMMessagePtr TeamLeaderCommandMap::notiCommandDataExpire(const TeamLeaderCommandData &item,
                                                              const KorvaIMTeamInfo &team) const
{
    QString name = item.name;
    if (item.type == kTrackItem) {
        const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
        if (const KorvaTrackInfoPtr track =
                tracks ? tracks->trackInfoByTrackOrSportID(item.dataId, KorvaTrackInfo::StoreMarkTrack) : nullptr) {
            name = track->trackName();
        }
    } else if (item.type == kInterestPointItem) {
        if (const InterestPointDataPtr point = KDInterestedPointManager::sharedManager().getInterestPointWithRemoteId(item.dataId)) {
            name = !point->name().isEmpty() ? point->name()
                                            : (!point->locationInfo().isEmpty() ? point->locationInfo() : item.name);
        }
    } else if (item.type != kPointItem) {
        // An item of an unknown type still gives a message for the team, but one without a body,
        // so callers never receive null from this branch.
        KorvaIMMessagePtr notice = KorvaIMMessage::initWithTeamSystemMessage(QString(), team.teamID);
        notice->setBody(nullptr);
        return notice;
    }
    const QString text =
        KRLocalizedString(QStringLiteral("该队伍指令已失效：发布“%@”")).replace(QStringLiteral("%@"), name);
    return KorvaIMMessage::initWithTeamSystemMessage(text, team.teamID);
}

// Looks through the teams led by the current user, posts a notice for each expired item and
// removes those items from the team. Nothing happens without a user id or a contact store.
void TeamLeaderCommandMap::checkTeamleaderOrderExpired()
{
    const qint64 uid = MessagingAccount::myUid();
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (uid == 0 || !contacts)
        return;
    const QDateTime now = platform::Clock::now();
    for (const KorvaIMTeamInfoPtr &team : contacts->allLocalTeamByleaderId(uid).value_or(QList<KorvaIMTeamInfoPtr>())) {
        if (!team)
            continue;
        // Expired items are gathered first and removed in one call per team after the loop, so the
        // store is not asked once for every item.
        QList<TeamLeaderCommandData> expired;
        for (const TeamLeaderCommandData &item : team->leaderCommandData.value_or(QList<TeamLeaderCommandData>())) {
            if (expireDate(item) > now)
                continue;
            expired.append(item);
            MessageHandler::sharedInstance().receiveMessage(notiCommandDataExpire(item, *team));
        }
        // Refused, they are found expired again at the next look.
        if (!expired.isEmpty() && !contacts->deleteTeamCommandDatas(expired, team))
            qCWarning(lcTeamCommands) << "expired commands could not be removed from the store";
    }
}
