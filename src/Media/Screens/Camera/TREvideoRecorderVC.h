#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Screens/GlobalConfigScreen.h"
#include "Media/Screens/Camera/CameraViews.h"
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class TouchButton;
class KRButton;

namespace platform {
class MotionManager;
class SingleOrDoubleTap;
class Timer;
class VideoExportSession;
}

// The application's own full-screen camera, presented modally (alone or as the root of a
// configured navigation stack). One screen for a photo, a short video or both: a tap on the
// round button takes a photo, holding it records. A photo or a finished recording is shown
// with yes and no; yes hands it on (a video converted to MPEG-4 first), no returns to the live
// camera. Results go only through the blocks, after the screen has closed.
class TREvideoRecorderVC : public platform::ViewController, public GlobalConfigScreen
{
    Q_OBJECT
public:
    // The uses a caller chooses, numbered as stored.
    enum RecodeType : qint8 { PhotoAndVideo = 0, PhotoOnly = 1, VideoOnly = 2 };
    using RecordComplete = std::function<void(const QUrl &video)>;
    using ImageComplete = std::function<void(const QImage &photo)>;

    // Hint texts of the modes.
    static QString hintTextForType(qint8 type);

    explicit TREvideoRecorderVC(QObject *parent = nullptr);
    ~TREvideoRecorderVC() override;

    // Configuration, set before the screen is shown; the limits before the mode, as the
    // record button takes them when it is made.
    qint8 cameraRecodeType() const { return m_cameraRecodeType; }
    void setCameraRecodeType(qint8 type);
    // Whole seconds; 0: no limit.
    quint64 minVideoTime() const { return m_minVideoTime; }
    void setMinVideoTime(quint64 seconds) { m_minVideoTime = seconds; }
    quint64 maxVideoTime() const { return m_maxVideoTime; }
    void setMaxVideoTime(quint64 seconds) { m_maxVideoTime = seconds; }
    // Yes and no before the result is handed on; without, as if yes had been tapped.
    bool supportEdit() const { return m_supportEdit; }
    void setSupportEdit(bool supportEdit) { m_supportEdit = supportEdit; }
    // With the album setting on, a kept photo goes to the album; it carries the current
    // position only when the caller asks for it here.
    bool savesPositionToAlbum() const { return m_savesPositionToAlbum; }
    void setSavesPositionToAlbum(bool saves) { m_savesPositionToAlbum = saves; }
    // The converted MPEG-4 file, after the screen has closed; the receiver owns it.
    void setRecordComplete(RecordComplete block) { m_recordComplete = std::move(block); }
    // The photo, after the screen has closed.
    void setRecordImageComplete(ImageComplete block) { m_recordImageComplete = std::move(block); }
    // The photo instead of recordImageComplete, with the screen left open; it is ready for the
    // next shot each time it comes into view.
    void setCustomImageHandleBlock(ImageComplete block) { m_customImageHandleBlock = std::move(block); }

    bool hideNavigationBarOnViewAppear() override { return true; }

    // The close button's action.
    void backToHomeVC();
    void backToHomeVCCompletion(std::function<void()> completion);

    // What the screen shows and holds, for the screen's owner and its tests.
    qint64 videoStatus() const { return m_videoStatus; }
    bool saveVideo() const { return m_saveVideo; }
    QImage selectedImage() const { return m_selectedImage; }
    QXCircleProgressButton *startButton();
    KRButton *yesButton() const { return m_yesButton; }
    KRButton *noButton() const { return m_noButton; }
    TouchButton *closeBtn() const { return m_closeBtn; }
    KRButton *changeCamBtn() const { return m_changeCamBtn; }
    QLabel *tapLabel() const { return m_tapLabel; }
    CameraPreviewView *videoView() const { return m_videoView; }
    RecordingPlaybackView *imageShowView() const { return m_imageShowView; }
    QWidget *focusCircle() const { return m_focusCircle; }
    platform::CameraCapture *capture() const { return m_capture.get(); }
    platform::MotionManager *motionManager();
    bool isConverting() const { return m_converting; }
    // The conversion of the last recording, shown with its share in the progress view.
    LongTaskPtr conversionTask() const { return m_conversionTask; }

