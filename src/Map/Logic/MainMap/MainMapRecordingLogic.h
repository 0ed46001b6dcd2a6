#pragma once

#include "Map/Logic/MainMap/RecordingToggles.h"
#include "Platform/Device/Location.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class KRLocationService;
class SettingManager;
class TextSpeaker;
class TrackRecordingManager;
class TrackRecordingManagerDelegate;
namespace platform {
class UserDefaults;
}

// The step counter's part in a recording; the screen passes the application's.
class RecordingStepCounter
{
public:
    virtual ~RecordingStepCounter() = default;
    virtual void stopSportRecording() = 0;
    // Closes the runs of steps counted until date into sport records.
    virtual void closeStepRunsUntil(const QDateTime &date) = 0;
    // Starts counting the steps of a sport; the recorder calls it once it has started, so it
    // holds what it needs itself.
    virtual std::function<void(qint64 sportType)> sportStarter() = 0;
};

// What the main map decides about a recording: starting one of the chosen type, pausing and
// resuming, stopping with the right save type, the "only a track" flag the sport screens read,
// and what a change of the recorder's status means for the screen. It draws nothing; the
// screen shows its answers.
class MainMapRecordingLogic
{
public:
    // The recorder's status values (TrackRecordingManager::Status), as the screen sees them.
    enum class State { Idle, Paused, Recording, AutoPaused };
    // The two halves of the type menu (its entries' "type" value 0 and 1).
    enum class ChoiceKind { Track, Sport };
    enum class ToggleResult { Paused, Resumed, LocationRefused, NothingToToggle };
    // What the screen does for an action of the home screen widget.
    enum class WidgetAction { None, OpenTypeMenu, TogglePause, AddPhotoMark };
    // The dashed line from the last recorded point to the user.
    enum class ConnectorAction { Keep, Remove, Draw };

    static constexpr qint64 kNoSport = -1;

    // The screen's part in a change of status.
    struct StatusChange
    {
        State state = State::Idle;
        // A recording appeared (after idle): the line and marks are drawn afresh.
        bool firstShow = false;
        // Recording again after an automatic pause: the screen says so.
        bool resumedFromAutoPause = false;
    };

    MainMapRecordingLogic(TrackRecordingManager &recorder, KRLocationService &location, RecordingStepCounter &steps,
                          platform::UserDefaults &defaults, SettingManager &settings, TextSpeaker &speaker);
    // A stop's answer refers to the logic that asked.
    MainMapRecordingLogic(const MainMapRecordingLogic &) = delete;
    MainMapRecordingLogic &operator=(const MainMapRecordingLogic &) = delete;

    // Unknown values read as Idle.
    static State stateOf(quint64 recorderStatus);
    static quint64 recorderStatusOf(State state);
    static std::optional<ChoiceKind> choiceKindOf(quint64 menuType);
    State state() const;
    bool isRecording() const { return state() != State::Idle; }
    // The status the screen last showed (Idle before the first).
    State lastShownState() const { return m_lastShown; }

    void attach(TrackRecordingManagerDelegate *delegate);
    void detach(TrackRecordingManagerDelegate *delegate);

    // The flag kept in the defaults across launches.
    bool isOnlyTrackRecord() const { return m_isOnlyTrackRecord; }
    void restoreOnlyTrackRecord();

    // Set when a track-only type is chosen, before the recorder reports its status (which
    // would set it the same way).
    void setOnlyTrackRecord(bool only);

    // True once per process: the first start while the location service has failed.
    bool takeBadSignalWarning();
    // A track-only recording has no sport (kNoSport); a sport recording no track type (0).
    void start(qint64 sportType, qint8 trackType);
    // Asks the location service, which warns when it cannot be used.
    bool locationUsableWithWarning();
    ToggleResult togglePause(bool remindLocation);
    // Stops and saves (the track alone for a track-only recording or one continuing a stored
    // track); finished runs once the recorder has saved, then the flag clears. False when
    // nothing records.
    bool stop(std::function<void()> finished);
    StatusChange statusChanged(quint64 recorderStatus);

    bool redrawsOnForeground() const;
    WidgetAction widgetAction(const QString &name) const;
    ConnectorAction connectorAction(const platform::Location &here, const std::optional<platform::Location> &lastRecorded) const;

    // The point before the newest one, where a new live chunk starts so that it joins.
    std::optional<platform::Location> chunkStartPoint() const;
    // The recorded points in batches of at most batchSize records; consecutive batches
    // share one point.
    QList<QByteArray> lineBatches(quint64 batchSize) const;
    TrackPointDataList placeMarks() const;
    // Whether a new point is drawn now (the application is in front) or kept for later.
    bool drawsNewPointNow() const;

    // The one-time guides: true (and remembered) the first time only.
    bool takeStartGuide();
    bool takePhotoGuide();
    // A start guide covered before it was seen comes again.
    void forgetStartGuide();

    RecordingToggles &toggles() { return m_toggles; }

private:

    TrackRecordingManager &m_recorder;
    KRLocationService &m_location;
    RecordingStepCounter &m_steps;
    platform::UserDefaults &m_defaults;
    RecordingToggles m_toggles;
    bool m_isOnlyTrackRecord = false;
    State m_lastShown = State::Idle;
    // Lets a save that ends after this logic has gone do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
