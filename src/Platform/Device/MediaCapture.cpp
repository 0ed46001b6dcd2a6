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

namespace platform {

namespace {

QString &feedFileOverride()
{
    static QString path;
    return path;
}

// The samples of a feed file: the data of a WAV, or the whole file when it is raw.
QByteArray feedSamples(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the microphone's feed file cannot be read: %1").arg(file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("RIFF") || bytes.size() < 12 || bytes.mid(8, 4) != "WAVE")
        return bytes;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "fmt " && size >= 16) {
            const char *fmt = bytes.constData() + at + 8;
            const quint16 channels = qFromLittleEndian<quint16>(fmt + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt + 14);
            if (channels != 1 || rate != quint32(AudioRecorder::kSampleRate) || bits != 16) {
                *error = QStringLiteral("the microphone's feed file is not 8000 Hz mono 16-bit");
                return {};
            }
        } else if (id == "data") {
            return bytes.mid(at + 8, qMin<qsizetype>(size, bytes.size() - at - 8));
        }
        at += 8 + size + (size & 1);
    }
    *error = QStringLiteral("the microphone's feed file has no samples");
    return {};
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

struct AudioRecorder::Capture
{
    QFile file;
    // The machine's microphone.
    std::unique_ptr<QAudioSource> source;
    QIODevice *input = nullptr;
    // Or the feed file, timed by the clock.
    QByteArray feed;
    qint64 feedAt = 0;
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
        capture->feed = feedSamples(feed, &m_error);
        if (!m_error.isEmpty())
            return false;
    } else {
        device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            m_error = QStringLiteral("no microphone");
            return false;
        }
        format.setSampleRate(kSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            m_error = QStringLiteral("the microphone cannot record speech at 8 kHz");
            return false;
        }
    }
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
            append(chunk.constData(), chunk.size());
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
    // Rounded to the sample: the clock's seconds are doubles.
    qint64 due = qRound64((Clock::currentTime() - m_capture->startedAt) * kSampleRate) * 2;
    if (m_maxSeconds > 0)
        due = qMin<qint64>(due, qint64(m_maxSeconds * kSampleRate) * 2);
    while (m_capture && m_written < due) {
        const qint64 want = due - m_written;
        if (m_capture->feedAt < m_capture->feed.size()) {
            const qint64 take = qMin<qint64>(want, m_capture->feed.size() - m_capture->feedAt);
            const qint64 at = m_capture->feedAt;
            m_capture->feedAt += take;
            append(m_capture->feed.constData() + at, take);
        } else {
            const QByteArray silence(want, '\0');
            append(silence.constData(), silence.size());
        }
    }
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
        append(rest.constData(), rest.size());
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
