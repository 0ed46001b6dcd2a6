/*
 * Turns a camera, real or drawn, into preview images, photos and video files behind one interface.
 * create() picks the source, and preview pictures from either one pass through setLastFrame(),
 * which keeps and signals them. The device source leaves recording to Qt's recorder. The simulated
 * one only notes the start and, at the stop, redraws the elapsed time frame by frame on a worker
 * and hands the frames to FrameVideoWriter, which must be opened, fed and closed in that order.
 * Its results return to the main thread, where a shared alive flag drops those that come after the
 * object is gone.
 */
#include "Platform/Device/CameraCapture.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/SystemColors.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QImageCapture>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

Q_LOGGING_CATEGORY(lcCamera, "pendari.platform.camera")

namespace platform {

namespace {

// The switch has no default, so a compiler can warn when a position is added; Unspecified leaves
// it and shares the final return.
QCameraDevice::Position qtCameraPosition(CameraPosition position)
{
    switch (position) {
    case CameraPosition::Back: return QCameraDevice::BackFace;
    case CameraPosition::Front: return QCameraDevice::FrontFace;
    case CameraPosition::Unspecified: break;
    }
    return QCameraDevice::UnspecifiedPosition;
}

CameraPosition cameraPositionOf(QCameraDevice::Position position)
{
    switch (position) {
    case QCameraDevice::BackFace: return CameraPosition::Back;
    case QCameraDevice::FrontFace: return CameraPosition::Front;
    case QCameraDevice::UnspecifiedPosition: break;
    }
    return CameraPosition::Unspecified;
}

// Both landscape directions count alike, since only the frame's shape depends on this.
bool isLandscapeCapture(CaptureOrientation orientation)
{
    return orientation == CaptureOrientation::LandscapeLeft || orientation == CaptureOrientation::LandscapeRight;
}

// The machine's camera through Qt Multimedia.
class DeviceCameraCapture : public CameraCapture
{
public:
    // The outputs are attached and connected once here. useCamera() later swaps only the session's
    // camera, so the connections survive a switch.
    explicit DeviceCameraCapture(bool withAudio) : m_withAudio(withAudio)
    {
        m_session.setVideoSink(&m_sink);
        m_session.setImageCapture(&m_imageCapture);
        m_session.setRecorder(&m_recorder);
        // A frame that cannot be turned into an image is skipped, and lastFrame() keeps the
        // previous picture.
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            const QImage image = frame.toImage();
            if (!image.isNull())
                setLastFrame(image);
        });
        connect(&m_imageCapture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage &image) { emit stillImageCaptured(image); });
        // The start and the end are reported from the recorder's own state changes, not from the
        // calls that asked for them. A stop without a recording under way is silent because
        // m_recording is false.
        connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state == QMediaRecorder::RecordingState) {
                emit recordingStarted(m_recordingPath);
            } else if (state == QMediaRecorder::StoppedState && m_recording) {
                // Cleared before the signal, so a slot that asks isRecording() already gets false.
                m_recording = false;
                const QString error = m_recorder.error() == QMediaRecorder::NoError ? QString() : m_recorder.errorString();
                emit recordingFinished(m_recordingPath, error);
            }
        });
    }

    bool isSimulated() const override { return false; }

    // The microphone is checked before useCamera(), so a missing one fails the call with any
    // earlier camera still in place.
    bool open(CameraPosition preferred) override
    {
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        if (cameras.isEmpty()) {
            setErrorString(QStringLiteral("no camera"));
            return false;
        }
        // The first camera is the fallback: with Front preferred and only a webcam that reports no
        // position, that webcam is used.
        QCameraDevice chosen = cameras.first();
        for (const QCameraDevice &camera : cameras)
            if (camera.position() == qtCameraPosition(preferred)) {
                chosen = camera;
                break;
            }
        setMicrophoneFailed(false);
        if (m_withAudio) {
            const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
            if (microphone.isNull()) {
                // Recording silently would hand the user a video without the sound they expect.
                setErrorString(QStringLiteral("无法使用麦克风：没有可用的音频输入设备"));
                setMicrophoneFailed(true);
                return false;
            }
            m_microphone = std::make_unique<QAudioInput>(microphone);
            m_session.setAudioInput(m_microphone.get());
        }
        return useCamera(chosen);
    }

    CameraPosition position() const override
    {
        // Read from the camera in use, so after a fallback in open() this can differ from the
        // position that was preferred.
        return m_camera ? cameraPositionOf(m_camera->cameraDevice().position()) : CameraPosition::Unspecified;
    }

    // Lists each position once, in device order: two webcams that both report no position give a
    // single Unspecified entry.
    QList<CameraPosition> availablePositions() const override
    {
        QList<CameraPosition> positions;
        for (const QCameraDevice &camera : QMediaDevices::videoInputs())
            if (!positions.contains(cameraPositionOf(camera.position())))
                positions.append(cameraPositionOf(camera.position()));
        return positions;
    }

    // Unlike open(), there is no fallback: without an exact match the current camera stays.
    bool switchTo(CameraPosition wanted) override
    {
        for (const QCameraDevice &camera : QMediaDevices::videoInputs())
            if (camera.position() == qtCameraPosition(wanted))
                return useCamera(camera);
        setErrorString(QStringLiteral("no camera facing that way"));
        return false;
    }

    void startRunning() override
    {
        if (m_camera)
            m_camera->start();
    }
    void stopRunning() override
    {
        if (m_camera)
            m_camera->stop();
    }
    bool isRunning() const override { return m_camera && m_camera->isActive(); }

    // Nothing is held here; the lock only tells whether there is a camera to configure, which is
    // why unlocking has nothing to do.
    bool lockForConfiguration() override { return m_camera != nullptr; }
    void unlockForConfiguration() override {}
    bool isAutoFocusSupported() const override { return m_camera && m_camera->isFocusModeSupported(QCamera::FocusModeAuto); }
    bool isFocusPointOfInterestSupported() const override
    {
        return m_camera && m_camera->isFocusModeSupported(QCamera::FocusModeAuto) &&
               m_camera->supportedFeatures().testFlag(QCamera::Feature::CustomFocusPoint);
    }
    bool isAutoExposureSupported() const override { return m_camera && m_camera->isExposureModeSupported(QCamera::ExposureAuto); }
    // Qt meters over the whole picture.
    bool isExposurePointOfInterestSupported() const override { return false; }
    void setAutoFocus() override
    {
        if (m_camera)
            m_camera->setFocusMode(QCamera::FocusModeAuto);
    }
    void setAutoExposure() override
    {
        if (m_camera)
            m_camera->setExposureMode(QCamera::ExposureAuto);
    }
    void setFocusPointOfInterest(const QPointF &point) override
    {
        if (m_camera)
            m_camera->setCustomFocusPoint(point);
    }
    void setExposurePointOfInterest(const QPointF &) override {}
    double videoZoomFactor() const override { return m_camera ? m_camera->zoomFactor() : 1.0; }
    double maxVideoZoomFactor() const override { return m_camera ? m_camera->maximumZoomFactor() : 1.0; }
    void rampToVideoZoomFactor(double factor, double rate) override
    {
        if (m_camera)
            m_camera->zoomTo(float(factor), float(rate));
    }

    // A desktop camera does not turn with the machine, so the picture is kept as it comes.
    void captureStillImage(CaptureOrientation) override
    {
        if (m_imageCapture.isReadyForCapture())
            m_imageCapture.capture();
        else
            qCInfo(lcCamera) << "camera not ready for a photo";
    }

    // recordingStarted is not sent here but when the recorder reports that it is recording. The
    // path is kept because both recording signals carry it.
    void startRecording(const QString &path, CaptureOrientation) override
    {
        m_recordingPath = path;
        QMediaFormat format(QMediaFormat::QuickTime);
        format.setVideoCodec(QMediaFormat::VideoCodec::H264);
        m_recorder.setMediaFormat(format);
        m_recorder.setQuality(QMediaRecorder::HighQuality);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
        // Set before record(), so that a stop reported during that call is still passed on as
        // recordingFinished.
        m_recording = true;
        m_recorder.record();
    }
    // m_recording stays true until the recorder reports the stopped state.
    void stopRecording() override { m_recorder.stop(); }
    bool isRecording() const override { return m_recording; }

