#include "Platform/Foundation/Timer.h"

namespace platform {

Timer::Timer(QObject *parent)
    : QObject(parent)
{
}

Timer::~Timer()
{
    invalidate();
}

void Timer::start(double intervalSeconds, bool repeats, std::function<void()> fire, RunLoopMode mode)
{
    invalidate();
    m_interval = std::max(0.0, intervalSeconds);
    m_repeats = repeats;
    m_mode = mode;
    m_fire = std::move(fire);
    arm();
}

void Timer::invalidate()
{
    if (m_pending && Shared<RunLoop>::exists())
        RunLoop::main().cancel(m_pending);
    m_pending = 0;
}

void Timer::arm()
{
    m_pending = RunLoop::main().schedule(
        m_interval,
        [this] {
            m_pending = 0;
            // Re-arm first so that the callback may invalidate the timer.
            if (m_repeats)
                arm();
            // A copy, because the callback may start the timer again with another one.
            if (auto fire = m_fire)
                fire();
        },
        m_mode, this);
}

} // namespace platform
