// The recording's files: the append-only points file, the marks archive, drafts, reading
// back, and the track data made from the recording.
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Model/TrackGeodesy.h"
#include "Tracks/Services/Recording/RecordingSportLink.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <limits>
#include <utility>

#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcRecording)

using platform::UserDefaults;

namespace {
const QString kPointsFileName = QStringLiteral("trackRecordingData.points");
const QString kMarksFileName = QStringLiteral("trackRecordingData.marks");
const QString kLegacyFileName = QStringLiteral("recordingFileName");
const QString kTrackStoreId = QStringLiteral("kTrackRecordingTrackStoreId");
const QString kCurrentStatisticDayKey = QStringLiteral("currentStatisticDay");
const QString kFragmentId = QStringLiteral("fragmentId");
// The point counts of a continued track's segments, whose points open the recording.
const QString kContinuedSegments = QStringLiteral("kTrackRecordingContinuedSegments");

// The recorded points as segments: a continued track keeps its own segments, and what was
// recorded after them goes on its last one. Counts that do not fit the file are not used.
TrackSegmentList recordedSegments(const QByteArray &points, const QList<qint64> &counts)
{
    const qint64 total = points.size() / TrackPointRecord::kSize;
    qint64 sum = 0;
    for (const qint64 count : counts)
        sum += count > 0 ? count : total + 1;
    if (counts.size() < 2 || sum > total)
        return {TrackSegment(points)};
    TrackSegmentList segments;
    qint64 at = 0;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const qint64 length = i + 1 < counts.size() ? counts.at(i) : total - at;
        segments.append(TrackSegment(points.mid(at * TrackPointRecord::kSize, length * TrackPointRecord::kSize)));
        at += length;
    }
    return segments;
}
constexpr int kMaxDraftSuffix = 199;

// Drafts whose marks could not be read, as they stood then: the file registry asks on every
// removal, and an unchanged file is neither read nor reported again.
class UnreadableDrafts
{
public:
    using Stamp = std::pair<QDateTime, qint64>;
    bool isKnown(const QString &path, const Stamp &stamp)
    {
        QMutexLocker locker(&m_lock);
        const auto found = m_files.constFind(path);
        return found != m_files.cend() && found.value() == stamp;
    }
    // True the first time this file is met unreadable.
    bool remember(const QString &path, const Stamp &stamp)
    {
        QMutexLocker locker(&m_lock);
        const bool first = !m_files.contains(path);
        m_files.insert(path, stamp);
        return first;
    }
    void forget(const QString &path)
    {
        QMutexLocker locker(&m_lock);
        m_files.remove(path);
    }

private:
    QMutex m_lock;
    QHash<QString, Stamp> m_files;
};

UnreadableDrafts &unreadableDrafts()
{
    static UnreadableDrafts drafts;
    return drafts;
}

UserDefaults &standard()
{
    return UserDefaults::standardUserDefaults();
}

// When the points file was made: its birth time where the file system keeps one, else the
// time of its first record, else its last change.
QDateTime creationDateOfPointsFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.birthTime().isValid())
        return info.birthTime();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray first = file.read(TrackPointRecord::kSize);
        if (first.size() == TrackPointRecord::kSize) {
            const TrackPointRecord r = TrackPointRecord::fromBytes(first.constData());
            if (r.hasTime())
                return QDateTime::fromMSecsSinceEpoch(qint64(r.time * 1000.0), Qt::UTC);
        }
    }
    return info.lastModified();
}
} // namespace

QString TrackRecordingManager::recordingsFolder()
{
    const QString folder = gRecordingDirectory();
    QDir().mkpath(folder);
    return folder;
}

QString TrackRecordingManager::trackPointsFilePath()
{
    return QDir(recordingsFolder()).filePath(kPointsFileName);
}

QString TrackRecordingManager::placeMarkFilePath()
{
    return QDir(recordingsFolder()).filePath(kMarksFileName);
}

QFile *TrackRecordingManager::readHandler()
{
    if (!m_readHandler) {
        auto file = std::make_unique<QFile>(trackPointsFilePath());
        if (!file->open(QIODevice::ReadOnly))
            return nullptr;
        m_readHandler = std::move(file);
    }
    return m_readHandler.get();
}

