/*
 * Previews one picked video and hands it to the image picker when Done is pressed. Loading the
 * view asks the library for a cover and readies the asset's file for playing; Done exports a copy,
 * checks the length against the picker's limits, and then finishes, refuses or offers the trimming
 * editor. m_requestID ties each export to the press that began it, so a late answer is recognised
 * and its file deleted. m_ownExport names the exported file this screen still has to delete, until
 * finishPicking() hands it over.
 */
#include "Media/Screens/Video/PVVideoPlayerController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PlayerView.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QUuid>

namespace {

constexpr int kPreviewToolBarHeight = 44;
// Equal to the bar's height, so the button placed at y 0 fills the bar from top to bottom.
constexpr int kPreviewDoneSize = 44;
constexpr int kPreviewDoneMargin = 12;

// "%ld" and "%.02f%%" in the texts' keys stand for the number.
QString previewTextWithSeconds(const QString &key, qint64 seconds)
{
    // The key is translated first and the number put in afterwards, so each language decides where
    // it stands. The lookup needs the key with its "%ld" intact.
    return KRLocalizedString(key).replace(QStringLiteral("%ld"), QString::number(seconds));
}

QImage previewPlayImage(bool highlighted)
{
    return Icons::image(IconId::VideoPlay, 72, highlighted ? PaletteRole::TextMuted : PaletteRole::OnBrand);
}

// Limits are compared as the unsigned numbers they were, so a negative one never passes.
bool videoWithinLimits(qint64 seconds, qint64 max, qint64 min)
{
    // A limit of 0 means no limit, and both ends are inclusive: with max 60 and min 3, lengths 3
    // and 60 pass while 2 and 61 fail. A length of -1 turns into 2^64-1, which a max of 60
    // rejects.
    const auto length = quint64(seconds);
    return (max == 0 || length <= quint64(max)) && (min == 0 || length >= quint64(min));
}

} // namespace

PVVideoPlayerController::PVVideoPlayerController(QObject *parent)
    : ViewController(parent)
{
}

// An image request id of 0 means none is pending. The export is deleted only if it was not handed
// on, since finishPicking() empties m_ownExport at the handover.
PVVideoPlayerController::~PVVideoPlayerController()
{
    if (m_imageRequestID != 0)
        platform::PhotoLibrary::cancelImageRequest(m_imageRequestID);
    cancelVideoRequest();
    if (m_player)
        m_player->stop();
    removeOwnExport();
}

// Call it before the view loads: viewDidLoad() requests the cover and opens the file from this
// asset.
void PVVideoPlayerController::setModel(const platform::PhotoAsset &model)
{
    m_model = model;
}

QString PVVideoPlayerController::tempVideoFolder()
{
    return QDir(platform::Paths::tmp()).filePath(QStringLiteral("tempLiberaryVideo"));
}

// False as well when the asset's file was missing and no player was made.
bool PVVideoPlayerController::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

// Null when the screen is not on a picker's stack. Callers then use the default Done title and
// colour and no length limits, and finishPicking() delivers nothing.
PVImagePickerController *PVVideoPlayerController::imagePicker() const
{
    return qobject_cast<PVImagePickerController *>(navigationController());
}

void PVVideoPlayerController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Black));
    root->setPalette(palette);
    // Routes the back button through backVC(), so that leaving also makes a running export's
    // answer stale.
    if (platform::BarButtonItem *back = navigationItem()->leftBarButtonItem())
        back->setAction([this](platform::BarButtonItem *) { backVC(); });
    if (PVImagePickerController *picker = imagePicker())
        setTitle(picker->previewBtnTitleStr);
    configMoviePlayer();
}

void PVVideoPlayerController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_barsHidden)
        setBarsHidden(false);
}

void PVVideoPlayerController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Pausing also brings back the navigation bar, which belongs to the stack and would otherwise
    // stay hidden for the next screen.
    if (isPlaying())
        pausePlayerAndShowNaviBar();
}

void PVVideoPlayerController::viewDidLayoutSubviews()
{
    layoutControls();
}

