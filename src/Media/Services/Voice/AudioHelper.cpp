/*
 * Measures AMR and WAV files from their bytes and plays WAV sounds. A duration query runs the
 * parser the type hint suggests, and a negative result from it sends the file to the other one.
 * helperReadWav serves both measuring and playback, while playSound and stopSound act on one
 * shared player, so a new sound replaces the current one.
 */
#include "Media/Services/Voice/AudioHelper.h"

#include "Platform/Device/AudioPlayer.h"
#include "Platform/Foundation/Shared.h"
#include "Media/Services/Codec/AmrDecoder.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// 20 ms a whole frame, walking the headers without decoding.
double helperAmrSeconds(QFile &file)
{
    if (!AmrDecoder::readMagic(file).isEmpty())
        return -1;
    const QByteArray frames = file.readAll();
    qint64 count = 0;
    // A frame is one header byte plus its payload, so a payload of 31 bytes moves on by 32. A
    // negative size or a cut last frame ends the count.
    for (qsizetype at = 0; at < frames.size();) {
        const int size = AmrFormat::payloadSize(AmrFormat::frameType(quint8(frames[at])));
        if (size < 0 || at + 1 + size > frames.size())
            break;
        at += 1 + size;
        ++count;
    }
    return count * double(AmrFormat::kSamplesPerFrame) / AmrFormat::kSampleRate;
}

struct HelperWavSound
{
    platform::PcmFormat format;
    QByteArray samples;
    bool ok = false;
};

HelperWavSound helperReadWav(QFile &file)
{
    HelperWavSound sound;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return sound;
    bool haveFormat = false;
    // Chunks other than the two used here are stepped over. Samples are taken only after a 16-bit
    // PCM format has been accepted, so a data chunk before it is skipped.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
            sound.format.channels = qFromLittleEndian<quint16>(body + 2);
            sound.format.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            haveFormat = qFromLittleEndian<quint16>(body) == 1 && qFromLittleEndian<quint16>(body + 14) == 16
                && sound.format.channels > 0 && sound.format.sampleRate > 0;
        } else if (id == "data" && haveFormat) {
            // A declared size beyond the end is cut: 1000 declared with 600 bytes left gives 600.
            sound.samples = bytes.mid(at + 8, qMin<qsizetype>(size, bytes.size() - at - 8));
            sound.ok = true;
            return sound;
        }
        // Odd chunks carry a pad byte: size 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return sound;
}

double helperWavSeconds(QFile &file)
{
    const HelperWavSound sound = helperReadWav(file);
    return sound.ok ? double(sound.samples.size()) / sound.format.bytesPerFrame() / sound.format.sampleRate : -1;
}

// The one short sound at a time.
struct HelperSystemSound
{
    platform::AudioPlayer player;
};

} // namespace

double AudioHelper::getAudioDurationAtPath(const QString &path, const QString &type)
{
    if (path.isEmpty())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The hint decides what is tried first; a file of the other kind is still measured.
    const bool wavFirst = type == kWaveFileType;
    double seconds = wavFirst ? helperWavSeconds(file) : helperAmrSeconds(file);
    if (seconds < 0) {
        // The first parser has moved the read position, so the second must start from the top
        // again.
        file.seek(0);
        seconds = wavFirst ? helperAmrSeconds(file) : helperWavSeconds(file);
    }
    return qMax(0.0, seconds);
}

void AudioHelper::playSound(const QString &path)
{
    // Stopping comes first, so a path that cannot be opened still silences the current sound.
    stopSound();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const HelperWavSound sound = helperReadWav(file);
    if (sound.ok)
        platform::Shared<HelperSystemSound>::instance().player.playPcm(sound.samples, sound.format);
}

void AudioHelper::stopSound()
{
    if (platform::Shared<HelperSystemSound>::exists())
        platform::Shared<HelperSystemSound>::instance().player.stop();
}
