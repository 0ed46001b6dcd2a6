/*
 * Answers the screen's questions from the engines behind MainMapEngines, the user's settings and
 * one stored default, the track id of the kilometre posts. Engine state and settings are read
 * again on each call, so an answer holds only for that moment and must be asked for again after a
 * change. The one thing kept between calls is the list of running events with the turn of the next
 * one. Messages come back ready to show, with their placeholders filled in after localization.
 * Clearing a navigation is split into separate calls, because the screen removes its own lines in
 * between.
 */
#include "Map/Logic/MainMap/MainMapLogic.h"

#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Logic/MainMap/MainMapEngines.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Navigation/NavigationRoutes.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Map/MapGeometry.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <algorithm>
#include <cmath>

// Nothing is read from the engines, settings or defaults here. All three are held by reference, so
// they must outlive this object.
MainMapLogic::MainMapLogic(MainMapEngines &engines, SettingManager &settings, platform::UserDefaults &defaults)
    : m_engines(engines)
    , m_settings(settings)
    , m_defaults(defaults)
{
}

// Paused and auto-paused recordings count too, since anything but Idle is true. mayAutoLock()
// needs the narrower test and compares with Recording itself.
bool MainMapLogic::isRecording() const
{
    return m_engines.recorderStatus() != TrackRecordingManager::Idle;
}

bool MainMapLogic::isNavigating() const
{
    return m_engines.navigationStatus() == NavigationManager::Running;
}

void MainMapLogic::startUserLocation()
{
    m_engines.startUserLocation();
}

std::optional<platform::Location> MainMapLogic::navigationTarget() const
{
    return m_engines.navigationTarget();
}

// The limits themselves pass: a latitude of 90 is usable, 90.1 is not. Latitude 0 with longitude 0
// passes as well, so this does not tell a missing fix from a real one.
bool MainMapLogic::isUsableGps(const platform::LocationCoordinate2D &gps)
{
    return std::isfinite(gps.latitude) && std::isfinite(gps.longitude) && std::abs(gps.latitude) <= 90
           && std::abs(gps.longitude) <= 180;
}

// ---- regions -------------------------------------------------------------------------------------

platform::MapRect MainMapLogic::withTenthMargins(const platform::MapRect &rect)
{
    // The origin moves by one margin and the size grows by two, which keeps the centre in place. A
    // rect from x 100 with width 200 gets a margin of 20 and becomes x 80 with width 240.
    const double dx = rect.size.width / 10;
    const double dy = rect.size.height / 10;
    return platform::MapRectMake(rect.minX() - dx, rect.minY() - dy, rect.width() + 2 * dx, rect.height() + 2 * dy);
}

