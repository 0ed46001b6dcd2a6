#pragma once

#include "Platform/Device/AudioPlayer.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// A short alert sound of the application, shaped like the phone's system sounds: made once from
// a resource, then played as often as asked on an output of its own, so that an alert never
// stops a voice message that is playing. Where the machine has no audio output, playing does
// nothing (the player says so once in the log).
class SystemSound
{
public:
    // The sound held in the application's resource "<name>.<type>" under ":/sounds/". Our sounds
    // are carried as WAV (16-bit PCM), which Qt Multimedia decodes without any media backend,
    // so a name asked for with another type (the phone's "mp3") is found as "<name>.wav". None,
    // with *error set, when there is no such resource or it holds no 16-bit PCM.
    static std::unique_ptr<SystemSound> createWithResource(const QString &name, const QString &type, QString *error = nullptr);
    // The same from WAV bytes.
    static std::unique_ptr<SystemSound> createWithWave(const QByteArray &wave, QString *error = nullptr);

    // Starts the sound again from its beginning; false when nothing can be heard (see the
    // player's errorString()).
    bool play();

    const QByteArray &samples() const { return m_samples; }
    PcmFormat format() const { return m_format; }
    AudioPlayer &player() { return *m_player; }

private:
    SystemSound(QByteArray samples, PcmFormat format);

    QByteArray m_samples;
    PcmFormat m_format;
    std::unique_ptr<AudioPlayer> m_player;
};

} // namespace platform
