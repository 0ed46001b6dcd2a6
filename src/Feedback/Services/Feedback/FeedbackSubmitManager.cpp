/*
 * Takes a feedback record from its local pictures to a sent text. submitFeedbackInfo claims the
 * record by its task id, uploadPictures passes the files to the shared queue and saves each server
 * id as it arrives, send posts the text, and finishWith stores the outcome, gives up the claim and
 * reports on the main thread. The claims live in m_underWay under the mutex and keep a second
 * submission of a claimed record out. Each path after begin has to reach end, or the record could
 * not be submitted again while the application runs.
 */
#include "Feedback/Services/Feedback/FeedbackSubmitManager.h"

#include "Core/Files/FileUploadManager.h"
#include "Core/Files/FileUploadTask.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeedbackSubmit, "pendari.support.feedback.submit")

namespace {

bool feedbackSubmitSave(const FeedBackInfoPtr &info)
{
    return FeedBackInfoDataManager::manager()->saveFeedBackInfo(info);
}

// The status is what the history shows; a refused write leaves the row's earlier one, which
// the launch turns into "failed" when it was unfinished.
void feedbackSubmitSetStatus(const FeedBackInfoPtr &info, qint32 status)
{
    // The record in memory takes the new status even when the save fails, and the later steps read
    // it from there.
    info->uploadStatus = status;
    if (!feedbackSubmitSave(info))
        qCWarning(lcFeedbackSubmit) << "a feedback's status could not be stored";
}

// The ids follow the order of the pictures, whichever attempt uploaded them.
void feedbackSubmitSyncPicIDs(FeedBackInfo &info)
{
    // A record without local picture entries keeps the ids it already has.
    if (info.unSubmitFiles.isEmpty())
        return;
    QStringList ids;
    for (const KorvaFileDtoPtr &file : std::as_const(info.unSubmitFiles)) {
        if (file && file->fileID() > 0)
            ids.append(QString::number(file->fileID()));
    }
    // The list is rebuilt rather than appended to, so repeated calls add no duplicates: pictures
    // with ids 12, 0 and 15 give "12" and "15" each time.
    info.picIDs = ids;
}

// A picture that has neither a server id nor its local file can never be sent.
bool feedbackSubmitHasLostPicture(const QList<KorvaFileDtoPtr> &files)
{
    for (const KorvaFileDtoPtr &file : files) {
        // A null entry counts as lost too. A picture that already has its server id passes even if
        // its local file is gone.
        if (!file || (file->fileID() <= 0 && file->filePath().isEmpty()))
            return true;
    }
    return false;
}

KorvaFileDtoPtr feedbackSubmitPictureRecord(const QString &path, QSize size)
{
    auto dto = std::make_shared<KorvaFileDto>();
    // The record form carries the path, so the Dto reads it from there.
    dto->decode(KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Picture)->encode());
    dto->setWidth(size.width());
    dto->setHeight(size.height());
    return dto;
}

} // namespace

FeedbackSubmitManager &FeedbackSubmitManager::sharedInstance()
{
    return platform::Shared<FeedbackSubmitManager>::instance();
}

// ---- pictures

QList<KorvaFileDtoPtr> FeedbackSubmitManager::saveImages(const QList<QImage> &images)
{
    QList<KorvaFileDtoPtr> files;
    for (const QImage &image : images) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QString path;
        // A null image, a failed encoding and a failed write all leave the path empty, and the
        // record made below then carries that mark of failure.
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG", 100))
            path = LocalFileManager::saveLocalGeneratedData(bytes, LocalFileManager::Picture);
        if (path.isEmpty())
            qCWarning(lcFeedbackSubmit) << "a feedback picture could not be written";
        // The size is in device-independent points: a 600 by 400 image with a pixel ratio of 2 is
        // recorded as 300 by 200, while the JPEG keeps all its pixels.
        const QSizeF points = image.deviceIndependentSize();
        files.append(feedbackSubmitPictureRecord(path, QSize(int(points.width()), int(points.height()))));
    }
    return files;
}

