#pragma once

#include "Navigation/Services/Speech/TextToAudioDescriptor.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class SpeechSynthesizer;
template <class T> class Shared;
}

// The application's one voice: short texts spoken one after another through the speech
// synthesiser in a "zh-TW" voice, silenced by the voice broadcast setting.
class TextSpeaker : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kVoiceLanguage = "zh-TW";
    // Audio session options: interrupt spoken audio and mix (while speaking), mix only (idle).
    static constexpr int kSpeakingSessionOptions = 17;
    static constexpr int kIdleSessionOptions = 1;
    static constexpr float kOldSystemRate = 0.2f;

    static TextSpeaker &sharedInstance();
    ~TextSpeaker() override;

    // A navigation whose own switches want speech speaks while it runs, even with the voice
    // broadcast setting off.
    void setTripVoiceOpen(bool open) { m_tripVoiceOpen = open; }
    bool tripVoiceOpen() const { return m_tripVoiceOpen; }

    // Speaks when idle, else queues; ignored while voice broadcast and the trip's voice are off.
    void speakText(const QString &text);
    // Cuts off what is being spoken and speaks the text now; the queue continues afterwards.
    void speakTextImmediately(const QString &text);

    void playTextToAudioDescriptor(const TextToAudioDescriptorPtr &descriptor);
    void prepareToPlay();
    void activeSession();
    void deactiveSession();
    void speechSynthesizerDidFinishSpeechUtterance();

    QList<TextToAudioDescriptorPtr> pendingList() const { return m_pendingList; }
    int audioSessionOptions() const { return m_sessionOptions; }

    // The operating system's version as text; older than "9.0" speaks slower. Tests replace it.
    static void setSystemVersionProvider(std::function<QString()> provider);

private:
    friend class platform::Shared<TextSpeaker>;
    TextSpeaker();

    void voiceBroadcastSettingChanged(bool open);
    float utteranceRate() const;

    std::unique_ptr<platform::SpeechSynthesizer> m_synthesizer;
    QList<TextToAudioDescriptorPtr> m_pendingList;
    quint64 m_settingObserver = 0;
    int m_sessionOptions = kIdleSessionOptions;
    bool m_tripVoiceOpen = false;
};