bool TrackRecordingManager::prepareForRecordDataFile()
{
    // Files of an earlier recording that could not become a draft stay where they are: a new
    // recording appended to them would mix the two.
    if (!clearRecordData())
        return false;
    QMutexLocker lock(&m_writeLock);
    prepareForWriteData();
    return true;
}

// Called with the write lock held.
void TrackRecordingManager::prepareForWriteData()
{
    const QString path = trackPointsFilePath();
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: every record reaches the kernel at once, so killing the process loses none.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qCCritical(lcRecording).noquote() << "cannot open" << path << file->errorString();
        return;
    }
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A process killed in the middle of a write leaves part of a record: appending after it
    // would shift every later record, so the file is cut back to whole records first.
    const qint64 size = file->size();
    if (size % TrackPointRecord::kSize != 0)
        file->resize(size - size % TrackPointRecord::kSize);
    m_writeHandler = std::move(file);
}

// Called with the write lock held.
bool TrackRecordingManager::savePoint(const TrackPointRecord &record)
{
    if (!m_writeHandler)
        prepareForWriteData();
    if (!m_writeHandler) {
        handleWriteFailure(QStringLiteral("the points file cannot be opened"));
        return false;
    }
    char bytes[TrackPointRecord::kSize];
    record.toBytes(bytes);
    const qint64 written = m_writeHandler->write(bytes, TrackPointRecord::kSize);
    if (written != TrackPointRecord::kSize) {
        const QString reason = m_writeHandler->errorString();
        // Take back a partial record so the file stays a sequence of whole records.
        const qint64 size = m_writeHandler->size();
        if (size > 0 && size % TrackPointRecord::kSize != 0)
            m_writeHandler->resize(size - size % TrackPointRecord::kSize);
        m_writeHandler.reset();
        handleWriteFailure(reason);
        return false;
    }
    m_writeFailed = false;
    if (m_writeCounter >= kSyncEveryWrites) {
        m_syncDue = true;
        m_writeCounter = 0;
    }
    ++m_writeCounter;
    return true;
}

// Called with the write lock held, after the records of one batch: a burst of fixes that
// crosses several sync points is forced to disk once, with all of its records.
void TrackRecordingManager::syncPointsIfDue()
{
    if (!m_syncDue || !m_writeHandler)
        return;
    m_syncDue = false;
    ::fsync(m_writeHandler->handle());
    ++m_syncedWrites;
}

quint64 TrackRecordingManager::recordedPointsCount()
{
    QFile *file = readHandler();
    if (!file)
        return 0;
    return quint64(file->size()) / TrackPointRecord::kSize;
}

