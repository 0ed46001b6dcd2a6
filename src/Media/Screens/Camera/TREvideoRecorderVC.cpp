/*
 * Runs the camera screen from the live picture through a photo or recording to keeping or
 * discarding it. The shutter button's blocks start and end the work; results arrive in
 * photoCaptured and recordingFinished, which show them in the playback view and swap the shutter
 * controls for yes and no. Yes hands the result to the caller's callback, no deletes it and
 * returns to the live picture. m_videoStatus marks a running recording, m_saveVideo whether its
 * file is to be kept, and m_closing that the screen is on its way out.
 */
#include "Media/Screens/Camera/TREvideoRecorderVC.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Icons/Icons.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Media/Screens/Camera/CameraStyle.h"
#include "Media/Screens/Camera/CameraViews.h"
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Platform/Device/MotionManager.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QLoggingCategory>
#include <QUuid>

Q_LOGGING_CATEGORY(lcCameraScreen, "pendari.media.camera")

namespace {

// The yes and no buttons: an icon on a round plate.
class CameraConfirmButton : public KRButton
{
public:
    CameraConfirmButton(const QColor &plate, QWidget *parent) : KRButton(parent), m_plate(plate) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        // A 60x60 button gets radius 30 and is a circle; a smaller one is limited to half its
        // shorter side, so the corners never overlap.
        const double radius = std::min({CameraStyle::kConfirmButtonRadius, width() / 2.0, height() / 2.0});
        plate.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(plate, isEnabled() ? m_plate : m_plate.darker(130));
        // Ended explicitly because the base class paints next, and a widget can have just one
        // active painter at a time.
        painter.end();
        KRButton::paintEvent(event);
    }

private:
    QColor m_plate;
};

// The focus cursor: an orange ring.
class CameraFocusCircle : public QWidget
{
public:
    explicit CameraFocusCircle(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen straddles the outline, so a 2 pixel border needs an inset of 1 to stay inside
        // the widget.
        const double half = CameraStyle::kFocusCircleBorder / 2;
        painter.setPen(QPen(CameraStyle::focusCircle(), CameraStyle::kFocusCircleBorder));
        painter.drawEllipse(QRectF(rect()).adjusted(half, half, -half, -half));
    }
};

} // namespace

std::unique_ptr<platform::CameraCapture> TREvideoRecorderVC::makeCapture(bool withAudio)
{
    return platform::CameraCapture::create(withAudio);
}

QString TREvideoRecorderVC::hintTextForType(qint8 type)
{
    switch (type) {
    case VideoOnly: return KRLocalizedString(QStringLiteral("轻触或长按按钮摄像"));
    case PhotoOnly: return KRLocalizedString(QStringLiteral("点击拍摄"));
    default: return KRLocalizedString(QStringLiteral("轻触拍照，按住摄像"));
    }
}

TREvideoRecorderVC::TREvideoRecorderVC(QObject *parent) : platform::ViewController(parent)
{
    m_supportEdit = true;
}

TREvideoRecorderVC::~TREvideoRecorderVC()
{
    // Harmless when the view never loaded: cancelPlayer tests the playback view first.
    cancelPlayer();
    // Made before the view, for the mode; never placed when the view never loaded.
    if (m_startButton && !m_startButton->parent())
        delete m_startButton;
}

void TREvideoRecorderVC::setCameraRecodeType(qint8 type)
{
    m_cameraRecodeType = type;
    // startButton creates the button when there is none yet, so the mode can be set before the
    // view loads.
    if (type == PhotoOnly)
        startButton()->setCanLongPress(false);
}

QXCircleProgressButton *TREvideoRecorderVC::startButton()
{
    if (m_startButton)
        return m_startButton;
    // Before the view is loaded the button gets no parent; setupUI adopts it later, and the
    // destructor deletes one that was never adopted.
    m_startButton = QXCircleProgressButton::buttonWithType(isViewLoaded() ? view() : nullptr);
    m_startButton->setMaxLongPressTime(double(m_maxVideoTime));
    m_startButton->setMinLongPressTime(double(m_minVideoTime));
    m_startButton->setTapButtonBlock([this](QXCircleProgressButton *button) {
        // In this mode a tap toggles: 0 and 0 start a recording, 1 and 1 end it. When the screen
        // and the button disagree the tap does nothing, and no tap falls through to takePhoto.
        if (m_cameraRecodeType == VideoOnly) {
            if (m_videoStatus == 0 && button->statue() == 0)
                tapStartRecodeVideoButton();
            else if (m_videoStatus == 1 && button->statue() == 1)
                tapEndRecodeVideoButton();
            return;
        }
        takePhoto();
    });
    m_startButton->setStartLongPressButtonBlock([this](QXCircleProgressButton *button) {
        // A long press during a recording already started by a tap finds statue at 1 and does not
        // start another.
        if (button->statue() == 0)
            tapStartRecodeVideoButton();
    });
    m_startButton->setEndLongPressButtonBlock([this](QXCircleProgressButton *button) {
        // Both the lifted finger and the button's own end at the maximum come here. After the
        // automatic end statue is 0, so lifting the finger afterwards is ignored.
        if (button->statue() == 1)
            tapEndRecodeVideoButton();
    });
    return m_startButton;
}

void TREvideoRecorderVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setupUI();
    QPointer<TREvideoRecorderVC> self(this);
    platform::Dispatch::after(0.5, [self] {
        // The screen may be closed within the half second.
        if (self)
            self->showGuideView();
    }, this);
    getAuthorization();

    // A single tap waits until it cannot be the first of a double tap.
    m_taps = new platform::SingleOrDoubleTap(
        m_videoView,
        [this] { singleTap(m_taps->singleRecognizer()->locationInView(m_videoView)); },
        [this](platform::GestureRecognizer &) { doubleTap(); });
}

void TREvideoRecorderVC::setupUI()
{
    QWidget *root = view();
    // A plain child widget does not paint its palette's window colour without this.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, CameraStyle::screenBackground());
    root->setPalette(palette);

    // Creation order is stacking order: the live picture lies at the bottom, the playback view
    // over it, and the controls on top of both.
    m_videoView = new CameraPreviewView(root);
    m_imageShowView = new RecordingPlaybackView(root);

    m_closeBtn = new TouchButton(root);
    m_closeBtn->setImage(Icons::image(IconId::CameraClose, 30), KRButton::Normal);
    m_closeBtn->setTouchInset({20, 0, 0, 0});
    connect(m_closeBtn, &QAbstractButton::clicked, this, [this] { backToHomeVC(); });

    m_changeCamBtn = new KRButton(root);
    m_changeCamBtn->setImage(Icons::image(IconId::CameraSwitch, 30), KRButton::Normal);
    connect(m_changeCamBtn, &QAbstractButton::clicked, this, [this] { changeCamBtnDidClick(); });

    // The button may have been made earlier without a parent, by setCameraRecodeType.
    startButton()->setParent(root);

    m_yesButton = new CameraConfirmButton(CameraStyle::confirmYes(), root);
    m_yesButton->setImage(Icons::image(IconId::CameraConfirm, 32), KRButton::Normal);
    connect(m_yesButton, &QAbstractButton::clicked, this, [this] { tapYesButton(); });
    m_noButton = new CameraConfirmButton(CameraStyle::confirmNo(), root);
    m_noButton->setImage(Icons::image(IconId::CameraDiscard, 32), KRButton::Normal);
    connect(m_noButton, &QAbstractButton::clicked, this, [this] { tapNoButton(); });

    m_tapLabel = new QLabel(hintTextForType(m_cameraRecodeType), root);
    m_tapLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_tapLabel->font();
    font.setPixelSize(CameraStyle::kHintFontSize);
    m_tapLabel->setFont(font);
    QPalette text = m_tapLabel->palette();
    text.setColor(QPalette::WindowText, CameraStyle::hintText());
    m_tapLabel->setPalette(text);

    m_videoView->show();
    m_imageShowView->show();
    m_closeBtn->show();
    m_changeCamBtn->show();
    m_startButton->show();
    m_tapLabel->show();
    // Yes and no stay hidden until there is something to judge; setOtherButtonHidden exchanges
    // them with the other three controls.
    m_yesButton->hide();
    m_noButton->hide();
    layoutViews();
}

void TREvideoRecorderVC::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    layoutViews();
}

