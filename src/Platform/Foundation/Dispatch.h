#pragma once

#include "Platform/Foundation/RunLoop.h"

#include <functional>

class QObject;

namespace platform {

enum class QueuePriority { High = 0, Default = 1, Low = 2 };

// Where work runs: the main thread, later on the main thread, or a global queue.
class Dispatch
{
public:
    static bool isMainThread();

    // Runs at once when already on the main thread, otherwise queued to it.
    static void runOnMain(std::function<void()> fn);
    // Always queued, even from the main thread.
    static void asyncOnMain(std::function<void()> fn);

    // A delayed perform on the main run loop (see RunLoop::schedule).
    static PerformId after(double seconds, std::function<void()> fn, const QObject *context = nullptr,
                           RunLoopMode mode = RunLoopMode::Default);
    static void cancel(PerformId id);
    static void cancelAll(const QObject *context);

    // Background work on the global queues; higher priorities are taken first.
    static void async(QueuePriority priority, std::function<void()> fn);
    // Blocks until the global queues are idle (tests and shutdown).
    static bool waitForGlobalQueues(int timeoutMs = -1);
};

} // namespace platform
