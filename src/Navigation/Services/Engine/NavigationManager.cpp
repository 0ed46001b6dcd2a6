/*
 * Runs one navigation at a time, along a local track, a planned route or straight to a point.
 * startNavigationTo() stores the trip, sets the status and subscribes to location fixes; each fix
 * then passes through didUpdatedUserLocation() to arrival, mark point announcements and the
 * off-line check. Straying far from a planned route asks the route search for a new one, whose
 * answer comes back through startNaviWithRouteResult() into startNavigationTo(). Heartbeat
 * notifications pace the repeated warnings, and the target and track ids kept in the user defaults
 * let resumeNavigation() pick a trip up again.
 */
#include "Navigation/Services/Engine/NavigationManager.h"

#include "Navigation/Services/Records/KDTrackNavigation.h"
#include "Navigation/Services/Speech/TextSpeaker.h"

#include "Base/Lifecycle/KeepScreenWake.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <tuple>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

// Spoken texts name the user's places: debug only, off unless enabled
// (QT_LOGGING_RULES="pendari.navigation.engine.private.debug=true").
Q_LOGGING_CATEGORY(lcNavigationPrivate, "pendari.navigation.engine.private", QtInfoMsg)

using platform::Location;
using platform::LocationCoordinate2D;
using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

Location locationAt(const LocationCoordinate2D &coordinate)
{
    return Location(coordinate.latitude, coordinate.longitude);
}

std::optional<Location> locationOfPosition(const std::optional<QGeoPositionInfo> &position)
{
    if (!position || !position->coordinate().isValid())
        return std::nullopt;
    return Location(position->coordinate().latitude(), position->coordinate().longitude());
}

double mapDistance(const LocationCoordinate2D &a, const LocationCoordinate2D &b)
{
    return TrackHelper::metersBetweenMapPoints(TrackHelper::mapPointForCoordinate(a.latitude, a.longitude),
                                               TrackHelper::mapPointForCoordinate(b.latitude, b.longitude));
}

} // namespace

NavigationManager &NavigationManager::sharedManager()
{
    return platform::Shared<NavigationManager>::instance();
}

// Both observers and the wake reason capture this, so the destructor has to take them back.
// m_alive is a flag shared with delayed callbacks, which may run once the manager is gone.
NavigationManager::NavigationManager()
    : m_environment(NavigationEnvironment::defaults()), m_alive(std::make_shared<bool>(true))
{
    auto &center = NotificationCenter::defaultCenter();
    m_statusObserver = center.addObserver(kKRDidLocationServiceStatuChangedNote, nullptr,
                                          [this](const platform::Notification &) { showAlertWhenLocationNoService(); });
    m_heartBeatObserver =
        center.addObserver(kHeartBeatNote, nullptr, [this](const platform::Notification &) { updateNavWarningTimeCount(); });
    KeepScreenWake::shared().addReason(QStringLiteral("navigation"), [this] { return m_status == Running; });
}

NavigationManager::~NavigationManager()
{
    *m_alive = false;
    KeepScreenWake::removeReasonIfRegistered(QStringLiteral("navigation"));
    auto &center = NotificationCenter::defaultCenter();
    center.removeObserver(m_statusObserver);
    center.removeObserver(m_heartBeatObserver);
    center.removeObserver(m_locationObserver);
    // The search is held by shared pointer and may outlive the manager, so its delegate must not
    // keep pointing here.
    if (m_routesearch)
        m_routesearch->setDelegate(nullptr);
}

// ---- start, stop, resume

