/*
 * Ties two observers to the lifetime of one object, so that a download queue looks at its work
 * again when reachability or the Wi-Fi-only setting changes. The callbacks reach the queue through
 * its shared instance, and the destructor unregisters what the constructor registered.
 */
#pragma once

#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

// The two network conditions a terrain download queue follows: reachability changes and the
// Wi-Fi-only setting. Queue is a shared instance with setAllTaskStartOrPausedWith(status),
// status -1 meaning "look it up".
template <typename Queue>
class TerrainNetworkWatch
{
public:
    TerrainNetworkWatch()
    {
        m_reachability = platform::NotificationCenter::defaultCenter().observe<ReachabilityChangedNote>(
            [](const ReachabilityChangedNote &note) {
                // Asking first keeps a network change from creating the queue merely to tell it.
                if (platform::Shared<Queue>::exists())
                    Queue::sharedInstance().setAllTaskStartOrPausedWith(int(note.status));
            });
        m_setting = SettingManager::defaultManager().addObserver(
            QStringLiteral("downloadInWifiOnly"), [](const QVariant &, const QVariant &) {
                if (platform::Shared<Queue>::exists())
                    Queue::sharedInstance().setAllTaskStartOrPausedWith(-1);
            });
    }
    ~TerrainNetworkWatch()
    {
        platform::NotificationCenter::defaultCenter().removeObserver(m_reachability);
        // The settings can be gone before the queue at shutdown.
        if (platform::Shared<SettingManager>::exists())
            SettingManager::defaultManager().removeObserver(m_setting);
    }
    // A copy would hold the same two tokens and unregister them a second time.
    TerrainNetworkWatch(const TerrainNetworkWatch &) = delete;
    TerrainNetworkWatch &operator=(const TerrainNetworkWatch &) = delete;

private:
    quint64 m_reachability = 0;
    quint64 m_setting = 0;
};
