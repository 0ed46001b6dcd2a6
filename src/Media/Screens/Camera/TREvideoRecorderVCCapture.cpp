// The capture side of the camera screen: permission, session, device changes, orientation,
// photo, recording and the conversion of a kept recording.
#include "Media/Screens/Camera/TREvideoRecorderVC.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Media/Screens/Camera/CameraViews.h"
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Platform/Device/MotionManager.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

// Runs the camera from permission to finished file. getAuthorization leads to setupAVCaptureInfo,
// which creates the one capture object that the other methods share through m_capture; while it is
// null, they do nothing. Photos and recordings are asked for here and come back later through the
// capture's signals. A kept recording sits in one reused temporary file until it is either moved
// out by recordingOfItsOwn or converted by convertVideoWithURL. Callbacks that may outlive the
// screen hold it through a QPointer and return to the main thread before touching it.
Q_DECLARE_LOGGING_CATEGORY(lcCameraScreen)

namespace {

using platform::CameraPosition;

constexpr double kCameraAccelerometerInterval = 0.1;
// How far an axis must lean (in g) before the phone counts as turned that way.
constexpr double kCameraTurned = 0.75;
// The zoom a double tap ramps to; 1.0 is the unzoomed picture it returns to.
constexpr double kCameraZoomedIn = 1.5;
constexpr double kCameraZoomRate = 10;

} // namespace

// Ends in one of three ways: the session is set up at once, set up after the user agrees, or the
// screen closes. Closing is posted to the main queue rather than called directly, because this can
// run while the screen is still being presented.
void TREvideoRecorderVC::getAuthorization()
{
    QPointer<TREvideoRecorderVC> self(this);
    // A missing camera is an input that cannot be made, not a refused permission.
    if (!platform::CameraCapture::hasCameraDevice()) {
        qCWarning(lcCameraScreen) << "no camera input: no camera here";
        platform::Dispatch::asyncOnMain([self] {
            if (self)
                self->backToHomeVCCompletion({});
        });
        return;
    }
    switch (platform::Permissions::status(platform::PermissionKind::Camera)) {
    case platform::PermissionStatus::NotDetermined:
        // The answer comes at a time of the user's choosing, so the screen is checked when it
        // arrives and again after the hop to the main thread, as it may be destroyed in between.
        SystemAuthorizationHelper::showAlertForCameraCompletionHandler([self](bool granted) {
            if (granted && self)
                platform::Dispatch::runOnMain([self] {
                    if (self)
                        self->setupAVCaptureInfo();
                });
        });
        break;
    case platform::PermissionStatus::Authorized:
        setupAVCaptureInfo();
        break;
    case platform::PermissionStatus::Restricted:
    case platform::PermissionStatus::Denied:
        // Closed once the presentation that is loading the screen has finished.
        platform::Dispatch::asyncOnMain([self] {
            if (self)
                self->backToHomeVCCompletion({});
        });
        break;
    }
}

// Builds the session once: a later call returns at the guard while a capture exists. A failed open
// resets m_capture, so the other methods see no camera instead of a half-opened one.
void TREvideoRecorderVC::setupAVCaptureInfo()
{
    if (m_capture)
        return;
    // Only the photo mode goes without a microphone; both modes that can record ask for audio.
    const bool withAudio = m_cameraRecodeType != PhotoOnly;
    m_capture = makeCapture(withAudio);
    if (!m_capture || !m_capture->open(CameraPosition::Back)) {
        // Both the text and the microphone flag are copied out here, because the capture that
        // holds them is destroyed before the posted block runs.
        const QString error = m_capture ? m_capture->errorString() : QString();
        // A microphone that cannot be opened is told; a missing camera closes without a word.
        const bool tell = m_capture && m_capture->microphoneFailed();
        qCWarning(lcCameraScreen) << (tell ? "no audio input:" : "no camera input:") << error;
        m_capture.reset();
        QPointer<TREvideoRecorderVC> self(this);
        platform::Dispatch::asyncOnMain([self, tell, error] {
            if (!self)
                return;
            self->backToHomeVCCompletion({});
            // Shown on the key window, not in this screen's view, which is closing.
            if (tell)
                ViewProgress::showMessageOnKeyWindow(error);
        });
        return;
    }
    // The signals and the preview are connected before the session starts, so nothing it reports
    // from its start on is missed.
    connect(m_capture.get(), &platform::CameraCapture::stillImageCaptured, this, &TREvideoRecorderVC::photoCaptured);
    connect(m_capture.get(), &platform::CameraCapture::recordingFinished, this, &TREvideoRecorderVC::recordingFinished);
    connect(m_capture.get(), &platform::CameraCapture::recordingStarted, this, [] { qCDebug(lcCameraScreen) << "录制开始"; });
    if (m_videoView)
        m_videoView->setCapture(m_capture.get());
    m_capture->startRunning();
}