std::optional<QByteArray> TrackRecordingManager::recordedPointsDataInRange(quint64 location, quint64 length)
{
    QFile *file = readHandler();
    if (!file)
        return std::nullopt;
    const quint64 total = quint64(file->size()) / TrackPointRecord::kSize;
    if (location >= total)
        return std::nullopt;
    const quint64 count = std::min(length, total - location);
    if (!file->seek(qint64(location) * TrackPointRecord::kSize))
        return std::nullopt;
    QByteArray data = file->read(qint64(count) * TrackPointRecord::kSize);
    data.truncate(data.size() - data.size() % TrackPointRecord::kSize);
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

std::optional<QList<platform::Location>> TrackRecordingManager::recordedLocationsInRange(quint64 location, quint64 length)
{
    const std::optional<QByteArray> data = recordedPointsDataInRange(location, length);
    if (!data)
        return std::nullopt;
    QList<platform::Location> locations;
    const qsizetype count = data->size() / TrackPointRecord::kSize;
    locations.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        locations.append(locationFromPointData(TrackPointRecord::fromBytes(data->constData() + i * TrackPointRecord::kSize)));
    return locations;
}

QByteArray TrackRecordingManager::recordedPointsDataFromDate(const QDateTime &from, const QDateTime &to) const
{
    // Its own handle: the divider may ask from any thread.
    QFile file(trackPointsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    all.truncate(all.size() - all.size() % TrackPointRecord::kSize);
    const double a = double(from.toMSecsSinceEpoch()) / 1000.0;
    const double b = double(to.toMSecsSinceEpoch()) / 1000.0;
    const qsizetype count = all.size() / TrackPointRecord::kSize;
    auto timeAt = [&](qsizetype i) { return TrackPointRecord::fromBytes(all.constData() + i * TrackPointRecord::kSize).time; };
    qsizetype first = -1;
    for (qsizetype i = 0; i < count && first < 0; ++i) {
        if (timeAt(i) >= a)
            first = i;
    }
    qsizetype last = -1;
    for (qsizetype i = count - 1; i >= 0 && last < 0; --i) {
        if (timeAt(i) <= b)
            last = i;
    }
    if (first < 0 || last < first)
        return {};
    return all.mid(first * TrackPointRecord::kSize, (last - first + 1) * TrackPointRecord::kSize);
}

bool TrackRecordingManager::clearRecordData()
{
    m_nextMilestoneDistance = 0;
    {
        QMutexLocker lock(&m_writeLock);
        m_readHandler.reset();
        m_writeHandler.reset();
        m_writeFailed = false;
    }
    m_placeMarks.reset();
    // Files that could not become a draft are still the unfinished recording: what resumes it at
    // the next launch (its figures, the continued track, the days already divided) stays with them.
    if (!renameRecordingFilesToDraft())
        return false;
    resetStatistics();
    // A continued track is no longer being recorded once its recording ends, saved or not.
    if (const QString uri = recordingTrackStoreId(); !uri.isEmpty()) {
        if (auto store = TrackDataManager::manager()) {
            if (KorvaTrackInfoPtr stored = store->trackFromURIRepresentation(uri)) {
                if (stored->isRecording()) {
                    stored->setIsRecording(false);
                    if (!store->saveTrackRecord(stored)) // only a flag: the track itself is as stored
                        qCWarning(lcRecording) << "a continued track is still flagged as being recorded";
                }
            }
        }
    }
    standard().removeObjectForKey(kTrackStoreId);
    standard().removeObjectForKey(kContinuedSegments);
    clearDivideRecordData();
    standard().removeObjectForKey(kCurrentStatisticDayKey);
    standard().synchronize();
    m_currentStatisticDay.reset();
    return true;
}

void TrackRecordingManager::discardHandedOverData()
{
    {
        QMutexLocker lock(&m_writeLock);
        m_readHandler.reset();
        m_writeHandler.reset();
        m_writeFailed = false;
    }
    m_placeMarks.reset();
    resetStatistics();
    QFile::remove(trackPointsFilePath());
    QFile::remove(placeMarkFilePath());
}

std::optional<qint64> TrackRecordingManager::recordingsNamingFile(const FileReferenceRegistry::File &wanted)
{
    const QDir folder(gRecordingDirectory()); // only looked at: a missing folder names nothing
    qint64 count = 0;
    for (const QFileInfo &entry : folder.entryInfoList({QStringLiteral("*.marks")}, QDir::Files)) {
        const QString path = entry.absoluteFilePath();
        // The running recording keeps a marks file it cannot read and may read it again later.
        // A draft's unreadable marks never come into its track, so they name no file.
        const bool running = entry.fileName() == kMarksFileName;
        const UnreadableDrafts::Stamp stamp{entry.lastModified(), entry.size()};
        if (!running && unreadableDrafts().isKnown(path, stamp))
            continue;
        const std::optional<TrackPointDataList> marks = trackfiles::readPlaceMarks(path);
        if (!marks) {
            if (running) {
                qCWarning(lcRecording) << "the marks' files are kept: the recording's marks could not be read";
                return std::nullopt;
            }
            if (QFileInfo::exists(path) && unreadableDrafts().remember(path, stamp))
                qCWarning(lcRecording).noquote() << "the marks of draft" << entry.fileName()
                                                 << "cannot be read; they name no file";
            continue;
        }
        unreadableDrafts().forget(path);
        for (const TrackPointDataPtr &mark : *marks) {
            const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
            if (file && (file->fileId != 0 || !file->storedPath.isEmpty())
                && FileReferenceRegistry::sameFile(wanted, {file->fileId, file->fileType, file->storedPath}))
                ++count;
        }
    }
    return count;
}

bool TrackRecordingManager::renameRecordingFilesToDraft()
{
    const QString points = trackPointsFilePath();
    const QString marks = placeMarkFilePath();
    const QDateTime created = creationDateOfPointsFile(points);
    if (created.isValid()) {
        const QDir folder(recordingsFolder());
        const QString date = created.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        QString stamp = date;
        auto taken = [&](const QString &s) {
            return QFileInfo::exists(folder.filePath(s + QStringLiteral(".points")))
                   || QFileInfo::exists(folder.filePath(s + QStringLiteral(".marks")));
        };
        for (int n = 1; taken(stamp) && n <= kMaxDraftSuffix; ++n)
            stamp = QStringLiteral("%1(%2)").arg(date).arg(n);
        const QString draftPoints = folder.filePath(stamp + QStringLiteral(".points"));
        const QString draftMarks = folder.filePath(stamp + QStringLiteral(".marks"));
        // The marks go first and come back when the points cannot follow: the points file is
        // what makes a recording, so marks never stay behind without it.
        const bool hasMarks = QFileInfo::exists(marks);
        if (hasMarks && !QFile::rename(marks, draftMarks)) {
            qCWarning(lcRecording) << "the recording's files could not become a draft; they are kept";
            return false;
        }
        if (!QFile::rename(points, draftPoints)) {
            if (hasMarks && !QFile::rename(draftMarks, marks))
                qCWarning(lcRecording) << "the recording's marks stay in its draft only";
            qCWarning(lcRecording) << "the recording's files could not become a draft; they are kept";
            return false;
        }
        return true;
    }
    // No points file: nothing was recorded, and marks alone belong to no recording.
    QFile::remove(points);
    QFile::remove(marks);
    return true;
}

void TrackRecordingManager::upgradeOldVersionData()
{
    const QString name = standard().stringForKey(kLegacyFileName);
    if (name.isEmpty())
        return;
    const QDir folder(recordingsFolder());
    // Only a plain name in the recordings folder: the key must not move files from elsewhere.
    if (!name.contains(QLatin1Char('/')) && name != QLatin1String("..") && name != QLatin1String(".")) {
        QFile::rename(folder.filePath(name + QStringLiteral(".points")), trackPointsFilePath());
        QFile::rename(folder.filePath(name + QStringLiteral(".marks")), placeMarkFilePath());
    }
    standard().removeObjectForKey(kLegacyFileName);
    standard().synchronize();
}

bool TrackRecordingManager::loadPlaceMarks()
{
    if (m_placeMarks)
        return true;
    std::optional<TrackPointDataList> marks = trackfiles::readPlaceMarks(placeMarkFilePath());
    if (!marks)
        return false;
    m_placeMarks = std::move(marks);
    return true;
}

bool TrackRecordingManager::storePlaceMarks()
{
    QString error;
    if (trackfiles::writePlaceMarks(m_placeMarks.value_or(TrackPointDataList()), placeMarkFilePath(), &error))
        return true;
    handleWriteFailure(error);
    return false;
}

void TrackRecordingManager::applyCreator(const KorvaTrackInfoPtr &info)
{
    if (info->originCreaterId() == 0 && info->createrId() != 0) {
        info->setOriginCreaterId(info->createrId());
        info->setOriginCreaterName(info->createrName());
    }
    if (!TrackRecordingLinks::installed(links().loggedInUser, "loggedInUser"))
        return;
    if (const std::optional<RecordingUser> user = links().loggedInUser()) {
        info->setCreaterId(user->uid);
        info->setCreaterName(user->nickName);
    }
}

KorvaTrackDataPtr TrackRecordingManager::generateTrackData()
{
    const std::optional<QByteArray> points = recordedPointsDataInRange(0, std::numeric_limits<qint64>::max());
    if (!points)
        return nullptr;
    KorvaTrackInfoPtr info;
    if (const QString uri = recordingTrackStoreId(); !uri.isEmpty()) {
        auto store = TrackDataManager::manager();
        if (KorvaTrackInfoPtr stored = store ? store->trackFromURIRepresentation(uri) : nullptr) {
            // The copy keeps the stored row, so saving it extends that track instead of adding
            // a second one beside it.
            info = stored->copy();
        }
    }
    if (!info) {
        info = KorvaTrackInfo::create();
        info->setTrackType(m_trackType != 0 ? m_trackType : KorvaTrackInfo::trackTypeFromSportType(m_sportType, averageMovingSpeed()));
    }
    const std::optional<TrackPointDataList> marks = allPlaceMarks();
    info->setMaxSpeed(maxSpeed());
    info->setAvgSpeed(averageSpeed());
    info->setMaxElevation(float(maxElevation()));
    info->setMinElevation(float(minElevation()));
    info->setTotalMileage(totalDistance());
    info->setTotalClimbUp(totalClimbUp());
    info->setTotalClimbDown(totalClimbDown());
    info->setMarkPointCount(marks ? quint64(marks->size()) : 0);
    info->setStartTime(m_startTime);
    info->setEndTime(platform::Clock::now());
    info->setCreateTime(platform::Clock::now());
    info->setStartPos(std::nullopt);
    info->setEndPos(std::nullopt);
    info->setPausedTime(totalTime() - double(m_movingTime));
    info->setCaloriesExhausted(double(calorie()));
    info->setSportType(m_sportType);
    info->setIsRecording(true);
    info->setSourceType(0);
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setPointNum(quint64(points->size() / TrackPointRecord::kSize));
    info->setFragmentId(standard().integerForKey(kFragmentId));
    applyCreator(info);

    KorvaTrackDataPtr data = KorvaTrackData::create(recordedSegments(*points, continuedSegmentCounts()), marks, info);
    data->updateTrackInfoWithDataStatistics();
    return data;
}

QList<qint64> TrackRecordingManager::continuedSegmentCounts() const
{
    QList<qint64> counts;
    for (const QVariant &count : standard().objectForKey(kContinuedSegments).toList())
        counts.append(count.toLongLong());
    return counts;
}

void TrackRecordingManager::setStepCountOn(const KorvaTrackDataPtr &data)
{
    if (!isStepActive(m_sportType))
        return;
    const KorvaTrackInfoPtr &info = data->trackInfo();
    // The counter's pieces may have started a little before the recording.
    const auto &count = RecordingSportLink::shared().stepCountFrom;
    if (const std::optional<quint64> steps = count ? count(info->startTime().addSecs(-30)) : std::nullopt)
        info->setStepCount(*steps);
}

quint64 TrackRecordingManager::attributeDayToSteps(const QDateTime &from, const QDateTime &to, double calories, double mileage)
{
    const auto &attribute = RecordingSportLink::shared().attributeDayToSteps;
    return attribute ? attribute(from, to, calories, mileage) : 0;
}

bool TrackRecordingManager::saveSportRecordForSaveType(quint64 saveType)
{
    if (saveType == SaveTrackOnly)
        return true;
    const KorvaTrackDataPtr data = generateTrackData();
    if (!data)
        return true; // unreadable points: there is no record to store (the files stay a draft)
    const KorvaTrackInfoPtr &info = data->trackInfo();
    info->setIsRecording(false);
    const QDateTime now = platform::Clock::now();
    if (!(info->endTime().isValid() && info->endTime() > now))
        info->setEndTime(now);
    setStepCountOn(data);
    if (DateUtility::isOtherDayFromDate(info->endTime(), info->startTime()))
        return autoCreateSportDataTillDate(info->endTime());
    // A sport record is its own row, never the continued track's.
    info->setStoreID(QString());
    info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    const auto store = TrackDataManager::manager();
    return store && store->saveTrackData(data);
}

KorvaTrackDataPtr TrackRecordingManager::generateTrackRecordedDataBySaveType(quint64 saveType)
{
    if (saveType == SaveSportOnly)
        return nullptr;
    const KorvaTrackDataPtr data = generateTrackData();
    if (!data)
        return nullptr;
    const KorvaTrackInfoPtr &info = data->trackInfo();
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    // The track leaves the recorder finished: a stored track must not stay marked as recording.
    info->setIsRecording(false);
    const QDateTime now = platform::Clock::now();
    if (!(info->endTime().isValid() && info->endTime() > now))
        info->setEndTime(now);
    setStepCountOn(data);
    return data;
}
