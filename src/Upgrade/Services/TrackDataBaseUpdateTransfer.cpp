#include "Upgrade/Services/TrackDataBaseUpdateTransfer.h"

#include "Account/Services/AccountManager.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/FetchRequest.h"
#include "Platform/Store/ObjectId.h"
#include "Platform/Store/StoreContext.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <tuple>

Q_LOGGING_CATEGORY(lcDataTransfer, "pendari.upgrade.transfer")

using Checkpoint = TrackDataBaseUpdateTransfer::Checkpoint;
using platform::ManagedObjectPtr;
using platform::Predicate;
using platform::UserDefaults;

namespace {

constexpr qint64 kPointPage = KDRoutePointManager::kConsumePageSize;
constexpr qint64 kBadDataPage = 30;
constexpr qint64 kFileRecordPage = 5;

bool go(const TrackDataBaseUpdateTransfer::Proceed &proceed, Checkpoint checkpoint)
{
    return !proceed || proceed(checkpoint);
}

Predicate pointsOf(qint64 recordId, quint64 pointType)
{
    return Predicate::equal(QStringLiteral("trackCreaterId"), recordId) &&
           Predicate::equal(QStringLiteral("pointType"), qint64(pointType));
}

// The ordinary points of one old record as point records, read without removing them.
QByteArray readOrdinaryPoints(KDRoutePointManager &points, qint64 recordId, qint32 *count)
{
    QByteArray data;
    qint64 read = 0;
    for (;;) {
        const QList<ManagedObjectPtr> rows =
            points.getRawPointDataWithPredicate(pointsOf(recordId, KDRoutePointManager::OrdinaryPoint), {read, kPointPage});
        for (const ManagedObjectPtr &row : rows) {
            TrackPointRecord record;
            record.latitude = row->value(QStringLiteral("latitude")).toDouble();
            record.longitude = row->value(QStringLiteral("longtitude")).toDouble();
            record.altitude = row->value(QStringLiteral("altitude")).toDouble();
            record.speed = row->value(QStringLiteral("speed")).toDouble();
            const QDateTime time = row->value(QStringLiteral("createTime")).toDateTime();
            record.time = time.isValid() ? double(time.toMSecsSinceEpoch()) / 1000.0 : 0;
            QByteArray bytes(TrackPointRecord::kSize, '\0');
            record.toBytes(bytes.data());
            data += bytes;
        }
        read += rows.size();
        if (rows.size() < kPointPage)
            break;
    }
    if (count)
        *count = qint32(read);
    return data;
}

// Where an old record's points came from, so they can be removed once it is stored.
struct ReadPoints
{
    QList<qint64> ordinaryIds;
    bool markPoints = false;
};

// The segments and mark points of a finished old record: its cached archives when they hold
// a segment, else its point rows (its own, or those of its sub-records in order).
KorvaTrackDataPtr finishedTrackData(const TrackRecordData &record, KDRoutePointManager &points, ReadPoints *read)
{
    const KorvaTrackInfoPtr info = record.convertedTrackInfo();
    const QString fileName = record.fileName();
    const TrackSegmentListPtr archived = fileName.isEmpty() ? nullptr : TrackDataManager::trackSegsForTrackOfFileNamed(fileName);
    if (archived && !archived->isEmpty()) {
        const TrackMarkListPtr marks = TrackDataManager::placeMarksForTrackOfFileNamed(fileName);
        return KorvaTrackData::create(*archived, marks ? std::optional<TrackPointDataList>(*marks) : std::nullopt, info);
    }
    qCInfo(lcDataTransfer) << "start load mark points ...";
    const TrackPointDataList marks = points.getPointByRouteRecordID(record.trackCretorerId, KDRoutePointManager::OldMarkPoint);
    read->markPoints = true;
    qCInfo(lcDataTransfer).noquote() << QStringLiteral("load mark points finished with %1 count...").arg(marks.size());
    const QList<qint64> ids = record.subTrackIds.isEmpty() ? QList<qint64>{record.trackCretorerId} : record.subTrackIds;
    TrackSegmentList segments;
    for (qint64 id : ids) {
        qCInfo(lcDataTransfer).noquote() << QStringLiteral("start load points data for id %1").arg(id);
        qint32 count = 0;
        const QByteArray data = readOrdinaryPoints(points, id, &count);
        read->ordinaryIds.append(id);
        qCInfo(lcDataTransfer).noquote() << QStringLiteral("finish load points data for id %1, count:%2").arg(id).arg(count);
        if (count > 0)
            segments.append(TrackSegment(data));
    }
    // A finished record with mark points but no track point keeps its marks as the track's
    // line, so the marks and their attachments are not lost with the row.
    if (segments.isEmpty() && !marks.isEmpty()) {
        QByteArray line;
        for (const TrackPointDataPtr &mark : marks) {
            TrackPointRecord record;
            record.latitude = mark->latitude();
            record.longitude = mark->longitude();
            record.altitude = mark->altitude();
            record.time = mark->createTime().isValid() ? double(mark->createTime().toMSecsSinceEpoch()) / 1000.0 : 0;
            QByteArray bytes(TrackPointRecord::kSize, '\0');
            record.toBytes(bytes.data());
            line += bytes;
        }
        segments.append(TrackSegment(line));
    }
    return KorvaTrackData::create(segments, marks, info);
}

// The old recording being handed over, as the marker keeps it.
struct HandOver
{
    qint64 localId = 0;
    bool complete = false; // the recorder holds all of it
};

std::optional<HandOver> pendingHandOver()
{
    const QVariantMap entry =
        UserDefaults::standardUserDefaults().dictionaryForKey(TrackDataBaseUpdateTransfer::kRecordingHandOverKey);
    if (entry.isEmpty())
        return std::nullopt;
    return HandOver{entry.value(QStringLiteral("id")).toLongLong(), entry.value(QStringLiteral("complete")).toBool()};
}

void setHandOver(const std::optional<HandOver> &handOver)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (handOver)
        defaults.setObject(QVariantMap{{QStringLiteral("id"), handOver->localId}, {QStringLiteral("complete"), handOver->complete}},
                           TrackDataBaseUpdateTransfer::kRecordingHandOverKey);
    else
        defaults.removeObjectForKey(TrackDataBaseUpdateTransfer::kRecordingHandOverKey);
    defaults.synchronize();
}

