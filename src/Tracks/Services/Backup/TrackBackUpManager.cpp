/*
 * Carries a track from a backup request to a stored server id. A start loads the whole track,
 * uploads pending attachments one after another, writes and zips a KML document on a worker queue,
 * asks whether an earlier post already created the track, and only then posts. Each stage hands
 * its result to the next through a callback, and the final one stores the outcome and lets the
 * queue move on. Callbacks compare a per-track generation number, which starts, pauses and
 * removals renew, so reports from an overtaken backup are dropped. Queue state lives in the track
 * rows; m_running holds only what this process runs.
 */
#include "Tracks/Services/Backup/TrackBackUpManager.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/BackupLogging.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"
#include "Tracks/Services/Backup/TrackExperienceHooks.h"
#include "Tracks/Services/Backup/UploadedTrackLookup.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcTrackBackup, "pendari.tracks.backup")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

// Upper bound for the calls that walk a whole state; rows beyond it would not be touched in that
// pass.
constexpr qint64 kAllRows = 100000;

// Whether a report still belongs to the backup that asked for it.
bool isCurrent(const KorvaTrackInfoPtr &info, quint64 generation)
{
    // A callback keeps the generation it was started under. If it holds 7 and a pause has since
    // moved the track to 8, the comparison fails and the callback must leave the track's state
    // alone.
    return TrackBackupProgress::generation(info) == generation;
}

void setState(const KorvaTrackInfoPtr &info, qint8 state)
{
    // The state changes in memory first, because saveTrack writes whatever the summary holds at
    // that moment.
    TrackBackupProgress::setBackUpStatus(info, state);
    // The state of a running backup: the queue holds it, and after a restart the backup starts
    // again from the stored one, which only costs a lookup.
    std::ignore = TrackBackUpManager::saveTrack(info);
}

QString temporaryFolder()
{
    // The system's temporary folder is only the fallback for when the file manager yields no
    // folder.
    QString folder = QDir::tempPath();
    const QString managed = QFileInfo(LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("kml"))).absolutePath();
    if (!managed.isEmpty())
        folder = managed;
    QDir().mkpath(folder);
    return folder;
}

// What "uptrack" answered: the track id when the server took the file.
std::optional<qint64> acceptedTrackId(const QVariant &response, QString *message)
{
    // Anything but a parsed map, such as plain text from a proxy, counts as a failed upload.
    if (response.typeId() != QMetaType::QVariantMap) {
        *message = QStringLiteral("轨迹文件上传失败");
        return std::nullopt;
    }
    const QVariantMap reply = response.toMap();
    bool ok = false;
    const qint64 code = reply.value(QStringLiteral("errCode")).toLongLong(&ok);
    // A missing or non-numeric errCode leaves ok false, so a reply without a clear zero is refused
    // rather than taken as success.
    if (!ok || code != 0) {
        *message = reply.value(QStringLiteral("errMsg")).toString();
        if (message->isEmpty())
            *message = QStringLiteral("轨迹文件上传失败");
        return std::nullopt;
    }
    // The id may come as a number or as digits; digits keep all 64 bits.
    const QVariant idValue = reply.value(QStringLiteral("trackId"));
    // Stays 0 for a missing id or an unexpected type, and text that is no number also converts to
    // 0, so the check below refuses them all. "123" gives 123; "abc" gives 0.
    qint64 trackId = 0;
    if (idValue.typeId() == QMetaType::QString || idValue.typeId() == QMetaType::LongLong
        || idValue.typeId() == QMetaType::Double)
        trackId = idValue.toLongLong();
    if (trackId <= 0) {
        *message = QStringLiteral("轨迹文件上传失败");
        return std::nullopt;
    }
    return trackId;
}

} // namespace

TrackBackUpManager &TrackBackUpManager::sharedInstance()
{
    return platform::Shared<TrackBackUpManager>::instance();
}

