#include "Platform/Foundation/Memory.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"

#include <algorithm>
#include <cmath>

#include <atomic>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::Memory {

namespace {
std::atomic<bool> g_configured{false};
std::atomic<int> g_givenBack{0};
// Long enough for a run of releases (a reply's parts, a flood's packets and what their
// handling made) to end first.
constexpr double kGiveBackDelaySeconds = 1.0;
// A run that never pauses is given back at least this often.
constexpr double kGiveBackMostDelaySeconds = 10.0;

struct Pending
{
    std::mutex mutex;
    bool timed = false;
    double first = 0;
    double last = 0;
};
Pending &pending()
{
    static Pending p;
    return p;
}

void giveBackWhenQuiet(double delay)
{
    Dispatch::after(delay, [] {
        Pending &p = pending();
        double wait = 0;
        {
            std::lock_guard lock(p.mutex);
            const double now = Clock::currentTime();
            const double quietFor = now - p.last;
            wait = std::min(kGiveBackDelaySeconds - quietFor, p.first + kGiveBackMostDelaySeconds - now);
            // The clock counts milliseconds: less than that left is no wait.
            if (wait < 0.01)
                p.timed = false;
        }
        if (wait >= 0.01) {
            giveBackWhenQuiet(wait);
            return;
        }
        // Trimming a large heap takes milliseconds: on a worker.
        Dispatch::async(QueuePriority::Low, [] { giveFreedMemoryBack(); });
    });
}
} // namespace

void configureAllocator()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // A threshold set here stays: glibc no longer raises it after large frees.
        mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
        mallopt(M_TRIM_THRESHOLD, 1 << 20);
        mallopt(M_ARENA_MAX, kMaxArenas);
#endif
        g_configured = true;
    });
}

bool isAllocatorConfigured()
{
    return g_configured.load();
}

void giveFreedMemoryBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    g_givenBack.fetch_add(1);
}

void giveFreedMemoryBackSoon()
{
    Pending &p = pending();
    {
        std::lock_guard lock(p.mutex);
        p.last = Clock::currentTime();
        // A timer long past its time was lost with its run loop's work (a test's reset).
        if (p.timed && std::abs(p.last - p.first) <= 2 * kGiveBackMostDelaySeconds)
            return;
        p.timed = true;
        p.first = p.last;
    }
    // Timed on the main run loop, from the end of the run: the last release of it comes last.
    Dispatch::runOnMain([] { giveBackWhenQuiet(kGiveBackDelaySeconds); });
}

int givenBackCount()
{
    return g_givenBack.load();
}

} // namespace platform::Memory
