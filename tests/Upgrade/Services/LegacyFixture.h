/*
 * Builds the old layout that the upgrade tests start from, a record or a list of points at a time,
 * and counts what is left of it afterwards. A record and its points are tied together by a number
 * alone, so a test can make either one without the other. SetUp opens m_context on the shared
 * store, and TearDown releases it before the base class cleans up. Records and sport points are
 * inserted through that context, while route points go through KDRoutePointManager.
 */
#pragma once

#include "support/PendariTest.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/FetchRequest.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreContext.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Upgrade/Services/LegacyTrackRecords.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantMap>

// The shared store and documents folder as an older version left them: "RouteRecord" rows
// with their "RoutePoint" points, "SportRecord" rows with "SportPoint" points, and keyed
// archives of folder trees.
class LegacyLayoutTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        // The old entities have to be declared before rows of them can be inserted by name.
        LegacyEntities::declare();
        m_context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
        ASSERT_TRUE(m_context);
    }
    void TearDown() override
    {
        m_context.reset();
        PendariTest::TearDown();
    }

    static QDateTime at(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

    // One old track row; values override the plain defaults of a finished track.
    platform::ManagedObjectPtr routeRecord(qint64 localId, const QVariantMap &values = {})
    {
        platform::ManagedObjectPtr row = m_context->insertNewObject(LegacyEntities::kRouteRecord);
        // updateTimeStamp grows with the id, so of two records with default values the one with
        // the higher id was updated later. The track lasts one hour.
        QVariantMap all{{"trackCretorerId", localId}, {"recordStatus", 3}, {"trackName", QStringLiteral("old %1").arg(localId)},
                        {"startTime", at(1'500'000'000)}, {"endTime", at(1'500'003'600)},
                        {"updateTimeStamp", 1'500'000'000 + localId}};
        // Inserting an existing key replaces its value, so the caller wins over the defaults, and
        // keys without a default are added.
        for (auto it = values.begin(); it != values.end(); ++it)
            all.insert(it.key(), it.value());
        for (auto it = all.begin(); it != all.end(); ++it) {
            QVariant value = it.value();
            // The old rows hold these three as keyed archives. Tests pass a plain list or map and
            // it is packed here; other values go in unchanged.
            if (it.key() == "tagArray" || it.key() == "subTrackIds" || it.key() == "extraInfo")
                value = platform::KeyedArchiver::archivedData(value);
            row->setValue(it.key(), value);
        }
        EXPECT_TRUE(m_context->save());
        return row;
    }

    // count ordinary points (type 0) or mark points (type 5) of an old record, 10 s apart.
    static void routePoints(qint64 localId, int count, quint64 type = KDRoutePointManager::OrdinaryPoint)
    {
        TrackPointDataList points;
        // A count of 3 gives times of 0, 10 and 20 s after the start and altitudes of 100, 101 and
        // 102. The index starts again at 0 with each call, so ordinary and mark points of one
        // record share positions and times.
        for (int i = 0; i < count; ++i) {
            auto point = std::make_shared<TrackPointData>();
            point->setTrackCreaterId(localId);
            point->setPointType(type);
            point->setCoordinate(30.0 + i * 0.001, 120.0);
            point->setAltitude(100 + i);
            point->setCreateTime(at(1'500'000'000 + 10 * i));
            if (type == KDRoutePointManager::OldMarkPoint)
                point->setName(QStringLiteral("mark %1").arg(i));
            points.append(point);
        }
        EXPECT_TRUE(KDRoutePointManager().addRoutePointArray(points));
    }

    static qint64 routePointCount(qint64 localId, quint64 type)
    {
        return KDRoutePointManager().getCountOfPointByRouteRecordID(localId, type);
    }

    platform::ManagedObjectPtr sportRecord(qint64 localId, int points, const QVariantMap &values = {})
    {
        platform::ManagedObjectPtr row = m_context->insertNewObject(LegacyEntities::kSportRecord);
        row->setValue(QStringLiteral("trackCretorerId"), localId);
        row->setValue(QStringLiteral("trackName"), QStringLiteral("sport %1").arg(localId));
        row->setValue(QStringLiteral("sportType"), 2);
        row->setValue(QStringLiteral("saveTime"), at(1'400'000'000));
        // Values are written as they are, without the archiving that routeRecord does, and they
        // replace the defaults set just above.
        for (auto it = values.begin(); it != values.end(); ++it)
            row->setValue(it.key(), it.value());
        for (int i = 0; i < points; ++i) {
            platform::ManagedObjectPtr point = m_context->insertNewObject(LegacyEntities::kSportPoint);
            point->setValue(QStringLiteral("sportTrackId"), localId);
            point->setValue(QStringLiteral("latitude"), 31.0 + i * 0.001);
            point->setValue(QStringLiteral("longtitude"), 121.0);
            point->setValue(QStringLiteral("altitude"), 5.0);
            point->setValue(QStringLiteral("createTime"), at(1'400'000'000 + 5 * i));
            // pointNum counts from 1 although the loop counts from 0.
            point->setValue(QStringLiteral("pointNum"), i + 1);
        }
        EXPECT_TRUE(m_context->save());
        return row;
    }

    qint64 rows(const QString &entity)
    {
        // A failed count gives -1, so a test that expects 0 rows cannot pass because of an error.
        return m_context->countForFetchRequest(platform::FetchRequest(entity)).value_or(-1);
    }

    platform::StoreContextPtr m_context;
};
