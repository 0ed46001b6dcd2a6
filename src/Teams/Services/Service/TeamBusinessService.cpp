/*
 * Runs the client side of the user's teams: it restores the loaded team at start-up, refreshes the
 * joined teams from the server and keeps location sharing in step with their settings. A refresh
 * is a chain of delegate answers, from team pages to personal settings to a merge with local
 * values, then the store, from which the sharing and mute lists are rebuilt. The m_cache lists and
 * m_refreshing carry that chain between callbacks. Upload, leader commands, pushes and setting
 * retries are delegated to helper objects. Notifications for clock, network, socket and settings
 * drive it, and blocks queued for later check m_alive before touching the engine.
 */
#include "Teams/Services/Service/TeamBusinessService.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Service/TeamLeaderCommandMap.h"
#include "Teams/Services/Service/TeamPositionUpload.h"
#include "Teams/Services/Service/TeamPushHandler.h"
#include "Teams/Services/Service/TeamSettingRetry.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTeamBusiness, "pendari.teams.business")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

// A missing contact manager and a store that yields no value both come back as an empty list, so
// callers cannot tell either case from a user without teams.
QList<KorvaIMTeamInfoPtr> storedJoinedTeams()
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return {};
    return contacts->allLocalJoinedTeams().value_or(QList<KorvaIMTeamInfoPtr>());
}

void postTeamCount(qint64 count)
{
    NotificationCenter::defaultCenter().post(GetMyTeamCountNote{count});
}

} // namespace

// Registers a factory, not an instance: the engine is built when the factory is called with a
// handler, which the engine then keeps by reference.
void TeamBusinessService::install()
{
    TeamBusinessHandler::installEngineFactory(
        [](TeamBusinessHandler &handler) { return std::make_unique<TeamBusinessService>(handler); });
}

// An empty factory replaces the registered one; an engine that already exists is not touched here.
void TeamBusinessService::uninstall() { TeamBusinessHandler::installEngineFactory({}); }

// The handler is held by reference and must outlive the engine. Three helpers receive *this while
// it is still under construction, so their constructors may keep the reference but must not call
// back into the engine.
TeamBusinessService::TeamBusinessService(TeamBusinessHandler &handler)
    : m_handler(handler)
    , m_upload(std::make_unique<TeamPositionUpload>(handler))
    , m_commands(std::make_unique<TeamLeaderCommandMap>(*this))
    , m_pushes(std::make_unique<TeamPushHandler>(*this))
    , m_retry(std::make_unique<TeamSettingRetry>(*this))
{
    // The team pushes change counts by read-modify-write: one at a time, in arrival order.
    KorvaneIMSocketHandle::handlePushesInOrder(TeamPushHandler::kModuleLetter);
    // Comes last because the callbacks registered here use the helpers, and a notification may
    // arrive as soon as its observer is added.
    observe();
}

