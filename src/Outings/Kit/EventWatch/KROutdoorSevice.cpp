/*
 * Watches the user's outings while the application runs. It keeps a list of running and coming
 * events, schedules a reminder ahead of each start, offers to put the event's track on the map,
 * and signs the user in at checkpoints when a location fix comes close enough. Starting registers
 * the notification handlers and then runs one full check; after that the notes drive everything.
 * Sign-ins are stored locally first and sent to the server afterwards, and a rank in the reply is
 * what marks them as confirmed. Most speech, dialogs and reminders go through the functions in
 * m_services.
 */
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Core/Network/RetryRecords.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Popups/QXPopupView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/NetworkSession.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/EventProxy/SignForOthersUploader.h"
#include "Outings/Screens/EventSignIn/ActivitySignController.h"
#include "Outings/Screens/EventSignIn/SignPointDetailView.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcOutdoorService, "pendari.outing.watch")

namespace {

const QString kSignInPath = QStringLiteral("activity/signIn");

QWidget *lastWindow()
{
    return platform::Application::sharedApplication().keyWindow();
}

} // namespace

// ---- life

KROutdoorSevice &KROutdoorSevice::sharedInstance()
{
    return platform::Shared<KROutdoorSevice>::instance();
}

bool KROutdoorSevice::exists()
{
    return platform::Shared<KROutdoorSevice>::exists();
}

void KROutdoorSevice::stopService()
{
    platform::Shared<KROutdoorSevice>::reset();
}

KROutdoorSevice::KROutdoorSevice()
{
    installDefaultServices();
}

// The observers and delayed calls hold a plain pointer to this object, so they must be withdrawn
// before it goes. Reminders still scheduled are cancelled too, since the list that tracks them
// ends here.
KROutdoorSevice::~KROutdoorSevice()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::Dispatch::cancelAll(this);
    for (const Reminder &reminder : std::as_const(m_reminders))
        if (m_services.cancelReminder)
            m_services.cancelReminder(reminder.identifier);
    if (m_signPointDetailView)
        m_signPointDetailView->removeFromFatherView();
}

// Two of these functions capture this object. That holds because they are kept in its own member;
// a copy stored elsewhere could outlive the service.
void KROutdoorSevice::installDefaultServices()
{
    m_services.speak = [](const QString &text) { TextSpeaker::sharedInstance().speakText(text); };
    m_services.alert = [](const QString &title, const QString &message) { UIAlertViewUtility::showAlert(title, message); };
    m_services.yesOrNo = [](const QString &title, const QString &detail, std::function<void(int)> done) {
        UIAlertViewUtility::showYesOrNoWithMsg(title, detail, std::move(done));
    };
    m_services.cancelOrConfirm = [](const QString &title, const QString &message, std::function<void(int)> done) {
        UIAlertViewUtility::showAlert(title, message, KRLocalizedString(QStringLiteral("取消")),
                                      KRLocalizedString(QStringLiteral("确定")), std::move(done));
    };
    m_services.showMessage = [](const QString &text) { ViewProgress::showMessageOnKeyWindow(text); };
    m_services.refreshLocation = [] { KRLocationService::sharedService().refreshLocation(); };
    m_services.isApplicationActive = [] {
        return platform::Application::sharedApplication().applicationState() == platform::Application::State::Active;
    };
    m_services.scheduleReminder = [](const platform::LocalNotification::Request &request) {
        return platform::LocalNotification::schedule(request);
    };
    m_services.cancelReminder = [](platform::LocalNotification::Identifier identifier) {
        platform::LocalNotification::cancel(identifier);
    };
    m_services.showSignedPoint = [this](const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event) {
        presentSignedPointDetail(point, event);
    };
    m_services.downloadTrack = [this](const KROutdoorActivityInfoPtr &event) { fetchTrack(event); };
}

void KROutdoorSevice::startService()
{
    platform::Dispatch::runOnMain([this] {
        // A restart forgets the points the user declined, so they can be asked about again.
        m_ignoreStartAlertedPointIDs.clear();
        // The handlers are in place before the check runs, so notes posted by the check itself are
        // heard.
        observe();
        checkActivitys();
    });
}

