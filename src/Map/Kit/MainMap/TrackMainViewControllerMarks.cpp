// Mark points dropped during a recording: the kinds menu and alert, the text, voice, photo and
// video marks, and the short animation when the map hides mark points.
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Alerts/AlertView.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Screens/MainMap/ViewAlpha.h"
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Kit/Editor/PoiMediaSource.h"
#include "Points/Services/Marks/MarkPointMedia.h"
#include "Points/Kit/Marks/QXAddMarkPointMenuView.h"
#include "Media/MediaRoutes.h"
#include "Points/PointsRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <tuple>
#include <QFile>
#include <QPointer>

#include <cmath>

namespace {

// Written over the type of the copy that recordingTrackAnimateOfAddNewMarkPoint puts on the map.
// It must stay different from 10, the group that is hidden at that moment, or the copy would not
// be seen.
constexpr quint64 kTemporaryPointType = 11;
// How long the temporary copy stays on the map. The toggle starts blinking half a second later
// than the copy appears and blinks for 3 seconds, so it ends at about 3.5 seconds, shortly after
// the copy has gone.
constexpr double kTemporaryPointSeconds = 3.0;

// Prefers the key window and takes the window around the fallback widget only when there is none,
// so the fallback must not be null in that case.
QWidget *menuHost(QWidget *fallback)
{
    platform::Window *window = platform::Window::keyWindow();
    return window ? static_cast<QWidget *>(window) : fallback->window();
}

} // namespace

QWidget *TrackMainViewController::markMenu() const
{
    return m_markMenu;
}

// Fixes the position when a mark is begun, since the photo, recording or name that follows takes
// time and the user may move on. The value can be empty when no location is known; addMark gets it
// as it is and answers with an outcome. Each mark method calls this after its permission checks
// and before it opens a camera, recorder or alert.
void TrackMainViewController::captureMarkLocation()
{
    m_newMarkPointCoordinate = m_logic.userLocation();
}

void TrackMainViewController::addPhotosToTheTrack()
{
    m_customAlpha = 1.2;
    QPointer<TrackMainViewController> self(this);
    m_markMenu = QXAddMarkPointMenuView::showInView(menuHost(view()), [self](int index) {
        // The menu can outlive the controller, so the guarded pointer is tested before any entry
        // is acted on.
        if (!self)
            return;
        // The index is the position of the entry in the menu, so the cases must follow the order
        // of the entries: 0 photo, 1 text, 2 voice, 3 video. Any other index does nothing.
        switch (index) {
        case 0: self->addPhotosToTheTrackFromPanel(); break;
        case 1: self->addTextAnnotationButtonTapped(); break;
        case 2: self->addAuidoAnnotationButtonTapped(); break;
        case 3: self->addVedioAnnotationButtonTapped(); break;
        default: break;
        }
    });
}

void TrackMainViewController::showAddMarkPointAlertView()
{
    QPointer<TrackMainViewController> self(this);
    // Kept in the same field as the other menu, so markMenu() returns whichever of the two was
    // opened last. This alert has no photo case; the three kinds lead to the same methods as
    // entries 1 to 3 of the menu.
    m_markMenu = PointsRoutes::shared().showMarkKindAlert([self](PointsRoutes::MarkKind kind) {
        if (!self)
            return;
        switch (kind) {
        case PointsRoutes::MarkKind::Text: self->addTextAnnotationButtonTapped(); break;
        case PointsRoutes::MarkKind::Voice: self->addAuidoAnnotationButtonTapped(); break;
        case PointsRoutes::MarkKind::Video: self->addVedioAnnotationButtonTapped(); break;
        }
    });
}

