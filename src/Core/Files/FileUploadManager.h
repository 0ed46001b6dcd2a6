#pragma once

#include "Core/Files/FileUploadTask.h"

#include <QList>
#include <QString>
#include <QThreadPool>

#include <mutex>

// The queue of file upload tasks: at most maxTaskCount run at a time (the shared instance
// runs one), each on a worker thread; it can be paused, resumed and cancelled, and finds
// tasks by id. Tasks live only in memory.
class FileUploadManager
{
public:
    static FileUploadManager &shareFileUploadManager();

    FileUploadManager();
    ~FileUploadManager(); // cancels every task and waits for the running ones to end
    FileUploadManager(const FileUploadManager &) = delete;
    FileUploadManager &operator=(const FileUploadManager &) = delete;

    // False, and nothing queued, for a null task or one whose id is queued or running.
    bool addFileUploadTask(const FileUploadTaskPtr &task);
    FileUploadTaskPtr fetchTaskByTaskId(const QString &taskId) const;
    QList<FileUploadTaskPtr> getAllTasks() const;

    void pause();
    void resume();
    bool isSuspended() const;
    // Every queued and running task ends with its cancellation report.
    void cancelAllTask();

    quint32 maxTaskCount() const;
    void setMaxTaskCount(quint32 count);

private:
    void startNext();
    void taskEnded(const FileUploadTaskPtr &task);

    mutable std::recursive_mutex m_mutex;
    QList<FileUploadTaskPtr> m_queued;
    QList<FileUploadTaskPtr> m_running;
    quint32 m_maxTaskCount = 1;
    bool m_suspended = false;
    QThreadPool m_pool;
};
