#include "Points/Services/Upload/InterestPointUploader.h"

#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/RetryRecords.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcPointUpload, "pendari.points.upload")

namespace {

constexpr qint16 kLookupPageSize = 50;
constexpr qint64 kAllTypes = -1;

UnansweredPosts &unansweredPointPosts()
{
    static UnansweredPosts posts(QStringLiteral("pointPostsAwaitingAnswerSince"));
    return posts;
}

QString postKey(const InterestPointData &point)
{
    return point.interestPointID() != 0 ? QString::number(point.interestPointID()) : QString();
}

// No reply was read: the server may have made the point.
bool unanswered(const NetworkAssistResponse &response)
{
    const std::optional<KRError> error = response.error();
    return error && (error->code() == KRError::kNetworkErrorCode || error->code() == -10001);
}

} // namespace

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
    if (m_step == Step::Lookup || m_step == Step::Point || m_step == Step::Attachments) {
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
        // The copy at the managed path first, then the row naming it, and only then does the
        // original go: a refused row keeps the point as it was, with its file where it was.
        const QString original = file->storedPath();
        const QString copied = file->setWithFileIDAndCopyFileToManagedPath(fileId);
        if (!KDInterestedPointManager::sharedManager().updateInterestPointData(self->m_current)) {
            if (!copied.isEmpty())
                QFile::remove(file->storedPath());
            file->setLocalFilePath(original);
            self->m_fileEngine->cancelAllUploadOperation();
            self->finishCurrent(false, std::nullopt);
            return;
        }
        if (!copied.isEmpty())
            QFile::remove(copied);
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
    const QString key = postKey(*m_current);
    if (m_current->upLoadId() == 0 && !key.isEmpty() && unansweredPointPosts().firstSent(key)) {
        // An earlier post may have made it: the user's list decides before anything is posted.
        m_step = Step::Lookup;
        m_lookupPage = 0;
        requestLookupPage();
        return;
    }
    postCurrentPoint();
}

void InterestPointUploader::requestLookupPage()
{
    PageInfo page;
    page.currPageIndex = ++m_lookupPage;
    page.pageSize = kLookupPageSize;
    m_assist->searchMyInterestPoints(kAllTypes, QString(), page);
}

bool InterestPointUploader::isSamePoint(const InterestPointData &local, const InterestPointData &server)
{
    if (server.upLoadId() <= 0)
        return false;
    // The server keeps six decimals of a degree and whole seconds.
    constexpr double kDegrees = 1.5e-6;
    if (std::abs(server.latitude() - local.latitude()) > kDegrees || std::abs(server.longitude() - local.longitude()) > kDegrees)
        return false;
    const bool timed = local.recordTime().isValid();
    return !timed || (server.recordTime().isValid() && server.recordTime().toSecsSinceEpoch() == local.recordTime().toSecsSinceEpoch());
}

void InterestPointUploader::searchMyInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                                   const NetworkAssistResponse &response)
{
    if (!m_current || m_step != Step::Lookup)
        return;
    if (!response.isSuccess() || !points) {
        // Posting blind might make a second copy; the next run looks again.
        finishCurrent(false, response.error());
        return;
    }
    for (const InterestPointDataPtr &server : *points) {
        if (server && isSamePoint(*m_current, *server)) {
            qCInfo(lcPointUpload) << "an unanswered post of a point had arrived";
            pointCreated(server->upLoadId());
            return;
        }
    }
    if (points->size() >= kLookupPageSize) {
        requestLookupPage();
        return;
    }
    if (m_stopping) {
        finishCurrent(false, KRError::networkError());
        return;
    }
    postCurrentPoint();
}

void InterestPointUploader::postCurrentPoint()
{
    m_step = Step::Point;
    // Kept until a reply is read, so that a lost one is looked for before the next post; not
    // posted when it cannot be kept.
    if (m_current->upLoadId() == 0 && !unansweredPointPosts().sent(postKey(*m_current))) {
        qCWarning(lcPointUpload) << "a point was not posted: its record could not be stored";
        finishCurrent(false, KRError::networkError());
        return;
    }
    m_assist->uploadInterestPointData(m_current);
}

void InterestPointUploader::uploadInterestPointDataReturnId(InterestPointAssistObject &, qint64 serverId,
                                                            const NetworkAssistResponse &response)
{
    if (!m_current || m_step != Step::Point)
        return;
    if (!response.isSuccess()) {
        if (!unanswered(response))
            unansweredPointPosts().answered(postKey(*m_current));
        finishCurrent(false, response.error());
        return;
    }
    pointCreated(serverId);
}

void InterestPointUploader::pointCreated(qint64 serverId)
{
    m_current->setUpLoadId(serverId);
    // Kept at once, so that a later attempt updates this server point instead of adding one.
    // The post stays marked sent until its id is stored: a refused write leaves the mark,
    // and the next run finds the server's copy instead of posting a second one.
    if (!KDInterestedPointManager::sharedManager().updateInterestPointData(m_current)) {
        m_current->setUpLoadId(0);
        finishCurrent(false, std::nullopt);
        return;
    }
    unansweredPointPosts().answered(postKey(*m_current));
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
        uploaded = KDInterestedPointManager::sharedManager().updateInterestPointData(point);
        if (!uploaded)
            point->setIsSynced(false); // the store still holds it unsynced: the next run finishes it
    }
    if (uploaded) {
        reportUploaded(point);
    } else {
        reportFailed(point, error);
    }
    // A delegate may have started a run of its own from its report.
    if (!m_current)
        startNext();
}
