/*
 * Times the conversion of a two-minute voice recording from raw samples to AMR and from AMR to
 * WAV. The input is synthesised once into a temporary directory that both benchmarks share, and
 * the AMR file written by the encoder is what the decoder reads. Each conversion runs on the
 * global queue while the calling thread waits, so wall-clock time is what counts.
 */
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Media/Services/Codec/Amr2Wav.h"
#include "Media/Services/Codec/Other2Amr.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <cmath>

namespace {

constexpr int kSeconds = 120;
constexpr int kSampleRate = 8000;

// Speech-like: a voiced tone whose pitch and loudness drift, as a recorder's take would.
QByteArray speechSamples(int seconds)
{
    // Two bytes a sample, one channel: 120 s at 8,000 Hz give 960,000 samples and 1,920,000 bytes.
    // The loop fills the whole uninitialised buffer.
    const int count = seconds * kSampleRate;
    QByteArray samples(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double pitch = 140 + 40 * std::sin(2 * M_PI * 0.7 * t);
        const double loudness = 0.3 + 0.2 * std::sin(2 * M_PI * 2.3 * t);
        const double value = loudness * (std::sin(2 * M_PI * pitch * t) + 0.4 * std::sin(4 * M_PI * pitch * t));
        // Loudness peaks at 0.5 and the two tones together stay within 1.4, so value stays within
        // 0.7 and the samples within 22,400, inside the qint16 range.
        qToLittleEndian(qint16(std::lround(qBound(-1.0, value, 1.0) * 32000)), samples.data() + 2 * i);
    }
    return samples;
}

struct Files
{
    // Must stay the first member: the paths below are initialised from it in declaration order,
    // all before the constructor body opens pcm.
    QTemporaryDir dir;
    QString pcm = dir.filePath(QStringLiteral("recoredSound.lpcm"));
    QString amr = dir.filePath(QStringLiteral("rcd.amr"));
    QString wav = dir.filePath(QStringLiteral("tmp.wav"));
    Files()
    {
        QFile file(pcm);
        file.open(QIODevice::WriteOnly);
        file.write(speechSamples(kSeconds));
    }
};

Files &files()
{
    static Files shared;
    return shared;
}

// Runs work on the global queue, as the recorder and the player do, and waits for it.
template <typename Work>
bool offTheMainThread(Work work)
{
    std::atomic_bool ok{false};
    platform::Dispatch::async(platform::QueuePriority::High, [&] { ok = work(); });
    // The queued lambda refers to ok and work on this stack frame, so returning before it has
    // finished would leave it with dangling references.
    platform::Dispatch::waitForGlobalQueues();
    return ok;
}

void BM_EncodeLongestTakeToAmr(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        const bool ok = offTheMainThread([&f] {
            auto converter = Other2Amr::initWithSourceAndDest(f.pcm, f.amr);
            return converter && converter->startTransfer();
        });
        if (!ok)
            state.SkipWithError("the take was not converted");
    }
    // Seconds of speech per second of wall time: 10 iterations in 2 s would show 600.
    state.counters["speech s/s"] = benchmark::Counter(double(kSeconds) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["AMR bytes"] = double(QFile(f.amr).size());
}

void BM_DecodeLongestVoiceToWav(benchmark::State &state)
{
    Files &f = files();
    // When a filter selects only this benchmark, the encoder has not left its file yet, so it is
    // made here, outside the timed loop.
    if (!QFile::exists(f.amr)) {
        auto converter = Other2Amr::initWithSourceAndDest(f.pcm, f.amr);
        converter->startTransfer();
    }
    for (auto _ : state) {
        const bool ok = offTheMainThread([&f] { return Amr2Wav(f.amr, f.wav).startTransfer(); });
        if (!ok)
            state.SkipWithError("the voice was not converted");
    }
    state.counters["speech s/s"] = benchmark::Counter(double(kSeconds) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["WAV bytes"] = double(QFile(f.wav).size());
}

} // namespace

// Real time: the work is on the global queue, the main thread only waits.
BENCHMARK(BM_EncodeLongestTakeToAmr)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeLongestVoiceToWav)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs while the application object still exists.
    platform::SharedRegistry::resetAll();
    return 0;
}
