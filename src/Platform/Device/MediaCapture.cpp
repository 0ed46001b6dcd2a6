#include "Platform/Device/MediaCapture.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Timer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioSource>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace platform {

namespace {

QString &feedFileOverride()
{
    static QString path;
    return path;
}

QAudioFormat speechFormat()
{
    QAudioFormat format;
    format.setSampleRate(AudioRecorder::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The samples of a feed file and their format: the data of a WAV, or the whole file of speech
// samples when it is raw.
QByteArray feedSamples(const QString &path, QAudioFormat *format, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the microphone's feed file cannot be read: %1").arg(file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    *format = speechFormat();
    if (!bytes.startsWith("RIFF") || bytes.size() < 12 || bytes.mid(8, 4) != "WAVE")
        return bytes;
    bool described = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
            const char *fmt = bytes.constData() + at + 8;
            quint16 tag = qFromLittleEndian<quint16>(fmt);
            // An extensible header names the plain tag in its sub-format.
            if (tag == 0xFFFE && size >= 26 && at + 8 + 26 <= bytes.size())
                tag = qFromLittleEndian<quint16>(fmt + 24);
            const quint16 channels = qFromLittleEndian<quint16>(fmt + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt + 14);
            QAudioFormat::SampleFormat sample = QAudioFormat::Unknown;
            if (tag == 1 && bits == 8)
                sample = QAudioFormat::UInt8;
            else if (tag == 1 && bits == 16)
                sample = QAudioFormat::Int16;
            else if (tag == 1 && bits == 32)
                sample = QAudioFormat::Int32;
            else if (tag == 3 && bits == 32)
                sample = QAudioFormat::Float;
            if (sample == QAudioFormat::Unknown || channels == 0 || rate == 0) {
                *error = QStringLiteral("the microphone's feed file has samples of an unknown kind");
                return {};
            }
            format->setSampleRate(int(rate));
            format->setChannelCount(channels);
            format->setSampleFormat(sample);
            described = true;
        } else if (id == "data") {
            if (!described) {
                *error = QStringLiteral("the microphone's feed file states no sample format");
                return {};
            }
            return bytes.mid(at + 8, qMin<qsizetype>(size, bytes.size() - at - 8));
        }
        at += 8 + size + (size & 1);
    }
    *error = QStringLiteral("the microphone's feed file has no samples");
    return {};
}

AVSampleFormat avSampleFormat(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16: return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32: return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float: return AV_SAMPLE_FMT_FLT;
    default: break;
    }
    return AV_SAMPLE_FMT_NONE;
}

double decibelsOf(const char *samples, qint64 bytes)
{
    const qint64 count = bytes / 2;
    if (count <= 0)
        return -160;
    double sum = 0;
    for (qint64 i = 0; i < count; ++i) {
        const double v = qFromLittleEndian<qint16>(samples + 2 * i) / 32768.0;
        sum += v * v;
    }
    const double rms = std::sqrt(sum / double(count));
    return rms > 1e-8 ? qMax(-160.0, 20 * std::log10(rms)) : -160;
}

} // namespace

// ---- conversion to speech samples

struct SpeechSampleConverter::State
{
    QAudioFormat input = speechFormat();
    // Null while the samples pass unchanged.
    SwrContext *context = nullptr;
    QByteArray partial;
    ~State() { swr_free(&context); }
};

SpeechSampleConverter::SpeechSampleConverter() : m_state(std::make_unique<State>()) {}

SpeechSampleConverter::~SpeechSampleConverter() = default;

int SpeechSampleConverter::inputSampleRate() const
{
    return m_state->input.sampleRate();
}

int SpeechSampleConverter::inputFrameBytes() const
{
    return m_state->input.bytesPerFrame();
}

bool SpeechSampleConverter::open(const QAudioFormat &input, QString *error)
{
    m_state = std::make_unique<State>();
    const AVSampleFormat sample = avSampleFormat(input.sampleFormat());
    if (!input.isValid() || input.channelCount() <= 0 || sample == AV_SAMPLE_FMT_NONE) {
        *error = QStringLiteral("the microphone's sample format cannot be converted");
        return false;
    }
    m_state->input = input;
    if (input == speechFormat())
        return true;
    AVChannelLayout in;
    av_channel_layout_default(&in, input.channelCount());
    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    const int rc = swr_alloc_set_opts2(&m_state->context, &mono, AV_SAMPLE_FMT_S16, AudioRecorder::kSampleRate, &in,
                                       sample, input.sampleRate(), 0, nullptr);
    av_channel_layout_uninit(&in);
    if (rc < 0 || swr_init(m_state->context) < 0) {
        m_state = std::make_unique<State>();
        *error = QStringLiteral("no converter from %1 Hz, %2 channels").arg(input.sampleRate()).arg(input.channelCount());
        return false;
    }
    return true;
}

