/*
 * Turns the settings store's callbacks for two keys into Qt change signals and reads both values
 * straight from the store, so there is no copy that could go stale.
 */
#include "Map/Logic/MainMap/MainMapToggleSettings.h"

#include "Core/Setting/SettingManager.h"

MainMapToggleSettings::MainMapToggleSettings(SettingManager &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    m_observers.append(settings.addObserver(
        QStringLiteral("keepScreenWake"), [this](const QVariant &, const QVariant &) { emit keepScreenWakeChanged(); }, this));
    m_observers.append(settings.addObserver(
        QStringLiteral("isVoiceBroadcastOpen"), [this](const QVariant &, const QVariant &) { emit isVoiceBroadcastOpenChanged(); },
        this));
}

MainMapToggleSettings::~MainMapToggleSettings()
{
    // The callbacks capture this, so they are withdrawn before the object goes; the store has to
    // outlive it.
    for (quint64 token : std::as_const(m_observers))
        m_settings.removeObserver(token);
}

bool MainMapToggleSettings::keepScreenWake() const
{
    return m_settings.keepScreenWake();
}

bool MainMapToggleSettings::isVoiceBroadcastOpen() const
{
    return m_settings.isVoiceBroadcastOpen();
}
