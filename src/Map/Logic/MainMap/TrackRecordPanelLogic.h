#pragma once

#include "Map/Logic/MainMap/RecordingToggles.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QString>

#include <functional>
#include <memory>

class KRLocationService;
class SettingManager;
class TextSpeaker;
class TrackRecordingManager;
namespace platform {
class UserDefaults;
}

// What the recording panel decides: its title, which buttons the recorder's status calls for,
// pause and continue, stopping with the right save type, the two toggles it shares with the
// settings and the data of its chart. It keeps no recording state of its own.
class TrackRecordPanelLogic
{
public:
    // The buttons the status calls for: the pause button while running, continue and stop
    // while paused, nothing while idle.
    enum class Buttons { None, Pause, ContinueAndStop };
    enum class ToggleResult { Paused, Resumed, NothingToToggle };

    struct Layout
    {
        Buttons buttons = Buttons::None;
        // The automatic pause is shown only while the position is known.
        bool showAutoPauseNote = false;
        // Running or paused by the user: no note; during an automatic pause without a position
        // the note keeps saying how the position is.
        bool hideNote = false;
    };

    TrackRecordPanelLogic(TrackRecordingManager &recorder, SettingManager &settings, KRLocationService &location,
                          TextSpeaker &speaker, platform::UserDefaults &defaults);

    // The sport's title, else the track type's; empty for neither.
    QString title() const;
    Layout layout() const;
    ToggleResult togglePause();
    // Stops and saves (the track alone for a track-only recording or one continuing a stored
    // track); finished runs once the recorder has saved, even after this logic has gone.
    void stop(std::function<void()> finished);

    RecordingToggles &toggles() { return m_toggles; }

    // The points recorded so far, one segment, for the chart.
    KorvaTrackDataPtr recordedTrackData() const;
    // The recorder's note on the position ("weak signal" and the like); empty when none.
    QString locationNote() const;
    // True (and remembered) the first time only.
    bool takeDataGuide();

private:
    TrackRecordingManager &m_recorder;
    KRLocationService &m_location;
    platform::UserDefaults &m_defaults;
    RecordingToggles m_toggles;
};
