/*
 * Decodes stored AMR speech into 16-bit samples with opencore-amrnb. readMagic consumes the header
 * and leaves the device at the first frame, where decodeFrames must start; that loop hands each
 * decoded frame to a sink. decode joins the two and collects the samples, and decodeBytes and
 * decodeFile open a device for it. An error means no frame was decoded, while a stop reason keeps
 * the frames already delivered and still counts as ok.
 */
#include "Media/Services/Codec/AmrDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <opencore-amrnb/interf_dec.h>

#include <cstring>

int AmrFormat::payloadSize(int frameType)
{
    // Modes 4.75 to 12.2 kbit/s, then the four comfort-noise types.
    static constexpr int kSizes[12] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5};
    return frameType >= 0 && frameType < 12 ? kSizes[frameType] : -1;
}

AmrDecoder::AmrDecoder() : m_state(Decoder_Interface_init()) {}

AmrDecoder::~AmrDecoder()
{
    if (m_state)
        Decoder_Interface_exit(m_state);
}

QString AmrDecoder::readMagic(QIODevice &in)
{
    char magic[AmrFormat::kMagicSize];
    const qint64 got = in.read(magic, sizeof magic);
    if (got < 0)
        return QStringLiteral("cannot read: %1").arg(in.errorString());
    if (got < AmrFormat::kMagicSize)
        return QStringLiteral("not an AMR file: %1 bytes, too short for the \"#!AMR\" header").arg(got);
    if (std::memcmp(magic, AmrFormat::kMagic, sizeof magic) != 0)
        return QStringLiteral("not an AMR file: no \"#!AMR\" header");
    return {};
}

AmrDecodeResult AmrDecoder::decodeFrames(QIODevice &in, const FrameSink &sink)
{
    AmrDecodeResult result;
    if (!m_state) {
        result.error = QStringLiteral("the AMR decoder could not be created");
        return result;
    }
    // The largest frame is the 12.2 kbit/s one: a header byte and 31 payload bytes.
    unsigned char frame[32];
    qint16 samples[AmrFormat::kSamplesPerFrame];
    char bytes[AmrFormat::kPcmBytesPerFrame];
    for (;;) {
        // The cap is tested before reading, so input of exactly 6000 frames ends without a stop
        // reason.
        if (result.frameCount >= AmrFormat::kMaxFrames) {
            if (!in.atEnd())
                result.stopReason = QStringLiteral("stopped at %1 frames, the longest a voice may last").arg(result.frameCount);
            break;
        }
        const qint64 gotHeader = in.read(reinterpret_cast<char *>(frame), 1);
        if (gotHeader == 0)
            break;
        if (gotHeader < 0) {
            result.stopReason = QStringLiteral("read failed after %1 frames: %2").arg(result.frameCount).arg(in.errorString());
            break;
        }
        // A header of 0x3C gives type 7 and 31 payload bytes; 0x7C gives type 15, size -1, and
        // ends the loop.
        const int type = AmrFormat::frameType(frame[0]);
        const int size = AmrFormat::payloadSize(type);
        if (size < 0) {
            result.stopReason = QStringLiteral("frame %1 has type %2, which holds no speech").arg(result.frameCount + 1).arg(type);
            break;
        }
        const qint64 got = in.read(reinterpret_cast<char *>(frame + 1), size);
        // A partial frame must not reach the decoder, which would read bytes left in the buffer by
        // an earlier frame.
        if (got != size) {
            result.stopReason = QStringLiteral("frame %1 is cut short: %2 of %3 payload bytes")
                                    .arg(result.frameCount + 1)
                                    .arg(qMax<qint64>(got, 0))
                                    .arg(size);
            break;
        }
        // Every frame is taken as good: the quality flag of stored voice is not trusted either way.
        Decoder_Interface_Decode(m_state, frame, samples, 0);
        // The bytes come out little-endian whatever the host's order, as WAV data needs.
        qToLittleEndian<qint16>(samples, AmrFormat::kSamplesPerFrame, bytes);
        sink(bytes, int(sizeof bytes));
        ++result.frameCount;
    }
    return result;
}

AmrPcm AmrDecoder::decode(QIODevice &in)
{
    AmrPcm pcm;
    pcm.error = readMagic(in);
    if (!pcm.ok())
        return pcm;
    if (!in.isSequential() && in.size() > AmrFormat::kMagicSize) {
        // Sized for 13-byte frames, the smallest speech frames, and never past the longest take.
        const qint64 frames = (in.size() - AmrFormat::kMagicSize) / 13 + 1;
        // Only an estimate that spares regrowth: 1606 bytes give 1600 / 13 + 1 = 124 frames, so
        // 39680 bytes are reserved, and the cap holds it to 1920000.
        pcm.samples.reserve(qsizetype(qMin<qint64>(frames, AmrFormat::kMaxFrames) * AmrFormat::kPcmBytesPerFrame));
    }
    // The decoder carries state from frame to frame, so each voice gets a new one.
    AmrDecoder decoder;
    // The cast assigns only the count, error and stop reason, leaving the samples collected
    // meanwhile in place.
    static_cast<AmrDecodeResult &>(pcm) =
        decoder.decodeFrames(in, [&pcm](const char *samples, int bytes) { pcm.samples.append(samples, bytes); });
    return pcm;
}

AmrPcm AmrDecoder::decodeBytes(const QByteArray &amr)
{
    QBuffer buffer;
    buffer.setData(amr);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer);
}

AmrPcm AmrDecoder::decodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AmrPcm pcm;
        pcm.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return pcm;
    }
    AmrPcm pcm = decode(file);
    if (!pcm.ok())
        pcm.error = QStringLiteral("%1: %2").arg(path, pcm.error);
    return pcm;
}
