#include "Base/Extensions/TimerWeak.h"

#include "Platform/Foundation/Shared.h"

namespace {

// Holds the scheduled timers, as a run loop holds its timers. Stopped ones are let go the
// next time a timer is scheduled.
class ScheduledTimers : public QObject
{
public:
    void sweep()
    {
        const auto timers = findChildren<platform::Timer *>(Qt::FindDirectChildrenOnly);
        for (platform::Timer *timer : timers) {
            if (!timer->isValid())
                timer->deleteLater();
        }
    }
};

} // namespace

void korv_blockInvoke(const std::function<void()> &block)
{
    if (block)
        block();
}

QPointer<platform::Timer> korv_scheduledTimerWithTimeInterval(double interval, std::function<void()> block,
                                                              bool repeats)
{
    auto &holder = platform::Shared<ScheduledTimers>::instance();
    holder.sweep();
    auto *timer = new platform::Timer(&holder);
    timer->start(interval, repeats, [block = std::move(block)] { korv_blockInvoke(block); });
    return timer;
}
