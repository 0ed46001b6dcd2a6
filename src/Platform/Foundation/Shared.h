#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace platform {

// Keeps the order in which shared instances were created so that they are destroyed in
// reverse: an instance created inside another's constructor outlives it.
class SharedRegistry
{
public:
    // stop, when given, runs before any instance of the reset is destroyed.
    static void add(std::function<void()> destroy, std::function<void()> stop = {});
    // Destroys every shared instance, newest first; tests call this between cases. Instances
    // whose own threads call into other instances stop those threads first (T::stopForReset),
    // so that no call lands in an instance already destroyed, whatever the order of creation.
    static void resetAll();
};

// A process-wide instance of T, created on first use. T may keep its constructor private and
// befriend Shared<T>.
template <class T>
class Shared
{
public:
    static T &instance()
    {
        if (T *existing = pointer().load(std::memory_order_acquire))
            return *existing;
        std::lock_guard lock(mutex());
        if (T *existing = pointer().load(std::memory_order_relaxed))
            return *existing;
        T *created = new T();
        pointer().store(created, std::memory_order_release);
        if constexpr (requires(T &t) { t.stopForReset(); }) {
            SharedRegistry::add(&Shared<T>::reset, [] {
                if (T *current = pointer().load(std::memory_order_acquire))
                    current->stopForReset();
            });
        } else {
            SharedRegistry::add(&Shared<T>::reset);
        }
        return *created;
    }

    static bool exists() { return pointer().load(std::memory_order_acquire) != nullptr; }

    static void reset()
    {
        T *old = nullptr;
        {
            std::lock_guard lock(mutex());
            old = pointer().exchange(nullptr, std::memory_order_acq_rel);
        }
        delete old;
    }

private:
    static std::atomic<T *> &pointer()
    {
        static std::atomic<T *> p{nullptr};
        return p;
    }
    static std::recursive_mutex &mutex()
    {
        static std::recursive_mutex m;
        return m;
    }
};

} // namespace platform
