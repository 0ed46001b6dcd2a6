/*
 * Holds the backup state of tracks in one process-wide registry and tells observers when it
 * changes. State is found by a string key made from the track and is read or written under the
 * registry's mutex. Counts and progress are worked out from the track's marks on first read and
 * then cached, so resetCounts has to come before a fresh count. The setters that report a change
 * call notify with the mutex released, and notify runs the observers on the caller's thread.
 */
#include "Tracks/Services/Backup/TrackBackupProgress.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Platform/Foundation/Shared.h"

#include <QHash>
#include <QMap>

#include <mutex>
#include <optional>

namespace {

struct Entry
{
    // An empty optional means not worked out yet, which differs from a stored 0: the getters
    // return a stored 0 as it is but go to the marks for an empty one.
    std::optional<float> progress;
    std::optional<qint32> uploaded;
    std::optional<qint32> needed;
    HttpOperationPtr operation;
    quint64 generation = 0;
};

struct ObserverEntry
{
    QString key;
    TrackBackupProgress::Observer observer;
};

struct Registry
{
    std::recursive_mutex mutex;
    QHash<QString, Entry> entries;
    // Tokens only grow, so the map's order is the order of registration, and notify calls the
    // observers in that order.
    QMap<quint64, ObserverEntry> observers;
    // Starts at 1 because addObserver returns 0 when it registers nothing.
    quint64 nextToken = 1;
};

Registry &registry()
{
    return platform::Shared<Registry>::instance();
}

bool hasServerFile(const TrackPointDataPtr &mark)
{
    const std::optional<QVariantMap> archive = mark ? mark->fileInfo() : std::nullopt;
    const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
    // An id of 0 means the server has no copy. hasLocalOnlyFile tests the same id the other way
    // round, so a mark can count as uploaded or as still to upload, not as both.
    return file && file->fileID() != 0;
}

bool hasLocalOnlyFile(const TrackPointDataPtr &mark)
{
    const std::optional<QVariantMap> archive = mark ? mark->fileInfo() : std::nullopt;
    const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
    return file && file->fileID() == 0 && !file->localExistFilePath().isEmpty();
}

TrackPointDataList marksOf(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return {};
    const KorvaTrackDataPtr data = info->trackData();
    return data ? data->placeMarks() : TrackPointDataList();
}

} // namespace

QString TrackBackupProgress::keyFor(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return {};
    if (!info->storeID().isEmpty())
        return info->storeID();
    // Without a store id the object's address is the key, so two summary objects of the same
    // unsaved track have separate state.
    return QStringLiteral("object:%1").arg(quintptr(info.get()), 0, 16);
}

float TrackBackupProgress::uploadProgress(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return 0;
    const qint8 state = info->trackBackUpMarkStatus();
    if (state == 2)
        return 1.0f;
    if (state == 0 || state == 3)
        return 0;
    {
        std::lock_guard lock(registry().mutex);
        const Entry entry = registry().entries.value(keyFor(info));
        if (entry.progress)
            return *entry.progress;
    }
    const qint32 needed = needToUploadFileCount(info);
    const float progress = needed > 0 ? float(uploadedFileCount(info)) / float(needed) : 0.0f;
    std::lock_guard lock(registry().mutex);
    // The share is cached here, so later changes of the counts do not show until setUploadProgress
    // or resetCounts replaces it.
    registry().entries[keyFor(info)].progress = progress;
    return progress;
}

void TrackBackupProgress::setUploadProgress(const KorvaTrackInfoPtr &info, float progress)
{
    if (!info)
        return;
    {
        std::lock_guard lock(registry().mutex);
        registry().entries[keyFor(info)].progress = progress;
    }
    notify(info, kUploadProgressKey);
}

HttpOperationPtr TrackBackupProgress::currentUploadOperation(const KorvaTrackInfoPtr &info)
{
    std::lock_guard lock(registry().mutex);
    return info ? registry().entries.value(keyFor(info)).operation : nullptr;
}

void TrackBackupProgress::setCurrentUploadOperation(const KorvaTrackInfoPtr &info, const HttpOperationPtr &operation)
{
    if (!info)
        return;
    std::lock_guard lock(registry().mutex);
    registry().entries[keyFor(info)].operation = operation;
}

void TrackBackupProgress::cancelCurrentUploadOperation(const KorvaTrackInfoPtr &info)
{
    HttpOperationPtr operation;
    {
        std::lock_guard lock(registry().mutex);
        // The contains test keeps the subscript below from creating an empty entry for a track
        // that has none.
        if (!info || !registry().entries.contains(keyFor(info)))
            return;
        // The operation is taken out under the lock and cancelled after it is released, so
        // whatever cancel sets off can use the registry without waiting on this thread.
        operation = std::exchange(registry().entries[keyFor(info)].operation, nullptr);
    }
    if (operation)
        operation->cancel();
}