private:
    // Puts a new camera in place of the current one. The new one is made and checked first, so on
    // an error the old camera remains in the session, still running if it was.
    bool useCamera(const QCameraDevice &device)
    {
        auto camera = std::make_unique<QCamera>(device);
        if (camera->error() != QCamera::NoError) {
            setErrorString(camera->errorString());
            return false;
        }
        // Has to be read before m_camera is replaced, since isRunning() asks the current camera.
        const bool wasRunning = isRunning();
        // The session gets the new camera before the move below destroys the old one, so it is not
        // left pointing at a deleted camera.
        m_session.setCamera(camera.get());
        m_camera = std::move(camera);
        if (wasRunning)
            m_camera->start();
        return true;
    }

    bool m_withAudio = false;
    // Declared before the outputs, the camera and the microphone, so it is destroyed after them.
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    QImageCapture m_imageCapture;
    QMediaRecorder m_recorder;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QAudioInput> m_microphone;
    QString m_recordingPath;
    bool m_recording = false;
};

// Rows of 16-byte multiples in RGB, as some converters write whole vector blocks.
constexpr QSize kSimulatedPortraitFrame(480, 848);

} // namespace

CameraCapture::CameraCapture(QObject *parent) : QObject(parent) {}

CameraCapture::~CameraCapture() = default;

