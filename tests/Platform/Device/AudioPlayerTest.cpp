#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/AudioPlayer.h"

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