void FeedbackSubmitManager::saveImages(const QList<QImage> &images,
                                       const std::function<void(const QList<KorvaFileDtoPtr> &)> &completionBlock)
{
    const QList<KorvaFileDtoPtr> files = saveImages(images);
    if (completionBlock)
        completionBlock(files);
}

bool FeedbackSubmitManager::checkFileNeedUpload(const QList<KorvaFileDtoPtr> &files)
{
    for (const KorvaFileDtoPtr &file : files) {
        // Null entries and pictures without a file are passed over here, so false alone does not
        // prove that every picture is uploaded. uploadPictures rules those out first.
        if (file && file->fileID() <= 0 && !file->filePath().isEmpty())
            return true;
    }
    return false;
}

QString FeedbackSubmitManager::taskIdOfFeedback(const FeedBackInfo &info)
{
    // A temporary id is replaced when the row is saved, so it cannot name the record for long.
    const platform::ObjectId id = info.storeID();
    if (!id.isNull() && !id.isTemporaryID())
        return id.uriRepresentation();
    // The address tells apart records that are alive together. The callbacks of a running
    // submission hold the record, so its address is not reused meanwhile.
    return QStringLiteral("feedback-unstored-%1").arg(quintptr(&info), 0, 16);
}

void FeedbackSubmitManager::uploadPicturesOfBackInfo(const FeedBackInfoPtr &info, UploadCompletion complition)
{
    uploadPictures(info, [complition = std::move(complition)](UploadResult result) {
        // Dropped means the queue already has a task for this record; that task reports the
        // outcome to its own caller.
        if (result == UploadResult::Dropped || !complition)
            return;
        platform::Dispatch::runOnMain([complition, result] { complition(result == UploadResult::Uploaded); });
    });
}

void FeedbackSubmitManager::uploadPictures(const FeedBackInfoPtr &info, std::function<void(UploadResult)> done)
{
    if (feedbackSubmitHasLostPicture(info->unSubmitFiles)) {
        feedbackSubmitSetStatus(info, FeedBackUploadFailed);
        done(UploadResult::Failed);
        return;
    }
    // With lost pictures ruled out above, nothing left to upload means every picture has its
    // server id.
    if (!checkFileNeedUpload(info->unSubmitFiles)) {
        done(UploadResult::Uploaded);
        return;
    }
    QList<KorvaFileInfoPtr> files;
    // The list shares the record's own file objects, so an id set on one of them is seen when the
    // picture ids are collected.
    for (const KorvaFileDtoPtr &file : std::as_const(info->unSubmitFiles))
        files.append(file);
    const FileUploadTaskPtr task = FileUploadTask::initWithTaskId(taskIdOfFeedback(*info), files);
    // The callbacks below share one completion, and done is empty after the move, so later code
    // has to go through the shared pointer.
    auto shared = std::make_shared<std::function<void(UploadResult)>>(std::move(done));
    task->setTaskStart([info](FileUploadTask &) { feedbackSubmitSetStatus(info, FeedBackUploadUploading); });
    task->setFileUploadFinished([info](FileUploadTask &, const KorvaFileInfoPtr &file, qint64 fileId) {
        // The id has to be on the file before the list is rebuilt, and the list rebuilt before the
        // save. Saving after each picture means that when the third of three fails, the ids of the
        // first two are already with the record.
        file->setWithFileIDAndMoveFileToManagedPath(fileId);
        feedbackSubmitSyncPicIDs(*info);
        // Unstored, the picture's id is still in the record the submission sends.
        if (!feedbackSubmitSave(info))
            qCWarning(lcFeedbackSubmit) << "an uploaded feedback picture's id could not be stored";
    });
    task->setTaskFailed([info, shared](FileUploadTask &) {
        feedbackSubmitSetStatus(info, FeedBackUploadFailed);
        (*shared)(UploadResult::Failed);
    });
    // A cancelled task ends as a failure, so the claim is given up and the record can be submitted
    // again.
    task->setTaskCancelled([info, shared](FileUploadTask &) {
        feedbackSubmitSetStatus(info, FeedBackUploadFailed);
        (*shared)(UploadResult::Failed);
    });
    task->setTaskFinish([shared](FileUploadTask &) { (*shared)(UploadResult::Uploaded); });
    if (!FileUploadManager::shareFileUploadManager().addFileUploadTask(task))
        (*shared)(UploadResult::Dropped);
}

