// Loading 1,000 local tracks whose start and end district ids each become a district of the
// shipped area table, as the track list does; and one such district on its own.

#include "Core/DataBase/DataBaseManager.h"
#include "Navigation/Services/Districts/AreaResource.h"
#include "Navigation/Services/Districts/KRDistrict.h"
#include "Navigation/Services/Geocoding/SearchServicesInstaller.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QVariantMap>

#include <limits>

namespace {

constexpr int kTracks = 1'000;

// Every county id of the shipped table, in table order.
QList<qint32> countyIds()
{
    QList<qint32> ids;
    const auto top = AreaResource::areaData();
    if (!top)
        return ids;
    for (const QVariant &province : *top) {
        for (const QVariant &city : province.toMap().value(QStringLiteral("children")).toList()) {
            for (const QVariant &county : city.toMap().value(QStringLiteral("children")).toList())
                ids.append(qint32(county.toMap().value(QStringLiteral("id")).toLongLong()));
        }
    }
    return ids;
}

// The tracks start and end in counties spread over the whole table, written in one transaction.
bool fillStore()
{
    const QList<qint32> ids = countyIds();
    if (ids.isEmpty())
        return false;
    auto store = TrackDataManager::manager();
    auto lock = store->lockStore();
    for (int i = 0; i < kTracks; ++i) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("track %1").arg(i));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setTrackType(qint8(1 + i % 8));
        info->setStartDistrictId(ids.at((i * 7) % ids.size()));
        info->setEndDistrictId(ids.at((i * 13 + 5) % ids.size()));
        const platform::ManagedObjectPtr row = store->DBDataForTrack(info, true);
        DBTrackInfo(row).setTrackInfo(*info);
    }
    return store->save();
}

void BM_LoadLocalTracksWithDistricts(benchmark::State &state)
{
    auto store = TrackDataManager::manager();
    for (auto _ : state) {
        DataBaseManager::pruneObjectCache(); // every loading reads the tracks from the store
        const auto tracks = store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack,
                                                               StoreRange{0, std::numeric_limits<qint64>::max()});
        if (!tracks || tracks->size() != kTracks) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 tracks loaded").arg(tracks ? tracks->size() : -1)));
            break;
        }
        if (!tracks->first()->startDistrict()) {
            state.SkipWithError("the tracks' districts did not load");
            break;
        }
        benchmark::DoNotOptimize(tracks->last()->endDistrict());
    }
    state.SetItemsProcessed(state.iterations() * kTracks);
}
BENCHMARK(BM_LoadLocalTracksWithDistricts)->Unit(benchmark::kMillisecond);

void BM_DistrictByIndex(benchmark::State &state)
{
    const QList<qint32> ids = countyIds();
    qsizetype next = 0;
    for (auto _ : state) {
        const KRDistrict district = KRDistrict::districtByIndex(ids.at(next));
        next = (next + 97) % ids.size();
        benchmark::DoNotOptimize(district.districtIndex());
    }
}
BENCHMARK(BM_DistrictByIndex)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        LocalFileManager::createUserDirectoryForUser(0);
        SearchServicesInstaller::install(); // ids become districts as at start-up
        return fillStore();
    });
}
