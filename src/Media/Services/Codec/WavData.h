#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QFile;

// Writes a canonical 44-byte-header WAV file. The header is written at creation with no
// samples and again, with the final length, by finish() or when the writer is destroyed;
// until then the file reads as empty.
class WavData
{
public:
    // Creates or truncates path; null when it cannot be created.
    static std::unique_ptr<WavData> initTestWav(const QString &path, int sampleRate, int bitsPerSample, int channels);
    ~WavData();
    WavData(const WavData &) = delete;
    WavData &operator=(const WavData &) = delete;

    void writeData(const char *bytes, qint64 count);
    // Writes the final header and closes the file; false when any write failed.
    bool finish();

    qint32 dataLength() const { return m_dataLength; }
    int sampleRate() const { return m_sampleRate; }
    int bitsPerSample() const { return m_bitsPerSample; }
    int channels() const { return m_channels; }

    static constexpr int kHeaderSize = 44;

private:
    WavData(std::unique_ptr<QFile> wav, int sampleRate, int bitsPerSample, int channels);
    void writeHeader(qint32 dataLength);
    void writeString(const char *fourCharacters);
    void writeInt32(qint32 value);
    void writeInt16(qint16 value);

    std::unique_ptr<QFile> m_wav;
    qint32 m_dataLength = 0;
    bool m_failed = false;
    int m_sampleRate;
    int m_bitsPerSample;
    int m_channels;
};
