// The point and mark files of stored tracks, and the cache of loaded track data.

#include "Tracks/Services/Store/TrackDataManager.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

// Keeps each track's points and marks in two files named after the row's fileName, and keeps
// loaded copies in a shared cache under three kinds: segments, marks and the whole track. Calls by
// summary or row resolve to a file name and then use the calls by name, which write the file first
// and update the cache only on success. Mark lists in the cache are changed in place, while
// segment lists are replaced. Removing marks or tracks also removes attachment files, but only
// those that nothing else names.
Q_DECLARE_LOGGING_CATEGORY(lcTrackStore)

using platform::ManagedObjectPtr;
using platform::ObjectId;
using platform::Predicate;

namespace {

// Names handed out by this process; a name is never given twice, even before its files exist.
struct FileNameRegistry
{
    // Guards the set below; generateFileName holds it from the test of a name until the name is
    // entered.
    QMutex mutex;
    QSet<QString> given;
};

TrackDataCache &cache() { return TrackDataCache::shared(); }

// Gives null both when nothing is cached and when the cached value is of another type, so callers
// need only one test.
template <class T>
T cachedAs(const QString &fileName, qint32 kind)
{
    const TrackDataCache::Value value = cache().lookup(kind, fileName);
    if (const T *held = std::get_if<T>(&value))
        return *held;
    return nullptr;
}

// A mark whose file info has neither a server id nor a stored path counts as having no attachment,
// since nothing could identify the file.
std::optional<FileReferenceRegistry::File> attachmentOf(const TrackPointDataPtr &mark)
{
    const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
    if (!file || (file->fileId == 0 && file->storedPath.isEmpty()))
        return std::nullopt;
    return FileReferenceRegistry::File{file->fileId, file->fileType, file->storedPath};
}

// The marks' attachments that no record names any more; leaving counts the marks among them
// whose rows are still stored but about to go.
void removeAttachments(const TrackPointDataList &marks, bool stillStored)
{
    QList<FileReferenceRegistry::File> files;
    QList<qint64> leaving;
    QList<QString> paths;
    for (const TrackPointDataPtr &mark : marks) {
        const std::optional<FileReferenceRegistry::File> file = attachmentOf(mark);
        if (!file)
            continue;
        const auto same = std::find_if(files.cbegin(), files.cend(),
                                       [&](const FileReferenceRegistry::File &f) { return FileReferenceRegistry::sameFile(f, *file); });
        // Marks that share a file raise its count instead of adding an entry. Three marks naming
        // one file give a single entry with leaving at 3.
        if (same != files.cend()) {
            ++leaving[same - files.cbegin()];
            continue;
        }
        files.append(*file);
        leaving.append(1);
        paths.append(TrackDataManager::attachmentPathResolver()(*mark->fileInfo()));
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Another track, a point, a message or another store may still show the file.
        if (!stillStored) {
            // A copy that stays is only a leftover: nothing names it any more.
            std::ignore = FileReferenceRegistry::removeIfUnnamed(files.at(i));
            continue;
        }
        // The leaving count is passed on so that the marks about to go do not keep their own file
        // alive.
        if (FileReferenceRegistry::isReferenced(files.at(i), leaving.at(i)))
            continue;
        if (!paths.at(i).isEmpty() && QFile::exists(paths.at(i)))
            QFile::remove(paths.at(i));
    }
}

// The same object wins over an equal one, so when two marks compare equal the one the caller holds
// is found. A mark loaded separately is still matched by comparison; -1 means no match.
qsizetype indexOfMark(const TrackPointDataList &marks, const TrackPointDataPtr &mark)
{
    const qsizetype same = marks.indexOf(mark);
    if (same >= 0)
        return same;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i] && marks[i]->isTheSameToPoint(mark.get()))
            return i;
    }
    return -1;
}

} // namespace

// Returns a reference to the one resolver, so assigning to the result replaces it for later calls
// in the whole process.
std::function<QString(const QVariantMap &)> &TrackDataManager::attachmentPathResolver()
{
    // The local copy that exists: the file's own path (a file that lives only on the device has
    // no other), else the managed path of its server id.
    static std::function<QString(const QVariantMap &)> resolver = [](const QVariantMap &fileInfo) {
        const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(fileInfo);
        return file ? file->localExistFilePath() : QString();
    };
    return resolver;
}

