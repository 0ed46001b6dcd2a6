/*
 * Shows the members of one loaded team as markers on a map and keeps them current from socket,
 * radio and server positions. Notifications hop to the main thread and end in handleUserPos,
 * personalSettingChanged or membersQuit, which update the member entries; passesDisplayTest then
 * decides whether each marker is on the map. The member list owns all entries, the uid index finds
 * them, and m_onMap records those now shown, so the three are filled and cleared together. New
 * positions gather in a pending set that the heartbeat writes to the store. A non-zero team must
 * be loaded before positions are accepted. Marker taps lead to a popup, which in turn drives the
 * lock and the trail.
 */
#include "Teams/Screens/Map/TeamMainMapModule.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Kit/ToolItems/TeamLoadItem.h"
#include "Map/Kit/View/KRMapView.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackGeodesy.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Teams/Screens/TeamsStyle.h"
#include "Teams/Services/Load/TeamLoadNotes.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::LocationCoordinate2D;

// An invalid time and the epoch itself both count as "no time", so a position whose time field was
// left at zero is treated like one without any.
bool hasPositionTime(const KorvaIMPosInfo &position)
{
    return position.timeStamp.isValid() && position.timeStamp.toMSecsSinceEpoch() != 0;
}

// Milliseconds become seconds with the fraction kept: 1500 ms gives 1.5. An invalid time gives 0,
// which the range test then reads as 1970, that is, as very old.
double secondsOfTime(const QDateTime &time)
{
    return time.isValid() ? double(time.toMSecsSinceEpoch()) / 1000.0 : 0;
}

// Exact zeros in both fields stand for "no place" on a position and for "no lock" in
// m_lockMemberCoordinate. One zero alone is still a place.
bool isZeroCoordinate(const LocationCoordinate2D &c)
{
    return c.latitude == 0 && c.longitude == 0;
}

// Packs one fix into a fixed-size record, the unit of historyData. Callers pass the unconverted
// GPS coordinate, because showTail converts to map coordinates when it draws.
QByteArray memberPointRecord(double latitude, double longitude, double time)
{
    TrackPointRecord record;
    record.latitude = latitude;
    record.longitude = longitude;
    record.time = time;
    QByteArray bytes(TrackPointRecord::kSize, '\0');
    record.toBytes(bytes.data());
    return bytes;
}

} // namespace

TeamMainMapModule::TeamMainMapModule(platform::ViewController *mainMap, KRMapView *mapView, QObject *parent)
    : QObject(parent), m_mainMap(mainMap), m_mapView(mapView)
{
    // The name switch starts as true and is not read from the defaults, unlike the time switch and
    // the range, which are restored from the last saved values.
    observe();
    m_isShowMemberName = true;
    m_isShowMemberLocationTime = readIsShowMemberLocationTime();
    m_displayMemberTimeRange = readDisplayMemberTimeRange();
    m_teamAssistObject = std::make_unique<TeamAssistObject>();
    m_teamAssistObject->setDelegate(this);
}

TeamMainMapModule::~TeamMainMapModule()
{
    // Positions received since the last beat are still only in memory, so they are written before
    // anything is torn down.
    flushPositions();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_memberPopupView) {
        // The delegate goes before the popup is told to disappear, so that closing it cannot call
        // back into a module that is being destroyed.
        m_memberPopupView->setDelegate(nullptr);
        m_memberPopupView->memberPopupViewDisappear();
    }
    if (m_teamAssistObject)
        m_teamAssistObject->setDelegate(nullptr);
}

void TeamMainMapModule::observe()
{
    platform::NotificationCenter &centre = platform::NotificationCenter::defaultCenter();
    QPointer<TeamMainMapModule> self(this);
    // Hops to the main thread keep the notification's payload, and drop it once we are gone.
    auto later = [self](std::function<void(TeamMainMapModule &)> work) {
        platform::Dispatch::runOnMain([self, work = std::move(work)] {
            if (self)
                work(*self);
        });
    };
    centre.observe<LoadingTeamChangeNote>(this, [later](const LoadingTeamChangeNote &note) {
        // The id is copied out because the work may run after the note's reference has ended; the
        // other handlers copy their payloads for the same reason.
        const qint64 id = note.teamId;
        later([id](TeamMainMapModule &m) { m.loadingTeam(id); });
    });
    centre.observe<TeamAllMembersDidUpdateNote>(this, [later](const TeamAllMembersDidUpdateNote &note) {
        const qint64 id = note.teamId;
        // The id is compared when the work runs on the main thread, not when the note is posted,
        // so an update for a team left in between is dropped. For the current team the stored
        // members are shown first and then the first page of server positions is requested.
        later([id](TeamMainMapModule &m) {
            if (id != TeamBusinessHandler::sharedInstance().loadingTeamId())
                return;
            m.loadingTeam(id);
            if (id != 0)
                m.getAllMemberPositionWithPage(1);
        });
    });
    centre.observe<TeamMemberPosChangeNote>(this, [later](const TeamMemberPosChangeNote &note) {
        const KorvaIMUserPosInfo position = note.position;
        later([position](TeamMainMapModule &m) { m.handleUserPos(position, Source::Socket); });
    });
    centre.observe<MemberPosTransmitFormAprsNote>(this, [later](const MemberPosTransmitFormAprsNote &note) {
        const QList<KorvaIMUserPosInfo> positions = note.positions;
        later([positions](TeamMainMapModule &m) {
            // A radio list can hold our own packets and packets without a fix. A single zero
            // coordinate is enough to skip an entry here, which is stricter than isZeroCoordinate,
            // where both must be zero.
            const qint64 me = m.myUid();
            for (const KorvaIMUserPosInfo &position : positions) {
                if (position.userID == 0 || position.userID == me || position.coordinate.latitude == 0
                    || position.coordinate.longitude == 0)
                    continue;
                m.handleUserPos(position, Source::Radio);
            }
        });
    });
    centre.observe<TeamLoadSettingChangeNote>(this, [later](const TeamLoadSettingChangeNote &note) {
        later([note](TeamMainMapModule &m) {
            m.applyLoadSetting(note.isShowMemberName, note.isShowMemberLocationTime, int(note.displayMemberTimeRange));
        });
    });
    // The beat calls timeBeatHandle directly instead of going through the hop above. It captures
    // the bare this, so the removeObserver call in the destructor is what ends it.
    centre.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { timeBeatHandle(); });
    TeamBusinessHandler::sharedInstance().addBusinessObserver(this, [later](const TeamBusinessChange &change) {
        later([change](TeamMainMapModule &m) { m.teamPushHandler(change); });
    });
    // After the business observer, which replaces every observation of its notes by this owner.
    centre.observe<TeamMemberPersonalSettingChangeNote>(this, [later](const TeamMemberPersonalSettingChangeNote &note) {
        later([setting = note.setting](TeamMainMapModule &m) { m.personalSettingChanged(setting); });
    });
    centre.observe<TeamMemberQuitNote>(this, [later](const TeamMemberQuitNote &note) {
        // The team is compared at the time of running; a quit from a team that is not loaded, or
        // from team 0, changes nothing on the map.
        later([teamId = note.teamId, uids = note.userIds](TeamMainMapModule &m) {
            if (teamId != 0 && teamId == m.loadingTeamId())
                m.membersQuit(uids);
        });
    });
    // Clearing and deleting messages have the same effect on the button, so both notes share this
    // handler. The chatter type must be 1, the value loadingTeam uses when it counts the team's
    // unread messages; an equal id of another type is ignored.
    auto messagesCleared = [later](qint64 chatter, quint8 type) {
        later([chatter, type](TeamMainMapModule &m) {
            if (type == 1 && chatter == m.loadingTeamId())
                m.setHasTeamMessage(false);
        });
    };
    centre.observe<DidClearAllUnreadMessagesOfChatterNote>(this, [messagesCleared](const DidClearAllUnreadMessagesOfChatterNote &note) {
        messagesCleared(note.chatterId, note.chatterType);
    });
    centre.observe<DidDeleteAllMessagesOfChatterNote>(this, [messagesCleared](const DidDeleteAllMessagesOfChatterNote &note) {
        messagesCleared(note.chatterId, note.chatterType);
    });
}