qint32 TrackBackupProgress::uploadedFileCount(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return 0;
    {
        std::lock_guard lock(registry().mutex);
        const Entry entry = registry().entries.value(keyFor(info));
        if (entry.uploaded)
            return *entry.uploaded;
    }
    const qint32 count = qint32(backedUpFilesPlaceMarks(info).size());
    std::lock_guard lock(registry().mutex);
    Entry &entry = registry().entries[keyFor(info)];
    // The marks were counted without the lock, so another thread may have stored a count
    // meanwhile; that one wins over ours.
    if (!entry.uploaded)
        entry.uploaded = count;
    return *entry.uploaded;
}

void TrackBackupProgress::setUploadedFileCount(const KorvaTrackInfoPtr &info, qint32 count)
{
    if (!info)
        return;
    std::lock_guard lock(registry().mutex);
    registry().entries[keyFor(info)].uploaded = count;
}

qint32 TrackBackupProgress::needToUploadFileCount(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return 0;
    {
        std::lock_guard lock(registry().mutex);
        const Entry entry = registry().entries.value(keyFor(info));
        if (entry.needed)
            return *entry.needed;
    }
    // With 6 marks still local and 3 on the server this gives 6 + 3 + 1 = 10, and a first progress
    // read returns 3 / 10 = 0.3. The extra 1 also keeps the sum above zero for a track without
    // attachments.
    const qint32 count = qint32(unbackedUpFilesPlaceMarks(info).size()) + uploadedFileCount(info) + 1;
    std::lock_guard lock(registry().mutex);
    Entry &entry = registry().entries[keyFor(info)];
    if (!entry.needed)
        entry.needed = count;
    return *entry.needed;
}

void TrackBackupProgress::resetCounts(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    std::lock_guard lock(registry().mutex);
    Entry &entry = registry().entries[keyFor(info)];
    // The generation and the operation stay. Restarting the generation would let a late report of
    // an earlier backup match a new one.
    entry.uploaded.reset();
    entry.needed.reset();
    entry.progress.reset();
}

TrackPointDataList TrackBackupProgress::unbackedUpFilesPlaceMarks(const KorvaTrackInfoPtr &info)
{
    TrackPointDataList marks;
    for (const TrackPointDataPtr &mark : marksOf(info))
        if (hasLocalOnlyFile(mark))
            marks.append(mark);
    return marks;
}

TrackPointDataList TrackBackupProgress::backedUpFilesPlaceMarks(const KorvaTrackInfoPtr &info)
{
    TrackPointDataList marks;
    for (const TrackPointDataPtr &mark : marksOf(info))
        if (hasServerFile(mark))
            marks.append(mark);
    return marks;
}

void TrackBackupProgress::setBackUpStatus(const KorvaTrackInfoPtr &info, qint8 status)
{
    if (!info)
        return;
    // The status is set before notify because observers read it back from the summary they are
    // handed.
    info->setTrackBackUpMarkStatus(status);
    notify(info, kTrackBackUpMarkStatusKey);
}

quint64 TrackBackupProgress::addObserver(const KorvaTrackInfoPtr &info, Observer observer)
{
    if (!info || !observer)
        return 0;
    std::lock_guard lock(registry().mutex);
    const quint64 token = registry().nextToken++;
    // The key is fixed at registration; notify compares it with the key the changed track has at
    // that moment.
    registry().observers.insert(token, {keyFor(info), std::move(observer)});
    return token;
}

void TrackBackupProgress::removeObserver(quint64 token)
{
    std::lock_guard lock(registry().mutex);
    // An unknown token, 0 included, changes nothing. A notify that has already copied its
    // observers can still call this one once more.
    registry().observers.remove(token);
}

quint64 TrackBackupProgress::nextGeneration(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return 0;
    std::lock_guard lock(registry().mutex);
    // Incremented before it is returned, so the first backup gets 1 and 0 stands for no backup
    // started.
    return ++registry().entries[keyFor(info)].generation;
}

quint64 TrackBackupProgress::generation(const KorvaTrackInfoPtr &info)
{
    std::lock_guard lock(registry().mutex);
    return info ? registry().entries.value(keyFor(info)).generation : 0;
}

void TrackBackupProgress::notify(const KorvaTrackInfoPtr &info, const QString &changed)
{
    QList<Observer> observers;
    {
        std::lock_guard lock(registry().mutex);
        const QString key = keyFor(info);
        for (const ObserverEntry &entry : std::as_const(registry().observers))
            if (entry.key == key)
                observers.append(entry.observer);
    }
    // Outside the lock: an observer may read the state or end its own observation.
    for (const Observer &observer : observers)
        observer(info, changed);
}
