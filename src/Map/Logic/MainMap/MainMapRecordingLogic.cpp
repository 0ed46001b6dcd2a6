/*
 * Turns the recorder's status into four screen states and runs start, pause, resume and stop
 * together with what goes with them: step counting, the location check, auto pause and the choice
 * of what to save. state() asks the recorder afresh, while m_lastShown holds what statusChanged()
 * last received, so status changes must be passed on in order. The track-only flag lives in memory
 * and in the defaults: a running recording sets it, stop() reads it and resets it after saving.
 * The methods that begin with take use up a one-time hint when they return true.
 */
#include "Map/Logic/MainMap/MainMapRecordingLogic.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/SportHelper.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <cmath>

namespace {

// Set the first time the weak-signal warning shows; never cleared while the process runs.
bool g_badSignalWarned = false;

} // namespace

MainMapRecordingLogic::MainMapRecordingLogic(TrackRecordingManager &recorder, KRLocationService &location, RecordingStepCounter &steps,
                                             platform::UserDefaults &defaults, SettingManager &settings, TextSpeaker &speaker)
    : m_recorder(recorder)
    , m_location(location)
    , m_steps(steps)
    , m_defaults(defaults)
    , m_toggles(settings, speaker)
{
}

MainMapRecordingLogic::State MainMapRecordingLogic::stateOf(quint64 recorderStatus)
{
    switch (recorderStatus) {
    case TrackRecordingManager::Paused:
        return State::Paused;
    case TrackRecordingManager::Recording:
        return State::Recording;
    case TrackRecordingManager::AutoPaused:
        return State::AutoPaused;
    // A status not listed above is treated as Idle, so recorderStatusOf() does not give such a
    // value back.
    default:
        return State::Idle;
    }
}

quint64 MainMapRecordingLogic::recorderStatusOf(State state)
{
    switch (state) {
    case State::Paused:
        return TrackRecordingManager::Paused;
    case State::Recording:
        return TrackRecordingManager::Recording;
    case State::AutoPaused:
        return TrackRecordingManager::AutoPaused;
    case State::Idle:
        break;
    }
    return TrackRecordingManager::Idle;
}

std::optional<MainMapRecordingLogic::ChoiceKind> MainMapRecordingLogic::choiceKindOf(quint64 menuType)
{
    if (menuType == 0)
        return ChoiceKind::Track;
    if (menuType == 1)
        return ChoiceKind::Sport;
    return std::nullopt;
}

MainMapRecordingLogic::State MainMapRecordingLogic::state() const
{
    return stateOf(m_recorder.recrodingStatus());
}

void MainMapRecordingLogic::attach(TrackRecordingManagerDelegate *delegate)
{
    m_recorder.setDelegate(delegate);
}

void MainMapRecordingLogic::detach(TrackRecordingManagerDelegate *delegate)
{
    // Clears the delegate only if it is still the caller's. A screen that detaches late must not
    // cut off another one that has attached since.
    if (m_recorder.delegate() == delegate)
        m_recorder.setDelegate(nullptr);
}

void MainMapRecordingLogic::restoreOnlyTrackRecord()
{
    // Brings back the choice for a recording that outlived the last run. It must come before
    // stop(), which uses the flag to decide what is saved.
    m_isOnlyTrackRecord = m_defaults.boolForKey(kIsOnlyTrackRecordDefault);
}

void MainMapRecordingLogic::setOnlyTrackRecord(bool only)
{
    m_isOnlyTrackRecord = only;
    m_defaults.setBool(only, kIsOnlyTrackRecordDefault);
}

bool MainMapRecordingLogic::takeBadSignalWarning()
{
    // The hint is used up only when the location has really failed; calls made before that leave
    // it available. The flag is shared by all instances in the process.
    if (g_badSignalWarned || m_location.status() != KRLocationStatusFailed)
        return false;
    g_badSignalWarned = true;
    return true;
}

