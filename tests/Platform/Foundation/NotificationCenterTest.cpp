#include "support/PendariTest.h"

#include "Platform/Foundation/NotificationCenter.h"

#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>

#include <thread>

using platform::Notification;
using platform::NotificationCenter;

namespace {
const QString kValueNote = QStringLiteral("kNote");
struct ValueNote
{
    static const QString &name() { return kValueNote; }
    QString v;
};
const QString kTeamNote = QStringLiteral("n");
struct TeamNote
{
    static const QString &name() { return kTeamNote; }
    qint64 team = 0;
    QString teamName;
};
const QString kOtherValueNote = QStringLiteral("kNote");
struct OtherValueNote
{
    static const QString &name() { return kOtherValueNote; }
    int v = 0;
};
} // namespace

class NotificationCenterTest : public PendariTest
{
protected:
    NotificationCenter &center() { return NotificationCenter::defaultCenter(); }
};

TEST_F(NotificationCenterTest, DeliversByNameAndPosterFilter)
{
    int posterA = 0, posterB = 0;
    QStringList seen;
    QObject owner;
    center().observe<ValueNote>(&owner, &posterA, [&](const ValueNote &n) { seen << "filtered:" + n.v; });
    center().observe<ValueNote>(&owner, [&](const ValueNote &n) { seen << "any:" + n.v; });
    center().addObserver(QString(), nullptr, [&](const Notification &n) { seen << "all:" + n.name; });

    center().post(ValueNote{"a"}, &posterA);
    center().post(ValueNote{"b"}, &posterB);
    center().post(QStringLiteral("kOther"), &posterA);

    EXPECT_EQ(seen, (QStringList{"filtered:a", "any:a", "all:kNote", "any:b", "all:kNote", "all:kOther"}));
}

// A note about record 7 reaches the observers of 7 and of any record, not those of 8.
TEST_F(NotificationCenterTest, ANumberAsTheObjectFiltersByThatNumber)
{
    QStringList seen;
    center().addObserver(QStringLiteral("kNote"), platform::numberObject(7), [&](const Notification &) { seen << "7"; });
    center().addObserver(QStringLiteral("kNote"), platform::numberObject(8), [&](const Notification &) { seen << "8"; });
    QObject owner;
    center().observe<ValueNote>(&owner, [&](const ValueNote &n) { seen << "any:" + n.v; });

    center().post(ValueNote{"7"}, platform::numberObject(7));

    EXPECT_EQ(seen, (QStringList{"7", "any:7"}));
    EXPECT_EQ(platform::numberObject(0), nullptr);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled)
{
    int calls = 0;
    platform::ObserverToken second = 0;
    center().addObserver(QStringLiteral("n"), nullptr, [&](const Notification &) { center().removeObserver(second); });
    second = center().addObserver(QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });

    center().post(QStringLiteral("n"));
    center().post(QStringLiteral("n"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center().observerCount(), 1);
}

TEST_F(NotificationCenterTest, OwnedObservationEndsWithItsOwner)
{
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center().addObserver(owner.get(), QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });
    center().post(QStringLiteral("n"));
    owner.reset();
    center().post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);

    QObject other;
    center().addObserver(&other, QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });
    center().removeObserver(&other);
    center().post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);
}

// An observer without an owner has no thread to follow: it hears a worker's post on the worker.
TEST_F(NotificationCenterTest, PostFromWorkerIsDeliveredOnThatThread)
{
    std::thread::id deliveredOn;
    center().addObserver(QStringLiteral("n"), nullptr, [&](const Notification &) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        center().post(QStringLiteral("n"));
    });
    worker.join();
    EXPECT_EQ(deliveredOn, workerId);
    EXPECT_NE(deliveredOn, std::this_thread::get_id());
}

// An observer owned by a main-thread object (a screen, a service) hears a worker's post on
// the main thread, with the note the worker posted, once the main loop turns.
TEST_F(NotificationCenterTest, WorkerPostReachesAMainThreadOwnerOnTheMainThread)
{
    QObject screen;
    QThread *deliveredOn = nullptr;
    TeamNote heard;
    int poster = 0;
    center().addObserver(&screen, kTeamNote, &poster, [&](const Notification &n) {
        EXPECT_EQ(n.object, &poster);
        EXPECT_EQ(n.name, QStringLiteral("n"));
    });
    center().observe<TeamNote>(&screen, [&](const TeamNote &n) {
        deliveredOn = QThread::currentThread();
        heard = n;
    });
    std::thread worker([&] {
        // The poster's note goes with the post: the delivery keeps its own copy.
        TeamNote note{42, QStringLiteral("Ridge")};
        center().post(note, &poster);
        note = {};
    });
    worker.join();
    EXPECT_EQ(deliveredOn, nullptr) << "queued, not run on the worker";

    QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, screen.thread());
    EXPECT_EQ(heard.team, 42);
    EXPECT_EQ(heard.teamName, QStringLiteral("Ridge"));
}

// A typed observer hears its own type only: the same name posted bare, or as another type,
// is not delivered as a note it cannot be.
TEST_F(NotificationCenterTest, ATypedObserverHearsOnlyItsOwnType)
{
    QObject owner;
    QStringList seen;
    center().observe<ValueNote>(&owner, [&](const ValueNote &n) { seen << "value:" + n.v; });
    center().observe<OtherValueNote>(&owner, [&](const OtherValueNote &n) { seen << "other:" + QString::number(n.v); });

    center().post(kValueNote);
    center().post(ValueNote{"a"});
    center().post(OtherValueNote{3});

    EXPECT_EQ(seen, (QStringList{"value:a", "other:3"}));
}