void NavigationManager::startNavigationTo(const std::optional<Location> &target, const KorvaTrackInfoPtr &localTrackArgument,
                                          const TrackNavigationDataPtr &settingArgument,
                                          const KorvaTrackInfoPtr &generatedTrackArgument)
{
    // Copies first: clearing below may drop what the arguments refer to.
    const std::optional<Location> requestedTarget = target;
    const KorvaTrackInfoPtr requestedLocal = localTrackArgument;
    const KorvaTrackInfoPtr requestedGenerated = generatedTrackArgument;
    const TrackNavigationDataPtr requestedSetting = settingArgument;
    // Refused before anything is touched: a running trip goes on, and the saved keys stay for a
    // later resumeNavigation().
    if (!KRLocationService::sharedService().makeSureLocationServiceCanUseWithWarning(true))
        return;
    if (m_status == Running)
        stopNavigation();
    // Also needed when nothing runs: it drops leftovers of an earlier trip, saved keys included,
    // before the new ones are written below. Trip data set ahead of this call would be lost.
    clearNavData();

    const KorvaTrackInfoPtr &localTrack = requestedLocal;
    const KorvaTrackInfoPtr &generatedTrack = requestedGenerated;
    const TrackNavigationDataPtr &setting = requestedSetting;
    const bool reverse = setting && setting->reverseNavigation() != 0;
    m_localNavigationTrack = localTrack;
    if (localTrack) {
        const auto manager = TrackDataManager::manager();
        const TrackSegmentListPtr segments = segmentsOf(localTrack);
        // A track in several pieces leaves this unset; then, without a generated route, no helper
        // is built and estimatedDistance() falls back to the straight line. The off-line check
        // still looks at every segment.
        if (segments && segments->size() == 1)
            m_localTrackSegment = segments->first();
        const TrackMarkListPtr marks = manager ? manager->placeMarksForTrack(localTrack) : nullptr;
        m_localMarkPoints = marks ? *marks : TrackPointDataList();
        UserDefaults::standardUserDefaults().setObject(localTrack->storeID(), kNavTrackId);
    }
    m_generatedNavigationTrack = generatedTrack;
    if (generatedTrack && !generatedTrack->storeID().isEmpty())
        UserDefaults::standardUserDefaults().setObject(generatedTrack->storeID(), kNavGeneratedTrackId);
    m_navSetting = setting;

    if (localTrack && m_localTrackSegment) {
        m_navTrackHelper = std::make_shared<NavigationHelper>();
        m_navTrackHelper->setNavTrackSegment(*m_localTrackSegment, reverse);
    } else if (generatedTrack) {
        const TrackSegmentListPtr segments = segmentsOf(generatedTrack);
        if (segments && !segments->isEmpty()) {
            m_navTrackHelper = std::make_shared<NavigationHelper>();
            m_navTrackHelper->setNavTrackSegment(segments->first(), reverse);
        }
    }

    // An explicit target wins. Without one, a trip with options along a local track heads for the
    // track's end, or its start when reversed; otherwise there is no target and no arrival is
    // reported.
    std::optional<Location> chosen = requestedTarget;
    if (!chosen && setting && localTrack)
        chosen = locationOfPosition(reverse ? localTrack->startPos() : localTrack->endPos());
    setTargetPoint(chosen);

    // Each navigation judges the line afresh: the last one's flag must not hide the first
    // change of this one, and the delegate clears its drawing through the status anyway.
    m_startUnderNavWarning = false;
    m_isUnderNavigationLine = false;
    // Comes after the setting and tracks are in place, since setStatus() reads openVoice() and
    // calls the delegate, and before the subscription, so that a fix finds the trip running.
    setStatus(Running);
    activeLocationManager(true);
}

// Order matters: fixes stop first, then the delegate hears Stopped while tracks and target are
// still set, and the data goes last.
void NavigationManager::stopNavigation()
{
    activeLocationManager(false);
    setStatus(Stopped);
    if (m_generatedNavigationTrack) {
        if (const auto manager = TrackDataManager::manager())
            // A generated route the store keeps is only a leftover route track, nothing of the user's.
            std::ignore = manager->removeTrack(m_generatedNavigationTrack, KorvaTrackInfo::StoreMarkTrack);
    }
    clearNavData();
}

