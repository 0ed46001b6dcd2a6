#include "Map/Location/KRLocationConverter.h"
#include "Map/Offline/MapAreaTileEnumerator.h"
#include "Map/Tiles/KRMapTile.h"
#include "Platform/Map/MapGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A 20 km x 20 km box around a city centre, as an offline download would cover it.
struct Box
{
    KRMapTile::Coordinate northWest;
    KRMapTile::Coordinate southEast;
};

Box twentyKilometreBox()
{
    const KRMapTile::Coordinate centre{39.9042, 116.4074};
    const double halfLatitude = 10000.0 / 111195.0;
    const double halfLongitude = halfLatitude / std::cos(centre.latitude * M_PI / 180.0);
    return {{centre.latitude + halfLatitude, centre.longitude - halfLongitude},
            {centre.latitude - halfLatitude, centre.longitude + halfLongitude}};
}

// Every tile of the box at zoom 18, with its URL and map rect, as a download task walks them.
void BM_EnumerateZ18TilesOfTwentyKilometreBox(benchmark::State &state)
{
    const Box box = twentyKilometreBox();
    KRMapSource source("bench");
    source.setTileUrlTemplate("http://127.0.0.1:1/{z}/{x}/{y}.png");
    int64_t tiles = 0;
    for (auto _ : state) {
        const KRMapTile first = KRMapTile::coordinateToTilePosition(box.northWest, 18);
        const KRMapTile last = KRMapTile::coordinateToTilePosition(box.southEast, 18);
        for (qint64 x = first.x(); x <= last.x(); ++x) {
            for (qint64 y = first.y(); y <= last.y(); ++y) {
                const platform::MapRect rect = KRMapTile::mapRectForTile(x, y, 18);
                benchmark::DoNotOptimize(rect);
                benchmark::DoNotOptimize(KRMapTile::urlForTileAtZoomLevel(18, x, y, source));
                ++tiles;
            }
        }
    }
    state.counters["tiles/s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumerateZ18TilesOfTwentyKilometreBox)->Unit(benchmark::kMillisecond);

// The same box as a download walks it: compact tile keys only; URLs and rects wait for a fetch.
void BM_EnumerateZ18TileKeysOfTwentyKilometreBox(benchmark::State &state)
{
    const Box box = twentyKilometreBox();
    const QList<KRMapTile::Coordinate> area = {box.northWest,
                                               {box.northWest.latitude, box.southEast.longitude},
                                               box.southEast,
                                               {box.southEast.latitude, box.northWest.longitude}};
    int64_t keys = 0;
    for (auto _ : state) {
        MapAreaTileEnumerator enumerator(area, {18});
        while (auto tile = enumerator.nextObject()) {
            benchmark::DoNotOptimize(tile);
            ++keys;
        }
    }
    state.counters["keys/s"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumerateZ18TileKeysOfTwentyKilometreBox)->Unit(benchmark::kMillisecond);

void BM_TileIndexOfCoordinate(benchmark::State &state)
{
    const Box box = twentyKilometreBox();
    double step = 0;
    for (auto _ : state) {
        step = std::fmod(step + 1e-5, 0.1);
        benchmark::DoNotOptimize(
            KRMapTile::coordinateToTilePosition({box.southEast.latitude + step, box.northWest.longitude + step}, 18));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TileIndexOfCoordinate);

template <KRLocationConverter::Coordinate (*Convert)(const KRLocationConverter::Coordinate &)>
void BM_Conversion(benchmark::State &state)
{
    KRLocationConverter::Coordinate point{39.9042, 116.4074};
    double step = 0;
    for (auto _ : state) {
        step = std::fmod(step + 1e-5, 0.1);
        benchmark::DoNotOptimize(Convert({point.latitude + step, point.longitude + step}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::wgs84ToGcj02)->Name("BM_Wgs84ToGcj02");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::gcj02ToWgs84)->Name("BM_Gcj02ToWgs84OneStep");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::gcj02ToWgs84Exact)->Name("BM_Gcj02ToWgs84Iterated");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::wgs84ToBd09)->Name("BM_Wgs84ToBd09");
BENCHMARK_TEMPLATE(BM_Conversion, &KRLocationConverter::bd09ToWgs84Exact)->Name("BM_Bd09ToWgs84Iterated");

void BM_MapPointOfCoordinate(benchmark::State &state)
{
    double step = 0;
    for (auto _ : state) {
        step = std::fmod(step + 1e-5, 0.1);
        benchmark::DoNotOptimize(platform::MapPointForCoordinate({39.9 + step, 116.4 + step}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapPointOfCoordinate);

} // namespace

BENCHMARK_MAIN();