TeamBusinessService::~TeamBusinessService()
{
    *m_alive = false;
    // Several callbacks capture a bare this, so their registrations have to end with the engine.
    // The flag cleared just before covers blocks that were already queued and that removing an
    // observer cannot recall.
    for (quint64 token : std::as_const(m_observerTokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

// Both conditions must hold: a login flag with a messaging uid of 0 still counts as logged out,
// because the uid is needed for member and setting records.
bool TeamBusinessService::isLoggedIn() { return AccountManager::hasLoggedIn() && MessagingAccount::myUid() != 0; }

TeamAssistObject &TeamBusinessService::assistObject()
{
    // A QObject of the main thread: the first use is always there.
    if (!m_assistObject) {
        m_assistObject = std::make_unique<TeamAssistObject>();
        // The delegate is set together with the creation, before the object is handed out, so the
        // first request already has a receiver for its answer.
        m_assistObject->setDelegate(this);
    }
    return *m_assistObject;
}

void TeamBusinessService::observe()
{
    auto &center = NotificationCenter::defaultCenter();
    // Held weakly so that a queued block does not prolong the flag's life. A block runs its work
    // if the flag still exists and still reads true; a failed lock or a false value both mean the
    // engine is going or gone.
    const std::weak_ptr<bool> alive = m_alive;
    // On the main thread, while this engine lives.
    auto onMain = [alive](std::function<void()> fn) {
        Dispatch::runOnMain([alive, fn = std::move(fn)] {
            if (const auto living = alive.lock(); living && *living)
                fn();
        });
    };
    m_observerTokens.append(center.addObserver(kHeartBeatNote, nullptr, [this](const platform::Notification &) { heartBeat(); }));
    // Handled inside the notification callback instead of being queued to the main thread, so the
    // order arranged in the constructor is not disturbed by a second queue.
    m_observerTokens.append(center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            m_pushes->revceivedPushHandle(*push);
    }));
    m_observerTokens.append(center.observe<ReachabilityChangedNote>([this, onMain](const ReachabilityChangedNote &note) {
        // The value is copied out because the note is a reference belonging to the callback, while
        // the block may run after the callback has returned.
        const int status = int(note.status);
        onMain([this, status] { reachabilityChanged(status); });
    }));
    m_observerTokens.append(center.addObserver(kApplicationSocketConnectedNote, nullptr,
                                               [this, onMain](const platform::Notification &) {
                                                   onMain([this] { socketConnected(); });
                                               }));
    m_observerTokens.append(center.observe<LocationDidUpdateNote>(
        [this](const LocationDidUpdateNote &note) { m_upload->locationDidUpdate(note.location); }));
    m_observerTokens.append(center.observe<AllowTemporaryTeamNote>([this, onMain](const AllowTemporaryTeamNote &note) {
        const bool allow = note.allow;
        onMain([this, allow] { allowTemporaryTeam(allow); });
    }));
    m_observerTokens.append(center.observe<TeamleaderCommandAddDataNote>([this, onMain](const TeamleaderCommandAddDataNote &note) {
        if (note.items.isEmpty())
            return;
        // The items are captured by value for the same reason: the block must own its list when it
        // runs later.
        onMain([this, items = note.items] { m_commands->loadTeamLeaderCommandData(items); });
    }));
    m_observerTokens.append(center.observe<TeamleaderCommandCancelDataNote>([this, onMain](const TeamleaderCommandCancelDataNote &note) {
        if (note.items.isEmpty())
            return;
        onMain([this, items = note.items] { m_commands->unloadTeamLeaderCommandDatas(items); });
    }));
}

// ---- start-up

void TeamBusinessService::prepareForHandle()
{
    // At launch this comes from the start-up task's queue; the requests and the map belong
    // to the main thread.
    const std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive] {
        if (const auto living = alive.lock(); !living || !*living)
            return;
        // Must come first: it restores the loaded team id that is read just below. Read earlier,
        // loadingTeamId() would not yet reflect the stored team.
        setupTeamData();
        if (isLoggedIn()) {
            const qint64 loaded = m_handler.loadingTeamId();
            informServerMyLoadingTeam(loaded);
            checkShareStatusChangedTeam();
            checkTeamleaderOrderExpired();
            if (loaded > 0) {
                loadTeamTrackAndPointOnMap(loaded);
                updateTeamLeaderCommandDataById(loaded);
            }
        }
        // Created once and reused, so a repeated call passes the same observer to MessageHandler
        // and not a second one doing the same work.
        if (!m_messageObserver)
            m_messageObserver = m_commands->makeMessageObserver();
        MessageHandler::sharedInstance().addMessageObserver(m_messageObserver);
    });
}