void MainMapRecordingLogic::start(qint64 sportType, qint8 trackType)
{
    // The step count of the day is closed before the recording takes over its sport.
    m_steps.stopSportRecording();
    m_steps.closeStepRunsUntil(platform::Clock::now());
    // The step starter is fetched now and captured by value, as is the sport, so the callback does
    // not touch this object and may run after it is gone. Sports without steps leave the counter
    // stopped.
    m_recorder.startRecordWithSportType(sportType, trackType, [startSteps = m_steps.sportStarter(), sportType] {
        if (SportHelper::isStepActive(sportType))
            startSteps(sportType);
    });
}

bool MainMapRecordingLogic::locationUsableWithWarning()
{
    return m_location.makeSureLocationServiceCanUseWithWarning(true);
}

MainMapRecordingLogic::ToggleResult MainMapRecordingLogic::togglePause(bool remindLocation)
{
    switch (state()) {
    case State::Recording:
        m_recorder.pauseRecording();
        // After a pause by hand auto pause is switched off, and resuming below switches it on
        // again.
        m_recorder.setDisableAutoPause(true);
        return ToggleResult::Paused;
    case State::Paused:
    case State::AutoPaused:
        // A refusal returns before anything has changed, so the recording stays paused and the
        // toggle can be tried again. Without remindLocation the check is skipped and the recording
        // resumes at once.
        if (remindLocation && !m_location.makeSureLocationServiceCanUseWithWarning(true))
            return ToggleResult::LocationRefused;
        m_recorder.continueRecording();
        m_recorder.setDisableAutoPause(false);
        return ToggleResult::Resumed;
    case State::Idle:
        break;
    }
    return ToggleResult::NothingToToggle;
}

bool MainMapRecordingLogic::stop(std::function<void()> finished)
{
    if (!m_recorder.hasUnfinishedRecordingTask())
        return false;
    // Either sign is enough to save the track alone: the flag, or a store id the recorder holds
    // for the recorded track.
    const bool onlyTrack = m_isOnlyTrackRecord || m_recorder.recordingTrackStoreIdUrl().has_value();
    // Saving may end after this object is destroyed. The callback holds only a weak reference and
    // does nothing once that has expired.
    std::weak_ptr<int> alive = m_alive;
    m_recorder.stopCurrentTrackRecordingTaskBySaveType(onlyTrack ? TrackRecordingManager::SaveTrackOnly : TrackRecordingManager::SaveBoth,
                                                       [this, alive, finished = std::move(finished)](const KorvaTrackDataPtr &) {
                                                           if (alive.expired())
                                                               return;
                                                           if (finished)
                                                               finished();
                                                           // Reset after finished has run, so that finished
                                                           // still sees the flag of the recording just saved.
                                                           setOnlyTrackRecord(false);
                                                       });
    // True means that the stop was requested, not that saving is done; finished reports that. When
    // this returns false, finished is not called.
    return true;
}

MainMapRecordingLogic::StatusChange MainMapRecordingLogic::statusChanged(quint64 recorderStatus)
{
    StatusChange change;
    change.state = stateOf(recorderStatus);
    switch (change.state) {
    case State::Recording:
        // Written each time the recorder reports Recording, so the stored flag follows the current
        // sport and a restart can restore it.
        setOnlyTrackRecord(m_recorder.sportType() == kNoSport);
        // Both flags compare with the state before this change, which is why m_lastShown is
        // updated last. Idle to Recording gives firstShow, AutoPaused to Recording gives
        // resumedFromAutoPause, and Paused to Recording gives neither.
        change.resumedFromAutoPause = m_lastShown == State::AutoPaused;
        change.firstShow = m_lastShown == State::Idle;
        break;
    case State::Paused:
    case State::AutoPaused:
        change.firstShow = m_lastShown == State::Idle;
        break;
    case State::Idle:
        break;
    }
    m_lastShown = change.state;
    return change;
}

bool MainMapRecordingLogic::redrawsOnForeground() const
{
    const State now = state();
    return now == State::Recording || now == State::AutoPaused;
}