TEST_F(NotificationCenterTest, SameThreadPostToAnOwnerIsDeliveredBeforePostReturns)
{
    QObject screen;
    QStringList seen;
    center().observe<TeamNote>(&screen, [&](const TeamNote &n) { seen << n.teamName; });
    center().post(TeamNote{1, "now"});
    EXPECT_EQ(seen, QStringList{"now"});
}

// A queued delivery runs only while the observation holds: its owner gone or the observer
// removed before the main loop turns, nothing is called.
TEST_F(NotificationCenterTest, QueuedDeliveryIsDroppedWhenTheObservationEndsFirst)
{
    int calls = 0;
    auto gone = std::make_unique<QObject>();
    QObject removed;
    center().addObserver(gone.get(), QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });
    const auto token = center().addObserver(&removed, QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });
    std::thread worker([&] { center().post(QStringLiteral("n")); });
    worker.join();
    gone.reset();
    center().removeObserver(token);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

// An owner on a thread with its own event loop (the socket session's) hears a main-thread
// post on that thread; an owner on a pool thread, which serves no queued calls, hears it on
// the posting thread as before.
TEST_F(NotificationCenterTest, DeliveryFollowsTheOwnersThread)
{
    QThread loop;
    loop.start();
    QObject onLoop;
    onLoop.moveToThread(&loop);
    // A thread counts as having a loop once it runs one: wait for it before posting.
    QMetaObject::invokeMethod(&onLoop, [] {}, Qt::BlockingQueuedConnection);
    std::atomic<QThread *> loopDelivery{nullptr};
    center().addObserver(&onLoop, QStringLiteral("n"), nullptr, [&](const Notification &) { loopDelivery = QThread::currentThread(); });

    std::unique_ptr<QObject> onPool;
    QThreadPool pool;
    pool.start([&] { onPool = std::make_unique<QObject>(); });
    pool.waitForDone();
    QThread *poolDelivery = nullptr;
    center().addObserver(onPool.get(), QStringLiteral("n"), nullptr, [&](const Notification &) { poolDelivery = QThread::currentThread(); });

    center().post(QStringLiteral("n"));
    EXPECT_EQ(poolDelivery, QThread::currentThread());
    EXPECT_TRUE(testing_support::waitUntil([&] { return loopDelivery.load() != nullptr; }));
    EXPECT_EQ(loopDelivery.load(), &loop);

    center().removeObserver(&onLoop);
    loop.quit();
    loop.wait();
    onPool.reset();
}

// Workers keep posting while the main thread makes and destroys observing owners: a delivery
// reaches only owners still alive, on the main thread, and never touches one being destroyed.
TEST_F(NotificationCenterTest, WorkerPostsWhileOwnersComeAndGo)
{
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            while (!stop) {
                center().post(QStringLiteral("churn"));
                ++posted;
            }
        });
    QSet<QObject *> alive;
    int delivered = 0, wrong = 0;
    // At least 400 owners, and on until deliveries have been seen, however a loaded machine
    // schedules the workers.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 400 || (delivered < 100 && clock.elapsed() < 10000); ++i) {
        auto *owner = new QObject;
        alive.insert(owner);
        center().addObserver(owner, QStringLiteral("churn"), nullptr, [&, owner](const Notification &) {
            ++delivered;
            if (!alive.contains(owner) || QThread::currentThread() != qApp->thread())
                ++wrong;
        });
        go = true;
        QCoreApplication::processEvents();
        alive.remove(owner);
        delete owner;
    }
    stop = true;
    for (std::thread &worker : workers)
        worker.join();
    QCoreApplication::processEvents();
    EXPECT_GT(posted.load(), 0);
    EXPECT_GT(delivered, 0) << posted.load() << " posted";
    EXPECT_EQ(wrong, 0);
}

// A removal on the main thread while a worker runs the observer's block returns only after the
// block has finished, so the removing side may free what the block uses; a block removing
// itself, or removed by its owner key, does not wait for itself.
TEST_F(NotificationCenterTest, RemovalWaitsForADeliveryRunningOnAnotherThread)
{
    struct Case { bool byOwner; const char *why; };
    for (const Case c : {Case{false, "by token"}, Case{true, "by owner"}}) {
        SCOPED_TRACE(c.why);
        std::atomic<bool> entered{false}, release{false}, finished{false};
        QObject *owner = nullptr;
        platform::ObserverToken token = 0;
        auto block = [&](const Notification &) {
            entered = true;
            while (!release)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        };
        std::unique_ptr<QObject> workerOwner;
        std::atomic<bool> registered{false};
        std::thread worker([&] {
            if (c.byOwner) {
                // An owner of a thread without an event loop is called on the posting thread.
                workerOwner = std::make_unique<QObject>();
                owner = workerOwner.get();
                center().addObserver(owner, QStringLiteral("held"), nullptr, block);
            } else {
                token = center().addObserver(QStringLiteral("held"), nullptr, block);
            }
            registered = true;
            center().post(QStringLiteral("held"));
        });
        ASSERT_TRUE(testing_support::waitUntil([&] { return entered.load(); }));
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            release = true;
        });
        if (c.byOwner)
            center().removeObserver(owner);
        else
            center().removeObserver(token);
        EXPECT_TRUE(finished) << "the removal returned while the block still ran";
        releaser.join();
        worker.join();
        center().post(QStringLiteral("held"));
    }

    int calls = 0;
    platform::ObserverToken self = 0;
    self = center().addObserver(QStringLiteral("self"), nullptr, [&](const Notification &) {
        ++calls;
        center().removeObserver(self);
    });
    std::thread worker([&] {
        center().post(QStringLiteral("self"));
        center().post(QStringLiteral("self"));
    });
    worker.join();
    EXPECT_EQ(calls, 1);
}