void TREvideoRecorderVC::layoutViews()
{
    // There is nothing to place before setupUI has made the views.
    if (!m_videoView)
        return;
    const double w = view()->width();
    const double h = view()->height();
    m_videoView->setGeometry(view()->rect());
    m_imageShowView->setGeometry(m_videoView->geometry());
    m_changeCamBtn->setGeometry(QRectF(w - 60, 40, 40, 40).toRect());
    const QRectF record((w - 80) / 2, 0.8 * h, 80, 80);
    m_startButton->setGeometry(record.toRect());
    // The top given here is replaced: moveCenter keeps x and takes the shutter's centre line. In a
    // 400x800 view the shutter is 80x80 at (160, 640), so the close button is centred on (100,
    // 680) and its top is 665.
    QRectF close(0.25 * w - 20, 0.9 * h, 40, 30);
    close.moveCenter(QPointF(close.center().x(), record.center().y()));
    m_closeBtn->setGeometry(close.toRect());
    m_tapLabel->setGeometry(QRectF(20, record.top() - 35, w - 40, 30).toRect());
    m_noButton->setGeometry(QRectF(0.25 * w - 30, 0.8 * h, 60, 60).toRect());
    m_yesButton->setGeometry(QRectF(0.75 * w - 30, 0.8 * h, 60, 60).toRect());
    if (m_focusCircle)
        m_focusCircle->raise();
}

void TREvideoRecorderVC::showGuideView()
{
    if (!m_tapLabel)
        return;
    m_tapLabel->show();
    QGraphicsOpacityEffect *alpha = platform::opacityEffect(m_tapLabel);
    QPointer<QLabel> label(m_tapLabel);
    platform::Animation::animate(alpha, "opacity", 0.01, 1.5, platform::Animation::Curve::EaseInOut, [label, alpha](bool) {
        if (!label)
            return;
        label->hide();
        // Restored while the label is hidden, so it is opaque the next time it is shown.
        alpha->setOpacity(1);
    });
}

void TREvideoRecorderVC::singleTap(const QPointF &point)
{
    if (!m_videoView)
        return;
    // Two coordinate systems are in use: the ring is placed in points of the preview, while the
    // camera is given the position as fractions from 0 to 1.
    const QPointF devicePoint = m_videoView->captureDevicePointOfInterestForPoint(point);
    setFocusCursorAnimationWithPoint(point);
    focusWithPoint(devicePoint);
}

void TREvideoRecorderVC::setFocusCursorAnimationWithPoint(const QPointF &point)
{
    // One ring is made at the first tap and reused. It is a child of the preview, so the tapped
    // point needs no conversion.
    if (!m_focusCircle) {
        m_focusCircle = new CameraFocusCircle(m_videoView);
        m_focusCircle->resize(CameraStyle::kFocusCircleSize, CameraStyle::kFocusCircleSize);
    }
    QRect frame(0, 0, CameraStyle::kFocusCircleSize, CameraStyle::kFocusCircleSize);
    frame.moveCenter(point.toPoint());
    m_focusCircle->setGeometry(frame);
    m_focusCircle->show();
    QGraphicsOpacityEffect *alpha = platform::opacityEffect(m_focusCircle);
    platform::Animation::stop(alpha, "opacity");
    alpha->setOpacity(1);
    // Shrinks to half about its centre while it fades.
    const QRect start = frame;
    QPointer<QWidget> circle(m_focusCircle);
    platform::Animation::animateSteps(m_focusCircle, 0.5, platform::Animation::Curve::EaseInOut, [circle, start, alpha](double t) {
        if (!circle)
            return;
        // Halfway, at t = 0.5, the ring of 100 measures 75 at opacity 0.5; at the end it measures
        // 50 and is fully transparent.
        QRectF shrunk(QPointF(0, 0), QSizeF(start.size()) * (1 - 0.5 * t));
        shrunk.moveCenter(QRectF(start).center());
        circle->setGeometry(shrunk.toRect());
        alpha->setOpacity(1 - t);
    });
}

void TREvideoRecorderVC::tapStartRecodeVideoButton()
{
    m_changeCamBtn->hide();
    m_closeBtn->hide();
    // Sets statue to 1 and the counted time to 0. The button's end block and the seconds shown by
    // refreshProgress both depend on that.
    startButton()->startLongPress();
    startVideoAnimation();
}

void TREvideoRecorderVC::startVideoAnimation()
{
    stopLink();
    // Taken at the start and kept, because showVideoWith later chooses between fitting and filling
    // by it.
    m_videoOrientation = currentVideoOrientation();
    if (m_videoStatus == 1)
        return;
    m_videoStatus = 1;
    m_link = new platform::Timer(this);
    // This timer just refreshes the label; the time itself is counted by the button's own clock at
    // the same rate.
    m_link->start(QXCircleProgressButton::kTick, true, [this] { refreshProgress(); }, platform::RunLoopMode::Common);
    startRecord();
}

