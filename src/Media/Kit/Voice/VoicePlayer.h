#pragma once

#include "Platform/Foundation/Shared.h"
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class KorvaIMMessage;
using KorvaIMMessagePtr = std::shared_ptr<KorvaIMMessage>;

namespace platform {
class AudioPlayer;
template <class T>
class Shared;
}

// The process's voice player: an AMR voice is converted into a WAV file of its own in the
// temporary folder (off the main thread), its samples played, and the file removed when
// playback stops. One voice at a time; every stop, also of nothing, posts
// kDidFinishPlayNotification with the message that was playing (null when it was played by
// path) as the notification's object.
class VoicePlayer : public QObject
{
    Q_OBJECT
public:
    static inline const QString kDidFinishPlayNotification = QStringLiteral("VoicePlayerDidFinishPlayVoice");

    // Dropped at a memory warning while nothing plays: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<VoicePlayer>::Hold hold();
    static VoicePlayer &sharedInstance();
    // Drops the shared player when it is not playing; the next sharedInstance() makes another.
    static void tryToReleaseSharedInstance();

    ~VoicePlayer() override;

    // Plays the message body's local file; on success the message is currentVoiceMessage().
    bool playVoiceMessage(const KorvaIMMessagePtr &message);
    // Stops what plays and starts the AMR file at path: false at once for a file that is not
    // an AMR voice. The conversion then runs on a worker thread; a voice that cannot be
    // converted or heard ends with the finish notification.
    bool playAtPath(const QString &path);
    // While a voice is being converted or plays.
    bool isPlaying() const;
    void stop();

    // Registers observer (again) for the finish notification, replacing its earlier one.
    template <typename Observer>
    void addPlayerFinishPlayObserver(Observer *observer, void (Observer::*action)(const KorvaIMMessagePtr &message))
    {
        addObserver(observer, [observer, action](const KorvaIMMessagePtr &message) { (observer->*action)(message); });
    }
    void addObserver(QObject *observer, std::function<void(const KorvaIMMessagePtr &message)> finished);

    KorvaIMMessagePtr currentVoiceMessage() const { return m_currentVoiceMessage; }
    // The WAV file of the playback now running; empty when none runs.
    QString temporaryFilePath() const { return m_tempFilePath; }

signals:
    // The converted voice has begun to sound.
    void didStartPlaying();

private:
    VoicePlayer();
    template <class T>
    friend class platform::Shared;
    void startConverted(quint64 generation, const QString &wavPath, bool converted);

    std::unique_ptr<platform::AudioPlayer> m_audioPlayer;
    QString m_tempFilePath;
    KorvaIMMessagePtr m_currentVoiceMessage;
    quint64 m_generation = 0;
    bool m_converting = false;
};
