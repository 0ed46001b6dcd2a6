#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/MediaCapture.h"
#include "Platform/Foundation/Clock.h"

#include <QAudioFormat>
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

QByteArray wavOf(const QByteArray &samples, int rate = 8000, int channels = 1, int bits = 16, quint16 tag = 1)
{
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    const int frameBytes = bits / 8 * channels;
    wav.append("RIFF");
    u32(quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(tag);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * frameBytes));
    u16(quint16(frameBytes));
    u16(quint16(bits));
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

// A sine of half full scale at `rate`, as 32-bit floats or 16-bit integers on every channel.
QByteArray sineFrames(double hertz, double seconds, int rate, int channels, bool asFloat)
{
    QByteArray out;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * M_PI * hertz * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (asFloat) {
                char b[4];
                qToLittleEndian(float(v), b);
                out.append(b, 4);
            } else {
                char b[2];
                qToLittleEndian(qint16(std::lround(v * 32767)), b);
                out.append(b, 2);
            }
        }
    }
    return out;
}

// Sign changes of 16-bit samples, about twice the frequency a second.
int zeroCrossings(const QByteArray &samples)
{
    int crossings = 0;
    qint16 last = 0;
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
        const qint16 v = qFromLittleEndian<qint16>(samples.constData() + i);
        if ((last < 0 && v >= 0) || (last >= 0 && v < 0))
            ++crossings;
        last = v;
    }
    return crossings;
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
        {wavOf(QByteArray(300, '\x10'), 8000, 1, 24), QStringLiteral("take.lpcm"), "24-bit samples"},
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

// The microphone's own formats come out as 8 kHz mono speech, through the converter the
// machine's microphone uses too.
TEST_F(AudioRecorderTest, FeedsOfOtherRatesChannelsAndFormatsBecomeSpeechSamples)
{
    struct Case { const char *what; int rate; int channels; bool asFloat; };
    const Case cases[] = {
        {"44.1 kHz float mono", 44100, 1, true},
        {"48 kHz 16-bit stereo", 48000, 2, false},
    };
    for (const Case &c : cases) {
        const QByteArray frames = sineFrames(500, 1.0, c.rate, c.channels, c.asFloat);
        writeAll(path(QStringLiteral("mic.wav")), wavOf(frames, c.rate, c.channels, c.asFloat ? 32 : 16, c.asFloat ? 3 : 1));
        AudioRecorder::setFeedFile(path(QStringLiteral("mic.wav")));
        AudioRecorder recorder;
        QSignalSpy finished(&recorder, &AudioRecorder::finished);
        ASSERT_TRUE(recorder.record(path(QStringLiteral("take.lpcm")), 120)) << c.what << recorder.errorString().toStdString();
        Clock::advance(0.5);
        EXPECT_NEAR(recorder.currentTime(), 0.5, 0.021) << c.what << ": at the clock's pace";
        Clock::advance(1.0);
        recorder.stop();
        ASSERT_TRUE(finished.wait(1000)) << c.what;
        const QByteArray take = readAll(path(QStringLiteral("take.lpcm")));
        EXPECT_NEAR(take.size(), 2 * 8000 * 1.5, 2 * 40) << c.what << ": 1.5 s of 8 kHz samples";
        const QByteArray tone = take.left(2 * 8000);
        // Half of full scale: an RMS of about 0.354 of 32768.
        EXPECT_NEAR(rootMeanSquare(tone.mid(2 * 400, 2 * 7000)), 0.5 / std::sqrt(2.0) * 32768, 600) << c.what;
        EXPECT_NEAR(zeroCrossings(tone), 1000, 12) << c.what << ": still 500 Hz";
        EXPECT_LT(rootMeanSquare(take.mid(2 * 8200)), 50) << c.what << ": silent after the feed";
    }
}

TEST(SpeechSampleConverter, PassesSpeechSamplesUnchangedAndRefusesUnknownFormats)
{
    platform::SpeechSampleConverter converter;
    QAudioFormat speech;
    speech.setSampleRate(8000);
    speech.setChannelCount(1);
    speech.setSampleFormat(QAudioFormat::Int16);
    QString error;
    ASSERT_TRUE(converter.open(speech, &error)) << error.toStdString();
    const QByteArray tone = toneSamples(440, 100);
    EXPECT_EQ(converter.convert(tone.constData(), tone.size()), tone);
    EXPECT_TRUE(converter.flush().isEmpty());
    EXPECT_FALSE(converter.open(QAudioFormat(), &error));
    EXPECT_FALSE(error.isEmpty());
}
