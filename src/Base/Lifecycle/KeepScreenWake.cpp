/*
 * Keeps named questions that decide whether the screen must stay awake. Services add or remove
 * them under the mutex; shouldKeepScreenWake asks them all afresh through holdingReasons, so an
 * answer is not stored and a registered reason counts only while its function returns true.
 */
#include "Base/Lifecycle/KeepScreenWake.h"

#include "Platform/Foundation/Shared.h"

#include <vector>

KeepScreenWake &KeepScreenWake::shared()
{
    return platform::Shared<KeepScreenWake>::instance();
}

void KeepScreenWake::addReason(const QString &name, std::function<bool()> holds)
{
    std::lock_guard lock(m_mutex);
    // An empty function removes the name instead of being stored, because holdingReasons calls
    // each entry unchecked and calling an empty std::function throws.
    if (holds)
        m_reasons[name] = std::move(holds);
    else
        m_reasons.erase(name);
}

void KeepScreenWake::removeReason(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_reasons.erase(name);
}

void KeepScreenWake::removeReasonIfRegistered(const QString &name)
{
    if (platform::Shared<KeepScreenWake>::exists())
        shared().removeReason(name);
}

QStringList KeepScreenWake::reasons() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const auto &[name, holds] : m_reasons)
        names.append(name);
    return names;
}

QStringList KeepScreenWake::holdingReasons() const
{
    // Asked outside the lock: a question may itself reach a service that adds a reason.
    std::vector<std::pair<QString, std::function<bool()>>> copy;
    {
        std::lock_guard lock(m_mutex);
        copy.assign(m_reasons.begin(), m_reasons.end());
    }
    QStringList holding;
    for (const auto &[name, holds] : copy) {
        if (holds())
            holding.append(name);
    }
    return holding;
}

bool KeepScreenWake::shouldKeepScreenWake() const
{
    return !holdingReasons().isEmpty();
}
