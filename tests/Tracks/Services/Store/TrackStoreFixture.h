/*
 * Gives store tests a shared track manager to work against and small builders for the data they
 * put in it. SetUp lays out the directories before it asks for the manager, and the test holds it
 * in m_manager until TearDown lets go of it ahead of the base class. storedTrack builds on summary
 * and at and saves through the manager, so it needs SetUp to have run.
 */
#pragma once

#include "support/PendariTest.h"

#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Services/Model/TrackFixtures.h"

#include <QDateTime>

// A fresh home with the file layout made and the user folder of nobody logged in.
class TrackStoreTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        m_manager = TrackDataManager::manager();
        ASSERT_TRUE(m_manager);
    }
    void TearDown() override
    {
        m_manager.reset();
        PendariTest::TearDown();
    }

    // The text is read as local time of the machine and then turned into UTC; text in another
    // format gives an invalid time.
    static QDateTime at(const QString &local)
    {
        QDateTime time = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm"));
        return time.toUTC();
    }

    static KorvaTrackInfoPtr summary(const QString &name, qint16 storeMark, const QDateTime &end = {})
    {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStoreMark(storeMark);
        // Without a valid end no times are set; with one at 10:00 the track runs from 09:00 to
        // 10:00.
        if (end.isValid()) {
            info->setStartTime(end.addSecs(-3600));
            info->setEndTime(end);
        }
        return info;
    }

    // A stored track of three points with one mark point.
    KorvaTrackDataPtr storedTrack(const QString &name, qint16 storeMark = KorvaTrackInfo::StoreMarkTrack)
    {
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType); // as every recorded mark is
        mark->setName(name + QStringLiteral(" mark"));
        mark->setCoordinate(30.001, 120.0);
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(50, 12, fixtures::kT0 + 10),
                                fixtures::point(100, 15, fixtures::kT0 + 20)})},
            TrackPointDataList{mark}, summary(name, storeMark, at(QStringLiteral("2024-05-01 10:00"))));
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    std::shared_ptr<TrackDataManager> m_manager;
};