// Restores the loaded team from local data first and then starts the server refresh, so the lists
// are usable before an answer comes. It also runs again when the network returns after a loss.
void TeamBusinessService::setupTeamData()
{
    const qint64 stored = TeamBusinessHandler::storedLoadingTeamId();
    const std::weak_ptr<bool> alive = m_alive;
    // The id is captured by value, so the delayed note carries the id chosen in this run. Callers
    // restore the id in the handler before the note is posted.
    auto announceLater = [this, alive](qint64 teamId) {
        Dispatch::after(kLoadingTeamAnnounceDelay, [this, alive, teamId] {
            if (const auto living = alive.lock(); living && *living)
                NotificationCenter::defaultCenter().post(LoadingTeamChangeNote{teamId});
        });
    };
    if (!isLoggedIn()) {
        // Logged out, just the temporary team can be restored. With a stored id of 42 nothing is
        // restored or announced, and the joined teams are neither read nor requested.
        if (stored == TemporaryTeamId) {
            m_handler.restoreLoadingTeamId(stored);
            announceLater(stored);
        }
        return;
    }
    const QList<KorvaIMTeamInfoPtr> joined = storedJoinedTeams();
    rebuildTeamLists(joined, true);

    // Stays 0 unless the stored team is still valid. If 42 is stored but the joined teams are 7
    // and 9, then 0 is restored and announced; if 42 is among them, it is kept and its members are
    // fetched.
    qint64 loaded = 0;
    if (stored == TemporaryTeamId) {
        loaded = stored;
    } else if (stored != 0) {
        const bool isJoined = std::any_of(joined.begin(), joined.end(),
                                          [stored](const KorvaIMTeamInfoPtr &team) { return team && team->teamID == stored; });
        if (isJoined) {
            loaded = stored;
            getMemberFromTeam(stored);
        }
    }
    m_handler.restoreLoadingTeamId(loaded);
    announceLater(loaded);
    // This count comes from the store; finishTeamPages posts another once the server's list is
    // complete.
    postTeamCount(joined.size());

    checkMsgNoAwakeSettingChangedTeam();
    // The stored list serves as the old side of the comparison: teams in it that the server no
    // longer lists are treated as left.
    refreshJoinedTeams(joined);
}

// Derives the shared and muted id lists, the upload periods and the upload switch from the given
// teams. Teams without a personal setting are skipped, so they count as neither shared nor muted.
void TeamBusinessService::rebuildTeamLists(const QList<KorvaIMTeamInfoPtr> &joined, bool switchUpload)
{
    QList<qint64> shared;
    QList<qint64> muted;
    bool realTeamShared = false;
    qint64 shareTime = 0;
    qint64 shareDistance = 0;
    for (const KorvaIMTeamInfoPtr &team : joined) {
        if (!team || !team->personalSetting)
            continue;
        if (team->personalSetting->isShareLocation) {
            shared.append(team->teamID);
            if (team->teamID != TemporaryTeamId) {
                realTeamShared = true;
                // A team without its own periods asks for the defaults.
                const qint64 time = team->locationShareTimePeriod > 0 ? team->locationShareTimePeriod
                                                                      : TeamBusinessHandler::kDefaultShareTime;
                const qint64 distance = team->locationShareDistancePeriod > 0 ? team->locationShareDistancePeriod
                                                                              : TeamBusinessHandler::kDefaultShareDistance;
                // The smallest value wins so that one upload rhythm satisfies the most demanding
                // team; 0 means no value yet. Teams asking for 60 and 20 give 20. Time and
                // distance are reduced separately and may come from different teams.
                shareTime = shareTime == 0 ? time : std::min(shareTime, time);
                shareDistance = shareDistance == 0 ? distance : std::min(shareDistance, distance);
            }
        }
        if (team->personalSetting->isMsgNoAwake)
            muted.append(team->teamID);
    }
    m_handler.setSharePosTeamIds(shared);
    m_handler.setMsgNoAwakeTeamIds(muted);
    // With no real team shared, the minimums are still 0, so the explicit no-share value is passed
    // on in their place.
    m_handler.setShareTime(realTeamShared ? quint32(shareTime) : TeamBusinessHandler::kNoSharePeriod);
    m_handler.setShareDistance(realTeamShared ? quint32(shareDistance) : TeamBusinessHandler::kNoSharePeriod);
    // The temporary team alone never switches the upload on.
    if (switchUpload || m_handler.isUploadMyLoction() != realTeamShared)
        m_handler.setIsUploadMyLoction(realTeamShared);
    // The list set above was built from the joined teams, so the temporary team's share is added
    // afterwards; done earlier, it would be overwritten.
    if (SettingManager::defaultManager().allowTemporaryTeam())
        m_handler.setTeamSharesPosition(TemporaryTeamId, true);
}

