#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What an older version kept of every track and sport record: rows of the shared store's
// "RouteRecord", "SportRecord" and "SportPoint" entities (points of tracks are "RoutePoint"
// rows). The current version writes none of them; it reads and empties them once.
//
// Lists and dictionaries of a row (tags, sub-record ids, extra info) are stored as keyed
// archives in binary columns.
namespace LegacyEntities {
inline const QString kRouteRecord = QStringLiteral("RouteRecord");
inline const QString kSportRecord = QStringLiteral("SportRecord");
inline const QString kSportPoint = QStringLiteral("SportPoint");
// Declares the three entities in the shared store's model, once per process.
void declare();
} // namespace LegacyEntities

// The fields shared by old tracks and old sport records.
struct BasicTrackData
{
    qint64 trackId = 0;
    float maxElevation = 0;
    float minElevation = 0;
    qint64 trackCretorerId = 0; // the local id, key of the record's point rows
    qint64 totalMileage = 0;
    quint64 pointNum = 0;
    QDateTime startTime;
    QDateTime endTime;
    double climbUp = 0;
    double climbDown = 0;
    qint64 userId = 0;
    QString platform;
    QString startName;
    QString endName;
    qint32 privacy = 0;
    QString trackCretorerName;
};

// An old track or a track the old version was still recording.
struct TrackRecordData : BasicTrackData
{
    platform::ManagedObjectPtr dbRecord;
    float avgSpeed = 0;
    quint8 routeType = 0;
    quint64 guideType = 0;
    qint32 handDrawTrack = 0;
    qint32 trackLoadType = 0; // 1 backed up, 2 from the cloud, 4 imported
    qint32 moreTrackType = 0; // not 0: merged from several
    qint32 showOnMap = 0;
    QString trackColor;
    qint64 downLoadTimes = 0;
    float wasteCalorie = 0;
    quint64 routeRecordStatus = 0; // 3 finished; anything else still being recorded
    qint64 timeUsed = 0;
    quint64 markPointCount = 0;
    QString trackName;
    QString routeDescription;
    QStringList trackTag;
    QString storedFileName; // "folderId": base name of the cached archives
    QList<qint64> subTrackIds;
    qint64 movingTime = 0;
    double maxSpeed = 0;
    qint64 createTime = 0; // seconds since 1970
    qint64 updateTimeStamp = 0;
    QVariantMap extraInfo;
    // The event the track was made for ("outdoorActivity": the URI of its event row); none
    // when the row names none or that row is gone.
    KROutdoorActivityInfoPtr activityInfo;

    qint64 sportType() const;
    void setSportType(qint64 type);
    void setExtraInfoValue(const QVariant &value, const QString &key);
    // The stored name, else the base name of the managed track file of trackId; empty for none.
    QString fileName() const;
    bool isFinished() const { return routeRecordStatus == 3; }

    // The summary of the current store. The record's start and end descriptors have no
    // points yet, so both positions are (0, 0) until the data's statistics refresh.
    KorvaTrackInfoPtr convertedTrackInfo() const;
};

// An old sport record.
struct SportRecordData : BasicTrackData
{
    QString trackName;
    float avgSpeed = 0;
    float wasteCalorie = 0;
    qint64 sportType = 0;
    qint32 saveAsTrack = 0;
    qint64 timeUsed = 0;
    qint32 stepNum = 0;
    quint64 sportRecordStatus = 0;
    qint64 unUseTime = 0;
    QDateTime pauseTime;
    QDateTime saveTime;
    qint32 isSimulationRecord = 0;
    float maxSpeed = 0; // the row's "day" holds ten times the maximum speed
    bool isSynced = false;

    KorvaTrackInfoPtr convertedTrackInfo() const;
};

// The "RouteRecord" rows.
class KDRouteRecordManager : public DataBaseManager
{
public:
    KDRouteRecordManager();

    static platform::FetchRequest getFetchRequest();
    // Newest updateTimeStamp first, then the larger local id; none after a failure.
    std::optional<QList<TrackRecordData>> allTracks();
    quint64 countOfTracks();
    [[nodiscard]] bool deleteObject(const platform::ManagedObjectPtr &row);
    // The row and the "RoutePoint" rows read for it (the ordinary points of ordinaryIds, and the
    // mark points of markPointsOf when given) go in one save: all of them or none.
    [[nodiscard]] bool deleteRecordAndPoints(const platform::ManagedObjectPtr &row, const QList<qint64> &ordinaryIds,
                                             std::optional<qint64> markPointsOf);
    static TrackRecordData trackFromDBEntity(const platform::ManagedObjectPtr &row);
};

// One old sport record converted, and how to remove its rows once it is stored.
struct LegacySportTransfer
{
    QString name;
    KorvaTrackDataPtr trackData;
    // The row and its points in one save; false when the store refused.
    std::function<bool()> deleteOldRows;
};

class KDSportRecordManager
{
public:
    static quint64 countOfSportRecord();
    // Every "SportRecord" row as a sport record of the current store, by local id descending;
    // nothing is deleted here. None after a failure.
    static std::optional<QList<LegacySportTransfer>> transferedAllOldSportData();
    static SportRecordData sportFromDBEntity(const platform::ManagedObjectPtr &row);
};

class KDSportPoint
{
public:
    // Consecutive 48-byte point records of the sport record's "SportPoint" rows; empty when
    // it has none. The rows stay until the caller removes them.
    static QByteArray readPointDataForOldSportID(qint64 sportId, const platform::StoreContextPtr &context,
                                                 QList<platform::ManagedObjectPtr> *rows = nullptr);
};
