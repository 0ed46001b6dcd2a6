#pragma once

#include "Base/Tasks/LongTask.h"

#include <QString>
#include <QUrl>

#include <functional>

// A picked video converted for sending (MPEG-4, medium quality, made for network use, into a
// new file of Helper::outPutVideoFileURL) as a long task: the share of the source read, and a
// cancel the user may give. A failed or cancelled conversion leaves no file; Cancelled is told
// once the conversion has stopped and removed what it wrote.
class VideoConversionTask
{
public:
    // Main thread, once, unless the task was cancelled: the new file, or an empty URL when the
    // conversion failed (the task then fails with failureMessage).
    using Completion = std::function<void(const QUrl &output)>;

    static LongTaskPtr start(const QUrl &source, const QString &label, const QString &failureMessage,
                             Completion completion);
};
