/*
 * Checks the voice playback of NavigationEnvironment::defaults() on real AMR files. A generated
 * tone goes through Other2Amr to disk, playVoiceAtPath decodes it and hands the samples to the
 * shared AudioPlayer, and the assertions read what reached the output. Two tests call
 * recordOutput() before playing, so that output is a log in memory; the last uses the machine's
 * own audio and is skipped where a device exists. The output factory outlives a test, so TearDown
 * removes it.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Navigation/Services/Engine/NavigationEnvironment.h"
#include "Platform/Device/AudioPlayer.h"
#include "Media/Services/Codec/Other2Amr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using platform::AudioPlayer;
using platform::RecordingAudioOutput;
using testing_support::rootMeanSquare;
using testing_support::toneSamples;

class NavigationEnvironmentTest : public PendariTest
{
protected:
    QString path(const QString &name) const { return QDir(home()).filePath(name); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        // An ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A voice mark point's recording, as the recorder stores it.
    QString voiceFile(const QString &name, int milliseconds)
    {
        write(name + QStringLiteral(".lpcm"), toneSamples(440, milliseconds));
        auto converter = Other2Amr::initWithSourceAndDest(path(name + QStringLiteral(".lpcm")), path(name));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
        // returns a QString.
        EXPECT_TRUE(converter && converter->startTransfer());
        return path(name);
    }

    void recordOutput()
    {
        log = std::make_shared<RecordingAudioOutput::Log>();
        // The lambda holds its own reference to the log, so the log must exist first and stays
        // valid for outputs that outlive the fixture's pointer.
        AudioPlayer::setOutputFactory([l = log] { return std::make_unique<RecordingAudioOutput>(l); });
    }
    void TearDown() override
    {
        AudioPlayer::setOutputFactory(nullptr);
        PendariTest::TearDown();
    }

    std::shared_ptr<RecordingAudioOutput::Log> log;
};

TEST_F(NavigationEnvironmentTest, VoiceMarkPlaysItsDecodedRecording)
{
    recordOutput();
    const NavigationEnvironment environment = NavigationEnvironment::defaults();

    ASSERT_TRUE(environment.playVoiceAtPath(voiceFile(QStringLiteral("rcd1.amr"), 500)));
    // Stops here on an empty list, which at(0) below must not index.
    ASSERT_EQ(log->played.size(), 1);
    // An AMR frame covers 20 ms, so 500 ms gives 25 frames, each 160 samples of two bytes, or 320
    // bytes.
    EXPECT_EQ(log->played.at(0).size(), 25 * 320) << "25 frames of 160 samples";
    EXPECT_EQ(log->formats.at(0).sampleRate, 8000);
    EXPECT_EQ(log->formats.at(0).channels, 1);
    EXPECT_GT(rootMeanSquare(log->played.at(0).mid(5 * 320)), 1000) << "the voice came out silent";
    EXPECT_TRUE(AudioPlayer::sharedPlayer().isPlaying());

    // The next mark point's voice cuts the first short.
    ASSERT_TRUE(environment.playVoiceAtPath(voiceFile(QStringLiteral("rcd2.amr"), 100)));
    EXPECT_EQ(log->stops, 1);
    EXPECT_EQ(log->played.at(1).size(), 5 * 320);
    log->finishCurrent(true);
    EXPECT_FALSE(AudioPlayer::sharedPlayer().isPlaying());
}

TEST_F(NavigationEnvironmentTest, FilesThatHoldNoVoiceAreNotPlayed)
{
    recordOutput();
    write(QStringLiteral("empty.amr"), QByteArray());
    write(QStringLiteral("note.amr"), QByteArray("not a recording"));
    write(QStringLiteral("magic.amr"), QByteArray("#!AMR\n"));
    // The explicit length of 9 is the six-byte header plus three bytes of a frame.
    write(QStringLiteral("cut.amr"), QByteArray("#!AMR\n\x04\x01\x02", 9));

    struct Case { const char *file; const char *why; };
    const Case cases[] = {
        {"missing.amr", "the file was never downloaded"},
        {"empty.amr", "an empty file"},
        {"note.amr", "text, not AMR"},
        {"magic.amr", "the header and no frames"},
        {"cut.amr", "a single frame cut short"},
    };
    const NavigationEnvironment environment = NavigationEnvironment::defaults();
    for (const Case &c : cases)
        EXPECT_FALSE(environment.playVoiceAtPath(path(QLatin1String(c.file)))) << c.why;
    EXPECT_TRUE(log->played.isEmpty());
}

TEST_F(NavigationEnvironmentTest, WithoutSpeakersAVoiceFailsAtOnce)
{
    if (AudioPlayer::hasOutputDevice())
        GTEST_SKIP() << "this machine has an audio output device";
    // Encoding happens before the clock starts, so only the playback call is timed.
    const QString voice = voiceFile(QStringLiteral("rcd.amr"), 1000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(NavigationEnvironment::defaults().playVoiceAtPath(voice));
    // The limit is the recording's own length: a call that waited for the voice to play through
    // would exceed it.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(AudioPlayer::sharedPlayer().isPlaying());
}