TrackBackUpManager::TrackBackUpManager()
{
    // The handler hops to the main thread, and the manager may be destroyed before the queued call
    // runs; the guarded pointer then reads null and nothing happens.
    QPointer<TrackBackUpManager> self(this);
    NotificationCenter::defaultCenter().addObserver(this, platform::UIApplicationDidBecomeActiveNotification, nullptr,
                                                    [self](const platform::Notification &) {
        Dispatch::runOnMain([self] {
            if (self)
                self->backToActivieHandle();
        });
    });
}

TrackBackUpManager::~TrackBackUpManager()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

qint64 TrackBackUpManager::loggedInUserId()
{
    // 0 stands for nobody logged in; startBackUpTrack refuses to send in that case.
    return NetworkSession::current().currentUserId();
}

// Works in the order copy, store, delete. Until the store has accepted the new path the old file
// is still there, so a failure at any step can return with the mark unchanged.
bool TrackBackUpManager::adoptUploadedFile(const TrackPointDataPtr &mark, const KorvaTrackInfoPtr &info, qint64 fileId)
{
    auto store = TrackDataManager::manager();
    const KorvaFileInfoPtr file = mark && mark->fileInfo() ? KorvaFileInfo::fromArchive(*mark->fileInfo()) : nullptr;
    if (!store || !file || !info || fileId == 0)
        return false;
    const QString old = file->filePath();
    const QString managed = LocalFileManager::pathForFileId(fileId, file->fileType());
    if (old.isEmpty() || managed.isEmpty())
        return false;
    // Compared as absolute paths, since a file that already sits at its managed path must be
    // neither copied nor deleted at the end.
    const bool samePath = QFileInfo(managed).absoluteFilePath() == QFileInfo(old).absoluteFilePath();
    bool copied = false;
    if (!samePath && !QFileInfo::exists(managed)) {
        // Through a side name, so a copy cut short never sits at the managed path.
        QDir().mkpath(QFileInfo(managed).absolutePath());
        const QString partial = managed + QStringLiteral(".part");
        // QFile::copy does not overwrite, so a side file left by an interrupted attempt would make
        // every later copy fail.
        QFile::remove(partial);
        if (!QFile::copy(old, partial) || !QFile::rename(partial, managed)) {
            QFile::remove(partial);
            qCWarning(lcTrackBackup).noquote() << "cannot copy" << old << "to" << managed;
            return false;
        }
        // Remembers that this call made the managed file; a refused store write may then delete
        // it, while a file that was there before is kept.
        copied = true;
    }
    // The file is already at the managed path, so this only takes the id.
    const KorvaFileInfoPtr adopted = file->copy();
    adopted->setWithFileIDAndMoveFileToManagedPath(fileId);
    // Kept so that a refused write can put the mark back exactly as it was, still naming the old
    // local file.
    const auto before = mark->fileInfo();
    mark->setFileInfo(adopted->copyWithLocalPath(managed)->encode());
    if (!store->updatePlaceMark(mark, info)) {
        mark->setFileInfo(before);
        if (copied)
            QFile::remove(managed);
        return false;
    }
    // Last step: from here the stored mark names the managed copy. With equal paths this removal
    // would delete the very file just adopted.
    if (!samePath)
        QFile::remove(old);
    return true;
}

bool TrackBackUpManager::saveTrack(const KorvaTrackInfoPtr &info)
{
    if (!info || info->storeID().isEmpty())
        return false;
    const auto store = TrackDataManager::manager();
    return store && store->saveTrackRecord(info);
}

QList<KorvaTrackInfoPtr> TrackBackUpManager::tracksInState(qint8 state, qint64 limit)
{
    auto store = TrackDataManager::manager();
    if (!store)
        return {};
    // A failed read comes back as an empty list, so callers cannot tell it from a state that holds
    // no tracks.
    return store->trackRecordOfBackUpStatus(state, {0, limit}).value_or(KorvaTrackInfoList());
}

