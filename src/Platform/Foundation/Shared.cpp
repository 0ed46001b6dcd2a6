#include "Platform/Foundation/Shared.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Logging.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform {

namespace {
std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}
struct Entry
{
    std::function<void()> destroy;
    std::function<void()> stop;
};
std::vector<Entry> &registry()
{
    static std::vector<Entry> r;
    return r;
}

// Released instances whose last hold ended off the main thread, waiting for it.
std::mutex &pendingMutex()
{
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>> &pendingDestroys()
{
    static std::vector<std::function<void()>> p;
    return p;
}
void destroyPending()
{
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(pendingMutex());
        due.swap(pendingDestroys());
    }
    for (auto &destroy : due)
        destroy();
}
} // namespace

void SharedRegistry::add(std::function<void()> destroy, std::function<void()> stop)
{
    std::lock_guard lock(registryMutex());
    registry().push_back({std::move(destroy), std::move(stop)});
}

void SharedRegistry::resetAll()
{
    // A block still running on a global queue uses instances this reset destroys: let the
    // queues finish first (the start-up services at the application's end, a test's last work).
    if (onMainThread())
        Dispatch::waitForGlobalQueues();
    // A destructor may touch another shared instance and so create it again; keep going
    // until nothing is left.
    for (;;) {
        std::vector<Entry> batch;
        {
            std::lock_guard lock(registryMutex());
            batch.swap(registry());
        }
        if (batch.empty())
            break;
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            if (it->stop)
                it->stop();
        }
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            it->destroy();
    }
    // Instances released while a block held them, let go of since.
    if (onMainThread())
        destroyPending();
}

bool SharedRegistry::onMainThread()
{
    auto *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void SharedRegistry::destroyOnMainThread(std::function<void()> destroy)
{
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        destroy();
        return;
    }
    bool first = false;
    {
        std::lock_guard lock(pendingMutex());
        first = pendingDestroys().empty();
        pendingDestroys().push_back(std::move(destroy));
    }
    if (first)
        QMetaObject::invokeMethod(app, &destroyPending, Qt::QueuedConnection);
}

void SharedRegistry::reportUnheldUse(const char *typeName)
{
#ifndef NDEBUG
    qFatal("a thread other than the main one reached the shared %s without holding it: "
           "hold it for the call (platform::Shared<T>::hold), as a release may destroy it meanwhile",
           typeName);
#else
    static std::mutex reportedMutex;
    static std::set<std::string> reported;
    std::lock_guard lock(reportedMutex);
    if (reported.insert(typeName).second)
        qCWarning(lcFoundation) << "a thread other than the main one reached the shared" << typeName << "without holding it";
#endif
}

} // namespace platform
