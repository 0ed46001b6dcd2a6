#pragma once

#include "Feedback/Services/Feedback/FeedBackInfo.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>

namespace platform {
template <class T> class Shared;
}

// Submits one feedback record: its pictures through the application's upload queue, then the
// text with the picture ids ("feedbackNew"), saving the record's status at every step. Nothing
// is retried by itself: a failed record stays at status 2 for the history screen to resubmit.
class FeedbackSubmitManager
{
public:
    // (success, message or empty).
    using SubmitCompletion = std::function<void(bool success, const QString &message)>;
    using UploadCompletion = std::function<void(bool success)>;

    static FeedbackSubmitManager &sharedInstance();

    // Writes every image as a JPEG (quality 100) to a new generated picture file, in order,
    // and hands the file records to the block before returning. A file that cannot be written
    // still gives a record, without a path: submitting the record then fails.
    void saveImages(const QList<QImage> &images, const std::function<void(const QList<KorvaFileDtoPtr> &)> &completionBlock);
    QList<KorvaFileDtoPtr> saveImages(const QList<QImage> &images);

    // A record at status 3, or one whose submission is under way, is left alone and the block
    // is not called. Otherwise the block runs once, on the main thread. A picture without its
    // file (and without a server id) fails the record: it is never sent without it.
    void submitFeedbackInfo(const FeedBackInfoPtr &info, SubmitCompletion complition);
    // The record's pending pictures through the shared upload queue; the block (main thread)
    // is not called when the queue already holds this record's task.
    void uploadPicturesOfBackInfo(const FeedBackInfoPtr &info, UploadCompletion complition);
    // Whether a picture lacks its server id and has its local file.
    static bool checkFileNeedUpload(const QList<KorvaFileDtoPtr> &files);
    void httpSubmitFeedBackInfo(const FeedBackInfoPtr &info,
                                std::function<void(const FeedBackInfoPtr &, bool, const QString &)> complition);
    // The upload task's id: the row's URI text (a record without a row gets one of its own).
    static QString taskIdOfFeedback(const FeedBackInfo &info);

    // Posts "submitFeedBackSuccessOrNotNotification" as the form and the reply screen report a
    // result: "errorMsg" is the message, or "提交失败" without one (also on success).
    static void postSubmitResult(bool success, const QString &message);

private:
    friend class platform::Shared<FeedbackSubmitManager>;
    FeedbackSubmitManager() = default;

    enum class UploadResult { Uploaded, Failed, Dropped };
    void uploadPictures(const FeedBackInfoPtr &info, std::function<void(UploadResult)> done);
    void send(const FeedBackInfoPtr &info, const QString &taskId, const SubmitCompletion &complition);
    bool begin(const QString &taskId);
    void end(const QString &taskId);
    void finishWith(const FeedBackInfoPtr &info, const QString &taskId, bool success, const QString &message,
                    const SubmitCompletion &complition);

    QMutex m_mutex;
    QSet<QString> m_underWay; // task ids of the records being submitted
};
