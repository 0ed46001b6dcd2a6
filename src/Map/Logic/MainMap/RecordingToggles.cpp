/*
 * Flips two stored settings and reports their values without keeping a copy, so the callers see
 * what the store holds.
 */
#include "Map/Logic/MainMap/RecordingToggles.h"

#include "Core/Setting/SettingManager.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Foundation/Localization.h"

RecordingToggles::RecordingToggles(SettingManager &settings, TextSpeaker &speaker)
    : m_settings(settings)
    , m_speaker(speaker)
{
}

bool RecordingToggles::isVoiceBroadcastOn() const
{
    return m_settings.isVoiceBroadcastOpen();
}

bool RecordingToggles::isKeepScreenWakeOn() const
{
    return m_settings.keepScreenWake();
}

bool RecordingToggles::toggleVoiceBroadcast()
{
    m_settings.setIsVoiceBroadcastOpen(!m_settings.isVoiceBroadcastOpen());
    // Read back after the write, so the returned value and the announcement follow the store and
    // not the request.
    const bool on = m_settings.isVoiceBroadcastOpen();
    if (on)
        m_speaker.speakText(KRLocalizedString(QStringLiteral("已打开语音播报")));
    return on;
}

bool RecordingToggles::toggleKeepScreenWake()
{
    m_settings.setKeepScreenWake(!m_settings.keepScreenWake());
    return m_settings.keepScreenWake();
}
