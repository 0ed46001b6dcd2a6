/*
 * Keeps alarms as rows of one entity in the user store and hands them out as AlarmClockData
 * objects. Lists and single look-ups fetch on a context obtained for that call, while the count,
 * inserts, updates and deletes use the manager's own context(). followCurrentUser runs first on
 * all these paths, so that the context and the remembered highest number belong to the store now
 * in use. alarmFromRecord and writeAlarm map between row and object and must cover the same
 * attributes. Each stored change ends in didChange, so that observers can read again.
 */
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcAlarmStore, "pendari.toolbox.alarms")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

const QString kEntity = QString::fromLatin1(KDLocationAlarmManager::kEntityName);
// These strings name the attributes in the store and are shared by the declaration, the mapping in
// both directions and the predicates. A changed string would no longer name the attribute that
// existing rows were saved under.
const QString kPointNum = QStringLiteral("pointNum");
const QString kPointName = QStringLiteral("pointName");
const QString kLongitude = QStringLiteral("longtitude");
const QString kLatitude = QStringLiteral("latitude");
const QString kPositionName = QStringLiteral("positionName");
const QString kRingName = QStringLiteral("ringName");
const QString kDistanceNum = QStringLiteral("distanceNum");
const QString kIsOpen = QStringLiteral("isOpen");
const QString kIsOnlyOnce = QStringLiteral("isOnlyOnce");
const QString kCreateTime = QStringLiteral("createTime");
const QString kRingNum = QStringLiteral("ringNum");

} // namespace

KDLocationAlarmManager &KDLocationAlarmManager::sharedManager()
{
    return platform::Shared<KDLocationAlarmManager>::instance();
}

KDLocationAlarmManager::KDLocationAlarmManager()
{
    declareEntity();
}

// Static and guarded by the once flag, so it can be called before a manager exists and again by
// the constructor, and the entity is still declared a single time.
void KDLocationAlarmManager::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The last value is true for pointNum and isOpen alone, the two attributes the predicates
        // here compare. A new attribute has to be added here, in writeAlarm and in
        // alarmFromRecord, or it is lost between saving and reading.
        DataBaseManager::declareEntity(DataBaseManager::UserStore,
                                       {kEntity,
                                        {{kPointNum, AttributeType::Integer, {}, true},
                                         {kPointName, AttributeType::String, {}, false},
                                         {kLongitude, AttributeType::Double, {}, false},
                                         {kLatitude, AttributeType::Double, {}, false},
                                         {kPositionName, AttributeType::String, {}, false},
                                         {kRingName, AttributeType::String, {}, false},
                                         {kDistanceNum, AttributeType::Integer, {}, false},
                                         {kIsOpen, AttributeType::Boolean, {}, true},
                                         {kIsOnlyOnce, AttributeType::Boolean, {}, false},
                                         {kCreateTime, AttributeType::Date, {}, false},
                                         {kRingNum, AttributeType::Integer, {}, false}}});
    });
}

FetchRequest KDLocationAlarmManager::getFetchRequest() const
{
    return FetchRequest(kEntity);
}

// Has to run before context() or m_maxId is used, since both are tied to one store. While the
// store stays the same it returns at once and keeps both.
void KDLocationAlarmManager::followCurrentUser()
{
    const platform::StorePtr current = persistentStoreCoordinatorWithType(UserStore);
    if (context() && context()->store() == current)
        return;
    // Another user's store (or the first one that opened): its own numbers.
    initWithContext(managedObjectContextWithType(UserStore));
    // Assigned directly because setMaxID can only raise. If the last user's highest number was 7
    // and this user's is 2, a kept 7 would number the next alarm 8 instead of 3; 0 makes getMaxID
    // read the new store.
    m_maxId = 0;
}

void KDLocationAlarmManager::didChange()
{
    platform::NotificationCenter::defaultCenter().post(kLocationAlarmsDidChangeNote);
}