void TREvideoRecorderVC::refreshProgress()
{
    // The opening hint may be fading or already hidden, so every tick makes the label visible and
    // opaque again.
    platform::opacityEffect(m_tapLabel)->setOpacity(1);
    m_tapLabel->show();
    // Truncated to whole seconds: 2.9 is shown as 2.
    const qint64 seconds = qint64(startButton()->longPressTime());
    // The text is looked up with its placeholder still in it, since that is the key, and the
    // number is put in afterwards.
    m_tapLabel->setText(KRLocalizedString(QStringLiteral("%ld 秒")).replace(QStringLiteral("%ld"), QString::number(seconds)));
}

void TREvideoRecorderVC::stopLink()
{
    if (m_tapLabel)
        m_tapLabel->hide();
    delete m_link;
    m_link = nullptr;
}

void TREvideoRecorderVC::tapEndRecodeVideoButton()
{
    // Read first, because stopLongPress at the end sets the time back to zero.
    const double t = startButton()->longPressTime();
    QString message;
    if (m_maxVideoTime != 0 && t > double(m_maxVideoTime))
        message = KRLocalizedString(QStringLiteral("录制时间最多为%f秒"))
                      .replace(QStringLiteral("%f"), QString::number(startButton()->maxLongPressTime(), 'f', 0));
    // With a minimum of 1, a press of 0.6 s ends here with a message. The button's automatic end
    // comes just below the maximum, so it does not trigger the message above.
    if (t < double(m_minVideoTime))
        message = KRLocalizedString(QStringLiteral("录制时间太短，暂不保存"));
    // A message means the recording is not kept: m_saveVideo is not set, and recordingFinished
    // then deletes the file.
    if (!message.isEmpty()) {
        m_changeCamBtn->show();
        m_closeBtn->show();
        showMessage(message, 1);
    } else {
        // Has to be set before stopVideoAnimation, which stops the recording; recordingFinished
        // decides by this flag.
        m_saveVideo = true;
    }
    stopVideoAnimation();
    startButton()->stopLongPress();
}

void TREvideoRecorderVC::stopVideoAnimation()
{
    stopLink();
    if (m_videoStatus == 1) {
        // Cleared before the recorder is stopped, so a call that comes back here meanwhile does
        // not stop it twice.
        m_videoStatus = 0;
        stopRecord();
    }
    // A stored image means the call follows a photo. With editing supported, yes and no appear
    // after one second; otherwise photoCaptured hands the photo on directly.
    if (!m_selectedImage.isNull()) {
        stopRecord();
        if (m_supportEdit)
            setOtherButtonHidden(true, 1);
    }
}

void TREvideoRecorderVC::setOtherButtonHidden(bool hidden, double duration)
{
    QPointer<TREvideoRecorderVC> self(this);
    // Waits the time out as an animation that changes nothing, then swaps the controls.
    platform::Animation::animateSteps(view(), duration, platform::Animation::Curve::Linear, [](double) {}, [self, hidden](bool) {
        if (!self)
            return;
        self->startButton()->setVisible(!hidden);
        self->m_closeBtn->setVisible(!hidden);
        self->m_changeCamBtn->setVisible(!hidden);
        self->m_yesButton->setVisible(hidden);
        self->m_noButton->setVisible(hidden);
    });
}

void TREvideoRecorderVC::photoCaptured(const QImage &image)
{
    // A picture that arrives after closing has begun is dropped, so it cannot bring the review up
    // on a screen that is leaving.
    if (image.isNull() || m_closing)
        return;
    // Stored before stopVideoAnimation, which looks at it to decide whether to show yes and no.
    m_selectedImage = image;
    stopVideoAnimation();
    if (m_supportEdit) {
        // The black background fills the bands left by a fitted landscape picture. A square
        // picture counts as upright.
        m_imageShowView->setBackgroundColor(CameraStyle::screenBackground());
        // A landscape shot is shown whole; an upright one fills the screen.
        m_imageShowView->setContentMode(image.width() > image.height() ? RecordingPlaybackView::Gravity::ResizeAspect
                                                                        : RecordingPlaybackView::Gravity::ResizeAspectFill);
        m_imageShowView->setImage(image);
        // The fade starts from 0.1 and reaches full opacity in one second, over the last live
        // picture.
        m_imageShowView->setAlpha(0.1);
        platform::Animation::animate(m_imageShowView, "alpha", 1.0, 1.0);
    } else {
        tapYesButton();
    }
    stopSessionIfRunning();
}