std::optional<MainMapLogic::ActivityView> MainMapLogic::activityView(const QList<platform::MapPoint> &points)
{
    if (points.isEmpty())
        return std::nullopt;
    // One point has no extent to frame, so the answer carries a centre and leaves the rect at its
    // default. Callers must check centre before they use rect.
    if (points.size() == 1)
        return ActivityView{points.first(), {}};
    // The box starts from the first point rather than from zero, which would wrongly pull the
    // origin into it.
    double minX = points.first().x, maxX = minX, minY = points.first().y, maxY = minY;
    for (const platform::MapPoint &p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    double dx = (maxX - minX) / 10;
    double dy = (maxY - minY) / 10;
    // Points close together still get a view of their surroundings.
    if (maxX - minX + 2 * dx < kMinimumActivitySpan || maxY - minY + 2 * dy < kMinimumActivitySpan) {
        // Both axes widen even when only one is too narrow, and the span is added on each side.
        // For a box of 3000 by 50000 the margins go from 300 and 5000 to 10300 and 15000, giving
        // 23600 by 80000. Several points on one spot get a square of 20000.
        dx += kMinimumActivitySpan;
        dy += kMinimumActivitySpan;
    }
    return ActivityView{std::nullopt, platform::MapRectMake(minX - dx, minY - dy, maxX - minX + 2 * dx, maxY - minY + 2 * dy)};
}

// ---- controls ----------------------------------------------------------------------------------

bool MainMapLogic::showsVoiceAndWakeToggles() const
{
    return m_engines.hasAlarmAnnotations() || isRecording() || isNavigating();
}

bool MainMapLogic::showsAlarmMark() const
{
    // This asks the alarms themselves, while the toggles above depend on alarm points being
    // present in the map data, so the two answers can differ.
    return m_engines.alarmsOn() > 0;
}

quint64 MainMapLogic::alarmsOn() const
{
    return m_engines.alarmsOn();
}

bool MainMapLogic::showsStepRing() const
{
    return m_settings.autoRecordingStep();
}

int MainMapLogic::compassType() const
{
    return int(m_settings.compassType());
}

QString MainMapLogic::toggleMessage(Toggle toggle, bool on)
{
    // The text is looked up with its placeholder still inside, because the whole sentence is the
    // localization key. The word for on or off is localized separately and put in afterwards.
    const QString format = toggle == Toggle::VoiceBroadcast ? QStringLiteral("已%@语音播报") : QStringLiteral("已%@屏幕常亮");
    return KRLocalizedString(format).replace(QStringLiteral("%@"),
                                             KRLocalizedString(on ? QStringLiteral("打开") : QStringLiteral("关闭")));
}

// ---- full screen and auto lock -------------------------------------------------------------------

bool MainMapLogic::mayEnterFullScreen(bool measuring, bool mapTabShown) const
{
    return !measuring && m_settings.fullViewMainMap() && mapTabShown;
}

bool MainMapLogic::mayAutoLock(int userTrackingMode) const
{
    // Compared directly because isRecording() would also accept a paused recording. A running
    // navigation is enough even while the recording is paused.
    const bool recording = m_engines.recorderStatus() == TrackRecordingManager::Recording;
    return m_settings.enableAutoLock() && userTrackingMode == 0 && (recording || isNavigating());
}

// ---- status bar ------------------------------------------------------------------------------------

void MainMapLogic::setOngoingEvents(const QList<KROutdoorActivityInfoPtr> &events)
{
    // The turn is not reset here, so refreshing the list does not restart the rotation.
    // nextEventMessage() brings an index that has become too large back to the start.
    m_events = events;
}

std::optional<QString> MainMapLogic::nextEventMessage()
{
    if (m_events.isEmpty())
        return std::nullopt;
    // Covers both the end of a round and a list that has shrunk. With three events the index runs
    // 0, 1, 2, then 3 is set back to 0; an index of 4 left from a longer list is caught the same
    // way.
    if (m_eventIndex >= m_events.size())
        m_eventIndex = 0;
    // A single event is taken without advancing the turn.
    const KROutdoorActivityInfoPtr &event = m_events.size() == 1 ? m_events.first() : m_events.at(m_eventIndex++);
    return KRLocalizedString(QStringLiteral("正在参与“%1”活动")).arg(event->name);
}

// ---- alarms ----------------------------------------------------------------------------------------

QString MainMapLogic::rungAlarmMessage(qint64 distance, const QString &pointName)
{
    // The name goes in last, so a point name that happens to contain the distance placeholder is
    // shown unchanged.
    return KRLocalizedString(QStringLiteral("距离%@还有%lld米，点击确认清除此闹钟在地图上的显示"))
        .replace(QStringLiteral("%lld"), QString::number(distance))
        .replace(QStringLiteral("%@"), pointName);
}

void MainMapLogic::clearRungAlarm(qint32 number)
{
    m_engines.clearAlarm(number);
}

// ---- navigation ------------------------------------------------------------------------------------

QString MainMapLogic::navigationStartSpeech(const QDateTime &now) const
{
    using platform::keytext::text;
    // The speech says only what is known: no distance gives the bare start, a distance without a
    // time leaves out the arrival, and both give the full sentence.
    const float distance = m_engines.estimatedDistance();
    if (distance <= 0)
        return text("开始导航");
    const QString d = StringUtility::formatedStringFromDistance(distance);
    const double seconds = m_engines.estimatedTime();
    if (seconds <= 0)
        return text("开始导航，距离目的地%@").replace(QStringLiteral("%@"), d);
    // The estimate is in seconds and is added as milliseconds. At 14:30 local time, 5400 seconds
    // become 5400000 ms and the arrival is spoken as 16:00.
    const QDateTime arrival = now.addMSecs(qint64(seconds * 1000)).toLocalTime();
    QString start = text("开始导航，距离目的地%@，预计到达时间%@");
    // Both placeholders look the same, so each is replaced at its first position in turn.
    // Replacing all at once would put the distance in the place of the time too.
    start.replace(start.indexOf(QStringLiteral("%@")), 2, d);
    start.replace(start.indexOf(QStringLiteral("%@")), 2, arrival.toString(QStringLiteral("HH:mm")));
    return start;
}

void MainMapLogic::announceNavigationStart()
{
    // The speaker itself stays silent unless the voice setting or the trip's own voice is on.
    m_engines.speak(navigationStartSpeech(platform::Clock::now()));
}

void MainMapLogic::announceArrival()
{
    m_engines.vibrate();
    m_engines.speak(platform::keytext::text("到达目的地附近，本次指引结束"));
}

QString MainMapLogic::arrivalBannerText()
{
    return platform::keytext::text("已经到达目的地附近，点击确认清除目的地在地图上的显示");
}

int MainMapLogic::arrivalBannerTop() const
{
    return isRecording() ? 120 : 54;
}

MainMapLogic::Question MainMapLogic::stopNavigationQuestion()
{
    using platform::keytext::text;
    return {text("确定要结束轨迹导航吗？"), text("取消"), text("确定")};
}

void MainMapLogic::stopNavigation()
{
    m_engines.stopNavigation();
}

QString MainMapLogic::targetLineText() const
{
    return StringUtility::formatedStringFromDistance(float(m_engines.directDistance()));
}

void MainMapLogic::forgetPlannedRouteStart()
{
    // Deletes by point type, so the destination, which has another type, stays until
    // forgetDestination() is called.
    m_engines.deleteRoutePoints(kPlannedRouteStartType);
}

bool MainMapLogic::forgetMilestoneOfNavigation()
{
    // The stored id is compared with the navigation's current track ids, so this belongs before
    // any step that could make the navigation lose them. Posts chosen for some other track do not
    // match and stay.
    const QString shown = m_defaults.stringForKey(kMilestoneIdentifierDefault);
    if (shown.isEmpty() || !m_engines.navigationTrackIds().contains(shown))
        return false;
    m_defaults.setObject(QString(), kMilestoneIdentifierDefault);
    m_defaults.synchronize();
    return true;
}

void MainMapLogic::clearNavigationData()
{
    m_engines.clearNavigationData();
}

void MainMapLogic::forgetDestination()
{
    m_engines.deleteRoutePoints(kDestinationPointType);
}

QString MainMapLogic::milestoneTrackId() const
{
    return m_defaults.stringForKey(kMilestoneIdentifierDefault);
}

// ---- location panel ----------------------------------------------------------------------------------

int MainMapLogic::locationPanelHeight() const
{
    // Worked out from the two layer settings on each call, so the height must be asked for again
    // after either of them is switched.
    return LocationInfoPanel::heightForLayers(m_settings.shouldDisplayContours(), m_settings.shouldDisplayRoadNetwork());
}

MainMapLogic::LocationAnswer MainMapLogic::locationButton(int button, const platform::LocationCoordinate2D &gps,
                                                          const QString &address, bool panelIsUserLocation) const
{
    const auto say = [](const QString &message) { return LocationAnswer{LocationAction::ShowMessage, message, {}}; };
    switch (button) {
    case LocationInfoPanel::Share:
        // An empty address would leave the share without a name, so the localized word for a
        // location takes its place.
        return {LocationAction::Share, {}, !address.isEmpty() ? address : KRLocalizedString(QStringLiteral("位置"))};
    case LocationInfoPanel::Contours:
        // The terrain check is worth starting only with the layer on. Otherwise the user is told
        // where to switch it on.
        if (!m_settings.shouldDisplayContours())
            return say(KRLocalizedString(QStringLiteral("加载等高线开关未打开，请到“设置图层”界面打开加载等高线开关")));
        return {LocationAction::CheckContours, {}, {}};
    case LocationInfoPanel::RoadNetwork:
        if (!m_settings.shouldDisplayRoadNetwork())
            return say(KRLocalizedString(QStringLiteral("加载路网开关未打开，请到“设置图层”界面打开加载等高线开关")));
        return {LocationAction::CheckRoadNetwork, {}, {}};
    case LocationInfoPanel::GoHere: {
        if (panelIsUserLocation)
            return say(KRLocalizedString(QStringLiteral("您当前正在该位置")));
        // Without a known user location the distance cannot be checked and the choice is still
        // offered. The limit is included: exactly 50 metres is refused, 50.1 is accepted.
        const std::optional<platform::Location> here = m_engines.userLocation();
        if (here && platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(here->coordinate()),
                                                     platform::MapPointForCoordinate(gps)) <= kNearestDestinationMetres)
            return say(KRLocalizedString(QStringLiteral("距离当前位置太近,设置目的地无效")));
        // How to get there is the user's choice: straight line, a track, a route or another app.
        return {LocationAction::ChooseNavigation, {}, {}};
    }
    case LocationInfoPanel::SearchAround:
        return {LocationAction::SearchAround, {}, {}};
    default:
        // An unknown button gives the default answer, whose action is None.
        return {};
    }
}

