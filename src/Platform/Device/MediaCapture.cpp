#include "Platform/Device/MediaCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioSource>
#include <QBuffer>
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

namespace platform {

namespace {
constexpr int kSampleRate = 8000;
}

struct AudioRecorder::Capture
{
    std::unique_ptr<QAudioSource> source;
    QBuffer buffer;
};

AudioRecorder::AudioRecorder(QObject *parent) : QObject(parent) {}

AudioRecorder::~AudioRecorder()
{
    if (m_recording)
        stop();
}

bool AudioRecorder::hasInputDevice()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool AudioRecorder::start()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        m_error = QStringLiteral("no microphone");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        m_error = QStringLiteral("the microphone cannot record speech at 8 kHz");
        return false;
    }
    m_capture = std::make_unique<Capture>();
    m_capture->buffer.open(QIODevice::ReadWrite);
    m_capture->source = std::make_unique<QAudioSource>(device, format);
    m_capture->source->start(&m_capture->buffer);
    if (m_capture->source->error() != QAudio::NoError) {
        m_error = QStringLiteral("the microphone could not start");
        m_capture.reset();
        return false;
    }
    m_recording = true;
    return true;
}

QByteArray AudioRecorder::stop()
{
    if (!m_capture)
        return {};
    m_capture->source->stop();
    m_samples = m_capture->buffer.data();
    m_capture.reset();
    m_recording = false;
    return m_samples;
}

double AudioRecorder::recordedSeconds() const
{
    const qint64 bytes = m_capture ? m_capture->buffer.size() : m_samples.size();
    return double(bytes) / (2.0 * kSampleRate);
}

struct VideoRecorder::Capture
{
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QAudioInput> microphone;
    QMediaRecorder recorder;
};

VideoRecorder::VideoRecorder(QObject *parent) : QObject(parent) {}

VideoRecorder::~VideoRecorder() = default;

bool VideoRecorder::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

bool VideoRecorder::start(const QString &path)
{
    if (!hasCamera()) {
        m_error = QStringLiteral("no camera");
        return false;
    }
    m_capture = std::make_unique<Capture>();
    m_capture->camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_capture->session.setCamera(m_capture->camera.get());
    if (!QMediaDevices::defaultAudioInput().isNull()) {
        m_capture->microphone = std::make_unique<QAudioInput>();
        m_capture->session.setAudioInput(m_capture->microphone.get());
    }
    m_capture->session.setRecorder(&m_capture->recorder);
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    m_capture->recorder.setMediaFormat(format);
    m_capture->recorder.setQuality(QMediaRecorder::NormalQuality);
    m_capture->recorder.setOutputLocation(QUrl::fromLocalFile(path));
    m_path = path;
    m_capture->camera->start();
    m_capture->recorder.record();
    if (m_capture->recorder.error() != QMediaRecorder::NoError) {
        m_error = m_capture->recorder.errorString();
        m_capture.reset();
        return false;
    }
    return true;
}

void VideoRecorder::stop(std::function<void(const QString &path)> finished)
{
    if (!m_capture) {
        if (finished)
            finished(QString());
        return;
    }
    QMediaRecorder *recorder = &m_capture->recorder;
    auto done = std::make_shared<std::function<void(const QString &)>>(std::move(finished));
    connect(recorder, &QMediaRecorder::recorderStateChanged, this, [this, done](QMediaRecorder::RecorderState state) {
        if (state != QMediaRecorder::StoppedState || !*done)
            return;
        const QString written = m_capture && m_capture->recorder.error() == QMediaRecorder::NoError ? m_path : QString();
        auto call = std::move(*done);
        *done = nullptr;
        call(written);
    });
    recorder->stop();
    if (recorder->recorderState() == QMediaRecorder::StoppedState && *done) {
        auto call = std::move(*done);
        *done = nullptr;
        call(m_path);
    }
}

struct StillCamera::Capture
{
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> camera;
    QImageCapture imageCapture;
};

StillCamera::StillCamera(QObject *parent) : QObject(parent) {}

StillCamera::~StillCamera() = default;

void StillCamera::capture(const QString &path, std::function<void(const QString &path)> taken)
{
    if (QMediaDevices::videoInputs().isEmpty()) {
        if (taken)
            taken(QString());
        return;
    }
    m_capture = std::make_unique<Capture>();
    m_capture->camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_capture->session.setCamera(m_capture->camera.get());
    m_capture->session.setImageCapture(&m_capture->imageCapture);
    auto done = std::make_shared<std::function<void(const QString &)>>(std::move(taken));
    connect(&m_capture->imageCapture, &QImageCapture::imageSaved, this, [done](int, const QString &file) {
        if (*done)
            std::exchange(*done, nullptr)(file);
    });
    connect(&m_capture->imageCapture, &QImageCapture::errorOccurred, this, [done](int, QImageCapture::Error, const QString &) {
        if (*done)
            std::exchange(*done, nullptr)(QString());
    });
    connect(&m_capture->imageCapture, &QImageCapture::readyForCaptureChanged, this, [this, path](bool ready) {
        if (ready && m_capture)
            m_capture->imageCapture.captureToFile(path);
    });
    m_capture->camera->start();
    if (m_capture->imageCapture.isReadyForCapture())
        m_capture->imageCapture.captureToFile(path);
}

} // namespace platform
