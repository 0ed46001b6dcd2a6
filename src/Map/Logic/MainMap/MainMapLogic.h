#pragma once

#include "Outings/Services/Events/KROutdoorActivityInfo.h"
#include "Platform/Device/Location.h"
#include "Platform/Map/MapGeometry.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class MainMapEngines;
class SettingManager;
namespace platform {
class UserDefaults;
}

// What the main map decides: when full screen and auto lock may start, which of its controls
// show, what it says for a navigation, a toggle, a rung alarm or a running event, what a button
// of the location panel leads to, how a recording mark is made and what its lines look like.
// It draws nothing; the screen applies its answers.
class MainMapLogic
{
public:
    static constexpr qint64 kAlarmGroup = 20;
    static constexpr quint64 kDestinationPointType = 4;
    static constexpr quint64 kPlannedRouteStartType = 7;
    // Marks dropped while recording carry this creator id, not the user's.
    static constexpr qint64 kRecordingMarkCreaterId = 999999;
    // A destination closer than this to the user is refused.
    static constexpr double kNearestDestinationMetres = 50;

    enum class Toggle { VoiceBroadcast, KeepScreenWake };
    // What a button of the location panel leads to.
    enum class LocationAction {
        None,
        ShowMessage,
        Share,
        // The layer is on: the screen asks the terrain for its state, then downloads.
        CheckContours,
        CheckRoadNetwork,
        ChooseNavigation,
        SearchAround,
    };
    struct LocationAnswer
    {
        LocationAction action = LocationAction::None;
        QString message;   // ShowMessage
        QString shareName; // Share: the place's address, else "位置"
    };
    enum class MarkOutcome { Added, NotRecording, NoLocation, NotStored };
    struct MarkAnswer
    {
        MarkOutcome outcome = MarkOutcome::Added;
        TrackPointDataPtr mark; // Added: the stored mark
        QString message;        // otherwise what the screen says
    };
    // A line's look: its colour as stored (empty for the screen's own) and its width.
    struct LineStyle
    {
        QString colorHex;
        double width = 0;
    };
    struct Question
    {
        QString message;
        QString cancel;
        QString confirm;
    };

    MainMapLogic(MainMapEngines &engines, SettingManager &settings, platform::UserDefaults &defaults);

    bool isRecording() const;
    bool isNavigating() const;

    void startUserLocation();
    std::optional<platform::Location> navigationTarget() const;
    // A coordinate the map can go to: finite, within ±90° and ±180°.
    static bool isUsableGps(const platform::LocationCoordinate2D &gps);

    // ---- regions ----
    // A rect with a tenth of its size added on each side.
    static platform::MapRect withTenthMargins(const platform::MapRect &rect);
    // What shows an event's points: the point itself for one, else their box with a tenth
    // on each side, widened by kMinimumActivitySpan when that is narrower than it.
    struct ActivityView
    {
        std::optional<platform::MapPoint> centre;
        platform::MapRect rect;
    };
    static constexpr double kMinimumActivitySpan = 10000;
    static std::optional<ActivityView> activityView(const QList<platform::MapPoint> &points);

    // ---- controls ----
    // The voice and keep-awake toggles: with an alarm on the map, a recording or a navigation.
    bool showsVoiceAndWakeToggles() const;
    bool showsAlarmMark() const;
    quint64 alarmsOn() const;
    bool showsStepRing() const;
    int compassType() const;
    static QString toggleMessage(Toggle toggle, bool on);

    // ---- full screen and auto lock ----
    bool mayEnterFullScreen(bool measuring, bool mapTabShown) const;
    // Auto lock follows the user while recording (not paused) or navigating, when the map is free.
    bool mayAutoLock(int userTrackingMode) const;

    // ---- status bar ----
    void setOngoingEvents(const QList<KROutdoorActivityInfoPtr> &events);
    const QList<KROutdoorActivityInfoPtr> &ongoingEvents() const { return m_events; }
    // The next running event's line, in turn; none without events.
    std::optional<QString> nextEventMessage();

    // ---- alarms ----
    static QString rungAlarmMessage(qint64 distance, const QString &pointName);
    void clearRungAlarm(qint32 number);

    // ---- navigation ----
    QString navigationStartSpeech(const QDateTime &now) const;
    void announceNavigationStart();
    // Vibrates and says the guide is over.
    void announceArrival();
    static QString arrivalBannerText();
    // Below the moving status strip while recording.
    int arrivalBannerTop() const;
    static Question stopNavigationQuestion();
    void stopNavigation();
    QString targetLineText() const;
    // The steps of clearing a navigation, which the screen interleaves with taking its lines away.
    void forgetPlannedRouteStart();
    // True when the kilometre posts shown were the navigation's: the stored choice is cleared.
    bool forgetMilestoneOfNavigation();
    void clearNavigationData();
    void forgetDestination();
    // The track whose kilometre posts were shown when the application last ran.
    QString milestoneTrackId() const;

    // ---- location panel ----
    int locationPanelHeight() const;
    // address: the panel's reverse-geocoded address of the point, empty while there is none.
    LocationAnswer locationButton(int button, const platform::LocationCoordinate2D &gps, const QString &address,
                                  bool panelIsUserLocation) const;

    // ---- recording marks ----
    std::optional<platform::Location> userLocation() const;
    // Stores a mark at location, else where the user is.
    MarkAnswer addMark(const QString &name, const std::optional<platform::Location> &location,
                       const std::optional<QVariantMap> &fileInfo);

    // ---- lines ----
    LineStyle navigationRouteLine() const;
    LineStyle recordingLine() const;
    LineStyle recordingConnector() const;
    static QString defaultNavigationColorHex();

private:
    MainMapEngines &m_engines;
    SettingManager &m_settings;
    platform::UserDefaults &m_defaults;
    QList<KROutdoorActivityInfoPtr> m_events;
    qsizetype m_eventIndex = 0;
};
