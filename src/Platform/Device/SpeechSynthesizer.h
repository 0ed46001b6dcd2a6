#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextToSpeech;

namespace platform {

// One text to speak. rate follows the phone's scale: 0 slowest, 0.5 the default, 1 fastest.
struct SpeechUtterance
{
    SpeechUtterance(QString text = {}, float rate = 0.5f, QString language = {})
        : text(std::move(text)), rate(rate), language(std::move(language))
    {
    }
    QString text;
    float rate;
    QString language; // BCP 47, e.g. "zh-TW"; empty: the engine's default
};

// Where utterances actually go. The default speaks through Qt TextToSpeech; tests install a
// recording backend that finishes on demand.
class SpeechBackend
{
public:
    virtual ~SpeechBackend() = default;
    // Starts speaking; finished() must be called once when it ends on its own.
    virtual void speak(const SpeechUtterance &utterance, std::function<void()> finished) = 0;
    // Stops at once; finished() of the stopped utterance is not called.
    virtual void stop() = 0;
};

// A speech synthesiser shaped like the phone's: one utterance at a time, stop mid-word, and a
// signal when an utterance ends by itself.
class SpeechSynthesizer : public QObject
{
    Q_OBJECT
public:
    explicit SpeechSynthesizer(QObject *parent = nullptr);
    ~SpeechSynthesizer() override;

    static constexpr float kDefaultRate = 0.5f;

    void speakUtterance(const SpeechUtterance &utterance);
    void stopSpeakingImmediately();
    bool isSpeaking() const { return m_speaking; }

    // The backend every synthesiser created afterwards uses; null restores the default.
    using BackendFactory = std::function<std::unique_ptr<SpeechBackend>()>;
    static void setBackendFactory(BackendFactory factory);

signals:
    void didFinishSpeechUtterance(const QString &text);

private:
    std::unique_ptr<SpeechBackend> m_backend;
    bool m_speaking = false;
    quint64 m_generation = 0;
};

// Records every utterance instead of speaking; finishCurrent() ends the one being spoken.
class RecordingSpeechBackend : public SpeechBackend
{
public:
    struct Log
    {
        QStringList spoken;  // every text started, in order
        QStringList stopped; // texts cut off by stop()
        std::function<void()> finishCurrent; // ends the utterance being spoken
        QString current;
        int utteranceId = 0;
    };
    explicit RecordingSpeechBackend(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void speak(const SpeechUtterance &utterance, std::function<void()> finished) override;
    void stop() override;

private:
    std::shared_ptr<Log> m_log;
};

} // namespace platform