// Login is tested when the block runs, not when it is queued, so a logout in between stops the
// work. Passing false leaves the upload switch alone unless its value really changes.
void TeamBusinessService::recomputeLocationShare()
{
    const std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive] {
        if (const auto living = alive.lock(); living && *living && isLoggedIn())
            rebuildTeamLists(storedJoinedTeams(), false);
    });
}

void TeamBusinessService::allowTemporaryTeam(bool allow)
{
    // The share is cleared in both cases and then set again if allowed, so the result does not
    // depend on the earlier state.
    m_handler.setTeamSharesPosition(TemporaryTeamId, false);
    if (allow)
        m_handler.setTeamSharesPosition(TemporaryTeamId, true);
}

// ---- refresh of the joined teams

void TeamBusinessService::updateMyTeamData()
{
    if (isLoggedIn())
        refreshJoinedTeams(storedJoinedTeams());
}

void TeamBusinessService::refreshJoinedTeams(const QList<KorvaIMTeamInfoPtr> &oldTeams)
{
    // A new refresh replaces the working lists of one still running.
    m_refreshing = true;
    // The old teams are kept for two later steps: finishTeamPages takes their settings and
    // published items, and storeRefreshedTeams finds the ones that were left.
    m_cacheOldTeams = oldTeams;
    m_cacheTeams.clear();
    requestTeamPage(1);
}

// Pages count from 1, and the answer reports its page number, from which the next request is made.
void TeamBusinessService::requestTeamPage(quint64 page) { assistObject().getMyTeamWithPageIndex(page, kTeamPageSize, 1); }

void TeamBusinessService::assistObjectQueryTeamSuccess(TeamAssistObject *, const QVariantList &teams, quint64 currentPage)
{
    // An answer that arrives after the refresh has been finished or has failed is dropped, since
    // its working lists have already been cleared.
    if (!m_refreshing)
        return;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    for (const QVariant &entry : teams) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithDictionary(entry.toMap());
        if (!team)
            continue;
        // A negative role marks a team saved with the same false flag as the left teams in
        // storeRefreshedTeams. It stays out of m_cacheTeams and so out of the count and the
        // settings request.
        if (team->teamInfoExt.role < 0) {
            if (contacts)
                contacts->saveTeamInfo(team, false);
            continue;
        }
        m_cacheTeams.append(team);
    }
    // Compares the raw number of entries, not the teams kept, because skipped entries still fill
    // the page. If the last page is exactly full, one more request follows and its empty answer
    // ends the loop.
    if (teams.size() >= kTeamPageSize) {
        requestTeamPage(currentPage + 1);
        return;
    }
    finishTeamPages();
}