KorvaTrackDataPtr TrackBackUpManager::dataForTrack(const KorvaTrackInfoPtr &info)
{
    auto store = TrackDataManager::manager();
    // A backup replaces the server's copy: only a track read whole goes up.
    KorvaTrackDataPtr data = store ? store->wholeTrackDataForTrack(info) : nullptr;
    if (!data)
        return nullptr;
    // The store may hand out a cached track whose summary is another object of the same row;
    // the backup changes the summary the caller holds.
    if (data->trackInfo() != info)
        data = KorvaTrackData::create(data->trackSegments(), data->placeMarks(), info);
    info->setTrackData(data);
    return data;
}

bool TrackBackUpManager::isRunning(const KorvaTrackInfoPtr &info) const
{
    return info && m_running.contains(TrackBackupProgress::keyFor(info));
}

QString TrackBackUpManager::addTrackBackUpTaskForTrack(const KorvaTrackInfoPtr &info)
{
    // The only refusal reported to the caller. An empty return means the request was taken over to
    // the main thread, not that the backup has started or will succeed.
    if (!info || info->storeID().isEmpty())
        return QStringLiteral("改轨迹不存在本地轨迹列表");
    QPointer<TrackBackUpManager> self(this);
    Dispatch::runOnMain([self, info] {
        if (!self)
            return;
        // Asked for by the user or a list: a track kept only on the device after its cloud
        // copy was deleted may go up again, also by automatic backup after a later edit.
        TrackAssistObject::clearCloudDeletedMark(*info);
        if (self->isRunning(info))
            return; // already under way: adding it again must not send it twice
        // Looks at the stored state as well as at m_running, because a backup started directly
        // through backUpTrackData is marked running in its row but has no key in the set.
        if (!tracksInState(kStateRunning, 1).isEmpty() || !self->m_running.isEmpty()) {
            setState(info, kStateQueued);
            return;
        }
        self->startBackUpTrack(info, info->uploadattAchment());
    });
    return {};
}

void TrackBackUpManager::startBackUpTrack(const KorvaTrackInfoPtr &info, bool attachment)
{
    if (!info)
        return;
    // m_running and the generation checks belong to the main thread, so a call from elsewhere is
    // repeated there and returns before anything has started.
    if (!Dispatch::isMainThread()) {
        QPointer<TrackBackUpManager> self(this);
        Dispatch::runOnMain([self, info, attachment] {
            if (self)
                self->startBackUpTrack(info, attachment);
        });
        return;
    }
    // The request still in flight belongs to an earlier start; its late report is stale.
    TrackBackupProgress::nextGeneration(info);
    // Comes after the new generation: should cancelling make the old request report a failure,
    // that report is already stale and cannot mark the track failed.
    TrackBackupProgress::cancelCurrentUploadOperation(info);
    const qint64 uid = loggedInUserId();
    const KorvaTrackDataPtr data = dataForTrack(info);
    // A creator id of 0 counts as the user's own. For user 7, a track with creator 9 and original
    // creator 7 may go up; with 9 in both fields it is refused.
    const bool othersTrack = info->createrId() != 0 && info->createrId() != uid && info->originCreaterId() != uid;
    if (!data || uid == 0 || othersTrack) {
        // Nothing to send, nobody to send it for, or another user's track: never under this login.
        qCInfo(lcTrackBackup).noquote() << "backup refused for track row" << info->storeID();
        // The state must leave "queued" before the next task is looked up, or the same track would
        // be found again. With nobody logged in, this steps through the queue and marks each track
        // failed in turn.
        setState(info, kStateFailed);
        startNextBackUpTask();
        return;
    }
    const QString key = TrackBackupProgress::keyFor(info);
    // Inserted before the backup starts, because a stage may fail at once and call the completion,
    // which takes the key out again.
    m_running.insert(key);
    QPointer<TrackBackUpManager> self(this);
    // The completion frees the slot and starts the next queued track. It is not called for a
    // backup that was paused or removed; those methods take the key out themselves.
    backUpTrackData(
        data, {},
        [self, key](qint64, const QString &) {
            if (!self)
                return;
            self->m_running.remove(key);
            self->startNextBackUpTask();
        },
        attachment);
}