void KROutdoorSevice::observe()
{
    // A second start must not register again, or every fix and note would be handled twice.
    if (m_observing)
        return;
    m_observing = true;
    // The centre brings every note to this service's thread, the main one, where the list and
    // everything shown live (a track import stores, and posts, off it).
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &note) { updateLocationHandler(note.location); });
    center.observe<DidAddActivityNote>(this, [this](const DidAddActivityNote &note) { handleNewlyActivity(note.event); });
    center.observe<DidRemoveActivityNote>(this, [this](const DidRemoveActivityNote &note) { handleDeleteActivity(note.event); });
    center.addObserver(this, platform::UIApplicationWillEnterForegroundNotification, nullptr,
                       [this](const platform::Notification &) { checkForOutdoorActivitiesAndAlert(); });
    center.observe<ReachabilityChangedNote>(this, [this](const ReachabilityChangedNote &note) {
        // Losing the connection is announced by the same note; there is nothing to send then.
        if (note.status != InternetReachability::ReachableViaWiFi && note.status != InternetReachability::ReachableViaWWAN)
            return;
        checkSignInForOthers();
        checkActivitySignInPoint();
    });
    center.addObserver(this, kNeedCheckActivitySignInPointNotification, nullptr, [this](const platform::Notification &) {
        // Asked for by the user: the back-off does not hold it back.
        m_forceResend = true;
        // The flag is needed just during this call: mayResend() reads it while the points are
        // being chosen, before any reply comes back.
        checkActivitySignInPoint();
        m_forceResend = false;
    });
    center.observe<ReceivedUserNotificationNote>(
        this, [this](const ReceivedUserNotificationNote &note) { handleReceivedReminder(note.payload); });
    // The user who logged out is not signed in at the events any more: the list becomes the
    // logged-out state's (events of no account).
    center.addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr, [this](const platform::Notification &) {
        getOnOperatingActivitys();
        postJoinedUpdate();
    });
    center.observe<HasUpdateActivityFromeSeverNote>(this, [this](const HasUpdateActivityFromeSeverNote &note) {
        const KROutdoorActivityInfoPtr &posted = note.event;
        if (!posted)
            return;
        // The record the manager keeps is the one the service works on.
        if (const KROutdoorActivityInfoPtr event = ActivityManager::sharedManager().activityInfoOfID(posted->activityID, posted->groupId))
            handleUpdateActivity(event);
    });
}

void KROutdoorSevice::postJoinedUpdate()
{
    platform::NotificationCenter::defaultCenter().post(kMyJoinActivitysDidUpdateNotification);
}

// The order matters. Events are bound to the account before sign-ins are sent and the list is
// built, and the list is built before the alert check that walks it. The update is posted last, so
// listeners see the finished list.
void KROutdoorSevice::checkActivitys()
{
    boundAtivityToAccount();
    checkSignInForOthers();
    checkActivitySignInPoint();
    getOnOperatingActivitys();
    checkForOutdoorActivitiesAndAlert();
    postJoinedUpdate();
}

// ---- the watch list

void KROutdoorSevice::getOnOperatingActivitys()
{
    // Rebuilds the list from the manager, running events first and then coming ones. Events with
    // group id 0 are left out here, as they are in the handlers for new and changed events.
    m_onOperatingActivitys.clear();
    ActivityManager &manager = ActivityManager::sharedManager();
    bool running = false;
    for (const KROutdoorActivityInfoPtr &event : manager.getActivitiesByGoingStatus(KROutdoorActivityRunning)) {
        if (event->groupId == 0)
            continue;
        m_onOperatingActivitys.append(event);
        running = true;
    }
    for (const KROutdoorActivityInfoPtr &event : manager.getActivitiesByGoingStatus(KROutdoorActivityNotStarted)) {
        if (event->groupId == 0)
            continue;
        m_onOperatingActivitys.append(event);
        // The schedule lives with this process: a coming event gets its reminder again.
        scheduleStartReminder(event);
    }
    // Asks for a fresh position when something is running, so a user already standing at a
    // checkpoint need not move first.
    if (running && m_services.refreshLocation)
        m_services.refreshLocation();
}

QList<KROutdoorActivityInfoPtr> KROutdoorSevice::getOnGoingActivitys() const
{
    QList<KROutdoorActivityInfoPtr> going;
    // The state is worked out again for each event, since one listed as coming may have started
    // since the list was built.
    for (const KROutdoorActivityInfoPtr &event : m_onOperatingActivitys)
        if (event->activityGoingStatue() == KROutdoorActivityRunning)
            going.append(event);
    return going;
}

bool KROutdoorSevice::hasSigningActivity() const
{
    // The same two conditions under which updateLocationHandler() considers signing: the event is
    // running and its autoSign is 0.
    return std::any_of(m_onOperatingActivitys.cbegin(), m_onOperatingActivitys.cend(), [](const KROutdoorActivityInfoPtr &e) {
        return e->activityGoingStatue() == KROutdoorActivityRunning && e->autoSign == 0;
    });
}

void KROutdoorSevice::removeFromList(qint64 activityId, qint64 groupId)
{
    // Both ids must match, so another group of the same activity stays. Removing one entry is
    // enough because the handlers remove before they append, which keeps one entry per event and
    // group.
    const auto it = std::find_if(m_onOperatingActivitys.begin(), m_onOperatingActivitys.end(),
                                 [&](const KROutdoorActivityInfoPtr &e) {
                                     return e->activityID == activityId && e->groupId == groupId;
                                 });
    if (it != m_onOperatingActivitys.end())
        m_onOperatingActivitys.erase(it);
}

// Sorts a new event into three cases. If its reminder time is still ahead, it is scheduled and
// listed; if it has already ended, it is dropped; otherwise it is listed and announced after a
// short delay. With a lead of one hour, for example, an event starting at 10:00 is scheduled when
// it arrives at 8:30 and announced when it arrives at 9:30.
void KROutdoorSevice::handleNewlyActivity(const KROutdoorActivityInfoPtr &event)
{
    if (!event || event->groupId == 0)
        return;
    const QDateTime now = platform::Clock::now();
    const QDateTime remindAt = event->startTime.addSecs(-qint64(kStartReminderLead));
    // Done ahead of all three cases, so an event added again replaces its earlier object and does
    // not stand in the list twice.
    removeFromList(event->activityID, event->groupId);
    if (remindAt > now) {
        scheduleStartReminder(event);
        m_onOperatingActivitys.append(event);
        if (m_services.refreshLocation)
            m_services.refreshLocation();
        return;
    }
    if (event->endTime < now)
        return;
    m_onOperatingActivitys.append(event);
    if (m_services.refreshLocation)
        m_services.refreshLocation();
    // Tied to this object, so the destructor's cancelAll() drops the call if the service stops
    // during the delay.
    platform::Dispatch::after(kNewEventAlertDelay, [this, event] {
        alertForActivity(event);
        postJoinedUpdate();
    }, this);
}

