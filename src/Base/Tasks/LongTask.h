#pragma once

#include "Platform/Foundation/Dispatch.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Where a long piece of work stands. Values are explicit: tests and logs name them.
struct TaskState
{
    enum class Kind { Running = 0, Failed = 1, Cancelled = 2, Done = 3 };

    Kind kind = Kind::Running;
    QString label;                  // running: what is being done
    std::optional<double> fraction; // running: 0 to 1; none while the amount is unknown
    bool cancelling = false;        // running: cancel was asked, the worker has not stopped yet
    QString message;                // failed: what went wrong, for the user

    static TaskState running(const QString &label, std::optional<double> fraction = std::nullopt);
    static TaskState failed(const QString &message);
    static TaskState cancelled() { return {Kind::Cancelled, {}, {}, false, {}}; }
    static TaskState done() { return {Kind::Done, {}, {}, false, {}}; }

    bool isFinished() const { return kind != Kind::Running; }
    bool operator==(const TaskState &other) const = default;
};

// Who may stop a task. The owner (the screen that asked for the work) may stop what it no
// longer needs; the user gets a cancel button only where the screen offers one.
enum class TaskCancel { None = 0, ByOwner = 1, ByUser = 2 };

class LongTask;
using LongTaskPtr = std::shared_ptr<LongTask>;

// One long piece of work (an import, a download, an upload) as the user sees it. The worker
// reports progress and its outcome from any thread; the task hands the latest state to the
// main thread, where stateChanged fires (a burst of progress reports is delivered once). The
// first outcome wins: a later done, failure or cancel changes nothing.
//
// Cancelling is cooperative: cancel() raises a flag the worker reads with isCancelled() and
// runs the cancel hook (which stops a request in flight); the worker then removes what it
// wrote and reports Cancelled, so the state says Cancelled only once nothing is left behind.
class LongTask : public QObject, public std::enable_shared_from_this<LongTask>
{
    Q_OBJECT
public:
    // Made and shared on the main thread; it is deleted there too, whichever owner lets go last.
    static LongTaskPtr create(const QString &label, TaskCancel cancel);
    // Runs work on the global queues and ends the task when it returns: Cancelled when cancel
    // was asked, else Done, unless work has already ended it (fail() on an error).
    static LongTaskPtr run(const QString &label, TaskCancel cancel, std::function<void(LongTask &task)> work,
                           platform::QueuePriority priority = platform::QueuePriority::Default);

    bool isCancellable() const { return m_cancel != TaskCancel::None; }
    bool userMayCancel() const { return m_cancel == TaskCancel::ByUser; }

    // Any thread.
    void setProgress(double fraction);
    void setProgress(double fraction, const QString &label);
    void setIndeterminate(const QString &label);
    void finish();
    void fail(const QString &message);
    void reportCancelled();
    bool isCancelled() const { return m_cancelRequested.load(); }
    // The worker's latest report, not yet necessarily delivered.
    TaskState currentState() const;

    // Asks the worker to stop; ignored when nobody may stop the task or it has ended.
    void cancel();
    // Runs on the thread that calls cancel(), once; at once when cancel was already asked.
    void setCancelHook(std::function<void()> hook);

    // Main thread: the state last delivered by stateChanged.
    TaskState state() const { return m_delivered; }

signals:
    void stateChanged(const TaskState &state);

private:
    LongTask(const QString &label, TaskCancel cancel);
    void update(const std::function<bool(TaskState &state)> &change);
    void deliver();

    const TaskCancel m_cancel;
    mutable std::mutex m_mutex;
    TaskState m_latest;
    std::function<void()> m_cancelHook;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_deliveryPending{false};
    TaskState m_delivered;
};

Q_DECLARE_METATYPE(TaskState)