// Hands an unfinished old recording to the recorder, with the keys it resumes from. The
// marker goes first: a run stopped part-way tops the recorder up at the next launch rather
// than handing the points over twice. A refused write takes back what went over, so the
// recorder holds all of it or nothing.
bool handToRecorder(const TrackRecordData &record, KDRoutePointManager &points, ReadPoints *read, bool resuming)
{
    qCInfo(lcDataTransfer).noquote() << QString::fromUtf8("正在转移上次记录中的轨迹点...");
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    setHandOver(HandOver{record.trackCretorerId, false});
    qint32 count = 0;
    const QByteArray data = readOrdinaryPoints(points, record.trackCretorerId, &count);
    read->ordinaryIds.append(record.trackCretorerId);
    const TrackPointDataList marks = points.getPointByRouteRecordID(record.trackCretorerId, KDRoutePointManager::OldMarkPoint);
    read->markPoints = true;
    // Only this run writes to an idle recorder before the user interface starts, so what it
    // holds on resuming is what went over before the stop.
    const qint32 present = resuming ? qint32(std::min<quint64>(recorder.recordedPointsCount(), quint64(count))) : 0;
    bool handed = present >= count
                  || recorder.addSegment(reinterpret_cast<const TrackPointRecord *>(data.constData()) + present, count - present);
    const bool marksPresent = resuming && !recorder.allPlaceMarks().value_or(TrackPointDataList()).isEmpty();
    if (handed && !marks.isEmpty() && !marksPresent)
        handed = recorder.addRecordedPlaceMarks(marks);
    if (!handed) {
        qCWarning(lcDataTransfer).noquote() << "the recorder refused the old recording; its rows stay for the next launch";
        recorder.discardHandedOverData();
        setHandOver(std::nullopt);
        return false;
    }
    qCInfo(lcDataTransfer).noquote() << QString::fromUtf8("转移上次记录中的轨迹点 OVER...");
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (count > 2 || !marks.isEmpty())
        defaults.setInteger(qint64(record.routeRecordStatus), QStringLiteral("trackRecordingStatus"));
    defaults.setInteger(record.sportType(), QStringLiteral("TR_SPORT_TYPE"));
    defaults.setDouble(record.startTime.isValid() ? double(record.startTime.toMSecsSinceEpoch()) / 1000.0 : 0,
                       QStringLiteral("kTrackRecordingStartTime"));
    defaults.synchronize();
    return true;
}

