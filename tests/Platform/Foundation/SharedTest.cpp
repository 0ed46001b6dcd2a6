/*
 * Checks the lifetime of process-wide instances: made on first use, destroyed in reverse order by
 * a reset, and, for a type that can be released at run time, kept alive while a worker block holds
 * them. Two of the release tests use a pair of gates, one to report that the worker holds the
 * instance and one to let it go on, which fixes the order of events without sleeping.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/Shared.h"

#include "Platform/Foundation/Dispatch.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
QStringList g_events;

struct Inner
{
    Inner() { g_events << "inner+"; }
    ~Inner() { g_events << "inner-"; }
};
struct Outer
{
    // Asking for Inner in the constructor completes it before Outer, the order the reset has to
    // reverse.
    Outer() { platform::Shared<Inner>::instance(); g_events << "outer+"; }
    ~Outer() { g_events << "outer-"; }
};
} // namespace

TEST(SharedTest, InstancesAreCreatedOnceAndDestroyedNewestFirst)
{
    g_events.clear();
    Outer &first = platform::Shared<Outer>::instance();
    EXPECT_EQ(&first, &platform::Shared<Outer>::instance());
    platform::SharedRegistry::resetAll();
    // Inner was finished first, so it is destroyed last.
    EXPECT_EQ(g_events, (QStringList{"inner+", "outer+", "outer-", "inner-"}));
    EXPECT_FALSE(platform::Shared<Outer>::exists());
    platform::Shared<Outer>::instance();
    EXPECT_TRUE(platform::Shared<Inner>::exists());
    platform::SharedRegistry::resetAll();
}

namespace {
// A service the application drops while it runs, as a sign-out drops the account's handlers.
struct Released
{
    static constexpr bool kSharedReleasedAtRuntime = true;
    Released() { ++made; }
    ~Released()
    {
        destroyedOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++destroyed;
    }
    void work() { calls.fetch_add(1); }
    std::atomic<int> calls{0};
    // Static, because the counters must outlast the instances they count; SetUp zeroes them for
    // each test.
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> destroyed{0};
    static inline std::atomic<bool> destroyedOnMain{false};
};

// One step of a worker, waited on by the other thread.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    // Stays true once set, so a wait that begins after the release returns at once.
    bool open = false;
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
};
} // namespace

class SharedReleaseTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Released::made = 0;
        Released::destroyed = 0;
        Released::destroyedOnMain = false;
    }
};

TEST_F(SharedReleaseTest, AReleaseWhileABlockHoldsTheInstanceEndsItOnTheMainThreadOnceTheBlockLetsGo)
{
    Gate holding;
    Gate released;
    std::atomic<int> callsOnTheHeldOne{0};
    std::atomic<bool> freshOneMade{false};
    // The block uses the test's locals by reference, so the queues must be empty before the test
    // returns.
    platform::Dispatch::async(platform::QueuePriority::Default, [&] {
        const auto held = platform::Shared<Released>::hold();
        held->work();
        holding.release();
        released.wait();
        // Released under it: the block goes on with what it holds, and a new use makes anew.
        held->work();
        callsOnTheHeldOne = held->calls.load();
        // The temporary hold lasts to the end of the statement, so both objects are alive and
        // different addresses mean different instances.
        freshOneMade = &platform::Shared<Released>::hold().operator*() != &*held;
    });
    holding.wait();
    platform::Shared<Released>::release();
    EXPECT_FALSE(platform::Shared<Released>::exists());
    EXPECT_EQ(Released::destroyed, 0) << "the block still holds it";
    released.release();
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(30000)) << "nothing waits for good";
    EXPECT_EQ(callsOnTheHeldOne, 2);
    EXPECT_TRUE(freshOneMade);
    // The instance ends on the main thread, possibly after the queues have run empty, so its end
    // has to be waited for.
    ASSERT_TRUE(testing_support::waitUntil([] { return Released::destroyed == 1; }));
    EXPECT_TRUE(Released::destroyedOnMain) << "a released instance ends where it was made";
    EXPECT_EQ(Released::made, 2);
}

TEST_F(SharedReleaseTest, TheEndOfTheApplicationWaitsForTheBlocksOfTheGlobalQueues)
{
    Gate holding;
    Gate released;
    std::atomic<bool> finished{false};
    platform::Dispatch::async(platform::QueuePriority::Default, [&] {
        const auto held = platform::Shared<Released>::hold();
        holding.release();
        released.wait();
        held->work();
        finished = true;
    });
    holding.wait();
    // The block is let go while the reset waits for it, as a late reply would.
    QTimer::singleShot(0, [&] { released.release(); });
    platform::SharedRegistry::resetAll();
    EXPECT_TRUE(finished) << "no instance is destroyed under a running block";
    EXPECT_EQ(Released::destroyed, 1);
    EXPECT_FALSE(platform::Shared<Released>::exists());
}

#ifndef NDEBUG
TEST_F(SharedReleaseTest, AnUnheldUseOffTheMainThreadIsCaught)
{
    // Runs the dying statement in a newly started copy of the test program, since a plain fork is
    // unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread worker([] { platform::Shared<Released>::instance().work(); });
            worker.join();
        },
        "without holding it");
    // Held, or on the main thread, it is fine.
    std::thread held([] { platform::Shared<Released>::hold()->work(); });
    held.join();
    platform::Shared<Released>::instance().work();
    // One call came from the thread and one from here; the death test ran in a child process and
    // adds nothing.
    EXPECT_EQ(platform::Shared<Released>::instance().calls, 2);
}
#endif
