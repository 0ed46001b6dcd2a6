/*
 * Runs upload tasks on a thread pool in the order they were added, up to a set number at once. A
 * task enters m_queued, startNext moves it to m_running and hands it to a worker, and taskEnded
 * takes it out and calls startNext again, so the queue drains itself. One mutex guards both lists,
 * the limit and the suspended flag; tasks are cancelled and abandoned outside it.
 */
#include "Core/Files/FileUploadManager.h"

#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Shared.h"

#include "Core/Files/FilesLogging.h"

FileUploadManager &FileUploadManager::shareFileUploadManager()
{
    return platform::Shared<FileUploadManager>::instance();
}

FileUploadManager::FileUploadManager()
{
    m_pool.setMaxThreadCount(int(m_maxTaskCount));
}

FileUploadManager::~FileUploadManager()
{
    // Empties the queue first, so that a worker ending meanwhile finds nothing more to start.
    cancelAllTask();
    // The replies come through the main thread, which may be the one waiting here.
    QList<FileUploadTaskPtr> running;
    {
        std::lock_guard lock(m_mutex);
        running = m_running;
    }
    for (const FileUploadTaskPtr &task : running)
        task->abandon();
    // Workers still use this object in taskEnded, so they must be done before its members are
    // destroyed.
    m_pool.waitForDone();
}

bool FileUploadManager::addFileUploadTask(const FileUploadTaskPtr &task)
{
    if (!task)
        return false;
    {
        // Held across the lookup and the append, so two threads cannot both find an id free.
        // fetchTaskByTaskId locks it again, which needs the mutex to be recursive.
        std::lock_guard lock(m_mutex);
        // A task that has already reported its end no longer holds its id: a retry made from
        // its failure report must not be dropped while the worker is still unwinding it.
        const FileUploadTaskPtr existing = fetchTaskByTaskId(task->taskId());
        if (existing && !existing->hasEnded())
            return false;
        m_queued.append(task);
    }
    qCInfo(lcFileRecords).noquote() << QStringLiteral("file upload tast did add to queue (%1)").arg(task->taskId());
    startNext();
    return true;
}

FileUploadTaskPtr FileUploadManager::fetchTaskByTaskId(const QString &taskId) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &list : {m_running, m_queued})
        for (const FileUploadTaskPtr &task : list)
            if (task->taskId() == taskId)
                return task;
    return nullptr;
}

QList<FileUploadTaskPtr> FileUploadManager::getAllTasks() const
{
    std::lock_guard lock(m_mutex);
    return m_running + m_queued;
}

void FileUploadManager::pause()
{
    {
        std::lock_guard lock(m_mutex);
        // Only keeps startNext from taking further tasks; those already running go on.
        m_suspended = true;
    }
    qCInfo(lcFileRecords) << "file upload queue pause";
}

void FileUploadManager::resume()
{
    {
        std::lock_guard lock(m_mutex);
        m_suspended = false;
    }
    qCInfo(lcFileRecords) << "file upload queue resume";
    startNext();
}

bool FileUploadManager::isSuspended() const
{
    std::lock_guard lock(m_mutex);
    return m_suspended;
}

void FileUploadManager::cancelAllTask()
{
    QList<FileUploadTaskPtr> queued;
    QList<FileUploadTaskPtr> running;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out under the lock, so startNext cannot also start a task that is about to be
        // reported as cancelled. Running tasks stay listed until their workers remove them.
        queued.swap(m_queued);
        running = m_running;
    }
    for (const FileUploadTaskPtr &task : running)
        task->cancel();
    // Tasks that never ran are told here; running ones tell themselves as they stop.
    for (const FileUploadTaskPtr &task : queued)
        task->reportCancelledBeforeStart();
}

quint32 FileUploadManager::maxTaskCount() const
{
    std::lock_guard lock(m_mutex);
    return m_maxTaskCount;
}

void FileUploadManager::setMaxTaskCount(quint32 count)
{
    {
        std::lock_guard lock(m_mutex);
        // A limit of 0 would stall the queue, so it becomes 1. Lowering the limit stops no running
        // task; it only delays the next start.
        m_maxTaskCount = std::max<quint32>(count, 1);
        m_pool.setMaxThreadCount(int(m_maxTaskCount));
    }
    startNext();
}

void FileUploadManager::startNext()
{
    std::lock_guard lock(m_mutex);
    while (!m_suspended && !m_queued.isEmpty() && quint32(m_running.size()) < m_maxTaskCount) {
        FileUploadTaskPtr task = m_queued.takeFirst();
        m_running.append(task);
        // The captured shared pointer keeps the task alive until its worker is through.
        m_pool.start([this, task] {
            task->run();
            taskEnded(task);
        });
    }
}

void FileUploadManager::taskEnded(const FileUploadTaskPtr &task)
{
    {
        std::lock_guard lock(m_mutex);
        // Must come before startNext, which counts m_running: with a limit of 1 the next task
        // would otherwise not start.
        m_running.removeOne(task);
    }
    startNext();
}
