#include "Platform/Device/Screen.h"

#include <mutex>

namespace platform::screen {

namespace {

struct WidthSource
{
    std::mutex mutex;
    std::function<double()> source;
};

// Not a shared instance: like the key window it follows, it outlives a reset of the instances.
WidthSource &widthSource()
{
    static WidthSource holder;
    return holder;
}

} // namespace

double width()
{
    std::function<double()> source;
    {
        WidthSource &holder = widthSource();
        std::lock_guard lock(holder.mutex);
        source = holder.source;
    }
    return source ? source() : kPhoneSize.width();
}

void setWidthSource(std::function<double()> source)
{
    WidthSource &holder = widthSource();
    std::lock_guard lock(holder.mutex);
    holder.source = std::move(source);
}

} // namespace platform::screen