// ---- recording marks ----------------------------------------------------------------------------------

std::optional<platform::Location> MainMapLogic::userLocation() const
{
    return m_engines.userLocation();
}

MainMapLogic::MarkAnswer MainMapLogic::addMark(const QString &name, const std::optional<platform::Location> &location,
                                               const std::optional<QVariantMap> &fileInfo)
{
    // A mark belongs to a recording: with none, nothing would keep it.
    if (m_engines.recorderStatus() == TrackRecordingManager::Idle)
        return {MarkOutcome::NotRecording, nullptr, KRLocalizedString(QStringLiteral("当前没有正在记录的轨迹"))};
    // A given location wins over the user's own. The fallback is read once, so coordinate and
    // altitude come from the same fix.
    const std::optional<platform::Location> at = location ? location : m_engines.userLocation();
    if (!at)
        return {MarkOutcome::NoLocation, nullptr, KRLocalizedString(QStringLiteral("获取标注点位置失败"))};
    auto mark = std::make_shared<TrackPointData>();
    mark->setName(name);
    mark->setCoordinate(at->coordinate().latitude, at->coordinate().longitude);
    mark->setAltitude(at->altitude());
    // The mark is dated when it is made, not when the location was measured.
    mark->setCreateTime(platform::Clock::now());
    // The flag too marks them as a recording's.
    mark->setTrackCreaterId(kRecordingMarkCreaterId);
    mark->setIsRecordingMark(true);
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setFileInfo(fileInfo);
    // The mark is handed back only once the recording has stored it. A refusal returns a null mark
    // with a message, so the screen has nothing to draw.
    if (!m_engines.addRecordedPlaceMark(mark))
        return {MarkOutcome::NotStored, nullptr, KRLocalizedString(QStringLiteral("保存失败"))};
    return {MarkOutcome::Added, mark, {}};
}