MainMapRecordingLogic::WidgetAction MainMapRecordingLogic::widgetAction(const QString &name) const
{
    // A start is ignored while a recording exists, even a paused one, so the type menu cannot open
    // over it.
    if (name == kTodayExtentionStartRecordNote)
        return state() == State::Idle ? WidgetAction::OpenTypeMenu : WidgetAction::None;
    // One toggle: the recorder's status decides, not the action's name.
    if (name == kTodayExtentionPauseRecordNote || name == kTodayExtentionResumeRecordNote)
        return WidgetAction::TogglePause;
    if (name == kTodayExtentionAddImageMarkNote)
        return WidgetAction::AddPhotoMark;
    return WidgetAction::None;
}

MainMapRecordingLogic::ConnectorAction MainMapRecordingLogic::connectorAction(const platform::Location &here,
                                                                              const std::optional<platform::Location> &lastRecorded) const
{
    if (m_lastShown == State::Idle || !lastRecorded)
        return ConnectorAction::Keep;
    const platform::LocationCoordinate2D a = here.coordinate();
    // A fix without a position says nothing about where the user is.
    if (a.latitude == 0 || a.longitude == 0)
        return ConnectorAction::Keep;
    const platform::LocationCoordinate2D b = lastRecorded->coordinate();
    // Both axes must lie within a millionth of a degree, about 0.11 metres of latitude. At that
    // distance the connector would have no visible length, so it is removed.
    if (std::abs(a.latitude - b.latitude) < 0.000001 && std::abs(a.longitude - b.longitude) < 0.000001)
        return ConnectorAction::Remove;
    return ConnectorAction::Draw;
}

std::optional<platform::Location> MainMapRecordingLogic::chunkStartPoint() const
{
    const quint64 count = m_recorder.recordedPointsCount();
    // The count is unsigned, so subtracting 2 from 0 or 1 would wrap to a huge index. With 5
    // points, index 3 is read, the one before the newest.
    if (count < 2)
        return std::nullopt;
    const std::optional<QList<platform::Location>> previous = m_recorder.recordedLocationsInRange(count - 2, 1);
    if (!previous || previous->isEmpty())
        return std::nullopt;
    return previous->first();
}

QList<QByteArray> MainMapRecordingLogic::lineBatches(quint64 batchSize) const
{
    QList<QByteArray> batches;
    // With a batch size of 1 the start would never move, because each batch steps forward by one
    // point less than it read, and the loop would not end.
    if (batchSize < 2)
        return batches;
    quint64 start = 0;
    quint64 read = 0;
    do {
        // A failed read counts as an empty batch, which is still appended and ends the loop. With
        // 5 points and a size of 3 the batches hold points 0 to 2, 2 to 4 and then 4 alone, so
        // callers must expect a last batch too short for a line.
        const QByteArray batch = m_recorder.recordedPointsDataInRange(start, batchSize).value_or(QByteArray());
        read = quint64(batch.size()) / TrackPointRecord::kSize;
        batches.append(batch);
        // Consecutive pieces share one point so that they join.
        start += read > 0 ? read - 1 : 0;
    } while (read > batchSize - 1);
    return batches;
}

TrackPointDataList MainMapRecordingLogic::placeMarks() const
{
    return m_recorder.allPlaceMarks().value_or(TrackPointDataList());
}

bool MainMapRecordingLogic::drawsNewPointNow() const
{
    const TrackRecordingLinks &links = TrackRecordingManager::links();
    // A hook that is not set counts as inactive, and testing it first avoids calling an empty one.
    return links.applicationIsActive && links.applicationIsActive();
}

bool MainMapRecordingLogic::takeStartGuide()
{
    // During a recording the guide is held back without being marked as shown, so it can still
    // appear later.
    if (m_defaults.boolForKey(kGuideToStartDefault) || isRecording())
        return false;
    m_defaults.setBool(true, kGuideToStartDefault);
    return true;
}

bool MainMapRecordingLogic::takePhotoGuide()
{
    if (m_defaults.boolForKey(kGuidetapToAddPicDefault))
        return false;
    m_defaults.setBool(true, kGuidetapToAddPicDefault);
    return true;
}

void MainMapRecordingLogic::forgetStartGuide()
{
    // Makes takeStartGuide() answer true again once nothing is recording. The photo guide has its
    // own key and is not affected.
    m_defaults.setBool(false, kGuideToStartDefault);
}
