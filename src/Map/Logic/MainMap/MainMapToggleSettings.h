#pragma once

#include "Core/Setting/SettingManager.h"

#include <QList>
#include <QObject>

class SettingManager;

// The two settings behind the main map's toggles as properties with change signals, for the
// toggles to watch; the settings store itself tells its observers through callbacks.
class MainMapToggleSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool keepScreenWake READ keepScreenWake NOTIFY keepScreenWakeChanged)
    Q_PROPERTY(bool isVoiceBroadcastOpen READ isVoiceBroadcastOpen NOTIFY isVoiceBroadcastOpenChanged)
public:
    explicit MainMapToggleSettings(SettingManager &settings, QObject *parent = nullptr);
    ~MainMapToggleSettings() override;

    bool keepScreenWake() const;
    bool isVoiceBroadcastOpen() const;

signals:
    // Emitted on the thread that changed the setting.
    void keepScreenWakeChanged();
    void isVoiceBroadcastOpenChanged();

private:
    SettingManager &m_settings;
    QList<quint64> m_observers;
};