// ---- submission

bool FeedbackSubmitManager::begin(const QString &taskId)
{
    QMutexLocker lock(&m_mutex);
    // The test and the insert share one lock, so of two threads submitting the same record only
    // one gets true.
    if (m_underWay.contains(taskId))
        return false;
    m_underWay.insert(taskId);
    return true;
}

void FeedbackSubmitManager::end(const QString &taskId)
{
    QMutexLocker lock(&m_mutex);
    m_underWay.remove(taskId);
}

void FeedbackSubmitManager::finishWith(const FeedBackInfoPtr &info, const QString &taskId, bool success,
                                       const QString &message, const SubmitCompletion &complition)
{
    // The status is set before the claim is given up. In the other order a second call could slip
    // in between, find the record not yet submitted and send it again.
    feedbackSubmitSetStatus(info, success ? FeedBackUploadSubmitted : FeedBackUploadFailed);
    end(taskId);
    if (complition)
        platform::Dispatch::runOnMain([complition, success, message] { complition(success, message); });
}

void FeedbackSubmitManager::submitFeedbackInfo(const FeedBackInfoPtr &info, SubmitCompletion complition)
{
    if (!info || info->uploadStatus == FeedBackUploadSubmitted)
        return;
    // Taken once and handed down: saving the status may give the record its first row, after which
    // taskIdOfFeedback returns another text and end would miss the claim.
    const QString taskId = taskIdOfFeedback(*info);
    if (!begin(taskId))
        return; // this record is on its way already
    if (info->unSubmitFiles.isEmpty()) {
        feedbackSubmitSetStatus(info, FeedBackUploadUploading);
        send(info, taskId, complition);
        return;
    }
    uploadPictures(info, [this, info, taskId, complition](UploadResult result) {
        switch (result) {
        // Only the claim is given up; the status belongs to the task already in the queue.
        case UploadResult::Dropped: end(taskId); return;
        case UploadResult::Failed: finishWith(info, taskId, false, QString(), complition); return;
        case UploadResult::Uploaded: break;
        }
        // The task's end runs on the queue's worker: the text goes from the main thread, so
        // the worker is free at once.
        platform::Dispatch::asyncOnMain([this, info, taskId, complition] {
            // Pictures uploaded by an earlier attempt: the record is on its way from here.
            if (info->uploadStatus != FeedBackUploadUploading)
                feedbackSubmitSetStatus(info, FeedBackUploadUploading);
            send(info, taskId, complition);
        });
    });
}

void FeedbackSubmitManager::send(const FeedBackInfoPtr &info, const QString &taskId, const SubmitCompletion &complition)
{
    // Needed here as well, because when all pictures were uploaded earlier no task runs and the
    // upload callback never fills the ids.
    feedbackSubmitSyncPicIDs(*info);
    httpSubmitFeedBackInfo(info, [this, taskId, complition](const FeedBackInfoPtr &sent, bool success, const QString &message) {
        finishWith(sent, taskId, success, message, complition);
    });
}

void FeedbackSubmitManager::httpSubmitFeedBackInfo(const FeedBackInfoPtr &info,
                                                   std::function<void(const FeedBackInfoPtr &, bool, const QString &)> complition)
{
    // The record must not be null: submitFeedback would return without calling the block, and the
    // claim would stay. submitFeedbackInfo checks this before it claims.
    FeedbackBusinessHandle::sharedInstance().submitFeedback(info, std::move(complition));
}

void FeedbackSubmitManager::postSubmitResult(bool success, const QString &message)
{
    // The failure text replaces an empty message whatever the result, so an observer has to look
    // at success before it shows errorMsg.
    platform::NotificationCenter::defaultCenter().post(
        SubmitFeedBackSuccessOrNotNote{success, message.isEmpty() ? KRLocalizedString(QStringLiteral("提交失败")) : message});
}
