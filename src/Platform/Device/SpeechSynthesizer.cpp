/*
 * Speaks one utterance at a time through an exchangeable backend and signals when one ends by
 * itself. Starting an utterance stops the current one and raises a generation number, which the
 * backend's end callback carries along; an end with an older number is dropped. The Qt backend
 * derives the end from the engine's state changes and posts it through the event loop, while the
 * recording backend leaves it to the test.
 */
#include "Platform/Device/SpeechSynthesizer.h"

#include <QLoggingCategory>

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

Q_LOGGING_CATEGORY(lcSpeech, "pendari.platform.speech")

namespace platform {

namespace {

// A local static is built on first use, so a factory can be set at any time, even during static
// initialisation.
SpeechSynthesizer::BackendFactory &backendFactory()
{
    static SpeechSynthesizer::BackendFactory factory;
    return factory;
}

// Qt TextToSpeech, preferring the flite engine that Debian ships. An engine that cannot start
// (no audio device) loses the text, as the phone does when speech is unavailable, but still
// reports the end so that queued speech moves on.
class QtSpeechBackend : public SpeechBackend
{
public:
    QtSpeechBackend()
    {
        const QStringList engines = QTextToSpeech::availableEngines();
        // An empty name lets Qt pick its default engine.
        const QString engine = engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : QString();
        m_speech = std::make_unique<QTextToSpeech>(engine);
        QObject::connect(m_speech.get(), &QTextToSpeech::stateChanged, m_speech.get(),
                         [this](QTextToSpeech::State state) { onState(state); });
    }

    // Rate 0.5 becomes 0, 0.25 becomes -0.5, and 1.5 would become 2 but is held at 1. A language
    // the engine does not list is not set, and the text is spoken anyway.
    void speak(const SpeechUtterance &utterance, std::function<void()> finished) override
    {
        m_finished = std::move(finished);
        m_started = false;
        if (m_speech->state() == QTextToSpeech::Error) {
            qCWarning(lcSpeech) << "speech engine unavailable:" << m_speech->errorString();
            finishSoon();
            return;
        }
        if (!utterance.language.isEmpty()) {
            const QLocale locale(utterance.language);
            if (m_speech->availableLocales().contains(locale))
                m_speech->setLocale(locale);
        }
        // The phone's 0…1 scale around 0.5 maps onto Qt's -1…1 around 0.
        m_speech->setRate(qBound(-1.0, double(utterance.rate) * 2.0 - 1.0, 1.0));
        m_speech->say(utterance.text);
    }

    void stop() override
    {
        // Cleared before the engine stops, because the state change that follows would otherwise
        // be reported as a natural end.
        m_finished = nullptr;
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }

private:
    // Ready is an end only after Speaking, since an idle engine is Ready as well. An error ends
    // the utterance even if it never started.
    void onState(QTextToSpeech::State state)
    {
        if (state == QTextToSpeech::Speaking) {
            m_started = true;
        } else if ((state == QTextToSpeech::Ready && m_started) || state == QTextToSpeech::Error) {
            m_started = false;
            finishSoon();
        }
    }

    void finishSoon()
    {
        // Taking the callback out first reports one end per utterance, even if an error follows
        // Ready. Queuing it keeps the callback, which may start the next utterance, out of speak()
        // and the engine's own signal.
        if (auto done = std::exchange(m_finished, nullptr))
            QMetaObject::invokeMethod(m_speech.get(), [done] { done(); }, Qt::QueuedConnection);
    }

    std::unique_ptr<QTextToSpeech> m_speech;
    std::function<void()> m_finished;
    bool m_started = false;
};

} // namespace

SpeechSynthesizer::SpeechSynthesizer(QObject *parent) : QObject(parent)
{
    m_backend = backendFactory() ? backendFactory()() : std::make_unique<QtSpeechBackend>();
}

SpeechSynthesizer::~SpeechSynthesizer() = default;

void SpeechSynthesizer::setBackendFactory(BackendFactory factory)
{
    backendFactory() = std::move(factory);
}

void SpeechSynthesizer::speakUtterance(const SpeechUtterance &utterance)
{
    if (m_speaking)
        stopSpeakingImmediately();
    m_speaking = true;
    // Number and flag are set before the backend starts, so an end reported from inside speak() is
    // accepted too.
    const quint64 generation = ++m_generation;
    const QString text = utterance.text;
    m_backend->speak(utterance, [this, generation, text] {
        // A late end of an utterance that was already stopped or replaced is ignored.
        if (generation != m_generation || !m_speaking)
            return;
        // Reset before the signal, so a slot can speak the next text without stopping a finished
        // one.
        m_speaking = false;
        emit didFinishSpeechUtterance(text);
    });
}

// The new number also silences an end that the backend has already queued. No finish signal is
// sent for a stopped utterance.
void SpeechSynthesizer::stopSpeakingImmediately()
{
    ++m_generation;
    if (!m_speaking)
        return;
    m_speaking = false;
    m_backend->stop();
}

// If the end of utterance 1 is run after utterance 2 has started, the ids 1 and 2 differ and
// current keeps the second text. The callback still runs, and the synthesiser drops it by its
// generation.
void RecordingSpeechBackend::speak(const SpeechUtterance &utterance, std::function<void()> finished)
{
    m_log->spoken.append(utterance.text);
    m_log->current = utterance.text;
    const int id = ++m_log->utteranceId;
    m_log->finishCurrent = [log = m_log, id, finished = std::move(finished)] {
        // A stale copy of an earlier utterance's end leaves the current one alone.
        if (log->utteranceId == id)
            log->current.clear();
        finished();
    };
}

void RecordingSpeechBackend::stop()
{
    // Current is empty once an utterance has ended, so a later stop is not logged as a cut-off.
    if (!m_log->current.isEmpty())
        m_log->stopped.append(m_log->current);
    m_log->current.clear();
    m_log->finishCurrent = nullptr;
}

} // namespace platform