void PVVideoPlayerController::configMoviePlayer()
{
    // The callback may outlive this screen, so it goes through a guarded pointer and stops when
    // that is null.
    QPointer<PVVideoPlayerController> self(this);
    m_imageRequestID = platform::PhotoLibrary::requestImage(
        m_model, platform::PhotoImageSize::Screen, QSize(), [self](const platform::PhotoImageResult &result) {
            if (!self || result.cancelled)
                return;
            // A degraded image may be followed by a better one, so the id is kept until the final
            // result arrives and the destructor can still cancel. A final result without an image
            // clears the id too, but leaves the earlier cover in place.
            if (!result.degraded)
                self->m_imageRequestID = 0;
            if (result.image.isNull())
                return;
            // The cover may arrive before or after the player view is made. Storing it serves
            // setPlayerWith() and finishPicking(); the check below updates a view that already
            // exists.
            self->m_cover = result.image;
            if (self->m_playerView)
                self->m_playerView->setPlaceholderImage(result.image);
        });
    // The library's videos are files on this machine: they play from where they are.
    if (!m_model.path.isEmpty() && QFile::exists(m_model.path))
        setPlayerWith(QUrl::fromLocalFile(m_model.path));
    else
        qCWarning(lcFoundation) << "video preview: the video's file is missing";
}

void PVVideoPlayerController::setPlayerWith(const QUrl &source)
{
    QWidget *root = view();
    m_player = platform::VideoPlayer::create();
    m_player->setSource(source);
    m_playerView = new platform::PlayerView(root);
    m_playerView->setObjectName(QStringLiteral("videoPreviewPlayer"));
    m_playerView->setPlayer(m_player.get());
    m_playerView->setPlaceholderImage(m_cover);
    m_playerView->show();
    // Made after the player view, so that as later siblings the play button and the bar lie above
    // the video and receive the clicks.
    configPlayButton();
    configBottomToolBar();
    // Reaching the end takes the same path as a pause, so the bars and the play icon come back
    // without a click.
    connect(m_player.get(), &platform::VideoPlayer::playedToEnd, this, &PVVideoPlayerController::pausePlayerAndShowNaviBar);
    layoutControls();
}

void PVVideoPlayerController::configPlayButton()
{
    // The button is transparent and covers the whole area between the bars. During playback it
    // loses only its icon, so a click anywhere on the picture still pauses.
    m_playButton = new QPushButton(view());
    m_playButton->setObjectName(QStringLiteral("videoPreviewPlay"));
    m_playButton->setFlat(true);
    m_playButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_playButton->setIcon(QIcon(QPixmap::fromImage(previewPlayImage(false))));
    m_playButton->setIconSize(QSize(72, 72));
    connect(m_playButton, &QPushButton::clicked, this, &PVVideoPlayerController::playButtonClick);
    m_playButton->show();
}

void PVVideoPlayerController::configBottomToolBar()
{
    m_toolBar = new QWidget(view());
    m_toolBar->setObjectName(QStringLiteral("videoPreviewToolBar"));
    QColor bar = Palette::color(PaletteRole::TextTitleDark);
    bar.setAlphaF(0.7);
    m_toolBar->setAutoFillBackground(true);
    QPalette palette = m_toolBar->palette();
    palette.setColor(QPalette::Window, bar);
    m_toolBar->setPalette(palette);

    PVImagePickerController *picker = imagePicker();
    m_doneButton = new QPushButton(picker ? picker->doneBtnTitleStr : KRLocalizedString(QStringLiteral("完成")), m_toolBar);
    m_doneButton->setObjectName(QStringLiteral("videoPreviewDone"));
    m_doneButton->setFlat(true);
    QFont font = m_doneButton->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_doneButton->setFont(font);
    const QColor title = picker && picker->oKButtonTitleColorNormal.isValid() ? picker->oKButtonTitleColorNormal
                                                                              : Palette::color(PaletteRole::Brand);
    // HexArgb keeps the colour's alpha, which the default form of name() would drop.
    m_doneButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                    .arg(title.name(QColor::HexArgb)));
    connect(m_doneButton, &QPushButton::clicked, this, &PVVideoPlayerController::doneButtonClick);
    m_toolBar->show();
}

