/*
 * Checks the secure store from four sides: storing, replacing and removing items, the cache in
 * front of the backend, the worker that carries keychain calls, and reads made while a write is
 * blocked. Two in-memory backends serve as probes, one counting reads and one holding writes until
 * a semaphore opens. Each is moved into a store of its own, and the test keeps a pointer or
 * reference to watch it from outside. The first test uses the default store instead.
 */
#include "Platform/Device/SecureStore.h"

#include "support/PendariTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>


using platform::MemorySecureStoreBackend;
using platform::SecureStore;

namespace {
// Counts what reaches the backend, to show the store's cache in front of the keychain.
class CountingBackend : public MemorySecureStoreBackend
{
public:
    explicit CountingBackend(int *reads) : m_reads(reads) {}
    std::optional<QByteArray> read(const QString &item) override
    {
        // Counted before the lookup, so a read that finds nothing counts too.
        ++*m_reads;
        return MemorySecureStoreBackend::read(item);
    }

private:
    // Points at the test's own counter, which must outlive the store that owns this backend.
    int *m_reads;
};
} // namespace

class SecureStoreTest : public PendariTest
{
};

TEST_F(SecureStoreTest, StoresReplacesAndRemovesItems)
{
    SecureStore &store = SecureStore::defaultStore();
    EXPECT_FALSE(store.stringForItem(QStringLiteral("code")).has_value());
    EXPECT_TRUE(store.setString(QStringLiteral("0a1b"), QStringLiteral("code")));
    EXPECT_EQ(store.stringForItem(QStringLiteral("code")), QStringLiteral("0a1b"));
    EXPECT_TRUE(store.setString(QStringLiteral("ffee"), QStringLiteral("code")));
    EXPECT_EQ(store.stringForItem(QStringLiteral("code")), QStringLiteral("ffee"));
    // An empty text is a value, not a removal.
    EXPECT_TRUE(store.setString(QString(), QStringLiteral("empty")));
    EXPECT_EQ(store.stringForItem(QStringLiteral("empty")), QString());
    EXPECT_TRUE(store.removeItem(QStringLiteral("code")));
    EXPECT_FALSE(store.stringForItem(QStringLiteral("code")).has_value());
}

TEST_F(SecureStoreTest, OnlyTheFirstReadOfAnItemReachesTheBackend)
{
    int reads = 0;
    SecureStore store;
    store.setBackend(std::make_unique<CountingBackend>(&reads));
    // The item does not exist yet, so this read reaches the backend and finds nothing. The final
    // count of 1 means that the absence is remembered, and that after the write the value comes
    // from the cache as well.
    store.dataForItem(QStringLiteral("a"));
    store.dataForItem(QStringLiteral("a"));
    EXPECT_TRUE(store.setData(QByteArray("x"), QStringLiteral("a")));
    EXPECT_EQ(store.dataForItem(QStringLiteral("a")), QByteArray("x"));
    EXPECT_EQ(reads, 1);
}

TEST_F(SecureStoreTest, KeychainWorkEndsOnItsOwnThreadWithoutRunningTheCallersLoop)
{
    platform::EventLoopWorker worker;
    bool callerLoopRan = false;
    // Waits in the caller's event queue. If the worker ran a nested loop on this thread while
    // waiting, the timer would fire too early; it should fire only at processEvents below.
    QTimer::singleShot(0, [&] { callerLoopRan = true; });
    QThread *workThread = nullptr;
    // Like a keychain job: it ends only through the event loop of the thread it lives on.
    const bool ended = worker.run(
        [&](std::function<void()> done) {
            workThread = QThread::currentThread();
            QTimer::singleShot(0, [done] { done(); });
        },
        5000);
    EXPECT_TRUE(ended);
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_FALSE(callerLoopRan) << "nothing of the caller's thread runs in the middle of a keychain call";
    QCoreApplication::processEvents();
    EXPECT_TRUE(callerLoopRan);

    // This work drops its callback, so only the 50 ms limit can end the call.
    EXPECT_FALSE(worker.run([](std::function<void()>) {}, 50)) << "work that never ends is given up";
}

namespace {
// A keychain whose next write waits until the test opens it.
class SlowWriteBackend : public MemorySecureStoreBackend
{
public:
    bool write(const QString &item, const QByteArray &data) override
    {
        // Signals that the write is inside the backend before it blocks, so the test can wait for
        // that moment instead of sleeping.
        entered.release();
        // The limit of 10 seconds keeps a failing test from hanging; the write goes on whether or
        // not the permit came.
        open.tryAcquire(1, 10000);
        return MemorySecureStoreBackend::write(item, data);
    }
    QSemaphore entered;
    QSemaphore open;
};
} // namespace

TEST_F(SecureStoreTest, CachedReadsDoNotWaitForAWriteUnderWay)
{
    SecureStore store;
    auto backend = std::make_unique<SlowWriteBackend>();
    // Taken before the move, since the unique_ptr is empty afterwards; the store then owns the
    // object.
    SlowWriteBackend &keychain = *backend;
    store.setBackend(std::move(backend));
    keychain.open.release(); // the first write goes straight through
    EXPECT_TRUE(store.setString(QStringLiteral("old"), QStringLiteral("code")));
    // Puts the absence of this item in the cache. Without it the reader below would have to ask
    // the backend while the write is held there.
    store.stringForItem(QStringLiteral("other"));
    // Uses up the first write's signal, so that the next acquire can succeed only on the second
    // write.
    ASSERT_TRUE(keychain.entered.tryAcquire(1, 1000));

    std::unique_ptr<QThread> writer(QThread::create([&] { EXPECT_TRUE(store.setString(QStringLiteral("new"), QStringLiteral("code"))); }));
    writer->start();
    ASSERT_TRUE(keychain.entered.tryAcquire(1, 5000));
    std::optional<QString> code;
    // Starts with a value, so that an empty result at the end proves the reader assigned it.
    std::optional<QString> other = QStringLiteral("unread");
    std::unique_ptr<QThread> reader(QThread::create([&] {
        code = store.stringForItem(QStringLiteral("code"));
        other = store.stringForItem(QStringLiteral("other"));
    }));
    reader->start();
    // The outcome is kept and asserted only after both threads have ended, because a failed ASSERT
    // leaves the function at once and the threads use its locals by reference.
    const bool readerDone = reader->wait(QDeadlineTimer(5000));
    keychain.open.release();
    writer->wait();
    reader->wait();
    ASSERT_TRUE(readerDone);
    EXPECT_EQ(code, QStringLiteral("new")) << "the value being written, not the old one";
    EXPECT_FALSE(other.has_value());
}
