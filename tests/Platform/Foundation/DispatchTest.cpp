/*
 * Checks that work given to the main thread, the run loop and the global queues runs on the right
 * thread, at the right time and in the right order. The fixture freezes the clock, so delayed
 * performs and timers fall due as a test advances it; one test resumes the real clock to go
 * through the event loop instead. Results that come from other threads or a later loop turn are
 * awaited with waitUntil before they are checked.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using platform::Clock;
using platform::Dispatch;
using platform::RunLoop;
using platform::RunLoopMode;

class DispatchTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    }
    void TearDown() override
    {
        // The clock is process-wide: left frozen, it would carry this fixture's time into the
        // tests that follow.
        Clock::resume();
        PendariTest::TearDown();
    }
};

TEST_F(DispatchTest, RunOnMainIsInlineOnTheMainThreadAndQueuedFromWorkers)
{
    bool ran = false;
    Dispatch::runOnMain([&] { ran = true; });
    EXPECT_TRUE(ran);

    std::atomic<bool> onMain{false};
    Dispatch::async(platform::QueuePriority::Default, [&] {
        Dispatch::runOnMain([&] { onMain = Dispatch::isMainThread(); });
    });
    // The wait also keeps onMain alive for the nested blocks, which hold it by reference.
    EXPECT_TRUE(testing_support::waitUntil([&] { return onMain.load(); }));

    bool later = false;
    Dispatch::asyncOnMain([&] { later = true; });
    // Unlike runOnMain, asyncOnMain queues even when called on the main thread, so nothing has run
    // before the loop turns.
    EXPECT_FALSE(later);
    EXPECT_TRUE(testing_support::waitUntil([&] { return later; }));
}

TEST_F(DispatchTest, DelayedPerformsFireInDueOrderAsTheClockMoves)
{
    QStringList fired;
    const double start = Clock::currentTime();
    // The returned block copies the label pointer, since the parameter is gone by the time it
    // fires; fired and start outlive it and are held by reference.
    auto stamp = [&](const char *what) { return [&, what] { fired << QStringLiteral("%1@%2").arg(what).arg(Clock::currentTime() - start); }; };
    Dispatch::after(3.0, stamp("c"));
    Dispatch::after(1.0, stamp("a"));
    Dispatch::after(2.0, stamp("b1"));
    Dispatch::after(2.0, stamp("b2")); // same due time: order of scheduling
    const auto cancelled = Dispatch::after(1.5, stamp("never"));
    Dispatch::cancel(cancelled);

    Clock::advance(0.5);
    EXPECT_TRUE(fired.isEmpty());
    // Moves from 0.5 to 2.5 in one step, yet each block reads its own due time, 1 or 2: the clock
    // stops at every due time on the way. The perform due at 3 stays pending.
    Clock::advance(2.0);
    EXPECT_EQ(fired, (QStringList{"a@1", "b1@2", "b2@2"}));
    Clock::advance(10.0);
    EXPECT_EQ(fired.last(), QStringLiteral("c@3"));
    // 0.5 + 2 + 10: the clock ends at the requested time, not at the last perform's 3.
    EXPECT_DOUBLE_EQ(Clock::currentTime() - start, 12.5);
    EXPECT_EQ(RunLoop::main().pendingCount(), 0);
}

TEST_F(DispatchTest, PerformsAreScheduledCancelledAndAskedAfterFromAnyThread)
{
    // Each worker schedules, asks, cancels one in three at once and, at the end, all of its
    // context's performs, while the others do the same: only the kept third may run, and on
    // the main thread.
    constexpr int kThreads = 6;
    constexpr int kPerThread = 600;
    RunLoop &loop = RunLoop::main();
    std::vector<std::unique_ptr<QObject>> contexts;
    for (int t = 0; t < kThreads; ++t)
        contexts.push_back(std::make_unique<QObject>());
    std::atomic<int> ran{0}, offMain{0}, misreported{0};
    // Sized before the workers start, so each appends to its own inner list without a lock.
    std::vector<std::vector<platform::PerformId>> kept(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Of 600 performs per worker, 200 are cancelled by id, 200 are kept and 200 carry
                // the context that cancelAll drops, leaving 1200 kept over six workers.
                const QObject *context = i % 3 == 2 ? contexts[t].get() : nullptr;
                const auto id = loop.schedule(1.0 + i % 7, [&] {
                    ++ran;
                    if (!Dispatch::isMainThread())
                        ++offMain;
                }, RunLoopMode::Default, context);
                // Nothing can fall due meanwhile, as the clock is frozen, so a fresh id that reads
                // as unscheduled is an error.
                if (!loop.isScheduled(id))
                    ++misreported;
                if (i % 3 == 0) {
                    loop.cancel(id);
                    if (loop.isScheduled(id))
                        ++misreported;
                } else if (i % 3 == 1) {
                    kept[t].push_back(id);
                }
            }
            loop.cancelAll(contexts[t].get());
        });
    }
    for (std::thread &worker : workers)
        worker.join();

    EXPECT_EQ(misreported.load(), 0);
    int keptCount = 0;
    for (const auto &ids : kept) {
        keptCount += int(ids.size());
        for (const auto id : ids)
            EXPECT_TRUE(loop.isScheduled(id));
    }
    EXPECT_EQ(loop.pendingCount(), keptCount);
    // The longest delay is 1 + 6 = 7 seconds, so this step reaches every kept perform.
    Clock::advance(10.0);
    EXPECT_EQ(ran.load(), keptCount);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(loop.pendingCount(), 0);
}

TEST_F(DispatchTest, RepeatingTimerAndPerformsDroppedWithTheirContext)
{
    int ticks = 0;
    platform::Timer timer;
    timer.start(1.0, true, [&] { ++ticks; });
    // One large step still gives each tick: those due at 1, 2 and so on to 60, the one at the very
    // end included.
    Clock::advance(60.0);
    EXPECT_EQ(ticks, 60);
    timer.invalidate();
    Clock::advance(5.0);
    EXPECT_EQ(ticks, 60);

    bool ran = false;
    {
        QObject context;
        Dispatch::after(1.0, [&] { ran = true; }, &context);
    }
    // The context died before the due time, so the block must not run even though its time has
    // passed.
    Clock::advance(2.0);
    EXPECT_FALSE(ran);
}

TEST_F(DispatchTest, TrackingModeHoldsDefaultModeWorkUntilItEnds)
{
    QStringList fired;
    Dispatch::after(1.0, [&] { fired << "default"; });
    Dispatch::after(1.0, [&] { fired << "common"; }, nullptr, RunLoopMode::Common);
    int ticks = 0;
    platform::Timer timer;
    timer.start(0.5, true, [&] { ++ticks; });

    RunLoop::main().setTracking(true);
    Clock::advance(3.0);
    EXPECT_EQ(fired, QStringList{"common"});
    EXPECT_EQ(ticks, 0);

    RunLoop::main().setTracking(false);
    // The timer missed six ticks, at 0.5 to 3.0, but they collapse into a single one when tracking
    // ends.
    EXPECT_TRUE(testing_support::waitUntil([&] { return fired.size() == 2 && ticks == 1; }));
    EXPECT_EQ(fired, (QStringList{"common", "default"}));
}

TEST_F(DispatchTest, RealClockTimersFireOnTheEventLoop)
{
    // Undoes the freeze made in SetUp; with a frozen clock the 0.02 seconds would not pass by
    // themselves.
    Clock::resume();
    bool fired = false;
    Dispatch::after(0.02, [&] { fired = true; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return fired; }, 2000));
}

TEST_F(DispatchTest, GlobalQueuesRunHigherPrioritiesFirst)
{
    // What the queues promise is the order in which waiting work is taken, not how threads
    // race once several run. Every worker is occupied, then one alone is freed: it takes the
    // waiting work one item after another, so its order is the queues' order.
    std::mutex m;
    std::vector<int> order;
    const int workers = QThread::idealThreadCount();
    std::vector<std::unique_ptr<std::atomic<bool>>> release;
    for (int i = 0; i < workers; ++i)
        release.push_back(std::make_unique<std::atomic<bool>>(false));
    std::atomic<int> busy{0};
    for (int i = 0; i < workers; ++i) {
        // Each flag sits in its own heap block, so its address holds while the worker spins on it.
        auto *flag = release[size_t(i)].get();
        Dispatch::async(platform::QueuePriority::High, [&busy, flag] {
            ++busy;
            while (!*flag)
                QThread::msleep(1);
        });
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return busy == workers; }));
    // Queued lowest first, so that plain first-in, first-out handling would give the reverse of
    // the expected order and fail.
    for (auto p : {platform::QueuePriority::Low, platform::QueuePriority::Default, platform::QueuePriority::High})
        Dispatch::async(p, [&, p] { std::lock_guard lock(m); order.push_back(int(p)); });
    *release.front() = true;
    const bool allRan = testing_support::waitUntil([&] { std::lock_guard lock(m); return order.size() == 3u; });
    // All flags are set before the asserts below, because returning early from them would leave
    // the other workers spinning.
    for (auto &flag : release)
        *flag = true;
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10'000));
    ASSERT_TRUE(allRan);
    EXPECT_EQ(order, (std::vector<int>{int(platform::QueuePriority::High), int(platform::QueuePriority::Default),
                                       int(platform::QueuePriority::Low)}));
}

TEST_F(DispatchTest, WaitingForTheQueuesServesWorkersThatWaitForTheMainThread)
{
    std::atomic<bool> handedOver{false};
    Dispatch::async(platform::QueuePriority::Default, [&] {
        // The worker blocks here until the main thread runs the inner block. A wait that merely
        // slept on the main thread would hold both up until the timeout.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { handedOver = true; }, Qt::BlockingQueuedConnection);
    });
    EXPECT_TRUE(Dispatch::waitForGlobalQueues(10'000));
    EXPECT_TRUE(handedOver);
}
