#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>

namespace platform {
template <class T> class Shared;
}

// Point rows of the "RoutePoint" entity in the shared store: the two navigation points (the
// destination, type 4, and the start of a searched route, type 7) and the ordinary and mark
// points of old records (types 0 and 5) that the migration reads. Every read orders by
// point number.
class KDRoutePointManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "RoutePoint";
    enum PointType : quint64 { OrdinaryPoint = 0, DestinationPoint = 4, OldMarkPoint = 5, SearchedRouteStart = 7 };
    static constexpr qint64 kConsumePageSize = 5000;

    static KDRoutePointManager &sharedManager();
    static void declareEntity();
    static platform::FetchRequest getFetchRequest();

    KDRoutePointManager();

    // All points of one record and type; unnumbered points get the next numbers. Every write
    // answers whether it was stored; a refused one leaves the store and the points as they were
    // (an unnumbered point is unnumbered again).
    [[nodiscard]] bool addRoutePointArray(const TrackPointDataList &points);
    [[nodiscard]] bool addRoutePoint(const TrackPointDataPtr &point);
    [[nodiscard]] bool updatePointData(const TrackPointDataPtr &point, qint64 oldPointNum);
    [[nodiscard]] bool updatePointData(const TrackPointDataPtr &point);
    [[nodiscard]] bool changeTrackCreaterIdFrom(qint64 from, qint64 to);
    [[nodiscard]] bool deleteByRouteRecordID(qint64 createrId, quint64 pointType);
    [[nodiscard]] bool deleteByRouteRecordIds(const QList<qint64> &createrIds, quint64 pointType);
    [[nodiscard]] bool deleteByTrackPointType(quint64 pointType);

    QList<platform::ManagedObjectPtr> getRawPointDataInDB(platform::FetchRequest request, StoreRange range);
    TrackPointDataList getPointDataInDB(const platform::FetchRequest &request, StoreRange range);
    TrackPointDataList getPointDataInDB(const platform::Predicate &predicate, StoreRange range);
    QList<platform::ManagedObjectPtr> getRawPointDataWithPredicate(const platform::Predicate &predicate, StoreRange range);
    TrackPointDataList getPointDataWithPredicate(const platform::Predicate &predicate, StoreRange range);
    static TrackPointDataPtr pointFromDBEntity(const platform::ManagedObjectPtr &row);

    TrackPointDataList getPointByRouteRecordID(qint64 createrId, quint64 pointType);
    TrackPointDataList getPointByRouteRecordID(qint64 createrId, quint64 pointType, StoreRange range);
    TrackPointDataList getAllPointsByType(quint64 pointType);
    TrackPointDataPtr getPointDataByTrackPointType(quint64 pointType);
    TrackPointDataPtr getRoutePointDataByID(qint64 pointNum, qint64 createrId, quint64 pointType);
    qint64 numberOfTrackPointType(quint64 pointType, qint64 createrId);
    qint64 numberOfOrdinaryTrackPointByRouteRecordID(qint64 createrId);
    qint64 getCountOfPointByRouteRecordID(qint64 createrId, quint64 pointType);
    void getElevationWithRouteRecordID(qint64 createrId, quint64 pointType, double *minElevation, double *maxElevation);

    // The ordinary points of an old record as 48-byte point records, deleting the rows read;
    // nothing when the deletion was refused (the rows stay).
    QByteArray pointsDataForRoute(qint64 createrId, qint32 *pointCount);

    qint64 getMaxIDInRouteRecordID(qint64 createrId, quint64 pointType);
    void setMaxID(qint64 maxId, qint64 createrId, quint64 pointType);

private:
    friend class platform::Shared<KDRoutePointManager>;

    static platform::Predicate recordPredicate(qint64 createrId, quint64 pointType);
    void writePoint(const platform::ManagedObjectPtr &row, const TrackPointDataPtr &point);
    bool deleteMatching(const platform::Predicate &predicate);
    std::optional<double> altitudeEdge(const QString &function, const platform::Predicate &predicate);

    QMutex m_maxIdLock;
    QHash<QString, qint64> m_maxIds;
};
