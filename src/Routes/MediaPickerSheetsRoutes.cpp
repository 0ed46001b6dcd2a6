/*
 * Installs four ways of picking photos or videos, each wrapping a picker helper and passing its
 * result to the opener's callback. Three of them resolve the starting screen first and do nothing
 * without one. Those three deliver temporary file paths: the files pass to the callback's owner,
 * or are deleted when there is no callback. Writing takes place after the picker has answered, so
 * the asking screen may be gone by then; guarded pointers protect the progress display, while the
 * result is still delivered.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Media/PickerSheets/ImagePickHelper.h"
#include "Media/PickerSheets/KorvaIMImagePicker.h"
#include "Media/PickerSheets/QXImageAndVideoPickerHelper.h"
#include "Media/PickerSheets/QXImagePickerHelper.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewController.h"
#include "Routes/RouteSupport.h"
#include "Tools/File/LocalFileManager.h"

#include <QFile>
#include <QPointer>

using platform::keytext::text;

namespace {

void removePickedFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

// Shows the multi-image picker with the request's options. The picker object comes back from the
// call that shows it, so the options are applied right afterwards.
void pickImages(platform::ViewController *from, const AppRoutes::ImagePickRequest &request,
                std::function<void(const QStringList &)> picked)
{
    platform::ViewController *screen = routes::origin(from);
    if (!screen)
        return;
    KorvaIMImagePicker *picker = KorvaIMImagePicker::showPickerWithImageCountLimit(
        request.countLimit, screen, [picked](const QStringList &paths) {
            // The picker hands over paths to files already written. With nobody to take them, they
            // are removed so that they do not pile up.
            if (picked)
                picked(paths);
            else
                removePickedFiles(paths);
        });
    picker->setAllowEditing(request.allowEditing);
    picker->setSaveCapturedImageToPhotoLibrary(request.saveCapturedImageToPhotoLibrary);
    picker->setSavesCapturedImagePosition(request.savesCapturedImagePosition);
    // The size limit and quality are optional; when one is absent the picker keeps its own value.
    if (request.imageShorterSideLimit)
        picker->setImageShorterSideLimit(*request.imageShorterSideLimit);
    if (request.imageCompressionQuality)
        picker->setImageCompressionQuality(*request.imageCompressionQuality);
}

// Picks one photo or video, turns it into a file and reports the path with its file type. A
// cancelled pick ends silently, and a failed write shows an error on the asking screen if that
// still exists.
void pickMediaFile(platform::ViewController *from, AppRoutes::MediaKind kind, AppRoutes::MediaSource source,
                   std::function<void(const QString &, qint32)> picked)
{
    platform::ViewController *screen = routes::origin(from);
    if (!screen)
        return;
    // The helper lives with the screen that asked, for as long as the pick and its writing take.
    auto *helper = new ImagePickHelper(screen);
    QPointer<platform::ViewController> guard(screen);
    QPointer<ImagePickHelper> helperGuard(helper);
    helper->setMediaPickcomplitionBlock([guard, helperGuard, kind, picked](const std::optional<MediaPickedInfo> &info,
                                                                           int sourceType) {
        // The helper is finished once it has answered, but this code runs inside its own callback,
        // so deletion is deferred to the event loop. The processing below is static and does not
        // need the helper.
        if (helperGuard)
            helperGuard->deleteLater();
        if (!info)
            return;
        if (guard)
            ViewControllerProgress::startLoadingWithText(guard, text("正在处理..."));
        ImagePickHelper::processForMediaPickedInfo(*info, sourceType, [guard, kind, picked](const MediaPickedFile &result) {
            // Loading is stopped before the outcome is examined, so both the error path and the
            // success path leave no spinner behind.
            if (guard)
                ViewControllerProgress::stopLoading(guard);
            if (!result.file) {
                if (guard)
                    ViewControllerProgress::showMessageWithStatus(
                        guard, kind == AppRoutes::MediaKind::Photo ? text("图片保存失败") : text("视频保存失败"),
                        MessageStatus::Error);
                return;
            }
            // The callback is not tied to the guard: it gets the file even if the screen closed
            // during processing, so it must not assume that screen is alive.
            if (picked)
                picked(result.file->filePath(), result.file->fileType());
            else
                QFile::remove(result.file->filePath());
        });
    });
    // Started last, with the completion block already set. Any kind other than Photo is picked as
    // video, and any source other than Camera means the library.
    helper->selectImageOrVideoWithImagePickType(
        kind == AppRoutes::MediaKind::Photo ? ImagePickHelper::kPickPhoto : ImagePickHelper::kPickVideo,
        source == AppRoutes::MediaSource::Camera ? ImagePickHelper::kSourceCamera : ImagePickHelper::kSourceLibrary, screen);
}

void pickPhotosFromSource(platform::ViewController *from, int limit, std::function<void(const QStringList &)> picked)
{
    platform::ViewController *screen = routes::origin(from);
    if (!screen)
        return;
    QPointer<platform::ViewController> guard(screen);
    // The limit is raised to at least 1 before the unsigned cast: 0 becomes 1, and -5 becomes 1
    // instead of 4294967291.
    QXImagePickerHelper::showLibraryPickerInViewController(screen, quint32(qMax(limit, 1)), false,
                                                           [guard, picked](const QList<QImage> &photos) {
        // No photos means nothing to write; the opener's callback is not called in that case.
        if (photos.isEmpty())
            return;
        if (guard)
            ViewControllerProgress::startLoadingWithText(guard, text("正在处理..."));
        // The JPEG quality depends on the device: 32-bit processors use their own compression
        // constant, and the size limit is the same for both.
        const bool cpu32 = platform::DeviceModel::isCPU32BIT();
        KorvaIMImagePicker::writeTemporaryJpegs(
            photos, KorvaIMImagePicker::kDefaultShorterSideLimit,
            cpu32 ? KorvaIMImagePicker::kCompressionQuality32Bit : KorvaIMImagePicker::kDefaultCompressionQuality,
            [guard, picked](const QStringList &paths) {
                if (guard)
                    ViewControllerProgress::stopLoading(guard);
                if (picked)
                    picked(paths);
                else
                    removePickedFiles(paths);
            });
    });
}

void pickPhotoOrVideo(platform::ViewController *from, const AppRoutes::PhotoOrVideoPickRequest &request)
{
    QXImageAndVideoPickerHelper *helper = QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(
        routes::origin(from), request.maxImagesCount, request.columnNumber, nullptr, request.pushPhotoPickerVc,
        request.maxVideoTimeLength, request.minVideoTimeLength);
    if (!helper)
        return;
    // The wrapper drops the asset list, which the opener's callback does not take, and passes on
    // the photos and the original flag.
    if (request.photosPicked)
        helper->didFinishPickingPhotosHandle = [done = request.photosPicked](const QList<QImage> &photos,
                                                                             const QList<platform::PhotoAsset> &, bool original) {
            done(photos, original);
        };
    helper->didFinishPickingVideoPathHandle = request.videoPicked;
    helper->recordComplete = request.videoRecorded;
    helper->recordImageComplete = request.photoTaken;
}

} // namespace

void installMediaPickerSheetsRoutes(AppRoutes &routes)
{
    routes.pickImages.install(pickImages);
    routes.pickMediaFile.install(pickMediaFile);
    routes.pickPhotosFromSource.install(pickPhotosFromSource);
    routes.pickPhotoOrVideo.install(pickPhotoOrVideo);
}