bool sameTime(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return qAbs(a.msecsTo(b)) < 1000;
}

// Whether a run that stopped between storing a converted record and deleting its old rows
// already stored it: the same converted summary is in the store. Compared after the data's
// statistics, which come out the same for the same old rows.
bool alreadyStored(TrackDataManager &store, const KorvaTrackInfoPtr &info, bool sport)
{
    const QString name = info->trackName();
    const Predicate byName = name.isEmpty()
                                 ? (Predicate::isNull(QStringLiteral("trackName")) || Predicate::equal(QStringLiteral("trackName"), QStringLiteral("")))
                                 : Predicate::equal(QStringLiteral("trackName"), name);
    const Predicate kind = Predicate::equal(sport ? QStringLiteral("isSportsRecord") : QStringLiteral("isTrackRecord"), true);
    const auto candidates = store.trackInfoWithPredicate(kind && byName, {0, 1000}, false, false);
    if (!candidates)
        return false;
    for (const KorvaTrackInfoPtr &other : *candidates) {
        if (other->trackId() == info->trackId() && other->sportId() == info->sportId()
            && other->createrId() == info->createrId() && other->pointNum() == info->pointNum()
            && sameTime(other->createTime(), info->createTime()) && sameTime(other->startTime(), info->startTime())
            && sameTime(other->endTime(), info->endTime()))
            return true;
    }
    return false;
}

// The ordinal-th child folder of the name in the target (oldest first), made by an earlier run.
KRDirectoryPtr folderOfName(DataBaseManager &manager, const KRDirectoryPtr &target, const QString &name, int ordinal)
{
    if (!manager.context())
        return nullptr;
    platform::FetchRequest request(QString::fromLatin1(KRDirectory::kEntityName));
    request.setPredicate(Predicate::equal(QStringLiteral("parentDirectoryUrl"), target->representUrl())
                         && Predicate::equal(QStringLiteral("name"), name));
    QList<ManagedObjectPtr> rows = manager.context()->executeFetchRequest(request).value_or(QList<ManagedObjectPtr>());
    std::sort(rows.begin(), rows.end(),
              [](const ManagedObjectPtr &a, const ManagedObjectPtr &b) { return a->objectID().key() < b->objectID().key(); });
    if (ordinal >= rows.size())
        return nullptr;
    return manager.directoryFromUrl(rows.at(ordinal)->objectID().uriRepresentation());
}

QString documentFile(const QString &name)
{
    return QDir(LocalFileManager::documentDirectory()).filePath(name);
}

} // namespace

QString TrackDataBaseUpdateTransfer::trackDirectoryFileUrl()
{
    return documentFile(kTrackTreeFile);
}

QString TrackDataBaseUpdateTransfer::intrestPointDirectoryFileUrl()
{
    return documentFile(kInterestPointTreeFile);
}