void KROutdoorSevice::handleDeleteActivity(const KROutdoorActivityInfoPtr &event)
{
    if (!event)
        return;
    // Only the deleted group's: a group replaced by another is deleted after the new one was
    // stored, and that one keeps its reminder.
    cancelStartReminders(event->activityID, event->groupId);
    removeFromList(event->activityID, event->groupId);
    postJoinedUpdate();
}

void KROutdoorSevice::handleUpdateActivity(const KROutdoorActivityInfoPtr &event)
{
    if (!event || event->groupId == 0)
        return;
    const qint8 state = event->activityGoingStatue();
    // An ended event returns before the list is touched; an entry it still has there is removed by
    // checkForOutdoorActivitiesAndAlert().
    if (state == KROutdoorActivityEnded)
        return;
    removeFromList(event->activityID, event->groupId);
    m_onOperatingActivitys.append(event);
    // A changed start time moves the reminder.
    scheduleStartReminder(event);
    if (state == KROutdoorActivityRunning && m_services.refreshLocation)
        m_services.refreshLocation();
}

void KROutdoorSevice::handleReceivedReminder(const QVariantMap &payload)
{
    // Reminders of other features arrive through the same note and are told apart by this key.
    if (!payload.contains(kActivityWillStartKey))
        return;
    const QVariantMap key = payload.value(kActivityWillStartKey).toMap();
    const qint64 activityId = key.value(QStringLiteral("activityId")).toLongLong();
    const qint64 groupId = key.value(QStringLiteral("groupId")).toLongLong();
    const KROutdoorActivityInfoPtr event = ActivityManager::sharedManager().activityInfoOfID(activityId, groupId);
    if (!event)
        return;
    // The reminder has fired, so its entry is dropped without cancelling. Left in place, it would
    // still be reported as pending.
    m_reminders.removeIf([&](const Reminder &r) { return r.activityId == activityId && r.groupId == groupId; });
    postJoinedUpdate();
    alertForActivity(event);
}

void KROutdoorSevice::checkForOutdoorActivitiesAndAlert()
{
    const QDateTime now = platform::Clock::now();
    QList<KROutdoorActivityInfoPtr> ended;
    // Works on a copy, so the loop is not disturbed if an alert leads to a change of the list.
    const QList<KROutdoorActivityInfoPtr> list = m_onOperatingActivitys;
    for (const KROutdoorActivityInfoPtr &event : list) {
        const qint8 state = event->activityGoingStatue();
        // Status 0 is what alertForActivity() replaces with 4, so an event it has announced is not
        // announced again on the next return to the foreground.
        if (event->status == 0) {
            const double lead = std::abs(double(now.secsTo(event->startTime)));
            // A running event is announced however long ago it started; a coming one when it is
            // closer than the reminder lead.
            if (state == KROutdoorActivityRunning || (state == KROutdoorActivityNotStarted && lead < kStartReminderLead))
                alertForActivity(event);
        }
        if (state == KROutdoorActivityEnded)
            ended.append(event);
    }
    // Ended events were collected first and are removed here, after the loop has finished with
    // them.
    for (const KROutdoorActivityInfoPtr &event : ended) {
        m_onOperatingActivitys.removeOne(event);
        postJoinedUpdate();
    }
}

// ---- reminders

void KROutdoorSevice::scheduleStartReminder(const KROutdoorActivityInfoPtr &event)
{
    if (!event || event->groupId == 0)
        return;
    const QDateTime fireDate = event->startTime.addSecs(-qint64(kStartReminderLead));
    const auto same = std::find_if(m_reminders.cbegin(), m_reminders.cend(), [&](const Reminder &r) {
        return r.activityId == event->activityID && r.groupId == event->groupId;
    });
    // Every rebuild of the list comes through here for the coming events. An unchanged date keeps
    // the reminder already scheduled, so none is doubled.
    if (same != m_reminders.cend() && same->fireDate == fireDate)
        return;
    // A start that moved takes its reminder along.
    for (const Reminder &r : std::as_const(m_reminders))
        if (r.activityId == event->activityID && r.groupId == event->groupId && m_services.cancelReminder)
            m_services.cancelReminder(r.identifier);
    m_reminders.removeIf([&](const Reminder &r) { return r.activityId == event->activityID && r.groupId == event->groupId; });
    // Checked after the old reminder was cancelled: an event moved so close that its reminder time
    // has passed loses the old one and gets no new one.
    if (fireDate <= platform::Clock::now() || !m_services.scheduleReminder)
        return;
    platform::LocalNotification::Request request;
    request.body = KRLocalizedString(QStringLiteral("活动%1就要开始了")).arg(event->name);
    request.fireDate = fireDate;
    // handleReceivedReminder() reads these ids back under the same names, so the two places have
    // to change together.
    request.userInfo = {{kActivityWillStartKey,
                         QVariantMap{{QStringLiteral("activityId"), event->activityID},
                                     {QStringLiteral("groupId"), event->groupId}}}};
    const platform::LocalNotification::Identifier id = m_services.scheduleReminder(request);
    // An identifier of 0 means nothing was scheduled. Without an entry the next call tries again
    // and is not stopped by the date check above.
    if (id != 0)
        m_reminders.append({event->activityID, event->groupId, fireDate, id});
}

