/*
 * Lets a LongTask mirror the backup of one track. An observer registered with TrackBackupProgress
 * feeds each report to applyBackupReport, which translates the track's state into progress,
 * finish, failure or cancellation. The observer is dropped when the task reports a finished state,
 * and cancelling the task goes to the backup manager.
 */
#include "Tracks/Services/Backup/TrackBackupTask.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"

#include <memory>

using platform::Dispatch;

namespace {

// Turns one backup report into the task's state.
void applyBackupReport(LongTask &task, const KorvaTrackInfoPtr &info, const QString &key)
{
    const qint8 state = info->trackBackUpMarkStatus();
    // Progress counts only while the backup runs; a progress report in another state falls through
    // and is ignored by the next test.
    if (key == kUploadProgressKey && state == TrackBackUpManager::kStateRunning) {
        task.setProgress(TrackBackupProgress::uploadProgress(info), KRLocalizedString(QString::fromUtf8("备份中")));
        return;
    }
    if (key != kTrackBackUpMarkStatusKey)
        return;
    switch (state) {
    case TrackBackUpManager::kStateRunning:
        task.setProgress(TrackBackupProgress::uploadProgress(info), KRLocalizedString(QString::fromUtf8("备份中")));
        break;
    case TrackBackUpManager::kStateBackedUp:
        task.finish();
        break;
    case TrackBackUpManager::kStateFailed:
        task.fail(KRLocalizedString(QString::fromUtf8("云备份失败!")));
        break;
    case TrackBackUpManager::kStateNone:
    case TrackBackUpManager::kStatePaused:
        task.reportCancelled();
        break;
    default:
        break;
    }
}

} // namespace

LongTaskPtr TrackBackupTask::follow(const KorvaTrackInfoPtr &info)
{
    LongTaskPtr task = LongTask::create(KRLocalizedString(QString::fromUtf8("开始备份")), TaskCancel::ByUser);
    if (!info) {
        task->fail(KRLocalizedString(QString::fromUtf8("云备份失败!")));
        return task;
    }
    // The registry holds the observer until its token is removed, so a strong pointer here would
    // keep the task alive for as long.
    const std::weak_ptr<LongTask> weak = task;
    const quint64 token = TrackBackupProgress::addObserver(info, [weak](const KorvaTrackInfoPtr &changed, const QString &key) {
        if (const LongTaskPtr t = weak.lock())
            applyBackupReport(*t, changed, key);
    });
    // The state it is in now: the queue may have started or even ended it already.
    applyBackupReport(*task, info, kTrackBackUpMarkStatusKey);
    QObject::connect(task.get(), &LongTask::stateChanged, task.get(), [token](const TaskState &state) {
        if (state.isFinished())
            TrackBackupProgress::removeObserver(token);
    });
    // The hook holds the summary, so the track can still be named when the user cancels late; the
    // manager is called on the main thread.
    task->setCancelHook([info] {
        Dispatch::runOnMain([info] { TrackBackUpManager::sharedInstance().removeBackUpTaskForTrack(info); });
    });
    return task;
}