void TrackBackUpManager::backUpTrack(const KorvaTrackInfoPtr &info, Progress progress, Completion completion, bool attachment)
{
    const KorvaTrackDataPtr data = info ? dataForTrack(info) : nullptr;
    // A refusal here reports id 0 and leaves the track's backup state as it was, unlike
    // startBackUpTrack, which marks it failed.
    if (!data) {
        qCInfo(lcTrackBackup).noquote() << "backup refused: the track could not be read whole, row" << (info ? info->storeID() : QString());
        if (completion)
            completion(0, KRLocalizedString(QStringLiteral("轨迹文件无法读取")));
        return;
    }
    backUpTrackData(data, std::move(progress), std::move(completion), attachment);
}

void TrackBackUpManager::backUpTrackData(const KorvaTrackDataPtr &data, Progress progress, Completion completion,
                                         bool attachment)
{
    // Without data or a summary the call ends silently: the completion is not called, so callers
    // must check first if they wait for it.
    if (!data || !data->trackInfo())
        return;
    const KorvaTrackInfoPtr info = data->trackInfo();
    const quint64 generation = TrackBackupProgress::nextGeneration(info);
    TrackBackupProgress::resetCounts(info);
    // Noted now because postKml puts a new id into the summary before it is stored. It later
    // decides whether that id must be taken back and whether this was the track's first backup.
    const bool hadServerId = info->trackId() > 0;
    // Running before any stage can report, so an at-once failure finds it running.
    setState(info, kStateRunning);

    const ByteProgress combined = [info, generation, progress, attachment](qint64 written, qint64 total) {
        if (!isCurrent(info, generation))
            return;
        // An unknown or zero total counts as no progress, which also avoids a division by zero.
        const float part = total > 0 ? float(written) / float(total) : 0.0f;
        float value = part;
        if (attachment) {
            const float uploaded = float(TrackBackupProgress::uploadedFileCount(info));
            // Every file gets an equal share of the bar whatever its size. With 4 files needed, 1
            // uploaded and the current one half sent, the value is 1/4 + 0.5/4 = 0.375. The
            // minimum of 1 keeps the division valid when nothing was counted.
            const float needed = float(std::max<qint32>(1, TrackBackupProgress::needToUploadFileCount(info)));
            value = uploaded / needed + part * (1.0f / needed);
        }
        value = std::min(value, 1.0f);
        TrackBackupProgress::setUploadProgress(info, value);
        if (progress)
            progress(value);
    };
    // Kept as a callable so it can run at once without attachments or after the last attachment
    // has been recorded. It holds the data and summary, which keeps both alive through the
    // asynchronous stages.
    const auto kmlStage = [data, info, generation, completion, attachment, hadServerId, combined] {
        uploadKmlForTrack(data, combined, [data, info, generation, completion, attachment, hadServerId](qint64 trackId, const QString &error) {
            if (!isCurrent(info, generation))
                return; // a later backup or a removal took over; this report is stale
            // The request is finished, so its handle is dropped; pauseBackUpTaskForTrack reads a
            // remaining handle as an upload in flight.
            TrackBackupProgress::setCurrentUploadOperation(info, nullptr);
            QString failure = error;
            if (failure.isEmpty()) {
                // The server's id and the backed-up state go in one checked write; only once it
                // is stored does the post stop counting as unanswered, so a refused write and a
                // restart look the track up instead of posting it again.
                TrackBackupProgress::setBackUpStatus(info, kStateBackedUp);
                if (saveTrack(info)) {
                    UploadedTrackLookup::postAnswered(info);
                    TrackBackupProgress::setUploadedFileCount(info, TrackBackupProgress::uploadedFileCount(info) + 1);
                    TrackBackupProgress::setUploadProgress(info, 1.0f);
                    // The track is in the cloud again, whoever started this backup.
                    TrackAssistObject::clearCloudDeletedMark(*info);
                    experienceOfUploadTrackWithSourceType(info->sourceType());
                } else {
                    qCWarning(lcTrackBackup) << "the backed-up track's server id was not stored";
                    // Takes back an id the store did not accept, so the summary does not claim a
                    // server copy that its row knows nothing about. An id from an earlier backup
                    // stays.
                    if (!hadServerId)
                        info->setTrackId(0);
                    failure = KRLocalizedString(QStringLiteral("保存失败"));
                }
            }
            if (!failure.isEmpty()) {
                // Reset elsewhere meanwhile (an edit of the track): it stays as it is now.
                if (info->trackBackUpMarkStatus() != kStateNone)
                    setState(info, kStateFailed);
            }
            // On failure the caller gets the id the track already had, 0 if none. For a queued
            // backup this call also starts the next one, which may be under way before the note
            // below is posted.
            if (completion)
                completion(failure.isEmpty() ? trackId : info->trackId(), failure);
            if (attachment && failure.isEmpty() && !hadServerId)
                NotificationCenter::defaultCenter().post(BackUpOneTrackSuccessNote{data}, data.get());
        });
    };
    if (!attachment) {
        kmlStage();
        return;
    }
    // The KML stage waits until no attachment is pending, so the document is written from marks
    // that already carry their server file ids. A single failed attachment ends the backup without
    // a post.
    uploadPendingFilesForTrackData(data, combined, [info, generation, completion, kmlStage](bool success, const QString &message) {
        if (!isCurrent(info, generation))
            return;
        if (success) {
            kmlStage();
            return;
        }
        if (info->trackBackUpMarkStatus() != kStateNone)
            setState(info, kStateFailed);
        if (completion)
            completion(info->trackId(), message);
    });
}

