#pragma once

#include "Core/Files/KorvaFileInfo.h"

#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class FileUploadTask;
using FileUploadTaskPtr = std::shared_ptr<FileUploadTask>;

// Posted with the task as the object, so that observers of one task can filter on it.
inline const QString kFileUploadTaskWillStart = QStringLiteral("fileUploadTaskWillStart");
inline const QString kFileUploadTaskDidFailed = QStringLiteral("fileUploadTaskDidFailed");
inline const QString kFileUploadTaskDidFinished = QStringLiteral("fileUploadTaskDidFinished");

inline const QString kFileUploadWillStart = QStringLiteral("fileUploadWillStart");
struct FileUploadWillStartNote
{
    static const QString &name() { return kFileUploadWillStart; }
    KorvaFileInfoPtr file;
};

inline const QString kFileUploadProgress = QStringLiteral("fileUploadProgress");
struct FileUploadProgressNote
{
    static const QString &name() { return kFileUploadProgress; }
    KorvaFileInfoPtr file;
    double progress = 0; // of this file, 0...1
};

inline const QString kFileUploadDidFinish = QStringLiteral("fileUploadDidFinish");
struct FileUploadDidFinishNote
{
    static const QString &name() { return kFileUploadDidFinish; }
    KorvaFileInfoPtr file;
    qint64 fileId = 0;
};

inline const QString kFileUploadDidFailed = QStringLiteral("fileUploadDidFailed");
struct FileUploadDidFailNote
{
    static const QString &name() { return kFileUploadDidFailed; }
    KorvaFileInfoPtr file;
};

// A list of attachment files uploaded one after another as one queued job
// (FileUploadManager). Every task that was queued ends with exactly one of taskFinish,
// taskFailed or taskCancelled, so a caller waiting on it is always told.
class FileUploadTask : public std::enable_shared_from_this<FileUploadTask>
{
public:
    using TaskCallback = std::function<void(FileUploadTask &task)>;
    using FileCallback = std::function<void(FileUploadTask &task, const KorvaFileInfoPtr &file)>;
    using FileIdCallback = std::function<void(FileUploadTask &task, const KorvaFileInfoPtr &file, qint64 fileId)>;

    // Null for an empty file list.
    static FileUploadTaskPtr initWithTaskId(const QString &taskId, const QList<KorvaFileInfoPtr> &files);

    QString taskId() const { return m_taskId; }
    QList<KorvaFileInfoPtr> files() const { return m_files; }
    double currentFileUploadProgress() const { return m_progress.load(); }

    void setTaskStart(TaskCallback callback) { m_taskStart = std::move(callback); }
    void setTaskFinish(TaskCallback callback) { m_taskFinish = std::move(callback); }
    void setTaskFailed(TaskCallback callback) { m_taskFailed = std::move(callback); }
    // Called when the task was cancelled before it could finish or fail.
    void setTaskCancelled(TaskCallback callback) { m_taskCancelled = std::move(callback); }
    void setFileUploadStart(FileCallback callback) { m_fileUploadStart = std::move(callback); }
    void setFileUploadProgress(FileCallback callback) { m_fileUploadProgress = std::move(callback); }
    void setFileUploadFinished(FileIdCallback callback) { m_fileUploadFinished = std::move(callback); }
    void setFileUploadFailed(FileCallback callback) { m_fileUploadFailed = std::move(callback); }

    bool isCancelled() const { return m_cancelled.load(); }
    // It has reported its end (finished, failed or cancelled) and only waits to leave the queue.
    bool hasEnded() const { return m_ended.load(); }
    // Stops the task after the file upload under way: the server may already have taken that
    // file, so its reply is still waited for and reported (fileUploadFinished gives the
    // record its id), and no later file is sent.
    void cancel();
    // Stops waiting at once, dropping the reply of the file under way (the queue going away).
    void abandon();

    // The queue's entry point, on a worker thread: uploads the files in order.
    void run();
    // Reports a task that the queue dropped before it ran.
    void reportCancelledBeforeStart();

private:
    FileUploadTask(QString taskId, QList<KorvaFileInfoPtr> files);
    enum class FileResult { Uploaded, Failed, Cancelled };
    FileResult uploadOne(int index, const KorvaFileInfoPtr &file);
    void endCancelled();

    QString m_taskId;
    QList<KorvaFileInfoPtr> m_files;
    std::atomic<double> m_progress{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_ended{false};

    std::mutex m_waitMutex;
    std::condition_variable m_waitCondition;

    TaskCallback m_taskStart, m_taskFinish, m_taskFailed, m_taskCancelled;
    FileCallback m_fileUploadStart, m_fileUploadProgress, m_fileUploadFailed;
    FileIdCallback m_fileUploadFinished;
};