// The frame is stored before the signal, so a slot that calls lastFrame() gets the picture it was
// just told about.
void CameraCapture::setLastFrame(const QImage &frame)
{
    m_lastFrame = frame;
    emit frameChanged(frame);
}

namespace {

// Shared by all threads that install or read a factory; the mutex must be held for any access to
// the function object.
struct CameraFactorySlot
{
    std::mutex mutex;
    CameraCapture::Factory factory;
};

// Returns a copy so that the lock is released before the factory is called. A factory that itself
// called setFactory() would otherwise lock the same mutex twice.
CameraCapture::Factory installedCameraFactory()
{
    auto &slot = Shared<CameraFactorySlot>::instance();
    std::lock_guard lock(slot.mutex);
    return slot.factory;
}

// The value must match exactly, case included. It is read at each call, so a change counts from
// the next one.
bool simulatedCameraAsked()
{
    return qEnvironmentVariable("PENDARI_CAMERA") == QLatin1String("simulated");
}

} // namespace

// Affects later create() calls only; cameras already made stay as they are.
void CameraCapture::setFactory(Factory factory)
{
    auto &slot = Shared<CameraFactorySlot>::instance();
    std::lock_guard lock(slot.mutex);
    slot.factory = std::move(factory);
}

// Follows the same order as create(), and the system's devices are listed only when neither a
// factory nor the variable decides. The factory is not called, only tested for being set.
bool CameraCapture::hasCameraDevice()
{
    return installedCameraFactory() || simulatedCameraAsked() || !QMediaDevices::videoInputs().isEmpty();
}

std::unique_ptr<CameraCapture> CameraCapture::create(bool withAudio)
{
    if (const Factory factory = installedCameraFactory())
        return factory(withAudio);
    if (simulatedCameraAsked()) {
        qCInfo(lcCamera) << "the simulated camera, as asked";
        return std::make_unique<SimulatedCameraCapture>(withAudio);
    }
    // Without a video input its open() says so; nothing stands in for a missing camera.
    return std::make_unique<DeviceCameraCapture>(withAudio);
}

// ---- the simulated camera

SimulatedCameraCapture::SimulatedCameraCapture(bool withAudio, QObject *parent)
    : CameraCapture(parent), m_withAudio(withAudio)
{
    // The lambda shares ownership of the timer, so it outlives this constructor and copies of the
    // clock count from the same start. 2,500,000,000 ns read as 2.5 s.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->nsecsElapsed() / 1e9; };
}

SimulatedCameraCapture::~SimulatedCameraCapture()
{
    *m_alive = false;
}

// An empty clock is ignored because m_clock is called without a check. A recording under way keeps
// the start time read from the old clock.
void SimulatedCameraCapture::setClock(Clock clock)
{
    if (clock)
        m_clock = std::move(clock);
}