// ---- the team button

void TeamMainMapModule::setTeamLoadItem(TeamLoadItem *item)
{
    // The old button's connection is cut first, so a replaced button no longer opens anything and
    // setting the same button twice does not make one click act twice. Null leaves the module
    // without a button.
    QObject::disconnect(m_teamLoadItemClick);
    m_teamLoadItem = item;
    if (!item)
        return;
    // A button attached after a team was loaded takes over the selected state at once, as no
    // further change would bring it.
    setTeamLoadItemSelected(m_loadingTeamId != 0);
    m_teamLoadItemClick = QObject::connect(item, &QAbstractButton::clicked, this, [this] { teamLoadItemClick(); });
}

void TeamMainMapModule::setTeamLoadItemSelected(bool selected)
{
    if (m_teamLoadItem)
        m_teamLoadItem->setSelected(selected);
}

void TeamMainMapModule::setHasTeamMessage(bool has)
{
    if (m_teamLoadItem)
        m_teamLoadItem->setHasTeamMessage(has);
}

void TeamMainMapModule::teamLoadItemClick()
{
    // Without a team the click offers the list to choose from; with one it opens the panel, given
    // the current display options as its starting values.
    if (m_loadingTeamId == 0) {
        TeamsRoutes::shared().openTeamLoadList(m_mainMap);
        return;
    }
    TeamsRoutes::TeamLoadPanelOptions options;
    options.teamId = m_loadingTeamId;
    options.isShowMemberName = m_isShowMemberName;
    options.isShowMemberLocationTime = m_isShowMemberLocationTime;
    options.displayMemberTimeRange = m_displayMemberTimeRange;
    TeamsRoutes::shared().showTeamLoadPanel(m_mainMap, options);
}

// ---- loading a team

qint64 TeamMainMapModule::myUid() const
{
    const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo();
    // 0 stands for nobody logged in.
    return me ? me->uid : 0;
}

quint64 TeamMainMapModule::coordinateSystem() const
{
    const KRMapSourcePtr source = m_mapView ? m_mapView->mapSource() : nullptr;
    // 0 is also what the converter gets when there is no map view or no source yet.
    return source ? source->coordinateSystem() : 0;
}

LocationCoordinate2D TeamMainMapModule::getMapLocationWithCoordinate(const LocationCoordinate2D &gps) const
{
    return KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, quint32(coordinateSystem()));
}

void TeamMainMapModule::setAnnotationPosition(TeamMemberAnnotation &annotation, const KorvaIMUserPosInfo &position) const
{
    // A fresh position object is made each time instead of writing into the old one, so a caller
    // that still holds the former pointer, as handleUserPos does, keeps the old values. The
    // position keeps its GPS coordinate; only the marker's coordinate is converted for the map
    // source.
    annotation.userPosInfo = std::make_shared<KorvaIMUserPosInfo>(position);
    annotation.setCoordinate(getMapLocationWithCoordinate(position.coordinate));
}

TeamMemberAnnotationPtr TeamMainMapModule::makeAnnotation(const KorvaIMMemberInfoPtr &member,
                                                          const std::optional<KorvaIMUserPosInfo> &position) const
{
    auto annotation = std::make_shared<TeamMemberAnnotation>();
    // The member info is shared, not copied: sharing, name and lock changes made through the
    // annotation land in this same object. Without a position the annotation has no userPosInfo
    // and fails the display test until one arrives.
    annotation->memberInfo = member;
    annotation->isShowMemberName = m_isShowMemberName;
    annotation->isShowMemberLocationTime = m_isShowMemberLocationTime;
    if (position)
        setAnnotationPosition(*annotation, *position);
    return annotation;
}

void TeamMainMapModule::loadingTeam(qint64 teamId)
{
    // The store is read back below, so pending positions must be in it first; otherwise a reload
    // would put members back at older places.
    flushPositions();
    // Loading the same team again, as a member update does, keeps the trail and the message mark.
    // A change of team, or unloading, clears both.
    if (teamId == 0 || teamId != m_loadingTeamId) {
        hideMemberTail();
        setHasTeamMessage(false);
    }
    m_loadingTeamId = teamId;
    setTeamLoadItemSelected(teamId != 0);
    // The old members go before the check for 0, so loadingTeam(0) is the way to unload: it clears
    // the map and stops there.
    removeMembers();
    if (teamId == 0)
        return;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (contacts) {
        const qint64 me = myUid();
        // A failed read counts as an empty member list.
        const QList<KorvaIMMemberInfoPtr> members = contacts->membersForParentId(teamId, 0).value_or(QList<KorvaIMMemberInfoPtr>());
        for (const KorvaIMMemberInfoPtr &member : members) {
            // The logged-in user gets no team marker; handleUserPos drops his positions for the
            // same reason.
            if (!member || member->uid == me)
                continue;
            appendMember(makeAnnotation(member, contacts->userPosInfoWithUserId(member->uid)));
        }
    }
    // Every entry is offered in one call, so the map gets a single batch; members who do not share
    // or have no recent position stay in the list but off the map.
    addMemberAnnotations(m_teamMemberArr);
    if (const std::shared_ptr<LocalMessageManager> messages = LocalMessageManager::manager())
        if (messages->countOfUnreadMessageOfChatter(teamId, 1) != 0)
            setHasTeamMessage(true);
}