void TeamBusinessService::finishTeamPages()
{
    for (const KorvaIMTeamInfoPtr &team : std::as_const(m_cacheTeams)) {
        for (const KorvaIMTeamInfoPtr &old : std::as_const(m_cacheOldTeams)) {
            if (old && old->teamID == team->teamID) {
                // The local setting is put on the fresh team so that mergePersonalSettings can
                // compare it with the server's. Without it, a change still waiting for the server
                // would be lost.
                team->personalSetting = old->personalSetting;
                // The list does not carry the published items; the stored ones stay.
                if (!team->leaderCommandData)
                    team->leaderCommandData = old->leaderCommandData;
                break;
            }
        }
    }
    postTeamCount(m_cacheTeams.size());
    // Without ids there is no settings request and no answer to wait for, so the refresh is closed
    // here. The old teams are then all stored as left.
    if (m_cacheTeams.isEmpty()) {
        storeRefreshedTeams();
        return;
    }
    QList<qint64> ids;
    for (const KorvaIMTeamInfoPtr &team : std::as_const(m_cacheTeams))
        ids.append(team->teamID);
    assistObject().getPersonalSettingWithTeamIds(ids);
}

void TeamBusinessService::assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *, const QVariantList &settings)
{
    if (!m_refreshing)
        return;
    mergePersonalSettings(settings);
    storeRefreshedTeams();
}

// Each server entry is applied to the team with the same id; entries for other teams have no
// effect. Teams the server sent no entry for keep the local setting they were given earlier.
void TeamBusinessService::mergePersonalSettings(const QVariantList &settings)
{
    for (const QVariant &entry : settings) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        TeamPersonalSetting fromServer = TeamPersonalSetting::initWithDictionary(entry.toMap());
        for (const KorvaIMTeamInfoPtr &team : std::as_const(m_cacheTeams)) {
            if (team->teamID != fromServer.teamId)
                continue;
            if (const std::optional<TeamPersonalSetting> local = team->personalSetting) {
                // A local change that has not reached the server yet wins and stays queued;
                // otherwise the server's flag is the confirmed one, and a queued change the
                // server already holds is done.
                if (m_handler.isShareStatusChangePending(team->teamID)) {
                    // With sharing on locally and a change pending, a server value of off keeps
                    // the change queued, while a value of on removes it from the queue. The local
                    // value is kept either way.
                    if (local->isShareLocation == fromServer.isShareLocation)
                        m_handler.removeShareStatusChangedTeamId(team->teamID);
                    fromServer.isShareLocation = local->isShareLocation;
                }
                if (m_handler.isMsgNoAwakeChangePending(team->teamID)) {
                    if (local->isMsgNoAwake == fromServer.isMsgNoAwake)
                        m_handler.removeMsgNoAwakeSettingChangedTeamId(team->teamID);
                    fromServer.isMsgNoAwake = local->isMsgNoAwake;
                }
                // Gaps in the server's entry are filled from the local setting, so replacing the
                // whole setting below does not erase a known nickname or update time.
                if (fromServer.nickName.isNull())
                    fromServer.nickName = local->nickName;
                if (!fromServer.shareLocationUpdateTime.isValid())
                    fromServer.shareLocationUpdateTime = local->shareLocationUpdateTime;
            }
            team->personalSetting = fromServer;
            break;
        }
    }
}

void TeamBusinessService::storeRefreshedTeams()
{
    const qint64 uid = MessagingAccount::myUid();
    // Works on copies, because the members are cleared before the store is written.
    QList<KorvaIMTeamInfoPtr> joined = m_cacheTeams;
    QList<KorvaIMTeamInfoPtr> left = m_cacheOldTeams;
    for (const KorvaIMTeamInfoPtr &team : std::as_const(joined)) {
        if (!team->personalSetting)
            team->personalSetting = TeamPersonalSetting();
        // A setting without a team id is either the default made above or an incomplete one; it
        // gets its owner's ids so that it can be stored under the right team and user.
        if (team->personalSetting->teamId == 0) {
            team->personalSetting->teamId = team->teamID;
            team->personalSetting->userId = uid;
        }
        // What remains are the old teams missing from the new list. Old teams 1, 2, 3 and new
        // teams 2, 3, 4 leave 1, which is saved as left, while 2, 3 and 4 are saved as joined.
        left.erase(std::remove_if(left.begin(), left.end(),
                                  [&team](const KorvaIMTeamInfoPtr &old) { return !old || old->teamID == team->teamID; }),
                   left.end());
    }
    // The refresh is closed before the store is looked up, so the early return below does not
    // leave m_refreshing set.
    m_cacheTeams.clear();
    m_cacheOldTeams.clear();
    m_refreshing = false;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    if (!left.isEmpty())
        contacts->saveTeamsInfo(left, false);
    if (!joined.isEmpty())
        contacts->saveTeamsInfo(joined, true);
    // The confirmed flags may differ from the ones the lists were built from, and teams the
    // user left are no longer shared or muted.
    rebuildTeamLists(storedJoinedTeams(), false);
}

