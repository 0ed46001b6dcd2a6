#pragma once

#include "Platform/Foundation/Shared.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <atomic>
#include <map>
#include <optional>
#include <unordered_map>

namespace platform {

// Default-mode work waits while the loop is tracking (a scroll view being dragged);
// common-mode work runs in both.
enum class RunLoopMode { Default = 0, Common = 1 };

using PerformId = quint64;

// The main thread's schedule of delayed performs and timers, timed by Clock. While the clock
// is frozen nothing fires on its own; Clock::advance runs what falls due, in due order.
// Scheduling, cancelling and asking may come from any thread; performs run on the main thread.
class RunLoop : public QObject
{
    Q_OBJECT
public:
    static RunLoop &main();

    // Runs fn on the main thread after delaySeconds (any thread may call). A perform with a
    // context is dropped when the context is destroyed.
    PerformId schedule(double delaySeconds, std::function<void()> fn,
                       RunLoopMode mode = RunLoopMode::Default, const QObject *context = nullptr);
    void cancel(PerformId id);
    void cancelAll(const QObject *context);
    bool isScheduled(PerformId id) const;
    int pendingCount() const;

    bool isTracking() const { return m_tracking; }
    void setTracking(bool tracking);

    // Clock hooks.
    void clockChanged();
    void advanceFrozenClock(double seconds);

private:
    RunLoop();
    friend class Shared<RunLoop>;

    struct Perform
    {
        double due;
        RunLoopMode mode;
        bool hasContext;
        QPointer<const QObject> context;
        std::function<void()> fn;
    };
    using Key = std::pair<double, PerformId>;

    using Node = std::map<Key, Perform>::node_type;

    // Callers hold m_mutex.
    std::optional<Key> nextRunnable(double limit, PerformId belowId) const;
    Node extract(const Key &key);

    std::optional<Key> takeNextRunnable(double limit, PerformId belowId, Node &node);
    void run(Node &node);
    void fireDue();
    // The timer belongs to the main thread: from elsewhere the re-arming is queued to it.
    void rearm();
    void arm();

    // Guards the schedule; never held while a perform runs or is destroyed, since either may
    // schedule or cancel in turn.
    mutable QMutex m_mutex;
    std::map<Key, Perform> m_queue;
    std::unordered_map<PerformId, Key> m_keys;
    QTimer m_timer;
    std::atomic<bool> m_tracking{false};
    bool m_advancing = false; // main thread only
    std::atomic<PerformId> m_nextId{1};
};

} // namespace platform
