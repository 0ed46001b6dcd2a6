// The backup queue's throughput: 1,000 recorded tracks of 1,000 points each, queued at once
// and backed up one after another (KML writing, zipping and the upload) against a loopback
// server on this machine.

#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int kTracks = 1000;
constexpr int kPoints = 1000;

KorvaTrackDataPtr track(int index)
{
    QList<TrackPointRecord> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        TrackPointRecord p;
        p.latitude = 30.0 + i * 1.2e-5;
        p.longitude = 120.0 + index * 1e-4;
        p.altitude = 400 + i % 50;
        p.speed = 1.4;
        p.horizontalAccuracy = 5;
        p.time = 1700000000.0 + index * 4000 + i;
        points.append(p);
    }
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("walk %1").arg(index));
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setCreaterId(7);
    auto data = KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, TrackPointDataList{}, info);
    data->updateTrackInfoWithDataStatistics();
    return data;
}

void BM_BackUpThousandTracks(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        platform::SharedRegistry::resetAll();
        platform::Paths::setHome(home.path());
        LocalFileManager::initFileDirectories();
        testing_support::LoopbackHttpServer server;
        server.listen();
        qint64 nextId = 1;
        server.route("POST", QStringLiteral("/uptrack"), [&nextId](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", nextId++}});
        });
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
        NetworkSession::setProvider([] {
            NetworkSessionState session;
            session.hasLoggedIn = true;
            session.storedUserId = 7;
            return session;
        });
        auto store = TrackDataManager::manager();
        KorvaTrackInfoList infos;
        for (int i = 0; i < kTracks; ++i) {
            const KorvaTrackDataPtr data = track(i);
            if (!store->saveTrackData(data))
                qFatal("the benchmark's tracks could not be stored");
            infos.append(data->trackInfo());
        }
        state.ResumeTiming();

        TrackBackUpManager &queue = TrackBackUpManager::sharedInstance();
        for (const KorvaTrackInfoPtr &info : infos)
            queue.addTrackBackUpTaskForTrack(info);
        while (store->trackRecordOfBackUpStatus(TrackBackUpManager::kStateBackedUp, {0, kTracks}).value_or(KorvaTrackInfoList()).size()
               < kTracks) {
            platform::Dispatch::waitForGlobalQueues(5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }

        state.PauseTiming();
        NetworkSession::setProvider({});
        platform::SharedRegistry::resetAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTracks);
}
BENCHMARK(BM_BackUpThousandTracks)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::SharedRegistry::resetAll();
    return 0;
}
