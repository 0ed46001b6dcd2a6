/*
 * Wraps one upload request in a LongTask, feeding it progress and passing its cancel on to the
 * request. The result is moved to the main thread, where the task is settled before the caller's
 * completion runs.
 */
#include "Core/Network/FileDataUploadTask.h"

#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Dispatch.h"

using platform::Dispatch;

LongTaskPtr FileDataUploadTask::start(const QByteArray &data, int fileType, const QString &label,
                                      const QString &failureMessage, TaskCancel cancel, Completion completion)
{
    LongTaskPtr task = LongTask::create(label, cancel);
    // The callbacks hold the task weakly, so a running request does not keep it alive. If it is
    // gone, progress is dropped but the completion still runs.
    const std::weak_ptr<LongTask> weak = task;
    // A shared holder, because the request exists only once uploadFileData returns, while the
    // cancel hook reads it later.
    auto operation = std::make_shared<HttpOperationPtr>();
    auto ended = [weak, failureMessage, completion](qint64 fileId) {
        const LongTaskPtr t = weak.lock();
        if (t && t->isCancelled()) {
            t->reportCancelled(); // a stopped request answers as a failure; an id that came late is dropped
            return;
        }
        if (t) {
            if (fileId != 0)
                t->finish();
            else
                t->fail(failureMessage);
        }
        if (completion)
            completion(fileId);
    };
    *operation = HttpClientEngine::shareClientEngine().uploadFileData(
        data, fileType, 0, [ended](qint64 fileId) { Dispatch::runOnMain([ended, fileId] { ended(fileId); }); },
        [weak](qint64 sent, qint64 total) {
            // An unknown total would make the division meaningless, so progress then stays where
            // it was.
            const LongTaskPtr t = weak.lock();
            if (t && total > 0)
                t->setProgress(double(sent) / double(total));
        });
    task->setCancelHook([operation] {
        Dispatch::runOnMain([operation] {
            if (const HttpOperationPtr running = *operation)
                running->cancel();
        });
    });
    return task;
}