bool TrackBackUpManager::earnsExperience(qint8 sourceType)
{
    // For example, types 0 and 4 earn, while 1 does not.
    return sourceType == kSourceRecorded || sourceType == kSourceImported;
}

void TrackBackUpManager::experienceOfUploadTrackWithSourceType(qint8 sourceType)
{
    // Only the user's own recordings and imports earn; drawn, merged and downloaded tracks do not.
    if (earnsExperience(sourceType))
        TrackExperienceHooks::trackBackedUp();
}

void TrackBackUpManager::uploadPendingFilesForTrackData(const KorvaTrackDataPtr &data, ByteProgress progress,
                                                        StageCompletion completion)
{
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    // The list is asked for afresh on each round and only its first mark is sent. The chain ends
    // when the list is empty, so it depends on an adopted mark no longer counting as pending.
    const TrackPointDataList pending = TrackBackupProgress::unbackedUpFilesPlaceMarks(info);
    if (pending.isEmpty()) {
        if (completion)
            completion(true, QString());
        return;
    }
    const TrackPointDataPtr mark = pending.first();
    const KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(*mark->fileInfo());
    // Read, not renewed: this stage belongs to the backup that called it, and a new number here
    // would make that backup's own callbacks stale.
    const quint64 generation = TrackBackupProgress::generation(info);
    const HttpOperationPtr operation = HttpClientEngine::shareClientEngine().uploadFile(
        file->filePath(), file->fileType(), 0,
        [data, info, mark, file, generation, progress, completion](qint64 fileId) {
            if (!isCurrent(info, generation))
                return;
            TrackBackupProgress::setCurrentUploadOperation(info, nullptr);
            // The uploader reports failure as file id 0.
            if (fileId == 0) {
                if (completion)
                    completion(false, QStringLiteral("标注点附件上传失败"));
                return;
            }
            if (!adoptUploadedFile(mark, info, fileId)) {
                // Sent but not recorded: the mark stays pending and the backup says so.
                if (completion)
                    completion(false, QStringLiteral("标注点附件上传失败"));
                return;
            }
            // Counted before the next round, so the combined progress starts the next file from a
            // full share instead of falling back.
            TrackBackupProgress::setUploadedFileCount(info, TrackBackupProgress::uploadedFileCount(info) + 1);
            uploadPendingFilesForTrackData(data, progress, completion);
        },
        progress);
    if (operation)
        TrackBackupProgress::setCurrentUploadOperation(info, operation);
}

