/*
 * Reads the track and sport rows that an older version left in the shared store and converts them
 * to the current track model. A row is first copied into a plain record, with fillBasic() taking
 * the columns both kinds share, and convertedTrackInfo() then builds the summary from that record.
 * For tracks the caller loads the points itself and later passes the row back to
 * deleteRecordAndPoints(); for sport records the points are packed here and each result carries
 * its own delete function. Reading deletes nothing, so the caller can store a converted record
 * before its rows go. LegacyEntities::declare() has to run before the fetches, and both managers
 * see to that.
 */
#include "Upgrade/Services/LegacyTrackRecords.h"

#include "Base/Images/ColorHSB.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/FetchRequest.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreContext.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Outings/Services/Events/ActivityDataManager.h"

#include <QFileInfo>
#include <QGeoPositionInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <mutex>

Q_LOGGING_CATEGORY(lcLegacyRecords, "pendari.upgrade.legacy")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

// Yields an invalid QVariant both for a column that holds no bytes and for an archive that does
// not read. The callers convert the result straight away with toStringList(), toList() or toMap(),
// which turn an invalid variant into an empty container, so an unset column needs no check there.
QVariant unarchived(const QVariant &column)
{
    if (column.typeId() != QMetaType::QByteArray)
        return {};
    return platform::KeyedArchiver::unarchive(column.toByteArray()).value_or(QVariant());
}

// Moves the date to UTC without changing the instant it stands for. Null or unconvertible values
// come back as an invalid QDateTime, which the code that compares or converts these times tests
// with isValid().
QDateTime dateOf(const QVariant &value)
{
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.toUTC() : QDateTime();
}

// A placeholder position: the coordinate (0, 0) is itself valid, but the timestamp is not, so
// QGeoPositionInfo::isValid() is false for the whole.
QGeoPositionInfo origin()
{
    return QGeoPositionInfo(QGeoCoordinate(0, 0), QDateTime());
}

// The track's event as the old record kept it: the summary fields of its event row only.
KROutdoorActivityInfoPtr outingOfRow(const QString &eventRowUri)
{
    const platform::ObjectId id = platform::ObjectId::fromUriRepresentation(eventRowUri);
    // A track without an event has an empty URI here and ends at this check, before the event
    // store is asked for.
    if (id.isNull())
        return nullptr;
    // The event row is looked up through the context of ActivityDataManager, not through the one
    // the track row came from. An event that no longer exists gives null, and the track is then
    // converted without one.
    const std::shared_ptr<ActivityDataManager> events = ActivityDataManager::manager();
    const ManagedObjectPtr row = events->context() ? events->context()->existingObjectWithID(id) : nullptr;
    if (!row)
        return nullptr;
    auto outing = std::make_shared<KROutdoorActivityInfo>();
    outing->activityID = row->value(QStringLiteral("actID")).toLongLong();
    outing->setPicID(row->value(QStringLiteral("picID")).toLongLong());
    outing->name = row->value(QStringLiteral("name")).toString();
    outing->startTime = dateOf(row->value(QStringLiteral("startTime")));
    outing->endTime = dateOf(row->value(QStringLiteral("endTime")));
    outing->subGroup = row->value(QStringLiteral("subGroup")).toString();
    outing->mark = row->value(QStringLiteral("mark")).toULongLong();
    outing->status = row->value(QStringLiteral("status")).toULongLong();
    return outing;
}

