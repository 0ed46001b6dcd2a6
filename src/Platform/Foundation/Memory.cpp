#include "Platform/Foundation/Memory.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <atomic>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <unistd.h>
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

namespace {
struct Watch
{
    std::mutex mutex;
    // What was resident, and kept freed, after the last give-back, or the least seen since.
    qint64 residentFloor = 0;
    qint64 keptFloor = 0;
};
Watch &watch()
{
    static Watch w;
    return w;
}
} // namespace

qint64 residentBytes()
{
#if defined(__linux__)
    // The second field of statm: resident pages.
    if (FILE *file = std::fopen("/proc/self/statm", "r")) {
        long long size = 0, resident = 0;
        const int read = std::fscanf(file, "%lld %lld", &size, &resident);
        std::fclose(file);
        if (read == 2)
            return qint64(resident) * qint64(sysconf(_SC_PAGESIZE));
    }
#endif
    return 0;
}

qint64 keptBytes()
{
#if defined(__GLIBC__)
    const qint64 resident = residentBytes();
    if (resident <= 0)
        return 0;
    const struct mallinfo2 info = mallinfo2();
    return std::max<qint64>(0, resident - qint64(info.uordblks + info.hblkhd));
#else
    return 0;
#endif
}

bool giveBackIfGrown()
{
    // Either sign: the resident size grown (a run of work under way frees as it goes), or
    // the freed memory kept grown (a run that ended).
    const qint64 resident = residentBytes();
    const qint64 kept = keptBytes();
    if (resident <= 0)
        return false;
    Watch &w = watch();
    {
        std::lock_guard lock(w.mutex);
        const bool first = w.residentFloor == 0;
        w.residentFloor = first ? resident : std::min(w.residentFloor, resident);
        w.keptFloor = first ? kept : std::min(w.keptFloor, kept);
        if (resident - w.residentFloor < kWatchGrowthBytes && kept - w.keptFloor < kWatchGrowthBytes)
            return false;
    }
    giveFreedMemoryBack();
    const qint64 residentAfter = residentBytes();
    const qint64 keptAfter = keptBytes();
    std::lock_guard lock(w.mutex);
    w.residentFloor = residentAfter;
    w.keptFloor = keptAfter;
    return true;
}

void watchResidentSize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto *app = QCoreApplication::instance();
        if (!app)
            return;
        // Real time, not the application's clock: what the allocator keeps grows with work done.
        auto *timer = new QTimer(app);
        timer->setInterval(kWatchIntervalMs);
        QObject::connect(timer, &QTimer::timeout, [] { Dispatch::async(QueuePriority::Low, [] { giveBackIfGrown(); }); });
        timer->start();
    });
}

int givenBackCount()
{
    return g_givenBack.load();
}

} // namespace platform::Memory
