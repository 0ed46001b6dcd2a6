#include "Points/Upload/InterestPointUploader.h"

#include "Points/Store/KDInterestedPointManager.h"
#include "Platform/Foundation/Shared.h"
#include "Tools/File/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPointUpload, "pendari.points.upload")

InterestPointUploader &InterestPointUploader::sharedUploader()
{
    return platform::Shared<InterestPointUploader>::instance();
}

InterestPointUploader::InterestPointUploader() = default;
InterestPointUploader::~InterestPointUploader() = default;

InterestPointUploaderDelegate *InterestPointUploader::delegateObject() const
{
    return dynamic_cast<InterestPointUploaderDelegate *>(m_delegate.data());
}

void InterestPointUploader::reportUploaded(const InterestPointDataPtr &point)
{
    if (auto *delegate = delegateObject())
        delegate->didUploadPoint(*this, point);
}

void InterestPointUploader::reportFailed(const InterestPointDataPtr &point, const std::optional<KRError> &error)
{
    if (auto *delegate = delegateObject())
        delegate->interestPointUploadingFailed(*this, point, error);
}

void InterestPointUploader::ensureClients()
{
    if (!m_assist)
        m_assist = std::make_unique<InterestPointAssistObject>(this);
    if (!m_fileEngine)
        m_fileEngine = std::make_unique<HttpClientEngine>();
}

void InterestPointUploader::uploadPoints(const InterestPointList &points)
{
    ensureClients();
    InterestPointList queue;
    for (const InterestPointDataPtr &point : points) {
        if (!point)
            continue;
        if (point->isSynced()) {
            reportUploaded(point);
            continue;
        }
        // A point being stopped is sent again after its reply; one under way finishes first.
        if ((point != m_current || m_stopping) && !queue.contains(point))
            queue.append(point);
    }
    if (queue.isEmpty())
        return;
    m_queue = queue;
    if (!m_current)
        startNext();
}

void InterestPointUploader::pointsCancelUpload()
{
    m_queue.clear();
    if (!m_current)
        return;
    if (m_step == Step::Point || m_step == Step::Attachments) {
        // The server may already have taken the request: its reply carries the server id.
        m_stopping = true;
        return;
    }
    // Files not yet answered are dropped; the point itself was never sent.
    ++m_generation;
    if (m_fileEngine)
        m_fileEngine->cancelAllUploadOperation();
    finishCurrent(false, KRError::networkError());
}

void InterestPointUploader::startNext()
{
    m_current.reset();
    m_step = Step::None;
    m_stopping = false;
    if (m_queue.isEmpty())
        return;
    ensureClients();
    m_current = m_queue.takeFirst();
    ++m_generation;
    uploadFilesOfCurrent();
}

void InterestPointUploader::uploadFilesOfCurrent()
{
    m_step = Step::Files;
    m_pendingFiles.clear();
    QList<QPair<KorvaFileInfoPtr, QString>> toSend;
    for (const KorvaFileInfoPtr &photo : m_current->pictures()) {
        if (photo->fileID() != 0)
            continue;
        QString path = photo->filePath();
        if (path.isEmpty() && !photo->storedPath().isEmpty())
            path = QDir(LocalFileManager::folderUrlForFileType(LocalFileManager::Picture))
                       .filePath(QFileInfo(photo->storedPath()).fileName());
        toSend.append({photo, path});
    }
    // A voice or video file that is gone is listed with id 0 rather than blocking the point.
    for (const KorvaFileInfoPtr &media : {m_current->voiceFileInfo(), m_current->vedioFileInfo()}) {
        if (!media || media->fileID() != 0)
            continue;
        const QString path = media->filePath();
        if (!path.isEmpty())
            toSend.append({media, path});
    }
    if (toSend.isEmpty()) {
        uploadCurrentPoint();
        return;
    }
    for (const auto &[file, path] : toSend)
        m_pendingFiles.append(file);
    for (const auto &[file, path] : toSend)
        uploadFile(file, path);
}

void InterestPointUploader::uploadFile(const KorvaFileInfoPtr &file, const QString &path)
{
    const quint64 generation = m_generation;
    QPointer<InterestPointUploader> self(this);
    m_fileEngine->uploadFile(path, file->fileType(), 0, [self, generation, file](qint64 fileId) {
        if (!self || self->m_generation != generation || !self->m_current)
            return;
        if (fileId == 0) {
            // The other files' replies no longer matter: the point is given up for this run.
            self->m_fileEngine->cancelAllUploadOperation();
            self->finishCurrent(false, std::nullopt);
            return;
        }
        file->setWithFileIDAndMoveFileToManagedPath(fileId);
        // The row follows at once: its old path no longer holds the file.
        KDInterestedPointManager::sharedManager().updateInterestPointData(self->m_current);
        self->m_pendingFiles.removeOne(file);
        if (self->m_pendingFiles.isEmpty()) {
            qCInfo(lcPointUpload) << "Files Uploaded.";
            self->uploadCurrentPoint();
        }
    }, {});
}

void InterestPointUploader::uploadCurrentPoint()
{
    ensureClients();
    m_step = Step::Point;
    m_assist->uploadInterestPointData(m_current);
}

void InterestPointUploader::uploadInterestPointDataReturnId(InterestPointAssistObject &, qint64 serverId,
                                                            const NetworkAssistResponse &response)
{
    if (!m_current || m_step != Step::Point)
        return;
    if (!response.isSuccess()) {
        finishCurrent(false, response.error());
        return;
    }
    m_current->setUpLoadId(serverId);
    // Kept at once, so that a later attempt updates this server point instead of adding one.
    KDInterestedPointManager::sharedManager().updateInterestPointData(m_current);
    const QVariantList attachments = m_current->attachmentList();
    if (attachments.isEmpty()) {
        finishCurrent(true, std::nullopt);
        return;
    }
    if (m_stopping) {
        // Cancelled: the next run sends the list to this same server point.
        finishCurrent(false, KRError::networkError());
        return;
    }
    m_step = Step::Attachments;
    m_assist->addFileInfoWithPointId(serverId, m_current->attachmentListJson());
}

void InterestPointUploader::addFileInfoWithPointIdFinished(InterestPointAssistObject &, const NetworkAssistResponse &response)
{
    if (!m_current || m_step != Step::Attachments)
        return;
    finishCurrent(response.isSuccess(), response.error());
}

void InterestPointUploader::finishCurrent(bool uploaded, const std::optional<KRError> &error)
{
    const InterestPointDataPtr point = m_current;
    m_current.reset();
    m_step = Step::None;
    m_stopping = false;
    m_pendingFiles.clear();
    ++m_generation;
    if (uploaded) {
        point->setIsSynced(true);
        KDInterestedPointManager::sharedManager().updateInterestPointData(point);
        reportUploaded(point);
    } else {
        reportFailed(point, error);
    }
    // A delegate may have started a run of its own from its report.
    if (!m_current)
        startNext();
}
