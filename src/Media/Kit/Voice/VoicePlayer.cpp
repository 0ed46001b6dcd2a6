/*
 * Plays an AMR voice by converting it to a temporary WAV file on a worker and giving the samples
 * to the audio player on the main thread. playVoiceMessage() goes through playAtPath(), and
 * startConverted() picks up the result. Natural end, failure, replacement and destruction all
 * finish in stop(), which removes the file and notifies the observers. Each start and each stop
 * raises m_generation, by which a conversion that outlived its playback is recognised.
 */
#include "Media/Kit/Voice/VoicePlayer.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Core/Files/LocalFileManager.h"
#include "Media/Services/Codec/Amr2Wav.h"
#include "Media/Services/Codec/AmrDecoder.h"
#include "Media/Services/Codec/WavData.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

Q_LOGGING_CATEGORY(lcVoicePlayer, "pendari.media.voice")

namespace {

// An empty text from readMagic() means the header was accepted. An empty path or a file that
// cannot be opened counts as not AMR.
bool voicePlayerIsAmr(const QString &path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) && AmrDecoder::readMagic(file).isEmpty();
}

// Every playback converts into a file of its own, so a conversion still running for a stopped
// voice never writes over the one that plays.
QString voicePlayerWavPath()
{
    QString folder = gTemporaryDirectory();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tmp-%1.wav").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

// The message being announced, for the observers that want it whole.
KorvaIMMessagePtr &voicePlayerFinishingMessage()
{
    static KorvaIMMessagePtr message;
    return message;
}

} // namespace

VoicePlayer &VoicePlayer::sharedInstance()
{
    // Asked before instance(), which creates the player: the observer is added once for each
    // player made, not once for each call.
    const bool made = platform::Shared<VoicePlayer>::exists();
    VoicePlayer &player = platform::Shared<VoicePlayer>::instance();
    if (!made)
        platform::NotificationCenter::defaultCenter().addObserver(
            &player, platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
            [](const platform::Notification &) { tryToReleaseSharedInstance(); });
    return player;
}

platform::Shared<VoicePlayer>::Hold VoicePlayer::hold()
{
    return platform::Shared<VoicePlayer>::hold();
}

void VoicePlayer::tryToReleaseSharedInstance()
{
    // Existence is tested first, since instance() would otherwise make a player just to drop it. A
    // voice still converting also keeps it alive.
    if (platform::Shared<VoicePlayer>::exists() && !platform::Shared<VoicePlayer>::instance().isPlaying())
        platform::Shared<VoicePlayer>::release();
}

VoicePlayer::VoicePlayer() : m_audioPlayer(std::make_unique<platform::AudioPlayer>())
{
    connect(m_audioPlayer.get(), &platform::AudioPlayer::didFinishPlaying, this, [this](bool) { stop(); });
}

VoicePlayer::~VoicePlayer()
{
    // Removed first, so that no memory warning reaches a player being torn down. The stop() below
    // still announces the end.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    stop();
}

bool VoicePlayer::playVoiceMessage(const KorvaIMMessagePtr &message)
{
    // Done before the message is examined, so even one without a playable file silences the voice
    // before it.
    if (isPlaying())
        stop();
    const auto file = message ? std::dynamic_pointer_cast<MessageSubFile>(message->body()) : nullptr;
    if (!file || !playAtPath(file->localFilePath()))
        return false;
    // Set only after the start is accepted. The conversion result is posted to the main thread, so
    // it is handled after this line.
    m_currentVoiceMessage = message;
    return true;
}

bool VoicePlayer::playAtPath(const QString &path)
{
    if (isPlaying())
        stop();
    if (!voicePlayerIsAmr(path)) {
        qCInfo(lcVoicePlayer) << "not an AMR voice; nothing played";
        return false;
    }
    // Taken after the stop() above, which raises the count too. If this start gets 6 and a later
    // stop makes it 7, the result carrying 6 is discarded.
    const quint64 generation = ++m_generation;
    m_tempFilePath = voicePlayerWavPath();
    m_converting = true;
    QPointer<VoicePlayer> self(this);
    const QString wavPath = m_tempFilePath;
    platform::Dispatch::async(platform::QueuePriority::High, [self, generation, path, wavPath] {
        Amr2Wav converter(path, wavPath);
        const bool converted = converter.startTransfer();
        if (!converted)
            qCWarning(lcVoicePlayer).noquote() << "voice not converted:" << converter.result().error;
        platform::Dispatch::asyncOnMain([self, generation, wavPath, converted] {
            if (self)
                self->startConverted(generation, wavPath, converted);
            else
                QFile::remove(wavPath);
        });
    });
    return true;
}

void VoicePlayer::startConverted(quint64 generation, const QString &wavPath, bool converted)
{
    if (generation != m_generation) {
        // Stopped while converting: the file is no one's.
        QFile::remove(wavPath);
        return;
    }
    m_converting = false;
    QByteArray samples;
    QFile wav(wavPath);
    // Only the samples behind the header are kept; a file with nothing more than a header gives an
    // empty array and is treated as a failure.
    if (converted && wav.open(QIODevice::ReadOnly))
        samples = wav.readAll().mid(WavData::kHeaderSize);
    wav.close();
    if (samples.isEmpty() || !m_audioPlayer->playPcm(samples, platform::PcmFormat{AmrFormat::kSampleRate, 1})) {
        if (!samples.isEmpty())
            qCWarning(lcVoicePlayer).noquote() << "voice not played:" << m_audioPlayer->errorString();
        // The start was already reported as accepted, so the failure is made known through the
        // finish notification, and the WAV file goes with it.
        stop();
        return;
    }
    emit didStartPlaying();
}

bool VoicePlayer::isPlaying() const
{
    // Conversion counts as playing, so a new start also replaces a voice that has not sounded yet.
    return m_converting || m_audioPlayer->isPlaying();
}

void VoicePlayer::stop()
{
    ++m_generation;
    m_converting = false;
    m_audioPlayer->stop();
    // The state is emptied before the notification, so an observer finds the player idle and may
    // start another voice from its callback. The local pointer keeps the message alive meanwhile.
    const KorvaIMMessagePtr message = std::exchange(m_currentVoiceMessage, nullptr);
    if (!m_tempFilePath.isEmpty())
        QFile::remove(std::exchange(m_tempFilePath, QString()));
    // An observer may cause a nested stop() for another message. Putting the outer value back lets
    // the observers still to be called read the message they are being told about.
    const KorvaIMMessagePtr outer = std::exchange(voicePlayerFinishingMessage(), message);
    platform::NotificationCenter::defaultCenter().post(kDidFinishPlayNotification, message.get());
    voicePlayerFinishingMessage() = outer;
}

void VoicePlayer::addObserver(QObject *observer, std::function<void(const KorvaIMMessagePtr &message)> finished)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    // Without this a second registration would call the observer twice for each end.
    center.removeObserver(observer, kDidFinishPlayNotification);
    // The notification carries only a plain pointer, so the shared one is read from the slot that
    // stop() fills while it posts.
    center.addObserver(observer, kDidFinishPlayNotification, nullptr,
                       [finished = std::move(finished)](const platform::Notification &) { finished(voicePlayerFinishingMessage()); });
}
