#include "Platform/Device/AudioPlayer.h"

#include "Platform/Foundation/Shared.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSysInfo>
#include <QTimer>
#include <QtEndian>

#include <atomic>

Q_LOGGING_CATEGORY(lcAudio, "pendari.platform.audio")

namespace platform {

namespace {

AudioPlayer::OutputFactory &outputFactory()
{
    static AudioPlayer::OutputFactory factory;
    return factory;
}

// Said once per process: a machine without speakers stays without them, and a voice prompt on
// every mark point would only repeat it.
void reportNoDevice()
{
    static std::atomic_bool reported{false};
    if (!reported.exchange(true))
        qCInfo(lcAudio) << "no audio output device; sounds are not played";
}

QByteArray nativeSamples(const QByteArray &littleEndian)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        return littleEndian;
    } else {
        QByteArray swapped(littleEndian.size(), Qt::Uninitialized);
        qFromLittleEndian<qint16>(littleEndian.constData(), littleEndian.size() / 2, swapped.data());
        return swapped;
    }
}

// The machine's default output through Qt Multimedia, pulling the samples from a buffer.
class QtAudioOutput : public AudioOutput
{
public:
    QtAudioOutput()
    {
        m_watchdog.setSingleShot(true);
        m_watchdog.callOnTimeout(&m_context, [this] {
            qCWarning(lcAudio) << "audio output stalled; playback given up";
            finish(false);
        });
    }
    ~QtAudioOutput() override { stop(); }

    bool start(const QByteArray &samples, const PcmFormat &format, std::function<void(bool)> finished,
               QString *error) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            reportNoDevice();
            *error = QStringLiteral("no audio output device");
            return false;
        }
        QAudioFormat audioFormat;
        audioFormat.setSampleRate(format.sampleRate);
        audioFormat.setChannelCount(format.channels);
        audioFormat.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(audioFormat)) {
            *error = QStringLiteral("%1 does not play %2 Hz, %3 channel 16-bit audio")
                         .arg(device.description())
                         .arg(format.sampleRate)
                         .arg(format.channels);
            qCWarning(lcAudio).noquote() << *error;
            return false;
        }

        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(nativeSamples(samples));
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, audioFormat);
        QObject::connect(m_sink.get(), &QAudioSink::stateChanged, &m_context,
                         [this](QAudio::State state) { onState(state); });
        m_sink->start(m_buffer.get());
        if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
            *error = QStringLiteral("%1 refused to start (error %2)").arg(device.description()).arg(int(m_sink->error()));
            qCWarning(lcAudio).noquote() << *error;
            release();
            return false;
        }
        m_finished = std::move(finished);
        // Should the device stop pulling samples, the caller still hears of an end.
        const qint64 durationMs = qint64(samples.size()) * 1000 / (qint64(format.sampleRate) * format.bytesPerFrame());
        m_watchdog.start(int(durationMs) + kGraceMs);
        return true;
    }

    void stop() override
    {
        m_finished = nullptr;
        m_watchdog.stop();
        if (m_sink)
            m_sink->stop();
        release();
    }

private:
    static constexpr int kGraceMs = 3000;

    void onState(QAudio::State state)
    {
        if (!m_finished)
            return;
        if (state == QAudio::IdleState && m_buffer && m_buffer->atEnd())
            finish(true);
        else if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError)
            finish(false);
    }

    // Reported from the event loop: the sink must not be destroyed inside its own signal.
    void finish(bool successfully)
    {
        auto done = std::exchange(m_finished, nullptr);
        m_watchdog.stop();
        if (m_sink) {
            QObject::disconnect(m_sink.get(), nullptr, &m_context, nullptr);
            m_sink->stop();
        }
        release();
        if (done)
            QMetaObject::invokeMethod(&m_context, [done, successfully] { done(successfully); }, Qt::QueuedConnection);
    }

    void release()
    {
        if (m_sink)
            m_sink.release()->deleteLater();
        if (m_buffer)
            m_buffer.release()->deleteLater();
    }

    QObject m_context; // owns the connections and queued reports; they die with the output
    QTimer m_watchdog;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
    std::function<void(bool)> m_finished;
};

} // namespace

AudioPlayer::AudioPlayer(QObject *parent) : QObject(parent)
{
    m_output = outputFactory() ? outputFactory()() : std::make_unique<QtAudioOutput>();
}

AudioPlayer::~AudioPlayer()
{
    stop();
}

AudioPlayer &AudioPlayer::sharedPlayer()
{
    return Shared<AudioPlayer>::instance();
}

bool AudioPlayer::hasOutputDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void AudioPlayer::setOutputFactory(OutputFactory factory)
{
    outputFactory() = std::move(factory);
}

bool AudioPlayer::playPcm(const QByteArray &samples, const PcmFormat &format)
{
    stop();
    m_error.clear();
    if (format.sampleRate <= 0 || format.channels <= 0) {
        m_error = QStringLiteral("bad audio format: %1 Hz, %2 channels").arg(format.sampleRate).arg(format.channels);
        return false;
    }
    if (samples.isEmpty() || samples.size() % format.bytesPerFrame() != 0) {
        m_error = samples.isEmpty() ? QStringLiteral("no samples to play")
                                    : QStringLiteral("%1 bytes do not end on a whole sample").arg(samples.size());
        return false;
    }
    const quint64 generation = ++m_generation;
    QString error;
    const bool started = m_output->start(samples, format, [this, generation](bool successfully) {
        // A late end of a sound already stopped or replaced is not this sound's end.
        if (generation != m_generation || !m_playing)
            return;
        m_playing = false;
        emit didFinishPlaying(successfully);
    }, &error);
    if (!started) {
        m_error = error;
        return false;
    }
    m_playing = true;
    return true;
}

void AudioPlayer::stop()
{
    ++m_generation;
    if (!m_playing)
        return;
    m_playing = false;
    m_output->stop();
}

bool RecordingAudioOutput::start(const QByteArray &samples, const PcmFormat &format,
                                 std::function<void(bool)> finished, QString *)
{
    m_log->played.append(samples);
    m_log->formats.append(format);
    m_log->finishCurrent = std::move(finished);
    return true;
}

void RecordingAudioOutput::stop()
{
    if (m_log->finishCurrent)
        ++m_log->stops;
    m_log->finishCurrent = nullptr;
}

} // namespace platform
