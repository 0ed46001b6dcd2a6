#include "Platform/Foundation/Shared.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {
std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}
struct Entry
{
    std::function<void()> destroy;
    std::function<void()> stop;
};
std::vector<Entry> &registry()
{
    static std::vector<Entry> r;
    return r;
}
} // namespace

void SharedRegistry::add(std::function<void()> destroy, std::function<void()> stop)
{
    std::lock_guard lock(registryMutex());
    registry().push_back({std::move(destroy), std::move(stop)});
}

void SharedRegistry::resetAll()
{
    // A destructor may touch another shared instance and so create it again; keep going
    // until nothing is left.
    for (;;) {
        std::vector<Entry> batch;
        {
            std::lock_guard lock(registryMutex());
            batch.swap(registry());
        }
        if (batch.empty())
            return;
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            if (it->stop)
                it->stop();
        }
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            it->destroy();
    }
}

} // namespace platform