// Resets the trip's data without changing the status. The removal has to precede the reset of
// m_generatedNavigationTrack, and the final setTargetPoint() also deletes the saved coordinates,
// after which resumeNavigation() finds nothing.
void NavigationManager::clearNavData()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kNavTrackId);
    defaults.removeObjectForKey(kNavGeneratedTrackId);
    if (m_generatedNavigationTrack) {
        if (const auto manager = TrackDataManager::manager())
            // As above: a leftover generated route, nothing of the user's.
            std::ignore = manager->removeTrack(m_generatedNavigationTrack, KorvaTrackInfo::StoreMarkTemporary);
    }
    m_localNavigationTrack.reset();
    m_localMarkPoints.clear();
    m_localTrackSegment.reset();
    m_generatedNavigationTrack.reset();
    m_navTrackHelper.reset();
    m_needBoardPointArray.reset();
    m_lastSpeakPoint.reset();
    m_lastHasSpeakedPoint.reset();
    m_isResetingNaviTrack = false;
    m_navWarningCount = 0;
    m_navWarningTimeCount = 0;
    m_lastSpeakPointDistance = 0;
    setTargetPoint(std::nullopt);
}

// Rebuilds a trip from the saved target and ids. All of them are read into locals before
// startNavigationTo(), because that call wipes the keys and writes them anew. True means a saved
// target was found; startNavigationTo() may still decline when location services are unusable.
bool NavigationManager::resumeNavigation()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    const double latitude = defaults.doubleForKey(kNavTargetLatitude);
    const double longitude = defaults.doubleForKey(kNavTargetLongitude);
    // setTargetPoint() never stores (0, 0), so the pair means no saved trip. A single zero is
    // valid: a target on the equator at longitude 30 resumes.
    if (latitude == 0 && longitude == 0)
        return false;
    const Location target(latitude, longitude);

    // The records of earlier runs are only in the store: without them a navigation that ran
    // in reverse would resume forward.
    if (KDTrackNavigation::getCacheArr().isEmpty())
        KDTrackNavigation::loadDBData();
    TrackNavigationDataPtr setting = KDTrackNavigation::getTrackNavigationByID(TrackNavigationData::kDefaultNumberId);
    if (!setting) {
        setting = std::make_shared<TrackNavigationData>();
        // The defaults: unstored, this trip runs on them and the next one stores them again.
        std::ignore = KDTrackNavigation::addTrackNavigationData(setting);
    }

    const auto manager = TrackDataManager::manager();
    KorvaTrackInfoPtr localTrack;
    KorvaTrackInfoPtr generatedTrack;
    const QString localId = defaults.stringForKey(kNavTrackId);
    const QString generatedId = defaults.stringForKey(kNavGeneratedTrackId);
    if (manager && !localId.isEmpty())
        localTrack = manager->trackFromURIRepresentation(localId);
    if (manager && !generatedId.isEmpty())
        generatedTrack = manager->trackFromURIRepresentation(generatedId);
    // The options record belongs to trips along a track; a point or a route keeps the settings.
    startNavigationTo(target, localTrack, localTrack ? setting : nullptr, generatedTrack);
    return true;
}

bool NavigationManager::shouldNavigation(const std::optional<Location> &target) const
{
    if (!target)
        return false;
    const LocationCoordinate2D user = KRLocationService::sharedService().userLocation()->coordinate();
    return mapDistance(target->coordinate(), user) > kArrivalDistance;
}

// ---- state

bool NavigationManager::offRouteWarningOpen() const
{
    // The trip's own record overrides the global switch in both directions: if it says closed, an
    // open global switch does not count.
    if (m_navSetting)
        return m_navSetting->openDeviateWarning();
    return SettingManager::defaultManager().isDepartureRouteBroadcastOpen();
}

bool NavigationManager::markPointSoundOpen() const
{
    if (m_navSetting)
        return m_navSetting->openMarkPointSound();
    const SettingManager &settings = SettingManager::defaultManager();
    return settings.isVoiceBroadcastOpen() && settings.isLabelBroadcastOpen();
}

