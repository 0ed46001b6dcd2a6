/*
 * Ties a platform export session to a LongTask. A timer copies the session's progress into the
 * task, the cancel hook stops the session, and the export's callback moves to the main thread,
 * where the task is ended before the caller is told.
 */
#include "Base/Tasks/VideoConversionTask.h"

#include "Base/Helpers/Helper.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Dispatch.h"

#include <QFile>
#include <QTimer>

using platform::Dispatch;
using platform::VideoExportSession;

LongTaskPtr VideoConversionTask::start(const QUrl &source, const QString &label, const QString &failureMessage,
                                       Completion completion)
{
    LongTaskPtr task = LongTask::create(label, TaskCancel::ByUser);
    const std::weak_ptr<LongTask> weak = task;
    auto session = VideoExportSession::create(source.isLocalFile() ? source.toLocalFile() : source.toString(),
                                              VideoExportSession::PresetMediumQuality);
    const QUrl output = Helper::outPutVideoFileURL();
    session->setOutputPath(output.toLocalFile());
    session->setShouldOptimizeForNetworkUse(true);

    // The session only keeps a share read; it is asked for it a few times a second.
    auto *poll = new QTimer(task.get());
    poll->setInterval(200);
    QObject::connect(poll, &QTimer::timeout, task.get(), [weak, session] {
        if (const LongTaskPtr t = weak.lock())
            t->setProgress(session->progress());
    });
    // The timer is a child of the task and would otherwise keep polling for as long as someone
    // holds the finished task.
    QObject::connect(task.get(), &LongTask::stateChanged, poll, [poll](const TaskState &state) {
        if (state.isFinished())
            poll->stop();
    });
    poll->start();
    task->setCancelHook([session] { session->cancelExport(); });

    // The timer's connection and the hook own the session. Its own callback holds it weakly, so
    // that the session does not keep itself alive.
    const std::weak_ptr<VideoExportSession> weakSession = session;
    session->exportAsynchronously([weak, weakSession, output, failureMessage, completion] {
        const auto finished = weakSession.lock();
        // A session that is already gone counts as failed.
        const auto status = finished ? finished->status() : VideoExportSession::Status::Failed;
        Dispatch::runOnMain([weak, status, output, failureMessage, completion] {
            const LongTaskPtr t = weak.lock();
            // The task's flag is asked too, because a cancel may arrive between the end of the
            // export and this call on the main thread.
            if (status == VideoExportSession::Status::Cancelled || (t && t->isCancelled())) {
                // A cancel that came as the last frame was written still keeps nothing.
                QFile::remove(output.toLocalFile());
                if (t)
                    t->reportCancelled();
                return;
            }
            // A completed export without a file on disk is a failure, so the caller gets an empty
            // URL.
            const bool done = status == VideoExportSession::Status::Completed && QFile::exists(output.toLocalFile());
            if (t) {
                if (done)
                    t->finish();
                else
                    t->fail(failureMessage);
            }
            if (completion)
                completion(done ? output : QUrl());
        });
    });
    return task;
}