void KROutdoorSevice::cancelStartReminders(qint64 activityId, qint64 groupId)
{
    auto matches = [&](const Reminder &r) { return r.activityId == activityId && r.groupId == groupId; };
    // Cancelled first and erased after, because the identifier needed for cancelling is lost with
    // the entry.
    for (const Reminder &r : std::as_const(m_reminders))
        if (matches(r) && m_services.cancelReminder)
            m_services.cancelReminder(r.identifier);
    m_reminders.removeIf(matches);
}

std::optional<QDateTime> KROutdoorSevice::pendingReminderDate(qint64 activityId, qint64 groupId) const
{
    for (const Reminder &r : m_reminders)
        if (r.activityId == activityId && r.groupId == groupId)
            return r.fireDate;
    return std::nullopt;
}

// ---- the start alert and the event's track

void KROutdoorSevice::alertForActivity(const KROutdoorActivityInfoPtr &event)
{
    // Status 4 marks an event whose alert was already shown.
    if (!event || event->groupId == 0 || event->status == 4)
        return;
    // Local tracks never uploaded carry track id 0 too; an event without a track has none.
    const KorvaTrackInfoPtr track =
        event->trackId != 0 ? ActivityManager::sharedManager().getActivityRouteWithTrackId(event->trackId) : nullptr;
    // With the track already on the map there is nothing to offer. The status stays as it was, so
    // the question can still come later if the track is taken off the map.
    if (track && track->mapState() == TrackMapState::Shown)
        return;
    // Marked and saved before the question is put, so neither a slow answer nor a restart brings
    // the question up twice.
    event->status = 4;
    ActivityManager::sharedManager().saveOutdoorActivity(event);
    const bool running = event->activityGoingStatue() == KROutdoorActivityRunning;
    // Both texts go in through one arg() call, so a "%2" inside an event's name stays as it is.
    const QString title = QStringLiteral("\"%1\"%2").arg(
        event->displayNameWithGroup(),
        KRLocalizedString(running ? QStringLiteral("活动正在进行中") : QStringLiteral("活动即将开始")));
    if (!m_services.cancelOrConfirm)
        return;
    // The answer may come after the service was stopped; the guarded pointer then turns it into
    // nothing. Index 1 is the confirming button.
    QPointer<KROutdoorSevice> self(this);
    m_services.cancelOrConfirm(title, KRLocalizedString(QStringLiteral("是否将活动轨迹加载到地图上")),
                               [self, track, event](int index) {
                                   if (self && index == 1)
                                       self->loadTrack(track, event);
                               });
}

// Puts the event's track on the map, or offers to download it when there is none. A finished
// download comes back here with the track, which closes the circle between the two branches.
void KROutdoorSevice::loadTrack(const KorvaTrackInfoPtr &track, const KROutdoorActivityInfoPtr &event)
{
    if (!event)
        return;
    const QString name = event->displayNameWithGroup();
    if (!track) {
        if (!m_services.yesOrNo)
            return;
        QPointer<KROutdoorSevice> self(this);
        m_services.yesOrNo(KRLocalizedString(QStringLiteral("未找到\"%1\"活动轨迹，是否下载轨迹")).arg(name), QString(),
                           [self, event](int index) {
                               if (self && index == 1)
                                   self->downloadTrackforActivity(event);
                           });
        return;
    }
    KRMapViewData::reloadAllCommonOverlays();
    const auto store = TrackDataManager::manager();
    // The tracks already on the map keep their loaded state as it was.
    if (const auto loaded = store->tracksLoadOnMap())
        for (const KorvaTrackInfoPtr &other : *loaded)
            std::ignore = store->saveTrackRecord(other); // a loaded state only; the map shows it either way
    // Set before saving, so the stored record already says the track is loaded.
    track->setTrackLoadOnMapStatus(1);
    if (!store->saveTrackRecord(track))
        qCWarning(lcOutdoorService) << "the outing's track shows on the map but its loaded state was not stored";
    KRMapViewData::addTracksToCommonOverlays({track});
    if (m_services.alert)
        m_services.alert(KRLocalizedString(QStringLiteral("已加载\"%1\"活动轨迹")).arg(name), QString());
}

void KROutdoorSevice::downloadTrackforActivity(const KROutdoorActivityInfoPtr &event)
{
    if (event && m_services.downloadTrack)
        m_services.downloadTrack(event);
}

