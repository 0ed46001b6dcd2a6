/*
 * Keeps route point rows in the shared store and turns them into point objects and back. A record
 * id and a point type together name one list of points, and point numbers order the rows within
 * it. Writes change rows in the context and count only once save() succeeds; the typed reads build
 * a predicate and go through one sorted, paged fetch. The highest number of each list is
 * remembered in a map under its own mutex, and adding points draws new numbers from it. Adding
 * points and the consuming read for old records hold the store lock across their whole sequence of
 * steps.
 */
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QLoggingCategory>

#include <cstring>
#include <mutex>

Q_LOGGING_CATEGORY(lcRoutePoint, "pendari.navigation.routepoints")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

// The strings name the stored attributes and are shared by the entity declaration, the writes and
// the reads, so a spelling such as longtitude has to be the same in all three.
const QString kEntity = QString::fromLatin1(KDRoutePointManager::kEntityName);
const QString kCreaterId = QStringLiteral("trackCreaterId");
const QString kLongitude = QStringLiteral("longtitude");
const QString kLatitude = QStringLiteral("latitude");
const QString kAltitude = QStringLiteral("altitude");
const QString kName = QStringLiteral("name");
const QString kFileInfo = QStringLiteral("fileInfo");
const QString kCreateTime = QStringLiteral("createTime");
const QString kPointNum = QStringLiteral("pointNum");
const QString kPointType = QStringLiteral("pointType");
const QString kSpeed = QStringLiteral("speed");
const QString kRingNum = QStringLiteral("ringNum");

// Key of the remembered highest number, one per record and type: record 12 with type 4 gives "12 -
// 4".
QString maxIdKey(qint64 createrId, quint64 pointType)
{
    return QStringLiteral("%1 - %2").arg(createrId).arg(pointType);
}

// The location is the number of rows skipped and the length the most rows returned, so {0, 1} asks
// for just the first row in sort order.
void applyRange(FetchRequest &request, StoreRange range)
{
    request.setFetchOffset(range.location);
    request.setFetchLimit(range.length);
}

} // namespace

KDRoutePointManager &KDRoutePointManager::sharedManager()
{
    return platform::Shared<KDRoutePointManager>::instance();
}

// Declaring here means the entity is known before any fetch made through an instance.
KDRoutePointManager::KDRoutePointManager()
{
    declareEntity();
}

void KDRoutePointManager::declareEntity()
{
    // The constructor and outside callers may both get here, even at the same time; the flag lets
    // one declaration run and makes the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(
            DataBaseManager::SharedStore,
            {kEntity,
             {{kCreaterId, AttributeType::Integer, {}, true},
              {kLongitude, AttributeType::Double, {}, false},
              {kLatitude, AttributeType::Double, {}, false},
              {kAltitude, AttributeType::Double, {}, false},
              {kName, AttributeType::String, {}, false},
              {kFileInfo, AttributeType::Binary, {}, false},
              {kCreateTime, AttributeType::Date, {}, false},
              {kPointNum, AttributeType::Integer, {}, true},
              {kPointType, AttributeType::Integer, {}, true},
              {kSpeed, AttributeType::Double, {}, false},
              {kRingNum, AttributeType::Integer, {}, false},
              {QStringLiteral("signRank"), AttributeType::Integer, {}, false},
              {QStringLiteral("signTime"), AttributeType::Date, {}, false}}});
    });
}

FetchRequest KDRoutePointManager::getFetchRequest()
{
    return FetchRequest(kEntity);
}

// Selects one list of points. A point number has meaning only together with this pair, so lookups
// by number add it. The type is cast to the signed form in which writePoint stores it.
Predicate KDRoutePointManager::recordPredicate(qint64 createrId, quint64 pointType)
{
    return Predicate::equal(kCreaterId, createrId) && Predicate::equal(kPointType, qint64(pointType));
}

// ---- writing

