#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/SystemSound.h"

#include <QtEndian>

#include <QElapsedTimer>

using platform::AudioPlayer;
using platform::PcmFormat;
using platform::RecordingAudioOutput;
using testing_support::toneSamples;

class AudioPlayerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        log = std::make_shared<RecordingAudioOutput::Log>();
        AudioPlayer::setOutputFactory([l = log] { return std::make_unique<RecordingAudioOutput>(l); });
    }
    void TearDown() override
    {
        AudioPlayer::setOutputFactory(nullptr);
        PendariTest::TearDown();
    }
    std::shared_ptr<RecordingAudioOutput::Log> log;
};

TEST_F(AudioPlayerTest, OneSoundAtATimeAndOnlyItsOwnEndIsReported)
{
    AudioPlayer player;
    QList<bool> finished;
    QObject::connect(&player, &AudioPlayer::didFinishPlaying, [&finished](bool ok) { finished << ok; });

    const QByteArray first = toneSamples(440, 200);
    ASSERT_TRUE(player.playPcm(first, {8000, 1}));
    EXPECT_TRUE(player.isPlaying());
    const auto firstEnd = log->finishCurrent;

    // A second sound cuts the first off; the first's late end is not the second's.
    const QByteArray second = toneSamples(660, 100);
    ASSERT_TRUE(player.playPcm(second, {16000, 2}));
    EXPECT_EQ(log->stops, 1);
    firstEnd(true);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(player.isPlaying());

    log->finishCurrent(true);
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_FALSE(player.isPlaying());
    ASSERT_EQ(log->played.size(), 2);
    EXPECT_EQ(log->played.at(0), first);
    EXPECT_EQ(log->played.at(1), second);
    EXPECT_EQ(log->formats.at(1).sampleRate, 16000);
    EXPECT_EQ(log->formats.at(1).channels, 2);

    // Stopping is silent, and safe when nothing plays.
    ASSERT_TRUE(player.playPcm(first));
    player.stop();
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(AudioPlayerTest, RefusesWhatCannotBePlayedBeforeReachingTheOutput)
{
    struct Case { QByteArray samples; PcmFormat format; const char *why; };
    const Case cases[] = {
        {QByteArray(), {8000, 1}, "no samples"},
        {QByteArray(3, '\0'), {8000, 1}, "half a sample"},
        {QByteArray(6, '\0'), {8000, 2}, "half a stereo frame"},
        {QByteArray(4, '\0'), {0, 1}, "no sample rate"},
        {QByteArray(4, '\0'), {8000, 0}, "no channels"},
    };
    AudioPlayer player;
    for (const Case &c : cases) {
        EXPECT_FALSE(player.playPcm(c.samples, c.format)) << c.why;
        EXPECT_FALSE(player.errorString().isEmpty()) << c.why;
        EXPECT_FALSE(player.isPlaying()) << c.why;
    }
    EXPECT_TRUE(log->played.isEmpty());
}

// Tests run where no sound card exists: the machine's own output must say so at once instead
// of leaving a caller waiting for an end that never comes.
TEST(AudioPlayerDeviceTest, WithoutAnOutputDevicePlaybackFailsAtOnce)
{
    if (AudioPlayer::hasOutputDevice())
        GTEST_SKIP() << "this machine has an audio output device";
    AudioPlayer player;
    bool finished = false;
    QObject::connect(&player, &AudioPlayer::didFinishPlaying, [&finished] { finished = true; });

    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(player.playPcm(toneSamples(440, 2000)));
        EXPECT_TRUE(player.errorString().contains(QLatin1String("no audio output device")))
            << player.errorString().toStdString();
        EXPECT_FALSE(player.isPlaying());
    }
    EXPECT_LT(clock.elapsed(), 1000);
    testing_support::waitUntil([&finished] { return finished; }, 100);
    EXPECT_FALSE(finished) << "a sound that never started reported an end";
}

namespace {

// A RIFF wave of the samples, with the given bits per sample.
QByteArray waveOf(const QByteArray &samples, int rate, int channels, int bits = 16)
{
    QByteArray wave;
    const auto u32 = [&wave](quint32 v) { char b[4]; qToLittleEndian(v, b); wave.append(b, 4); };
    const auto u16 = [&wave](quint16 v) { char b[2]; qToLittleEndian(v, b); wave.append(b, 2); };
    wave.append("RIFF");
    u32(quint32(36 + samples.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * bits / 8));
    u16(quint16(channels * bits / 8));
    u16(quint16(bits));
    wave.append("data");
    u32(quint32(samples.size()));
    return wave + samples;
}

} // namespace

TEST_F(AudioPlayerTest, ASystemSoundPlaysItsWaveAgainOnEachAlertOnItsOwnOutput)
{
    const QByteArray tone = toneSamples(660, 120);
    QString error;
    const auto sound = platform::SystemSound::createWithWave(waveOf(tone, 8000, 1), &error);
    ASSERT_TRUE(sound) << error.toStdString();
    EXPECT_EQ(sound->samples(), tone);
    EXPECT_EQ(sound->format().sampleRate, 8000);

    AudioPlayer voice;
    ASSERT_TRUE(voice.playPcm(toneSamples(440, 200), {8000, 1}));
    const int stopsBefore = log->stops;
    ASSERT_TRUE(sound->play());
    ASSERT_TRUE(sound->play()) << "a second alert starts the sound again";
    ASSERT_EQ(log->played.size(), 3);
    EXPECT_EQ(log->played.at(1), tone);
    EXPECT_EQ(log->played.at(2), tone);
    EXPECT_TRUE(voice.isPlaying()) << "an alert does not cut a voice message off";
    EXPECT_EQ(log->stops, stopsBefore + 1) << "only the sound's own first play was stopped";
}

TEST_F(AudioPlayerTest, ASystemSoundIsRefusedWithoutItsResourceOrPcm)
{
    const struct { QByteArray bytes; const char *why; } refused[] = {
        {QByteArray("ID3\x03 not a wave at all"), "mp3-looking bytes"},
        {waveOf(QByteArray(64, '\x80'), 8000, 1, 8), "8-bit samples"},
        {waveOf(QByteArray(), 8000, 1), "a header without samples"},
    };
    for (const auto &c : refused) {
        QString error;
        EXPECT_FALSE(platform::SystemSound::createWithWave(c.bytes, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
    QString error;
    EXPECT_FALSE(platform::SystemSound::createWithResource(QStringLiteral("noSuchSound"), QStringLiteral("mp3"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("noSuchSound.mp3"))) << error.toStdString();
}

// The machine's own output: without a sound card the sound is simply not heard.
TEST_F(AudioPlayerTest, ASystemSoundWithoutAnAudioDeviceFailsQuietly)
{
    AudioPlayer::setOutputFactory(nullptr);
    const auto sound = platform::SystemSound::createWithWave(waveOf(toneSamples(660, 50), 8000, 1));
    ASSERT_TRUE(sound);
    const bool heard = sound->play();
    if (!AudioPlayer::hasOutputDevice()) {
        EXPECT_FALSE(heard);
        EXPECT_FALSE(sound->player().errorString().isEmpty());
    }
}