void NavigationManager::setStatus(quint32 status)
{
    // The member changes before the delegate is told, so status() already gives the new value
    // inside the callback. The delegate hears real changes only, while the voice and screen wake
    // are applied on each call.
    const quint32 old = m_status;
    m_status = status;
    // The trip's voice lasts as long as the trip; the global switch is left alone.
    TextSpeaker::sharedInstance().setTripVoiceOpen(status == Running && m_navSetting && m_navSetting->openVoice());
    if (old != status && m_delegate)
        m_delegate->statusDidChange(this, status);
    // On a stop the "navigation" reason has just turned false, as it reads m_status, so
    // shouldKeepScreenWake() answers for whatever other reasons remain.
    auto &settings = SettingManager::defaultManager();
    if (status == Running)
        settings.setKeepScreenWake(true);
    else if (status == Stopped && !KeepScreenWake::shared().shouldKeepScreenWake())
        settings.setKeepScreenWake(false);
}

void NavigationManager::setIsUnderNavigationLine(bool under)
{
    const bool changed = under != m_isUnderNavigationLine;
    m_isUnderNavigationLine = under;
    if (changed && m_delegate)
        m_delegate->underNavigationStatusChanged(this, under);
}

// The member and the two saved coordinates change together, so what resumeNavigation() reads
// matches the live target.
void NavigationManager::setTargetPoint(const std::optional<Location> &target)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    // A target at (0, 0) counts as none.
    if (target && !(target->coordinate().latitude == 0 && target->coordinate().longitude == 0)) {
        m_targetPoint = locationAt(target->coordinate());
        defaults.setDouble(target->coordinate().latitude, kNavTargetLatitude);
        defaults.setDouble(target->coordinate().longitude, kNavTargetLongitude);
    } else {
        m_targetPoint.reset();
        defaults.removeObjectForKey(kNavTargetLatitude);
        defaults.removeObjectForKey(kNavTargetLongitude);
    }
}

KRRouteSearch &NavigationManager::routesearch()
{
    if (!m_routesearch) {
        m_routesearch = std::make_shared<KRRouteSearch>();
        m_routesearch->setDelegate(this);
    }
    return *m_routesearch;
}

void NavigationManager::setRoutesearch(const KRRouteSearchPtr &search)
{
    // The old search is detached only if it still reports here. The new one keeps the delegate it
    // came with, which must be this manager for re-planning results to arrive.
    if (m_routesearch && m_routesearch != search && m_routesearch->delegate() == this)
        m_routesearch->setDelegate(nullptr);
    m_routesearch = search;
}

// The store's coordinates are preferred; the segments carried by the track itself serve when there
// is no manager or it returns null. An empty list counts as an answer.
TrackSegmentListPtr NavigationManager::segmentsOf(const KorvaTrackInfoPtr &track) const
{
    if (!track)
        return nullptr;
    const auto manager = TrackDataManager::manager();
    if (manager) {
        if (TrackSegmentListPtr segments = manager->coordinatesDataForTrack(track))
            return segments;
    }
    return track->trackSegments();
}

std::optional<Location> NavigationManager::currentFix() const
{
    return KRLocationService::sharedService().userLocation()->location();
}

// ---- per fix

void NavigationManager::activeLocationManager(bool active)
{
    auto &center = NotificationCenter::defaultCenter();
    // Removing first allows repeated activation: there is one subscription at most, so a fix is
    // not handled twice.
    center.removeObserver(m_locationObserver);
    m_locationObserver = 0;
    if (!active)
        return;
    // Without an owner: the manager removes the observation itself.
    m_locationObserver = center.observe<LocationDidUpdateNote>(
        nullptr, &KRLocationService::sharedService(),
        [this](const LocationDidUpdateNote &note) { didUpdatedUserLocation(note.location); });
}

// Arrival is handled first, because reachTarget() calls the delegate, which may stop the trip; the
// track check after it then ends the work. Trips to a bare point end there too. The line check,
// and with it re-planning, runs only while the off-route warning is on.
void NavigationManager::didUpdatedUserLocation(const Location &fix)
{
    const Location target = m_targetPoint.value_or(Location(0, 0));
    const double distance = fix.distanceFromLocation(target);
    if (m_targetPoint && distance > 0 && distance <= kArrivalDistance)
        reachTarget();
    if (!m_localNavigationTrack && !m_generatedNavigationTrack)
        return;
    updateNavigationInfoForLocation(fix.coordinate());
    if (offRouteWarningOpen())
        checkNavigationWarningFromLocation(fix);
}

