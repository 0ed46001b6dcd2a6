/*
 * Tests two stores: the options kept for navigating a track, which have a cache in front of the
 * database, and the points of routes, numbered within a record and type. A new program run is
 * imitated by clearing the cache or resetting the shared manager while the database stays, which
 * separates what lives in memory from what is stored. The point tests cover numbering, refused
 * inserts, selection and removal by type or record, and a bulk read that removes the rows it
 * returns.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Navigation/Services/Records/KDTrackNavigation.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QDateTime>
#include <QTimeZone>

// ---- options records

class TrackNavigationRecordsTest : public NavigationTest
{
protected:
    static TrackNavigationDataPtr record(qint32 numberId, qint32 reverse)
    {
        auto data = std::make_shared<TrackNavigationData>();
        data->setNumberId(numberId);
        data->setReverseNavigation(reverse);
        return data;
    }
    // A new run: the cache of records is process state, the store is not.
    static void restartProcess() { KDTrackNavigation::getCacheArr().clear(); }
};

TEST_F(TrackNavigationRecordsTest, NewRecordIsForwardWithNumberHundred)
{
    const TrackNavigationData data;
    EXPECT_EQ(data.numberId(), 100);
    EXPECT_EQ(data.reverseNavigation(), 0);
}

TEST_F(TrackNavigationRecordsTest, LookupSeesOnlyThisRunsRecords)
{
    EXPECT_TRUE(KDTrackNavigation::addTrackNavigationData(record(100, 1)));
    EXPECT_TRUE(KDTrackNavigation::getTrackNavigationByID(100));
    restartProcess();
    EXPECT_FALSE(KDTrackNavigation::getTrackNavigationByID(100)) << "the store still holds the row";
    // The empty argument selects without a filter. The row is there, but a lookup by number sees
    // the cache alone, so loadDBData has to run before the record can be found.
    EXPECT_EQ(KDTrackNavigation::getTrackNavigationDataInDB({})->size(), 1);
    KDTrackNavigation::loadDBData();
    ASSERT_TRUE(KDTrackNavigation::getTrackNavigationByID(100));
    EXPECT_EQ(KDTrackNavigation::getTrackNavigationByID(100)->reverseNavigation(), 1);
}

TEST_F(TrackNavigationRecordsTest, SecondAddUpdatesEveryRowButNotTheCachedRecord)
{
    const auto first = record(100, 0);
    EXPECT_TRUE(KDTrackNavigation::addTrackNavigationData(first));
    EXPECT_TRUE(KDTrackNavigation::addTrackNavigationData(record(100, 1)));
    const auto rows = KDTrackNavigation::getTrackNavigationDataInDB({});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first()->reverseNavigation(), 1);
    // Compares pointers: the cache still holds the object added first, with its old value 0,
    // although the row already says 1. Fresh values have to be read from the store.
    EXPECT_EQ(KDTrackNavigation::getTrackNavigationByID(100), first);
    EXPECT_EQ(first->reverseNavigation(), 0);
}

TEST_F(TrackNavigationRecordsTest, RowsComeBackByNumberDescendingAndUpdateOfEmptyStoreDoesNothing)
{
    // Updating a number that has no row reports success but does not create one.
    EXPECT_TRUE(KDTrackNavigation::updateTrackNavigationData(record(9, 1)));
    EXPECT_TRUE(KDTrackNavigation::getTrackNavigationDataInDB({})->isEmpty());
    // Added neither in rising nor in falling order, so the sorted result cannot be mistaken for
    // the order of insertion.
    for (const qint32 id : {5, 100, 7})
        EXPECT_TRUE(KDTrackNavigation::addTrackNavigationData(record(id, 0)));
    QList<qint32> ids;
    const auto rows = KDTrackNavigation::getTrackNavigationDataInDB({});
    ASSERT_TRUE(rows);
    for (const auto &row : *rows)
        ids << row->numberId();
    EXPECT_EQ(ids, (QList<qint32>{100, 7, 5}));
}

// ---- route points

class RoutePointStoreTest : public NavigationTest
{
protected:
    // Number 0 means unnumbered: the store then assigns the next number when the point is added.
    static TrackPointDataPtr point(qint64 createrId, quint64 type, qint64 number = 0, double altitude = 0)
    {
        auto p = std::make_shared<TrackPointData>();
        p->setTrackCreaterId(createrId);
        p->setPointType(type);
        p->setPointNum(number);
        p->setCoordinate(30.5, 114.3);
        p->setAltitude(altitude);
        p->setName(QStringLiteral("p%1").arg(number));
        return p;
    }
    static QList<qint64> numbers(const TrackPointDataList &points)
    {
        QList<qint64> list;
        for (const auto &p : points)
            list << p->pointNum();
        return list;
    }
};

TEST_F(RoutePointStoreTest, UnnumberedPointsContinueTheRecordsNumbers)
{
    auto &store = KDRoutePointManager::sharedManager();
    ASSERT_TRUE(store.addRoutePointArray({point(9, 5, 1), point(9, 5, 2), point(9, 5, 3)}));
    // After the reset, the test works through the new reference and no longer through the one
    // taken before it.
    platform::Shared<KDRoutePointManager>::reset(); // a new run: numbers come from the store
    auto &fresh = KDRoutePointManager::sharedManager();
    ASSERT_TRUE(fresh.addRoutePointArray({point(9, 5), point(9, 5)}));
    // Three numbered rows are found in the store, so the two unnumbered points get 4 and 5.
    EXPECT_EQ(numbers(fresh.getPointByRouteRecordID(9, 5)), (QList<qint64>{1, 2, 3, 4, 5}));

    // The point keeps its own number 40 and the counter stays at 5, so the next unnumbered point
    // becomes 6 and not 41.
    ASSERT_TRUE(fresh.addRoutePoint(point(9, 5, 40)));
    EXPECT_EQ(fresh.getMaxIDInRouteRecordID(9, 5), 5) << "an own number does not move the counter";
    ASSERT_TRUE(fresh.addRoutePoint(point(9, 5)));
    EXPECT_TRUE(fresh.getRoutePointDataByID(6, 9, 5));
}

// A refused add stores nothing and gives its numbers back, so the next good add takes them and
// no two points share a number.
TEST_F(RoutePointStoreTest, ARefusedAddGivesItsNumbersBack)
{
    auto &store = KDRoutePointManager::sharedManager();
    ASSERT_TRUE(store.addRoutePoint(point(9, 5)));
    const platform::StorePtr file = store.persistentStoreCoordinator();
    ASSERT_TRUE(file);
    // Runs SQL past the manager, under the store's lock. The lock is released when the lambda
    // returns, before the next call to the manager.
    const auto refuse = [&](const QString &sql) {
        std::lock_guard lock(file->lock());
        ASSERT_TRUE(file->exec(sql));
    };
    // The trigger aborts each insert into the point table, so the add fails in the database after
    // a number has been chosen.
    refuse(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(ABORT, 'full'); END")
               .arg(QLatin1String(KDRoutePointManager::kEntityName)));
    const TrackPointDataPtr refused = point(9, 5);
    EXPECT_FALSE(store.addRoutePoint(refused));
    // The caller's own object is restored too. Had it kept the number, adding it again would treat
    // it as a number of its own.
    EXPECT_EQ(refused->pointNum(), 0) << "unnumbered again";
    EXPECT_EQ(store.getMaxIDInRouteRecordID(9, 5), 1);
    refuse(QStringLiteral("DROP TRIGGER refuse"));

    // With the trigger gone, this point gets 2, the number the refused one gave back.
    ASSERT_TRUE(store.addRoutePoint(point(9, 5)));
    EXPECT_EQ(numbers(store.getPointByRouteRecordID(9, 5)), (QList<qint64>{1, 2}));
}

TEST_F(RoutePointStoreTest, NavigationPointsByTypeAndTheirRemoval)
{
    auto &store = KDRoutePointManager::sharedManager();
    EXPECT_FALSE(store.getPointDataByTrackPointType(KDRoutePointManager::SearchedRouteStart));
    auto start = point(0, KDRoutePointManager::SearchedRouteStart);
    start->setName(QStringLiteral("起点"));
    ASSERT_TRUE(store.addRoutePoint(start));
    const auto found = store.getPointDataByTrackPointType(KDRoutePointManager::SearchedRouteStart);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), QStringLiteral("起点"));
    EXPECT_DOUBLE_EQ(found->latitude(), 30.5);
    EXPECT_DOUBLE_EQ(found->longitude(), 114.3);

    ASSERT_TRUE(store.addRoutePoint(point(0, KDRoutePointManager::DestinationPoint)));
    // The two destination points belong to different records, 0 and 77. Deletion goes by type
    // alone and must remove both while leaving the start point.
    ASSERT_TRUE(store.addRoutePoint(point(77, KDRoutePointManager::DestinationPoint)));
    ASSERT_TRUE(store.deleteByTrackPointType(KDRoutePointManager::DestinationPoint));
    EXPECT_TRUE(store.getAllPointsByType(KDRoutePointManager::DestinationPoint).isEmpty());
    EXPECT_TRUE(store.getPointDataByTrackPointType(KDRoutePointManager::SearchedRouteStart));
}

TEST_F(RoutePointStoreTest, AttachmentsComeBackForMarkPointsOnly)
{
    auto &store = KDRoutePointManager::sharedManager();
    // The same attachment is set on both points, so the point type alone decides whether it comes
    // back.
    const QVariantMap file{{QStringLiteral("file_type"), 1}, {QStringLiteral("FileTicket"), 55}};
    auto mark = point(3, KDRoutePointManager::OldMarkPoint, 1);
    mark->setFileInfo(file);
    auto ordinary = point(3, KDRoutePointManager::OrdinaryPoint, 1);
    ordinary->setFileInfo(file);
    ASSERT_TRUE(store.addRoutePoint(mark));
    ASSERT_TRUE(store.addRoutePoint(ordinary));
    EXPECT_EQ(store.getPointByRouteRecordID(3, KDRoutePointManager::OldMarkPoint).value(0)->fileInfo(), file);
    EXPECT_FALSE(store.getPointByRouteRecordID(3, KDRoutePointManager::OrdinaryPoint).value(0)->fileInfo());
}

TEST_F(RoutePointStoreTest, UpdateDeleteCountAndElevation)
{
    auto &store = KDRoutePointManager::sharedManager();
    // All three are unnumbered and become 1, 2 and 3, which is why number 2 can be updated below.
    ASSERT_TRUE(store.addRoutePointArray({point(4, 0, 0, 12.5), point(4, 0, 0, -3.25), point(4, 0, 0, 80.75)}));
    double low = 0, high = 0;
    store.getElevationWithRouteRecordID(4, 0, &low, &high);
    EXPECT_DOUBLE_EQ(low, -3.25);
    EXPECT_DOUBLE_EQ(high, 80.75);

    auto moved = point(4, 0, 10);
    moved->setName(QStringLiteral("moved"));
    // The second argument is the number of the row to change. The row takes over the new point's
    // number as well, so it is found under 10 and no longer under 2.
    ASSERT_TRUE(store.updatePointData(moved, 2));
    EXPECT_EQ(store.getRoutePointDataByID(10, 4, 0)->name(), QStringLiteral("moved"));
    EXPECT_FALSE(store.getRoutePointDataByID(2, 4, 0));

    // All three points move from record 4 to record 8, the one renumbered above included.
    ASSERT_TRUE(store.changeTrackCreaterIdFrom(4, 8));
    EXPECT_EQ(store.numberOfOrdinaryTrackPointByRouteRecordID(4), 0);
    EXPECT_EQ(store.getCountOfPointByRouteRecordID(8, 0), 3);
    // Record 99 has no points; a record without rows does not make the deletion fail.
    ASSERT_TRUE(store.deleteByRouteRecordIds({8, 99}, 0));
    EXPECT_EQ(store.numberOfTrackPointType(0, 8), 0);
}

TEST_F(RoutePointStoreTest, ConsumingReadOfALargeOldRecordTakesEveryRowInPages)
{
    auto &store = KDRoutePointManager::sharedManager();
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'400'000'000, Qt::UTC);
    TrackPointDataList points;
    // Number, altitude, latitude and time all follow from the index, so the last record can be
    // checked by calculation: index 11999 has altitude 11999 and lies 11999 seconds after the
    // start.
    for (int i = 0; i < 12000; ++i) {
        auto p = point(21, 0, i + 1, i);
        p->setCoordinate(30 + i * 1e-5, 114);
        p->setSpeed(1.5);
        p->setCreateTime(t0.addSecs(i));
        points.append(p);
    }
    ASSERT_TRUE(store.addRoutePointArray(points));
    // A point of another type in the same record, to show that the read takes ordinary points
    // only.
    ASSERT_TRUE(store.addRoutePoint(point(21, 5, 1)));

    qint32 count = 0;
    const QByteArray data = store.pointsDataForRoute(21, &count);
    EXPECT_EQ(count, 12000);
    // 12000 records of 48 bytes each make 576000 bytes. The read also deletes the rows it returns,
    // as the next count shows.
    ASSERT_EQ(data.size(), 576000);
    EXPECT_EQ(store.numberOfOrdinaryTrackPointByRouteRecordID(21), 0);
    EXPECT_EQ(store.numberOfTrackPointType(5, 21), 1) << "mark points stay";
    // The last record begins at byte 11999 * 48 = 575952. Finding the right values there shows
    // that no row was lost or moved between pages.
    const TrackPointRecord last = TrackPointRecord::fromBytes(data.constData() + 11999 * 48);
    EXPECT_NEAR(last.latitude, 30 + 11999 * 1e-5, 1e-9);
    EXPECT_DOUBLE_EQ(last.altitude, 11999);
    EXPECT_DOUBLE_EQ(last.speed, 1.5);
    EXPECT_DOUBLE_EQ(last.time, 1'400'000'000.0 + 11999);
    EXPECT_DOUBLE_EQ(last.horizontalAccuracy, 0);

    // Nothing is left for a second read. The count is set to 0 as well, so the caller does not
    // keep the earlier 12000.
    EXPECT_TRUE(store.pointsDataForRoute(21, &count).isEmpty());
    EXPECT_EQ(count, 0);
}