// Counts marks, not tracks: two marks in one track and one in another give 3. A nullopt means the
// count is unknown and must not be taken as zero, because a file could then be removed while a
// mark still names it.
std::optional<qint64> TrackDataManager::marksNamingFile(const FileReferenceRegistry::File &wanted)
{
    const auto store = manager();
    auto request = store && store->isStoreAvailable() ? store->fetchRequest() : std::nullopt;
    if (!request)
        return std::nullopt;
    QString error;
    const auto rows = store->context()->executeFetchRequest(*request, &error);
    if (!rows) {
        qCWarning(lcTrackStore).noquote() << "the marks' files are kept: the tracks could not be read:" << error;
        return std::nullopt;
    }
    qint64 count = 0;
    for (const ManagedObjectPtr &row : *rows) {
        const QString name = DBTrackInfo(row).fileName();
        if (name.isEmpty())
            continue;
        // The cached list is preferred because it is the one saves update. Lists read from disk
        // here are not put in the cache, so a scan over the tracks does not fill it.
        TrackMarkListPtr marks = cachedAs<TrackMarkListPtr>(name, TrackDataCache::PlaceMarks);
        if (!marks) {
            const QString path = placeMarksCachePathForTrackFileName(name);
            std::optional<TrackPointDataList> read = trackfiles::readPlaceMarks(path);
            // A missing marks file simply means no marks, but one that exists and cannot be read
            // stops the count, since it might name the wanted file.
            if (!read && QFile::exists(path)) {
                qCWarning(lcTrackStore).noquote() << "the marks' files are kept: the marks of" << name << "could not be read";
                return std::nullopt;
            }
            marks = std::make_shared<TrackPointDataList>(read.value_or(TrackPointDataList()));
        }
        for (const TrackPointDataPtr &mark : *marks) {
            const std::optional<FileReferenceRegistry::File> file = attachmentOf(mark);
            if (file && FileReferenceRegistry::sameFile(wanted, *file))
                ++count;
        }
    }
    return count;
}

// ---- names and paths

QString TrackDataManager::generateFileName()
{
    FileNameRegistry &registry = platform::Shared<FileNameRegistry>::instance();
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    QMutexLocker lock(&registry.mutex);
    for (;;) {
        const qint64 millis = reference.msecsTo(platform::Clock::now());
        QRandomGenerator *random = QRandomGenerator::global();
        const qint32 first = qint32(random->bounded(std::numeric_limits<qint32>::max()));
        const qint32 second = qint32(random->bounded(std::numeric_limits<qint32>::max())) % 1000;
        const QString name = QStringLiteral("track%1%2%3").arg(millis).arg(first).arg(second);
        // The digits run together, so different numbers can spell one name: test it.
        if (registry.given.contains(name) || QFile::exists(pointsCachePathForTrackFileName(name))
            || QFile::exists(placeMarksCachePathForTrackFileName(name)))
            continue;
        registry.given.insert(name);
        return name;
    }
}

QString TrackDataManager::localPathForTrackWithFileName(const QString &fileName)
{
    return trackfiles::pathForFileNameWithOutExtention(fileName);
}

QString TrackDataManager::pathForFileNameWithOutExtention(const QString &fileName)
{
    return trackfiles::pathForFileNameWithOutExtention(fileName);
}

QString TrackDataManager::pointsCachePathForTrackFileName(const QString &fileName)
{
    return trackfiles::pointsCachePathForTrackFileName(fileName);
}

QString TrackDataManager::placeMarksCachePathForTrackFileName(const QString &fileName)
{
    return trackfiles::placeMarksCachePathForTrackFileName(fileName);
}

// The result is empty for an id that does not parse, a store without a context, a row that is gone
// or a row not yet named. Callers treat these cases alike.
QString TrackDataManager::fileNameForTrackOfStoreID(const QString &storeId)
{
    const ObjectId id = ObjectId::fromUriRepresentation(storeId);
    if (id.isNull() || !context())
        return {};
    const ManagedObjectPtr row = context()->existingObjectWithID(id);
    return row ? DBTrackInfo(row).fileName() : QString();
}