void TeamMainMapModule::removeMembers()
{
    if (m_mapView) {
        // Only annotations that were put on the map are taken off it; the list also holds members
        // that failed the display test.
        KRAnnotationList shown;
        for (const TeamMemberAnnotationPtr &annotation : std::as_const(m_teamMemberArr))
            if (m_onMap.contains(annotation.get()))
                shown.append(annotation);
        if (!shown.isEmpty())
            m_mapView->removeAnnotations(shown);
    }
    // m_onMap holds raw pointers whose owners are in the list, so it is emptied together with the
    // list. A leftover pointer could later match a new annotation at the same address and keep it
    // off the map.
    m_onMap.clear();
    m_teamMemberArr.clear();
    m_memberByUid.clear();
    // The lock centre belongs to a member just removed; left set, the beat or a pan could still
    // pull the map towards him.
    m_lockMemberCoordinate = {};
}

// ---- display test

bool TeamMainMapModule::isInShowMemberTimeRange(double secondsSince1970) const
{
    // A range of 0 means no time limit.
    if (m_displayMemberTimeRange == 0)
        return true;
    const double now = secondsOfTime(platform::Clock::now());
    // The age is cut to whole hours and must be below the range. With a range of 2, an age of 7199
    // s gives 1 and passes, while 7200 s gives 2 and fails. A time slightly in the future gives 0
    // and passes.
    const qint64 hours = qint64((now - secondsSince1970) / 3600.0);
    return hours < m_displayMemberTimeRange;
}

bool TeamMainMapModule::isSuitToDisplayWithTime(const QDateTime &time) const
{
    // An invalid time becomes second 0, so it passes only with the unlimited range or one reaching
    // back to 1970.
    return isInShowMemberTimeRange(secondsOfTime(time));
}

bool TeamMainMapModule::passesDisplayTest(const TeamMemberAnnotation &annotation) const
{
    // The cheap checks come first: member info, his sharing switch and a position with a user id.
    // A position with a place but no time gets past the next check, and then depends on the time
    // range.
    const auto &position = annotation.userPosInfo;
    if (!annotation.memberInfo || !annotation.memberInfo->sharePosition || !position || position->userID == 0)
        return false;
    // A marker needs a position: one made from a sharing switch has neither time nor place yet.
    if (!hasPositionTime(*position) && isZeroCoordinate(position->coordinate))
        return false;
    return isSuitToDisplayWithTime(position->timeStamp);
}

bool TeamMainMapModule::isOnMap(const TeamMemberAnnotationPtr &annotation) const
{
    // The test is by object, not by uid: a second annotation for the same member counts as
    // separate.
    return annotation && m_onMap.contains(annotation.get());
}

void TeamMainMapModule::addMemberAnnotations(const QList<TeamMemberAnnotationPtr> &annotations)
{
    // Works as a filter as well as an add: entries failing the display test are skipped, and those
    // already on the map get their view set up again instead of being added twice. It takes
    // nothing off; refresh and takeOff do that.
    KRAnnotationList added;
    for (const TeamMemberAnnotationPtr &annotation : annotations) {
        if (!annotation || !passesDisplayTest(*annotation))
            continue;
        if (m_onMap.contains(annotation.get())) {
            refreshView(annotation);
            continue;
        }
        m_onMap.insert(annotation.get());
        added.append(annotation);
    }
    // Member markers never join the map's clusters.
    if (!added.isEmpty() && m_mapView)
        m_mapView->addAnnotations(added, false);
}

void TeamMainMapModule::takeOff(const TeamMemberAnnotationPtr &annotation)
{
    // The removal from the set doubles as the test, so calling this for a marker that is already
    // off does nothing. The entry stays in m_teamMemberArr and can come back later.
    if (!annotation || !m_onMap.remove(annotation.get()))
        return;
    if (m_mapView)
        m_mapView->removeAnnotation(annotation);
}

void TeamMainMapModule::refreshView(const TeamMemberAnnotationPtr &annotation)
{
    if (!m_mapView)
        return;
    // When the map has no view for the annotation, the cast gives null and nothing is done;
    // viewForTeamAnnotation sets a view up from the current data when one is asked for.
    if (auto *view = dynamic_cast<TeamMemberAnnotationView *>(m_mapView->viewForAnnotation(annotation.get())))
        view->setupViewWithAnnotation(annotation);
}

void TeamMainMapModule::refresh(const TeamMemberAnnotationPtr &annotation)
{
    if (!annotation)
        return;
    // Brings the map in line with the entry's present data in either direction. Call it after
    // changing anything the display test or the marker's texts depend on.
    if (passesDisplayTest(*annotation))
        addMemberAnnotations({annotation});
    else
        takeOff(annotation);
}

void TeamMainMapModule::appendMember(const TeamMemberAnnotationPtr &annotation)
{
    // The list takes every annotation, but the index keeps the first one for a uid, so lookups
    // stay with the same object if a duplicate is appended. The annotation must not be null.
    m_teamMemberArr.append(annotation);
    if (annotation->memberInfo && !m_memberByUid.contains(annotation->memberInfo->uid))
        m_memberByUid.insert(annotation->memberInfo->uid, annotation);
}

TeamMemberAnnotationPtr TeamMainMapModule::annotationForUser(qint64 uid) const
{
    // Null when the uid is not in the loaded team's list.
    return m_memberByUid.value(uid);
}

// ---- positions

void TeamMainMapModule::keepForStore(const KorvaIMUserPosInfo &position)
{
    // A burst of positions of one member makes one write a tick.
    m_pendingPositions.insert(position.userID, position);
}

void TeamMainMapModule::flushPositions()
{
    if (m_pendingPositions.isEmpty())
        return;
    // The set is emptied before the write, so each pending position is handed over once, whatever
    // the store answers.
    const QHash<qint64, KorvaIMUserPosInfo> pending = std::exchange(m_pendingPositions, {});
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    // One transaction for the tick's positions instead of one each.
    if (contacts->saveUserPosInfos(pending.values()))
        m_positionWrites += int(pending.size());
}

