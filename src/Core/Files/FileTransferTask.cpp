/*
 * Gives each new task a random upper-case UUID as its id, and converts id, progress and state to
 * and from a variant map.
 */
#include "Core/Files/FileTransferTask.h"

#include <QUuid>

FileTransferTask::FileTransferTask() : m_taskId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {}

QVariantMap FileTransferTask::encode() const
{
    return {{QStringLiteral("taskId"), m_taskId},
            {QStringLiteral("progress"), double(m_progress)},
            {QStringLiteral("state"), m_state}};
}

bool FileTransferTask::decode(const QVariantMap &archive)
{
    const QString taskId = archive.value(QStringLiteral("taskId")).toString();
    // Tested before any member changes, so a rejected archive leaves the task as it was.
    if (taskId.isEmpty())
        return false;
    m_taskId = taskId;
    m_progress = archive.value(QStringLiteral("progress")).toFloat();
    m_state = archive.value(QStringLiteral("state")).toULongLong();
    return true;
}
