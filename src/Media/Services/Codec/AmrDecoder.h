#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// AMR-NB in the single-channel storage form of RFC 4867: the magic "#!AMR\n", then frames of
// one header byte (frame type in bits 6 to 3, quality flag in bit 2) and the frame's payload.
// A frame is 20 ms of speech: 160 samples at 8000 Hz.
struct AmrFormat
{
    static constexpr char kMagic[] = "#!AMR\n";
    static constexpr int kMagicSize = 6;
    static constexpr int kSampleRate = 8000;
    static constexpr int kSamplesPerFrame = 160;
    static constexpr int kPcmBytesPerFrame = kSamplesPerFrame * 2;
    // 120 s, the longest a recorded take lasts; a voice is never decoded past it.
    static constexpr int kMaxFrames = 6000;

    static int frameType(quint8 header) { return (header >> 3) & 0x0f; }
    // Payload bytes after the header byte; -1 for types 12 to 15, which hold nothing to decode.
    static int payloadSize(int frameType);
};

struct AmrDecodeResult
{
    int frameCount = 0;
    QString error;      // the input is not AMR or cannot be read; nothing was decoded
    QString stopReason; // decoding ended before the input did; the frames before it count
    bool ok() const { return error.isEmpty(); }
};

// Decoded speech: signed 16-bit little-endian mono samples at 8000 Hz.
struct AmrPcm : AmrDecodeResult
{
    QByteArray samples;
};

// Decodes AMR-NB with opencore-amr, one frame at a time through fixed buffers.
class AmrDecoder
{
public:
    using FrameSink = std::function<void(const char *samples, int bytes)>;

    AmrDecoder();
    ~AmrDecoder();
    AmrDecoder(const AmrDecoder &) = delete;
    AmrDecoder &operator=(const AmrDecoder &) = delete;

    // Reads the magic from in; why it is not an AMR file, or empty when the magic is there.
    static QString readMagic(QIODevice &in);

    // Decodes the frames that follow the magic until the input ends, a frame of type 12 or
    // more, a frame cut short, or kMaxFrames. Each frame reaches sink as 320 bytes of samples.
    AmrDecodeResult decodeFrames(QIODevice &in, const FrameSink &sink);

    // The magic and every frame after it, collected.
    static AmrPcm decode(QIODevice &in);
    static AmrPcm decodeBytes(const QByteArray &amr);
    static AmrPcm decodeFile(const QString &path);

private:
    void *m_state = nullptr;
};