void NavigationManager::reachTarget()
{
    // Copied so that the value handed over survives if the delegate clears the member. Clearing
    // afterwards makes the arrival a single event and removes the saved coordinates, yet the
    // status is left alone and a followed track is still announced and checked.
    const auto target = m_targetPoint;
    if (target && m_delegate)
        m_delegate->didReachTargetPoint(this, *target);
    setTargetPoint(std::nullopt);
}

// 0 covers a missing point, missing file info and, through toInt(), an absent or non-numeric type.
// setupNeedBoardPointArray() tests this 0 against the chosen types as well, so points without an
// attachment are announced only if 0 is among them.
qint32 NavigationManager::attachmentTypeOfPoint(const TrackPointDataPtr &point)
{
    if (!point || !point->fileInfo())
        return 0;
    return point->fileInfo()->value(QStringLiteral("file_type")).toInt();
}

// Tries localPath, then filePath, then the resolver's location, and takes the first that exists on
// disk, so an outdated entry falls through to the next. path may be null and is written only on
// success.
bool NavigationManager::pointFileExist(const std::optional<QVariantMap> &fileInfo, QString *path)
{
    if (!fileInfo)
        return false;
    QString found;
    for (const QString &key : {QStringLiteral("localPath"), QStringLiteral("filePath")}) {
        const QString own = fileInfo->value(key).toString();
        if (!own.isEmpty() && QFile::exists(own)) {
            found = own;
            break;
        }
    }
    if (found.isEmpty()) {
        const QString managed = TrackDataManager::attachmentPathResolver()(*fileInfo);
        if (!managed.isEmpty() && QFile::exists(managed))
            found = managed;
    }
    if (found.isEmpty())
        return false;
    if (path)
        *path = found;
    return true;
}

// Unset means not built yet, empty means built with nothing to announce. The list follows the
// broadcast types at the time it is built; clearNavData() unsets it for the next trip.
void NavigationManager::setupNeedBoardPointArray()
{
    const QList<qint64> types = SettingManager::defaultManager().labelBroadcastTypes();
    TrackPointDataList points;
    for (const TrackPointDataPtr &point : std::as_const(m_localMarkPoints)) {
        if (point && types.contains(attachmentTypeOfPoint(point)))
            points.append(point);
    }
    m_needBoardPointArray = points;
}

void NavigationManager::updateNavigationInfoForLocation(const LocationCoordinate2D &coordinate)
{
    if (!markPointSoundOpen())
        return;
    if (!m_needBoardPointArray)
        setupNeedBoardPointArray();
    if (m_lastSpeakPointDistance == 0)
        m_lastSpeakPointDistance = 99'999'999;
    if (m_needBoardPointArray->isEmpty())
        return;

    QList<BasicPointDataPtr> candidates;
    for (const TrackPointDataPtr &point : std::as_const(*m_needBoardPointArray))
        candidates.append(point);
    double d = 0;
    const BasicPointDataPtr nearest = TrackHelper::findNearMyLocationPointInTrackPoints(
        candidates, QGeoCoordinate(coordinate.latitude, coordinate.longitude), &d);
    const TrackPointDataPtr point = std::dynamic_pointer_cast<TrackPointData>(nearest);
    if (!point)
        return;

    QList<qint64> thresholds = SettingManager::defaultManager().labelBroadcastDistances();
    std::sort(thresholds.begin(), thresholds.end());
    // Ascending order finds the tightest distance first. With 100 and 500 chosen, a point 450
    // metres away is spoken under 500 and again at 90 under 100; at 80 neither value is below the
    // remembered 100, so it stays quiet. Another nearest point starts over.
    for (const qint64 t : std::as_const(thresholds)) {
        if (d > double(t))
            continue;
        if (point != m_lastSpeakPoint || t < m_lastSpeakPointDistance) {
            const QString text = QStringLiteral("距离%1 %2米").arg(point->name()).arg(qint64(d));
            qCDebug(lcNavigationPrivate).noquote() << QStringLiteral("播报内容:%1").arg(text);
            TextSpeaker::sharedInstance().speakTextImmediately(text);
            m_lastSpeakPoint = point;
            m_lastSpeakPointDistance = t;
            break;
        }
    }

    // Arrival is tracked apart from the distances above and remembers the last point only: waiting
    // at a mark announces it once, but it can sound again after another mark has been reached.
    if (d <= kMarkArrivalDistance && point != m_lastHasSpeakedPoint) {
        m_lastHasSpeakedPoint = point;
        if (m_delegate)
            m_delegate->willBroadcastMarkPoint(this, point, d);
        QString path;
        if (attachmentTypeOfPoint(point) == 1 && pointFileExist(point->fileInfo(), &path)) {
            if (m_environment.playVoiceAtPath)
                m_environment.playVoiceAtPath(path);
            return;
        }
        const QString text = QStringLiteral("您已到达%1").arg(point->name());
        qCDebug(lcNavigationPrivate).noquote() << QStringLiteral("播报内容:%1").arg(text);
        TextSpeaker::sharedInstance().speakTextImmediately(text);
    }
}