// Collects ids until an answer or error settles them. If team 7 is asked for while team 5 is
// unanswered, the new request covers both, so replacing the earlier one does not lose team 5.
void TeamBusinessService::refreshTeamCounts(qint64 teamId)
{
    const std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive, teamId] {
        if (const auto living = alive.lock(); !living || !*living)
            return;
        m_countTeams.insert(teamId);
        m_countRequest = m_countTeams;
        // This requester's newer request replaces the earlier one, so the last answer is
        // the newest state.
        assistObject().getTeamInfoWithId(QList<qint64>(m_countRequest.begin(), m_countRequest.end()));
    });
}

void TeamBusinessService::assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *, const QVariantList &teams)
{
    // The ids of the answered request are settled even if there is no store to update, so they are
    // not carried into the next request.
    m_countTeams.subtract(m_countRequest);
    m_countRequest.clear();
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    for (const QVariant &entry : teams) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const KorvaIMTeamInfoPtr fresh = KorvaIMTeamInfo::initWithDictionary(entry.toMap());
        const KorvaIMTeamInfoPtr stored = fresh ? contacts->teamInfoByteamId(fresh->teamID) : nullptr;
        if (!stored)
            continue;
        // The counts are copied onto the stored object instead of saving the fresh one, so the
        // personal setting and published items held there survive.
        stored->memberCount = fresh->memberCount;
        stored->topLimit = fresh->topLimit;
        stored->managerCount = fresh->managerCount;
        stored->managerCurrCount = fresh->managerCurrCount;
        stored->shareLocationMemberNum = fresh->shareLocationMemberNum;
        contacts->saveTeamInfo(stored);
        // Posted after the save, with the stored object that has both the new counts and the local
        // data.
        NotificationCenter::defaultCenter().post(TeamInfoChangedNote{stored});
    }
}

void TeamBusinessService::assistObjectResponseWithErrorType(TeamAssistObject *, qint32 errorType, const QString &,
                                                            const QString &url)
{
    // The path tells which request failed, because the errors of different requests arrive here.
    // Paths not tested in this method are ignored.
    if (url == TeamAssistObject::kTeamInfoByIdsPath) {
        // The counts stay as they were until the next change asks again.
        m_countTeams.subtract(m_countRequest);
        m_countRequest.clear();
        return;
    }
    // A failed refresh leaves the store as it was, until the next trigger.
    if (url == TeamAssistObject::kJoinedTeamsPath || url == TeamAssistObject::kPersonalSettingPath) {
        qCInfo(lcTeamBusiness) << "the joined teams were not refreshed, code" << errorType;
        // Pages already received are discarded too: a partial list would make the teams on the
        // missing pages look as if the user had left them.
        m_refreshing = false;
        m_cacheTeams.clear();
        m_cacheOldTeams.clear();
    }
}

// ---- members

void TeamBusinessService::getMemberFromTeam(qint64 teamId)
{
    if (teamId == 0 || teamId == TemporaryTeamId)
        return;
    // An empty set starts the record of uids afresh; the pages add to it, and the last one
    // compares it with the store.
    m_memberPages.insert(teamId, {});
    assistObject().getMemberWithTeamId(teamId, 1, kMemberPageSize);
}

