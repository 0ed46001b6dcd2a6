/*
 * Uploads a list of files one at a time from a worker thread, while the uploads themselves are
 * started on the main thread. For each file, uploadOne posts the start and blocks until the shared
 * FileWait is marked done or the task is abandoned; its result decides whether run goes on. The
 * FileWait is held by shared pointers, so a late reply still finds it valid. Whichever ending
 * first sets the atomic m_ended makes the report, and the others stay silent.
 */
#include "Core/Files/FileUploadTask.h"

#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

// What the worker waiting for one file shares with the upload's completion on the main thread.
struct FileWait
{
    // Where both mutexes are held, m_waitMutex is taken first and this one second. Callbacks
    // release this one before locking m_waitMutex; the opposite order could deadlock with the
    // waiting worker.
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    bool abandoned = false; // the worker stopped waiting; late replies are dropped
    bool succeeded = false;
    bool notSent = false; // cancelled before the upload started
};

} // namespace

FileUploadTask::FileUploadTask(QString taskId, QList<KorvaFileInfoPtr> files)
    : m_taskId(std::move(taskId)), m_files(std::move(files))
{
}

FileUploadTaskPtr FileUploadTask::initWithTaskId(const QString &taskId, const QList<KorvaFileInfoPtr> &files)
{
    if (files.isEmpty())
        return nullptr;
    return FileUploadTaskPtr(new FileUploadTask(taskId, files));
}

void FileUploadTask::cancel()
{
    // The wake-up below does not end the wait by itself, as the worker's condition tests done and
    // m_abandoned, not this flag.
    m_cancelled = true;
    std::lock_guard lock(m_waitMutex);
    m_waitCondition.notify_all();
}

void FileUploadTask::abandon()
{
    // Set before cancel locks m_waitMutex and notifies, so the worker either sees the flag in its
    // test or is already asleep and gets woken.
    m_abandoned = true;
    cancel();
}

void FileUploadTask::endCancelled()
{
    // exchange returns the old value, so of several threads racing to end the task just one sees
    // false and reports.
    if (m_ended.exchange(true))
        return;
    if (m_taskCancelled)
        m_taskCancelled(*this);
}

void FileUploadTask::reportCancelledBeforeStart()
{
    m_cancelled = true;
    endCancelled();
}

void FileUploadTask::run()
{
    if (m_cancelled) {
        endCancelled();
        return;
    }
    if (m_taskStart)
        m_taskStart(*this);
    NotificationCenter::defaultCenter().post(kFileUploadTaskWillStart, this);

    for (int index = 0; index < m_files.size(); ++index) {
        const KorvaFileInfoPtr &file = m_files.at(index);
        // A file that already has an id is not sent again. When every file is passed over, the
        // task still goes on to finish normally.
        if (!file || file->fileID() > 0 || file->filePath().isEmpty())
            continue;
        if (m_cancelled) {
            endCancelled();
            return;
        }
        if (m_fileUploadStart)
            m_fileUploadStart(*this, file);
        NotificationCenter::defaultCenter().post(FileUploadWillStartNote{file}, this);
        switch (uploadOne(index, file)) {
        case FileResult::Uploaded: break;
        // Returns without a report, because the completion in uploadOne has already made it.
        case FileResult::Failed: return;
        case FileResult::Cancelled: endCancelled(); return;
        }
    }
    // Catches a cancel that came during the last file: the task then ends as cancelled even though
    // its files were uploaded.
    if (m_cancelled) {
        endCancelled();
        return;
    }
    if (m_ended.exchange(true))
        return;
    if (m_taskFinish)
        m_taskFinish(*this);
    NotificationCenter::defaultCenter().post(kFileUploadTaskDidFinished, this);
}

