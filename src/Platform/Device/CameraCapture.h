#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace platform {

// Where a camera faces, numbered as the capture devices number their positions.
enum class CameraPosition { Unspecified = 0, Back = 1, Front = 2 };

// The orientation a photo or recording is taken in, numbered as capture connections number it.
enum class CaptureOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

// One camera with its live picture, still photos and recordings into a file: the machine's
// camera (Qt Multimedia), or a simulated source that draws its frames and writes its
// recordings as real video files when a test or the demo asks for it.
// Device settings (focus, exposure, zoom) are changed between lock and unlock, as on the
// phone; a lock refused means the camera cannot be configured now. Signals come on the main
// thread.
class CameraCapture : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<CameraCapture>(bool withAudio)>;

    // An installed factory first, then PENDARI_CAMERA=simulated for the simulated source, else
    // the machine's camera, whose open() fails where there is none.
    static std::unique_ptr<CameraCapture> create(bool withAudio);
    // Whether create() gives a camera that can open: a factory, the variable or a video input.
    static bool hasCameraDevice();
    // Empty: the variable and the machine again.
    static void setFactory(Factory factory);

    ~CameraCapture() override;

    virtual bool isSimulated() const = 0;

    // Opens the camera facing `preferred`, else the first camera there is, and, with audio, the
    // default microphone. False, with errorString(), when there is no camera, its input cannot
    // be made, or the microphone asked for cannot be opened (then microphoneFailed()).
    virtual bool open(CameraPosition preferred) = 0;
    virtual CameraPosition position() const = 0;
    virtual QList<CameraPosition> availablePositions() const = 0;
    // Changes to the camera facing `position`; false, with errorString(), keeps the old one.
    virtual bool switchTo(CameraPosition position) = 0;

    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
    virtual bool isRunning() const = 0;

    virtual bool lockForConfiguration() = 0;
    virtual void unlockForConfiguration() = 0;
    virtual bool isAutoFocusSupported() const = 0;
    virtual bool isFocusPointOfInterestSupported() const = 0;
    virtual bool isAutoExposureSupported() const = 0;
    virtual bool isExposurePointOfInterestSupported() const = 0;
    virtual void setAutoFocus() = 0;
    virtual void setAutoExposure() = 0;
    // Points in device coordinates: (0, 0) top left to (1, 1) bottom right of the sensor.
    virtual void setFocusPointOfInterest(const QPointF &point) = 0;
    virtual void setExposurePointOfInterest(const QPointF &point) = 0;
    virtual double videoZoomFactor() const = 0;
    virtual double maxVideoZoomFactor() const = 0;
    // Rate in doublings of the zoom a second.
    virtual void rampToVideoZoomFactor(double factor, double rate) = 0;

    // The picture arrives through stillImageCaptured, or nothing comes when none was taken.
    virtual void captureStillImage(CaptureOrientation orientation) = 0;
    // Records into `path` (its folder must exist) until stopRecording; recordingFinished tells
    // the end, with an error text when the file is not usable.
    virtual void startRecording(const QString &path, CaptureOrientation orientation) = 0;
    virtual void stopRecording() = 0;
    virtual bool isRecording() const = 0;

    QImage lastFrame() const { return m_lastFrame; }
    QString errorString() const { return m_error; }
    // The last open() failed at the microphone, not at the camera.
    bool microphoneFailed() const { return m_microphoneFailed; }

signals:
    void frameChanged(const QImage &frame);
    void stillImageCaptured(const QImage &image);
    void recordingStarted(const QString &path);
    void recordingFinished(const QString &path, const QString &error);

protected:
    explicit CameraCapture(QObject *parent = nullptr);
    void setLastFrame(const QImage &frame);
    void setErrorString(const QString &error) { m_error = error; }
    void setMicrophoneFailed(bool failed) { m_microphoneFailed = failed; }

private:
    QImage m_lastFrame;
    QString m_error;
    bool m_microphoneFailed = false;
};

// The camera of a machine without one: frames drawn in code (a landscape that moves with the
// clock, the camera's side and zoom), photos taken from them, and recordings written as
// MPEG-4 video (FFmpeg) of exactly the time between start and stop on its clock. Tests move
// the clock and choose which cameras exist.
class SimulatedCameraCapture : public CameraCapture
{
    Q_OBJECT
public:
    using Clock = std::function<double()>;
    static constexpr int kFramesPerSecond = 15;