// A photo mark (the menu's first entry) is taken with the camera in photo mode, with no yes
// and no; the camera keeps the album copy itself, as the user set it. It stays open under the
// naming screen, so that going back from there takes another photo.
void TrackMainViewController::addPhotosToTheTrackFromPanel()
{
    // Without a camera there is no access to ask for: the camera closes itself as it cannot
    // make its input.
    if (platform::CameraCapture::hasCameraDevice() && !SystemAuthorizationHelper::hasAuthoredForCamera()) {
        QPointer<TrackMainViewController> self(this);
        // Once access is granted the method runs again from the top, passes the check and opens
        // the camera. A refusal ends the mark here, before any position is taken.
        SystemAuthorizationHelper::showAlertForCameraAuthoredHandler([self](bool granted) {
            if (granted && self)
                self->addPhotosToTheTrackFromPanel();
        });
        return;
    }
    // Taken once for each opening of the camera: a photo taken again after going back from the
    // naming screen uses this same position.
    captureMarkLocation();
    QPointer<TrackMainViewController> self(this);
    MediaRoutes::CameraRequest request;
    request.use = MediaRoutes::CameraRequest::Use::Photo;
    request.confirm = false;
    // The camera is handed on with the photo because the naming screen opens over it, and because
    // a failed save has to dismiss it.
    request.photoKept = [self](const QImage &photo, platform::ViewController *camera) {
        if (self)
            self->photoTakenForMark(photo, camera);
    };
    MediaRoutes::shared().openCamera(this, request);
}

void TrackMainViewController::photoTakenForMark(const QImage &photo, platform::ViewController *camera)
{
    const KorvaFileInfoPtr picture = MarkPointMedia::savePicture(photo, MarkPointMedia::photoQuality());
    if (!picture) {
        // The camera goes, so that the message is seen on the map.
        platform::ViewController *stack = camera && camera->navigationController() ? camera->navigationController() : camera;
        // The dismissal is asked of the presenter, for the navigation controller around the camera
        // if there is one and otherwise for the camera itself. With a null camera nothing is
        // dismissed and only the message is shown.
        if (stack && stack->presentingViewController())
            stack->presentingViewController()->dismissViewController(true);
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("图片保存失败")), MessageStatus::Error);
        return;
    }
    handlePlaceMarkWithImageFile(picture, camera);
}

// Hands the naming screen three callbacks: make stores the mark under the chosen name, shown
// animates it, and cancelled removes the photo. They hold copies of the position, path and file
// details, because they run long after this method has returned. Until make succeeds the photo
// file belongs to this flow and one of the callbacks has to remove it.
void TrackMainViewController::handlePlaceMarkWithImageFile(const KorvaFileInfoPtr &picture, platform::ViewController *camera)
{
    if (!picture)
        return;
    const QImage image(picture->filePath());
    QPointer<TrackMainViewController> self(this);
    // Copied now, as the field is overwritten when the next mark is begun.
    const std::optional<platform::Location> at = m_newMarkPointCoordinate;
    const QString photoPath = picture->filePath();
    const QVariantMap photoInfo = picture->encode();
    // Has three answers: the stored mark, a refusal with a message that lets the user try again,
    // or null when there is nothing to retry.
    const auto make = [self, at, photoInfo, photoPath](const QString &name, const std::optional<QImage> &edited) -> PhotoMarkAnswer {
        if (!self)
            return nullptr;
        QVariantMap fileInfo = photoInfo;
        // A drawing is saved as a second file beside the photo. If that save fails, drawn stays
        // null and the mark is made with the plain photo.
        const KorvaFileInfoPtr drawn = edited ? MarkPointMedia::savePicture(*edited, MarkPointMedia::kDoodleQuality) : nullptr;
        if (drawn)
            fileInfo = drawn->encode();
        MainMapLogic::MarkOutcome outcome = MainMapLogic::MarkOutcome::NotRecording;
        // No animation is asked for here, as the shown callback runs it; passing true would run it
        // twice.
        const TrackPointDataPtr mark = self->addMarkPointWithText(name, at, fileInfo, false, &outcome);
        if (mark) {
            // The drawn picture replaces the photo, which nothing else keeps.
            if (drawn)
                std::ignore = MarkPointMedia::removeUnnamed(photoPath);
            return mark;
        }
        // Each attempt saves its own drawing, so a failed one removes it whatever the outcome was.
        // At this point fileInfo describes the drawing, not the photo.
        if (drawn)
            std::ignore = MarkPointMedia::removeFile(fileInfo);
        if (outcome == MainMapLogic::MarkOutcome::NotStored) {
            // The recording refused it: the photo stays on screen and on disk for the next
            // "使用", which saves the drawing again; leaving the screen still drops it.
            return PhotoMarkAnswer::refused(KRLocalizedString(QStringLiteral("保存失败")));
        }
        // Left are the outcomes without a retry, not recording and no location, so the photo must
        // go too. Without a drawing fileInfo is the photo itself; with one, the drawing was
        // removed just above and the photo is still to be removed by its path.
        if (!drawn)
            std::ignore = MarkPointMedia::removeFile(fileInfo);
        else
            std::ignore = MarkPointMedia::removeUnnamed(photoPath);
        return nullptr;
    };
    // The map animates the stored mark once, as the naming screen closes.
    const auto shown = [self](const TrackPointDataPtr &point) {
        if (self)
            self->recordingTrackAnimateOfAddNewMarkPoint(self->shownCopyOf(point));
    };
    // Left without a mark: the photo is dropped with it.
    const auto cancelled = [photoPath] { std::ignore = MarkPointMedia::removeUnnamed(photoPath); };
    PointsRoutes::shared().openPhotoMarkNaming(this, camera, image, make, shown, cancelled);
}