void KDRoutePointManager::writePoint(const ManagedObjectPtr &row, const TrackPointDataPtr &point)
{
    // Fills the row without saving, so a caller can write many rows and then store them with a
    // single save().
    row->setValue(kCreaterId, point->trackCreaterId());
    row->setValue(kLongitude, point->longitude());
    row->setValue(kLatitude, point->latitude());
    row->setValue(kAltitude, point->altitude());
    row->setValue(kName, point->name());
    // A point without file info does not touch the attribute: a new row stays without one, and a
    // row being updated keeps what it had.
    if (point->fileInfo())
        row->setValue(kFileInfo, platform::KeyedArchiver::archivedData(*point->fileInfo()));
    row->setValue(kCreateTime, point->createTime());
    row->setValue(kPointNum, point->pointNum());
    row->setValue(kPointType, qint64(point->pointType()));
    row->setValue(kSpeed, point->speed());
    row->setValue(kRingNum, point->ringNum());
}

// Takes the record id and type from the first point and numbers all the others within that list,
// so the points passed must share both. An empty list or a null first point is refused; null
// points further on are skipped.
bool KDRoutePointManager::addRoutePointArray(const TrackPointDataList &points)
{
    if (points.isEmpty() || !points.first() || !context())
        return false;
    // Held from reading the highest number until after the save, so that another call cannot read
    // the same maximum and hand out the same numbers.
    const auto lock = lockStore();
    const qint64 createrId = points.first()->trackCreaterId();
    const quint64 pointType = points.first()->pointType();
    qint64 n = getMaxIDInRouteRecordID(createrId, pointType);
    TrackPointDataList numbered;
    bool written = true;
    for (const TrackPointDataPtr &point : points) {
        if (!point)
            continue;
        // Zero means not numbered yet. With a highest number of 7, two such points become 8 and 9;
        // a point that brings its own number keeps it and leaves n alone.
        if (point->pointNum() == 0) {
            point->setPointNum(n + 1);
            n = point->pointNum();
            numbered << point;
        }
        ManagedObjectPtr row = context()->insertNewObject(kEntity);
        // One row that cannot be made gives up the whole batch: the rows inserted before it are
        // rolled back below.
        if (!row) {
            written = false;
            break;
        }
        writePoint(row, point);
    }
    if (written && save()) {
        // The remembered maximum moves only once the rows are stored, so after a failure the next
        // call starts from the old one again.
        setMaxID(n, createrId, pointType);
        return true;
    }
    // Nothing was stored (a save that is not made rolls back too): the numbers are free again.
    if (!written)
        context()->rollback();
    // Only points numbered in this call are reset; those that came with a number keep it.
    for (const TrackPointDataPtr &point : std::as_const(numbered))
        point->setPointNum(0);
    return false;
}

bool KDRoutePointManager::addRoutePoint(const TrackPointDataPtr &point)
{
    return point && addRoutePointArray({point});
}

// Finds the row by its old number, which lets the point carry a new one. The record id and type
// are looked up as the point has them now, so they must still match the stored row.
bool KDRoutePointManager::updatePointData(const TrackPointDataPtr &point, qint64 oldPointNum)
{
    if (!point || !context())
        return false;
    FetchRequest request = getFetchRequest();
    request.setPredicate(Predicate::equal(kPointNum, oldPointNum)
                         && recordPredicate(point->trackCreaterId(), point->pointType()));
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcRoutePoint).noquote() << QStringLiteral("e=%1").arg(error);
        return false;
    }
    // Each matching row is overwritten. When none matches nothing is inserted, and the answer is
    // simply that of save().
    for (const ManagedObjectPtr &row : *rows)
        writePoint(row, point);
    return save();
}

bool KDRoutePointManager::updatePointData(const TrackPointDataPtr &point)
{
    // The null check has to come first, as the second operand reads the number from the point.
    return point && updatePointData(point, point->pointNum());
}

// Moves the rows of every type, since the predicate names only the record id. The points keep
// their numbers.
bool KDRoutePointManager::changeTrackCreaterIdFrom(qint64 from, qint64 to)
{
    if (!context())
        return false;
    FetchRequest request = getFetchRequest();
    request.setPredicate(Predicate::equal(kCreaterId, from));
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcRoutePoint).noquote() << QStringLiteral("e=%1").arg(error);
        return false;
    }
    for (const ManagedObjectPtr &row : *rows)
        row->setValue(kCreaterId, to);
    return save();
}