bool SimulatedCameraCapture::open(CameraPosition preferred)
{
    // Also guards the first() call below, which needs a list that is not empty.
    if (m_positions.isEmpty()) {
        setErrorString(QStringLiteral("no camera"));
        return false;
    }
    setMicrophoneFailed(false);
    if (m_withAudio && !m_microphoneError.isEmpty()) {
        setErrorString(m_microphoneError);
        setMicrophoneFailed(true);
        return false;
    }
    // With only Back available and Front preferred, the position becomes Back. No frame is sent
    // yet; that begins with startRunning().
    m_position = m_positions.contains(preferred) ? preferred : m_positions.first();
    return true;
}

bool SimulatedCameraCapture::switchTo(CameraPosition position)
{
    if (!m_positions.contains(position)) {
        setErrorString(QStringLiteral("no camera facing that way"));
        return false;
    }
    m_position = position;
    // The new camera starts unzoomed, and a frame goes out at once, so the picture changes without
    // waiting for the timer.
    m_zoom = 1.0;
    deliverFrame();
    return true;
}

// A second start while running does nothing. The timer is made on the first start, kept across
// stops and freed by its parent.
void SimulatedCameraCapture::startRunning()
{
    if (m_running)
        return;
    m_running = true;
    if (!m_frameTimer)
        m_frameTimer = new QTimer(this);
    // Whole milliseconds: 1000 / 15 gives 66, so the preview runs slightly faster than 15 frames a
    // second. Recordings do not use this timer and are spaced exactly.
    m_frameTimer->setInterval(1000 / kFramesPerSecond);
    // The connection outlives stopRunning(), so without UniqueConnection each restart would add
    // another and deliver every frame several times.
    connect(m_frameTimer, &QTimer::timeout, this, &SimulatedCameraCapture::deliverFrame, Qt::UniqueConnection);
    m_frameTimer->start();
    deliverFrame();
}

void SimulatedCameraCapture::stopRunning()
{
    m_running = false;
    if (m_frameTimer)
        m_frameTimer->stop();
}

// A refusal leaves m_locked as it was. The flag is only reported through isLocked(); the focus,
// exposure and zoom setters do not consult it.
bool SimulatedCameraCapture::lockForConfiguration()
{
    if (m_lockRefused)
        return false;
    m_locked = true;
    return true;
}

void SimulatedCameraCapture::rampToVideoZoomFactor(double factor, double)
{
    // With the default limit of 4.0, a request for 6.0 gives 4.0 and one for 0.5 gives 1.0.
    // std::clamp requires m_maxZoom to be at least 1.0.
    m_zoom = std::clamp(factor, 1.0, m_maxZoom);
    deliverFrame();
}

// The preview is drawn in portrait, renderFrame()'s default; only photos and recordings take an
// orientation.
void SimulatedCameraCapture::deliverFrame()
{
    setLastFrame(renderFrame(m_clock()));
}

QImage SimulatedCameraCapture::renderFrame(double seconds, CaptureOrientation orientation) const
{
    return drawFrame(seconds, orientation, m_position, m_zoom);
}