void TeamMainMapModule::handleUserPos(const KorvaIMUserPosInfo &received, Source source)
{
    // Nothing is accepted without a loaded team, and our own position is not a team marker. This
    // also makes later comparisons with a trail id of 0 harmless, because the user id is non-zero
    // from here on.
    if (m_loadingTeamId == 0 || received.userID == 0 || received.userID == myUid())
        return;
    KorvaIMUserPosInfo p = received;
    // A server page reports stored positions, so it does not prove that the member is sharing now;
    // socket and radio positions do.
    const bool live = source != Source::Server;
    const bool temporary = m_loadingTeamId == TemporaryTeamId;
    const TeamMemberAnnotationPtr m = annotationForUser(p.userID);
    if (m) {
        // A known member's position without a time is taken as made now, so it can be compared
        // with the shown one and gets a usable time in the history.
        if (!hasPositionTime(p))
            p.timeStamp = platform::Clock::now();
        const std::shared_ptr<KorvaIMUserPosInfo> q = m->userPosInfo;
        const bool hasShown = q && hasPositionTime(*q);
        // Older and equal times are dropped: the same fix can come by several sources, and a
        // repeat would add a second record to the trail. If the shown position has no time, the
        // new one is accepted.
        if (hasShown && p.timeStamp <= q->timeStamp)
            return;
        // Grown in place: the shown position gives its history up, it is replaced below.
        QByteArray history = q ? std::exchange(q->historyData, QByteArray()) : QByteArray();
        // A damaged history is cut back to whole records before appending: two records plus 3
        // stray bytes become two records. Otherwise every record added after the stray bytes would
        // be read from the wrong offset.
        history.truncate(history.size() - history.size() % TrackPointRecord::kSize);
        history += memberPointRecord(p.coordinate.latitude, p.coordinate.longitude, secondsOfTime(p.timeStamp));
        // At the limit a block goes from the front, where the oldest records are, so the trimming
        // is not repeated at each fix. The dropped size must be a multiple of the record size to
        // keep the rest aligned.
        if (history.size() >= TeamAprsPositionHandler::kMaxHistoryBytes)
            history.remove(0, TeamAprsPositionHandler::kHistoryDropBytes);
        p.historyData = history;
        // Queued after the history is set, so the stored row carries the trail including this fix.
        keepForStore(p);
        setAnnotationPosition(*m, p); // the map moves the marker where it stands
        // The name is taken before a possible rename, so the test below can tell whether the
        // marker's text changed.
        const QString shownName = m->displayName();
        if (live && m->memberInfo) {
            // A live position switches sharing on, which the display test requires. For a member
            // with sharing off, a server position updates the data but leaves the marker off the
            // map.
            m->memberInfo->sharePosition = true;
            // Radio packets are not authenticated: they never rename a member of a real team.
            const bool mayRename = source == Source::Socket || temporary;
            // The member record is written to the store only on this path; a position without a
            // name leaves the stored record alone.
            if (!p.nickName.isEmpty() && mayRename) {
                m->memberInfo->memberCard = p.nickName;
                m->memberInfo->shareLocationUpdateTime = p.timeStamp;
                if (const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager())
                    contacts->saveMember(m->memberInfo, m_loadingTeamId, 0);
            }
        }
        // A moved marker keeps its view; it is laid out again only when its texts changed.
        if (!passesDisplayTest(*m))
            takeOff(m);
        else if (!isOnMap(m))
            addMemberAnnotations({m});
        else if (m_isShowMemberLocationTime || m->displayName() != shownName)
            refreshView(m);
        // The map follows a locked member, except while the countdown started by
        // mapRegionDidChange runs: a user who has just panned away is not pulled back by the next
        // fix.
        if (m->isLocked() && m_teamTimeCount == 0) {
            m_lockMemberCoordinate = m->coordinate();
            if (m_mapView)
                m_mapView->setCenterCoordinate(m_lockMemberCoordinate, false);
        }
        // An open popup for this member is brought up to date too; one showing someone else is
        // left as it is.
        if (m_memberPopupView && m_memberPopupView->memberInfo() && m_memberPopupView->memberInfo()->uid == p.userID) {
            m_memberPopupView->setUserPosInfo(p);
            m_memberPopupView->reloadData();
        }
        // The history normally grew by one record, which showTail handles by converting just that
        // one. After a trim at the front the old records are no longer a prefix, and it rebuilds
        // the whole line.
        if (m_memberTailUserId == p.userID)
            showTail(p.historyData);
        return;
    }
    // A member not on the map yet.
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    // He may still be in the store, for example as a member the server added after the team was
    // loaded.
    KorvaIMMemberInfoPtr member = contacts ? contacts->memberInfoOfID(p.userID, m_loadingTeamId, 0) : nullptr;
    bool created = false;
    if (!member) {
        // Only the server's own pushes make members of a real team; the temporary team's
        // members do come from the radio.
        const bool mayCreate = temporary || source != Source::Radio;
        // A nameless stranger is not made into a member, so his position is dropped here.
        if (p.nickName.isEmpty() || !mayCreate)
            return;
        member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = p.userID;
        member->nickName = p.nickName;
        member->parentId = m_loadingTeamId;
        member->parentType = 0;
        created = true;
    }
    // Read before the switch is set, because the team's sharing count below must grow only on a
    // change from off to on.
    const bool wasSharing = member->sharePosition;
    member->sharePosition = true;
    member->shareLocationUpdateTime = p.timeStamp;
    const TeamMemberAnnotationPtr annotation = makeAnnotation(member, p);
    appendMember(annotation);
    // The entry is in the list in any case; the marker appears only if the position also passes
    // the time range.
    addMemberAnnotations({annotation});
    keepForStore(p);
    // The radio changes no stored record of a real team's member.
    const bool trusted = temporary || source != Source::Radio;
    if (contacts && trusted)
        contacts->saveMember(member, m_loadingTeamId, 0);
    // The counts follow the members: a member is counted once, when he first appears.
    if (!temporary && trusted && contacts && (created || !wasSharing)) {
        // With 10 members of whom 4 share, a stored member who starts sharing gives 10 and 5,
        // while a newly created one gives 11 and 5.
        if (const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(m_loadingTeamId)) {
            if (created)
                team->memberCount += 1;
            team->shareLocationMemberNum += 1;
            contacts->saveTeamInfo(team);
        }
    }
}

