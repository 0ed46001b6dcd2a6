#pragma once

class SettingManager;
class TextSpeaker;

// The spoken-report and keep-awake toggles the main map and the recording panel both offer:
// one rule for both, over the shared settings.
class RecordingToggles
{
public:
    RecordingToggles(SettingManager &settings, TextSpeaker &speaker);

    bool isVoiceBroadcastOn() const;
    bool isKeepScreenWakeOn() const;
    // The new value of each; turning the reports on says so aloud.
    bool toggleVoiceBroadcast();
    bool toggleKeepScreenWake();

private:
    SettingManager &m_settings;
    TextSpeaker &m_speaker;
};
