/*
 * Keeps one process-wide atomic state that starts out inactive; the release store pairs with the
 * acquire load, so a reader also sees what the writer wrote before it.
 */
#include "Platform/Foundation/ApplicationLifecycle.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<ApplicationLifecycle::State> &lifecycleState()
{
    static std::atomic<ApplicationLifecycle::State> state{ApplicationLifecycle::State::Inactive};
    return state;
}
} // namespace

ApplicationLifecycle::State ApplicationLifecycle::state()
{
    return lifecycleState().load(std::memory_order_acquire);
}

void ApplicationLifecycle::setState(State state)
{
    lifecycleState().store(state, std::memory_order_release);
}

} // namespace platform