// Does nothing for a row that already has a name, as a new one would cut it off from its files.
// The name is read under the lock, so two callers do not each assign one.
bool TrackDataManager::nameFilesOfRow(const ManagedObjectPtr &row)
{
    auto lock = lockStore();
    DBTrackInfo db(row);
    if (!db.fileName().isEmpty())
        return true;
    QString name;
    do {
        name = generateFileName();
    } while (recordCountWithPredicate(Predicate::equal(QStringLiteral("fileName"), name)) > 0);
    db.setFileName(name);
    return saveOrForget();
}

// ---- cache

void TrackDataManager::cacheData(const TrackDataCache::Value &value, qint32 kind, const QString &fileName)
{
    cache().store(kind, fileName, value);
}

TrackDataCache::Value TrackDataManager::cachedDataForFileName(const QString &fileName, qint32 kind)
{
    return cache().lookup(kind, fileName);
}

void TrackDataManager::clearCacheForFileName(const QString &fileName, qint32 kind)
{
    cache().remove(kind, fileName);
}

void TrackDataManager::clearUnNessesaryTrackCachedData()
{
    cache().evictUnshared();
}

// ---- by file name

TrackSegmentListPtr TrackDataManager::trackSegsForTrackOfFileNamed(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    if (TrackSegmentListPtr cached = cachedAs<TrackSegmentListPtr>(fileName, TrackDataCache::Segments))
        return cached;
    std::optional<TrackSegmentList> read = trackfiles::readSegments(pointsCachePathForTrackFileName(fileName));
    if (!read)
        return nullptr;
    TrackSegmentListPtr segments = std::make_shared<const TrackSegmentList>(std::move(*read));
    cache().store(TrackDataCache::Segments, fileName, segments);
    return segments;
}

// Null only for an empty name. An unreadable file gives a fresh empty list outside the cache, so
// callers with a name may dereference the result; those that must tell unreadable from empty use
// readablePlaceMarksForTrackOfFileNamed.
TrackMarkListPtr TrackDataManager::placeMarksForTrackOfFileNamed(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    if (TrackMarkListPtr marks = readablePlaceMarksForTrackOfFileNamed(fileName))
        return marks;
    return std::make_shared<TrackPointDataList>();
}

TrackMarkListPtr TrackDataManager::readablePlaceMarksForTrackOfFileNamed(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    if (TrackMarkListPtr cached = cachedAs<TrackMarkListPtr>(fileName, TrackDataCache::PlaceMarks))
        return cached;
    const QString path = placeMarksCachePathForTrackFileName(fileName);
    std::optional<TrackPointDataList> read = trackfiles::readPlaceMarks(path);
    // A file that is there but unreadable is not remembered as empty: a later write of this
    // list would replace the marks it still holds.
    if (!read && QFile::exists(path))
        return nullptr;
    // Reached with nothing read only when the file does not exist; the track then has no marks,
    // and that empty list is cached.
    auto marks = std::make_shared<TrackPointDataList>(read.value_or(TrackPointDataList()));
    cache().store(TrackDataCache::PlaceMarks, fileName, marks);
    return marks;
}

bool TrackDataManager::saveCoordinatesDataForFileNamed(const TrackSegmentList &segments, const QString &fileName,
                                                       QString *error)
{
    if (fileName.isEmpty())
        return false;
    QString why;
    if (!trackfiles::writeSegments(segments, pointsCachePathForTrackFileName(fileName), &why)) {
        // The file keeps its previous points, and so does the cache.
        qCWarning(lcTrackStore).noquote() << "points of" << fileName << "not saved:" << why;
        if (error)
            *error = why;
        return false;
    }
    // A new list replaces the cached one, so code still holding the old segments keeps seeing the
    // old points, unlike with marks.
    cache().store(TrackDataCache::Segments, fileName, std::make_shared<const TrackSegmentList>(segments));
    return true;
}

