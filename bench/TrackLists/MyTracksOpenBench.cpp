// Opening the my-tracks screen on 10,000 local tracks until its first page of rows is shown.

#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kTracks = 10'000;

// Ten folders of 500 tracks and 5,000 tracks in the top folder, written in one transaction.
void fillStore()
{
    auto store = TrackDataManager::manager();
    const KRDirectoryPtr top = store->trackTopDirectory();
    QList<KRDirectoryPtr> folders;
    for (int i = 0; i < 10; ++i)
        folders.append(store->createDirectoryWithName(QStringLiteral("folder %1").arg(i), top, false));
    // Held until the function returns, so it covers both the filling of the rows and the single
    // save after the loop.
    auto lock = store->lockStore();
    for (int i = 0; i < kTracks; ++i) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("track %1").arg(i));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        // Types run through 1 to 8 and start again: track 0 gets 1, track 7 gets 8, track 8 gets
        // 1.
        info->setTrackType(qint8(1 + i % 8));
        info->setTotalMileage(1000 + i);
        const platform::ManagedObjectPtr row = store->DBDataForTrack(info, true);
        DBTrackInfo(row).setTrackInfo(*info);
        // The first 5,000 go to the top folder. The rest are dealt out by last digit, so track
        // 5003 lands in folder 3 and each of the ten folders ends up with 500.
        const KRDirectoryPtr folder = i < kTracks / 2 ? top : folders.at(i % 10);
        row->setValue(QStringLiteral("parentDirectoryUrl"), folder->representUrl());
    }
    // Saved once for all rows. A failure ends the program rather than letting the benchmark time a
    // store that is not full.
    if (!store->save())
        qFatal("the benchmark's tracks could not be stored");
}

void BM_OpenMyTracksOnTenThousandTracks(benchmark::State &state)
{
    platform::Window window;
    window.resize(375, 667);
    window.makeKeyAndVisible();
    for (auto _ : state) {
        // Without this, later iterations could find the objects of the earlier ones in memory and
        // measure a warmer start.
        DataBaseManager::pruneObjectCache(); // every opening reads the tracks from the store
        auto *screen = new NewMyTrackViewController;
        auto *navigation = new platform::NavigationController(screen);
        window.setRootViewController(navigation);
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen->localPage()->tableView()->visibleCells().size());
        // The teardown is kept off the clock. Deletions put off with deleteLater need the explicit
        // send, because processEvents does not carry them out here.
        state.PauseTiming();
        window.setRootViewController(nullptr);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The rate counts the tracks in the store, not the few rows that are visible.
    state.SetItemsProcessed(state.iterations() * kTracks);
}
BENCHMARK(BM_OpenMyTracksOnTenThousandTracks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        LocalFileManager::createUserDirectoryForUser(0);
        platform::Animation::setEnabled(false);
        // The store is filled once, after the user's directory exists and before any benchmark
        // starts, so its cost is in no measurement.
        fillStore();
        return true;
    });
}