// ---- lines ----------------------------------------------------------------------------------------------

QString MainMapLogic::defaultNavigationColorHex()
{
    return QStringLiteral("0xff55ba5c");
}

MainMapLogic::LineStyle MainMapLogic::navigationRouteLine() const
{
    // The fraction is cut before the test for zero, so 0.8 becomes 0 and falls back to 5, while
    // 3.7 becomes 3.
    const double width = std::trunc(m_settings.naviTrackLineWidth());
    const QString hex = m_settings.naviTrackLineColorHex();
    return {hex.isEmpty() ? defaultNavigationColorHex() : hex, width == 0 ? 5 : width};
}

MainMapLogic::LineStyle MainMapLogic::recordingLine() const
{
    // Cut to whole numbers like the navigation line, but with 4 as the fallback. The colour gets
    // no default, so an empty one reaches the screen.
    const double width = std::trunc(m_settings.otherTrackLineWidth());
    return {m_settings.recordTrackLineColorHex(), width == 0 ? 4 : width};
}

MainMapLogic::LineStyle MainMapLogic::recordingConnector() const
{
    // Uses the recording's colour with the width as stored: no cutting and no fallback, so 3.7
    // stays 3.7 here while recordingLine() gives 3.
    return {m_settings.recordTrackLineColorHex(), m_settings.otherTrackLineWidth()};
}
