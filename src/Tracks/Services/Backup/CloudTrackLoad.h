#pragma once

#include "Base/Tasks/LongTask.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QString>

#include <functional>

// A cloud track fetched and read for display, as a long task: the share of the zipped KML
// received ("正在获取轨迹..."), then the reading ("正在解析...", no fraction). Nothing is
// stored. Cancelling stops the transfer at once; the engine keeps no partial file, and the
// task says Cancelled only after that.
class CloudTrackLoad
{
public:
    using Completion = std::function<void(const KorvaTrackDataPtr &data, const QString &message)>;

    // The completion runs on the main thread once, unless the task is cancelled; a failure
    // also fails the task with the same message.
    static LongTaskPtr start(qint64 trackId, TaskCancel cancel, Completion completion);
};