// Static and fed by its arguments alone, so the recording worker can call it without touching the
// object.
QImage SimulatedCameraCapture::drawFrame(double seconds, CaptureOrientation orientation, CameraPosition position, double zoom)
{
    // Portrait is 480 x 848 and landscape 848 x 480. Both sides must stay even, or
    // FrameVideoWriter::open() refuses the recording.
    const QSize size = isLandscapeCapture(orientation) ? kSimulatedPortraitFrame.transposed() : kSimulatedPortraitFrame;
    QImage frame(size, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    // The zoom enlarges about the centre, as a lens would.
    painter.translate(w / 2, h / 2);
    // The painter applies these steps to a point in reverse: centre to the origin, scale, move
    // back. At zoom 2 and width 480, x = 240 stays at 240 while x = 120 lands on 0, so the middle
    // half fills the width.
    painter.scale(zoom, zoom);
    painter.translate(-w / 2, -h / 2);

    const bool front = position == CameraPosition::Front;
    const SimulatedSceneColours &scene = simulatedSceneColours();
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, front ? scene.frontSkyTop : scene.backSkyTop);
    sky.setColorAt(1, front ? scene.frontSkyBottom : scene.backSkyBottom);
    painter.fillRect(QRectF(0, 0, w, h), sky);

    // The sun crosses the picture once a minute, the clouds drift faster.
    const double phase = std::fmod(seconds / 60.0, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scene.sun);
    // The centre runs from 0.1 to 0.9 of the width: at 30 s the phase is 0.5 and the sun stands in
    // the middle, and at 60 s it starts again on the left.
    painter.drawEllipse(QPointF(w * (0.1 + 0.8 * phase), h * 0.18), w * 0.07, w * 0.07);
    painter.setBrush(scene.cloud);
    for (int i = 0; i < 3; ++i) {
        // Each cloud moves 18 pixels a second and wraps after 1.3 widths, from -0.15 to 1.15 of
        // the width. In portrait that is -72 to 552, so at zoom 1 it jumps back only while outside
        // the picture.
        const double x = std::fmod(seconds * 18.0 + i * w * 0.45, w * 1.3) - w * 0.15;
        const double y = h * (0.1 + 0.08 * i);
        painter.drawEllipse(QPointF(x, y), w * 0.12, h * 0.025);
        painter.drawEllipse(QPointF(x + w * 0.07, y - h * 0.012), w * 0.08, h * 0.025);
    }

    // The layers are painted from back to front, each one covering the lower part of the one
    // before. These ridge points lie between 0.34 and 0.50 of the height and do not depend on the
    // time.
    QPainterPath far;
    far.moveTo(0, h * 0.55);
    for (int i = 0; i <= 8; ++i)
        far.lineTo(w * i / 8.0, h * (0.42 + 0.08 * std::sin(i * 1.7 + 0.6)));
    far.lineTo(w, h);
    far.lineTo(0, h);
    painter.fillPath(far, scene.farHills);
    // The nearer ridge stays between 0.54 and 0.66 of the height, above the ground strip that
    // begins at 0.85.
    QPainterPath near;
    near.moveTo(0, h * 0.7);
    for (int i = 0; i <= 6; ++i)
        near.lineTo(w * i / 6.0, h * (0.6 + 0.06 * std::cos(i * 2.1)));
    near.lineTo(w, h);
    near.lineTo(0, h);
    painter.fillPath(near, scene.nearHills);
    painter.fillRect(QRectF(0, h * 0.85, w, h * 0.15), scene.ground);
    return frame;
}

// The picture is drawn now, with the clock, side and zoom of this moment; only its delivery waits.
void SimulatedCameraCapture::captureStillImage(CaptureOrientation orientation)
{
    QImage photo = renderFrame(m_clock(), orientation);
    // Delivered a turn later, as a camera's photo arrives.
    std::weak_ptr<bool> alive = m_alive;
    // The alive test relies on the object being destroyed on the main thread too, so that nothing
    // can come between the test and the signal.
    Dispatch::asyncOnMain([this, alive, photo] {
        if (!alive.expired() && *alive.lock())
            emit stillImageCaptured(photo);
    });
}

// No file is opened yet; only the path, orientation and start time are noted. The signal is sent
// before this call returns.
void SimulatedCameraCapture::startRecording(const QString &path, CaptureOrientation orientation)
{
    m_recording = true;
    m_recordingPath = path;
    m_recordingOrientation = orientation;
    m_recordingStart = m_clock();
    emit recordingStarted(path);
}