// Copies the columns that "RouteRecord" and "SportRecord" have in common. The climb columns are
// left to the two callers, because they are real numbers in one entity and integers in the other.
// The row must not be null.
void fillBasic(BasicTrackData &data, const ManagedObjectPtr &row)
{
    data.startTime = dateOf(row->value(QStringLiteral("startTime")));
    data.endTime = dateOf(row->value(QStringLiteral("endTime")));
    data.trackCretorerName = row->value(QStringLiteral("trackCretorerName")).toString();
    data.pointNum = row->value(QStringLiteral("pointNum")).toULongLong();
    data.totalMileage = row->value(QStringLiteral("totalMileage")).toLongLong();
    data.trackCretorerId = row->value(QStringLiteral("trackCretorerId")).toLongLong();
    data.trackId = row->value(QStringLiteral("trackId")).toLongLong();
    data.maxElevation = row->value(QStringLiteral("maxElevation")).toFloat();
    data.minElevation = row->value(QStringLiteral("minElevation")).toFloat();
    data.privacy = row->value(QStringLiteral("privacy")).toInt();
    data.platform = row->value(QStringLiteral("platform")).toString();
    data.startName = row->value(QStringLiteral("startName")).toString();
    data.endName = row->value(QStringLiteral("endName")).toString();
    data.userId = row->value(QStringLiteral("userId")).toLongLong();
}

} // namespace

// ---- entities

void LegacyEntities::declare()
{
    // Several entry points call declare(), from whichever thread they run on; the flag lets the
    // first call do the work and makes concurrent ones wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] {
        using A = platform::AttributeDescription;
        // Only the integer helper can ask for an index, since the indexed columns are all local
        // ids: "trackCretorerId" for the sort by local id and "sportTrackId" for finding the
        // points of one sport record.
        auto integer = [](const char *name, bool indexed = false) { return A{QLatin1String(name), AttributeType::Integer, {}, indexed}; };
        auto real = [](const char *name) { return A{QLatin1String(name), AttributeType::Double, {}, false}; };
        auto text = [](const char *name) { return A{QLatin1String(name), AttributeType::String, {}, false}; };
        auto date = [](const char *name) { return A{QLatin1String(name), AttributeType::Date, {}, false}; };
        auto binary = [](const char *name) { return A{QLatin1String(name), AttributeType::Binary, {}, false}; };
        // The names must match the strings used by fillBasic() and trackFromDBEntity() letter for
        // letter, odd spellings included. The key here is "trackCretorerId", while the
        // "RoutePoint" rows refer to it as "trackCreaterId"; making the two alike would break the
        // lookup.
        DataBaseManager::declareEntity(
            DataBaseManager::SharedStore,
            {kRouteRecord,
             {date("startTime"), date("endTime"), text("trackCretorerName"), text("routeDescription"),
              integer("pointNum"), integer("markPointCount"), integer("totalMileage"), integer("recordStatus"),
              integer("trackLoadType"), integer("moreTrackType"), integer("useTime"), integer("routeType"),
              integer("downLoadTimes"), text("trackName"), integer("trackCretorerId", true), integer("trackId"),
              integer("guideType"), real("avgSpeed"), real("maxElevation"), real("minElevation"), integer("privacy"),
              text("platform"), text("startName"), text("endName"), integer("handDrawTrack"), integer("showOnMap"),
              text("trackColor"), text("folderId"), binary("tagArray"), real("climbUp"), real("climbDown"),
              binary("subTrackIds"), integer("userId"), real("maxSpeed"), integer("movingTime"), binary("extraInfo"),
              integer("updateTimeStamp"), text("outdoorActivity")}});
        // Differs from the track entity in column types as well as names: "climbUp" and
        // "climbDown" are integers here. There is no column for the maximum speed, which is taken
        // from "day" instead.
        DataBaseManager::declareEntity(
            DataBaseManager::SharedStore,
            {kSportRecord,
             {integer("stepNum"), date("startTime"), date("endTime"), date("pauseTime"), date("saveTime"),
              integer("unUseTime"), integer("recordStatus"), integer("pointNum"), integer("totalMileage"),
              integer("saveAsTrack"), integer("climbUp"), integer("climbDown"), integer("useTime"), integer("sportType"),
              real("wasteCalorie"), text("trackName"), integer("trackCretorerId", true), real("avgSpeed"),
              text("startName"), text("endName"), integer("isSimulationRecord"), real("minElevation"),
              real("maxElevation"), A{QStringLiteral("isSynced"), AttributeType::Boolean, {}, false}, integer("userId"),
              text("platform"), integer("privacy"), text("trackCretorerName"), integer("trackId"), integer("day")}});
        // "sportTrackId" holds the "trackCretorerId" of the sport record a point belongs to. It is
        // the only link between the two, so deleting a record does not by itself find its points.
        DataBaseManager::declareEntity(
            DataBaseManager::SharedStore,
            {kSportPoint,
             {integer("sportTrackId", true), real("latitude"), real("longtitude"), real("altitude"), real("speed"),
              date("createTime"), integer("pointNum"), integer("pointType")}});
    });
}