void TrackBackUpManager::uploadKmlForTrack(const KorvaTrackDataPtr &data, ByteProgress progress, Completion completion)
{
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return;
    const quint64 generation = TrackBackupProgress::generation(info);
    // Writing and zipping can take long for a big track, so both leave the main thread; results
    // and generation checks return to it.
    Dispatch::async(platform::QueuePriority::Default, [data, info, generation, progress, completion] {
        // Seconds plus a random number keep two backups in the same second from sharing a file:
        // 1700000000 and 42 give "170000000042.kml".
        const QString kmlPath = QDir(temporaryFolder())
                                    .filePath(QStringLiteral("%1%2.kml")
                                                  .arg(qint32(platform::Clock::now().toSecsSinceEpoch()))
                                                  .arg(QRandomGenerator::global()->bounded(std::numeric_limits<qint32>::max())));
        // One valid end is enough for the track to be written as timed.
        const bool timed = info->startTime().isValid() || info->endTime().isValid();
        QString error;
        const bool written = RouteCreateKml::createKMLFromData(data, kmlPath, true, timed, &error);
        const QString zipPath = written ? LocalFileManager::createZipFileFromKmlAtPath(kmlPath) : QString();
        QFile::remove(kmlPath); // the archive holds its own copy
        const qint64 trackId = info->trackId();
        if (!written || zipPath.isEmpty()) {
            if (!written)
                qCWarning(lcTrackBackup).noquote() << "轨迹备份创建KML文件失败" << error;
            else
                qCWarning(lcTrackBackup).noquote() << "the KML document of a backup could not be zipped";
            Dispatch::runOnMain([completion, trackId] {
                if (completion)
                    completion(trackId, QStringLiteral("创建kml文件失败！！"));
            });
            return;
        }
        Dispatch::runOnMain([info, generation, zipPath, progress, completion] {
            if (!isCurrent(info, generation)) {
                QFile::remove(zipPath); // the backup went away while its file was written
                return;
            }
            // Three outcomes: a known answer with an id means the track exists and is not posted
            // again; known without an id allows the post; an unknown answer fails the backup,
            // since posting blindly could create a duplicate.
            UploadedTrackLookup::find(info, [info, generation, zipPath, progress, completion](const UploadedTrackLookup::Answer &answer) {
                if (!isCurrent(info, generation) || !answer.known || answer.trackId) {
                    QFile::remove(zipPath);
                    // Checked again because the track may have been paused or removed while the
                    // lookup ran. A stale backup only cleans up its archive and reports nothing.
                    if (!isCurrent(info, generation))
                        return;
                    if (answer.trackId) // the earlier post made the track: it is backed up under that id
                        info->setTrackId(*answer.trackId);
                    if (completion)
                        completion(info->trackId(), answer.trackId ? QString() : QStringLiteral("轨迹文件上传失败"));
                    return;
                }
                postKml(info, generation, zipPath, progress, completion);
            });
        });
    });
}