void TeamMainMapModule::getAllMemberPositionWithPage(quint64 page)
{
    // The answer comes back through assistObjectGetMemberPositionSuccess.
    if (m_teamAssistObject)
        m_teamAssistObject->getMemberPositionWithTeamId(m_loadingTeamId, page, kPositionPageSize);
}

void TeamMainMapModule::assistObjectGetMemberPositionSuccess(TeamAssistObject *, const QVariantList &positions, quint64)
{
    // Server entries take the same path as live ones, so one older than what a socket already
    // delivered is dropped. The region is fitted once after the whole page, not at each position.
    for (const QVariant &value : positions)
        handleUserPos(KorvaIMUserPosInfo::initWithDictionary(value.toMap()), Source::Server);
    adjustMapRegionWithAnimated(true);
}

// ---- display options

void TeamMainMapModule::applyLoadSetting(bool isShowMemberName, bool isShowMemberLocationTime, int range)
{
    // Compared before the new range is stored below; afterwards the two values would be equal and
    // the trail would keep its old time limit.
    const bool reloadTail = m_memberTailUserId != 0 && range != m_displayMemberTimeRange;
    m_isShowMemberName = isShowMemberName;
    // The defaults are written only when a value changes. The name switch is not saved.
    if (isShowMemberLocationTime != m_isShowMemberLocationTime) {
        m_isShowMemberLocationTime = isShowMemberLocationTime;
        saveIsShowMemberLocationTime(isShowMemberLocationTime);
    }
    const bool rangeChanged = range != m_displayMemberTimeRange;
    if (rangeChanged) {
        m_displayMemberTimeRange = range;
        saveDisplayMemberTimeRange(range);
    }
    // Markers change in place; only those that the new range lets in or out come and go.
    for (const TeamMemberAnnotationPtr &annotation : std::as_const(m_teamMemberArr)) {
        // The flags sit on each annotation as well, since the marker view is set up from the
        // annotation; they must be set before refresh.
        annotation->isShowMemberName = isShowMemberName;
        annotation->isShowMemberLocationTime = isShowMemberLocationTime;
        refresh(annotation);
    }
    // Only the range changes which members are shown, so name and time switches leave the map
    // where the user put it.
    if (rangeChanged)
        adjustMapRegionWithAnimated(false);
    if (reloadTail)
        ShowMemberTail(m_memberTailUserId);
}

void TeamMainMapModule::saveDisplayMemberTimeRange(int hours)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Expects the range in hours, with 0 for no limit.
    defaults.setInteger(hours, kDisplayMemberTimeRangeDefault);
    defaults.synchronize();
}

int TeamMainMapModule::readDisplayMemberTimeRange()
{
    // Read as an object to tell a saved 0 from no entry: a saved 0 means no time limit, while a
    // missing entry gives the default range.
    const QVariant value = platform::UserDefaults::standardUserDefaults().objectForKey(kDisplayMemberTimeRangeDefault);
    return value.isValid() ? value.toInt() : kDefaultTimeRangeHours;
}

void TeamMainMapModule::saveIsShowMemberLocationTime(bool show)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(show, kIsShowMemberLocationTimeDefault);
    defaults.synchronize();
}

bool TeamMainMapModule::readIsShowMemberLocationTime()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(kIsShowMemberLocationTimeDefault);
}

// ---- heartbeat

void TeamMainMapModule::timeBeatHandle()
{
    // Done before the team check, so positions still pending are written even after the team was
    // unloaded.
    flushPositions();
    if (m_loadingTeamId == 0)
        return;
    // Counts down after a pan away from a locked member. The map jumps back on the beat that takes
    // the count from 1 to 0, and not again on the following ones. A lock released in the meantime
    // has left a zero coordinate, and then the map stays put.
    if (m_teamTimeCount > 0) {
        --m_teamTimeCount;
        if (m_teamTimeCount == 0 && !isZeroCoordinate(m_lockMemberCoordinate) && m_mapView)
            m_mapView->setCenterCoordinate(m_lockMemberCoordinate, false);
    }
    // From here on the work serves the age texts, so with those hidden the markers are not gone
    // through.
    if (!m_isShowMemberLocationTime)
        return;
    ++m_timeTextTicks;
    // The texts are renewed once in kTimeTextRefreshTicks beats, which spares setting up all the
    // views on each one.
    if (m_timeTextTicks < kTimeTextRefreshTicks)
        return;
    m_timeTextTicks = 0;
    // Fresh ages on the shown markers; those that fell out of the range go.
    for (const TeamMemberAnnotationPtr &annotation : std::as_const(m_teamMemberArr))
        refresh(annotation);
}

void TeamMainMapModule::mapRegionDidChange()
{
    // Without a locked member the user may pan freely.
    if (isZeroCoordinate(m_lockMemberCoordinate) || !m_mapView)
        return;
    // Both points are in map coordinates, so they can be compared directly. Each change that ends
    // too far from the member restarts the countdown, so the return is counted from the last such
    // move; small shifts start none.
    const LocationCoordinate2D centre = m_mapView->centerCoordinate();
    if (trackgeo::distanceBetweenCoordinates(centre.latitude, centre.longitude, m_lockMemberCoordinate.latitude,
                                   m_lockMemberCoordinate.longitude)
        > kLockPanMetres)
        m_teamTimeCount = kLockReturnTicks;
}

// ---- team events

void TeamMainMapModule::teamPushHandler(const TeamBusinessChange &change)
{
    // The member and setting changes are heard by their own observers.
    if (change.name != kTeamDismissedNote && change.name != kTeamBeenReomvedFromTeamNote && change.name != kQuitFromTeamNote)
        return;
    // An event for another team does not touch the map.
    if (change.team && change.team->teamID == m_loadingTeamId && m_loadingTeamId != 0) {
        // The shared handler must be cleared as well as this module: while it still names the
        // team, a late member update for that team would pass the check in observe and load it
        // again.
        loadingTeam(0);
        TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
    }
}