// ---- old tracks

qint64 TrackRecordData::sportType() const
{
    // "RouteRecord" has no column for the sport type, so it lives in the extra info. A missing key
    // gives 0.
    return extraInfo.value(QStringLiteral("sportType")).toLongLong();
}

void TrackRecordData::setSportType(qint64 type)
{
    setExtraInfoValue(type, QStringLiteral("sportType"));
}

// An invalid value removes the key rather than storing an empty entry. A typed null QVariant still
// counts as valid and is stored.
void TrackRecordData::setExtraInfoValue(const QVariant &value, const QString &key)
{
    if (value.isValid())
        extraInfo.insert(key, value);
    else
        extraInfo.remove(key);
}

// The name leads finishedTrackData() to the cached archives of the track. With no stored name and
// a trackId of 0 the result is empty, and the points are then read from their rows instead.
QString TrackRecordData::fileName() const
{
    if (!storedFileName.isEmpty() || trackId == 0)
        return storedFileName;
    // completeBaseName() drops the directory and only the last suffix, so "a.b.c" would give
    // "a.b".
    return QFileInfo(LocalFileManager::pathForFile(trackId, 3, 0)).completeBaseName();
}

// Builds a new summary from the record alone, without touching the store. Values that depend on
// the points are provisional: the caller refreshes them with updateTrackInfoWithDataStatistics()
// before it compares or saves the track.
KorvaTrackInfoPtr TrackRecordData::convertedTrackInfo() const
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setPointNum(pointNum);
    info->setMaxSpeed(maxSpeed);
    info->setAvgSpeed(avgSpeed);
    info->setMaxElevation(maxElevation);
    info->setMinElevation(minElevation);
    info->setTotalMileage(double(totalMileage));
    info->setTotalClimbUp(climbUp);
    info->setTotalClimbDown(climbDown);
    info->setMarkPointCount(markPointCount);
    info->setStartTime(startTime);
    info->setEndTime(endTime);
    info->setCreateTime(QDateTime::fromSecsSinceEpoch(createTime, Qt::UTC));
    info->setUpdateTime(QDateTime::fromSecsSinceEpoch(updateTimeStamp, Qt::UTC));
    info->setStartPosName(QString());
    info->setEndPosName(QString());
    info->setStartPos(origin());
    info->setEndPos(origin());
    info->setTrackName(trackName);
    info->setTrackTag(trackTag);
    info->setSportType(sportType());
    info->setTrackType(qint8(routeType));
    // The hand-drawn mark wins over how the track came to the device.
    qint8 source = 0;
    // The first match decides, so the order matters. With handDrawTrack 0, trackLoadType 4 and
    // moreTrackType 3 the source is 4, and the merge does not show. With trackLoadType 1 and
    // moreTrackType 3 it is 2, because a backed-up track has no source value of its own; that
    // state goes into the backup mark below.
    if (handDrawTrack == 1)
        source = 1;
    else if (trackLoadType == 2)
        source = 3;
    else if (trackLoadType == 4)
        source = 4;
    else if (moreTrackType != 0)
        source = 2;
    info->setSourceType(source);
    info->setTrackId(trackId);
    info->setCreaterId(userId);
    info->setCreaterName(trackCretorerName);
    info->setTrackPs(routeDescription);
    info->setPlatform(platform);
    info->setPrivacy(privacy != 0);
    // The clamp comes before the cast because the target is unsigned: -1 becomes 0 here, where a
    // bare cast would give 18446744073709551615.
    info->setTrackLoadOnMapStatus(quint64(std::max(0, showOnMap)));
    // The old row has no paused time, so it is what remains of the used time: 3600 used and 3000
    // moving give 600.
    info->setPausedTime(double(timeUsed - movingTime));
    info->setCaloriesExhausted(wasteCalorie);
    // 1 files the summary as a track; the sport conversion below sets 2. The later steps of the
    // upgrade select their records by this mark.
    info->setStoreMark(1);
    info->setTrackBackUpMarkStatus(trackLoadType == 1 ? 2 : 0);
    // A colour text that does not parse leaves the new summary's own draw colour in place.
    if (const auto color = ColorHSB::colorFromHexRGB(trackColor))
        info->setDrawColor(*color);
    // Not the opposite of isFinished(), which tests for 3: a record with status 2 is neither
    // finished nor marked as recording. The transfer clears the flag anyway on a record it stores
    // as a track.
    info->setIsRecording(routeRecordStatus == 1);
    if (activityInfo)
        info->setActivityInfo(activityInfo->encodeWithCoder());
    return info;
}

