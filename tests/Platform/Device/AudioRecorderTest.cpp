#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/MediaCapture.h"
#include "Platform/Foundation/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtEndian>

#include <cmath>

using platform::AudioRecorder;
using platform::Clock;
using testing_support::rootMeanSquare;
using testing_support::toneSamples;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray wavOf(const QByteArray &samples, int rate = 8000, int channels = 1)
{
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    u32(quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * 2 * channels));
    u16(quint16(2 * channels));
    u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

} // namespace

class AudioRecorderTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    }
    void TearDown() override
    {
        AudioRecorder::setFeedFile({});
        Clock::resume();
        PendariTest::TearDown();
    }
    QString path(const QString &name) const { return QDir(home()).filePath(name); }
};

TEST_F(AudioRecorderTest, AFedToneIsRecordedAtTheClocksPaceWithItsLevel)
{
    for (const bool asWav : {false, true}) {
        const QByteArray tone = toneSamples(440, 2000);
        writeAll(path(QStringLiteral("mic")), asWav ? wavOf(tone) : tone);
        AudioRecorder::setFeedFile(path(QStringLiteral("mic")));
        ASSERT_TRUE(AudioRecorder::hasInputDevice());

        AudioRecorder recorder;
        QSignalSpy finished(&recorder, &AudioRecorder::finished);
        ASSERT_TRUE(recorder.record(path(QStringLiteral("take.lpcm")), 120)) << recorder.errorString().toStdString();
        Clock::advance(1.5);
        EXPECT_NEAR(recorder.currentTime(), 1.5, 0.021) << "as long as the clock moved";
        // A tone at half of full scale: about -9 dB of RMS.
        EXPECT_NEAR(recorder.averagePower(), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.5);
        Clock::advance(1.0);
        recorder.stop();
        EXPECT_FALSE(recorder.isRecording());
        ASSERT_TRUE(finished.wait(1000));
        EXPECT_TRUE(finished.first().first().toBool());

        const QByteArray take = readAll(path(QStringLiteral("take.lpcm")));
        EXPECT_EQ(take.size(), 2 * 8000 * 5 / 2) << "2.5 s of samples, no header";
        EXPECT_EQ(take.left(tone.size()), tone) << "the feed arrives as it is";
        EXPECT_NEAR(rootMeanSquare(take.left(tone.size())), rootMeanSquare(tone), 1);
        EXPECT_EQ(rootMeanSquare(take.mid(tone.size())), 0) << "silent once the feed has ended";
        EXPECT_TRUE(recorder.deleteRecording());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("take.lpcm"))));
    }
}

TEST_F(AudioRecorderTest, ATakeStopsByItselfAtItsLongestLength)
{
    writeAll(path(QStringLiteral("mic.raw")), toneSamples(300, 500));
    AudioRecorder::setFeedFile(path(QStringLiteral("mic.raw")));
    AudioRecorder recorder;
    QSignalSpy finished(&recorder, &AudioRecorder::finished);
    ASSERT_TRUE(recorder.record(path(QStringLiteral("take.lpcm")), 3));
    Clock::advance(5);
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_TRUE(finished.wait(1000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(readAll(path(QStringLiteral("take.lpcm"))).size(), 3 * 8000 * 2);
    recorder.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1) << "a stop after the end reports nothing more";
}

TEST_F(AudioRecorderTest, ATakeThatCannotStartSaysWhy)
{
    struct Case { QByteArray feed; QString target; const char *why; };
    const Case cases[] = {
        {toneSamples(440, 100), QStringLiteral("no-such-folder/take.lpcm"), "the file cannot be created"},
        {wavOf(toneSamples(440, 100), 44100), QStringLiteral("take.lpcm"), "a feed of the wrong rate"},
    };
    for (const Case &c : cases) {
        writeAll(path(QStringLiteral("mic")), c.feed);
        AudioRecorder::setFeedFile(path(QStringLiteral("mic")));
        AudioRecorder recorder;
        QSignalSpy finished(&recorder, &AudioRecorder::finished);
        EXPECT_FALSE(recorder.record(path(c.target))) << c.why;
        EXPECT_FALSE(recorder.errorString().isEmpty()) << c.why;
        EXPECT_FALSE(recorder.isRecording()) << c.why;
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.size(), 0) << c.why;
    }
    AudioRecorder::setFeedFile(path(QStringLiteral("missing")));
    AudioRecorder recorder;
    EXPECT_FALSE(recorder.record(path(QStringLiteral("take.lpcm")))) << "an unreadable feed";
}