bool TrackDataManager::savePlaceMarksForFileNamed(const TrackPointDataList &marks, const QString &fileName, QString *error)
{
    if (fileName.isEmpty())
        return false;
    QString why;
    if (!trackfiles::writePlaceMarks(marks, placeMarksCachePathForTrackFileName(fileName), &why)) {
        qCWarning(lcTrackStore).noquote() << "mark points of" << fileName << "not saved:" << why;
        if (error)
            *error = why;
        return false;
    }
    // The cached list is changed in place: its holders see what the file now holds.
    if (TrackMarkListPtr cached = cachedAs<TrackMarkListPtr>(fileName, TrackDataCache::PlaceMarks))
        *cached = marks;
    else
        cache().store(TrackDataCache::PlaceMarks, fileName, std::make_shared<TrackPointDataList>(marks));
    return true;
}

// Returns the list as it stands afterwards, unchanged if the mark was not in it, or null if the
// name is empty or the write failed.
TrackMarkListPtr TrackDataManager::deletePlaceMarkForFileNamed(const TrackPointDataPtr &mark, const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    TrackMarkListPtr marks = placeMarksForTrackOfFileNamed(fileName);
    const qsizetype index = indexOfMark(*marks, mark);
    if (index < 0)
        return marks;
    // Changed on a copy so that a failed write leaves the shared list intact. On success the save
    // assigns the copy into the cached list, which is the very object returned below.
    TrackPointDataList changed = *marks;
    changed.removeAt(index);
    if (!savePlaceMarksForFileNamed(changed, fileName))
        return nullptr;
    return marks;
}

// Set rowStillStored when the row is yet to be deleted: its marks are then discounted when looking
// for other users of an attachment.
void TrackDataManager::deleteTrackDataWithFileName(const QString &fileName, bool rowStillStored)
{
    if (fileName.isEmpty())
        return;
    // The marks have to be read before their file is removed, since they are the only place here
    // that tells which attachments the track had.
    if (TrackMarkListPtr marks = placeMarksForTrackOfFileNamed(fileName))
        removeAttachments(*marks, rowStillStored);
    QFile::remove(placeMarksCachePathForTrackFileName(fileName));
    QFile::remove(pointsCachePathForTrackFileName(fileName));
    cache().remove(TrackDataCache::PlaceMarks, fileName);
    cache().remove(TrackDataCache::Segments, fileName);
    cache().remove(TrackDataCache::WholeTrack, fileName);
}

// ---- by row and by summary

bool TrackDataManager::saveCoordinatesData(const TrackSegmentList &segments, const ManagedObjectPtr &row)
{
    if (!row || !nameFilesOfRow(row))
        return false;
    const QString name = DBTrackInfo(row).fileName();
    if (!saveCoordinatesDataForFileNamed(segments, name))
        return false;
    // A cached whole track would go on serving the old points, so it is pointed at the list just
    // stored.
    if (KorvaTrackDataPtr whole = cachedAs<KorvaTrackDataPtr>(name, TrackDataCache::WholeTrack))
        whole->setTrackSegments(cachedAs<TrackSegmentListPtr>(name, TrackDataCache::Segments));
    return true;
}

bool TrackDataManager::saveCoordinatesData(const TrackSegmentList &segments, const KorvaTrackInfoPtr &info)
{
    if (!info)
        return false;
    // An empty list is refused for a record marked as a track, so its stored points cannot be
    // wiped this way. Records without that mark may have none.
    if (segments.isEmpty() && (info->storeMark() & KorvaTrackInfo::StoreMarkTrack))
        return false;
    const ObjectId id = ObjectId::fromUriRepresentation(info->storeID());
    if (id.isNull())
        return false;
    return saveCoordinatesData(segments, DBDataForTrack(info, false));
}

bool TrackDataManager::savePlaceMarks(const TrackPointDataList &marks, const ManagedObjectPtr &row)
{
    if (!row)
        return false;
    DBTrackInfo db(row);
    if (db.fileName().isEmpty()) {
        auto lock = lockStore();
        // The count is set before the row is named so that the one save inside nameFilesOfRow
        // stores both. That call takes the store lock again, so the lock has to be re-entrant.
        row->setValue(QStringLiteral("markPointCount"), qint64(marks.size()));
        if (!nameFilesOfRow(row))
            return false;
    }
    const QString name = db.fileName();
    if (!savePlaceMarksForFileNamed(marks, name))
        return false;
    if (KorvaTrackDataPtr whole = cachedAs<KorvaTrackDataPtr>(name, TrackDataCache::WholeTrack))
        whole->setPlaceMarks(cachedAs<TrackMarkListPtr>(name, TrackDataCache::PlaceMarks));
    return true;
}

