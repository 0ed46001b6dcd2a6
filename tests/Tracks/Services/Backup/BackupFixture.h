#pragma once

#include "Core/Network/NetworkTestFixture.h"
#include "Tracks/Services/Model/TrackFixtures.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/NetworkFilePaths.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Sport/Services/SportAccount.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <functional>

// A fresh home with the file layout, the loopback API and file server, a session to log in
// and out of, and a network kind the test chooses (Wi-Fi unless told).
class BackupTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        prepareHome();
        setNetwork(InternetReachability::ReachableViaWiFi);
    }
    void TearDown() override
    {
        NetworkSession::setProvider({});
        InternetReachability::setStatusOverride({});
        NetworkTest::TearDown();
    }

    static void prepareHome()
    {
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        installNetworkFilePaths(); // as start-up does: fetched files land in the managed folders
    }

    static void setNetwork(InternetReachability::Status status)
    {
        InternetReachability::setStatusOverride([status] { return status; });
    }

    static void logIn(qint64 userId)
    {
        NetworkSession::setProvider([userId] {
            NetworkSessionState state;
            state.hasLoggedIn = true;
            state.storedUserId = userId;
            state.authCode = QStringLiteral("session-code-%1").arg(userId);
            return state;
        });
        SportUserInfo user{userId, QStringLiteral("walker%1").arg(userId), 0, 0};
        SportAccount::shared().loggedInUser = [user] { return std::optional<SportUserInfo>(user); };
    }
    static void logOut()
    {
        NetworkSession::setProvider({});
        SportAccount::shared().loggedInUser = [] { return std::optional<SportUserInfo>(); };
    }

    static std::shared_ptr<TrackDataManager> store() { return TrackDataManager::manager(); }

    // A photo made on the device, not yet on the server.
    static std::optional<QVariantMap> localPhoto(const QByteArray &bytes)
    {
        const QString path = LocalFileManager::saveLocalGeneratedData(bytes, 0);
        EXPECT_FALSE(path.isEmpty());
        return KorvaFileInfo::initWithFileAtPath(path, 0)->encode();
    }

    static TrackPointDataPtr mark(const QString &name, double northMetres, const std::optional<QVariantMap> &file,
                                  qint64 number)
    {
        auto m = std::make_shared<TrackPointData>();
        m->setName(name);
        m->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(northMetres), fixtures::kLon0);
        m->setPointNum(number);
        m->setPointType(TrackPointData::kMarkPointType); // as recording marks them
        m->setFileInfo(file);
        return m;
    }

    // A stored recorded track of five points (altitudes, whole-second times, speeds) and the
    // given mark points, made by creator, ended at endOffset seconds after the fixture time.
    static KorvaTrackDataPtr storedTrack(const QString &name, qint64 creator, const TrackPointDataList &marks = {},
                                         int endOffset = 0)
    {
        const double t0 = fixtures::kT0 + endOffset;
        QList<TrackPointRecord> points;
        for (int i = 0; i < 5; ++i)
            points.append(fixtures::point(40.0 * i, 100 + 7 * i, t0 + 10 * i, 1.5 + i));
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setCreaterId(creator);
        KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment(points)}, marks, info);
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(store()->saveTrackData(data));
        return data;
    }

    static qint8 storedState(const KorvaTrackInfoPtr &info)
    {
        const KorvaTrackInfoPtr row = store()->trackFromURIRepresentation(info->storeID());
        return row ? row->trackBackUpMarkStatus() : -1;
    }

    // Generous: the machines that run these are often busy.
    static bool eventually(const std::function<bool()> &predicate, int timeoutMs = 30000)
    {
        return testing_support::waitUntil(predicate, timeoutMs);
    }

    static bool waitForState(const KorvaTrackInfoPtr &info, qint8 state)
    {
        return eventually([&] {
            platform::Dispatch::waitForGlobalQueues(50);
            return storedState(info) == state;
        });
    }

    // "uptrack" answers with the given track id and keeps what it received.
    void acceptBackups(qint64 firstId = 9000)
    {
        auto next = std::make_shared<qint64>(firstId);
        server().route("POST", QStringLiteral("/uptrack"), [this, next](const testing_support::HttpRequestRecord &r) {
            if (const auto *part = r.part(QStringLiteral("Filedata")))
                m_uploadedZips.append(part->data);
            return testing_support::HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", (*next)++}});
        });
    }

    // The user's cloud: "uptrack" with trackId 0 makes a track there, as the server does, and
    // "reqmytracks" lists them newest first. A post carries the summary of the track it is for.
    struct Cloud
    {
        QVariantList tracks;
        qint64 nextId = 55;
        int posts = 0;
        std::function<testing_support::HttpResponse(testing_support::HttpResponse)> shapeReply;
    };
    std::shared_ptr<Cloud> serveCloud(const KorvaTrackInfoPtr &posted)
    {
        auto cloud = std::make_shared<Cloud>();
        server().route("POST", QStringLiteral("/uptrack"), [cloud, posted](const testing_support::HttpRequestRecord &r) {
            ++cloud->posts;
            qint64 trackId = r.parameter(QStringLiteral("trackId")).value_or(QString()).toLongLong();
            if (trackId == 0) {
                trackId = cloud->nextId++;
                cloud->tracks.prepend(QVariantMap{{"trackid", trackId},
                                                  {"name", posted->trackName()},
                                                  {"totalMileage", qint64(std::llround(posted->totalMileage()))},
                                                  {"beginTime", posted->startTime().toMSecsSinceEpoch()},
                                                  {"endTime", posted->endTime().toMSecsSinceEpoch()}});
            }
            testing_support::HttpResponse reply = testing_support::HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", trackId}});
            return cloud->shapeReply ? cloud->shapeReply(reply) : reply;
        });
        server().route("*", QStringLiteral("/reqmytracks"), [cloud](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::json(QVariantMap{{"errCode", 0}, {"TrackSimpleInfo", cloud->tracks}});
        });
        return cloud;
    }

    QList<QByteArray> m_uploadedZips;
};
