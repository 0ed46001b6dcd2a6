#pragma once

#include "Core/Files/FileTransferTask.h"

#include <QList>
#include <QString>

// The base of transfer managers whose tasks survive a restart: each task is archived to
// <taskFileFolder>/<taskId>.<taskFileExtension>, and restoreTasksFromDisk reads them back.
// Several managers share one folder through their own extensions. Not locked: a subclass
// uses it from one thread at a time.
class BasicFileTransferManager
{
public:
    BasicFileTransferManager() = default;
    virtual ~BasicFileTransferManager() = default;

    virtual QString taskFileFolder() const;    // Documents/upload
    virtual QString taskFileExtension() const; // "task"

    QString fileNameForTask(const FileTransferTask &task) const;
    QString pathForTask(const FileTransferTask &task) const;
    // False when the folder or the file could not be written. A folder that cannot be made
    // is told to the user through the services' alert; a failed write is only logged.
    bool updateTaskOnDisk(const FileTransferTaskPtr &task);
    void removeTaskFromDisk(const FileTransferTaskPtr &task);
    void restoreTasksFromDisk();

    const QList<FileTransferTaskPtr> &tasks() const { return m_tasks; }

protected:
    // A new empty task of the subclass's kind, filled from its archive.
    virtual FileTransferTaskPtr makeTask() const { return std::make_shared<FileTransferTask>(); }
    QList<FileTransferTaskPtr> &mutableTasks() { return m_tasks; }

private:
    QList<FileTransferTaskPtr> m_tasks;
};