void TREvideoRecorderVC::recordingFinished(const QString &path, const QString &error)
{
    // Done ahead of the early returns below, so each outcome of a recording meant to be kept takes
    // the progress display down.
    if (m_saveVideo)
        ViewControllerProgress::stopLoading(this);
    if (path.isEmpty()) {
        startButton()->show();
        return;
    }
    if (!error.isEmpty()) {
        // Cleared first, so the failed recording is not treated as one to keep. The steps after it
        // reset the clock and label, and tapNoButton removes the file and brings the live controls
        // back.
        m_saveVideo = false;
        showMessage(error, ViewProgress::kMessageDuration);
        startButton()->stopLongPress();
        startButton()->show();
        stopVideoAnimation();
        tapNoButton();
        return;
    }
    if (m_saveVideo) {
        m_saveVideo = false;
        if (!m_supportEdit) {
            tapYesButton();
            return;
        }
        setOtherButtonHidden(true, 1);
        showVideoWith(path);
        QPointer<TREvideoRecorderVC> self(this);
        // One stop at most is pending. The session runs on for a second because an upright
        // recording fades in over the live picture; tapNoButton deletes this timer when the user
        // returns to shooting sooner.
        delete m_delayedSessionStop;
        m_delayedSessionStop = new platform::Timer(this);
        m_delayedSessionStop->start(1.0, false, [self] {
            if (self)
                self->stopSessionIfRunning();
        });
        return;
    }
    // Reached when the recording is not to be kept, for instance because it was too short or the
    // screen was closed while recording.
    if (QFile::exists(path))
        QFile::remove(path);
}

void TREvideoRecorderVC::showVideoWith(const QString &path)
{
    if (m_imageShowView->player()) {
        m_imageShowView->removePlayer();
        m_imageShowView->setBackgroundColor(std::nullopt);
    }
    m_playingPath = path;
    // Orientations 3 and 4 are played whole over black; the others fill the view.
    const bool landscape = m_videoOrientation == 3 || m_videoOrientation == 4;
    if (landscape) {
        m_imageShowView->setBackgroundColor(CameraStyle::screenBackground());
        m_imageShowView->playLooping(path, RecordingPlaybackView::Gravity::ResizeAspect);
    } else {
        // A clear background lets the live picture show through while the recording fades in from
        // 0.1.
        m_imageShowView->setBackgroundColor(std::nullopt);
        m_imageShowView->playLooping(path, RecordingPlaybackView::Gravity::ResizeAspectFill);
        m_imageShowView->setAlpha(0.1);
        platform::Animation::animate(m_imageShowView, "alpha", 1.0, 0.5);
    }
}

void TREvideoRecorderVC::cancelPlayer()
{
    if (m_imageShowView)
        m_imageShowView->removePlayer();
    m_playingPath.clear();
}

void TREvideoRecorderVC::tapYesButton()
{
    // A second tap during a conversion would otherwise start another on the same file.
    if (m_converting)
        return;
    // A recording on disk takes precedence over a stored photo. That is why tapNoButton removes
    // both.
    if (QFile::exists(tempFileURL())) {
        // Discarding during the conversion would delete the file being read, so both buttons are
        // off until the result is known; the failure path below turns them on again.
        m_yesButton->setEnabled(false);
        m_noButton->setEnabled(false);
        QPointer<TREvideoRecorderVC> self(this);
        convertVideoWithURL(tempFileURL(), [self](const QString &converted, const QString &error) {
            if (!self)
                return;
            QString output = converted;
            if (output.isEmpty()) {
                // The unconverted recording goes on instead, in a file of its own: the recording
                // file is replaced by the next recording, and whatever holds the video with it.
                qCWarning(lcCameraScreen) << "conversion failed, handing on the recording:" << error;
                output = self->recordingOfItsOwn();
                if (output.isEmpty()) {
                    // Nothing handed on: the recording stays here to be kept again or discarded.
                    self->m_yesButton->setEnabled(true);
                    self->m_noButton->setEnabled(true);
                    self->showMessage(KRLocalizedString(QStringLiteral("视频保存失败")), ViewProgress::kMessageDuration);
                    return;
                }
            }
            if (SettingManager::defaultManager().enableAutoSaveVideo())
                self->saveVideoToAlbum(output);
            self->cancelPlayer();
            // Copied out of the screen, because the completion runs after the dismissal and must
            // not depend on the screen still existing.
            RecordComplete complete = self->m_recordComplete;
            self->backToHomeVCCompletion([complete, output] {
                if (complete)
                    complete(QUrl::fromLocalFile(output));
            });
        });
        return;
    }
    if (m_selectedImage.isNull())
        return;
    const QImage photo = m_selectedImage;
    // The custom block receives the photo while this screen stays open, and it wins when both
    // callbacks are set. The other callback is called through the closing of the screen.
    if (m_customImageHandleBlock) {
        savePhotoToAlbum(photo);
        m_customImageHandleBlock(photo);
    } else if (m_recordImageComplete) {
        savePhotoToAlbum(photo);
        ImageComplete complete = m_recordImageComplete;
        backToHomeVCCompletion([complete, photo] { complete(photo); });
    }
}