QByteArray SpeechSampleConverter::convert(const char *samples, qint64 bytes)
{
    if (bytes <= 0)
        return {};
    State &state = *m_state;
    if (!state.context)
        return QByteArray(samples, bytes);
    state.partial.append(samples, bytes);
    const int frameBytes = state.input.bytesPerFrame();
    const int frames = int(state.partial.size() / frameBytes);
    if (frames <= 0)
        return {};
    const int capacity = swr_get_out_samples(state.context, frames);
    QByteArray out(qMax(0, capacity) * 2, Qt::Uninitialized);
    auto *target = reinterpret_cast<uint8_t *>(out.data());
    const auto *source = reinterpret_cast<const uint8_t *>(state.partial.constData());
    const int produced = swr_convert(state.context, &target, capacity, &source, frames);
    state.partial.remove(0, qsizetype(frames) * frameBytes);
    out.resize(qMax(0, produced) * 2);
    return out;
}

QByteArray SpeechSampleConverter::flush()
{
    State &state = *m_state;
    state.partial.clear();
    if (!state.context)
        return {};
    const int capacity = swr_get_out_samples(state.context, 0);
    if (capacity <= 0)
        return {};
    QByteArray out(capacity * 2, Qt::Uninitialized);
    auto *target = reinterpret_cast<uint8_t *>(out.data());
    const int produced = swr_convert(state.context, &target, capacity, nullptr, 0);
    out.resize(qMax(0, produced) * 2);
    return out;
}

// ---- the recorder

struct AudioRecorder::Capture
{
    QFile file;
    // The machine's microphone.
    std::unique_ptr<QAudioSource> source;
    QIODevice *input = nullptr;
    // Or the feed file, timed by the clock.
    QByteArray feed;
    qint64 feedAt = 0;
    bool feedFlushed = false;
    // Both reach the file through it.
    SpeechSampleConverter converter;
    double startedAt = 0; // Clock seconds
    Timer pump;
};

AudioRecorder::AudioRecorder(QObject *parent) : QObject(parent) {}

AudioRecorder::~AudioRecorder()
{
    // Nothing is reported from a recorder that goes away.
    blockSignals(true);
    if (m_recording)
        stop();
}

void AudioRecorder::setFeedFile(const QString &path)
{
    feedFileOverride() = path;
}

QString AudioRecorder::feedFile()
{
    return feedFileOverride().isEmpty() ? qEnvironmentVariable("PENDARI_MICROPHONE_FILE") : feedFileOverride();
}

bool AudioRecorder::hasInputDevice()
{
    return !feedFile().isEmpty() || !QMediaDevices::defaultAudioInput().isNull();
}

bool AudioRecorder::record(const QString &path, double maxSeconds)
{
    if (m_recording)
        stop();
    m_error.clear();
    m_path = path;
    m_maxSeconds = maxSeconds;
    m_written = 0;
    m_averagePower = -160;
    m_writeFailed = false;

    auto capture = std::make_unique<Capture>();
    const QString feed = feedFile();
    QAudioDevice device;
    QAudioFormat format;
    if (!feed.isEmpty()) {
        capture->feed = feedSamples(feed, &format, &m_error);
        if (!m_error.isEmpty())
            return false;
    } else {
        device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            m_error = QStringLiteral("no microphone");
            return false;
        }
        // The device's own format; few desktop microphones take 8 kHz mono as it is.
        format = device.preferredFormat();
    }
    if (!capture->converter.open(format, &m_error))
        return false;
    capture->file.setFileName(path);
    if (!capture->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("the recording file cannot be created: %1").arg(capture->file.errorString());
        return false;
    }

    m_capture = std::move(capture);
    if (feed.isEmpty()) {
        m_capture->source = std::make_unique<QAudioSource>(device, format);
        m_capture->input = m_capture->source->start();
        if (!m_capture->input || m_capture->source->error() != QAudio::NoError) {
            m_error = QStringLiteral("the microphone could not start");
            m_capture.reset();
            QFile::remove(path);
            return false;
        }
        connect(m_capture->input, &QIODevice::readyRead, this, [this] {
            if (!m_capture || !m_capture->input)
                return;
            const QByteArray chunk = m_capture->input->readAll();
            appendConverted(chunk.constData(), chunk.size());
        });
    } else {
        m_capture->startedAt = Clock::currentTime();
        m_capture->pump.start(0.02, true, [this] { pumpFeed(); }, RunLoopMode::Common);
    }
    m_recording = true;
    return true;
}