// The entities are declared before init() so that they are already in the model when this manager
// sets up its store.
KDRouteRecordManager::KDRouteRecordManager()
{
    LegacyEntities::declare();
    init();
}

FetchRequest KDRouteRecordManager::getFetchRequest()
{
    return FetchRequest(LegacyEntities::kRouteRecord);
}

// An empty list means there are no old tracks, while nullopt means they could not be read. The
// transfer relies on the difference: after nullopt it skips the step and leaves the rows for the
// next launch.
std::optional<QList<TrackRecordData>> KDRouteRecordManager::allTracks()
{
    const auto lock = lockStore();
    FetchRequest request = getFetchRequest();
    request.setSortDescriptors({{QStringLiteral("updateTimeStamp"), false}, {QStringLiteral("trackCretorerId"), false}});
    QString error;
    const auto rows = context() ? context()->executeFetchRequest(request, &error) : std::nullopt;
    if (!rows) {
        qCWarning(lcLegacyRecords).noquote() << QStringLiteral("e=%1").arg(error);
        return std::nullopt;
    }
    QList<TrackRecordData> records;
    for (const ManagedObjectPtr &row : *rows)
        records.append(trackFromDBEntity(row));
    return records;
}

// A missing context or a failed count gives 0, the same as an empty table.
quint64 KDRouteRecordManager::countOfTracks()
{
    const auto lock = lockStore();
    return context() ? quint64(context()->countForFetchRequest(getFetchRequest()).value_or(0)) : 0;
}

// Deletes the track row alone: with no ids and no mark point owner the point predicate stays
// empty, and no "RoutePoint" row is fetched.
bool KDRouteRecordManager::deleteObject(const ManagedObjectPtr &row)
{
    return deleteRecordAndPoints(row, {}, std::nullopt);
}