bool TrackDataBaseUpdateTransfer::oldVersionDataTransfered()
{
    KDRouteRecordManager tracks;
    if (tracks.countOfTracks() + KDSportRecordManager::countOfSportRecord() != 0)
        return false;
    if (QFile::exists(trackDirectoryFileUrl()))
        return false;
    // The message steps run for a logged-in user only, so only then do they count.
    if (AccountManager::hasLoggedIn() && !messagesTransfered())
        return false;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kFileInfoUpdatedKey))
        return true;
    // A fresh installation has no record whose attachments could name old files: it only
    // sets the marker, without the upgrade screen.
    if (QFile::exists(documentFile(kOldestTrackTreeFile)) || QFile::exists(intrestPointDirectoryFileUrl()))
        return false;
    const auto store = TrackDataManager::manager();
    if (store && store->numberOfLocalTracks() == 0 && KDInterestedPointManager::sharedManager().getAllPoints().isEmpty()) {
        defaults.setBool(true, kFileInfoUpdatedKey);
        defaults.synchronize();
        return true;
    }
    return false;
}

void TrackDataBaseUpdateTransfer::startUpdateWithCompletionBlock(std::function<void()> completion)
{
    platform::Dispatch::async(platform::QueuePriority::High, [completion] {
        runUpdate();
        if (completion)
            platform::Dispatch::asyncOnMain(completion);
    });
}

bool TrackDataBaseUpdateTransfer::runUpdate(const Proceed &proceed)
{
    // A step refused by the store keeps its marker unset and goes on with the next; only a
    // stop ends the run early.
    bool stopped = false;
    const Proceed watch = [&](Checkpoint at) {
        stopped = stopped || !go(proceed, at);
        return !stopped;
    };
    if (!transferOldTracks(watch) || !transferOldSports(watch))
        return false;

    const QString oldestTree = documentFile(kOldestTrackTreeFile);
    if (QFile::exists(oldestTree)) {
        const bool tracks = removeBadDataWithStoreMark(1);
        const bool sports = removeBadDataWithStoreMark(2);
        // The file is what says the pass is due: it goes once both passes are stored.
        if (tracks && sports)
            QFile::remove(oldestTree);
        else
            qCWarning(lcDataTransfer) << "rows without data not all removed; the next launch goes over them again";
    }
    if (!watch(Checkpoint::BadDataRemoved))
        return false;

    if (!UserDefaults::standardUserDefaults().boolForKey(kFileInfoUpdatedKey))
        std::ignore = updateOldKorvaFileInfo(watch); // refused: its marker stays unset
    if (stopped || !watch(Checkpoint::FileRecordsUpdated))
        return false;

    if (AccountManager::hasLoggedIn()) {
        if (!UserDefaults::standardUserDefaults().boolForKey(kAtMessageUpdatedKey))
            std::ignore = updateOldAtMessage(watch); // refused: its marker stays unset
        if (stopped)
            return false;
        if (shouldConvertOldMessagesToVersion522())
            std::ignore = convertOldMessageToVersion522(watch);
        if (stopped)
            return false;
    }

    return updateDirectoryTree(watch);
}