void TrackMainViewController::addVedioAnnotationButtonTapped()
{
    // The camera is asked about first, and a grant starts the method again, so the microphone is
    // checked on the second pass. With no camera device the question is skipped.
    if (platform::CameraCapture::hasCameraDevice() && !SystemAuthorizationHelper::hasAuthoredForCamera()) {
        QPointer<TrackMainViewController> self(this);
        SystemAuthorizationHelper::showAlertForCameraAuthoredHandler([self](bool granted) {
            if (granted && self)
                self->addVedioAnnotationButtonTapped();
        });
        return;
    }
    // This alert takes no handler, unlike the camera's, so the mark ends here and the user has to
    // begin it again after allowing the microphone.
    if (!SystemAuthorizationHelper::hasAuthoredForMicrophone()) {
        SystemAuthorizationHelper::showAlertForMicrophone();
        return;
    }
    captureMarkLocation();
    QPointer<TrackMainViewController> self(this);
    PoiMediaSource::current().recordVideo(this, [self](const KorvaFileInfoPtr &video) {
        if (self && video)
            self->handlePlaceMarkWithVideoFile(video);
    });
}

void TrackMainViewController::handlePlaceMarkWithVideoFile(const KorvaFileInfoPtr &video)
{
    // The two false flags keep the name as typed and let it be empty; the video is the content of
    // the mark.
    if (video)
        askMarkName(KRLocalizedString(QStringLiteral("添加视频标注点")), false, false, video->encode());
}

void TrackMainViewController::addAuidoAnnotationButtonTapped()
{
    if (!SystemAuthorizationHelper::hasAuthoredForMicrophone()) {
        SystemAuthorizationHelper::showAlertForMicrophone();
        return;
    }
    captureMarkLocation();
    QPointer<TrackMainViewController> self(this);
    PoiMediaSource::current().recordVoice(
        this,
        [self](const QByteArray &amr, const QString &recorderFile) {
            if (!self) {
                // With the controller gone nobody will name the mark, so the recorder's file is
                // removed here.
                std::ignore = MarkPointMedia::removeUnnamed(recorderFile, 1);
                return;
            }
            // An oversized recording is passed on with the recorder's own file and no copy is
            // made: didRecorderFinished applies the same limit, shows the message and removes that
            // file.
            if (amr.size() > kMaxVoiceMarkBytes) {
                self->didRecorderFinished(amr, recorderFile);
                return;
            }
            // The mark keeps its own generated voice file; the recorder's goes.
            const QString kept = LocalFileManager::saveLocalGeneratedData(amr, 1);
            // The kept copy was written from the bytes in memory, not from this file, so the file
            // can go before the result of the save is looked at. An empty path means the save
            // failed.
            std::ignore = MarkPointMedia::removeUnnamed(recorderFile, 1);
            if (kept.isEmpty()) {
                self->didRecorderError(KRLocalizedString(QStringLiteral("录音失败.")));
                return;
            }
            self->didRecorderFinished(amr, kept);
        },
        [self](const QString &reason) {
            if (self)
                self->didRecorderError(reason);
        });
}

