/*
 * Keeps a process-wide list of named links, each with a function that tells whether it is filled.
 * DeclaredLink objects add themselves on construction, and names() and missing() read the list
 * under the same mutex and return sorted names.
 */
#include "Base/Lifecycle/DeclaredLinks.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Declarations
{
    std::mutex mutex;
    std::vector<std::pair<QString, bool (*)()>> links;
};

// Filled during static initialisation, so it outlives every reset of the shared instances.
Declarations &declarations()
{
    static Declarations all;
    return all;
}

} // namespace

DeclaredLink::DeclaredLink(const char *name, bool (*installed)())
{
    Declarations &all = declarations();
    std::lock_guard lock(all.mutex);
    all.links.emplace_back(QString::fromLatin1(name), installed);
}

QStringList DeclaredLinks::names()
{
    Declarations &all = declarations();
    std::lock_guard lock(all.mutex);
    QStringList names;
    for (const auto &[name, installed] : all.links)
        names.append(name);
    names.sort();
    return names;
}

QStringList DeclaredLinks::missing()
{
    // The checks run on a copy, after the lock is released: they call into services, and one that
    // declared a link meanwhile would otherwise deadlock on the mutex.
    std::vector<std::pair<QString, bool (*)()>> links;
    {
        Declarations &all = declarations();
        std::lock_guard lock(all.mutex);
        links = all.links;
    }
    QStringList missing;
    for (const auto &[name, installed] : links) {
        if (!installed())
            missing.append(name);
    }
    missing.sort();
    return missing;
}
