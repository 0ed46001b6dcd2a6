#include "Platform/Foundation/Memory.h"

#include "Platform/Foundation/Dispatch.h"

#include <atomic>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::Memory {

namespace {
std::atomic<bool> g_configured{false};
std::atomic<bool> g_pending{false};
std::atomic<int> g_givenBack{0};
// Long enough for a run of releases (a reply's parts, a flood's packets) to end first.
constexpr double kGiveBackDelaySeconds = 1.0;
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
    if (g_pending.exchange(true))
        return;
    // Timed on the main run loop, done on a worker: trimming a large heap takes milliseconds.
    Dispatch::runOnMain([] {
        Dispatch::after(kGiveBackDelaySeconds, [] {
            Dispatch::async(QueuePriority::Low, [] {
                g_pending = false;
                giveFreedMemoryBack();
            });
        });
    });
}

int givenBackCount()
{
    return g_givenBack.load();
}

} // namespace platform::Memory