void TrackMainViewController::didRecorderFinished(const QByteArray &data, const QString &filePath)
{
    // The limit itself is still accepted; one byte more is refused. The method has taken over the
    // file, so it removes it on refusal and otherwise passes it to the name alert.
    if (data.size() > kMaxVoiceMarkBytes) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("录音文件过大！")), MessageStatus::Error);
        std::ignore = MarkPointMedia::removeUnnamed(filePath, 1);
        return;
    }
    const KorvaFileInfoPtr attachment = KorvaFileInfo::initWithFileAtPath(filePath, 1);
    askMarkName(KRLocalizedString(QStringLiteral("添加语音标注点")), false, false,
                attachment ? std::optional<QVariantMap>(attachment->encode()) : std::nullopt);
}

void TrackMainViewController::didRecorderError(const QString &reason)
{
    ViewProgress::showMessageWithStatus(view(), reason, MessageStatus::Error);
}

void TrackMainViewController::addTextAnnotationButtonTapped()
{
    captureMarkLocation();
    // A text mark has nothing but its name, so blanks at the ends are cut and an empty result is
    // refused: three spaces count as no name.
    askMarkName(KRLocalizedString(QStringLiteral("添加文字标注点")), true, true, std::nullopt);
}

// Asks for the name of a text, voice or video mark and stores the mark on confirmation. The alert
// holds the recorded file until then: cancelling removes it, a stored mark takes it over, a
// NotStored answer keeps it for another try, and the other failures remove it.
void TrackMainViewController::askMarkName(const QString &title, bool trimmed, bool nameRequired,
                                          const std::optional<QVariantMap> &fileInfo)
{
    auto *alert = new QXMultilineAlertView(title, QString(), KRLocalizedString(QStringLiteral("取消")),
                                           KRLocalizedString(QStringLiteral("确定")));
    // The buttons do not close the alert by themselves, so an empty name or a refused mark can
    // leave it open with the text in place. Every path that is finished therefore has to call
    // dismiss itself.
    alert->setDismissWhenTouchedButton(false);
    // A name refused drops the mark and the file recorded for it.
    alert->setCancelButtonAction([fileInfo](AlertView *shown) {
        std::ignore = MarkPointMedia::removeFile(fileInfo);
        shown->dismiss();
    });
    QPointer<TrackMainViewController> self(this);
    // Copied for the button action, as the field may hold another mark's position by the time a
    // name is confirmed.
    const std::optional<platform::Location> at = m_newMarkPointCoordinate;
    alert->setOtherButtonAction([self, trimmed, nameRequired, fileInfo, at](AlertView *shown) {
        auto *named = static_cast<QXMultilineAlertView *>(shown);
        QString name = named->textView()->toPlainText();
        if (trimmed)
            name = name.trimmed();
        if (nameRequired && name.isEmpty()) {
            ViewProgress::showMessage(shown, KRLocalizedString(QStringLiteral("请输入标注点名称")));
            return;
        }
        // This starting value counts when the controller is gone: addMarkPointWithText is then not
        // called, the outcome stays NotRecording, and the code below removes the file and closes
        // the alert.
        MainMapLogic::MarkOutcome outcome = MainMapLogic::MarkOutcome::NotRecording;
        if (self && self->addMarkPointWithText(name, at, fileInfo, true, &outcome)) {
            shown->dismiss();
            return;
        }
        if (outcome == MainMapLogic::MarkOutcome::NotStored) {
            // The recording refused it: the name and the voice note or video stay for the
            // next "确定", as "取消" still drops them.
            ViewProgress::showMessageWithStatus(shown, KRLocalizedString(QStringLiteral("保存失败")), MessageStatus::Error);
            return;
        }
        std::ignore = MarkPointMedia::removeFile(fileInfo);
        shown->dismiss();
    });
    m_markNameAlert = alert;
    alert->show();
}