bool TrackDataManager::savePlaceMarks(const TrackPointDataList &marks, const KorvaTrackInfoPtr &info)
{
    if (!info)
        return false;
    const bool saved = savePlaceMarks(marks, DBDataForTrack(info, false));
    // The summary and the marks' link to it change only after a successful save, so a failure
    // leaves them as they were.
    if (saved) {
        info->setMarkPointCount(quint64(marks.size()));
        for (const TrackPointDataPtr &mark : marks)
            mark->setTrackInfo(info);
    }
    return saved;
}

// The returned row and filesWritten answer different questions. For an existing record a row can
// come back with filesWritten false, meaning the summary was stored but a file was not; a null row
// means no record was saved.
ManagedObjectPtr TrackDataManager::interSaveTrackData(const KorvaTrackDataPtr &data, bool *filesWritten)
{
    if (filesWritten)
        *filesWritten = false;
    if (!data)
        return nullptr;
    const KorvaTrackInfoPtr info = data->trackInfo();
    if (data->trackSegments().isEmpty() && (info->storeMark() & KorvaTrackInfo::StoreMarkTrack))
        return nullptr;
    const TrackPointDataList marks = data->placeMarks();
    // Set before either save path so that the stored row carries the right count.
    info->setMarkPointCount(quint64(marks.size()));
    if (info->storeID().isEmpty())
        return saveNewTrackData(data, filesWritten);
    const ManagedObjectPtr row = saveTrackRecord(info);
    if (!row)
        return nullptr;
    const QString previousName = DBTrackInfo(row).fileName();
    // Dropped before the files are written: if only one of the two writes succeeds, no cached
    // object may pass for the whole track.
    if (!previousName.isEmpty())
        cache().remove(TrackDataCache::WholeTrack, previousName);
    // Both files are attempted even if the first fails, so marks can be saved when points cannot.
    const bool pointsSaved = saveCoordinatesData(data->trackSegments(), row);
    for (const TrackPointDataPtr &mark : marks)
        mark->setTrackInfo(info);
    const bool marksSaved = savePlaceMarks(marks, row);
    const QString name = DBTrackInfo(row).fileName();
    if (pointsSaved && marksSaved) {
        // The whole track shares the lists the cache holds, so one eviction frees all three.
        data->setTrackSegments(cachedAs<TrackSegmentListPtr>(name, TrackDataCache::Segments));
        data->setPlaceMarks(cachedAs<TrackMarkListPtr>(name, TrackDataCache::PlaceMarks));
        cache().store(TrackDataCache::WholeTrack, name, data);
    } else {
        qCWarning(lcTrackStore).noquote() << "the files of" << info->trackName() << "were not saved";
    }
    if (filesWritten)
        *filesWritten = pointsSaved && marksSaved;
    return row;
}

// A new record: its files first, under a name of its own, then the row that names them, so
// that a failed write leaves neither a row nor a file behind.
ManagedObjectPtr TrackDataManager::saveNewTrackData(const KorvaTrackDataPtr &data, bool *filesWritten)
{
    const KorvaTrackInfoPtr info = data->trackInfo();
    const TrackPointDataList marks = data->placeMarks();
    QString name;
    {
        // The lock covers only the choice of a name. It stays reserved afterwards because
        // generateFileName remembers it, so the files can be written without the lock.
        auto lock = lockStore();
        do {
            name = generateFileName();
        } while (recordCountWithPredicate(Predicate::equal(QStringLiteral("fileName"), name)) > 0);
    }
    for (const TrackPointDataPtr &mark : marks)
        mark->setTrackInfo(info);
    // Clears the cache too, because a points write that succeeded before the marks write failed
    // has already cached its segments.
    const auto dropFiles = [&name] {
        QFile::remove(placeMarksCachePathForTrackFileName(name));
        QFile::remove(pointsCachePathForTrackFileName(name));
        cache().remove(TrackDataCache::PlaceMarks, name);
        cache().remove(TrackDataCache::Segments, name);
    };
    if (!saveCoordinatesDataForFileNamed(data->trackSegments(), name) || !savePlaceMarksForFileNamed(marks, name)) {
        qCWarning(lcTrackStore).noquote() << "the files of" << info->trackName() << "were not saved; no record is kept";
        dropFiles();
        return nullptr;
    }
    const ManagedObjectPtr row = saveTrackRecord(info, name);
    if (!row) {
        dropFiles();
        return nullptr;
    }
    data->setTrackSegments(cachedAs<TrackSegmentListPtr>(name, TrackDataCache::Segments));
    data->setPlaceMarks(cachedAs<TrackMarkListPtr>(name, TrackDataCache::PlaceMarks));
    cache().store(TrackDataCache::WholeTrack, name, data);
    if (filesWritten)
        *filesWritten = true;
    return row;
}

