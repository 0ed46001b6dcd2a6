#include "Platform/Foundation/RunLoop.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Logging.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>
#include <limits>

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
    const PerformId id = m_nextId.fetch_add(1);
    const double due = Clock::currentTime() + std::max(0.0, delaySeconds);
    Perform perform{due, mode, context != nullptr, QPointer<const QObject>(context), std::move(fn)};
    if (QThread::currentThread() == thread()) {
        insert(id, due, std::move(perform));
    } else {
        QMetaObject::invokeMethod(
            this, [this, id, due, p = std::move(perform)]() mutable { insert(id, due, std::move(p)); },
            Qt::QueuedConnection);
    }
    return id;
}

void RunLoop::insert(PerformId id, double due, Perform perform)
{
    const Key key{due, id};
    m_queue.emplace(key, std::move(perform));
    m_keys.emplace(id, key);
    arm();
}

void RunLoop::cancel(PerformId id)
{
    auto it = m_keys.find(id);
    if (it == m_keys.end())
        return;
    m_queue.erase(it->second);
    m_keys.erase(it);
    arm();
}

void RunLoop::cancelAll(const QObject *context)
{
    if (!context)
        return;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->second.hasContext && it->second.context == context) {
            m_keys.erase(it->first.second);
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    arm();
}

bool RunLoop::isScheduled(PerformId id) const
{
    return m_keys.count(id) != 0;
}

int RunLoop::pendingCount() const
{
    return int(m_queue.size());
}

void RunLoop::setTracking(bool tracking)
{
    if (m_tracking == tracking)
        return;
    m_tracking = tracking;
    arm();
}

std::optional<RunLoop::Key> RunLoop::nextRunnable(double limit, PerformId belowId) const
{
    for (const auto &[key, perform] : m_queue) {
        if (key.first > limit)
            break;
        if (key.second >= belowId)
            continue;
        if (perform.mode == RunLoopMode::Common || !m_tracking)
            return key;
    }
    return std::nullopt;
}

void RunLoop::runOne(const Key &key)
{
    auto node = m_queue.extract(key);
    if (node.empty())
        return;
    m_keys.erase(key.second);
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
    const double now = Clock::currentTime();
    while (auto key = nextRunnable(now, below))
        runOne(*key);
    arm();
}

void RunLoop::arm()
{
    if (m_advancing)
        return;
    const auto next = nextRunnable(kNoLimit, std::numeric_limits<PerformId>::max());
    if (!next) {
        m_timer.stop();
        return;
    }
    const double wait = next->first - Clock::currentTime();
    if (Clock::isFrozen()) {
        if (wait <= 0)
            m_timer.start(0);
        else
            m_timer.stop();
        return;
    }
    m_timer.start(int(std::clamp(std::ceil(wait * 1000.0), 0.0, double(std::numeric_limits<int>::max()))));
}

void RunLoop::clockChanged()
{
    arm();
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
    while (auto key = nextRunnable(target, std::numeric_limits<PerformId>::max())) {
        if (++ran > kMaxPerformsPerAdvance) {
            qCWarning(lcFoundation) << "Clock::advance stopped after" << kMaxPerformsPerAdvance << "performs";
            break;
        }
        if (key->first > Clock::currentTime())
            setFrozenTime(key->first);
        runOne(*key);
    }
    if (target > Clock::currentTime())
        setFrozenTime(target);
    m_advancing = false;
    arm();
}

} // namespace platform