bool TrackDataBaseUpdateTransfer::transferOldTracks(const Proceed &proceed)
{
    KDRouteRecordManager manager;
    const std::optional<QList<TrackRecordData>> records = manager.allTracks();
    if (!records)
        return true; // logged by the reader; the rows stay for the next launch
    KDRoutePointManager points;
    const auto store = TrackDataManager::manager();
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    std::optional<HandOver> pending = pendingHandOver();
    if (pending && std::none_of(records->begin(), records->end(),
                                [&](const TrackRecordData &r) { return r.trackCretorerId == pending->localId; })) {
        setHandOver(std::nullopt); // its rows went before the marker could
        pending.reset();
    }
    // The recorder continues one recording; a second unfinished one is kept as a track of
    // its own rather than run into the first.
    bool recordingHandedOver = recorder.hasUnfinishedRecordingTask() || pending;
    for (const TrackRecordData &record : *records) {
        ReadPoints read;
        bool kept = true;
        bool handedOver = false;
        if (pending && record.trackCretorerId == pending->localId) {
            // Taken up where a stopped run left it.
            handedOver = true;
            if (pending->complete) {
                read.ordinaryIds.append(record.trackCretorerId);
                read.markPoints = true;
            } else {
                kept = handToRecorder(record, points, &read, true);
            }
        } else if (!record.isFinished() && !recordingHandedOver
                   && points.getCountOfPointByRouteRecordID(record.trackCretorerId, KDRoutePointManager::OrdinaryPoint) > 0) {
            handedOver = true;
            kept = handToRecorder(record, points, &read, false);
            recordingHandedOver = kept;
        } else {
            // A finished track, or an unfinished one the recorder cannot take: a second
            // recording, or one of mark points alone, which the recorder keeps no line for.
            const KorvaTrackDataPtr data = finishedTrackData(record, points, &read);
            data->updateTrackInfoWithDataStatistics();
            data->trackInfo()->setIsRecording(false);
            if (data->trackSegments().isEmpty() && data->placeMarks().isEmpty()) {
                // Nothing of it is left to keep; the row alone must not hold the upgrade.
                qCInfo(lcDataTransfer).noquote() << "old track without points or marks removed";
            } else if (store && alreadyStored(*store, data->trackInfo(), false)) {
                qCInfo(lcDataTransfer).noquote() << "old track stored by an earlier run; only its rows go";
            } else {
                kept = store && store->saveTrackData(data);
            }
        }
        if (!kept) {
            qCWarning(lcDataTransfer).noquote() << "old track not stored; its rows stay for the next launch";
            continue;
        }
        if (handedOver && !(pending && pending->complete && pending->localId == record.trackCretorerId)) {
            if (!go(proceed, Checkpoint::RecordingHandedOver))
                return false;
            setHandOver(HandOver{record.trackCretorerId, true});
        }
        if (!go(proceed, Checkpoint::TrackStored))
            return false;
        if (!manager.deleteRecordAndPoints(record.dbRecord, read.ordinaryIds,
                                           read.markPoints ? std::optional<qint64>(record.trackCretorerId) : std::nullopt)) {
            qCWarning(lcDataTransfer).noquote() << "the rows of a carried old track could not be deleted; they go at the next launch";
            continue;
        }
        if (handedOver)
            setHandOver(std::nullopt);
        qCInfo(lcDataTransfer).noquote() << QStringLiteral("--- Delete track record %1").arg(record.trackName);
        if (!go(proceed, Checkpoint::TrackDeleted))
            return false;
    }
    qCInfo(lcDataTransfer).noquote() << QStringLiteral("--------TOTAL DELETED %1 TRACK RECORD").arg(records->size());
    return true;
}

bool TrackDataBaseUpdateTransfer::transferOldSports(const Proceed &proceed)
{
    const auto transfers = KDSportRecordManager::transferedAllOldSportData();
    if (!transfers)
        return true;
    const auto store = TrackDataManager::manager();
    for (const LegacySportTransfer &transfer : *transfers) {
        transfer.trackData->updateTrackInfoWithDataStatistics();
        if (store && alreadyStored(*store, transfer.trackData->trackInfo(), true)) {
            qCInfo(lcDataTransfer).noquote() << "old sport record stored by an earlier run; only its rows go";
        } else if (!store || !store->saveTrackData(transfer.trackData)) {
            qCWarning(lcDataTransfer).noquote() << "old sport record not stored; its rows stay for the next launch";
            continue;
        }
        if (!go(proceed, Checkpoint::SportStored))
            return false;
        if (!transfer.deleteOldRows())
            qCWarning(lcDataTransfer).noquote() << "an old sport record's rows could not be deleted; they go at the next launch";
    }
    return true;
}