void TeamBusinessService::assistObjectGetMemberSuccess(TeamAssistObject *, const QVariantList &members,
                                                       quint64 currentPage, qint64 teamId)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    const qint64 me = MessagingAccount::myUid();
    const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
    // Read before this page is saved, because the check below needs the stored share state and its
    // time as they were.
    QHash<qint64, KorvaIMMemberInfoPtr> storedMembers;
    for (const KorvaIMMemberInfoPtr &stored : contacts->membersForParentId(teamId, 0).value_or(QList<KorvaIMMemberInfoPtr>())) {
        if (stored)
            storedMembers.insert(stored->uid, stored);
    }
    QList<KorvaIMBaseUserInfoPtr> page;
    QSet<qint64> &seen = m_memberPages[teamId];
    for (const QVariant &entry : members) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const KorvaIMMemberInfoPtr member = KorvaIMMemberInfo::initWithDictionary(entry.toMap());
        if (!member)
            continue;
        if (member->uid == me) {
            // The user's own row follows the local setting, which may hold a change the server's
            // list does not show yet.
            if (team && team->personalSetting)
                member->sharePosition = team->personalSetting->isShareLocation;
        } else if (const KorvaIMMemberInfoPtr stored = storedMembers.value(member->uid)) {
            // A share change pushed after the server's list was made is the newer one.
            if (stored->sharePosition != member->sharePosition && stored->shareLocationUpdateTime.isValid()
                && (!member->shareLocationUpdateTime.isValid()
                    || stored->shareLocationUpdateTime > member->shareLocationUpdateTime)) {
                // If the stored change is from 10:05 and the server's row from 10:01, the stored
                // state is kept. A row without a valid time also gives way; with equal times the
                // server's value stays.
                member->sharePosition = stored->sharePosition;
                member->shareLocationUpdateTime = stored->shareLocationUpdateTime;
            }
        }
        // The user's own uid is recorded as well; otherwise the clean-up after the last page would
        // remove the user from the team's stored members.
        seen.insert(member->uid);
        page.append(member);
    }
    if (!page.isEmpty())
        contacts->saveMembers(page, teamId, 0);
    // As with the team pages, the raw entry count decides, so skipped entries do not end the list
    // early.
    if (members.size() >= kMemberPageSize) {
        assistObject().getMemberWithTeamId(teamId, currentPage + 1, kMemberPageSize);
        return;
    }
    // The whole list has come: members who left meanwhile leave the store too.
    const QSet<qint64> current = m_memberPages.take(teamId);
    QVariantList gone;
    for (const KorvaIMMemberInfoPtr &stored : contacts->membersForParentId(teamId, 0).value_or(QList<KorvaIMMemberInfoPtr>())) {
        if (stored && !current.contains(stored->uid))
            gone.append(stored->uid);
    }
    // An empty answer to page 1 is different: it counts as the whole list, and the stored members
    // are removed.
    if (currentPage > 1 && current.isEmpty())
        gone.clear(); // a list that came back empty past page 1 says nothing of who left
    if (!gone.isEmpty())
        contacts->removeMemberIDs(gone, teamId, 0);
    // Sent once per complete list, after the removals, so observers that read the store find the
    // final members.
    NotificationCenter::defaultCenter().post(TeamAllMembersDidUpdateNote{teamId});
}

// ---- the loaded team

void TeamBusinessService::loadingTeamDidChange(qint64, qint64 newTeamId)
{
    // The transmit count belongs to the previously loaded team, so it starts again before anything
    // is done for the new one.
    m_upload->resetTransmitCount();
    if (newTeamId != 0 && newTeamId != TemporaryTeamId)
        getMemberFromTeam(newTeamId);
    // Also called for 0, so that unloading a team reaches the server as well.
    informServerMyLoadingTeam(newTeamId);
    if (newTeamId > 0) {
        loadTeamTrackAndPointOnMap(newTeamId);
        // The temporary team is no server team: it has nothing to fetch.
        if (newTeamId != TemporaryTeamId)
            updateTeamLeaderCommandDataById(newTeamId);
    }
}