    explicit SimulatedCameraCapture(bool withAudio, QObject *parent = nullptr);
    ~SimulatedCameraCapture() override;

    // Seconds on a steady clock; the default is the time since the source was made.
    void setClock(Clock clock);
    void setAvailablePositions(const QList<CameraPosition> &positions) { m_positions = positions; }
    void setMaxVideoZoomFactor(double factor) { m_maxZoom = factor; }
    void setLockRefused(bool refused) { m_lockRefused = refused; }
    // Without a microphone, opening with audio fails with this text.
    void setMicrophoneError(const QString &error) { m_microphoneError = error; }
    bool withAudio() const { return m_withAudio; }
    bool isLocked() const { return m_locked; }
    QPointF focusPointOfInterest() const { return m_focusPoint; }
    QPointF exposurePointOfInterest() const { return m_exposurePoint; }
    CaptureOrientation recordingOrientation() const { return m_recordingOrientation; }
    // Between the stop of a recording and its finished file.
    bool isWriting() const { return m_writing; }
    // The frame the camera shows at a time, upright for the orientation.
    QImage renderFrame(double seconds, CaptureOrientation orientation = CaptureOrientation::Portrait) const;
    static QImage drawFrame(double seconds, CaptureOrientation orientation, CameraPosition position, double zoom);
    // The next preview frame now, as the frame timer draws it.
    void deliverFrame();

    bool isSimulated() const override { return true; }
    bool open(CameraPosition preferred) override;
    CameraPosition position() const override { return m_position; }
    QList<CameraPosition> availablePositions() const override { return m_positions; }
    bool switchTo(CameraPosition position) override;
    void startRunning() override;
    void stopRunning() override;
    bool isRunning() const override { return m_running; }
    bool lockForConfiguration() override;
    void unlockForConfiguration() override { m_locked = false; }
    bool isAutoFocusSupported() const override { return m_position != CameraPosition::Front; }
    bool isFocusPointOfInterestSupported() const override { return m_position != CameraPosition::Front; }
    bool isAutoExposureSupported() const override { return true; }
    bool isExposurePointOfInterestSupported() const override { return true; }
    void setAutoFocus() override {}
    void setAutoExposure() override {}
    void setFocusPointOfInterest(const QPointF &point) override { m_focusPoint = point; }
    void setExposurePointOfInterest(const QPointF &point) override { m_exposurePoint = point; }
    double videoZoomFactor() const override { return m_zoom; }
    double maxVideoZoomFactor() const override { return m_maxZoom; }
    // The simulated lens arrives at once.
    void rampToVideoZoomFactor(double factor, double rate) override;
    void captureStillImage(CaptureOrientation orientation) override;
    void startRecording(const QString &path, CaptureOrientation orientation) override;
    void stopRecording() override;
    bool isRecording() const override { return m_recording; }

private:
    bool m_withAudio = false;
    QString m_microphoneError;
    Clock m_clock;
    QList<CameraPosition> m_positions{CameraPosition::Back, CameraPosition::Front};
    CameraPosition m_position = CameraPosition::Unspecified;
    bool m_running = false;
    bool m_locked = false;
    bool m_lockRefused = false;
    QPointF m_focusPoint{0.5, 0.5};
    QPointF m_exposurePoint{0.5, 0.5};
    double m_zoom = 1.0;
    double m_maxZoom = 4.0;
    bool m_recording = false;
    bool m_writing = false;
    QString m_recordingPath;
    double m_recordingStart = 0;
    CaptureOrientation m_recordingOrientation = CaptureOrientation::Portrait;
    QTimer *m_frameTimer = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Writes pictures as an MPEG-4 video (MPEG-4 part 2 in a QuickTime or MP4 container, by the
// file's extension) at a fixed frame rate. The simulated camera records through it.
class FrameVideoWriter
{
public:
    FrameVideoWriter();
    ~FrameVideoWriter();
    FrameVideoWriter(const FrameVideoWriter &) = delete;
    FrameVideoWriter &operator=(const FrameVideoWriter &) = delete;

    // Frame size even in both directions; false, with errorString(), when nothing can be written.
    bool open(const QString &path, QSize frameSize, int framesPerSecond);
    bool write(const QImage &frame);
    // Finishes the file; false when it is not complete.
    bool close();
    QString errorString() const { return m_error; }

private:
    struct Encoder;
    std::unique_ptr<Encoder> m_encoder;
    QString m_error;
};

} // namespace platform
