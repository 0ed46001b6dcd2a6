/*
 * Numbers new tile tasks and turns them into archive maps and back.
 */
#include "Map/Services/Offline/MapDownloadTask.h"

#include <atomic>

namespace {
// Starts at 0 in each run; atomic, so tasks made on different threads get different ids.
std::atomic<qint64> gNextTaskId{0};
}

MapDownloadTask::MapDownloadTask()
    : m_taskId(gNextTaskId.fetch_add(1))
{
}

QVariantMap MapDownloadTask::encode() const
{
    return {{QStringLiteral("taskId"), m_taskId},
            {QStringLiteral("url"), m_url.toString()},
            {QStringLiteral("savePath"), m_savePath}};
}

MapDownloadTaskPtr MapDownloadTask::decode(const QVariantMap &archive)
{
    // An absent entry reads as an empty map, so a provider saved without a current task gets null
    // back.
    if (archive.isEmpty())
        return nullptr;
    auto task = std::make_shared<MapDownloadTask>(archive.value(QStringLiteral("taskId")).toLongLong());
    task->setUrl(QUrl(archive.value(QStringLiteral("url")).toString()));
    task->setSavePath(archive.value(QStringLiteral("savePath")).toString());
    return task;
}