bool TrackDataBaseUpdateTransfer::removeBadDataWithStoreMark(qint16 storeMark)
{
    const auto store = TrackDataManager::manager();
    if (!store)
        return false;
    // Every record is looked at once: the list is taken whole before any is removed.
    KorvaTrackInfoList all;
    for (qint64 offset = 0;; offset += kBadDataPage) {
        const KorvaTrackInfoList page = store->allTrackRecordWithStoreMark(storeMark, {offset, kBadDataPage}).value_or(KorvaTrackInfoList());
        all += page;
        if (page.size() < kBadDataPage)
            break;
    }
    bool removedAll = true;
    for (const KorvaTrackInfoPtr &info : all) {
        info->setStoreMark(qint16(info->storeMark() | 2));
        const KorvaTrackDataPtr data = store->trackDataForTrack(info);
        if (!data || (data->trackSegments().isEmpty() && data->placeMarks().isEmpty()))
            removedAll = store->removeTrack(info, storeMark) && removedAll;
    }
    return removedAll;
}

KorvaFileInfoPtr TrackDataBaseUpdateTransfer::upgradeFileInfo(const KorvaFileInfoPtr &info)
{
    if (!info || info->fileID() != 0)
        return info;
    const QString path = QDir(LocalFileManager::folderUrlForFileType(info->fileType())).filePath(info->oldFileName());
    return KorvaFileInfo::initWithFileAtPath(path, info->fileType());
}

bool TrackDataBaseUpdateTransfer::updateOldKorvaFileInfo(const Proceed &proceed)
{
    // Upgrading a record twice changes nothing, so a stopped run simply starts over; the
    // marker comes only once every record is stored.
    bool storedAll = true;
    const auto store = TrackDataManager::manager();
    if (store) {
        const qint64 tracks = store->numberOfLocalTracks();
        for (qint64 offset = 0; offset < tracks; offset += kFileRecordPage) {
            const KorvaTrackInfoList page =
                store->allTrackRecordWithStoreMark(1, {offset, kFileRecordPage}).value_or(KorvaTrackInfoList());
            for (const KorvaTrackInfoPtr &info : page) {
                const KorvaTrackDataPtr data = store->trackDataForTrack(info);
                if (!data)
                    continue;
                for (const TrackPointDataPtr &mark : data->placeMarks()) {
                    const std::optional<QVariantMap> archive = mark->fileInfo();
                    const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
                    if (!file || file->oldFileName().isEmpty())
                        continue;
                    // Type -1 marks a point that never had a file.
                    if (file->fileType() == -1)
                        mark->setFileInfo(std::nullopt);
                    else if (const KorvaFileInfoPtr upgraded = upgradeFileInfo(file))
                        mark->setFileInfo(upgraded->encode());
                }
                if (!store->saveTrackData(data)) {
                    storedAll = false;
                    continue;
                }
                if (!go(proceed, Checkpoint::FileRecordStored))
                    return false;
            }
        }
    }
    KDInterestedPointManager &points = KDInterestedPointManager::sharedManager();
    for (const InterestPointDataPtr &point : points.getAllPoints()) {
        if (const auto pictures = point->pictureFileInfoArray()) {
            QList<KorvaFileInfoPtr> upgraded;
            for (const KorvaFileInfoPtr &picture : *pictures)
                upgraded.append(picture && !picture->oldFileName().isEmpty() ? upgradeFileInfo(picture) : picture);
            point->setPictureFileInfoArray(upgraded);
        }
        if (const KorvaFileInfoPtr voice = point->voiceFileInfo(); voice && !voice->oldFileName().isEmpty())
            point->setVoiceFileInfo(upgradeFileInfo(voice));
        if (const KorvaFileInfoPtr video = point->vedioFileInfo(); video && !video->oldFileName().isEmpty())
            point->setVedioFileInfo(upgradeFileInfo(video));
        if (!points.updateInterestPointData(point)) {
            storedAll = false;
            continue;
        }
        if (!go(proceed, Checkpoint::FileRecordStored))
            return false;
    }
    if (!storedAll) {
        qCWarning(lcDataTransfer) << "old file records not all stored; the next launch goes over them again";
        return false;
    }
    UserDefaults::standardUserDefaults().setBool(true, kFileInfoUpdatedKey);
    UserDefaults::standardUserDefaults().synchronize();
    return true;
}