bool TrackDataManager::saveTrackData(const KorvaTrackDataPtr &data)
{
    bool written = false;
    // True only if the row and both files were saved.
    return interSaveTrackData(data, &written) && written;
}

KorvaTrackDataPtr TrackDataManager::trackDataForTrack(const KorvaTrackInfoPtr &info)
{
    return readTrackData(info, nullptr);
}

// The strict form of trackDataForTrack: where that one hands out whatever part could be read, this
// one gives null. It suits callers that would take missing points or marks for a track without
// them.
KorvaTrackDataPtr TrackDataManager::wholeTrackDataForTrack(const KorvaTrackInfoPtr &info)
{
    bool whole = false;
    KorvaTrackDataPtr data = readTrackData(info, &whole);
    if (data && !whole) {
        qCWarning(lcTrackStore).noquote() << "the files of" << info->trackName() << "cannot be read whole";
        return nullptr;
    }
    return data;
}

// Tries the cached whole track, then the two files separately. If the marks are unreadable but the
// points are fine, the result has points only and whole stays false; a marks file that does not
// exist counts as an empty list, so whole becomes true. With neither part readable the result is
// null.
KorvaTrackDataPtr TrackDataManager::readTrackData(const KorvaTrackInfoPtr &info, bool *whole)
{
    if (whole)
        *whole = false;
    if (!info || info->storeID().isEmpty())
        return nullptr;
    const QString name = fileNameForTrackOfStoreID(info->storeID());
    if (name.isEmpty())
        return nullptr;
    if (KorvaTrackDataPtr cached = cachedAs<KorvaTrackDataPtr>(name, TrackDataCache::WholeTrack)) {
        if (whole)
            *whole = true;
        return cached;
    }
    const TrackMarkListPtr marks = readablePlaceMarksForTrackOfFileNamed(name);
    if (marks) {
        for (const TrackPointDataPtr &mark : *marks)
            mark->setTrackInfo(info);
    }
    const TrackSegmentListPtr segments = trackSegsForTrackOfFileNamed(name);
    KorvaTrackDataPtr data;
    if (marks || segments) {
        data = KorvaTrackData::create({}, std::nullopt, info);
        data->setTrackSegments(segments);
        if (marks)
            data->setPlaceMarks(marks);
    }
    // Only a whole reading stands for the track: a part would be handed out as all of it.
    if (marks && segments) {
        cache().store(TrackDataCache::WholeTrack, name, data);
        if (whole)
            *whole = true;
    }
    return data;
}

TrackSegmentListPtr TrackDataManager::coordinatesDataForTrack(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return nullptr;
    return trackSegsForTrackOfFileNamed(fileNameForTrackOfStoreID(info->storeID()));
}

// Links each mark to the given summary, which replaces any summary set on the shared marks before.
TrackMarkListPtr TrackDataManager::placeMarksForTrack(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return nullptr;
    const TrackMarkListPtr marks = placeMarksForTrackOfFileNamed(fileNameForTrackOfStoreID(info->storeID()));
    if (marks) {
        for (const TrackPointDataPtr &mark : *marks)
            mark->setTrackInfo(info);
    }
    return marks;
}