void TeamMainMapModule::personalSettingChanged(const TeamPersonalSetting &s)
{
    // Settings of other teams are ignored, even if the same user is also a member here.
    if (s.teamId != m_loadingTeamId || m_loadingTeamId == 0)
        return;
    TeamMemberAnnotationPtr m;
    for (const TeamMemberAnnotationPtr &annotation : std::as_const(m_teamMemberArr))
        if (annotation->userPosInfo && annotation->userPosInfo->userID == s.userId) {
            m = annotation;
            break;
        }
    if (!m)
        m = annotationForUser(s.userId); // a member not heard from yet has no position
    if (m && m->memberInfo) {
        // A change of the sharing switch is handled first; the name is looked at when the switch
        // stayed as it was.
        if (m->memberInfo->sharePosition != s.isShareLocation) {
            m->memberInfo->sharePosition = s.isShareLocation;
            if (s.isShareLocation) {
                // Switching on brings the marker back only if the last known position passes the
                // display test; otherwise it waits for the next one.
                addMemberAnnotations({m});
            } else {
                // The entry stays in the list, so sharing can resume without reading the store.
                // His trail goes with the marker.
                takeOff(m);
                if (m_memberTailUserId == s.userId)
                    hideMemberTail();
            }
        } else if (!s.nickName.isEmpty() && s.nickName != m->memberInfo->memberCard) {
            m->memberInfo->memberCard = s.nickName;
            refresh(m);
        }
        return;
    }
    // Going on makes sense only for a member not in the list who has just begun to share.
    if (m || !s.isShareLocation)
        return;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    KorvaIMMemberInfoPtr member = contacts ? contacts->memberInfoOfID(s.userId, m_loadingTeamId, 0) : nullptr;
    if (!member)
        return; // nobody to show until his first position names him
    member->sharePosition = true;
    // This placeholder carries just the user id, so the entry can be found by its position. Having
    // no time, it gives way to whatever position arrives first.
    KorvaIMUserPosInfo empty;
    empty.userID = s.userId;
    const TeamMemberAnnotationPtr annotation = makeAnnotation(member, empty);
    appendMember(annotation);
    addMemberAnnotations({annotation}); // off the map until it has a position
}

void TeamMainMapModule::membersQuit(const QList<qint64> &uids)
{
    for (qint64 uid : uids) {
        for (const TeamMemberAnnotationPtr &m : std::as_const(m_teamMemberArr)) {
            // Either id is enough, as an entry may lack a position or member info. There is no
            // break, so duplicates of one uid are handled too.
            const bool same = (m->userPosInfo && m->userPosInfo->userID == uid) || (m->memberInfo && m->memberInfo->uid == uid);
            if (!same)
                continue;
            // The entry is kept and only its marker goes, so the list does not change while it is
            // being walked. Sharing off makes the display test fail, and refresh will not bring
            // him back.
            takeOff(m);
            if (m->memberInfo)
                m->memberInfo->sharePosition = false;
            if (m_memberTailUserId == uid)
                hideMemberTail();
        }
    }
}

// ---- marker views and taps

platform::AnnotationView *TeamMainMapModule::viewForTeamAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                                   KRMapView *mapView)
{
    // Annotations of other kinds get no view from here.
    const auto member = std::dynamic_pointer_cast<TeamMemberAnnotation>(annotation);
    if (!member || !mapView)
        return nullptr;
    // If the queue is empty or gives a view of another type, the cast gives null and a new view is
    // made.
    auto *view = dynamic_cast<TeamMemberAnnotationView *>(
        mapView->dequeueReusableAnnotationViewWithIdentifier(TeamMemberAnnotationView::kReuseIdentifier));
    if (view)
        view->setAnnotation(annotation);
    else
        view = new TeamMemberAnnotationView(annotation, TeamMemberAnnotationView::kReuseIdentifier);
    // A reused view was reset: its tap is given again.
    QPointer<TeamMainMapModule> self(this);
    view->setTarget([self](MarkPointAnnotationView *tapped) {
        if (self)
            self->memberTap(static_cast<TeamMemberAnnotationView *>(tapped));
    });
    view->setDelegate(this);
    // Set up last, once the annotation, the tap and the delegate are in place.
    view->setupViewWithAnnotation(member);
    return view;
}

void TeamMainMapModule::memberTap(TeamMemberAnnotationView *view)
{
    const TeamMemberAnnotationPtr m = view ? view->memberAnnotation() : nullptr;
    if (!m || !m_mapView)
        return;
    // Half the side of a square around the marker, a tenth of the visible latitude span. With a
    // span of 0.2 degrees h is 0.01, so the square is 0.02 degrees wide and high, and it shrinks
    // as the map is zoomed in.
    const double h = m_mapView->region().span.latitudeDelta / 10 * 0.5;
    const LocationCoordinate2D c = m->coordinate();
    // Two opposite corners in map points; the minimum and the absolute differences below give a
    // proper rectangle whichever way the axes run.
    const platform::MapPoint a = platform::MapPointForCoordinate({c.latitude + h, c.longitude - h});
    const platform::MapPoint b = platform::MapPointForCoordinate({c.latitude - h, c.longitude + h});
    const platform::MapRect rect = platform::MapRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x),
                                                         std::abs(a.y - b.y));
    QList<TeamMemberAnnotationPtr> near;
    for (const platform::AnnotationPtr &annotation : m_mapView->annotationsInMapRect(rect))
        if (const auto member = std::dynamic_pointer_cast<TeamMemberAnnotation>(annotation))
            near.append(member);
    // The tapped marker lies in the square itself, so fewer than two means no neighbour. Then a
    // list left open is closed and the popup opens directly.
    if (near.size() < 2) {
        view->hideMemberList();
        displayMemberInfo(m);
        view->layoutSubviews();
        return;
    }
    // The choice made in the list returns through teamMemberAnnotationView and ends in the same
    // popup.
    view->displayMemberList(near);
}

void TeamMainMapModule::teamMemberAnnotationView(TeamMemberAnnotationView *, const TeamMemberAnnotationPtr &annotation, int)
{
    displayMemberInfo(annotation);
}

void TeamMainMapModule::displayMemberInfo(const TeamMemberAnnotationPtr &annotation)
{
    // The popup needs a position to show, so an annotation without one opens nothing.
    if (!annotation || !annotation->userPosInfo)
        return;
    // One popup is made at the first use and filled anew for each member while it exists.
    if (!m_memberPopupView) {
        m_memberPopupView = new MemberPopupView;
        m_memberPopupView->setDelegate(this);
    }
    m_memberPopupView->setUserPosInfo(*annotation->userPosInfo);
    m_memberPopupView->setMemberInfo(annotation->memberInfo);
    // The uid whose trail is shown now, or 0, which need not be the member in the popup.
    m_memberPopupView->setCurrentTailUserId(m_memberTailUserId);
    // The key window is preferred; without one, the window holding the map screen is used,
    // provided its view is loaded.
    QWidget *host = platform::Window::keyWindow();
    if (!host && m_mainMap && m_mainMap->isViewLoaded())
        host = m_mainMap->view()->window();
    m_memberPopupView->showInView(host);
}

