/*
 * Derives the recording panel's title, buttons and notes from the recorder's state at the moment
 * of the call, and passes pause, continue and stop back to it. No answer is cached, so the caller
 * has to ask again after a change of status. The user defaults hold two flags used here: one helps
 * to pick the save type of a stop, the other remembers that the data guide was given out.
 */
#include "Map/Logic/MainMap/TrackRecordPanelLogic.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/SportHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

TrackRecordPanelLogic::TrackRecordPanelLogic(TrackRecordingManager &recorder, SettingManager &settings, KRLocationService &location,
                                             TextSpeaker &speaker, platform::UserDefaults &defaults)
    : m_recorder(recorder)
    , m_location(location)
    , m_defaults(defaults)
    , m_toggles(settings, speaker)
{
}

QString TrackRecordPanelLogic::title() const
{
    QString title;
    if (m_recorder.trackType() != 0)
        title = SportHelper::getTitleWithTrackType(m_recorder.trackType());
    // Here 0 means no track type and -1 no sport. The sport comes second so that its title
    // replaces the track type's; a sport without an entry leaves the earlier title standing.
    if (m_recorder.sportType() != -1) {
        const std::optional<QVariantMap> sport = SportHelper::getIconImageTitleWith(m_recorder.sportType());
        if (sport)
            title = sport->value(QStringLiteral("title")).toString();
    }
    return title;
}

TrackRecordPanelLogic::Layout TrackRecordPanelLogic::layout() const
{
    Layout layout;
    switch (m_recorder.recrodingStatus()) {
    case TrackRecordingManager::Recording:
        layout.buttons = Buttons::Pause;
        layout.hideNote = true;
        break;
    case TrackRecordingManager::AutoPaused:
        layout.buttons = Buttons::Pause;
        // Without a located position both flags stay false: the automatic pause is not announced,
        // and the note is not hidden either.
        layout.showAutoPauseNote = m_location.status() == KRLocationStatusLocated;
        break;
    case TrackRecordingManager::Paused:
        layout.buttons = Buttons::ContinueAndStop;
        layout.hideNote = true;
        break;
    default:
        break;
    }
    return layout;
}

TrackRecordPanelLogic::ToggleResult TrackRecordPanelLogic::togglePause()
{
    switch (m_recorder.recrodingStatus()) {
    // An automatic pause becomes the user's: it lasts until continue is tapped.
    case TrackRecordingManager::Recording:
    case TrackRecordingManager::AutoPaused:
        m_recorder.pauseRecording();
        // Set with the pause and cleared with the continue below; the two calls have to stay
        // paired, or the recorder keeps the wrong setting for the rest of the recording.
        m_recorder.setDisableAutoPause(true);
        return ToggleResult::Paused;
    case TrackRecordingManager::Paused:
        m_recorder.continueRecording();
        m_recorder.setDisableAutoPause(false);
        return ToggleResult::Resumed;
    default:
        return ToggleResult::NothingToToggle;
    }
}

void TrackRecordPanelLogic::stop(std::function<void()> finished)
{
    const bool onlyTrack = m_recorder.recordingTrackStoreIdUrl().has_value() || m_defaults.boolForKey(kIsOnlyTrackRecordDefault);
    // The callback owns finished and captures nothing of this object, which is why it may run
    // later than the object lives. An empty finished is accepted.
    m_recorder.stopCurrentTrackRecordingTaskBySaveType(onlyTrack ? TrackRecordingManager::SaveTrackOnly : TrackRecordingManager::SaveBoth,
                                                       [finished = std::move(finished)](const KorvaTrackDataPtr &) {
                                                           if (finished)
                                                               finished();
                                                       });
}

KorvaTrackDataPtr TrackRecordPanelLogic::recordedTrackData() const
{
    // Asks for the points from the first up to the current count. When the recorder returns
    // nothing, the chart still gets one segment, an empty one.
    const std::optional<QByteArray> data = m_recorder.recordedPointsDataInRange(0, m_recorder.recordedPointsCount());
    return KorvaTrackData::create({TrackSegment(data.value_or(QByteArray()))}, TrackPointDataList(), nullptr);
}

QString TrackRecordPanelLogic::locationNote() const
{
    return m_recorder.currentTrackingStatus().value_or(QString());
}

bool TrackRecordPanelLogic::takeDataGuide()
{
    if (m_defaults.boolForKey(kGuideShowPannelViewDataDefault))
        return false;
    // Remembered before the guide is shown, so a second call answers false even if the caller
    // never displayed it.
    m_defaults.setBool(true, kGuideShowPannelViewDataDefault);
    return true;
}