// A second stop returns early, so a recording is written once. m_writing then stays true until the
// result is back on the main thread.
void SimulatedCameraCapture::stopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_writing = true;
    // A clock set back during the recording would give a negative length, so it is held at zero.
    const double length = std::max(0.0, m_clock() - m_recordingStart);
    const double start = m_recordingStart;
    const QString path = m_recordingPath;
    const CaptureOrientation orientation = m_recordingOrientation;
    // Copied here because the worker must not read members the main thread may change. The whole
    // video is therefore drawn with the side and zoom in force at the stop.
    const CameraPosition position = m_position;
    const double zoom = m_zoom;
    // The frames are drawn and encoded off the main thread.
    std::weak_ptr<bool> alive = m_alive;
    Dispatch::async(QueuePriority::Default, [this, alive, length, start, path, orientation, position, zoom] {
        // 2.5 s at 15 frames a second is 37.5, rounded to 38 frames. A recording of no length
        // still gets one frame.
        const int frames = std::max(1, int(std::lround(length * kFramesPerSecond)));
        FrameVideoWriter writer;
        QString error;
        // The size is taken from a drawn frame, so the rule for it lives in drawFrame() alone.
        const QSize size = drawFrame(0, orientation, position, zoom).size();
        if (writer.open(path, size, kFramesPerSecond)) {
            // Frame i shows the time start + i / 15: with a start at 10 s, frame 30 shows 12 s.
            // The first failure ends the loop.
            for (int i = 0; i < frames && error.isEmpty(); ++i)
                if (!writer.write(drawFrame(start + double(i) / kFramesPerSecond, orientation, position, zoom)))
                    error = writer.errorString();
            // close() stands first in the condition so that it runs after a failed write as well;
            // the second test keeps the earlier error text.
            if (!writer.close() && error.isEmpty())
                error = writer.errorString();
        } else {
            error = writer.errorString();
        }
        // Also covers a file that open() created before it failed. The writer has let go of the
        // file by now.
        if (!error.isEmpty())
            QFile::remove(path);
        // When the object is gone, the finished file stays on disk and no signal is sent.
        Dispatch::runOnMain([this, alive, path, error] {
            if (alive.expired() || !*alive.lock())
                return;
            m_writing = false;
            emit recordingFinished(path, error);
        });
    });
}

// ---- writing pictures as a video

namespace {
QString cameraAvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
} // namespace

// Owns everything FFmpeg allocates for one file, so an early return from open() releases whatever
// was made so far. The stream belongs to the format context and is not freed separately.
struct FrameVideoWriter::Encoder
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *scale = nullptr;
    // Number of the next frame, which is also its timestamp in units of one frame's duration.
    qint64 next = 0;
    bool headerWritten = false;

    // The free functions accept null, so a half-built encoder can be destroyed. The output file
    // has to be closed by hand, as freeing the format context does not do it.
    ~Encoder()
    {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Moves every packet the encoder has ready into the file. EAGAIN means it wants another frame
    // first and EOF that it is fully flushed, so both end the loop as success.
    bool drain(QString *error)
    {
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0) {
                *error = QStringLiteral("encoding failed: %1").arg(cameraAvError(rc));
                return false;
            }
            // The encoder counts in frames, but the muxer may choose a finer time base when the
            // header is written. With a stream base of 1/15360 and 15 frames a second, timestamp 3
            // becomes 3072.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, ready for the next round.
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) {
                *error = QStringLiteral("cannot write: %1").arg(cameraAvError(written));
                return false;
            }
        }
    }
};

FrameVideoWriter::FrameVideoWriter() = default;

// Defined here, where Encoder is complete, as unique_ptr needs in order to delete it. Destroying a
// writer without close() releases everything but writes no trailer.
FrameVideoWriter::~FrameVideoWriter() = default;

