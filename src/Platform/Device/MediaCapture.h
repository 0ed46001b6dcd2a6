#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// Records the microphone as raw speech samples (signed 16-bit little-endian mono at 8000 Hz),
// the form the AMR encoder takes.
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    explicit AudioRecorder(QObject *parent = nullptr);
    ~AudioRecorder() override;

    static bool hasInputDevice();
    // False, with errorString(), when no microphone can be opened.
    bool start();
    // Stops and hands back what was recorded.
    QByteArray stop();
    bool isRecording() const { return m_recording; }
    double recordedSeconds() const;
    QString errorString() const { return m_error; }

private:
    struct Capture;
    std::unique_ptr<Capture> m_capture;
    QByteArray m_samples;
    bool m_recording = false;
    QString m_error;
};

// Records the camera and microphone into a video file.
class VideoRecorder : public QObject
{
    Q_OBJECT
public:
    explicit VideoRecorder(QObject *parent = nullptr);
    ~VideoRecorder() override;

    static bool hasCamera();
    bool start(const QString &path);
    // Calls finished with the written file, or an empty path when recording failed.
    void stop(std::function<void(const QString &path)> finished);
    QString errorString() const { return m_error; }

private:
    struct Capture;
    std::unique_ptr<Capture> m_capture;
    QString m_path;
    QString m_error;
};

// Takes one photo with the camera into a JPEG file.
class StillCamera : public QObject
{
    Q_OBJECT
public:
    explicit StillCamera(QObject *parent = nullptr);
    ~StillCamera() override;

    // Calls taken with the written file, or an empty path when no photo could be taken.
    void capture(const QString &path, std::function<void(const QString &path)> taken);

private:
    struct Capture;
    std::unique_ptr<Capture> m_capture;
};

} // namespace platform
