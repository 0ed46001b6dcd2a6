#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

// Why the screen stays awake. Each service that needs it (a recording, a navigation, a map
// download) adds its reason once; the screen may sleep only when no reason holds.
class KeepScreenWake
{
public:
    static KeepScreenWake &shared();

    // The same name replaces the earlier question.
    void addReason(const QString &name, std::function<bool()> holds);
    void removeReason(const QString &name);
    // For destructors: removes the reason without creating the registry anew.
    static void removeReasonIfRegistered(const QString &name);

    bool shouldKeepScreenWake() const;
    QStringList reasons() const;
    QStringList holdingReasons() const;

private:
    mutable std::mutex m_mutex;
    std::map<QString, std::function<bool()>> m_reasons;
};