// ---- off the line

void NavigationManager::checkNavigationWarningFromLocation(const Location &location)
{
    const KorvaTrackInfoPtr line = m_localNavigationTrack ? m_localNavigationTrack : m_generatedNavigationTrack;
    auto &settings = SettingManager::defaultManager();
    if (!line || !offRouteWarningOpen())
        return;
    const QGeoCoordinate here(location.coordinate().latitude, location.coordinate().longitude);
    // Stands above any real distance, so a line without segments counts as off the route.
    double shortest = 2147483647.0;
    if (const TrackSegmentListPtr segments = segmentsOf(line)) {
        for (const TrackSegment &segment : *segments)
            shortest = std::min(shortest, TrackHelper::theShortestDistanceBetweenMyLocation(here, segment.pointsSegment()));
    }
    const double allowed = double(settings.departureRouteDistance());

    // Until one fix has been within the allowed distance, the user is still on the way to the
    // line: no warning and no re-planning, even beyond kReplanDistance.
    if (shortest > allowed && !m_startUnderNavWarning) {
        setIsUnderNavigationLine(false);
        return;
    }
    if (shortest > allowed) {
        // The first warning comes at once, the second and third after at least
        // kWarningTickInterval heartbeats each, then none until the user is back on the line,
        // where the count returns to 0.
        const bool due = m_navWarningCount == 0
            || ((m_navWarningCount == 1 || m_navWarningCount == 2) && m_navWarningTimeCount >= kWarningTickInterval);
        if (due) {
            if (m_environment.playVibration)
                m_environment.playVibration();
            TextSpeaker::sharedInstance().speakText(QStringLiteral("请注意，你已经偏离航线"));
            setIsUnderNavigationLine(false);
            ++m_navWarningCount;
            if (m_navWarningTimeCount >= kWarningTickInterval)
                m_navWarningTimeCount = 0;
        }
    } else {
        // Only a user who was warned has come back; the first fix on the line says nothing.
        const bool rejoined = m_navWarningCount > 0;
        m_navWarningCount = 0;
        setIsUnderNavigationLine(true);
        m_startUnderNavWarning = true;
        m_navWarningTimeCount = 0;
        if (rejoined)
            TextSpeaker::sharedInstance().speakText(kNavigationRejoinedText);
    }

    // The flag admits one request at a time; without it each further fix would ask again before
    // the answer arrives. A trip along a local track alone is never re-planned.
    if (shortest > kReplanDistance && m_generatedNavigationTrack && !m_isResetingNaviTrack) {
        m_isResetingNaviTrack = true;
        resetNaviTrackWithTrackType(m_generatedNavigationTrack->trackType());
    }
}