FileUploadTask::FileResult FileUploadTask::uploadOne(int index, const KorvaFileInfoPtr &file)
{
    auto wait = std::make_shared<FileWait>();
    // Weak, so that a pending reply does not keep the task alive; once the task is gone the
    // callbacks do nothing.
    std::weak_ptr<FileUploadTask> weakTask = weak_from_this();
    const QString path = file->filePath();
    const qint32 type = file->fileType();

    auto completion = [wait, weakTask, file](qint64 fileId) {
        std::unique_lock lock(wait->mutex);
        auto task = weakTask.lock();
        if (wait->abandoned || !task)
            return;
        // The callbacks below run the caller's code, which must not hold up the worker's test of
        // this mutex.
        lock.unlock();
        if (fileId > 0) {
            if (task->m_fileUploadFinished)
                task->m_fileUploadFinished(*task, file, fileId);
            NotificationCenter::defaultCenter().post(FileUploadDidFinishNote{file, fileId}, task.get());
        } else {
            if (task->m_fileUploadFailed)
                task->m_fileUploadFailed(*task, file);
            NotificationCenter::defaultCenter().post(FileUploadDidFailNote{file}, task.get());
            if (!task->m_ended.exchange(true)) {
                if (task->m_taskFailed)
                    task->m_taskFailed(*task);
                NotificationCenter::defaultCenter().post(kFileUploadTaskDidFailed, task.get());
            }
            // After a failure isCancelled is true as well, but m_ended is already set, so no
            // cancellation report follows.
            task->m_cancelled = true;
        }
        lock.lock();
        // Set only after the callbacks, so a worker still waiting does not move to the next file
        // or report the finish before this file's result is told.
        wait->done = true;
        wait->succeeded = fileId > 0;
        lock.unlock();
        // The worker holds this mutex between its test and its sleep; locking it here keeps the
        // notification from falling into that gap.
        std::lock_guard taskLock(task->m_waitMutex);
        task->m_waitCondition.notify_all();
    };
    auto progress = [wait, weakTask, file](qint64 sent, qint64 expected) {
        auto task = weakTask.lock();
        if (!task || expected <= 0)
            return;
        {
            std::lock_guard lock(wait->mutex);
            if (wait->abandoned)
                return;
        }
        // 50 of 200 bytes gives 0.25, and a sent count above the expected one stays at 1.
        task->m_progress = std::clamp(double(sent) / double(expected), 0.0, 1.0);
        if (task->m_fileUploadProgress)
            task->m_fileUploadProgress(*task, file);
        NotificationCenter::defaultCenter().post(FileUploadProgressNote{file, task->m_progress.load()}, task.get());
    };

    // Started from the main thread so that this worker never blocks on it.
    Dispatch::asyncOnMain([wait, weakTask, path, type, index, completion, progress] {
        {
            std::lock_guard lock(wait->mutex);
            if (wait->abandoned)
                return;
            auto task = weakTask.lock();
            if (task && task->m_cancelled) {
                // No upload starts and so no reply will come; done has to be set here to release
                // the worker.
                wait->notSent = wait->done = true;
            }
        }
        if (wait->notSent) {
            if (auto task = weakTask.lock()) {
                std::lock_guard taskLock(task->m_waitMutex);
                task->m_waitCondition.notify_all();
            }
            return;
        }
        HttpClientEngine::shareClientEngine().uploadFile(path, type, index, completion, progress);
    });

    // A cancel still waits for this reply (the engine's time-out bounds it): a file the
    // server took keeps its id, so it is not sent twice.
    std::unique_lock lock(m_waitMutex);
    m_waitCondition.wait(lock, [&] {
        std::lock_guard fileLock(wait->mutex);
        return wait->done || m_abandoned.load();
    });
    std::lock_guard fileLock(wait->mutex);
    // Tested before the plain done case, since an unsent file has both flags set and would
    // otherwise count as failed.
    if (wait->done && wait->notSent)
        return FileResult::Cancelled;
    if (wait->done)
        return wait->succeeded ? FileResult::Uploaded : FileResult::Failed;
    // Set under the file's mutex, so a callback that has not yet made its own test sees it and
    // drops out.
    wait->abandoned = true;
    return FileResult::Cancelled;
}