void AudioRecorder::pumpFeed()
{
    if (!m_capture)
        return;
    const double elapsed = Clock::currentTime() - m_capture->startedAt;
    const int rate = m_capture->converter.inputSampleRate();
    const int frameBytes = m_capture->converter.inputFrameBytes();
    // Rounded to the frame: the clock's seconds are doubles.
    qint64 dueIn = qRound64(elapsed * rate) * frameBytes;
    if (m_maxSeconds > 0)
        dueIn = qMin<qint64>(dueIn, qint64(m_maxSeconds * rate) * frameBytes);
    if (m_capture->feedAt < m_capture->feed.size() && m_capture->feedAt < dueIn) {
        const qint64 take = qMin<qint64>(dueIn - m_capture->feedAt, m_capture->feed.size() - m_capture->feedAt);
        const qint64 at = m_capture->feedAt;
        m_capture->feedAt += take;
        appendConverted(m_capture->feed.constData() + at, take);
    }
    if (!m_capture || m_capture->feedAt < m_capture->feed.size())
        return;
    if (!m_capture->feedFlushed) {
        m_capture->feedFlushed = true;
        const QByteArray rest = m_capture->converter.flush();
        append(rest.constData(), rest.size());
    }
    qint64 due = qRound64(elapsed * kSampleRate) * 2;
    if (m_maxSeconds > 0)
        due = qMin<qint64>(due, qint64(m_maxSeconds * kSampleRate) * 2);
    if (m_capture && m_written < due) {
        const QByteArray silence(due - m_written, '\0');
        append(silence.constData(), silence.size());
    }
}

void AudioRecorder::appendConverted(const char *samples, qint64 bytes)
{
    if (!m_capture)
        return;
    const QByteArray speech = m_capture->converter.convert(samples, bytes);
    append(speech.constData(), speech.size());
}

void AudioRecorder::append(const char *samples, qint64 bytes)
{
    if (!m_capture || bytes <= 0)
        return;
    if (m_maxSeconds > 0)
        bytes = qMin<qint64>(bytes, qint64(m_maxSeconds * kSampleRate) * 2 - m_written);
    if (bytes <= 0)
        return;
    const qint64 levelBytes = qMin<qint64>(bytes, kSampleRate / 20 * 2);
    m_averagePower = decibelsOf(samples + bytes - levelBytes, levelBytes);
    if (m_capture->file.write(samples, bytes) != bytes && !m_writeFailed) {
        m_writeFailed = true;
        emit encodeErrorOccurred(QStringLiteral("the recording could not be written: %1").arg(m_capture->file.errorString()));
    }
    m_written += bytes;
    if (m_maxSeconds > 0 && m_written >= qint64(m_maxSeconds * kSampleRate) * 2)
        finishTake();
}

void AudioRecorder::stop()
{
    if (!m_recording)
        return;
    if (m_capture && m_capture->input) {
        const QByteArray rest = m_capture->input->readAll();
        appendConverted(rest.constData(), rest.size());
        if (m_capture) {
            const QByteArray held = m_capture->converter.flush();
            append(held.constData(), held.size());
        }
    } else {
        pumpFeed();
    }
    if (m_recording)
        finishTake();
}

void AudioRecorder::finishTake()
{
    if (!m_capture)
        return;
    if (m_capture->source) {
        m_capture->input = nullptr;
        m_capture->source->stop();
    }
    m_capture->pump.invalidate();
    const bool flushed = m_capture->file.flush();
    m_capture->file.close();
    // Released from the event loop: this may run inside the capture's own callbacks.
    Capture *done = m_capture.release();
    QTimer::singleShot(0, [done] { delete done; });
    m_recording = false;
    const bool successfully = flushed && !m_writeFailed;
    QPointer<AudioRecorder> self(this);
    QTimer::singleShot(0, this, [self, successfully] {
        if (self)
            emit self->finished(successfully);
    });
}

bool AudioRecorder::deleteRecording()
{
    if (m_recording || m_path.isEmpty())
        return false;
    return QFile::remove(m_path);
}

double AudioRecorder::currentTime() const
{
    return double(m_written) / (2.0 * kSampleRate);
}

} // namespace platform