// Stores the mark through the logic and shows it on the map. Returns the stored mark, or null
// after telling the user why. The outcome, if asked for, lets callers tell a refusal worth
// retrying, NotStored, from the final ones.
TrackPointDataPtr TrackMainViewController::addMarkPointWithText(const QString &name,
                                                                const std::optional<platform::Location> &location,
                                                                const std::optional<QVariantMap> &fileInfo, bool withAnimation,
                                                                MainMapLogic::MarkOutcome *outcome)
{
    const MainMapLogic::MarkAnswer answer = m_logic.addMark(name, location, fileInfo);
    // Filled in before the switch, as the failing cases return from inside it.
    if (outcome)
        *outcome = answer.outcome;
    switch (answer.outcome) {
    case MainMapLogic::MarkOutcome::NotRecording:
        ViewProgress::showMessageWithStatus(view(), answer.message, MessageStatus::Warning);
        return nullptr;
    case MainMapLogic::MarkOutcome::NotStored:
        ViewProgress::showMessageWithStatus(view(), answer.message, MessageStatus::Error);
        return nullptr;
    case MainMapLogic::MarkOutcome::NoLocation: {
        auto *alert = new QXAlertView(QString(), answer.message, KRLocalizedString(QStringLiteral("确定")), QString());
        alert->show();
        return nullptr;
    }
    case MainMapLogic::MarkOutcome::Added: break;
    }
    // The map works with a copy, while the caller gets the stored mark itself.
    const TrackPointDataPtr copy = shownCopyOf(answer.mark);
    showRecordingMark(copy);
    if (withAnimation)
        recordingTrackAnimateOfAddNewMarkPoint(copy);
    return answer.mark;
}

void TrackMainViewController::recordingTrackAnimateOfAddNewMarkPoint(const TrackPointDataPtr &shownCopy)
{
    // Needed only while mark points are hidden; otherwise the mark already shown by
    // showRecordingMark can be seen.
    if (!shownCopy || mapView()->markPointDisplayStyle() != QXMapView::MarkPointHidden)
        return;
    // A point outside group 10 shows although the group is hidden.
    auto temporary = shownCopy->copy();
    // The type is changed on a further copy, so the point shown by showRecordingMark keeps its own
    // type.
    temporary->setPointType(kTemporaryPointType);
    m_temporaryMarkPoint = temporary;
    KRPointAnnotationPtr annotation = KRPointAnnotation::annotationWithPoint(temporary);
    mapView()->addAnnotation(annotation);
    QPointer<TrackMainViewController> self(this);
    // The timer holds its own annotation, so of two marks made one second apart each is taken off
    // the map three seconds after it appeared.
    platform::RunLoop::main().schedule(kTemporaryPointSeconds, [self, annotation] {
        if (!self)
            return;
        self->mapView()->removeAnnotation(annotation);
        self->m_temporaryMarkPoint.reset();
    }, platform::RunLoopMode::Default, this);

    MarkPointToggleItem *toggle = nullptr;
    for (QWidget *item : mapView()->leftToolItems()) {
        // The cast result is assigned inside the test, so toggle ends as null when no item matches
        // and the blinking is skipped.
        if ((toggle = qobject_cast<MarkPointToggleItem *>(item)))
            break;
    }
    if (!toggle)
        return;
    QPointer<MarkPointToggleItem> blinking(toggle);
    platform::RunLoop::main().schedule(0.5, [blinking] {
        if (!blinking)
            return;
        // Opacity 1, 0.5, 1 over each second, three times.
        platform::Animation::animateSteps(blinking, 3.0, platform::Animation::Curve::Linear, [blinking](double t) {
            if (!blinking)
                return;
            // With t from 0 to 1 over three seconds, phase is the place within the current second.
            // At t = 0.5 phase is 0.5 and the opacity 0.5; at t = 0.25 phase is 0.75 and the
            // opacity 0.75. The last step sets 1 outright, so the item is not left faded.
            const double phase = std::fmod(t * 3.0, 1.0);
            setViewAlpha(blinking, t >= 1.0 ? 1.0 : 1.0 - 0.5 * (1.0 - std::abs(2.0 * phase - 1.0)));
        });
    }, platform::RunLoopMode::Default, this);
}