void TrackBackUpManager::postKml(const KorvaTrackInfoPtr &info, quint64 generation, const QString &zipPath,
                                 ByteProgress progress, Completion completion)
{
    QFile zip(zipPath);
    const QByteArray bytes = zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
    zip.close();
    // Covers an archive that could not be opened as well as one without content.
    if (bytes.isEmpty()) {
        QFile::remove(zipPath);
        if (completion)
            completion(info->trackId(), QStringLiteral("创建kml文件失败！！"));
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("cmdVer"), QStringLiteral("2"));
    // 0 until the server has given the track an id; otherwise it names the copy to be replaced.
    parameters.insert(QStringLiteral("trackId"), info->trackId());

    HttpResponseSerializer serializer;
    serializer.acceptableContentTypes = {QStringLiteral("text/plain"), QStringLiteral("text/html"),
                                         QStringLiteral("text/json")};
    // Made for this request, so the address follows the environment of the moment.
    auto *manager = new HQHTTPRequestOperationManager(QUrl(ServerEnvironment::baseUrl()), 1, serializer);
    HttpClientEngine::applyUploadClocks(*manager);
    qCInfo(lcTrackBackup) << "Start to load zipped kml file";
    // Recorded before the request leaves. If the process dies before the answer, the next backup
    // finds the mark and looks the track up first; if the mark cannot be recorded, nothing is
    // sent.
    if (!UploadedTrackLookup::postSent(info)) {
        delete manager;
        QFile::remove(zipPath);
        if (completion)
            completion(info->trackId(), QStringLiteral("轨迹文件上传失败"));
        return;
    }
    const QString rowId = info->storeID();
    const HttpOperationPtr operation = manager->POST(
        QStringLiteral("uptrack"), parameters, bytes, QStringLiteral("Filedata"), QFileInfo(zipPath).fileName(),
        QStringLiteral("application/octet-stream"),
        [manager, info, zipPath, completion, rowId](HQHTTPRequestOperation &, const QVariant &response) {
            // Deferred because this callback runs from the manager's own request; deleting it here
            // directly would destroy an object still in use.
            manager->deleteLater();
            QFile::remove(zipPath);
            // A refusal the server gave settles the post; a cut or unreadable answer does not,
            // and an accepted one settles once its id is stored.
            QString message;
            const std::optional<qint64> trackId = acceptedTrackId(response, &message);
            if (!trackId && response.typeId() == QMetaType::QVariantMap)
                UploadedTrackLookup::postAnswered(info);
            if (!trackId) {
                qCInfo(lcTrackBackup).noquote() << "Failed upload kml file for track row" << rowId;
                if (completion)
                    completion(info->trackId(), message);
                return;
            }
            // An id the track already had is kept. A new one is only in memory here; the
            // completion in backUpTrackData stores it.
            if (info->trackId() == 0)
                info->setTrackId(*trackId);
            qCInfo(lcTrackBackup).noquote() << "track kml file upload succeed with id" << *trackId;
            if (completion)
                completion(*trackId, QString());
        },
        [manager, info, zipPath, completion, rowId](HQHTTPRequestOperation &, const QString &) {
            // No answer arrived, so the server may or may not have taken the file. The post is
            // left marked as unanswered, which makes the next backup look the track up before
            // posting.
            manager->deleteLater();
            QFile::remove(zipPath);
            qCInfo(lcTrackBackup).noquote() << "Failed upload kml file for track row" << rowId;
            if (completion)
                completion(info->trackId(), QStringLiteral("轨迹文件上传失败"));
        });
    if (!operation) {
        manager->deleteLater();
        return;
    }
    operation->setUploadProgressBlock(progress);
    if (isCurrent(info, generation))
        TrackBackupProgress::setCurrentUploadOperation(info, operation);
}

void TrackBackUpManager::startNextBackUpTask()
{
    const KorvaTrackInfoList queued = tracksInState(kStateQueued, 5);
    // startBackUpTrack moves the track out of the queued state, to running or failed, so the next
    // call finds a different one.
    if (!queued.isEmpty())
        startBackUpTrack(queued.first(), queued.first()->uploadattAchment());
}