// Everything is built in a local Encoder that becomes m_encoder only at the end. After a failed
// open() on a new writer, write() and close() therefore just return false.
bool FrameVideoWriter::open(const QString &path, QSize frameSize, int framesPerSecond)
{
    // YUV 4:2:0 stores colour at half size both ways, 240 x 424 for a 480 x 848 frame, hence the
    // even sides. The rate becomes a denominator below and cannot be zero.
    if (frameSize.width() % 2 || frameSize.height() % 2 || frameSize.isEmpty() || framesPerSecond <= 0) {
        m_error = QStringLiteral("frames must have an even size");
        return false;
    }
    auto e = std::make_unique<Encoder>();
    const QByteArray file = QFile::encodeName(path);
    // The container is guessed from the file's extension; when that fails, MP4 is used.
    if (avformat_alloc_output_context2(&e->format, nullptr, nullptr, file.constData()) < 0 || !e->format)
        avformat_alloc_output_context2(&e->format, nullptr, "mp4", file.constData());
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!e->format || !codec) {
        m_error = QStringLiteral("no MPEG-4 encoder");
        return false;
    }
    e->stream = avformat_new_stream(e->format, nullptr);
    e->codec = avcodec_alloc_context3(codec);
    e->frame = av_frame_alloc();
    e->packet = av_packet_alloc();
    if (!e->stream || !e->codec || !e->frame || !e->packet) {
        m_error = QStringLiteral("out of memory");
        return false;
    }
    e->codec->width = frameSize.width();
    e->codec->height = frameSize.height();
    e->codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which lets write() use a plain counter as the timestamp.
    e->codec->time_base = AVRational{1, framesPerSecond};
    e->codec->framerate = AVRational{framesPerSecond, 1};
    // Puts key frames at most one second apart, which keeps seeking quick.
    e->codec->gop_size = framesPerSecond;
    e->codec->bit_rate = 1'500'000;
    // Such containers keep the codec's setup data in the file header instead of the stream, and
    // the encoder must know this before it is opened.
    if (e->format->oformat->flags & AVFMT_GLOBALHEADER)
        e->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(e->codec, codec, nullptr);
    if (rc < 0) {
        m_error = QStringLiteral("cannot open the encoder: %1").arg(cameraAvError(rc));
        return false;
    }
    // Copied only after the encoder is open, because opening it fills in the setup data the
    // container needs.
    avcodec_parameters_from_context(e->stream->codecpar, e->codec);
    e->stream->time_base = e->codec->time_base;
    // av_frame_get_buffer() works out the planes to allocate from these three fields.
    e->frame->format = e->codec->pix_fmt;
    e->frame->width = e->codec->width;
    e->frame->height = e->codec->height;
    if (av_frame_get_buffer(e->frame, 0) < 0) {
        m_error = QStringLiteral("out of memory");
        return false;
    }
    // Source and target sizes are equal, so this converts colours only. RGBA has to match the
    // image format write() converts to.
    e->scale = sws_getContext(frameSize.width(), frameSize.height(), AV_PIX_FMT_RGBA, frameSize.width(), frameSize.height(),
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // The file is created only now, so a failure in the encoder setup above leaves nothing on
    // disk.
    rc = avio_open(&e->format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (rc < 0 || !e->scale) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, cameraAvError(rc));
        return false;
    }
    rc = avformat_write_header(e->format, nullptr);
    if (rc < 0) {
        m_error = QStringLiteral("cannot start the file: %1").arg(cameraAvError(rc));
        return false;
    }
    e->headerWritten = true;
    // Set only after the header is written, so close() can rely on one when it writes the trailer.
    m_encoder = std::move(e);
    return true;
}

// Pictures of another size are stretched to the one given to open(), without keeping their
// proportions.
bool FrameVideoWriter::write(const QImage &picture)
{
    if (!m_encoder)
        return false;
    Encoder &e = *m_encoder;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888)
                            .scaled(e.codec->width, e.codec->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The encoder may still hold the buffer of the previous frame; this gives the frame a fresh
    // one in that case, so the earlier picture is not overwritten.
    if (av_frame_make_writable(e.frame) < 0) {
        m_error = QStringLiteral("out of memory");
        return false;
    }
    const uint8_t *source[1] = {rgba.constBits()};
    const int stride[1] = {int(rgba.bytesPerLine())};
    sws_scale(e.scale, source, stride, 0, rgba.height(), e.frame->data, e.frame->linesize);
    e.frame->pts = e.next++;
    const int rc = avcodec_send_frame(e.codec, e.frame);
    if (rc < 0) {
        m_error = QStringLiteral("encoding failed: %1").arg(cameraAvError(rc));
        return false;
    }
    // Emptied after every frame, because an encoder with output waiting can refuse further input.
    return e.drain(&m_error);
}

// The null frame tells the encoder that no more come, and drain() then collects the packets it was
// holding back. The trailer is written even if that fails, but the result stays false. A second
// close() returns false.
bool FrameVideoWriter::close()
{
    if (!m_encoder)
        return false;
    Encoder &e = *m_encoder;
    bool ok = avcodec_send_frame(e.codec, nullptr) >= 0 && e.drain(&m_error);
    const int rc = av_write_trailer(e.format);
    if (rc < 0) {
        m_error = QStringLiteral("cannot finish the file: %1").arg(cameraAvError(rc));
        ok = false;
    }
    // Closes the file, so the caller can remove it or hand it on as soon as this returns.
    m_encoder.reset();
    return ok;
}

} // namespace platform
