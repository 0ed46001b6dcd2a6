#include "Platform/Device/SystemSound.h"

#include <QBuffer>
#include <QFile>
#include <QWaveDecoder>

namespace platform {

SystemSound::SystemSound(QByteArray samples, PcmFormat format)
    : m_samples(std::move(samples)), m_format(format), m_player(std::make_unique<AudioPlayer>())
{
}

std::unique_ptr<SystemSound> SystemSound::createWithResource(const QString &name, const QString &type, QString *error)
{
    const QString folder = QStringLiteral(":/sounds/");
    QString path = folder + name + u'.' + type;
    if (!QFile::exists(path))
        path = folder + name + QStringLiteral(".wav");
    QFile file(path);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no sound resource %1.%2").arg(name, type);
        return nullptr;
    }
    return createWithWave(file.readAll(), error);
}

std::unique_ptr<SystemSound> SystemSound::createWithWave(const QByteArray &wave, QString *error)
{
    QBuffer buffer;
    buffer.setData(wave);
    buffer.open(QIODevice::ReadOnly);
    QWaveDecoder decoder(&buffer);
    // A seekable device has its header read while the decoder opens.
    const bool opened = decoder.open(QIODevice::ReadOnly);
    const QAudioFormat format = decoder.audioFormat();
    if (!opened || !format.isValid() || format.sampleFormat() != QAudioFormat::Int16) {
        if (error)
            *error = QStringLiteral("not a 16-bit PCM wave");
        return nullptr;
    }
    QByteArray samples = decoder.readAll();
    const PcmFormat pcm{format.sampleRate(), format.channelCount()};
    samples.truncate(samples.size() - samples.size() % pcm.bytesPerFrame());
    if (samples.isEmpty()) {
        if (error)
            *error = QStringLiteral("a wave without samples");
        return nullptr;
    }
    return std::unique_ptr<SystemSound>(new SystemSound(std::move(samples), pcm));
}

bool SystemSound::play()
{
    return m_player->playPcm(m_samples, m_format);
}

} // namespace platform
