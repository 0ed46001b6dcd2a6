/*
 * Gives the main map one narrow interface to recording, navigation, location, alarms, route points
 * and speech. Calls are passed on to the engines, with small steps added where a result has to be
 * gathered, tested or looked up first. The engines are held by reference and not owned, so they
 * must outlive this object. It keeps no state of its own, and what it returns is read from the
 * engines at each call.
 */
#include "Map/Logic/MainMap/MainMapEngines.h"

#include "Map/Logic/MainMap/MainMapLogic.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QLoggingCategory>

// Route point removals that fail are logged under this name, which Qt's logging rules can switch
// on or off.
Q_LOGGING_CATEGORY(lcMainMapEngines, "pendari.map.engines")

MainMapAppEngines::MainMapAppEngines(TrackRecordingManager &recorder, NavigationManager &navigation, KRLocationService &location,
                                     KDLocationAlarmManager &alarms, LocationAlarmService &alarmService,
                                     KDRoutePointManager &routePoints, KRMapViewData &mapData, TextSpeaker &speaker)
    : m_recorder(recorder)
    , m_navigation(navigation)
    , m_location(location)
    , m_alarms(alarms)
    , m_alarmService(alarmService)
    , m_routePoints(routePoints)
    , m_mapData(mapData)
    , m_speaker(speaker)
{
}

quint64 MainMapAppEngines::recorderStatus() const
{
    return m_recorder.recrodingStatus();
}

bool MainMapAppEngines::addRecordedPlaceMark(const TrackPointDataPtr &mark)
{
    // The recorder's own result is handed back, so the caller has to check it to know whether the
    // mark was taken.
    return m_recorder.addRecordedPlaceMark(mark);
}

quint32 MainMapAppEngines::navigationStatus() const
{
    return m_navigation.status();
}

float MainMapAppEngines::estimatedDistance() const
{
    return m_navigation.estimatedDistance();
}

double MainMapAppEngines::estimatedTime() const
{
    return m_navigation.estimatedTime();
}

double MainMapAppEngines::directDistance() const
{
    return m_navigation.directDistance();
}

QStringList MainMapAppEngines::navigationTrackIds() const
{
    // The generated track comes before the local one, and either may be missing, so the list holds
    // from zero to two IDs. Callers must not tell the tracks apart by position: with just a local
    // track, its ID is first.
    QStringList ids;
    if (const KorvaTrackInfoPtr generated = m_navigation.generatedNavigationTrack())
        ids.append(generated->storeID());
    if (const KorvaTrackInfoPtr local = m_navigation.localNavigationTrack())
        ids.append(local->storeID());
    return ids;
}

void MainMapAppEngines::stopNavigation()
{
    m_navigation.stopNavigation();
}

void MainMapAppEngines::clearNavigationData()
{
    m_navigation.clearNavData();
}

void MainMapAppEngines::vibrate()
{
    // The vibration callback is optional, and without one the request is dropped silently.
    if (m_navigation.environment().playVibration)
        m_navigation.environment().playVibration();
}

void MainMapAppEngines::deleteRoutePoints(quint64 pointType)
{
    // Nobody waits on this: the point left behind is what the map shows, and the warning says why.
    if (!m_routePoints.deleteByTrackPointType(pointType))
        qCWarning(lcMainMapEngines) << "route points of type" << pointType << "were not removed";
}

std::optional<platform::Location> MainMapAppEngines::navigationTarget() const
{
    return m_navigation.targetPoint();
}

void MainMapAppEngines::startUserLocation()
{
    m_location.startUserLocationService();
}

std::optional<platform::Location> MainMapAppEngines::userLocation() const
{
    KRUserLocation *user = m_location.userLocation();
    // A missing user object and a user without a position both come back as none, so callers have
    // one case to handle. Nothing here starts the location service; startUserLocation does that.
    return user ? user->location() : std::nullopt;
}

quint64 MainMapAppEngines::alarmsOn() const
{
    return m_alarms.getNumberOfAlarmOn();
}

bool MainMapAppEngines::hasAlarmAnnotations() const
{
    const std::optional<KRAnnotationList> alarms = m_mapData.annotationsInGroup(MainMapLogic::kAlarmGroup);
    // A group that does not exist and a group that is empty both count as no alarms on the map.
    // This asks about the annotations drawn, whereas alarmsOn asks the alarm manager, so the two
    // answers come from separate places.
    return alarms && !alarms->isEmpty();
}

void MainMapAppEngines::clearAlarm(qint32 number)
{
    // The alarm service works on the alarm's point data rather than its number, so the manager
    // resolves the number first.
    m_alarmService.clearAlarm(m_alarms.getAlarmClockPointDataByID(number));
}

void MainMapAppEngines::speak(const QString &text)
{
    m_speaker.speakText(text);
}
