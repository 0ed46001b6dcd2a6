/*
 * Speaks texts one at a time through a single synthesiser. A text given while another is being
 * spoken waits in m_pendingList, and the synthesiser's finish signal takes the next one from
 * there. When the list runs out, the session options go back to idle. Turning the voice broadcast
 * setting off empties the list and stops the voice.
 */
#include "Navigation/Services/Speech/TextSpeaker.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Device/SpeechSynthesizer.h"
#include "Platform/Foundation/Shared.h"

#include <QSysInfo>
#include <QVersionNumber>

namespace {

// A static inside the function is built on first use, whatever the order in which globals start.
// While it is empty, the version comes from QSysInfo.
std::function<QString()> &systemVersionProvider()
{
    static std::function<QString()> provider;
    return provider;
}

} // namespace

TextSpeaker &TextSpeaker::sharedInstance()
{
    return platform::Shared<TextSpeaker>::instance();
}

void TextSpeaker::setSystemVersionProvider(std::function<QString()> provider)
{
    systemVersionProvider() = std::move(provider);
}

TextSpeaker::TextSpeaker()
    : m_synthesizer(std::make_unique<platform::SpeechSynthesizer>())
{
    connect(m_synthesizer.get(), &platform::SpeechSynthesizer::didFinishSpeechUtterance, this,
            [this](const QString &) { speechSynthesizerDidFinishSpeechUtterance(); });
    // A space readies the synthesiser; inaudible when voice broadcast is on.
    speakText(QStringLiteral(" "));
    m_settingObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("isVoiceBroadcastOpen"),
        [this](const QVariant &, const QVariant &newValue) { voiceBroadcastSettingChanged(newValue.toBool()); }, this);
}

TextSpeaker::~TextSpeaker()
{
    // The settings may be destroyed before this object at shutdown, so they are not reached for
    // unless they still exist.
    if (platform::Shared<SettingManager>::exists())
        SettingManager::defaultManager().removeObserver(m_settingObserver);
}

void TextSpeaker::speakText(const QString &text)
{
    if (!m_tripVoiceOpen && !SettingManager::defaultManager().isVoiceBroadcastOpen())
        return;
    auto descriptor = TextToAudioDescriptor::descriptorWithText(text, platform::SpeechSynthesizer::kDefaultRate);
    if (m_synthesizer->isSpeaking())
        m_pendingList.append(descriptor);
    else
        playTextToAudioDescriptor(descriptor);
}

void TextSpeaker::speakTextImmediately(const QString &text)
{
    // Passes by both the switches and the queue. m_pendingList is left untouched, so the waiting
    // texts go on once a finish signal arrives.
    playTextToAudioDescriptor(
        TextToAudioDescriptor::descriptorWithText(text, platform::SpeechSynthesizer::kDefaultRate));
}

void TextSpeaker::playTextToAudioDescriptor(const TextToAudioDescriptorPtr &descriptor)
{
    if (!descriptor)
        return;
    prepareToPlay();
    m_synthesizer->speakUtterance(
        platform::SpeechUtterance(descriptor->text(), utteranceRate(), QString::fromLatin1(kVoiceLanguage)));
}

float TextSpeaker::utteranceRate() const
{
    const QString version = systemVersionProvider() ? systemVersionProvider()() : QSysInfo::productVersion();
    // Versions are compared as numbers, since as text "10.0" would sort before "9.0". "8.4" gives
    // kOldSystemRate, "9.0" and "10.1" the default; text without a leading number also gives the
    // default.
    const QVersionNumber number = QVersionNumber::fromString(version);
    if (!number.isNull() && QVersionNumber::compare(number, QVersionNumber(9, 0)) < 0)
        return kOldSystemRate;
    return platform::SpeechSynthesizer::kDefaultRate;
}

void TextSpeaker::prepareToPlay()
{
    m_synthesizer->stopSpeakingImmediately();
    activeSession();
}

void TextSpeaker::activeSession()
{
    m_sessionOptions = kSpeakingSessionOptions;
}

void TextSpeaker::deactiveSession()
{
    m_sessionOptions = kIdleSessionOptions;
}

void TextSpeaker::speechSynthesizerDidFinishSpeechUtterance()
{
    if (m_pendingList.isEmpty()) {
        deactiveSession();
        return;
    }
    playTextToAudioDescriptor(m_pendingList.takeFirst());
}

void TextSpeaker::voiceBroadcastSettingChanged(bool open)
{
    if (open)
        return;
    // Emptied before the stop, so a finish signal caused by stopping finds nothing more to play.
    m_pendingList.clear();
    m_synthesizer->stopSpeakingImmediately();
}