void PVVideoPlayerController::layoutControls()
{
    if (!isViewLoaded())
        return;
    const QRect bounds = view()->rect();
    const int w = bounds.width(), h = bounds.height();
    if (m_playerView)
        m_playerView->setGeometry(bounds);
    // Between the navigation bar (when it lies over the view) and the bottom bar.
    const int top = topInsetBelowNavigationBar();
    // With a height of 800 and a top inset of 64 the button is 800 - 64 - 44 = 692 high. The lower
    // bound of 0 covers a view shorter than the inset and the bar together.
    if (m_playButton)
        m_playButton->setGeometry(0, top, w, std::max(0, h - top - kPreviewToolBarHeight));
    // One test covers both widgets, because configBottomToolBar() makes the bar and the Done
    // button together.
    if (m_toolBar) {
        m_toolBar->setGeometry(0, h - kPreviewToolBarHeight, w, kPreviewToolBarHeight);
        m_doneButton->setGeometry(w - kPreviewDoneSize - kPreviewDoneMargin, 0, kPreviewDoneSize, kPreviewDoneSize);
        m_toolBar->raise();
    }
}

void PVVideoPlayerController::setBarsHidden(bool hidden)
{
    m_barsHidden = hidden;
    if (m_toolBar)
        m_toolBar->setVisible(!hidden);
    if (platform::NavigationController *stack = navigationController())
        stack->setNavigationBarHidden(hidden, false);
    if (m_playButton)
        m_playButton->setIcon(hidden ? QIcon() : QIcon(QPixmap::fromImage(previewPlayImage(false))));
    // Laid out last, because showing or hiding the navigation bar can change the top inset that
    // the play button starts from.
    layoutControls();
}

void PVVideoPlayerController::playButtonClick()
{
    if (!m_player)
        return;
    if (m_player->isPlaying()) {
        pausePlayerAndShowNaviBar();
        return;
    }
    // Played to the end: again from the start.
    if (m_player->duration() > 0 && m_player->currentTime() >= m_player->duration())
        m_player->seek(0);
    m_player->play();
    setBarsHidden(true);
}

void PVVideoPlayerController::pausePlayerAndShowNaviBar()
{
    if (m_player)
        m_player->pause();
    setBarsHidden(false);
}

void PVVideoPlayerController::doneButtonClick()
{
    // Without a valid asset there is nothing to export, so the picking ends with whatever URLs are
    // already held.
    if (!m_model.isValid()) {
        finishPicking();
        return;
    }
    // Makes an earlier export stale before its file is deleted; an export still running removes
    // its own output when it answers.
    cancelVideoRequest();
    removeOwnExport();
    QDir().mkpath(tempVideoFolder());
    // A file of its own for every export: an earlier one may still be read by whoever got it.
    const QString output = QDir(tempVideoFolder())
                               .filePath(QStringLiteral("tempLiberary-%1.mp4").arg(QUuid::createUuid().toString(QUuid::Id128)));
    // If the count stood at 4, the cancel above made it 5 and this request is 6. Pressing Back
    // then makes it 7, and the answer carrying 6 no longer matches, so exportFinished() deletes
    // the file.
    const int request = ++m_requestID;
    QPointer<PVVideoPlayerController> self(this);
    // Nothing is handed on before the export ends: the user may stop it, and its file goes.
    const LongTaskPtr task = LongTask::create(QString(), TaskCancel::ByUser);
    // The completion handler below holds the task strongly until the export has answered. The
    // progress handler takes only this weak reference and so does not prolong the task's life.
    const std::weak_ptr<LongTask> weak = task;
    m_exportTask = task;
    // The request count is changed on the main thread, so the hook passes the work there and
    // checks the screen again once it runs.
    task->setCancelHook([self] {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->cancelVideoRequest();
        });
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), task))
        progress->setShowsFailure(false); // the screen's message tells it
    platform::PhotoLibrary::exportVideo(
        m_model, output, platform::VideoExportSession::PresetHighestQuality,
        [self, request, output, task](const QString &error) {
            // Checked before anything else, so a stopped export loses its file and shows no
            // failure message, even if it ended with an error.
            if (task->isCancelled()) {
                QFile::remove(output);
                task->reportCancelled();
                return;
            }
            // With the screen gone nobody would take over the file, so it is deleted here. The
            // task is finished either way.
            if (self)
                self->exportFinished(request, output, error);
            else
                QFile::remove(output);
            task->finish();
        },
        [self, request, weak](double fraction) {
            // Progress is dropped once the screen or the task is gone, or when a newer request or
            // a cancel has changed the count.
            const LongTaskPtr running = weak.lock();
            if (!self || !running || request != self->m_requestID)
                return;
            // The whole "%.02f%%" is replaced, including the doubled percent sign: a fraction of
            // 0.4567 shows as 45.67%.
            QString text = KRLocalizedString(QStringLiteral("iCloud视频同步中 %.02f%%"));
            text.replace(QStringLiteral("%.02f%%"), QString::number(fraction * 100, 'f', 2) + QLatin1Char('%'));
            running->setProgress(fraction, text);
        });
}