// Works in two steps: the track data is fetched first and then handed to the download queue, which
// reports back through didFinishDownloadForTask(). Nothing reaches the map before that second
// report.
void KROutdoorSevice::fetchTrack(const KROutdoorActivityInfoPtr &event)
{
    QPointer<KROutdoorSevice> self(this);
    TrackDownloadManager::loadTrackDataWithTrackID(event->trackId, {}, [self](const KorvaTrackDataPtr &data, const QString &message) {
        if (!self)
            return;
        // A reply without data counts as a failure even if it brings no message; the user then
        // gets the general text.
        if (!message.isEmpty() || !data) {
            if (self->m_services.showMessage)
                self->m_services.showMessage(message.isEmpty() ? KRLocalizedString(QStringLiteral("下载失败")) : message);
            return;
        }
        TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
        // Registered before the data is queued, so the report of a quick download is not missed.
        queue.addDownloadTaskDelegate(self);
        queue.addDownloadTrackData(data, true);
    });
}

void KROutdoorSevice::didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task,
                                               const QString &message)
{
    if (!message.isEmpty()) {
        if (m_services.showMessage)
            m_services.showMessage(message);
        return;
    }
    if (!task)
        return;
    const KorvaTrackDataPtr data = task->trackData();
    const KorvaTrackInfoPtr track = data ? data->trackInfo() : nullptr;
    if (!track)
        return;
    // Matched by track id and not by event, so when two listed groups share a track it is loaded
    // for both. The copy keeps the loop independent of changes to the list.
    const QList<KROutdoorActivityInfoPtr> list = m_onOperatingActivitys;
    for (const KROutdoorActivityInfoPtr &event : list) {
        if (event->trackId != task->trackId())
            continue;
        track->setTrackBackUpMarkStatus(2);
        // Shown either way; a track the store refused is fetched again at the next start.
        if (!TrackDataManager::manager()->saveTrackData(data))
            qCWarning(lcOutdoorService) << "the outing's downloaded track could not be stored";
        loadTrack(track, event);
    }
}

// ---- sign-in at checkpoints

QList<KRActivitySingPointPtr> KROutdoorSevice::getEverSignedPoints(bool isSigned, const KROutdoorActivityInfoPtr &event)
{
    QList<KRActivitySingPointPtr> points;
    if (!event)
        return points;
    // The result keeps the order of the event's points, but positions in it are not positions in
    // the event; indexOfPoint() finds those.
    for (const KRActivitySingPointPtr &point : event->signPoints)
        if (point->isSigned() == isSigned)
            points.append(point);
    return points;
}

// Splits the signed points by whether the server has ranked them. With true it returns those with
// rank 0, which still have to be sent; with false those holding a rank, such as 12.
QList<KRActivitySingPointPtr> KROutdoorSevice::getOnlyLocalSignedPoints(bool unranked, const KROutdoorActivityInfoPtr &event)
{
    QList<KRActivitySingPointPtr> points;
    if (!event)
        return points;
    for (const KRActivitySingPointPtr &point : getEverSignedPoints(true, event)) {
        // A sign-in is confirmed by its rank only; one accepted without a rank goes again.
        if ((point->signRank == 0) == unranked)
            points.append(point);
    }
    return points;
}

// A null point gives a default node and not null, so callers can fill in the result without
// checking. An unsigned point has time 0; a signed one has seconds since 1970.
SignNodeModelPtr KROutdoorSevice::signNodeModelFromPoint(const KRActivitySingPointPtr &point)
{
    auto node = std::make_shared<SignNodeModel>();
    if (!point)
        return node;
    node->rangking = point->signRank;
    node->time = point->isSigned() ? point->signTime.toSecsSinceEpoch() : 0;
    node->name = point->name;
    return node;
}

QList<SignNodeModelPtr> KROutdoorSevice::signNodesFromPoints(const QList<KRActivitySingPointPtr> &points)
{
    QList<SignNodeModelPtr> nodes;
    // A single point cannot be both start and end of a line, so nothing is drawn for it.
    if (points.size() < 2)
        return nodes;
    // The position decides the type: three points become Start, Intermediate and End with indexes
    // 0, 1 and 2.
    for (qsizetype i = 0; i < points.size(); ++i) {
        SignNodeModelPtr node = signNodeModelFromPoint(points.at(i));
        node->index = unsigned(i);
        node->nodeType = i == 0 ? SignNodeModel::Start
                                : (i == points.size() - 1 ? SignNodeModel::End : SignNodeModel::Intermediate);
        nodes.append(node);
    }
    return nodes;
}

// Compares the pointers and not the contents, so the point must be the very object held in the
// list; otherwise the answer is -1.
int KROutdoorSevice::indexOfPoint(const KRActivitySingPointPtr &point, const QList<KRActivitySingPointPtr> &points)
{
    return int(points.indexOf(point));
}

QString KROutdoorSevice::finishText(const KROutdoorActivityInfoPtr &event)
{
    return KRLocalizedString(QStringLiteral("恭喜，您已经完成了'%1'所有签到点的签到")).arg(event->displayNameWithGroup());
}

bool KROutdoorSevice::isIgnoreSignPoint(const KRActivitySingPointPtr &point) const
{
    return point && m_ignoreStartAlertedPointIDs.contains(point->pointID);
}

