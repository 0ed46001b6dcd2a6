#pragma once

#include "Base/Tasks/LongTask.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Bytes sent as a file of the server's types (a picture: 0) as a long task: the share sent,
// and a cancel while the server has not answered. A cancelled upload reports nothing to its
// caller, so the screen keeps what it showed before; a file the server may already hold is
// only an unused id.
class FileDataUploadTask
{
public:
    // Main thread, once, unless the task was cancelled: the new file id, or 0 when the upload
    // failed (the task then fails with failureMessage).
    using Completion = std::function<void(qint64 fileId)>;

    static LongTaskPtr start(const QByteArray &data, int fileType, const QString &label,
                             const QString &failureMessage, TaskCancel cancel, Completion completion);
};