bool KDRouteRecordManager::deleteRecordAndPoints(const ManagedObjectPtr &row, const QList<qint64> &ordinaryIds,
                                                 std::optional<qint64> markPointsOf)
{
    const auto lock = lockStore();
    if (!row || !context())
        return false;
    // Ordinary points are type 0, old mark points type 5.
    Predicate points;
    // Ordinary points and mark points can belong to different ids. For a track with local id 9
    // merged from 7 and 8, ordinaryIds is {7, 8} and markPointsOf is 9: type 0 points of 7 and 8
    // go, and type 5 points of 9, but no type 0 points of 9.
    if (!ordinaryIds.isEmpty()) {
        QVariantList ids;
        for (qint64 id : ordinaryIds)
            ids.append(id);
        points = Predicate::in(QStringLiteral("trackCreaterId"), ids) && Predicate::equal(QStringLiteral("pointType"), qint64(0));
    }
    if (markPointsOf) {
        const Predicate marks = Predicate::equal(QStringLiteral("trackCreaterId"), *markPointsOf)
                                && Predicate::equal(QStringLiteral("pointType"), qint64(5));
        points = points.isEmpty() ? marks : (points || marks);
    }
    // Without this check, a call that names no points would run a request that has no filter to
    // limit it to this track.
    if (!points.isEmpty()) {
        FetchRequest request(QStringLiteral("RoutePoint"));
        request.setPredicate(points);
        QString error;
        const auto rows = context()->executeFetchRequest(request, &error);
        // This return comes before the first deleteObject(), so a failed fetch leaves the track
        // row and its points as they were.
        if (!rows) {
            qCWarning(lcLegacyRecords).noquote() << QStringLiteral("e=%1").arg(error);
            return false;
        }
        for (const ManagedObjectPtr &point : *rows)
            context()->deleteObject(point);
    }
    context()->deleteObject(row);
    return save(); // refused, nothing of it is deleted
}

// Copies the columns into a record that can be used without further reads. The row must not be
// null; it is kept in dbRecord because deleteRecordAndPoints() needs it once the track is stored.
TrackRecordData KDRouteRecordManager::trackFromDBEntity(const ManagedObjectPtr &row)
{
    TrackRecordData data;
    fillBasic(data, row);
    data.dbRecord = row;
    data.routeDescription = row->value(QStringLiteral("routeDescription")).toString();
    data.markPointCount = row->value(QStringLiteral("markPointCount")).toULongLong();
    // Read as a signed number and then widened, so a stored -1 becomes a very large value. It is
    // still not 3, and the record counts as unfinished.
    data.routeRecordStatus = quint64(row->value(QStringLiteral("recordStatus")).toInt());
    data.trackLoadType = row->value(QStringLiteral("trackLoadType")).toInt();
    const QVariant more = row->value(QStringLiteral("moreTrackType"));
    if (more.isValid() && !more.isNull())
        data.moreTrackType = more.toInt();
    data.timeUsed = row->value(QStringLiteral("useTime")).toLongLong();
    data.routeType = quint8(row->value(QStringLiteral("routeType")).toInt());
    data.downLoadTimes = row->value(QStringLiteral("downLoadTimes")).toLongLong();
    data.trackName = row->value(QStringLiteral("trackName")).toString();
    data.guideType = quint64(row->value(QStringLiteral("guideType")).toInt());
    data.avgSpeed = row->value(QStringLiteral("avgSpeed")).toFloat();
    data.handDrawTrack = row->value(QStringLiteral("handDrawTrack")).toInt();
    data.showOnMap = row->value(QStringLiteral("showOnMap")).toInt();
    data.trackColor = row->value(QStringLiteral("trackColor")).toString();
    data.storedFileName = row->value(QStringLiteral("folderId")).toString();
    data.trackTag = unarchived(row->value(QStringLiteral("tagArray"))).toStringList();
    data.climbUp = row->value(QStringLiteral("climbUp")).toDouble();
    data.climbDown = row->value(QStringLiteral("climbDown")).toDouble();
    // The order of the ids is kept, since the transfer makes the segments of a merged track in
    // this order. An empty list means the points are under the record's own local id.
    for (const QVariant &id : unarchived(row->value(QStringLiteral("subTrackIds"))).toList())
        data.subTrackIds.append(id.toLongLong());
    data.maxSpeed = row->value(QStringLiteral("maxSpeed")).toDouble();
    data.movingTime = row->value(QStringLiteral("movingTime")).toLongLong();
    data.extraInfo = unarchived(row->value(QStringLiteral("extraInfo"))).toMap();
    data.updateTimeStamp = row->value(QStringLiteral("updateTimeStamp")).toLongLong();
    data.activityInfo = outingOfRow(row->value(QStringLiteral("outdoorActivity")).toString());
    return data;
}

// ---- old sport records