void TeamMainMapModule::memberPopupViewDidClickUserHead(MemberPopupView *popup)
{
    if (popup && popup->memberInfo())
        ProfileRoutes::shared().openUserHomeWithUser(m_mainMap, popup->memberInfo());
}

void TeamMainMapModule::memberPopupViewIsLockMember(MemberPopupView *popup, bool lock)
{
    if (popup && popup->memberInfo())
        lockMember(popup->memberInfo()->uid, lock);
}

void TeamMainMapModule::lockMember(qint64 uid, bool lock)
{
    // When locking, the loop runs through the whole list, because another member's lock may come
    // before or after this one. Unlocking touches a single member and returns early.
    for (const TeamMemberAnnotationPtr &m : std::as_const(m_teamMemberArr)) {
        if (!m->memberInfo)
            continue;
        if (m->memberInfo->uid == uid) {
            m->memberInfo->mapLock = lock ? 1 : 0;
            refreshView(m); // the view shows the locked or the plain image in place
            if (!lock) {
                // Zero is the "no lock" value that timeBeatHandle and mapRegionDidChange test for.
                m_lockMemberCoordinate = {};
                return;
            }
            m_lockMemberCoordinate = m->coordinate();
            // A countdown left from an earlier pan is cancelled; otherwise handleUserPos would not
            // follow the member until it ran out.
            m_teamTimeCount = 0;
            if (m_mapView)
                m_mapView->setCenterCoordinate(m_lockMemberCoordinate, false);
        } else if (m->isLocked()) {
            m->memberInfo->mapLock = 0; // one lock at a time
            refreshView(m);
        }
    }
}

// ---- trails

void TeamMainMapModule::memberPopupViewIsShowMemberTail(MemberPopupView *popup, bool show)
{
    if (show && popup)
        showMemberTrail(popup->userPosInfo().userID);
    else
        hideMemberTail();
}

void TeamMainMapModule::showMemberTrail(qint64 uid, bool fetchServerTrail)
{
    // Set before the request goes out: a server trail is drawn only if its user id equals this
    // one.
    m_memberTailUserId = uid;
    ShowMemberTail(uid, fetchServerTrail);
}

void TeamMainMapModule::hideMemberTail()
{
    // The overlay is taken off while the pointer to it still exists.
    if (m_memberTailLine && m_mapView)
        m_mapView->removeOverlay(m_memberTailLine);
    m_memberTailLine.reset();
    // The records and points go too, since showTail compares with them to decide whether it can
    // extend the old line. The zero id also makes a late server reply draw nothing.
    m_memberTailRecords.clear();
    m_memberTailPoints.clear();
    m_memberTailUserId = 0;
}

void TeamMainMapModule::ShowMemberTail(qint64 uid, bool fetchServerTrail)
{
    if (uid == 0)
        return;
    for (const TeamMemberAnnotationPtr &m : std::as_const(m_teamMemberArr)) {
        if (!m->userPosInfo || m->userPosInfo->userID != uid)
            continue;
        const QByteArray &history = m->userPosInfo->historyData;
        // Less than one record leaves nothing to draw; showTail then also removes a line left from
        // before.
        if (history.size() < TrackPointRecord::kSize) {
            showTail(history);
            break;
        }
        const qsizetype count = history.size() / TrackPointRecord::kSize;
        // Starts at the end, so if no record is recent enough the slice below is empty and the
        // line goes.
        qsizetype first = count;
        for (qsizetype i = 0; i < count; ++i) {
            const TrackPointRecord record = TrackPointRecord::fromBytes(history.constData() + i * TrackPointRecord::kSize);
            // Records run from old to new, so all after the first recent one are kept. With a
            // range of 2 hours and ages of 5, 3, 1.5 and 0.2 hours, first becomes 2 and the last
            // two records are drawn.
            if (isInShowMemberTimeRange(record.time)) {
                first = i;
                break;
            }
        }
        showTail(history.mid(first * TrackPointRecord::kSize, (count - first) * TrackPointRecord::kSize));
        break;
    }
    // The local history is on screen at once; the server's trail replaces it when the reply comes.
    if (m_teamAssistObject && fetchServerTrail)
        m_teamAssistObject->getMemberTailWithUserId(uid, kTailMaxPoints, m_displayMemberTimeRange, m_loadingTeamId);
}

void TeamMainMapModule::showTail(const QByteArray &records)
{
    std::shared_ptr<TrackPolyline> line;
    const qsizetype count = records.size() / TrackPointRecord::kSize;
    const qsizetype kept = m_memberTailRecords.size() / TrackPointRecord::kSize;
    // The usual fix appends one record to what is shown: the points made before stay.
    const bool extends = kept > 0 && count >= kept && qsizetype(m_memberTailPoints.size()) == kept
                         && records.startsWith(m_memberTailRecords);
    // Any other change, such as another member, a trimmed front or a shorter list, starts from
    // nothing.
    if (!extends)
        m_memberTailPoints.clear();
    m_memberTailPoints.reserve(size_t(count));
    // With 10 records shown and 11 given, only the record at index 10 is converted. Without an
    // extension the loop starts at 0.
    for (qsizetype i = extends ? kept : 0; i < count; ++i) {
        const TrackPointRecord record = TrackPointRecord::fromBytes(records.constData() + i * TrackPointRecord::kSize);
        m_memberTailPoints.push_back(
            platform::MapPointForCoordinate(getMapLocationWithCoordinate({record.latitude, record.longitude})));
    }
    // Kept to whole records so that it matches the points one to one, which the test for extending
    // relies on at the next call.
    m_memberTailRecords = records.left(count * TrackPointRecord::kSize);
    // A line needs two points. With fewer, line stays null, and the code below removes the old
    // trail and puts nothing in its place.
    if (count >= 2) {
        line = std::make_shared<TrackPolyline>(m_memberTailPoints);
        line->setLineColor(TeamsStyle::teamMemberTrail());
        if (m_mapView)
            m_mapView->addOverlay(line);
    }
    // The new trail is on the map before the old one goes.
    if (m_memberTailLine && m_mapView)
        m_mapView->removeOverlay(m_memberTailLine);
    m_memberTailLine = line;
}