void TrackBackUpManager::removeBackUpTaskForTrack(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    // Renewed before the cancel below, so the cancelled request's failure report is ignored and
    // cannot turn the cleared state into "failed".
    TrackBackupProgress::nextGeneration(info);
    m_running.remove(TrackBackupProgress::keyFor(info));
    setState(info, kStateNone);
    TrackBackupProgress::cancelCurrentUploadOperation(info);
    startNextBackUpTask();
}

void TrackBackUpManager::pauseBackUpTaskForTrack(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    // Taken before the key and the operation are dropped, as both would then look as if nothing
    // had been running.
    const bool inFlight = TrackBackupProgress::currentUploadOperation(info) != nullptr || isRunning(info);
    // A track marked running by an earlier run is still paused although nothing is in flight here;
    // a queued, failed or backed-up one is left as it is.
    if (!inFlight && info->trackBackUpMarkStatus() != kStateRunning)
        return;
    TrackBackupProgress::nextGeneration(info);
    m_running.remove(TrackBackupProgress::keyFor(info));
    TrackBackupProgress::cancelCurrentUploadOperation(info);
    setState(info, kStatePaused);
    // Only a backup that was really running here frees the slot for another.
    if (inFlight)
        startNextBackUpTask();
}

void TrackBackUpManager::stopAllBackUpTasks()
{
    if (!Dispatch::isMainThread()) {
        QPointer<TrackBackUpManager> self(this);
        Dispatch::runOnMain([self] {
            if (self)
                self->stopAllBackUpTasks();
        });
        return;
    }
    // Every unfinished state goes back to "not backed up"; backed-up tracks are not touched. Each
    // list is fetched before its rows change, so moving tracks out of a state skips none of those
    // listed.
    for (qint8 state : {kStateRunning, kStateQueued, kStateFailed, kStatePaused}) {
        for (const KorvaTrackInfoPtr &info : tracksInState(state, kAllRows)) {
            TrackBackupProgress::nextGeneration(info);
            TrackBackupProgress::cancelCurrentUploadOperation(info);
            setState(info, kStateNone);
        }
    }
    // The stopped backups' completions are now stale and will not remove their keys, so the set is
    // emptied here. No next task is started.
    m_running.clear();
}

void TrackBackUpManager::pauseAllBackUpTasks()
{
    // Failed tracks keep their state, unlike in stopAllBackUpTasks, so they can still be told
    // apart from paused ones.
    for (qint8 state : {kStateRunning, kStateQueued}) {
        for (const KorvaTrackInfoPtr &info : tracksInState(state, kAllRows)) {
            TrackBackupProgress::nextGeneration(info);
            TrackBackupProgress::cancelCurrentUploadOperation(info);
            setState(info, kStatePaused);
        }
    }
    m_running.clear();
}

void TrackBackUpManager::resumUnfinishedTasks()
{
    if (!Dispatch::isMainThread()) {
        QPointer<TrackBackUpManager> self(this);
        Dispatch::runOnMain([self] {
            if (self)
                self->resumUnfinishedTasks();
        });
        return;
    }
    bool anyRunning = !m_running.isEmpty();
    for (const KorvaTrackInfoPtr &info : tracksInState(kStateRunning, kAllRows)) {
        // Set even when the start below is refused: startBackUpTrack has then already gone on to
        // the next queued track, and starting one here as well would run two.
        anyRunning = true;
        if (!isRunning(info))
            startBackUpTrack(info, info->uploadattAchment()); // left running by an earlier run
    }
    if (anyRunning)
        return;
    const KorvaTrackInfoList queued = tracksInState(kStateQueued, 1);
    if (!queued.isEmpty())
        startBackUpTrack(queued.first(), queued.first()->uploadattAchment());
}

void TrackBackUpManager::backToActivieHandle()
{
    // Runs each time the app becomes active; backups already running in this process are skipped,
    // so repeated activation does not restart them.
    resumUnfinishedTasks();
}
