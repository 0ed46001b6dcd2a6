/*
 * Fetches cloud points in two steps, records first and then files, and tells the delegate how each
 * one ended. downloadPoints answers at once for points already stored and sends one detail request
 * for the rest. The answer handler stores the returned points and starts their files, and
 * fileEnded closes each file. The keys of m_tasks are the count of what a point still waits for: a
 * point is finished when its last label goes, so a label must be entered before its download
 * starts and removed exactly once.
 */
#include "Points/Services/Download/InterestPointDownloader.h"

#include "Core/Network/NSParameterHelper.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Core/Files/LocalFileManager.h"

#include <QFileInfo>

InterestPointDownloader::InterestPointDownloader()
    : m_assist(std::make_unique<InterestPointAssistObject>(this)), m_session(std::make_unique<HttpClientEngine>())
{
}

InterestPointDownloader::~InterestPointDownloader()
{
    // The map is emptied before cancelling, so a completion that cancel() might raise finds no
    // label in fileEnded and returns without reporting.
    const auto tasks = m_tasks;
    m_tasks.clear();
    for (const auto &task : tasks)
        if (task)
            task->cancel();
}

InterestPointDownloaderDelegate *InterestPointDownloader::delegateObject() const
{
    // A delegate that was destroyed, or that does not implement the interface, gives null here,
    // and the report is dropped.
    return dynamic_cast<InterestPointDownloaderDelegate *>(m_delegate.data());
}

void InterestPointDownloader::reportFinished(const InterestPointDataPtr &point)
{
    if (auto *delegate = delegateObject())
        delegate->interestPointDownloadingFinished(*this, point);
}

void InterestPointDownloader::reportFailed(const InterestPointDataPtr &point)
{
    if (auto *delegate = delegateObject())
        delegate->interestPointDownloadingFailed(*this, point);
}

QString InterestPointDownloader::labelFor(qint64 serverId, qint64 fileId, int fileType, int spec)
{
    return QStringLiteral("%1-%2-%3-%4").arg(serverId).arg(fileId).arg(fileType).arg(spec);
}

QStringList InterestPointDownloader::fileTaskOfPointId(qint64 serverId) const
{
    // The dash belongs to the prefix: without it point 12 would also claim the labels of point
    // 123, such as "123-7-0-47".
    const QString prefix = QString::number(serverId) + QLatin1Char('-');
    QStringList labels;
    for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
        if (it.key().startsWith(prefix))
            labels.append(it.key());
    return labels;
}

void InterestPointDownloader::downloadPoints(const InterestPointList &points)
{
    // Points the store does not have yet. Stored ones are reported inside the loop, before this
    // method returns, and with the store's object rather than the listed one.
    InterestPointList aside;
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    for (const InterestPointDataPtr &point : points) {
        if (!point)
            continue;
        // Id 0 would match any point never uploaded; a cloud point always has an id.
        const InterestPointDataPtr stored =
            point->upLoadId() != 0 ? store.getInterestPointWithRemoteId(point->upLoadId()) : nullptr;
        if (stored)
            reportFinished(stored);
        else
            aside.append(point);
    }
    if (aside.isEmpty())
        return;
    // Kept for the answer handler, which compares it with what the server returned. Clearing the
    // failures lets a point that failed in an earlier run be reported again.
    m_requested = aside;
    m_failed.clear();
    QList<qint64> ids;
    for (const InterestPointDataPtr &point : aside)
        ids.append(point->upLoadId());
    m_assist->getInterestPointDetailWithIds(ids);
}

void InterestPointDownloader::getInterestPointDetailWithIdsFinished(InterestPointAssistObject &,
                                                                    const std::optional<InterestPointList> &points,
                                                                    const NetworkAssistResponse &response)
{
    // A copy, because a delegate called from the loops below may start another download and
    // replace m_requested.
    const InterestPointList requested = m_requested;
    if (!response.isSuccess() || !points) {
        for (const InterestPointDataPtr &point : requested)
            reportFailed(point);
        return;
    }
    // Set before the points are added, so that they reach the store already marked as synced.
    for (const InterestPointDataPtr &point : *points)
        point->setIsSynced(true);
    const auto store = KDInterestedPointManager::manager();
    if (!store || !store->addInterestPoints(*points)) {
        // Nothing was stored: no point is reported downloaded and no file is fetched for it.
        for (const InterestPointDataPtr &point : requested)
            reportFailed(point);
        return;
    }

    // The listed objects are brought in line with the stored ones: each takes the synced flag and
    // the local id of the returned point with the same server id.
    for (const InterestPointDataPtr &asked : requested) {
        InterestPointDataPtr match;
        for (const InterestPointDataPtr &point : *points)
            if (point->upLoadId() == asked->upLoadId())
                match = point;
        if (!match) {
            reportFailed(asked); // the server did not return it
            continue;
        }
        asked->setIsSynced(true);
        asked->setInterestPointID(match->interestPointID());
    }
    // The files belong to the returned points, so later reports carry those objects and not the
    // listed ones.
    for (const InterestPointDataPtr &point : *points)
        downloadFilesOf(point);
}

