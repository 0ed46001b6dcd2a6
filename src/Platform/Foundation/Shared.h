#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace platform {

// Keeps the order in which shared instances were created so that they are destroyed in
// reverse: an instance created inside another's constructor outlives it.
class SharedRegistry
{
public:
    // stop, when given, runs before any instance of the reset is destroyed.
    static void add(std::function<void()> destroy, std::function<void()> stop = {});
    // Destroys every shared instance, newest first; tests call this between cases, and the
    // application at its end. Instances whose own threads call into other instances stop those
    // threads first (T::stopForReset), and the global queues finish their blocks first, so that
    // no call lands in an instance already destroyed, whatever the order of creation.
    static void resetAll();

    // Runs destroy on the main thread: at once when already there (or before the application
    // object exists), else queued to it. A released instance ends where it was made.
    static void destroyOnMainThread(std::function<void()> destroy);
    static bool onMainThread();
    // A thread other than the main one reached an instance that can be released while it runs,
    // without holding it. Fatal in debug builds, so the suite finds the place; logged once in
    // release builds.
    static void reportUnheldUse(const char *typeName);
};

// T marks itself with `static constexpr bool kSharedReleasedAtRuntime = true;` when the
// application drops its shared instance while running (a sign-out, a memory warning). Only a
// marked type may be released, and a marked type is reached off the main thread only through
// a hold, so a block on a queue or a socket thread never finds it destroyed under it.
template <class T>
concept SharedReleasedAtRuntime = requires { requires T::kSharedReleasedAtRuntime; };

// A process-wide instance of T, created on first use. T may keep its constructor private and
// befriend Shared<T>.
template <class T>
class Shared
{
public:
    // Keeps the instance alive for as long as it lives, on the thread that made it. A release
    // meanwhile takes the instance away from everyone else; the holder goes on with it, and it
    // is destroyed on the main thread when the last hold ends.
    class Hold
    {
    public:
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold() { --heldOnThisThread(); }
        T *operator->() const { return m_instance.get(); }
        T &operator*() const { return *m_instance; }

    private:
        friend class Shared;
        explicit Hold(std::shared_ptr<T> instance) : m_instance(std::move(instance)) { ++heldOnThisThread(); }
        std::shared_ptr<T> m_instance;
    };

    static T &instance()
    {
        if constexpr (SharedReleasedAtRuntime<T>) {
            if (heldOnThisThread() == 0 && !SharedRegistry::onMainThread())
                SharedRegistry::reportUnheldUse(typeid(T).name());
        }
        if (T *existing = pointer().load(std::memory_order_acquire))
            return *existing;
        std::lock_guard lock(mutex());
        return *ensure();
    }

    // The instance, created if need be, pinned for the hold's life: a block off the main thread
    // writes `Shared<T>::hold()->work();` or keeps the hold across several calls.
    static Hold hold()
    {
        std::lock_guard lock(mutex());
        ensure();
        return Hold(owner());
    }

    static bool exists() { return pointer().load(std::memory_order_acquire) != nullptr; }

    // Drops the instance while the application runs; the next use makes a new one.
    static void release()
        requires SharedReleasedAtRuntime<T>
    {
        reset();
    }

    // Drops the instance (the registry's reset, and tests that start a service over).
    static void reset()
    {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex());
            pointer().store(nullptr, std::memory_order_release);
            old = std::move(owner());
            owner().reset();
        }
        // Destroyed here unless a hold keeps it; then by the last hold, on the main thread.
    }

private:
    // Called with the mutex held.
    static T *ensure()
    {
        if (T *existing = pointer().load(std::memory_order_relaxed))
            return existing;
        T *created = new T();
        owner() = std::shared_ptr<T>(created, [](T *instance) {
            SharedRegistry::destroyOnMainThread([instance] { delete instance; });
        });
        pointer().store(created, std::memory_order_release);
        if constexpr (requires(T &t) { t.stopForReset(); }) {
            SharedRegistry::add(&Shared<T>::reset, [] {
                if (T *current = pointer().load(std::memory_order_acquire))
                    current->stopForReset();
            });
        } else {
            SharedRegistry::add(&Shared<T>::reset);
        }
        return created;
    }

    static std::atomic<T *> &pointer()
    {
        static std::atomic<T *> p{nullptr};
        return p;
    }
    static std::shared_ptr<T> &owner()
    {
        static std::shared_ptr<T> o;
        return o;
    }
    static std::recursive_mutex &mutex()
    {
        static std::recursive_mutex m;
        return m;
    }
    static int &heldOnThisThread()
    {
        thread_local int count = 0;
        return count;
    }
};

} // namespace platform