// Driven by heartbeats, not by fixes. The count grows while the user is off the line and gives
// checkNavigationWarningFromLocation() its interval; being on the line holds it at 0.
void NavigationManager::updateNavWarningTimeCount()
{
    if (m_isUnderNavigationLine)
        m_navWarningTimeCount = 0;
    else
        ++m_navWarningTimeCount;
}

// ---- re-planning

void NavigationManager::resetNaviTrackWithTrackType(qint8 trackType)
{
    if (trackType == kDrivingTrackType)
        drivingRoutePlan();
    else
        walkingRoutePlan();
}

KRPlanNode NavigationManager::start() const
{
    KRPlanNode node;
    node.pt = KRLocationService::sharedService().userLocation()->coordinate();
    return node;
}

KRPlanNode NavigationManager::end() const
{
    KRPlanNode node;
    if (m_targetPoint)
        node.pt = m_targetPoint->coordinate();
    return node;
}

bool NavigationManager::walkingRoutePlan()
{
    KRWalkingRoutePlanOption option;
    option.from = start();
    option.to = end();
    return routesearch().walkingSearch(option);
}

bool NavigationManager::drivingRoutePlan()
{
    KRDrivingRoutePlanOption option;
    option.from = start();
    option.to = end();
    return routesearch().drivingSearch(option);
}

void NavigationManager::onGetDrivingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                                const std::optional<KRError> &error)
{
    startNaviWithRouteResult(search, result, error, kDrivingTrackType);
}

void NavigationManager::onGetWalkingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                                const std::optional<KRError> &error)
{
    startNaviWithRouteResult(search, result, error, kWalkingTrackType);
}

void NavigationManager::startNaviWithRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                                 const std::optional<KRError> &error, qint8 trackType)
{
    // An error frees the flag at once, so the next far-off fix may ask again; the case without a
    // usable route below waits instead.
    if (error) {
        showErrorMsg(error->message());
        m_isResetingNaviTrack = false;
        return;
    }
    // Points of the first route are summed over its steps, a null step adding 0. A line needs at
    // least two: steps of 1 and 0 points give 1 and are refused, 12 and 8 give 20 and pass.
    quint64 points = 0;
    if (result && !result->routes.isEmpty()) {
        for (const KRRouteStepPtr &step : std::as_const(result->routes.first()->steps))
            points += step ? step->pointsCount() : 0;
    }
    if (points <= 1) {
        // No usable route from here: try again a little later rather than on every fix, and
        // never block re-planning for the rest of the navigation.
        showErrorMsg(std::nullopt);
        platform::Dispatch::after(kReplanRetrySeconds, [this, alive = m_alive] {
            if (*alive)
                m_isResetingNaviTrack = false;
        });
        return;
    }
    const KRPlanNode from = start();
    const KRPlanNode to = end();
    const KorvaTrackInfoPtr track = TrackHelper::createTrackInfoWithRouteResult(search, result, from.pt, to.pt, trackType);
    const std::optional<Location> target = m_targetPoint;
    // Stopping the running trip clears m_targetPoint, hence the copy. No local track and no
    // setting go along, so from here the global switches decide on warnings.
    startNavigationTo(target, nullptr, nullptr, track);
    if (m_environment.showMessageForDuration)
        m_environment.showMessageForDuration(QStringLiteral("您已严重偏离航线，已重新规划导航路线"), 3);
    m_resetNaviTrackFailedCount = 0;
    m_isResetingNaviTrack = false;
}