// A missing context and a failed fetch both give an empty list, which looks the same to callers as
// a store without matches; only the failed fetch is logged.
QList<ManagedObjectPtr> KDLocationAlarmManager::getRawDataInDBWithRequest(const FetchRequest &request)
{
    followCurrentUser();
    const platform::StoreContextPtr fresh = managedObjectContextWithType(UserStore);
    if (!fresh)
        return {};
    QString error;
    const auto rows = fresh->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcAlarmStore).noquote() << QStringLiteral("fetch failed: %1").arg(error);
        return {};
    }
    return *rows;
}

QList<AlarmClockDataPtr> KDLocationAlarmManager::getDataInDBWithRequest(const FetchRequest &request)
{
    QList<AlarmClockDataPtr> alarms;
    // Rows that alarmFromRecord turns into null are skipped, so the list holds no null alarms.
    for (const ManagedObjectPtr &row : getRawDataInDBWithRequest(request))
        if (AlarmClockDataPtr alarm = alarmFromRecord(row))
            alarms.append(alarm);
    return alarms;
}

QList<AlarmClockDataPtr> KDLocationAlarmManager::getPointDataInDB(const std::optional<Predicate> &predicate)
{
    FetchRequest request = getFetchRequest();
    if (predicate)
        request.setPredicate(*predicate);
    request.setSortDescriptors({{kPointNum, true}});
    return getDataInDBWithRequest(request);
}

QList<AlarmClockDataPtr> KDLocationAlarmManager::getTheOpenAlarmClock(bool open)
{
    return getPointDataInDB(Predicate::equal(kIsOpen, open));
}

AlarmClockDataPtr KDLocationAlarmManager::getAlarmClockPointDataByID(qint32 pointNum)
{
    const QList<AlarmClockDataPtr> found = getPointDataInDB(Predicate::equal(kPointNum, qint64(pointNum)));
    // Null when no alarm of the current user has the number.
    return found.isEmpty() ? nullptr : found.first();
}

quint64 KDLocationAlarmManager::getNumberOfAlarmOn()
{
    followCurrentUser();
    if (!context())
        return 0;
    FetchRequest request = getFetchRequest();
    request.setPredicate(Predicate::equal(kIsOpen, true));
    const std::optional<qint64> count = context()->countForFetchRequest(request);
    // An empty or negative count is reported as 0; converted to quint64, -1 would become a huge
    // number.
    return count && *count > 0 ? quint64(*count) : 0;
}

qint64 KDLocationAlarmManager::getMaxID()
{
    followCurrentUser();
    // 0 stands for "not read yet", as numbering starts at 1. A store without alarms leaves it at
    // 0, so the next call asks again.
    if (m_maxId != 0)
        return m_maxId;
    FetchRequest request = getFetchRequest();
    // Descending order with a limit of one fetches just the row with the highest number.
    request.setSortDescriptors({{kPointNum, false}});
    request.setFetchLimit(1);
    const QList<ManagedObjectPtr> rows = getRawDataInDBWithRequest(request);
    if (rows.isEmpty())
        return 0;
    setMaxID(rows.first()->value(kPointNum).toLongLong());
    return m_maxId;
}

void KDLocationAlarmManager::setMaxID(qint64 maxId)
{
    // Once 8 is remembered, deleting alarm 8 does not lower it, and the next alarm becomes 9.
    m_maxId = std::max(m_maxId, maxId);
}

// Overwrites every attribute, so the caller must pass a complete alarm and not just the changed
// fields. The row still has to be saved afterwards.
void KDLocationAlarmManager::writeAlarm(const ManagedObjectPtr &row, const AlarmClockData &alarm)
{
    const platform::LocationCoordinate2D c = alarm.coordinate();
    row->setValue(kPointNum, qint64(alarm.pointNum()));
    row->setValue(kPointName, alarm.pointName());
    row->setValue(kLongitude, c.longitude);
    row->setValue(kLatitude, c.latitude);
    row->setValue(kPositionName, alarm.positionName());
    row->setValue(kRingName, alarm.ringName());
    row->setValue(kDistanceNum, alarm.distanceNum());
    row->setValue(kIsOpen, alarm.isOpen());
    row->setValue(kIsOnlyOnce, alarm.isOnlyOnce());
    row->setValue(kCreateTime, alarm.createTime());
    row->setValue(kRingNum, qint64(alarm.ringNum()));
}

