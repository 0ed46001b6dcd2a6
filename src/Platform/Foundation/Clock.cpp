/*
 * Answers the time from a frozen value when there is one and from the system clock otherwise,
 * under a mutex that guards the shared state. Setting and resuming change that state first and
 * then tell the run loop and the day watcher. advance() leaves the state alone and hands the
 * seconds to the run loop, which moves the time through setFrozenTime().
 */
#include "Platform/Foundation/Clock.h"

#include "Platform/Foundation/CalendarDay.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"

#include <cmath>
#include <mutex>
#include <optional>

namespace platform {

namespace {
struct ClockState
{
    std::mutex mutex;
    std::optional<qint64> frozenMSecs; // manual time, in ms since 1970
    double frozenFraction = 0;          // sub-millisecond part so advances add up exactly
};
ClockState &state() { return Shared<ClockState>::instance(); }
} // namespace

double Clock::currentTime()
{
    ClockState &s = state();
    std::lock_guard lock(s.mutex);
    if (s.frozenMSecs)
        return double(*s.frozenMSecs) / 1000.0 + s.frozenFraction;
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

qint64 Clock::currentMSecsSinceEpoch()
{
    ClockState &s = state();
    std::lock_guard lock(s.mutex);
    return s.frozenMSecs ? *s.frozenMSecs : QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(currentMSecsSinceEpoch(), Qt::UTC);
}

void Clock::setNow(const QDateTime &instant)
{
    {
        // The lock ends with this block, before the calls below: the day watcher reads the clock
        // again, and a std::mutex locked twice by one thread would deadlock.
        ClockState &s = state();
        std::lock_guard lock(s.mutex);
        s.frozenMSecs = instant.toMSecsSinceEpoch();
        s.frozenFraction = 0;
    }
    RunLoop::main().clockChanged();
    CalendarDayWatcher::clockWasSet();
}

void Clock::advance(double seconds)
{
    if (!isFrozen()) {
        qCWarning(lcFoundation) << "Clock::advance ignored: the clock is not frozen";
        return;
    }
    RunLoop::main().advanceFrozenClock(seconds);
}

void Clock::resume()
{
    {
        ClockState &s = state();
        std::lock_guard lock(s.mutex);
        s.frozenMSecs.reset();
        s.frozenFraction = 0;
    }
    RunLoop::main().clockChanged();
    CalendarDayWatcher::clockWasSet();
}

bool Clock::isFrozen()
{
    ClockState &s = state();
    std::lock_guard lock(s.mutex);
    return s.frozenMSecs.has_value();
}

// Used by the run loop only: sets the frozen time to an absolute value in seconds.
void setFrozenTime(double seconds)
{
    ClockState &s = state();
    std::lock_guard lock(s.mutex);
    const double ms = seconds * 1000.0;
    // 1.2345 s is 1234.5 ms: 1234 whole and 0.0005 s left over, which currentTime() adds back.
    // floor keeps the rest from going negative before 1970: -0.5 ms becomes -1 and 0.0005 s.
    const qint64 whole = qint64(std::floor(ms));
    s.frozenMSecs = whole;
    s.frozenFraction = (ms - double(whole)) / 1000.0;
}

} // namespace platform