bool TrackDataManager::addPlaceMarks(const TrackPointDataList &marks, const KorvaTrackInfoPtr &info)
{
    if (!info)
        return false;
    const TrackMarkListPtr stored = placeMarksForTrack(info);
    // Numbering goes on from the last stored mark, not from the highest number. If the last one is
    // 7, two unnumbered marks get 8 and 9; with no stored marks the first gets 2. Marks that
    // already have a number keep it.
    qint64 counter = stored && !stored->isEmpty() ? stored->last()->pointNum() : 1;
    QList<TrackPointDataPtr> numbered;
    for (const TrackPointDataPtr &mark : marks) {
        if (mark && mark->pointNum() == 0) {
            mark->setPointNum(++counter);
            numbered.append(mark);
        }
    }
    // Appended to a copy: the cached list changes only once the file holds the new marks.
    TrackPointDataList all = stored ? *stored : TrackPointDataList();
    all.append(marks);
    if (savePlaceMarks(all, info))
        return true;
    // Only the marks numbered by this call go back to 0, so a retry numbers them afresh.
    for (const TrackPointDataPtr &mark : std::as_const(numbered))
        mark->setPointNum(0);
    return false;
}

// Commits in a fixed order: marks file, row, shared summaries, attachment. Each step waits for the
// one before, so a failure leaves something that can still be put back. The attachment comes last
// because its removal cannot be undone.
bool TrackDataManager::deletePlaceMark(const TrackPointDataPtr &mark, const KorvaTrackInfoPtr &info,
                                       const std::function<void(KorvaTrackInfo &summary)> &summaryChange)
{
    if (!mark || !info || info->storeID().isEmpty())
        return false;
    auto lock = lockStore();
    const ManagedObjectPtr row = DBDataForTrack(info, false);
    const QString name = row ? DBTrackInfo(row).fileName() : QString();
    if (name.isEmpty())
        return false;
    const TrackMarkListPtr before = placeMarksForTrackOfFileNamed(name);
    const qsizetype index = indexOfMark(*before, mark);
    if (index < 0)
        return true; // not stored: nothing names it here
    // A real copy is needed: the save below changes the cached list in place, and before points to
    // that list, so it could not serve to restore the mark.
    const TrackPointDataList kept = *before;
    TrackPointDataList left = kept;
    const TrackPointDataPtr stored = left.takeAt(index);
    if (!savePlaceMarksForFileNamed(left, name))
        return false;
    if (summaryChange) {
        // The change is tried on a copy, so the summaries shown elsewhere stay untouched if the
        // row cannot be saved. The mark count is set after the callback and therefore overrides
        // whatever it put there.
        const KorvaTrackInfoPtr changed = info->copy();
        summaryChange(*changed);
        changed->setMarkPointCount(quint64(left.size()));
        DBTrackInfo(row).setTrackInfo(*changed);
    } else {
        row->setValue(QStringLiteral("markPointCount"), qint64(left.size()));
    }
    if (!saveOrForget()) {
        // The row still counts the mark: the file takes it back, so both say it is there.
        if (!savePlaceMarksForFileNamed(kept, name))
            qCWarning(lcTrackStore).noquote() << "the marks of" << name << "no longer match the row's count";
        return false;
    }
    // The row's cached summary and the caller's may be one object or two. If the first is already
    // info, the loop stops, so a change such as subtracting a distance is not applied twice.
    for (const KorvaTrackInfoPtr &summary : {cachedObjectForManagedObject<KorvaTrackInfo>(row), info}) {
        if (!summary)
            continue;
        if (summaryChange)
            summaryChange(*summary);
        summary->setMarkPointCount(quint64(left.size()));
        if (summary == info)
            break;
    }
    // Only now does nothing of this track name the attachment.
    removeAttachments({stored}, false);
    return true;
}

// A caller may have edited the stored object itself, in which case writing the list is enough. A
// separate but equal object takes the place of the stored one; a mark with no match is not added.
bool TrackDataManager::updatePlaceMark(const TrackPointDataPtr &mark, const KorvaTrackInfoPtr &info)
{
    if (!mark || !info)
        return false;
    const QString name = fileNameForTrackOfStoreID(info->storeID());
    if (name.isEmpty())
        return false;
    TrackPointDataList marks = *placeMarksForTrackOfFileNamed(name);
    if (!marks.contains(mark)) {
        const qsizetype index = indexOfMark(marks, mark);
        if (index >= 0)
            marks[index] = mark;
    }
    return savePlaceMarksForFileNamed(marks, name);
}