// Shared by the public deletes. The rows are fetched and deleted in the context, then one save()
// stores all deletions together; when nothing matches, the result is that of save().
bool KDRoutePointManager::deleteMatching(const Predicate &predicate)
{
    if (!context())
        return false;
    FetchRequest request = getFetchRequest();
    request.setPredicate(predicate);
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcRoutePoint).noquote() << QStringLiteral("e=%1").arg(error);
        return false;
    }
    for (const ManagedObjectPtr &row : *rows)
        context()->deleteObject(row);
    return save();
}

bool KDRoutePointManager::deleteByRouteRecordID(qint64 createrId, quint64 pointType)
{
    return deleteMatching(recordPredicate(createrId, pointType));
}

// One predicate covers all the ids, so the rows of several records go in a single save instead of
// one for each record.
bool KDRoutePointManager::deleteByRouteRecordIds(const QList<qint64> &createrIds, quint64 pointType)
{
    QVariantList ids;
    for (const qint64 id : createrIds)
        ids.append(id);
    return deleteMatching(Predicate::in(kCreaterId, ids) && Predicate::equal(kPointType, qint64(pointType)));
}

// Removes this type's rows from all records, whatever their id.
bool KDRoutePointManager::deleteByTrackPointType(quint64 pointType)
{
    return deleteMatching(Predicate::equal(kPointType, qint64(pointType)));
}

// ---- reading

QList<ManagedObjectPtr> KDRoutePointManager::getRawPointDataInDB(FetchRequest request, StoreRange range)
{
    // The request is a by-value copy, so the order and range set here do not reach the caller's
    // object, and any sort order it had is replaced. A failed fetch returns the same empty list as
    // a fetch without matches; only the log tells them apart.
    if (!context())
        return {};
    request.setSortDescriptors({{kPointNum, true}});
    applyRange(request, range);
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcRoutePoint).noquote() << QStringLiteral("e=%1").arg(error);
        return {};
    }
    return *rows;
}

TrackPointDataList KDRoutePointManager::getPointDataInDB(const FetchRequest &request, StoreRange range)
{
    TrackPointDataList points;
    for (const ManagedObjectPtr &row : getRawPointDataInDB(request, range))
        points.append(pointFromDBEntity(row));
    return points;
}

TrackPointDataList KDRoutePointManager::getPointDataInDB(const Predicate &predicate, StoreRange range)
{
    return getPointDataWithPredicate(predicate, range);
}

QList<ManagedObjectPtr> KDRoutePointManager::getRawPointDataWithPredicate(const Predicate &predicate, StoreRange range)
{
    FetchRequest request = getFetchRequest();
    request.setPredicate(predicate);
    return getRawPointDataInDB(request, range);
}

TrackPointDataList KDRoutePointManager::getPointDataWithPredicate(const Predicate &predicate, StoreRange range)
{
    FetchRequest request = getFetchRequest();
    request.setPredicate(predicate);
    return getPointDataInDB(request, range);
}

// A null row gives a default point rather than a null pointer. Attributes are read back under the
// names writePoint uses, with the types cast back from the signed values stored.
TrackPointDataPtr KDRoutePointManager::pointFromDBEntity(const ManagedObjectPtr &row)
{
    auto point = std::make_shared<TrackPointData>();
    if (!row)
        return point;
    point->setTrackCreaterId(row->value(kCreaterId).toLongLong());
    point->setCoordinate(row->value(kLatitude).toDouble(), row->value(kLongitude).toDouble());
    point->setAltitude(row->value(kAltitude).toDouble());
    point->setCreateTime(row->value(kCreateTime).toDateTime());
    point->setPointNum(row->value(kPointNum).toLongLong());
    point->setPointType(quint64(row->value(kPointType).toLongLong()));
    point->setName(row->value(kName).toString());
    point->setSpeed(row->value(kSpeed).toDouble());
    point->setRingNum(qint32(row->value(kRingNum).toLongLong()));
    const QByteArray fileInfo = row->value(kFileInfo).toByteArray();
    // Ordinary track points never carry an attachment.
    if (point->pointType() != OrdinaryPoint && !fileInfo.isEmpty()) {
        // An archive that cannot be read, or that holds something other than a map, leaves the
        // point without file info; its other values are still returned.
        if (const auto archived = platform::KeyedArchiver::unarchive(fileInfo); archived && archived->canConvert<QVariantMap>())
            point->setFileInfo(archived->toMap());
    }
    return point;
}