KorvaTrackInfoPtr SportRecordData::convertedTrackInfo() const
{
    // Follows the track conversion, with these differences: the old id goes into sportId rather
    // than trackId, the creation time is the time of saving, and the paused time is taken as
    // stored instead of being worked out.
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setPointNum(pointNum);
    info->setMaxSpeed(maxSpeed);
    info->setAvgSpeed(avgSpeed);
    info->setMaxElevation(maxElevation);
    info->setMinElevation(minElevation);
    info->setTotalMileage(double(totalMileage));
    info->setTotalClimbUp(climbUp);
    info->setTotalClimbDown(climbDown);
    info->setStartTime(startTime);
    info->setEndTime(endTime);
    info->setCreateTime(saveTime);
    info->setStartPos(origin());
    info->setEndPos(origin());
    info->setTrackName(trackName);
    info->setSportType(sportType);
    info->setSourceType(0);
    info->setSportId(trackId);
    info->setCreaterId(userId);
    info->setCreaterName(trackCretorerName);
    info->setPlatform(platform);
    info->setPrivacy(privacy != 0);
    info->setPausedTime(double(unUseTime));
    info->setCaloriesExhausted(wasteCalorie);
    info->setStoreMark(2);
    info->setSportsBackUpMarkStatus(qint8(isSynced ? SportBackupState::BackedUp : SportBackupState::None));
    return info;
}

SportRecordData KDSportRecordManager::sportFromDBEntity(const ManagedObjectPtr &row)
{
    SportRecordData data;
    fillBasic(data, row);
    data.stepNum = row->value(QStringLiteral("stepNum")).toInt();
    data.pauseTime = dateOf(row->value(QStringLiteral("pauseTime")));
    data.saveTime = dateOf(row->value(QStringLiteral("saveTime")));
    data.unUseTime = row->value(QStringLiteral("unUseTime")).toLongLong();
    data.sportRecordStatus = quint64(row->value(QStringLiteral("recordStatus")).toInt());
    data.saveAsTrack = row->value(QStringLiteral("saveAsTrack")).toInt();
    // Read as integers, as the sport entity declares them, and widened to the double that the
    // shared record uses for both kinds.
    data.climbUp = double(row->value(QStringLiteral("climbUp")).toLongLong());
    data.climbDown = double(row->value(QStringLiteral("climbDown")).toLongLong());
    data.timeUsed = row->value(QStringLiteral("useTime")).toLongLong();
    data.sportType = row->value(QStringLiteral("sportType")).toInt();
    data.wasteCalorie = row->value(QStringLiteral("wasteCalorie")).toFloat();
    data.trackName = row->value(QStringLiteral("trackName")).toString();
    data.avgSpeed = row->value(QStringLiteral("avgSpeed")).toFloat();
    data.isSimulationRecord = row->value(QStringLiteral("isSimulationRecord")).toInt();
    data.isSynced = row->value(QStringLiteral("isSynced")).toBool();
    // Turns the stored tenths back into a speed: 125 gives 12.5. The division is done in float, so
    // the decimal is not cut off.
    data.maxSpeed = float(row->value(QStringLiteral("day")).toInt()) / 10.0f;
    return data;
}

quint64 KDSportRecordManager::countOfSportRecord()
{
    // The sport functions are static and have no manager object whose constructor could declare
    // the entities, so each one that fetches records does it first.
    LegacyEntities::declare();
    const platform::StoreContextPtr context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    return context ? quint64(context->countForFetchRequest(FetchRequest(LegacyEntities::kSportRecord)).value_or(0)) : 0;
}

