/*
 * Times four operations on a generated segment of 1,000,000 points held in memory: the track
 * statistics, the mileposts, altitude smoothing, and an archive round trip. All of them share one
 * const segment, built on the first call of fixture(). The statistics and milepost runs wrap it in
 * a track made before timing starts, while smoothing, which changes the points, takes a new copy
 * in each iteration.
 */
#include "Platform/Foundation/KeyedArchiver.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr qint64 kPoints = 1'000'000;

// A wandering walk of one fix a second with hills, a few pauses and noisy altitudes.
TrackSegment millionPointSegment()
{
    QByteArray bytes(kPoints * TrackPointRecord::kSize, Qt::Uninitialized);
    double lat = 30, lon = 120, t = 1'700'000'000;
    for (qint64 i = 0; i < kPoints; ++i) {
        TrackPointRecord r;
        lat += 1e-5 * std::cos(i * 1e-4);
        lon += 1e-5 * std::sin(i * 1.3e-4);
        // Every 5000th step, the first included, is a 90 second gap. That makes 200 gaps, and the
        // clock advances 200 * 90 + 999,800 = 1,017,800 seconds in all.
        t += (i % 5000 == 0) ? 90 : 1;
        r.latitude = lat;
        r.longitude = lon;
        // The remainder runs from 0 to 12, so the noise lies between -6 and +6 metres: i = 0 gives
        // -6, and i = 1 gives 2 - 6 = -4. The product is 64-bit and can't overflow here.
        r.altitude = 500 + 300 * std::sin(i * 2e-5) + ((i * 7919) % 13) - 6;
        r.speed = 1.2 + (i % 7) * 0.1;
        r.horizontalAccuracy = 5;
        r.time = t;
        r.toBytes(bytes.data() + i * TrackPointRecord::kSize);
    }
    return TrackSegment(bytes);
}

const TrackSegment &fixture()
{
    static const TrackSegment segment = millionPointSegment();
    return segment;
}

void BM_Statistics(benchmark::State &state)
{
    KorvaTrackDataPtr track = KorvaTrackData::create({fixture()}, std::nullopt, nullptr);
    for (auto _ : state) {
        track->updateTrackInfoWithDataStatistics();
        benchmark::DoNotOptimize(track->trackInfo()->totalMileage());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

void BM_Milepost(benchmark::State &state)
{
    KorvaTrackDataPtr track = KorvaTrackData::create({fixture()}, std::nullopt, nullptr);
    // Run once ahead of the loop, so that only getMilepost() is timed.
    track->updateTrackInfoWithDataStatistics();
    for (auto _ : state)
        benchmark::DoNotOptimize(track->getMilepost());
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Milepost)->Unit(benchmark::kMillisecond);

void BM_SmoothCopy(benchmark::State &state)
{
    for (auto _ : state) {
        TrackSegment copy = fixture(); // smoothing detaches the copy's bytes
        // The copy is new in each iteration, so smoothing never starts from altitudes it has
        // already smoothed.
        copy.smoothAltitude();
        benchmark::DoNotOptimize(copy.pointsData().constData());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SmoothCopy)->Unit(benchmark::kMillisecond);

void BM_SegmentArchiveRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray archive = platform::KeyedArchiver::archivedData(fixture().encode());
        const auto back = platform::KeyedArchiver::unarchive(archive);
        benchmark::DoNotOptimize(TrackSegment::decode(back->toMap()).pointCount());
    }
    // One iteration encodes, archives, unarchives and decodes, yet the records are counted once,
    // so the rate is for the whole round trip.
    state.SetBytesProcessed(state.iterations() * kPoints * TrackPointRecord::kSize);
}
BENCHMARK(BM_SegmentArchiveRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
