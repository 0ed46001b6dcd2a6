/*
 * Keeps the local day last seen and one pending perform, and compares the day again when that
 * perform fires or the clock is set. start() records the day and arms; from then on check() stores
 * today, arms the next wake-up and posts the note if the day moved. Until start() has run, check()
 * does nothing.
 */
#include "Platform/Foundation/CalendarDay.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

namespace {
QDateTime localNow()
{
    return Clock::now().toLocalTime();
}
} // namespace

CalendarDayWatcher &CalendarDayWatcher::shared()
{
    return Shared<CalendarDayWatcher>::instance();
}

CalendarDayWatcher::~CalendarDayWatcher()
{
    if (m_pending && Shared<RunLoop>::exists())
        RunLoop::main().cancel(m_pending);
}

void CalendarDayWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    m_day = localNow().date();
    arm();
}

void CalendarDayWatcher::check()
{
    if (!m_started)
        return;
    const QDate today = localNow().date();
    const bool changed = today != m_day;
    m_day = today;
    // Armed before the note: a listener may set the clock and look again.
    arm();
    if (changed)
        NotificationCenter::defaultCenter().post(NSCalendarDayChangedNotification);
}

void CalendarDayWatcher::clockWasSet()
{
    if (!Shared<CalendarDayWatcher>::exists())
        return;
    if (Dispatch::isMainThread()) {
        shared().check();
        return;
    }
    // Asked again inside the queued call, as the watcher may be gone by the time it runs.
    Dispatch::asyncOnMain([] {
        if (Shared<CalendarDayWatcher>::exists())
            shared().check();
    });
}

void CalendarDayWatcher::arm()
{
    if (m_pending)
        RunLoop::main().cancel(m_pending);
    const QDateTime now = localNow();
    const QDateTime midnight = now.date().addDays(1).startOfDay();
    const double untilMidnight = double(now.msecsTo(midnight)) / 1000.0;
    // At 23:30 the wait is 1800 s; at 08:00 it is cut to 3600 s, and that check finds the same day
    // and arms again.
    const double wait = std::clamp(untilMidnight, 0.001, kLongestWait);
    m_pending = RunLoop::main().schedule(
        wait,
        [this] {
            m_pending = 0;
            check();
        },
        RunLoopMode::Common, this);
}

} // namespace platform