void KROutdoorSevice::updateLocationHandler(const platform::Location &fix)
{
    if (m_onOperatingActivitys.isEmpty())
        return;
    // This becomes the sign-in time, so a fix handled late still records when the user was there.
    // The clock stands in when the fix has no valid time.
    const QDateTime fixTime = fix.timestamp().isValid() ? fix.timestamp() : platform::Clock::now();
    // A copy, because signing runs dialogs and posts notes whose handlers may change the list.
    const QList<KROutdoorActivityInfoPtr> list = m_onOperatingActivitys;
    for (const KROutdoorActivityInfoPtr &event : list) {
        if (event->activityGoingStatue() != KROutdoorActivityRunning || event->autoSign != 0)
            continue;
        // Taken once per event and fix. Signing a point inside the loop does not shorten this
        // list, so the loop stays valid.
        const QList<KRActivitySingPointPtr> unsignedPoints = getEverSignedPoints(false, event);
        const QList<KRActivitySingPointPtr> &points = event->signPoints;
        const int n = int(points.size());
        for (const KRActivitySingPointPtr &point : unsignedPoints) {
            const platform::Location at(point->coordinate.latitude, point->coordinate.longitude);
            const double distance = at.distanceFromLocation(fix);
            // The radius itself is outside: a point exactly kSignInRadius away is not signed.
            if (distance >= kSignInRadius)
                continue;
            const int i = indexOfPoint(point, points);
            if (i < 0)
                continue;
            // The end point needs a signed point besides the start; the only point of a
            // one-point event is its start and signs at once.
            bool maySign = true;
            if (n > 1 && i == n - 1) {
                // Read afresh for the end point, so a point signed earlier in this same pass
                // already counts. With points 0 to 3, point 3 waits while nothing or just point 0
                // is signed; point 1 alone is enough.
                const QList<KRActivitySingPointPtr> signedPoints = getEverSignedPoints(true, event);
                if (signedPoints.isEmpty())
                    maySign = false;
                else if (signedPoints.size() == 1)
                    maySign = signedPoints.first() != points.first();
            }
            if (!maySign)
                continue;
            // If this was the one point left unsigned, signing it completes the event and the
            // congratulation goes along; otherwise the text is empty and nothing is announced.
            const QString finish = unsignedPoints.size() == 1 ? finishText(event) : QString();
            if (i > 0 && !points.first()->isSigned()) {
                if (isIgnoreSignPoint(point))
                    continue;
                // Noted before the question is shown. Fixes keep arriving while the dialog is
                // open, and each would otherwise ask again.
                m_ignoreStartAlertedPointIDs.append(point->pointID);
                const QString question =
                    KRLocalizedString(QStringLiteral("你未在起点签到，是否在 %1 进行签到")).arg(point->name);
                if (m_services.speak)
                    m_services.speak(question);
                if (!m_services.yesOrNo)
                    continue;
                QPointer<KROutdoorSevice> self(this);
                // The time of the fix is carried along, so a late "yes" still signs with the
                // moment the user was at the point.
                m_services.yesOrNo(question, event->displayNameWithGroup(), [self, point, fixTime, finish, event](int index) {
                    if (!self)
                        return;
                    // "否" keeps the point in the ignore list: while the start stays unsigned it is
                    // neither asked about nor signed again until the watcher restarts.
                    if (index == 1)
                        self->signUpForMarkPoint(point, fixTime, finish, event);
                });
                continue;
            }
            signUpForMarkPoint(point, fixTime, finish, event);
        }
    }
}

void KROutdoorSevice::signUpForMarkPoint(const KRActivitySingPointPtr &point, const QDateTime &time,
                                         const QString &finishAlert, const KROutdoorActivityInfoPtr &event)
{
    // A point may have been signed while its question was open; the first time is kept.
    if (!point || !event || point->isSigned())
        return;
    // Stored before anything is sent, so a sign-in made without a connection is kept and can be
    // sent later.
    point->signTime = time;
    ActivityManager::sharedManager().saveOutdoorActivity(event);
    if (m_services.speak)
        m_services.speak(KRLocalizedString(QStringLiteral("你已经完成%1的签到")).arg(point->name));
    // In the background nothing is sent from here. The point stays signed with rank 0, and
    // checkActivitySignInPoint() picks it up at a later trigger.
    if (m_services.isApplicationActive && m_services.isApplicationActive()) {
        QPointer<KROutdoorSevice> self(this);
        signPointToSever(point, event, [self, point, event](int rank) {
            // Shown a second time once the server has given a rank, so the open picture is
            // refreshed with it.
            if (self && rank != 0)
                self->showActivitySignAtPoint(point, event);
        });
    }
    // Does not wait for the server, so the user sees the sign-in at once even when offline.
    showActivitySignAtPoint(point, event);
    if (!finishAlert.isEmpty())
        platform::Dispatch::after(kFinishAlertDelay, [this, finishAlert] { alertFinish(finishAlert); }, this);
    // The point is signed, so it no longer needs to be held back from questions.
    m_ignoreStartAlertedPointIDs.removeOne(point->pointID);
}

void KROutdoorSevice::alertFinish(const QString &text)
{
    if (m_services.speak)
        m_services.speak(text);
    if (m_services.alert)
        m_services.alert(text, QString());
}

QString KROutdoorSevice::retryKey(qint64 activityId, qint64 pointId)
{
    // The slash keeps the ids apart: activity 1 with point 23 is "1/23", activity 12 with point 3
    // is "12/3".
    return QStringLiteral("%1/%2").arg(activityId).arg(pointId);
}