// The single gate for device changes. The change runs synchronously between lock and unlock, so it
// may use the capture reference only during the call. False means the change was not made: without
// a capture nothing else happens, while a refused lock also closes the screen.
bool TREvideoRecorderVC::changeDeviceSettingSafety(const std::function<void(platform::CameraCapture &)> &change)
{
    if (!m_capture)
        return false;
    if (!m_capture->lockForConfiguration()) {
        backToHomeVCCompletion({});
        return false;
    }
    change(*m_capture);
    m_capture->unlockForConfiguration();
    return true;
}

// Takes the point in the device's coordinates, not the preview's. Each mode and each point is
// tested separately, so a camera lacking one of them still gets the others.
void TREvideoRecorderVC::focusWithPoint(const QPointF &devicePoint)
{
    changeDeviceSettingSafety([devicePoint](platform::CameraCapture &camera) {
        // The modes before the points, focus before exposure.
        if (camera.isAutoFocusSupported())
            camera.setAutoFocus();
        else
            qCDebug(lcCameraScreen) << "修改聚焦失败";
        if (camera.isFocusPointOfInterestSupported())
            camera.setFocusPointOfInterest(devicePoint);
        if (camera.isAutoExposureSupported())
            camera.setAutoExposure();
        else
            qCDebug(lcCameraScreen) << "修改曝光失败";
        if (camera.isExposurePointOfInterestSupported())
            camera.setExposurePointOfInterest(devicePoint);
    });
}

void TREvideoRecorderVC::doubleTap()
{
    changeDeviceSettingSafety([](platform::CameraCapture &camera) {
        // Any factor other than exactly 1.0 counts as zoomed in, so a double tap during a ramp
        // goes back to 1.0. A camera whose maximum is 1.5 or less stays where it is.
        if (camera.videoZoomFactor() == 1.0) {
            if (camera.maxVideoZoomFactor() > kCameraZoomedIn)
                camera.rampToVideoZoomFactor(kCameraZoomedIn, kCameraZoomRate);
        } else {
            camera.rampToVideoZoomFactor(1.0, kCameraZoomRate);
        }
    });
}

// Unspecified means there is nothing to switch to, either without a capture or when the current
// position is unknown; changeCamBtnDidClick then leaves the camera alone.
platform::CameraPosition TREvideoRecorderVC::positionOfNextCamera() const
{
    if (!m_capture)
        return CameraPosition::Unspecified;
    switch (m_capture->position()) {
    case CameraPosition::Front: return CameraPosition::Back;
    case CameraPosition::Back: return CameraPosition::Front;
    case CameraPosition::Unspecified: break;
    }
    return CameraPosition::Unspecified;
}

void TREvideoRecorderVC::changeCamBtnDidClick()
{
    const CameraPosition next = positionOfNextCamera();
    if (next == CameraPosition::Unspecified)
        return;
    changeDeviceSettingSafety([next](platform::CameraCapture &camera) {
        if (!camera.switchTo(next))
            qCInfo(lcCameraScreen) << "切换前/后摄像头失败, error =" << camera.errorString();
    });
}

