/*
 * Keeps a WAV file on disk valid from its creation to its end. The constructor writes a header
 * that promises no samples, writeData() appends bytes and counts them, and finish() returns to the
 * start to put the counted length into the same header. Failed writes gather in one flag that
 * stays set and decides what finish() returns.
 */
#include "Media/Services/Codec/WavData.h"

#include <QFile>
#include <QtEndian>

std::unique_ptr<WavData> WavData::initTestWav(const QString &path, int sampleRate, int bitsPerSample, int channels)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    return std::unique_ptr<WavData>(new WavData(std::move(file), sampleRate, bitsPerSample, channels));
}

WavData::WavData(std::unique_ptr<QFile> wav, int sampleRate, int bitsPerSample, int channels)
    : m_wav(std::move(wav)), m_sampleRate(sampleRate), m_bitsPerSample(bitsPerSample), m_channels(channels)
{
    // On disk at once, so that a reader meets a valid empty WAV rather than a short file.
    writeHeader(0);
    m_wav->flush();
}

WavData::~WavData()
{
    // The result is dropped here, so a caller who needs it calls finish() first; this call then
    // finds the file closed.
    finish();
}

bool WavData::finish()
{
    // A second call writes nothing and repeats the first result.
    if (!m_wav || !m_wav->isOpen())
        return !m_failed;
    m_failed |= !m_wav->seek(0);
    // Again exactly 44 bytes, so the samples behind the header stay untouched.
    writeHeader(m_dataLength);
    m_failed |= !m_wav->flush();
    m_wav->close();
    return !m_failed;
}

void WavData::writeData(const char *bytes, qint64 count)
{
    if (!m_wav || !m_wav->isOpen())
        return;
    m_failed |= m_wav->write(bytes, count) != count;
    m_dataLength += qint32(count);
}

void WavData::writeHeader(qint32 dataLength)
{
    const int bytesPerSample = m_bitsPerSample / 8;
    writeString("RIFF");
    // 36 is 4 for WAVE, 24 for the fmt chunk and 8 for the data chunk's name and length.
    writeInt32(dataLength + 36); // the bytes after this field
    writeString("WAVE");
    writeString("fmt ");
    writeInt32(16);
    writeInt16(1); // integer PCM
    writeInt16(qint16(m_channels));
    writeInt32(m_sampleRate);
    // Bytes per second: 16-bit mono at 8000 Hz gives 2 * 1 * 8000 = 16000.
    writeInt32(bytesPerSample * m_channels * m_sampleRate);
    writeInt16(qint16(bytesPerSample * m_channels));
    writeInt16(qint16(m_bitsPerSample));
    writeString("data");
    writeInt32(dataLength);
}

void WavData::writeString(const char *fourCharacters)
{
    m_failed |= m_wav->write(fourCharacters, 4) != 4;
}

void WavData::writeInt32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_failed |= m_wav->write(bytes, sizeof bytes) != qint64(sizeof bytes);
}

void WavData::writeInt16(qint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_failed |= m_wav->write(bytes, sizeof bytes) != qint64(sizeof bytes);
}