    // Gestures on the preview, with the point in its coordinates.
    void singleTap(const QPointF &point);
    void doubleTap();

    // The capture side: permission and session, device changes, orientation, photo,
    // recording into the temporary file and the conversion of a kept one.
    void getAuthorization();
    void setupAVCaptureInfo();
    platform::CameraPosition positionOfNextCamera() const;
    void changeCamBtnDidClick();
    // 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.
    qint64 currentVideoOrientation();
    qint64 videoOrientation() const { return m_videoOrientation; }
    void takePhoto();
    QString tempFileURL();
    // A new file in the generated-files folder for one conversion.
    static QString outPutFileURL();
    // The recording moved out of the recording file (which the next recording replaces) to a
    // generated file of its own, for handing on unconverted; empty when it could not be moved.
    QString recordingOfItsOwn();
    // Converts to MPEG-4 at medium quality; completion with the new file, or an empty path and
    // the reason.
    void convertVideoWithURL(const QString &source, std::function<void(const QString &output, const QString &error)> completion);
    // The conversion overlay's text for a progress from 0 to 1, with one decimal.
    static QString progressText(double progress);
    // Refreshes the overlay from the running conversion, once a heartbeat.
    void updateProgress();

    void tapYesButton();
    void tapNoButton();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    static std::unique_ptr<platform::CameraCapture> makeCapture(bool withAudio);
    void setupUI();
    void layoutViews();
    void showGuideView();
    void setFocusCursorAnimationWithPoint(const QPointF &point);
    void tapStartRecodeVideoButton();
    void tapEndRecodeVideoButton();
    void startVideoAnimation();
    void stopVideoAnimation();
    void refreshProgress();
    void stopLink();
    void setOtherButtonHidden(bool hidden, double duration);
    void showVideoWith(const QString &path);
    void cancelPlayer();
    void photoCaptured(const QImage &image);
    void recordingFinished(const QString &path, const QString &error);
    void savePhotoToAlbum(const QImage &photo);
    void saveVideoToAlbum(const QString &path);
    bool changeDeviceSettingSafety(const std::function<void(platform::CameraCapture &)> &change);
    void focusWithPoint(const QPointF &devicePoint);
    void startRecord();
    void stopRecord();
    void stopSessionIfRunning();
    void startSessionIfStopped();
    void showMessage(const QString &text, double seconds);

    qint8 m_cameraRecodeType = PhotoAndVideo;
    quint64 m_minVideoTime = 0;
    quint64 m_maxVideoTime = 0;
    bool m_supportEdit = true;
    bool m_savesPositionToAlbum = false;
    RecordComplete m_recordComplete;
    ImageComplete m_recordImageComplete;
    ImageComplete m_customImageHandleBlock;

    qint64 m_videoStatus = 0;
    bool m_saveVideo = false;
    bool m_converting = false;
    bool m_closing = false;
    QImage m_selectedImage;
    qint64 m_videoOrientation = 1;
    QString m_tempFileURL;
    QString m_playingPath;

    std::unique_ptr<platform::CameraCapture> m_capture;
    std::unique_ptr<platform::MotionManager> m_motionManager;
    double m_lastAccelerationX = 0;
    double m_lastAccelerationY = 0;
    std::weak_ptr<platform::VideoExportSession> m_exportSession;
    LongTaskPtr m_conversionTask;

    CameraPreviewView *m_videoView = nullptr;
    QPointer<RecordingPlaybackView> m_imageShowView;
    QWidget *m_focusCircle = nullptr;
    QLabel *m_tapLabel = nullptr;
    TouchButton *m_closeBtn = nullptr;
    KRButton *m_changeCamBtn = nullptr;
    QPointer<QXCircleProgressButton> m_startButton;
    KRButton *m_yesButton = nullptr;
    KRButton *m_noButton = nullptr;
    // Drives the seconds label while recording.
    platform::Timer *m_link = nullptr;
    platform::SingleOrDoubleTap *m_taps = nullptr; // on the preview, which owns it
    // The delayed stop of the session after a kept recording, which no cancels.
    platform::Timer *m_delayedSessionStop = nullptr;
};