// A given message is passed on; without one the cause is worked out in order: no position, then a
// reachable network, which leaves the choice of route or destination, then the connection.
void NavigationManager::showErrorMsg(const std::optional<QString> &message)
{
    QString text;
    if (message) {
        text = QStringLiteral("偏离航线重新规划线路失败,%1").arg(*message);
    } else {
        const LocationCoordinate2D here = KRLocationService::sharedService().userLocation()->coordinate();
        if (here.latitude == 0 && here.longitude == 0)
            text = QStringLiteral("偏离航线重新规划线路失败，无法获取您的位置");
        else if (m_environment.isInternetReachable && m_environment.isInternetReachable())
            text = QStringLiteral("偏离航线重新规划线路失败，请尝试其他交通类型或重新选择目的地");
        else
            text = QStringLiteral("偏离航线重新规划线路失败，请检查网络连接是否正常");
    }
    platform::Dispatch::after(0.5, [this, alive = m_alive, text] {
        if (!*alive)
            return;
        // At most two alerts appear between successful plans: counts 0 and 1 pass, 2 is stopped.
        // The test sits inside the delayed call, so of several failures within the half second the
        // later ones see the alert the first has opened.
        if (m_resetNaviTrackAlert || m_resetNaviTrackFailedCount > 1)
            return;
        if (m_environment.showMessage)
            m_resetNaviTrackAlert = m_environment.showMessage(text);
        ++m_resetNaviTrackFailedCount;
    });
}

void NavigationManager::showAlertWhenLocationNoService()
{
    auto &service = KRLocationService::sharedService();
    const quint32 status = service.status();
    if (status != KRLocationStatusServicesOff && status != KRLocationStatusNotAllowed)
        return;
    // An unset recordingStatus counts as not recording. With neither a recording nor a trip there
    // is nothing to interrupt, and when both run the wording speaks of the recording.
    const bool recording =
        m_environment.recordingStatus && m_environment.recordingStatus() != int(TrackRecordingManager::Idle);
    if (!recording && m_status != Running)
        return;
    const QString text = recording ? QStringLiteral("GPS已关闭，将无法继续使用“轨迹记录”功能，现在开启？")
                                   : QStringLiteral("GPS已关闭，将无法继续使用“轨迹导航”功能，现在开启？");
    service.makeSureLocationServiceCanUseWithWarning(true, text);
}

// ---- estimates

float NavigationManager::estimatedDistance() const
{
    const auto fix = currentFix();
    if (!fix)
        return 0;
    const Location target = m_targetPoint.value_or(Location(0, 0));
    // Adds the straight line from the track's end to the target, the way to the nearest track
    // point and the remaining length from there: 50, 120 and 800 metres give 970.
    if (m_localNavigationTrack && m_navTrackHelper) {
        const bool reverse = m_navSetting && m_navSetting->reverseNavigation() != 0;
        const auto trackEnd =
            locationOfPosition(reverse ? m_localNavigationTrack->startPos() : m_localNavigationTrack->endPos());
        const double tail = trackEnd ? trackEnd->distanceFromLocation(target) : 0;
        return float(tail + m_navTrackHelper->distanceToEndFromCoordinate(fix->coordinate()));
    }
    if (m_generatedNavigationTrack && m_navTrackHelper)
        return float(m_navTrackHelper->distanceToEndFromCoordinate(fix->coordinate()));
    return float(fix->distanceFromLocation(target));
}

// Prefers the current speed, then the local track's average: 900 metres at a speed of 1.5 gives
// 600. -1 means there was no speed to divide by.
double NavigationManager::estimatedTime() const
{
    const auto fix = currentFix();
    const double distance = estimatedDistance();
    if (fix && fix->speed() > 0)
        return distance / fix->speed();
    if (m_localNavigationTrack && m_localNavigationTrack->avgSpeed() > 0)
        return distance / m_localNavigationTrack->avgSpeed();
    return -1;
}

double NavigationManager::directDistance() const
{
    const auto fix = currentFix();
    if (!fix)
        return 0;
    return fix->distanceFromLocation(m_targetPoint.value_or(Location(0, 0)));
}

// Concerns the local track only; following a generated route alone gives false.
bool isNavigating(const KorvaTrackInfo &track)
{
    if (!platform::Shared<NavigationManager>::exists())
        return false;
    const NavigationManager &manager = NavigationManager::sharedManager();
    const KorvaTrackInfoPtr navigated = manager.localNavigationTrack();
    if (manager.status() != NavigationManager::Running || !navigated)
        return false;
    if (navigated.get() == &track)
        return true;
    // Tracks without a store id match by object alone, since two of them would share the empty id.
    return !track.storeID().isEmpty() && navigated->storeID() == track.storeID();
}