bool KDLocationAlarmManager::addClockPoint(const AlarmClockDataPtr &alarm)
{
    followCurrentUser();
    if (!alarm || !context())
        return false;
    const qint32 before = alarm->pointNum();
    // The row is written from the alarm, so the number is set on the caller's object first and put
    // back on both failure paths below. With a highest number of 7 the alarm becomes 8; in an
    // empty store it becomes 1.
    alarm->setPointNum(qint32(getMaxID() + 1));
    const ManagedObjectPtr row = context()->insertNewObject(kEntity);
    if (!row) {
        qCWarning(lcAlarmStore) << "cannot make an alarm row";
        alarm->setPointNum(before);
        return false;
    }
    writeAlarm(row, *alarm);
    if (!save()) {
        qCWarning(lcAlarmStore) << "cannot store the alarm";
        alarm->setPointNum(before);
        return false;
    }
    // Raised only after a successful save, so a refused alarm does not use up its number. The note
    // also waits for the save, so that observers find the alarm in the store.
    setMaxID(alarm->pointNum());
    didChange();
    return true;
}

// Unlike getRawDataInDBWithRequest this fetches from context(), because the rows are about to be
// changed or deleted there before save() is called.
QList<ManagedObjectPtr> KDLocationAlarmManager::fetchInOwnContext(const Predicate &predicate)
{
    followCurrentUser();
    if (!context())
        return {};
    FetchRequest request = getFetchRequest();
    request.setPredicate(predicate);
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcAlarmStore).noquote() << QStringLiteral("fetch failed: %1").arg(error);
        return {};
    }
    return *rows;
}

bool KDLocationAlarmManager::updateAlarmClockData(const AlarmClockDataPtr &alarm)
{
    if (!alarm)
        return false;
    const QList<ManagedObjectPtr> rows = fetchInOwnContext(Predicate::equal(kPointNum, qint64(alarm->pointNum())));
    if (rows.isEmpty())
        return false;
    // If several rows carry the number, they all get the same values, and one save covers them.
    for (const ManagedObjectPtr &row : rows)
        writeAlarm(row, *alarm);
    if (!save()) {
        qCWarning(lcAlarmStore) << "cannot store the change of alarm" << alarm->pointNum();
        return false;
    }
    didChange();
    return true;
}

bool KDLocationAlarmManager::deleteAlarmClockByPointID(qint32 pointNum)
{
    const QList<ManagedObjectPtr> rows = fetchInOwnContext(Predicate::equal(kPointNum, qint64(pointNum)));
    if (rows.isEmpty())
        return true;
    // fetchInOwnContext has already moved to the current user's store, so these rows belong to the
    // context() used here.
    for (const ManagedObjectPtr &row : rows)
        context()->deleteObject(row);
    if (!save()) {
        qCWarning(lcAlarmStore) << "cannot delete alarm" << pointNum;
        return false;
    }
    didChange();
    return true;
}

// The reverse of writeAlarm: pointNum and ringNum are stored as 64-bit values and narrowed back to
// qint32 here, and the coordinate takes latitude before longitude. The result is separate from the
// row, so changing it stores nothing until updateAlarmClockData is called.
AlarmClockDataPtr KDLocationAlarmManager::alarmFromRecord(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    auto alarm = std::make_shared<AlarmClockData>(
        platform::LocationCoordinate2D{row->value(kLatitude).toDouble(), row->value(kLongitude).toDouble()},
        row->value(kPointName).toString());
    alarm->setPointNum(qint32(row->value(kPointNum).toLongLong()));
    alarm->setRingNum(qint32(row->value(kRingNum).toLongLong()));
    alarm->setIsOnlyOnce(row->value(kIsOnlyOnce).toBool());
    alarm->setIsOpen(row->value(kIsOpen).toBool());
    alarm->setDistanceNum(row->value(kDistanceNum).toLongLong());
    alarm->setPositionName(row->value(kPositionName).toString());
    alarm->setRingName(row->value(kRingName).toString());
    alarm->setCreateTime(row->value(kCreateTime).toDateTime());
    return alarm;
}