// More than a getter: the first call creates the manager, and each call tries to start the updates
// if they are not running. The readings land in the two m_lastAcceleration fields, which
// currentVideoOrientation reads.
platform::MotionManager *TREvideoRecorderVC::motionManager()
{
    if (!m_motionManager) {
        m_motionManager = std::make_unique<platform::MotionManager>();
        m_motionManager->setAccelerometerUpdateInterval(kCameraAccelerometerInterval);
    }
    // Started once there is an accelerometer, and kept running until the screen goes.
    if (!m_motionManager->isAccelerometerActive() && m_motionManager->isAccelerometerAvailable())
        m_motionManager->startAccelerometerUpdates([this](const platform::Acceleration &reading) {
            m_lastAccelerationX = reading.x;
            m_lastAccelerationY = reading.y;
        });
    return m_motionManager.get();
}

// Works from the last stored reading, which is 0, 0 until the first update and so gives portrait.
// The sideways axis is tested first: x = 0.8 gives 4 and x = -0.8 gives 3, whatever y is. A phone
// leaning halfway, such as x = 0.5 and y = -0.6, reaches no threshold and also counts as portrait.
qint64 TREvideoRecorderVC::currentVideoOrientation()
{
    platform::MotionManager *motion = motionManager();
    // Without an accelerometer a desktop has no device orientation to ask: upright.
    if (!motion->isAccelerometerActive())
        return 1;
    const double x = m_lastAccelerationX;
    const double y = m_lastAccelerationY;
    if (x >= kCameraTurned)
        return 4;
    if (x <= -kCameraTurned)
        return 3;
    if (y <= -kCameraTurned)
        return 1;
    if (y >= kCameraTurned)
        return 2;
    return 1;
}

void TREvideoRecorderVC::takePhoto()
{
    // Orientation is read at the moment of the shot. The cast relies on CaptureOrientation using
    // the same numbers 1 to 4; the image arrives later in photoCaptured.
    if (m_capture)
        m_capture->captureStillImage(platform::CaptureOrientation(currentVideoOrientation()));
}

QString TREvideoRecorderVC::tempFileURL()
{
    if (m_tempFileURL.isEmpty()) {
        const QString folder = QDir(platform::Paths::tmp()).filePath(QStringLiteral("tempLittleVideo"));
        m_tempFileURL = QDir(folder).filePath(QStringLiteral("temp.mov"));
    }
    // Done on each call, not just the first, as the temporary folder may have been emptied since
    // the path was stored.
    QDir().mkpath(QFileInfo(m_tempFileURL).absolutePath());
    return m_tempFileURL;
}

void TREvideoRecorderVC::startRecord()
{
    if (!m_capture)
        return;
    const QString path = tempFileURL();
    // Every recording uses the same path, so the previous file has to go before the new one
    // starts.
    if (QFile::exists(path))
        QFile::remove(path);
    // Uses the stored m_videoOrientation, not a fresh reading as takePhoto does, so it must be set
    // before this call.
    m_capture->startRecording(path, platform::CaptureOrientation(m_videoOrientation));
}

// Only asks for the end; the file is handed over in recordingFinished. m_saveVideo must be decided
// before the call, since it selects whether the loading overlay replaces the record button while
// the file is being completed.
void TREvideoRecorderVC::stopRecord()
{
    if (m_saveVideo) {
        ViewControllerProgress::startLoading(this);
        startButton()->hide();
    }
    if (m_capture && m_capture->isRecording())
        m_capture->stopRecording();
}

void TREvideoRecorderVC::stopSessionIfRunning()
{
    if (m_capture && m_capture->isRunning())
        m_capture->stopRunning();
}

void TREvideoRecorderVC::startSessionIfStopped()
{
    if (m_capture && !m_capture->isRunning())
        m_capture->startRunning();
}