void TeamMainMapModule::assistObjectGetMemberTailSuccess(TeamAssistObject *, const QVariantList &positions, qint64 userId)
{
    // The reply need not be in time order, but ShowMemberTail looks for the first recent record
    // and takes all that follow, so the positions are sorted as they are inserted.
    QList<KorvaIMUserPosInfo> sorted;
    for (const QVariant &value : positions) {
        const KorvaIMUserPosInfo position = KorvaIMUserPosInfo::initWithDictionary(value.toMap());
        // Before the first later one: equal times keep the reply's order.
        const auto at = std::upper_bound(sorted.begin(), sorted.end(), position, [](const auto &a, const auto &b) {
            return secondsOfTime(a.timeStamp) < secondsOfTime(b.timeStamp);
        });
        sorted.insert(at, position);
    }
    QByteArray records;
    records.reserve(sorted.size() * TrackPointRecord::kSize);
    for (const KorvaIMUserPosInfo &position : std::as_const(sorted))
        records += memberPointRecord(position.coordinate.latitude, position.coordinate.longitude, secondsOfTime(position.timeStamp));
    // A late reply for a member whose trail is no longer shown replaces nobody's line.
    if (userId != 0 && userId == m_memberTailUserId)
        showTail(records);
    // The server's trail replaces the member's local history even when his trail is not on screen,
    // so the next fix is appended to it. An empty reply empties the history. The store gets it on
    // the next beat.
    for (const TeamMemberAnnotationPtr &m : std::as_const(m_teamMemberArr)) {
        if (!m->userPosInfo || m->userPosInfo->userID != userId)
            continue;
        m->userPosInfo->historyData = records;
        keepForStore(*m->userPosInfo);
        break;
    }
}

// ---- region fitting

QList<LocationCoordinate2D> TeamMainMapModule::getCommandPoints() const
{
    QList<LocationCoordinate2D> points;
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(m_loadingTeamId) : nullptr;
    if (!team || !team->leaderCommandData || team->leaderCommandData->isEmpty())
        return points;
    // Whole seconds, because the end times are cut to whole seconds below.
    const qint64 now = qint64(secondsOfTime(platform::Clock::now()));
    for (const TeamLeaderCommandData &item : *team->leaderCommandData) {
        // End times are in milliseconds, and a command is over in the second it ends: 5999 becomes
        // 5, so it counts at second 4 and is skipped at second 5.
        if (item.endTime / 1000 <= now)
            continue;
        switch (item.type) {
        case 1: {
            const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
            // A track missing from the store, or without data, adds no points; the other commands
            // still count.
            const KorvaTrackInfoPtr info = tracks ? tracks->trackInfoByTrackOrSportID(item.dataId, 1) : nullptr;
            const KorvaTrackDataPtr data = info ? tracks->trackDataForTrack(info) : nullptr;
            if (!data)
                break;
            TrackMapRegion region;
            TrackHelper::getTrackPolylinesFromTrack(data, 0, coordinateSystem(), &region, {});
            // Two opposite corners of the track's region are enough for the fit. They are not
            // converted here, since the helper was given the coordinate system. Clamping keeps
            // them on the globe: a centre at 80 with a half height of 15 gives 90, not 95.
            const double halfLat = region.latitudeDelta / 2, halfLng = region.longitudeDelta / 2;
            points.append({std::clamp(region.centerLatitude + halfLat, -90.0, 90.0),
                           std::clamp(region.centerLongitude + halfLng, -180.0, 180.0)});
            points.append({std::clamp(region.centerLatitude - halfLat, -90.0, 90.0),
                           std::clamp(region.centerLongitude - halfLng, -180.0, 180.0)});
            break;
        }
        case 2:
            // The command carries just an id, so a point that is not found is left out.
            if (const InterestPointDataPtr point = KDInterestedPointManager::sharedManager().getInterestPointWithRemoteId(item.dataId))
                points.append(getMapLocationWithCoordinate({point->latitude(), point->longitude()}));
            break;
        case 3:
            // This type carries its place itself and needs no lookup.
            points.append(getMapLocationWithCoordinate({double(item.lat), double(item.lng)}));
            break;
        default:
            break;
        }
    }
    return points;
}

std::optional<platform::CoordinateRegion> TeamMainMapModule::regionForPoints(const QList<LocationCoordinate2D> &points)
{
    if (points.isEmpty())
        return std::nullopt;
    // Every hemisphere counts: a team south of the equator or west of Greenwich is fitted too.
    double minLat = 90, maxLat = -90, minLng = 180, maxLng = -180;
    // The starting limits are reversed, so the first point sets all four.
    for (const LocationCoordinate2D &p : points) {
        minLat = std::min(minLat, p.latitude);
        maxLat = std::max(maxLat, p.latitude);
        minLng = std::min(minLng, p.longitude);
        maxLng = std::max(maxLng, p.longitude);
    }
    platform::CoordinateRegion region;
    region.center = {minLat + (maxLat - minLat) * 0.5, minLng + (maxLng - minLng) * 0.5};
    // The span is twice the extent, leaving a margin around the outer points: latitudes 10 and 12
    // give centre 11 and span 4, so 9 to 13 is visible. A single point has extent 0 and gets the
    // minimum span instead of an endless zoom.
    region.span.latitudeDelta = std::max((maxLat - minLat) * 2, kMinRegionSpan);
    region.span.longitudeDelta = std::max((maxLng - minLng) * 2, kMinRegionSpan);
    return region;
}

void TeamMainMapModule::adjustMapRegionWithAnimated(bool animated, bool synchronously)
{
    QList<LocationCoordinate2D> points;
    for (const TeamMemberAnnotationPtr &m : std::as_const(m_teamMemberArr))
        if (passesDisplayTest(*m))
            points.append(m->coordinate());
    // Tested before the user and the commands are added: with no member to show the map stays
    // where it is.
    if (points.isEmpty())
        return;
    // The user's own place comes from the location service, since he has no entry in the member
    // list. Without a fix he is left out.
    if (KRUserLocation *user = KRLocationService::sharedService().userLocation())
        if (const std::optional<platform::Location> here = user->location())
            points.append(getMapLocationWithCoordinate(here->coordinate()));
    points += getCommandPoints();
    // The map may be gone by the time the region is ready, so a guarded pointer travels with the
    // work. The module itself is not captured and may end first.
    QPointer<KRMapView> map = m_mapView;
    auto apply = [map, animated](const std::optional<platform::CoordinateRegion> &region) {
        if (map && region)
            map->setRegion(*region, animated);
    };
    if (synchronously) {
        apply(regionForPoints(points));
        return;
    }
    // The points are copied into the background work, which touches no member data; the map view
    // is changed back on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default, [points, apply] {
        const std::optional<platform::CoordinateRegion> region = regionForPoints(points);
        platform::Dispatch::asyncOnMain([apply, region] { apply(region); });
    });
}
