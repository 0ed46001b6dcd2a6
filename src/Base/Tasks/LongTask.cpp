/*
 * Workers' reports all go through update(), which changes the latest state under the mutex and
 * posts a delivery to the main thread unless one is already waiting. deliver() then compares the
 * latest state with the one last delivered and emits the signal when they differ. A cancel raises
 * its flag, marks the state as cancelling, then runs the hook with the lock released.
 */
#include "Base/Tasks/LongTask.h"

#include <algorithm>
#include <cmath>

using platform::Dispatch;

TaskState TaskState::running(const QString &label, std::optional<double> fraction)
{
    TaskState state;
    state.label = label;
    // A NaN or infinite fraction counts as an unknown amount, since clamp cannot bring NaN into
    // range; 1.7 becomes 1.0.
    if (fraction && std::isfinite(*fraction))
        state.fraction = std::clamp(*fraction, 0.0, 1.0);
    return state;
}

TaskState TaskState::failed(const QString &message)
{
    TaskState state;
    state.kind = Kind::Failed;
    state.message = message;
    return state;
}

LongTask::LongTask(const QString &label, TaskCancel cancel) : m_cancel(cancel)
{
    m_latest = TaskState::running(label);
    m_delivered = m_latest;
}

LongTaskPtr LongTask::create(const QString &label, TaskCancel cancel)
{
    // A QObject belongs to its thread: the last owner may be a worker, so the delete is
    // handed to the main thread.
    return LongTaskPtr(new LongTask(label, cancel), [](LongTask *task) {
        if (Dispatch::isMainThread())
            delete task;
        else
            task->deleteLater();
    });
}

LongTaskPtr LongTask::run(const QString &label, TaskCancel cancel, std::function<void(LongTask &)> work,
                          platform::QueuePriority priority)
{
    LongTaskPtr task = create(label, cancel);
    // The captured pointer keeps the task alive until work returns, even when the screen has let
    // go of it.
    Dispatch::async(priority, [task, work = std::move(work)] {
        if (!task->isCancelled())
            work(*task);
        if (task->isCancelled())
            task->reportCancelled();
        else
            task->finish();
    });
    return task;
}

void LongTask::update(const std::function<bool(TaskState &)> &change)
{
    {
        std::lock_guard lock(m_mutex);
        // change runs with the mutex held, so it must not call back into the task. Returning false
        // means nothing changed, and no delivery is posted.
        if (m_latest.isFinished() || !change(m_latest))
            return;
    }
    // Reports of 0.1, 0.2 and 0.3 made before the main thread runs share one delivery, which reads
    // 0.3.
    if (!m_deliveryPending.exchange(true)) {
        std::weak_ptr<LongTask> weak = weak_from_this();
        Dispatch::asyncOnMain([weak] {
            if (LongTaskPtr self = weak.lock())
                self->deliver();
        });
    }
}

void LongTask::deliver()
{
    // Cleared before reading, so a report made after this read posts a delivery of its own.
    m_deliveryPending.store(false);
    const TaskState latest = currentState();
    if (latest == m_delivered)
        return;
    // Stored before the signal, so a slot that calls state() sees the new state.
    m_delivered = latest;
    emit stateChanged(latest);
}

void LongTask::setProgress(double fraction)
{
    update([fraction](TaskState &state) {
        const TaskState next = TaskState::running(state.label, fraction);
        // Compared after clamping: 1.2 reported after 1.0 changes nothing.
        if (state.fraction == next.fraction)
            return false;
        state.fraction = next.fraction;
        return true;
    });
}

void LongTask::setProgress(double fraction, const QString &label)
{
    update([fraction, &label](TaskState &state) {
        // running() starts from a fresh state, which would forget that a cancel was asked.
        const bool cancelling = state.cancelling;
        state = TaskState::running(label, fraction);
        state.cancelling = cancelling;
        return true;
    });
}

void LongTask::setIndeterminate(const QString &label)
{
    update([&label](TaskState &state) {
        state.label = label;
        state.fraction.reset();
        return true;
    });
}

void LongTask::finish()
{
    update([](TaskState &state) {
        state = TaskState::done();
        return true;
    });
}

void LongTask::fail(const QString &message)
{
    update([&message](TaskState &state) {
        state = TaskState::failed(message);
        return true;
    });
}

void LongTask::reportCancelled()
{
    update([](TaskState &state) {
        state = TaskState::cancelled();
        return true;
    });
}

TaskState LongTask::currentState() const
{
    std::lock_guard lock(m_mutex);
    return m_latest;
}

void LongTask::cancel()
{
    std::function<void()> hook;
    {
        std::lock_guard lock(m_mutex);
        if (m_cancel == TaskCancel::None || m_latest.isFinished() || m_cancelRequested.load())
            return;
        m_cancelRequested.store(true);
        // Moved out under the lock but run after it, as a hook that reports to the task would
        // otherwise deadlock.
        hook = std::move(m_cancelHook);
        m_cancelHook = nullptr;
    }
    update([](TaskState &state) {
        state.cancelling = true;
        return true;
    });
    if (hook)
        hook();
}

void LongTask::setCancelHook(std::function<void()> hook)
{
    {
        std::lock_guard lock(m_mutex);
        // Tested under the mutex that cancel() holds while raising the flag: the hook is either
        // stored in time for cancel() to take it, or run here.
        if (!m_cancelRequested.load()) {
            m_cancelHook = std::move(hook);
            return;
        }
    }
    if (hook)
        hook();
}
