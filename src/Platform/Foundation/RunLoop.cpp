/*
 * Holds delayed work in a queue sorted by due time, with a second map from id to queue key so that
 * a single perform can be found and cancelled. One single-shot timer is armed for the earliest
 * perform that may run now, and fireDue runs what is due and arms it again. With a frozen clock,
 * advanceFrozenClock drains the same queue instead, moving the time as it goes. Both maps change
 * together under the mutex, while the performs themselves run outside it.
 */
#include "Platform/Foundation/RunLoop.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Logging.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace platform {

void setFrozenTime(double seconds); // Clock.cpp

namespace {
// A perform that keeps re-scheduling itself at zero delay would otherwise spin an advance forever.
constexpr int kMaxPerformsPerAdvance = 1'000'000;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
} // namespace

RunLoop &RunLoop::main()
{
    return Shared<RunLoop>::instance();
}

RunLoop::RunLoop()
{
    // The first use may come from another thread, but the timer needs the application thread's
    // event loop. The timer is a plain member, not a child object, so it has to be moved
    // separately below.
    if (auto *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.moveToThread(thread());
    connect(&m_timer, &QTimer::timeout, this, &RunLoop::fireDue);
}

PerformId RunLoop::schedule(double delaySeconds, std::function<void()> fn, RunLoopMode mode,
                            const QObject *context)
{
    // Ids only grow, so performs with the same due time run in the order they were scheduled.
    const PerformId id = m_nextId.fetch_add(1);
    const double due = Clock::currentTime() + std::max(0.0, delaySeconds);
    // Whether a context was given is stored apart, since a destroyed context leaves a null pointer
    // that would look like none.
    Perform perform{due, mode, context != nullptr, QPointer<const QObject>(context), std::move(fn)};
    {
        // In the schedule at once, whatever the thread, so that a cancel or an isScheduled
        // right after it sees it.
        QMutexLocker lock(&m_mutex);
        const Key key{due, id};
        m_queue.emplace(key, std::move(perform));
        m_keys.emplace(id, key);
    }
    rearm();
    return id;
}

// Takes the perform out of both maps and hands its node to the caller, who lets it go after
// unlocking.
RunLoop::Node RunLoop::extract(const Key &key)
{
    const Key copy = key; // key may live in m_keys
    m_keys.erase(copy.second);
    return m_queue.extract(copy);
}

void RunLoop::cancel(PerformId id)
{
    Node removed; // destroyed once the lock is released
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_keys.find(id);
        if (it == m_keys.end())
            return;
        removed = extract(it->second);
    }
    rearm();
}

void RunLoop::cancelAll(const QObject *context)
{
    if (!context)
        return;
    std::vector<Node> removed; // destroyed once the lock is released
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            const auto next = std::next(it);
            if (it->second.hasContext && it->second.context == context)
                removed.push_back(extract(it->first));
            it = next;
        }
    }
    if (!removed.empty())
        rearm();
}

bool RunLoop::isScheduled(PerformId id) const
{
    QMutexLocker lock(&m_mutex);
    return m_keys.count(id) != 0;
}

int RunLoop::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_queue.size());
}

void RunLoop::setTracking(bool tracking)
{
    if (m_tracking.exchange(tracking) == tracking)
        return;
    rearm();
}

// Finds the earliest perform that may run. The queue is sorted by due time, so the first key past
// the limit ends the search, but a too-new id is only skipped: with limit 10 and belowId 5, (9, 7)
// is passed over and (10, 3) returned.
std::optional<RunLoop::Key> RunLoop::nextRunnable(double limit, PerformId belowId) const
{
    const bool tracking = m_tracking.load();
    for (const auto &[key, perform] : m_queue) {
        if (key.first > limit)
            break;
        if (key.second >= belowId)
            continue;
        if (perform.mode == RunLoopMode::Common || !tracking)
            return key;
    }
    return std::nullopt;
}

// Finding and removing share one lock, so no cancel can slip between them; once taken, a perform
// no longer counts as scheduled.
std::optional<RunLoop::Key> RunLoop::takeNextRunnable(double limit, PerformId belowId, Node &node)
{
    QMutexLocker lock(&m_mutex);
    const std::optional<Key> key = nextRunnable(limit, belowId);
    if (key)
        node = extract(*key);
    return key;
}

void RunLoop::run(Node &node)
{
    Perform &perform = node.mapped();
    if (perform.hasContext && perform.context.isNull())
        return;
    perform.fn();
}

void RunLoop::fireDue()
{
    // Work scheduled while this pass runs waits for the next pass, even at zero delay,
    // so that the event loop keeps turning.
    const PerformId below = m_nextId.load();
    // Read once, so work that falls due during the pass is left to the timer.
    const double now = Clock::currentTime();
    for (;;) {
        Node node;
        if (!takeNextRunnable(now, below, node))
            break;
        run(node);
    }
    arm();
}

void RunLoop::rearm()
{
    if (QThread::currentThread() == thread())
        arm();
    else
        QMetaObject::invokeMethod(this, [this] { arm(); }, Qt::QueuedConnection);
}

void RunLoop::arm()
{
    // An advance arms the timer itself when it ends.
    if (m_advancing)
        return;
    std::optional<Key> next;
    {
        QMutexLocker lock(&m_mutex);
        next = nextRunnable(kNoLimit, std::numeric_limits<PerformId>::max());
    }
    if (!next) {
        m_timer.stop();
        return;
    }
    const double wait = next->first - Clock::currentTime();
    if (Clock::isFrozen()) {
        // Work already due still runs from the event loop under a frozen clock; later work waits
        // for an advance.
        if (wait <= 0)
            m_timer.start(0);
        else
            m_timer.stop();
        return;
    }
    // Rounded up, so 0.4 ms becomes 1 ms: a timer firing before the due time would find nothing to
    // run. A wait too long for an int fires early and is simply armed again.
    m_timer.start(int(std::clamp(std::ceil(wait * 1000.0), 0.0, double(std::numeric_limits<int>::max()))));
}

void RunLoop::clockChanged()
{
    rearm();
}

void RunLoop::advanceFrozenClock(double seconds)
{
    const double target = Clock::currentTime() + std::max(0.0, seconds);
    if (m_advancing) {
        // An advance from inside a perform only moves the time; the outer advance runs the rest.
        setFrozenTime(target);
        return;
    }
    m_advancing = true;
    int ran = 0;
    for (;;) {
        Node node;
        // New ids are let in here, unlike in fireDue: advancing 10 s from 100 runs a perform due
        // at 103, and one it schedules 2 s ahead runs at 105 in the same advance.
        const std::optional<Key> key = takeNextRunnable(target, std::numeric_limits<PerformId>::max(), node);
        if (!key)
            break;
        if (++ran > kMaxPerformsPerAdvance) {
            qCWarning(lcFoundation) << "Clock::advance stopped after" << kMaxPerformsPerAdvance << "performs";
            // The perform just taken goes back under its old key and id, so it stays scheduled and
            // can still be cancelled.
            QMutexLocker lock(&m_mutex);
            m_keys.emplace(key->second, *key);
            m_queue.insert(std::move(node));
            break;
        }
        // Time only moves forward: overdue work, or a nested advance, may find the clock already
        // past this key.
        if (key->first > Clock::currentTime())
            setFrozenTime(key->first);
        run(node);
    }
    if (target > Clock::currentTime())
        setFrozenTime(target);
    // Cleared first, as arm does nothing while it is set.
    m_advancing = false;
    arm();
}

} // namespace platform
