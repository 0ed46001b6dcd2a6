/*
 * Keeps each transfer task as an archive file of its own in one folder, so that unfinished
 * transfers survive a restart. Saving encodes a task into the file named after its id, removal
 * deletes that file, and restoring decodes the files back into m_tasks.
 */
#include "Core/Files/BasicFileTransferManager.h"

#include "Base/Lifecycle/ServiceAlerts.h"
#include "Core/Files/FilesLogging.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// One alert at a time: the saves of one change of a task come in a burst.
void showFolderError()
{
    // The guarded pointer turns null once the alert object is destroyed, so a later failure can
    // show an alert again.
    static QPointer<QObject> shown;
    if (shown)
        return;
    shown = ServiceAlerts::show({KRLocalizedString(QStringLiteral("发生错误")), KRLocalizedString(QStringLiteral("保存上传任务")),
                                 {{KRLocalizedString(QStringLiteral("我知道了")), ServiceAlert::Button::Role::Cancel, {}, {}}}});
}

} // namespace

QString BasicFileTransferManager::taskFileFolder() const
{
    return LocalFileManager::documentDirectory() + QStringLiteral("/upload");
}

QString BasicFileTransferManager::taskFileExtension() const { return QStringLiteral("task"); }

// Task id 42 gives "42.task". The id must stay the same for a task's lifetime, or saving would
// leave the old file behind and removal would miss it.
QString BasicFileTransferManager::fileNameForTask(const FileTransferTask &task) const
{
    return QStringLiteral("%1.%2").arg(task.taskId(), taskFileExtension());
}

QString BasicFileTransferManager::pathForTask(const FileTransferTask &task) const
{
    return QStringLiteral("%1/%2").arg(taskFileFolder(), fileNameForTask(task));
}

bool BasicFileTransferManager::updateTaskOnDisk(const FileTransferTaskPtr &task)
{
    if (!task)
        return false;
    const QString folder = taskFileFolder();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        qCWarning(lcFileRecords).noquote() << "cannot create the task folder" << folder;
        showFolderError();
        return false;
    }
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(task->encode(), pathForTask(*task), &error)) {
        qCWarning(lcFileRecords).noquote() << "Saving Task Failed!" << error;
        return false;
    }
    return true;
}

void BasicFileTransferManager::removeTaskFromDisk(const FileTransferTaskPtr &task)
{
    if (!task)
        return;
    const QString path = pathForTask(*task);
    // A file that is already gone counts as removed and logs nothing.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        qCWarning(lcFileRecords) << "Delete File Failed";
}

void BasicFileTransferManager::restoreTasksFromDisk()
{
    const QDir folder(taskFileFolder());
    if (!folder.exists())
        return;
    // Files that are unreadable, are not a map or fail to decode are skipped one by one, so a bad
    // file does not cost the other tasks.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (QFileInfo(name).suffix() != taskFileExtension())
            continue;
        const auto archive = platform::KeyedArchiver::unarchiveObjectWithFile(folder.filePath(name));
        if (!archive || archive->typeId() != QMetaType::QVariantMap)
            continue;
        FileTransferTaskPtr task = makeTask();
        if (!task || !task->decode(archive->toMap()))
            continue;
        // A task that had failed gets another chance after a restart. Only the state in memory
        // changes; the file keeps the old one until the task is next saved.
        if (task->state() == FileTransferTask::kStateFailed)
            task->setState(FileTransferTask::kStateWaiting);
        m_tasks.append(task);
    }
    qCInfo(lcFileRecords).noquote() << QStringLiteral("%1 tasks restored.").arg(m_tasks.size());
}
