/*
 * Sends work either to the application's thread or to one shared thread pool. Immediate
 * main-thread work goes through the application object's event queue, delayed work through the
 * main run loop. cancel() and cancelAll() speak to that run loop alone, so they do not reach work
 * given to asyncOnMain() or async().
 */
#include "Platform/Foundation/Dispatch.h"

#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

namespace platform {

namespace {
// Waiting on the main thread keeps serving main-thread calls, because queued work may itself
// wait for the main thread (a blocking hand-over from a worker would otherwise deadlock).
bool waitForPool(QThreadPool &pool, int timeoutMs)
{
    if (!Dispatch::isMainThread())
        return pool.waitForDone(timeoutMs);
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    // Waits in slices of 5 ms and looks at the deadline between them, so a slow event handler can
    // stretch the wait past timeoutMs.
    while (!pool.waitForDone(5)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct GlobalQueues
{
    QThreadPool pool;
    GlobalQueues() { pool.setObjectName(QStringLiteral("pendari.global")); }
    // Waits without a limit, so work still in the pool holds up the destruction until it ends.
    ~GlobalQueues() { waitForPool(pool, -1); }
};
} // namespace

bool Dispatch::isMainThread()
{
    auto *app = QCoreApplication::instance();
    // Without an application object no thread counts as the main one; runOnMain() then passes its
    // work to asyncOnMain(), which runs it inline.
    return app && QThread::currentThread() == app->thread();
}

void Dispatch::runOnMain(std::function<void()> fn)
{
    if (isMainThread())
        fn();
    else
        asyncOnMain(std::move(fn));
}

void Dispatch::asyncOnMain(std::function<void()> fn)
{
    auto *app = QCoreApplication::instance();
    if (!app) {
        qCWarning(lcFoundation) << "no application object: main-thread work runs inline";
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

PerformId Dispatch::after(double seconds, std::function<void()> fn, const QObject *context, RunLoopMode mode)
{
    return RunLoop::main().schedule(seconds, std::move(fn), mode, context);
}

void Dispatch::cancel(PerformId id)
{
    RunLoop::main().cancel(id);
}

void Dispatch::cancelAll(const QObject *context)
{
    RunLoop::main().cancelAll(context);
}

void Dispatch::async(QueuePriority priority, std::function<void()> fn)
{
    // QThreadPool starts higher numbers first.
    const int poolPriority = 2 - int(priority);
    // A priority of 0 becomes 2 and one of 2 becomes 0, so lower values start first.
    Shared<GlobalQueues>::instance().pool.start(std::move(fn), poolPriority);
}

bool Dispatch::waitForGlobalQueues(int timeoutMs)
{
    // Without a pool there is no work to wait for.
    if (!Shared<GlobalQueues>::exists())
        return true;
    return waitForPool(Shared<GlobalQueues>::instance().pool, timeoutMs);
}

} // namespace platform
