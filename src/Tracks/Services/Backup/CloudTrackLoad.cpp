/*
 * Runs a track download behind a LongTask: the transfer's callbacks move the task's progress and
 * settle its outcome, and the task's cancel hook reaches back to the transfer through a shared
 * slot.
 */
#include "Tracks/Services/Backup/CloudTrackLoad.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"

#include <memory>

using platform::Dispatch;

LongTaskPtr CloudTrackLoad::start(qint64 trackId, TaskCancel cancel, Completion completion)
{
    LongTaskPtr task = LongTask::create(KRLocalizedString(QString::fromUtf8("正在获取轨迹...")), cancel);
    // The cancel hook belongs to the task, so a strong pointer captured there would keep the task
    // alive through itself.
    const std::weak_ptr<LongTask> weak = task;
    const QString reading = KRLocalizedString(QString::fromUtf8("正在解析..."));
    auto transfer = std::make_shared<QPointer<HttpDownloadTask>>();
    TrackDownloadManager::loadTrackDataWithTrackID(
        trackId,
        [weak, reading](qint64 received, qint64 expected) {
            const LongTaskPtr t = weak.lock();
            if (!t || expected <= 0)
                return;
            // 300 of 1200 bytes gives 0.25, while 1200 of 1200 switches to the reading text. An
            // unknown total was turned away above, which also avoids a division by zero.
            const double fraction = double(received) / double(expected);
            if (fraction >= 1)
                t->setIndeterminate(reading);
            else
                t->setProgress(fraction);
        },
        [weak, completion](const KorvaTrackDataPtr &data, const QString &message) {
            const LongTaskPtr t = weak.lock();
            if (t && t->isCancelled())
                return; // stopped while the document was being read: nobody waits for it
            if (t) {
                // Data that comes with a message still counts as a failure.
                if (data && message.isEmpty())
                    t->finish();
                else
                    t->fail(message.isEmpty() ? KRLocalizedString(QString::fromUtf8("加载轨迹失败,请检查网络连接设置"))
                                              : message);
            }
            if (completion)
                completion(data, message);
        },
        transfer.get());
    task->setCancelHook([weak, transfer] {
        // The transfer ends on the main thread, where it drops its partial file; Cancelled
        // is told after that.
        Dispatch::runOnMain([weak, transfer] {
            // The slot is empty before the transfer starts and after it has gone; the cancellation
            // is reported all the same.
            if (const QPointer<HttpDownloadTask> running = *transfer)
                running->cancel();
            if (const LongTaskPtr t = weak.lock())
                t->reportCancelled();
        });
    });
    return task;
}