bool TrackDataBaseUpdateTransfer::transferItemsInDirectory(const ItemDirectoryPtr &node, const KRDirectoryPtr &target,
                                                           DataBaseManager &manager, const Proceed &proceed)
{
    if (!node || !target)
        return false;
    QHash<QString, int> seen; // child folders of each name met so far
    for (const ItemDirectoryElement &element : node->items()) {
        if (element.directory) {
            const QString name = element.directory->directoryName();
            const int ordinal = seen[name]++;
            KRDirectoryPtr folder = folderOfName(manager, target, name, ordinal);
            if (!folder) {
                folder = manager.createDirectoryWithName(name, target, true);
                if (!folder)
                    return false;
                if (!go(proceed, Checkpoint::FolderCreated))
                    return false;
            }
            if (!transferItemsInDirectory(element.directory, folder, manager, proceed))
                return false;
            continue;
        }
        // A row directly in the root stays in the top folder.
        if (!element.url || target->isTopDirectory())
            continue;
        const platform::ObjectId id = platform::ObjectId::fromUriRepresentation(element.url->url.toString());
        if (id.isNull() || !manager.context())
            continue;
        const ManagedObjectPtr row = manager.context()->existingObjectWithID(id);
        if (!row || !row->entity().attribute(QStringLiteral("parentDirectoryUrl")))
            continue;
        row->setValue(QStringLiteral("parentDirectoryUrl"), target->representUrl());
    }
    return true;
}

bool TrackDataBaseUpdateTransfer::carryTree(const QString &file, const QString &carriedKey, DataBaseManager &store,
                                            const KRDirectoryPtr &top, Checkpoint carried, const Proceed &proceed)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(carriedKey)) {
        const ItemDirectoryPtr root =
            ItemDirectory::initWithCoder(platform::KeyedArchiver::unarchiveObjectWithFile(file).value_or(QVariant()));
        if (!root || !top) {
            qCWarning(lcDataTransfer) << "an old folder tree does not read; it stays";
            return true;
        }
        {
            const auto lock = store.lockStore();
            // Folders are stored one by one as they are made; the rows' new folders with the
            // save below. Whatever of it a stop left, carrying again finds and reuses.
            bool stopped = false;
            const bool made = transferItemsInDirectory(root, top, store, [&](Checkpoint at) {
                stopped = !go(proceed, at);
                return !stopped;
            });
            if (stopped)
                return false;
            if (!made || !store.save()) {
                qCWarning(lcDataTransfer) << "an old folder tree could not be stored; it stays for the next launch";
                return true;
            }
        }
        if (!go(proceed, carried))
            return false;
        defaults.setBool(true, carriedKey);
        defaults.synchronize();
    }
    if (!QFile::remove(file))
        qCWarning(lcDataTransfer) << "a carried old folder tree could not be deleted";
    return true;
}

bool TrackDataBaseUpdateTransfer::updateDirectoryTree(const Proceed &proceed)
{
    const QString trackTree = trackDirectoryFileUrl();
    if (QFile::exists(trackTree)) {
        if (const auto store = TrackDataManager::manager()) {
            if (!carryTree(trackTree, kTrackTreeCarriedKey, *store, store->trackTopDirectory(), Checkpoint::TracksTreeCarried, proceed))
                return false;
        }
    }
    const QString pointTree = intrestPointDirectoryFileUrl();
    if (QFile::exists(pointTree)) {
        if (const auto store = KDInterestedPointManager::manager()) {
            if (!carryTree(pointTree, kPointTreeCarriedKey, *store, store->interestPointTopDirectory(), Checkpoint::PointsTreeCarried, proceed))
                return false;
        }
    }
    return true;
}