namespace {

// The server's refusals of sign-ins, per event and point, with their back-off.
RefusedRetries &signInRefusals()
{
    // Lives as long as the process, so stopping and starting the service does not reset the
    // back-off.
    static RefusedRetries refusals(QStringLiteral("signInRefusals"), KROutdoorSevice::kMaxSignInAttempts,
                                   KROutdoorSevice::kFirstRetryDelay, KROutdoorSevice::kMaxRetryDelay);
    return refusals;
}

} // namespace

int KROutdoorSevice::failedSignInAttempts(qint64 activityId, qint64 pointId) const
{
    return signInRefusals().refusals(retryKey(activityId, pointId));
}

// A forced check skips the back-off for this round but does not clear the refusals counted so far.
bool KROutdoorSevice::mayResend(const KROutdoorActivityInfoPtr &event, const KRActivitySingPointPtr &point) const
{
    return m_forceResend || signInRefusals().mayTry(retryKey(event->activityID, point->pointID));
}

void KROutdoorSevice::noteSignInResult(const KROutdoorActivityInfoPtr &event, const KRActivitySingPointPtr &point,
                                       int rank, bool refused)
{
    const QString key = retryKey(event->activityID, point->pointID);
    // A rank confirms the sign-in, so its count of refusals is no longer needed.
    if (rank != 0) {
        signInRefusals().forget(key);
        return;
    }
    // Not delivered: sent again at every trigger, or a sign-in made offline would be lost.
    if (!refused)
        return;
    // Compared for equality, so the warning is written when the count reaches the limit and not
    // again for refusals beyond it.
    if (signInRefusals().refused(key) == kMaxSignInAttempts)
        qCWarning(lcOutdoorService) << "a sign-in stays refused after" << kMaxSignInAttempts << "tries; no more automatic re-sends";
}

// Sends one sign-in and reports the resulting rank through done, 0 meaning not confirmed. A call
// with nothing to send also reports, at once, because signPointsToSever() counts the reports to
// know when it is finished.
void KROutdoorSevice::signPointToSever(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event,
                                       std::function<void(int rank)> done)
{
    if (!point || !event || !point->isSigned()) {
        if (done)
            done(point ? int(point->signRank) : 0);
        return;
    }
    QVariantMap parameters;
    MutableDictionaryHttp::addAuthParameters(parameters);
    MutableDictionaryHttp::addPublicParameters(parameters);
    parameters.insert(QStringLiteral("activityId"), event->activityID);
    parameters.insert(QStringLiteral("signPointId"), point->pointID);
    // In milliseconds, unlike the seconds of signNodeModelFromPoint().
    parameters.insert(QStringLiteral("gmtTime"), qint64(point->signTime.toMSecsSinceEpoch()));
    parameters.insert(QStringLiteral("groupId"), event->groupId);
    QPointer<KROutdoorSevice> self(this);
    HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", kSignInPath, parameters, false,
        [self, point, event, done](const QVariant &, const QVariant &response, bool success) {
            // Becomes true when the server answered with an error code. A request that failed on
            // the way leaves it false, so a bad connection does not count towards the back-off.
            bool refused = false;
            if (success) {
                const QVariantMap reply = response.toMap();
                const int code = intValueForKey(reply, QStringLiteral("errCode"));
                if (code != 0) {
                    refused = true;
                    qCInfo(lcOutdoorService) << "error msg:" << code;
                } else {
                    // Without a "ranking" the rank stays 0 and the sign-in goes again at the next trigger.
                    point->signRank = quint32(std::max(0, intValueForKey(reply, QStringLiteral("ranking"))));
                    // Saved so that getOnlyLocalSignedPoints(true) does not choose a ranked point
                    // again after a restart. The rank was held at 0 or above because it is
                    // unsigned: -1 would turn into 4294967295 and pass for a confirmation.
                    ActivityManager::sharedManager().saveOutdoorActivity(event);
                }
            }
            // The lambda holds the point and the event itself, so the rank is stored even if the
            // service has stopped; just the back-off needs the service.
            if (self)
                self->noteSignInResult(event, point, int(point->signRank), refused);
            if (done)
                done(int(point->signRank));
        });
}

void KROutdoorSevice::signPointsToSever(const QList<KRActivitySingPointPtr> &points, const KROutdoorActivityInfoPtr &event)
{
    if (points.isEmpty() || !event)
        return;
    // Shared by all the replies and set to the full number before the first request, so an
    // immediate report cannot bring it to 0 early. With three points of which two get a rank, one
    // note is posted, after the third reply; with no rank at all there is none.
    auto remaining = std::make_shared<int>(int(points.size()));
    auto ranked = std::make_shared<bool>(false);
    for (const KRActivitySingPointPtr &point : points) {
        signPointToSever(point, event, [remaining, ranked, event](int rank) {
            if (rank != 0)
                *ranked = true;
            if (--*remaining == 0 && *ranked)
                platform::NotificationCenter::defaultCenter().post(SignedActivityPointNote{event}, event.get());
        });
    }
}

