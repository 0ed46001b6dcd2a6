/*
 * Lets other subsystems register functions that the usage log calls for its values. The setters
 * replace a function under the mutex; the getters copy it under the mutex and call the copy after
 * the lock is released, or return a default when none is set.
 */
#include "AppShell/Services/UsageLog/BehaviorDataSources.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Shared.h"

BehaviorDataSources &BehaviorDataSources::shared()
{
    return platform::Shared<BehaviorDataSources>::instance();
}

void BehaviorDataSources::setLoggedInUser(std::function<std::optional<BehaviorUserInfo>()> source)
{
    std::lock_guard lock(m_mutex);
    m_user = std::move(source);
}

void BehaviorDataSources::setCountOfAllPoints(std::function<qint64()> source)
{
    std::lock_guard lock(m_mutex);
    m_points = std::move(source);
}

void BehaviorDataSources::setCurrentMapSourceId(std::function<QString()> source)
{
    std::lock_guard lock(m_mutex);
    m_mapSource = std::move(source);
}

std::optional<BehaviorUserInfo> BehaviorDataSources::loggedInUser() const
{
    std::function<std::optional<BehaviorUserInfo>()> source;
    {
        std::lock_guard lock(m_mutex);
        source = m_user;
    }
    // Called without the lock, so a source may use this object itself without a deadlock. A source
    // replaced meanwhile may still run this once.
    return source ? source() : std::nullopt;
}

qint64 BehaviorDataSources::countOfAllPoints() const
{
    std::function<qint64()> source;
    {
        std::lock_guard lock(m_mutex);
        source = m_points;
    }
    return source ? source() : 0;
}

QString BehaviorDataSources::currentMapSourceId() const
{
    std::function<QString()> source;
    {
        std::lock_guard lock(m_mutex);
        source = m_mapSource;
    }
    return source ? source() : SettingManager::defaultManager().defaultMapSourceId();
}
