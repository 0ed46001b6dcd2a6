/*
 * Checks the conversions between raw 8 kHz speech, AMR files and WAV files, in both directions and
 * at their limits. The fixture encodes generated tones with the recorder's converter, and the
 * tests decode the result in memory or into a WAV and compare sizes, headers and samples. AMR
 * input for the odd cases is put together by hand from the six-byte magic and single encoded
 * frames. One block of 320 bytes, 160 samples or 20 ms, matches one frame of 13 bytes, and most
 * expected numbers follow from that.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Media/Services/Codec/Amr2Wav.h"
#include "Media/Services/Codec/AmrDecoder.h"
#include "Media/Services/Codec/Other2Amr.h"
#include "Media/Services/Codec/WavData.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <functional>

using testing_support::rootMeanSquare;
using testing_support::toneSamples;

namespace {

// A file that cannot be opened reads as empty, so the size checks of the callers fail instead of
// this helper.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// parseHeader fills this by position, so the order of the fields here must match the order of the
// values there.
struct WavHeader
{
    QByteArray riff, wave, fmt, data;
    quint32 riffSize, fmtSize, sampleRate, byteRate, dataLength;
    quint16 format, channels, blockAlign, bitsPerSample;
};

// Reads a 44-byte header with a 16-byte format chunk, which puts the data tag at byte 36 and the
// samples at 44. The numbers are read at fixed places without a length check, so the caller must
// pass at least 44 bytes.
WavHeader parseHeader(const QByteArray &wav)
{
    const char *p = wav.constData();
    auto u32 = [p](int at) { return qFromLittleEndian<quint32>(p + at); };
    auto u16 = [p](int at) { return qFromLittleEndian<quint16>(p + at); };
    return {wav.mid(0, 4), wav.mid(8, 4), wav.mid(12, 4), wav.mid(36, 4), u32(4), u32(16), u32(24), u32(28),
            u32(40), u16(20), u16(22), u16(32), u16(34)};
}

// How often the signal changes sign per second: about twice its frequency for a tone.
double zeroCrossingsPerSecond(const QByteArray &samples)
{
    const int count = int(samples.size() / 2);
    int crossings = 0;
    for (int i = 1; i < count; ++i) {
        const qint16 a = qFromLittleEndian<qint16>(samples.constData() + 2 * (i - 1));
        const qint16 b = qFromLittleEndian<qint16>(samples.constData() + 2 * i);
        // Adds 1 when exactly one of two neighbouring samples is negative; zero counts as
        // positive.
        crossings += (a < 0) != (b < 0);
    }
    // Dividing by count / 8000 seconds gives the rate, so a 440 Hz tone comes out near 880. At
    // least one sample is needed, or this divides zero by zero.
    return crossings * double(AmrFormat::kSampleRate) / count;
}

} // namespace

class AmrConversionTest : public PendariTest
{
protected:
    QString path(const QString &name) const { return QDir(home()).filePath(name); }

    // A raw recording encoded by the recorder's own converter.
    QByteArray encode(const QByteArray &pcm)
    {
        // The same two file names serve each call, so a second call replaces the files of the
        // first.
        writeAll(path(QStringLiteral("recoredSound.lpcm")), pcm);
        auto converter = Other2Amr::initWithSourceAndDest(path(QStringLiteral("recoredSound.lpcm")),
                                                          path(QStringLiteral("rcd.amr")));
        EXPECT_TRUE(converter);
        // ASSERT cannot be used in a function that returns a value, so this return keeps a null
        // converter from being used below.
        if (!converter)
            return {};
        EXPECT_TRUE(converter->startTransfer()) << converter->errorString().toStdString();
        return readAll(path(QStringLiteral("rcd.amr")));
    }

    // The 13-byte frames of count blocks of tone, to build files from.
    QList<QByteArray> toneFrames(int count)
    {
        // A frame covers 20 ms, so count * 20 ms of tone encodes into count frames.
        const QByteArray amr = encode(toneSamples(440, count * 20));
        QList<QByteArray> frames;
        // Starts behind the magic and takes whole frames only; a shorter rest at the end would be
        // left out.
        for (int at = AmrFormat::kMagicSize; at + 13 <= amr.size(); at += 13)
            frames << amr.mid(at, 13);
        return frames;
    }
};

TEST_F(AmrConversionTest, RecordingEncodesWholeBlocksIntoFramesOfTheLowestMode)
{
    struct Case { int pcmBytes; int wantFrames; const char *why; };
    const Case cases[] = {
        {0, 0, "an empty recording gives the magic alone"},
        {319, 0, "less than one block encodes nothing"},
        {320, 1, "one block is one frame"},
        {1000, 3, "a trailing 40 bytes are dropped"},
        {16000, 50, "a second of speech is fifty frames"},
    };
    for (const Case &c : cases) {
        // The full second of tone is 16,000 bytes, the largest case, and left() cuts the others
        // from it. 1000 bytes are three blocks of 320 and 40 left over.
        const QByteArray amr = encode(toneSamples(440, 1000).left(c.pcmBytes));
        // This has to be an ASSERT, because the loop below reads a byte at the start of each
        // expected frame.
        ASSERT_EQ(amr.size(), 6 + 13 * c.wantFrames) << c.why;
        EXPECT_TRUE(amr.startsWith("#!AMR\n")) << c.why;
        // The frame type sits above the lowest three bits and the quality flag is 0x04, so a
        // header of 0x04 means type 0 with the flag set.
        for (int frame = 0; frame < c.wantFrames; ++frame)
            EXPECT_EQ(quint8(amr.at(6 + 13 * frame)), 0x04) << c.why << ": frame " << frame << " is not 4.75 kbit/s with quality set";
    }
}

TEST_F(AmrConversionTest, ToneSurvivesTheRoundTripThroughAmrAndWav)
{
    const QByteArray tone = toneSamples(440, 1000);
    const QByteArray amr = encode(tone);

    const AmrPcm pcm = AmrDecoder::decodeBytes(amr);
    ASSERT_TRUE(pcm.ok()) << pcm.error.toStdString();
    EXPECT_TRUE(pcm.stopReason.isEmpty()) << pcm.stopReason.toStdString();
    EXPECT_EQ(pcm.frameCount, 50);
    ASSERT_EQ(pcm.samples.size(), 50 * 320);
    // The codec settles within a few frames; after that the tone is loud and at its pitch.
    const QByteArray settled = pcm.samples.mid(5 * 320);
    EXPECT_GT(rootMeanSquare(settled), 0.25 * rootMeanSquare(tone));
    // The allowed range is 880 plus or minus 132 crossings a second, wide enough for a lossy codec
    // but not for a wrong sample rate.
    EXPECT_NEAR(zeroCrossingsPerSecond(settled), 880, 880 * 0.15);

    writeAll(path(QStringLiteral("voice.amr")), amr);
    Amr2Wav converter(path(QStringLiteral("voice.amr")), path(QStringLiteral("tmp.wav")));
    ASSERT_TRUE(converter.startTransfer()) << converter.result().error.toStdString();
    const QByteArray wav = readAll(path(QStringLiteral("tmp.wav")));
    ASSERT_EQ(wav.size(), 44 + 50 * 320);
    const WavHeader h = parseHeader(wav);
    EXPECT_EQ(h.riff, "RIFF");
    EXPECT_EQ(h.wave, "WAVE");
    EXPECT_EQ(h.fmt, "fmt ");
    EXPECT_EQ(h.data, "data");
    // The RIFF size leaves out the first eight bytes of the file: 16,044 - 8 = 16,036.
    EXPECT_EQ(h.riffSize, 36u + 16000u);
    EXPECT_EQ(h.fmtSize, 16u);
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.sampleRate, 8000u);
    // 8000 samples a second of two bytes each, in one channel.
    EXPECT_EQ(h.byteRate, 16000u);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataLength, 16000u);
    EXPECT_EQ(wav.mid(44), pcm.samples) << "the WAV and the in-memory decoding differ";
}

// Every file shape the decoder meets, through both the in-memory decoding and the WAV
// conversion, which must agree.
TEST_F(AmrConversionTest, FramesAreDecodedUntilTheFirstOneThatCannotBe)
{
    const QList<QByteArray> f = toneFrames(4);
    // The cases index into this list, so they must not be built from a shorter one.
    ASSERT_EQ(f.size(), 4);
    const QByteArray magic("#!AMR\n");
    // The frame comes in by value, so changing its header leaves the frame in the list as it was.
    auto withHeader = [](QByteArray frame, quint8 header) {
        frame[0] = char(header);
        return frame;
    };
    // One header byte without a payload; type 15, for example, gives 15 << 3 | 0x04 = 0x7C.
    auto noData = [](int type) { return QByteArray(1, char(type << 3 | 0x04)); };

    struct Case
    {
        const char *why;
        QByteArray amr;
        bool wantOk;
        int wantFrames;
        const char *wantInReason; // in the error when refused, else in the stop reason
    };
    // The frame cut to 7 bytes has its header and 6 of the 12 payload bytes, hence "6 of 12". The
    // header 0x44 is type 8, a frame of 6 bytes in the file that still decodes to a full 320 bytes
    // of samples. Frames placed behind a type 12 to 15 must not be counted, which is why those
    // cases have one there.
    const Case cases[] = {
        {"the magic alone is a valid, empty voice", magic, true, 0, ""},
        {"every frame to the end", magic + f[0] + f[1] + f[2], true, 3, ""},
        {"type 12 ends decoding", magic + f[0] + noData(12) + f[1], true, 1, "type 12"},
        {"type 13 ends decoding", magic + f[0] + noData(13) + f[1], true, 1, "type 13"},
        {"type 14 ends decoding", magic + f[0] + noData(14) + f[1], true, 1, "type 14"},
        {"a no-data frame ends decoding", magic + f[0] + f[1] + noData(15) + f[2], true, 2, "type 15"},
        {"a last frame cut short is dropped", magic + f[0] + f[1] + f[2].left(7), true, 2, "cut short: 6 of 12"},
        {"a header byte with no payload is dropped", magic + f[0] + f[1].left(1), true, 1, "cut short: 0 of 12"},
        {"a frame with the quality flag clear is decoded too", magic + f[0] + withHeader(f[1], 0x00) + f[2], true, 3, ""},
        {"a comfort-noise frame is a frame", magic + f[0] + QByteArray("\x44\0\0\0\0\0", 6) + f[1], true, 3, ""},
        {"an empty file is not AMR", QByteArray(), false, 0, "too short"},
        {"a file shorter than the magic is not AMR", QByteArray("#!AM"), false, 0, "too short"},
        {"a wrong magic is not AMR", QByteArray("RIFF\0\0") + f[0], false, 0, "no \"#!AMR\" header"},
        {"wideband voice is not this format", QByteArray("#!AMR-WB\n") + f[0], false, 0, "no \"#!AMR\" header"},
    };

    for (const Case &c : cases) {
        const AmrPcm pcm = AmrDecoder::decodeBytes(c.amr);
        EXPECT_EQ(pcm.ok(), c.wantOk) << c.why << ": " << pcm.error.toStdString();
        EXPECT_EQ(pcm.frameCount, c.wantFrames) << c.why;
        EXPECT_EQ(pcm.samples.size(), 320 * c.wantFrames) << c.why;
        // A refused file explains itself in error, while an accepted one that ended early does so
        // in stopReason; an empty reason means it was decoded to its end.
        const QString reason = c.wantOk ? pcm.stopReason : pcm.error;
        if (*c.wantInReason)
            EXPECT_TRUE(reason.contains(QLatin1String(c.wantInReason))) << c.why << ": " << reason.toStdString();
        else
            EXPECT_TRUE(reason.isEmpty()) << c.why << ": " << reason.toStdString();

        const QString source = path(QStringLiteral("case.amr"));
        const QString dest = path(QStringLiteral("case.wav"));
        // Without this the WAV of the case before would still be there, and the check that a
        // refused source leaves none would fail.
        QFile::remove(dest);
        writeAll(source, c.amr);
        Amr2Wav converter(source, dest);
        EXPECT_EQ(converter.startTransfer(), c.wantOk) << c.why;
        if (!c.wantOk) {
            EXPECT_FALSE(QFile::exists(dest)) << c.why << ": a refused source left a WAV";
            continue;
        }
        const QByteArray wav = readAll(dest);
        ASSERT_EQ(wav.size(), 44 + 320 * c.wantFrames) << c.why;
        // An empty voice still gives a complete WAV: 44 bytes of header with a RIFF size of 36.
        EXPECT_EQ(parseHeader(wav).riffSize, quint32(36 + 320 * c.wantFrames)) << c.why;
        EXPECT_EQ(wav.mid(44), pcm.samples) << c.why;
    }

    // The decoder ignores the quality flag, so clearing it changes no sample.
    EXPECT_EQ(AmrDecoder::decodeBytes(magic + f[0] + withHeader(f[1], 0x00)).samples,
              AmrDecoder::decodeBytes(magic + f[0] + f[1]).samples);
}

TEST_F(AmrConversionTest, ConvertersRefuseMissingPathsAndUnreadableSources)
{
    const QString missing = path(QStringLiteral("missing.amr"));
    const QString out = path(QStringLiteral("out"));

    struct Case { QString source, dest; const char *why; };
    const Case cases[] = {
        {QString(), out, "no source path"},
        {missing, QString(), "no destination path"},
        {missing, out, "a source that does not exist"},
    };
    // Both converters run on the same bad paths, and both must return false, give a reason and
    // leave the destination absent.
    for (const Case &c : cases) {
        Amr2Wav toWav(c.source, c.dest);
        EXPECT_FALSE(toWav.startTransfer()) << c.why;
        EXPECT_FALSE(toWav.result().error.isEmpty()) << c.why;
        auto toAmr = Other2Amr::initWithSourceAndDest(c.source, c.dest);
        // Even an empty path yields a converter object; the refusal only comes from startTransfer.
        ASSERT_TRUE(toAmr);
        EXPECT_FALSE(toAmr->startTransfer()) << c.why;
        EXPECT_FALSE(toAmr->errorString().isEmpty()) << c.why;
        EXPECT_FALSE(QFile::exists(out)) << c.why << ": a failed conversion left a file";
    }

    const AmrPcm pcm = AmrDecoder::decodeFile(missing);
    EXPECT_FALSE(pcm.ok());
    // The message must name the path that could not be read.
    EXPECT_TRUE(pcm.error.contains(missing)) << pcm.error.toStdString();
}

TEST_F(AmrConversionTest, UnwritableDestinations)
{
    // The parent folder is not there, so the file cannot be created although the source is good.
    const QString noFolder = path(QStringLiteral("no-such-folder/out"));

    // The recording cannot be kept, so the conversion failed.
    writeAll(path(QStringLiteral("rec.lpcm")), toneSamples(440, 100));
    auto toAmr = Other2Amr::initWithSourceAndDest(path(QStringLiteral("rec.lpcm")), noFolder);
    ASSERT_TRUE(toAmr);
    EXPECT_FALSE(toAmr->startTransfer());
    EXPECT_TRUE(toAmr->errorString().contains(QLatin1String("cannot create"))) << toAmr->errorString().toStdString();

    // A voice with nowhere to go cannot be played: a failure, not an empty success.
    writeAll(path(QStringLiteral("voice.amr")), encode(toneSamples(440, 100)));
    Amr2Wav toWav(path(QStringLiteral("voice.amr")), noFolder);
    EXPECT_FALSE(toWav.startTransfer());
    EXPECT_TRUE(toWav.result().error.contains(QLatin1String("cannot create"))) << toWav.result().error.toStdString();
    EXPECT_FALSE(QFile::exists(noFolder));
}

TEST_F(AmrConversionTest, EncoderIsMadeOnlyForItsExactCodecName)
{
    // The name is compared with its case, and a null name gives no encoder just as an unknown one
    // does.
    EXPECT_EQ(CreateEnc("AMRNB"), nullptr);
    EXPECT_EQ(CreateEnc("amrwb"), nullptr);
    EXPECT_EQ(CreateEnc(nullptr), nullptr);
    MyAMRNBEnc *encoder = CreateEnc("amrnb");
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(encoder->blockSize, 320);
    EXPECT_EQ(encoder->frameSize, 13);

    // 60 ms of tone are 960 bytes, exactly three blocks, which become 3 * 13 = 39 bytes of output.
    const QByteArray tone = toneSamples(440, 60);
    unsigned char out[500] = {};
    // An input length of zero writes no frame and returns 0.
    EXPECT_EQ(encoder->Enc(out, reinterpret_cast<const unsigned char *>(tone.constData()), 0), 0);
    EXPECT_EQ(encoder->Enc(out, reinterpret_cast<const unsigned char *>(tone.constData()), int(tone.size())), 39)
        << "three blocks in one call are three frames back to back";
    EXPECT_EQ(out[0], 0x04);
    // The second and third headers, at 13 and 26, show that the frames follow each other without a
    // gap.
    EXPECT_EQ(out[13], 0x04);
    EXPECT_EQ(out[26], 0x04);
    DeleteEnc(encoder);
    // Deleting a null encoder has to be accepted.
    DeleteEnc(nullptr);
}

TEST_F(AmrConversionTest, WavIsEmptyUntilItsWriterIsReleased)
{
    const QString wavPath = path(QStringLiteral("w.wav"));
    // The numbers are the sample rate, the bits per sample and the channel count.
    auto wav = WavData::initTestWav(wavPath, 8000, 16, 1);
    ASSERT_TRUE(wav);
    const QByteArray samples = toneSamples(440, 20);
    wav->writeData(samples.constData(), samples.size());
    wav->writeData(samples.constData(), samples.size());
    // Two writes of 20 ms, 320 bytes each, are added up.
    EXPECT_EQ(wav->dataLength(), 640);
    // A second handle reads the file while the writer still has it open.
    QFile reading(wavPath);
    ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
    // The header is on disk from the start, but describes a file without samples: a RIFF size of
    // 36 and a data length of 0.
    const WavHeader early = parseHeader(reading.read(44));
    EXPECT_EQ(early.riffSize, 36u);
    EXPECT_EQ(early.dataLength, 0u);

    // Releasing the writer is what puts the real sizes into the header, so a WAV must not be
    // handed on before this.
    wav.reset();
    const QByteArray done = readAll(wavPath);
    ASSERT_EQ(done.size(), 44 + 640);
    EXPECT_EQ(parseHeader(done).riffSize, 36u + 640u);
    EXPECT_EQ(parseHeader(done).dataLength, 640u);
    EXPECT_EQ(done.mid(44), samples + samples);

    // If the file cannot be created there is no writer at all, so callers have to check the
    // result.
    EXPECT_FALSE(WavData::initTestWav(path(QStringLiteral("no-such-folder/w.wav")), 8000, 16, 1));
}

// A take lasts at most 120 s, 6,000 frames: a longer voice plays its first 120 s and no more,
// while one of exactly 6,000 frames plays whole.
TEST_F(AmrConversionTest, AVoiceIsDecodedForAtMostTheLongestTake)
{
    const QList<QByteArray> f = toneFrames(4);
    ASSERT_EQ(f.size(), 4);
    // Repeats the four frames in turn, which builds a voice of a chosen length without encoding
    // minutes of tone.
    auto voiceOf = [&f](int frames) {
        QByteArray amr("#!AMR\n");
        for (int i = 0; i < frames; ++i)
            amr += f[i % f.size()];
        return amr;
    };
    struct Case
    {
        int frames;
        int wantFrames;
        bool wantStopped;
    };
    // 7000 frames would play 140 s. Decoding ends after 6000 of them and gives a stop reason, yet
    // the voice still counts as ok. At exactly 6000 the end of the file comes first, so no reason
    // is set.
    for (const Case c : {Case{6000, 6000, false}, Case{7000, 6000, true}}) {
        const AmrPcm pcm = AmrDecoder::decodeBytes(voiceOf(c.frames));
        EXPECT_TRUE(pcm.ok());
        EXPECT_EQ(pcm.frameCount, c.wantFrames) << c.frames;
        EXPECT_EQ(pcm.samples.size(), 320 * c.wantFrames) << c.frames;
        EXPECT_EQ(!pcm.stopReason.isEmpty(), c.wantStopped) << c.frames << ": " << pcm.stopReason.toStdString();

        const QString source = path(QStringLiteral("long.amr"));
        const QString dest = path(QStringLiteral("long.wav"));
        writeAll(source, voiceOf(c.frames));
        Amr2Wav converter(source, dest);
        ASSERT_TRUE(converter.startTransfer()) << c.frames;
        const WavHeader header = parseHeader(readAll(dest));
        // 6000 * 320 bytes at 16,000 bytes a second is exactly 120, so comparing the doubles for
        // equality is fine here.
        EXPECT_EQ(header.dataLength / double(header.byteRate), 120.0) << c.frames << " frames play 120 s";
    }
}