void InterestPointDownloader::downloadFilesOf(const InterestPointDataPtr &point)
{
    QList<QPair<KorvaFileInfoPtr, int>> files;
    for (const KorvaFileInfoPtr &photo : point->pictures())
        files.append({photo, kPhotoSpec});
    if (point->voiceFileInfo())
        files.append({point->voiceFileInfo(), 0});
    if (point->vedioFileInfo())
        files.append({point->vedioFileInfo(), 0});
    // Without attachments no fileEnded call will follow, so the point is reported here.
    if (files.isEmpty()) {
        reportFinished(point);
        return;
    }
    // All labels first, so that an early end never sees the point as done.
    for (const auto &[file, spec] : files) {
        // A null task still counts as pending, since fileTaskOfPointId looks only at the keys.
        const QString label = labelFor(point->upLoadId(), file->fileID(), file->fileType(), spec);
        m_tasks.insert(label, nullptr);
    }
    for (const auto &[file, spec] : files)
        downloadFile(point, file, spec);
}

void InterestPointDownloader::downloadFile(const InterestPointDataPtr &point, const KorvaFileInfoPtr &file, int spec)
{
    const QString label = labelFor(point->upLoadId(), file->fileID(), file->fileType(), spec);
    // A reduced picture has a path of its own: it must never take the full-size file's place.
    const QString path = LocalFileManager::pathForFile(file->fileID(), file->fileType(), spec);
    // With no place to write to, the file ends as a failure by the normal route, which also drops
    // the point's other labels.
    if (path.isEmpty()) {
        fileEnded(point, label, file, path, false);
        return;
    }
    // The completion may run after this object is gone; the guarded pointer then turns it into
    // nothing.
    QPointer<InterestPointDownloader> self(this);
    HttpClientEngine::TaskPtr task = m_session->downloadFileFromUrl(
        NSParameterHelper::urlForFileID(file->fileID(), spec), path, {},
        [self, point, label, file, path](bool success) {
            if (self)
                self->fileEnded(point, label, file, path, success);
        },
        DownloadCap::fileOfType(file->fileType()));
    // The completion may already have run inside the call above. Putting the label back then would
    // leave the point waiting for a file that has ended.
    if (m_tasks.contains(label))
        m_tasks[label] = task;
}

void InterestPointDownloader::fileEnded(const InterestPointDataPtr &point, const QString &label,
                                        const KorvaFileInfoPtr &file, const QString &path, bool success)
{
    if (!m_tasks.contains(label))
        return; // cancelled with its point
    // Removed before the checks below, so that the pending labels are those of the other files
    // only.
    m_tasks.remove(label);
    // A reported success counts only if the file is really on disk.
    if (success && QFileInfo(path).isFile()) {
        bool stored = true;
        if (path != LocalFileManager::pathForFileId(file->fileID(), file->fileType())) {
            // The point finds its reduced picture through the record's own path.
            const auto before = point->pictureFileInfoArray();
            // The record is replaced in a copy of the list, matched by pointer, so the other
            // photos keep their records.
            QList<KorvaFileInfoPtr> photos = point->pictures();
            for (KorvaFileInfoPtr &photo : photos)
                if (photo == file)
                    photo = file->copyWithLocalPath(path);
            point->setPictureFileInfoArray(photos);
            // If the store refuses the new path, the old list is put back and the file is treated
            // as failed.
            stored = KDInterestedPointManager::sharedManager().updateInterestPointData(point);
            if (!stored)
                point->setPictureFileInfoArray(before);
        }
        if (stored) {
            // With three files, the first two endings still find labels and stay silent; the third
            // finds none and reports.
            if (fileTaskOfPointId(point->upLoadId()).isEmpty() && !m_failed.contains(point->upLoadId()))
                reportFinished(point);
            return;
        }
    }
    // One failed file fails the whole point. Each label is taken out before its task is cancelled,
    // so the cancelled task's completion stops at the check at the top. The loop runs over a
    // separate list of labels, which makes changing the map here possible.
    for (const QString &other : fileTaskOfPointId(point->upLoadId())) {
        const HttpClientEngine::TaskPtr task = m_tasks.take(other);
        if (task)
            task->cancel();
    }
    // Keeps a point to one failure report, however many of its files fail.
    if (!m_failed.contains(point->upLoadId())) {
        m_failed.insert(point->upLoadId());
        reportFailed(point);
    }
}