QString TREvideoRecorderVC::recordingOfItsOwn()
{
    const QString recording = tempFileURL();
    // Its own container kept: the generated name's extension is replaced by the recording's.
    QString own;
    do {
        const QString generated = LocalFileManager::createPathForLocalGeneratedDataOfType(2);
        // With a generated name of a.3gp and the recording temp.mov this gives a.mov. The loop
        // tests that final name, because a.3gp being free says nothing about a.mov.
        own = QFileInfo(generated).dir().filePath(QFileInfo(generated).completeBaseName() + u'.'
                                                  + QFileInfo(recording).suffix());
    } while (QFile::exists(own));
    QDir().mkpath(QFileInfo(own).absolutePath());
    // A rename, or a copy and a removal across volumes; a copy cut short leaves nothing.
    if (QFile::rename(recording, own))
        return own;
    QFile::remove(own);
    return QString();
}

QString TREvideoRecorderVC::outPutFileURL()
{
    // The generated name carries "3gp"; the content is MPEG-4 all the same. Each conversion
    // gets a file of its own, never one another conversion wrote.
    QString path;
    do
        path = LocalFileManager::createPathForLocalGeneratedDataOfType(2);
    while (QFile::exists(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// Returns at once; completion comes later on the main thread, even if the screen has gone by then.
// Success deletes the source, while failure keeps it and deletes the output, so the recording can
// still be handed on unconverted.
void TREvideoRecorderVC::convertVideoWithURL(const QString &source,
                                             std::function<void(const QString &output, const QString &error)> completion)
{
    const QString output = outPutFileURL();
    const auto session = platform::VideoExportSession::create(source, platform::VideoExportSession::PresetMediumQuality);
    session->setShouldOptimizeForNetworkUse(true);
    session->setOutputPath(output);
    m_exportSession = session;
    m_converting = true;
    // The recording is replaced by its conversion: it runs to its end.
    m_conversionTask = LongTask::create(KRLocalizedString(QStringLiteral("视频生成中")), TaskCancel::None);
    m_conversionTask->setProgress(0);
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_conversionTask))
        progress->setShowsFailure(false); // the caller tells a failure
    // The callback holds the task itself, so it is finished even when the screen and its member
    // are gone.
    const LongTaskPtr task = m_conversionTask;
    auto &center = platform::NotificationCenter::defaultCenter();
    // Removed before it is added, so a second conversion does not leave two observers refreshing
    // on each heartbeat.
    center.removeObserver(this, kHeartBeatNote);
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { updateProgress(); });
    QPointer<TREvideoRecorderVC> self(this);
    std::weak_ptr<platform::VideoExportSession> weak = session;
    session->exportAsynchronously([self, weak, source, output, completion, task] {
        const auto session = weak.lock();
        const auto status = session ? session->status() : platform::VideoExportSession::Status::Failed;
        // Read before the hop to the main thread, as the weakly held session may no longer exist
        // when that block runs.
        const QString error = session ? session->errorString() : QStringLiteral("the conversion went away");
        platform::Dispatch::runOnMain([self, status, error, source, output, completion, task] {
            task->finish();
            if (self) {
                platform::NotificationCenter::defaultCenter().removeObserver(self.data(), kHeartBeatNote);
                self->m_converting = false;
            }
            // Both are required before the source is deleted: a completed status without a file
            // would otherwise lose the only copy.
            if (status == platform::VideoExportSession::Status::Completed && QFile::exists(output)) {
                if (QFile::exists(source))
                    QFile::remove(source);
                if (completion)
                    completion(output, QString());
                return;
            }
            QFile::remove(output);
            if (completion)
                completion(QString(), error.isEmpty() ? QStringLiteral("the conversion did not finish") : error);
        });
    });
}

QString TREvideoRecorderVC::progressText(double progress)
{
    // 0.4567 becomes 45.7% after the localized text.
    return KRLocalizedString(QStringLiteral("视频生成中")) + QString::asprintf("%.1f%%", progress * 100);
}

void TREvideoRecorderVC::updateProgress()
{
    // The weak pointer and the flag together make a late heartbeat harmless, after the session has
    // gone or once the result has been handled.
    const auto session = m_exportSession.lock();
    if (!session || !m_converting)
        return;
    if (m_conversionTask)
        m_conversionTask->setProgress(session->progress(), progressText(session->progress()));
}