void PVVideoPlayerController::exportFinished(int request, const QString &output, const QString &error)
{
    // Back and the task's cancel hook change the count too, so their late answers end here without
    // a message.
    if (request != m_requestID) {
        QFile::remove(output); // a later Done asked again
        return;
    }
    if (!error.isEmpty()) {
        // The converter has logged its reason (with paths in it); the user gets the fact.
        qCWarning(lcFoundation) << "video preview: the export failed";
        QFile::remove(output);
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("视频导出失败")));
        return;
    }
    // Recorded before the length check: if the video is refused, the next Done or the destructor
    // deletes this file.
    m_ownExport = output;
    // The library's duration is preferred, and the exported file is measured only when that is 0
    // or less. The cast cuts any fraction, so 60.9 seconds count as 60 and pass a maximum of 60.
    const qint64 seconds = m_model.duration > 0 ? qint64(m_model.duration) : Helper::durationWithVideoPath(output);
    exameVideoDurationAndShowVideoEditorControllerWith(seconds, QUrl::fromLocalFile(output));
}

void PVVideoPlayerController::exameVideoDurationAndShowVideoEditorControllerWith(qint64 seconds, const QUrl &videoURL)
{
    // Stored before the check, because both finishPicking() and showVideoEditor() read the file
    // from here.
    m_videoURL = videoURL;
    PVImagePickerController *picker = imagePicker();
    const qint64 max = picker ? picker->maxVideoTimeLength() : 0;
    const qint64 min = picker ? picker->minVideoTimeLength() : 0;
    if (videoWithinLimits(seconds, max, min)) {
        finishPicking();
        return;
    }
    if (min != 0 && quint64(seconds) < quint64(min))
        ViewControllerProgress::showMessage(this, previewTextWithSeconds(QStringLiteral("视频最短时长为%ld秒"), min));
    // With a maximum of 60, a video of 75 seconds leads to the question, and only answer index 1
    // opens the editor with 60 as its limit. Any other answer leaves the preview as it is.
    if (max != 0 && quint64(seconds) > quint64(max)) {
        QPointer<PVVideoPlayerController> self(this);
        Helper::mainThreadExcute([self, max] {
            if (!self)
                return;
            UIAlertViewUtility::showYesOrNoWithMsg(KRLocalizedString(QStringLiteral("视频长度过长是否进行编辑")),
                                                   [self, max](int index) {
                                                       if (self && index == 1)
                                                           self->showVideoEditor(max);
                                                   });
        });
    }
}

void PVVideoPlayerController::showVideoEditor(qint64 maxSeconds)
{
    const QString path = m_videoURL.toLocalFile();
    if (!platform::VideoEditorController::canEditVideoAtPath(path)) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("本视频无法编辑")));
        return;
    }
    // Forgets an earlier trim, so that cancelling this editor does not leave finishPicking() with
    // an old result.
    m_hadEditedVieoURL.clear();
    auto *editor = new platform::VideoEditorController;
    editor->setDelegate(this);
    editor->setVideoPath(path);
    editor->setVideoMaximumDuration(double(maxSeconds));
    editor->setVideoQuality(platform::VideoEditorController::Quality::Medium);
    m_editor = editor;
    presentViewController(editor, true);
}