// Converts all records up front, points included, so the whole result is in memory at once. The
// rows stay in the store until the caller runs a transfer's deleteOldRows(), which it should do
// only after trackData is saved.
std::optional<QList<LegacySportTransfer>> KDSportRecordManager::transferedAllOldSportData()
{
    LegacyEntities::declare();
    const platform::StoreContextPtr context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    if (!context)
        return std::nullopt;
    FetchRequest request(LegacyEntities::kSportRecord);
    request.setSortDescriptors({{QStringLiteral("trackCretorerId"), false}});
    QString error;
    const auto rows = context->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcLegacyRecords).noquote() << QStringLiteral("e=%1").arg(error);
        return std::nullopt;
    }
    QList<LegacySportTransfer> transfers;
    for (const ManagedObjectPtr &row : *rows) {
        const SportRecordData record = sportFromDBEntity(row);
        QList<ManagedObjectPtr> pointRows;
        // pointRows receives exactly the rows that were packed into the data, so the delete
        // function below removes what was converted and does not query again.
        const QByteArray points = KDSportPoint::readPointDataForOldSportID(record.trackCretorerId, context, &pointRows);
        // A record without points still becomes a record, with one empty segment.
        const KorvaTrackDataPtr data =
            KorvaTrackData::create({TrackSegment(points)}, TrackPointDataList(), record.convertedTrackInfo());
        const QString name = record.trackName;
        // Runs long after this loop has ended, so everything is captured by value: the shared
        // pointers keep the context and rows alive, and the name is a copy because the message is
        // written after the row is gone.
        transfers.append({name, data, [context, row, pointRows, name] {
                              for (const ManagedObjectPtr &point : pointRows)
                                  context->deleteObject(point);
                              context->deleteObject(row);
                              QString error;
                              if (!context->save(&error)) {
                                  qCWarning(lcLegacyRecords).noquote() << QStringLiteral("e=%1").arg(error);
                                  return false;
                              }
                              qCInfo(lcLegacyRecords).noquote() << QStringLiteral("Delete Sport recored %1 ").arg(name);
                              return true;
                          }});
    }
    qCInfo(lcLegacyRecords).noquote() << QStringLiteral("------TOTAL SPORT RECORD %1").arg(transfers.size());
    return transfers;
}

// Leaves declaring the entity to its caller; transferedAllOldSportData() has done so by the time
// it gets here. The rows parameter is written only when points were found, so the caller should
// pass an empty list.
QByteArray KDSportPoint::readPointDataForOldSportID(qint64 sportId, const platform::StoreContextPtr &context,
                                                     QList<ManagedObjectPtr> *rows)
{
    if (!context)
        return {};
    FetchRequest request(LegacyEntities::kSportPoint);
    request.setPredicate(Predicate::equal(QStringLiteral("sportTrackId"), sportId));
    // Points in the order they were taken; the old reader gave no order at all.
    request.setSortDescriptors({{QStringLiteral("pointNum"), true}, {QStringLiteral("createTime"), true}});
    const auto found = context->executeFetchRequest(request);
    if (!found || found->isEmpty())
        return {};
    // Sized once for all points, and each record is then written at its own offset: with 48-byte
    // records, three points take 144 bytes and the last one starts at 96.
    QByteArray data(found->size() * TrackPointRecord::kSize, '\0');
    for (qsizetype i = 0; i < found->size(); ++i) {
        const ManagedObjectPtr &row = found->at(i);
        TrackPointRecord record;
        record.latitude = row->value(QStringLiteral("latitude")).toDouble();
        record.longitude = row->value(QStringLiteral("longtitude")).toDouble();
        record.altitude = row->value(QStringLiteral("altitude")).toDouble();
        record.speed = row->value(QStringLiteral("speed")).toDouble();
        const QDateTime time = row->value(QStringLiteral("createTime")).toDateTime();
        // Seconds since 1970 with the milliseconds as a fraction: 1500 ms becomes 1.5. A point
        // without a valid time gets 0. The transfer of ordinary track points uses the same form.
        record.time = time.isValid() ? double(time.toMSecsSinceEpoch()) / 1000.0 : 0;
        record.toBytes(data.data() + i * TrackPointRecord::kSize);
    }
    if (rows)
        *rows = *found;
    qCInfo(lcLegacyRecords).noquote() << QStringLiteral("read Sport point count %1").arg(found->size());
    return data;
}