void TREvideoRecorderVC::tapNoButton()
{
    // A stop still pending from the review would otherwise end the live picture that is restarted
    // below.
    delete m_delayedSessionStop;
    m_delayedSessionStop = nullptr;
    // File and image both have to go: tapYesButton looks for the file first and the image second,
    // so a leftover recording would be handed on in place of the next photo.
    if (QFile::exists(tempFileURL()))
        QFile::remove(tempFileURL());
    m_selectedImage = QImage();
    m_imageShowView->setImage(QImage());
    m_imageShowView->setBackgroundColor(std::nullopt);
    if (m_imageShowView->player()) {
        QPointer<RecordingPlaybackView> shown(m_imageShowView);
        platform::Animation::animateSteps(m_imageShowView, 1.0, platform::Animation::Curve::EaseInOut, [](double) {}, [shown](bool) {
            if (!shown)
                return;
            shown->removePlayer();
            shown->setBackgroundColor(std::nullopt);
        });
    }
    cancelPlayer();
    startSessionIfStopped();
    setOtherButtonHidden(false, 1);
}

void TREvideoRecorderVC::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Full screen also in a stack the global configuration does not manage.
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, animated);
}

void TREvideoRecorderVC::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // With a custom block the screen stays open after a photo, so coming back to it discards that
    // photo and returns to the live picture. It also runs on the first appearance, when there is
    // nothing to discard.
    if (m_customImageHandleBlock)
        tapNoButton();
}

void TREvideoRecorderVC::backToHomeVC()
{
    backToHomeVCCompletion({});
}

void TREvideoRecorderVC::backToHomeVCCompletion(std::function<void()> completion)
{
    // Closing happens once; a later call returns here and its completion is not run.
    if (m_closing)
        return;
    m_closing = true;
    cancelPlayer();
    if (m_videoStatus == 1) {
        // A recording still running is not kept.
        m_saveVideo = false;
        // Stops the recorder; when the file is reported, recordingFinished finds the flag cleared
        // and deletes it.
        stopVideoAnimation();
    }
    stopSessionIfRunning();
    // Inside a navigation stack it is the stack that was presented, so the stack has to be
    // dismissed rather than this screen.
    platform::ViewController *screen = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    // Without a presenter there is no dismissal to wait for, so the completion runs at once.
    if (!screen->presentingViewController()) {
        if (completion)
            completion();
        return;
    }
    screen->dismissViewController(true, std::move(completion));
}

void TREvideoRecorderVC::savePhotoToAlbum(const QImage &photo)
{
    if (!SettingManager::defaultManager().enableAutoSaveImage())
        return;
    // A photo goes to the album with the current position only when the caller asked for it.
    PhotoAlbum::saveToPhotoLibraryWithMetadata(photo, {}, m_savesPositionToAlbum ? PhotoAlbum::Origin::TakenInApp : PhotoAlbum::Origin::Picked, {});
}

void TREvideoRecorderVC::saveVideoToAlbum(const QString &path)
{
    // Fetched before the job is queued. The job captures two strings by value and nothing of the
    // screen, so it can finish after the screen is gone.
    const QString folder = PhotoAlbum::albumFolder();
    platform::Dispatch::async(platform::QueuePriority::Low, [path, folder] {
        QDir().mkpath(folder);
        // A fresh UUID gives each copy its own name; QFile::copy does not overwrite and would fail
        // on a name already taken.
        const QString copy = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mp4"));
        if (!QFile::copy(path, copy))
            qCWarning(lcCameraScreen) << "the video was not copied to the album";
    });
}

void TREvideoRecorderVC::showMessage(const QString &text, double seconds)
{
    if (!text.isEmpty())
        ViewControllerProgress::showMessage(this, text, seconds);
}