void PVVideoPlayerController::didSaveEditedVideoToPath(platform::VideoEditorController *editor, const QString &path)
{
    PVImagePickerController *picker = imagePicker();
    const qint64 min = picker ? picker->minVideoTimeLength() : 0;
    // The length is measured from the saved file, since the asset's duration describes the
    // untrimmed video. Only the minimum is checked here; the maximum was given to the editor.
    const qint64 seconds = Helper::durationWithVideoPath(path);
    if (min != 0 && quint64(seconds) < quint64(min)) {
        // Not handed on: the trimmed file is ours to drop; the editor stays for another try.
        QFile::remove(path);
        QPointer<platform::VideoEditorController> shown(editor);
        Helper::mainThreadExcute([shown, min] {
            if (shown)
                ViewControllerProgress::showMessage(shown, previewTextWithSeconds(QStringLiteral("发布视频最短时长为%ld秒"), min));
        });
        return;
    }
    m_hadEditedVieoURL = QUrl::fromLocalFile(path);
    QPointer<PVVideoPlayerController> self(this);
    // finishPicking() waits until the editor is dismissed, because it may dismiss the picker
    // underneath in turn.
    editor->dismissViewController(true, [self] {
        if (self)
            self->finishPicking();
    });
}

void PVVideoPlayerController::didFailWithError(platform::VideoEditorController *editor, const QString &error)
{
    (void)error; // the converter's reason is in the log already
    qCWarning(lcFoundation) << "video preview: trimming failed";
    // Shown on the editor, which stays open on top of this screen.
    ViewControllerProgress::showMessage(editor, KRLocalizedString(QStringLiteral("视频剪辑失败")));
}

void PVVideoPlayerController::videoEditorControllerDidCancel(platform::VideoEditorController *editor)
{
    // Nothing is handed back; this screen keeps its state.
    editor->dismissViewController(true);
}

void PVVideoPlayerController::finishPicking()
{
    cancelVideoRequest();
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        return;
    const bool trimmed = !m_hadEditedVieoURL.isEmpty();
    // Everything to deliver is copied into locals first: dismissing the picker can destroy this
    // screen before deliver runs, so the lambda captures no member.
    const QImage cover = m_cover;
    // A trim may start at another frame, so its cover is taken from the trimmed file. The delegate
    // still gets the asset's own cover; only didFinishPickingVideoHandle gets this one.
    const QImage handedCover = trimmed ? VideoPreview::getVideoPreViewImageWithVideoURL(m_hadEditedVieoURL) : m_cover;
    const platform::PhotoAsset asset = m_model;
    const QUrl edited = m_hadEditedVieoURL;
    const QUrl file = trimmed ? m_hadEditedVieoURL : m_videoURL;
    // From here the receiver owns the files; the untrimmed export is not handed on after a trim.
    if (trimmed)
        removeOwnExport();
    // Emptied without deleting, so neither the destructor nor a later Done removes a file the
    // receiver now holds.
    m_ownExport.clear();
    QPointer<PVImagePickerController> target(picker);
    auto deliver = [target, cover, handedCover, asset, edited, file] {
        if (!target)
            return;
        if (PVImagePickerControllerDelegate *delegate = target->pickerDelegate())
            delegate->imagePickerControllerDidFinishPickingVideo(target, cover, asset);
        // The picker is tested again before each handler, because the receiver called just before
        // may have destroyed it.
        if (target && target->didFinishPickingVideoHandle)
            target->didFinishPickingVideoHandle(handedCover, asset, edited);
        if (target && target->didFinishPickingVideoPathHandle)
            target->didFinishPickingVideoPathHandle(file);
    };
    // With automatic dismissal the receivers are called as its completion; otherwise they are
    // called at once and closing the picker is left to them.
    if (picker->autoDismiss())
        picker->dismissViewController(true, deliver);
    else
        deliver();
}

void PVVideoPlayerController::backVC()
{
    // The export itself may run on; its answer is now stale and its file gets deleted.
    cancelVideoRequest();
    GlobalConfig::dismissView(*this);
}

void PVVideoPlayerController::cancelVideoRequest()
{
    // An export still running answers into a request that is no longer current and is dropped.
    ++m_requestID;
}

// Clearing the path makes a second call do nothing, so Done, finishPicking() and the destructor
// can each call it without checking.
void PVVideoPlayerController::removeOwnExport()
{
    if (!m_ownExport.isEmpty())
        QFile::remove(m_ownExport);
    m_ownExport.clear();
}
