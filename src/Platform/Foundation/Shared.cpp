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
std::vector<std::function<void()>> &registry()
{
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void SharedRegistry::add(std::function<void()> destroy)
{
    std::lock_guard lock(registryMutex());
    registry().push_back(std::move(destroy));
}

void SharedRegistry::resetAll()
{
    // A destructor may touch another shared instance and so create it again; keep going
    // until nothing is left.
    for (;;) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(registryMutex());
            batch.swap(registry());
        }
        if (batch.empty())
            return;
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            (*it)();
    }
}

} // namespace platform