void TeamBusinessService::informServerMyLoadingTeam(qint64 teamId)
{
    // The temporary team is reported as 0, the same value as having no team loaded.
    assistObject().loadTeam(teamId == TemporaryTeamId ? 0 : teamId);
}

// ---- settings waiting for the server

void TeamBusinessService::checkShareStatusChangedTeam() { m_retry->checkShareStatusChangedTeam(); }

void TeamBusinessService::checkMsgNoAwakeSettingChangedTeam() { m_retry->checkMsgNoAwakeSettingChangedTeam(); }

// ---- position upload

void TeamBusinessService::uploadIsSwitchedOn() { m_upload->uploadCurrentFix(); }

void TeamBusinessService::uploadMyLocation() { m_upload->uploadCurrentFix(); }

// ---- leader commands

void TeamBusinessService::loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items)
{
    m_commands->loadTeamLeaderCommandData(items);
}

void TeamBusinessService::unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items)
{
    m_commands->unloadTeamLeaderCommandDatas(items);
}

void TeamBusinessService::loadTeamTrackAndPointOnMap(qint64 teamId) { m_commands->loadTeamTrackAndPointOnMap(teamId); }

void TeamBusinessService::unloadTeamTrackAndPointOnMap(qint64 teamId) { m_commands->unloadTeamTrackAndPointOnMap(teamId); }

void TeamBusinessService::updateTeamLeaderCommandDataById(qint64 teamId)
{
    // The request goes through assistObject(), which belongs to the main thread, so callers on
    // other threads are moved there first.
    const std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive, teamId] {
        if (const auto living = alive.lock(); living && *living)
            assistObject().getLeaderCommandDataByTeamId(teamId);
    });
}

void TeamBusinessService::assistObjectGetLeaderDataFinish(TeamAssistObject *, const QList<TeamLeaderCommandData> &data,
                                                          qint64 teamId, const std::optional<KRError> &error)
{
    // On an error the data is not passed on, so a failed fetch is not mistaken for a team without
    // commands.
    if (!error)
        m_commands->leaderCommandsFetched(teamId, data);
}

void TeamBusinessService::checkTeamleaderOrderExpired() { m_commands->checkTeamleaderOrderExpired(); }

// ---- clock, network and socket

void TeamBusinessService::heartBeat()
{
    // Runs before the login test, so the upload timer also advances while logged out.
    m_upload->timeBeat();
    if (!isLoggedIn())
        return;
    // Counts heartbeats while logged in and checks on the last one of the interval; with an
    // interval of 60, that is every 60th beat.
    if (++m_leaderCommandTicks >= kLeaderCommandCheckTicks) {
        m_leaderCommandTicks = 0;
        checkTeamleaderOrderExpired();
    }
}

void TeamBusinessService::reachabilityChanged(int status)
{
    if (!isLoggedIn())
        return;
    if (status == InternetReachability::NotReachable) {
        // Remembers the loss so that the next reachable status triggers one recovery. A change
        // between two reachable states, without a loss between them, does nothing.
        m_isNeedUpdateTeamData = true;
        return;
    }
    if (!m_isNeedUpdateTeamData)
        return;
    // Cleared before the work starts, so further reachable reports do not repeat the upload and
    // the set-up.
    m_isNeedUpdateTeamData = false;
    m_upload->uploadCurrentFix();
    setupTeamData();
}

// Runs on each connect while logged in, not just after a network loss: the server is told the
// loaded team again, and share changes still waiting are checked for another attempt.
void TeamBusinessService::socketConnected()
{
    if (!isLoggedIn())
        return;
    informServerMyLoadingTeam(m_handler.loadingTeamId());
    checkShareStatusChangedTeam();
}