// Ended events are included, since a sign-in made shortly before the end may still be waiting for
// a connection.
void KROutdoorSevice::checkActivitySignInPoint()
{
    ActivityManager &manager = ActivityManager::sharedManager();
    checkSignInPointWithActivitys(manager.getActivitiesByGoingStatus(KROutdoorActivityRunning));
    checkSignInPointWithActivitys(manager.getActivitiesByGoingStatus(KROutdoorActivityEnded));
}

void KROutdoorSevice::checkSignInPointWithActivitys(const QList<KROutdoorActivityInfoPtr> &events)
{
    for (const KROutdoorActivityInfoPtr &event : events) {
        QList<KRActivitySingPointPtr> points = getOnlyLocalSignedPoints(true, event);
        // Leaves out the points whose refusals still hold them back, unless the user asked for
        // this check.
        points.removeIf([&](const KRActivitySingPointPtr &p) { return !mayResend(event, p); });
        if (!points.isEmpty())
            signPointsToSever(points, event);
    }
}

// ---- the signed-point picture

void KROutdoorSevice::showActivitySignAtPoint(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event)
{
    if (!point || !event)
        return;
    if (m_services.showSignedPoint)
        m_services.showSignedPoint(point, event);
    // Posted whether or not a picture could be shown, so pages listing the points refresh either
    // way.
    platform::NotificationCenter::defaultCenter().post(SignedActivityPointNote{event}, event.get());
}

void KROutdoorSevice::presentSignedPointDetail(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event)
{
    // A view already open is given the new point, so a ranked reply or the next checkpoint does
    // not stack a second one on top.
    if (m_signPointDetailView) {
        m_signPointDetailView->setActivityInfo(event);
        m_signPointDetailView->setSignedPoint(point);
        return;
    }
    QWidget *window = lastWindow();
    if (!window) {
        qCInfo(lcOutdoorService) << "no window to show a signed point in";
        return;
    }
    SignPointDetailView *view = SignPointDetailView::creatWithActivityInfo(event, point, window->rect());
    m_signPointDetailView = view;
    if (view->saveButton())
        connect(view->saveButton(), &QAbstractButton::clicked, this, [this] { saveSignedPointDetailImage(); });
    if (view->shareButton())
        connect(view->shareButton(), &QAbstractButton::clicked, this, [this] { shareSignedPointDetailImage(); });
    view->showInView(window);
}

void KROutdoorSevice::removeSignPointDetailViewFromSuperview()
{
    if (m_signPointDetailView)
        m_signPointDetailView->removeFromFatherView();
    // Cleared at once, so the next sign-in builds a new view and does not fill one that is on its
    // way out.
    m_signPointDetailView = nullptr;
}

void KROutdoorSevice::saveSignedPointDetailImage()
{
    if (!m_signPointDetailView)
        return;
    if (!SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()) {
        UIAlertViewUtility::showMsg(
            KRLocalizedString(QStringLiteral("请在iPhone的“设置-隐私-照片”选项中，允许维克萨途岚宝访问你的手机相册")));
        return;
    }
    // The picture is taken before saving starts, so the result does not depend on the view staying
    // open.
    const QImage image = m_signPointDetailView->mainViewImage();
    QPointer<KROutdoorSevice> self(this);
    PhotoAlbum::saveToPhotoLibraryWithMetadata(image, {}, PhotoAlbum::Origin::Picked,
                                               [self](const QUrl &, const QString &error) {
                                                   const QString title = KRLocalizedString(QStringLiteral("提示"));
                                                   if (!error.isEmpty()) {
                                                       UIAlertViewUtility::showAlert(
                                                           title, KRLocalizedString(QStringLiteral("保存失败")));
                                                       return;
                                                   }
                                                   UIAlertViewUtility::showAlert(
                                                       title, KRLocalizedString(QStringLiteral("保存成功")));
                                                   // The alerts do not need the service, so they appear
                                                   // even if it has stopped; just closing the view
                                                   // does. After a failed save the view stays open for
                                                   // another try.
                                                   if (self)
                                                       self->removeSignPointDetailViewFromSuperview();
                                               });
}

void KROutdoorSevice::shareSignedPointDetailImage()
{
    if (!m_signPointDetailView)
        return;
    // The picture and the event are taken from the view before it is removed two lines below;
    // afterwards there is nothing left to read them from.
    m_shareImage = m_signPointDetailView->mainViewImage();
    const KROutdoorActivityInfoPtr event = m_signPointDetailView->activityInfo();
    removeSignPointDetailViewFromSuperview();
    // The progress card's share: the platform chooser, then the picture with the event's text.
    if (!m_shareController)
        m_shareController = new ActivitySignController(this);
    // The controller is created once, owned by the service and used again, so the title has to be
    // set for each share.
    m_shareController->setActivityTitle(event ? event->name : QString());
    m_shareController->shareImage(m_shareImage);
}

// ---- accounts and sign-ins for others

void KROutdoorSevice::boundAtivityToAccount()
{
    // Asks the user who logged in first; a refusal leaves the events unowned.
    ActivityManager::sharedManager().boundAtivityToAccount();
}

// Runs with every full check and whenever the network comes back, so sign-ins recorded for other
// people offline get another chance to be sent.
void KROutdoorSevice::checkSignInForOthers()
{
    SignForOthersUploader::uploadPendingRecords(HttpClientEngine::shareClientEngine(),
                                                platform::NotificationCenter::defaultCenter());
}