TrackPointDataList KDRoutePointManager::getPointByRouteRecordID(qint64 createrId, quint64 pointType)
{
    return getPointByRouteRecordID(createrId, pointType, {});
}

TrackPointDataList KDRoutePointManager::getPointByRouteRecordID(qint64 createrId, quint64 pointType, StoreRange range)
{
    return getPointDataWithPredicate(recordPredicate(createrId, pointType), range);
}

TrackPointDataList KDRoutePointManager::getAllPointsByType(quint64 pointType)
{
    return getPointDataWithPredicate(Predicate::equal(kPointType, qint64(pointType)), {});
}

// Looks across all records and returns the point with the lowest number, because the read sorts
// ascending and is limited to one row. Null when there is none.
TrackPointDataPtr KDRoutePointManager::getPointDataByTrackPointType(quint64 pointType)
{
    const TrackPointDataList points = getPointDataWithPredicate(Predicate::equal(kPointType, qint64(pointType)), {0, 1});
    return points.isEmpty() ? nullptr : points.first();
}

// Needs all three values, since the same number can occur in other lists. Null when no row matches
// or the fetch failed.
TrackPointDataPtr KDRoutePointManager::getRoutePointDataByID(qint64 pointNum, qint64 createrId, quint64 pointType)
{
    const TrackPointDataList points =
        getPointDataWithPredicate(Predicate::equal(kPointNum, pointNum) && recordPredicate(createrId, pointType), {0, 1});
    return points.isEmpty() ? nullptr : points.first();
}

qint64 KDRoutePointManager::numberOfTrackPointType(quint64 pointType, qint64 createrId)
{
    return getCountOfPointByRouteRecordID(createrId, pointType);
}

qint64 KDRoutePointManager::numberOfOrdinaryTrackPointByRouteRecordID(qint64 createrId)
{
    return numberOfTrackPointType(OrdinaryPoint, createrId);
}

// Counts in the store without building point objects. Zero stands for an empty list as well as for
// a count that failed.
qint64 KDRoutePointManager::getCountOfPointByRouteRecordID(qint64 createrId, quint64 pointType)
{
    if (!context())
        return 0;
    FetchRequest request = getFetchRequest();
    request.setPredicate(recordPredicate(createrId, pointType));
    return context()->countForFetchRequest(request).value_or(0);
}

// Lets the store work out the aggregate ("min" or "max") over the altitudes, so the rows are not
// loaded. The answer comes back as a dictionary with the value under "edge".
std::optional<double> KDRoutePointManager::altitudeEdge(const QString &function, const Predicate &predicate)
{
    if (!context())
        return std::nullopt;
    FetchRequest request = getFetchRequest();
    request.setPredicate(predicate);
    request.setResultType(FetchRequest::ResultType::Dictionaries);
    request.setPropertiesToFetch({platform::ExpressionDescription{QStringLiteral("edge"), function, kAltitude,
                                                                  AttributeType::Double}});
    const auto rows = context()->executeDictionaryRequest(request);
    if (!rows || rows->isEmpty() || !rows->first().value(QStringLiteral("edge")).isValid()
        || rows->first().value(QStringLiteral("edge")).isNull())
        return std::nullopt;
    return rows->first().value(QStringLiteral("edge")).toDouble();
}

void KDRoutePointManager::getElevationWithRouteRecordID(qint64 createrId, quint64 pointType, double *minElevation,
                                                        double *maxElevation)
{
    const Predicate predicate = recordPredicate(createrId, pointType);
    // Each edge is its own query, and a null pointer skips it. Without a value the output is 0,
    // which a caller cannot tell from a real altitude of 0.
    if (minElevation)
        *minElevation = altitudeEdge(QStringLiteral("min"), predicate).value_or(0);
    if (maxElevation)
        *maxElevation = altitudeEdge(QStringLiteral("max"), predicate).value_or(0);
}

