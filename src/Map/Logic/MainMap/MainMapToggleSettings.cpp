#include "Map/Logic/MainMap/MainMapToggleSettings.h"

#include "Core/Setting/SettingManager.h"

MainMapToggleSettings::MainMapToggleSettings(QObject *parent) : QObject(parent)
{
    SettingManager &settings = SettingManager::defaultManager();
    m_observers.append(settings.addObserver(
        QStringLiteral("keepScreenWake"), [this](const QVariant &, const QVariant &) { emit keepScreenWakeChanged(); }, this));
    m_observers.append(settings.addObserver(
        QStringLiteral("isVoiceBroadcastOpen"), [this](const QVariant &, const QVariant &) { emit isVoiceBroadcastOpenChanged(); },
        this));
}

MainMapToggleSettings::~MainMapToggleSettings()
{
    for (quint64 token : std::as_const(m_observers))
        SettingManager::defaultManager().removeObserver(token);
}

bool MainMapToggleSettings::keepScreenWake() const
{
    return SettingManager::defaultManager().keepScreenWake();
}

bool MainMapToggleSettings::isVoiceBroadcastOpen() const
{
    return SettingManager::defaultManager().isVoiceBroadcastOpen();
}