// Counts the rows, sizes the buffer for that count, then copies and deletes page by page and saves
// once at the end. For 12000 rows the pages hold 5000, 5000 and 2000, and the third, being short,
// ends the loop.
QByteArray KDRoutePointManager::pointsDataForRoute(qint64 createrId, qint32 *pointCount)
{
    // Cleared first so that every early return leaves a count of 0.
    if (pointCount)
        *pointCount = 0;
    const qint64 total = numberOfOrdinaryTrackPointByRouteRecordID(createrId);
    if (total == 0)
        return {};
    // Records beyond the rows actually read stay all zero; the entity has no accuracy.
    QByteArray data(total * TrackPointRecord::kSize, '\0');
    qint64 read = 0;
    {
        const auto lock = lockStore();
        FetchRequest request = getFetchRequest();
        request.setPredicate(recordPredicate(createrId, OrdinaryPoint));
        while (read < total) {
            // Rows read are deleted, so every page starts from the rows still pending; the
            // offset counts the rows read so far among those the context still sees.
            const QList<ManagedObjectPtr> rows = getRawPointDataInDB(request, {0, kConsumePageSize});
            for (const ManagedObjectPtr &row : rows) {
                // The buffer was sized before the lock was taken. If rows were added in between,
                // reading stops at its end and the extra rows stay stored.
                if (read >= total)
                    break;
                TrackPointRecord record;
                record.latitude = row->value(kLatitude).toDouble();
                record.longitude = row->value(kLongitude).toDouble();
                record.altitude = row->value(kAltitude).toDouble();
                record.speed = row->value(kSpeed).toDouble();
                const QDateTime time = row->value(kCreateTime).toDateTime();
                // Seconds since the epoch with the milliseconds as a fraction, so 1500 ms becomes
                // 1.5; a missing time becomes 0.
                record.time = time.isValid() ? double(time.toMSecsSinceEpoch()) / 1000.0 : 0;
                // Records lie back to back, so record number read starts at read times the record
                // size.
                record.toBytes(data.data() + read * TrackPointRecord::kSize);
                context()->deleteObject(row);
                ++read;
            }
            // A short page means no more rows are pending. A failed fetch comes back empty and
            // ends the loop here too, which keeps it from running forever.
            if (rows.size() < kConsumePageSize)
                break;
        }
        // Handed out only when the rows are gone: a refused delete keeps them stored, to be
        // read again next time, and nothing is handed out twice.
        if (!save())
            return {};
    }
    // The number of records really filled, which can be less than the buffer has room for.
    if (pointCount)
        *pointCount = qint32(read);
    return data;
}

// ---- numbering

qint64 KDRoutePointManager::getMaxIDInRouteRecordID(qint64 createrId, quint64 pointType)
{
    const QString key = maxIdKey(createrId, pointType);
    {
        // The lock covers only this lookup. setMaxID takes the same non-recursive mutex further
        // down, so holding it past this block would deadlock.
        QMutexLocker locker(&m_maxIdLock);
        const auto found = m_maxIds.constFind(key);
        if (found != m_maxIds.cend())
            return found.value();
    }
    qint64 stored = 0;
    // Sorted descending with a limit of one, the only row is the one with the highest number. The
    // shared read helper is not used because it would put the sort back to ascending.
    const QList<ManagedObjectPtr> rows = [&] {
        FetchRequest request = getFetchRequest();
        request.setPredicate(recordPredicate(createrId, pointType));
        request.setSortDescriptors({{kPointNum, false}});
        request.setFetchLimit(1);
        if (!context())
            return QList<ManagedObjectPtr>();
        return context()->executeFetchRequest(request).value_or(QList<ManagedObjectPtr>());
    }();
    // Without rows the maximum stays 0, so the first point added gets number 1.
    if (!rows.isEmpty())
        stored = rows.first()->value(kPointNum).toLongLong();
    setMaxID(stored, createrId, pointType);
    return stored;
}

// Replaces the remembered value without comparing, so a lower number takes effect as well.
void KDRoutePointManager::setMaxID(qint64 maxId, qint64 createrId, quint64 pointType)
{
    QMutexLocker locker(&m_maxIdLock);
    m_maxIds.insert(maxIdKey(createrId, pointType), maxId);
}
