/*
 * Gives the media routes their bodies, so that a caller can open browsers, cameras, editors,
 * pickers, players and voice popups through one shared MediaRoutes object. MediaRoutes::install
 * runs one helper per area, and the helper stores a function in the matching route. A typical
 * route finds a starting screen with routes::origin, builds and configures the new screen from the
 * request, then pushes or presents it; results come back later through the request's callbacks.
 * Two small QObject adapters turn delegate calls into such callbacks and are owned by the screen
 * they serve. Files that a picker wrote are deleted when nobody takes them.
 */
#include "Media/MediaRoutes.h"

#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/RouteSupport.h"
#include "Media/Screens/Browser/ImagesBrowseViewController.h"
#include "Media/Screens/Browser/ZoomAnimation.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Screens/Editor/ImageEditorBaseViewController.h"
#include "Media/Screens/Editor/QXImageEditMaskViewController.h"
#include "Media/Screens/PhotoBrowser/PhotoGroupView.h"
#include "Media/Screens/PickerSheets/ImagePickHelper.h"
#include "Media/Screens/PickerSheets/KorvaIMImagePicker.h"
#include "Media/Screens/PickerSheets/QXImageAndVideoPickerHelper.h"
#include "Media/Screens/PickerSheets/QXImagePickerHelper.h"
#include "Media/Screens/PointNames/QXPointNameSettingView.h"
#include "Media/Screens/TrackPhotos/AddPhotosViewController.h"
#include "Media/Screens/Video/KRZFVideoPlayerViewController.h"
#include "Media/Services/Voice/AudioHelper.h"
#include "Media/Screens/Voice/PlaySoundView.h"
#include "Media/Screens/Voice/RecordingView.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "Media/Screens/Gallery/PZViewController.h"

#include <QFile>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace {

// The opener's pictures as the browser asks for them: it keeps its own copy in step with the
// deletions and edits it passes on, so the browser always sees the list the opener now has.
class ImagesBrowseRequestSource : public QObject,
                                  public ImagesBrowseViewControllerDataSource,
                                  public ImagesBrowseViewControllerDelegate
{
public:
    // The pictures and callbacks are copied, because the request is only a reference and need not
    // outlast the route call, while this object lives as long as its parent, the browser.
    ImagesBrowseRequestSource(const MediaRoutes::ImagesBrowseRequest &request, QList<QRect> globalRects,
                              QObject *parent)
        : QObject(parent)
        , m_images(request.images)
        , m_rects(std::move(globalRects))
        , m_edited(request.edited)
        , m_removed(request.removed)
    {
    }

    QList<QImage> imageItems() const override { return m_images; }
    // QList::value gives a null image for an index outside the list instead of failing, and the
    // next method gives an empty rectangle in the same way, since there may be fewer rectangles
    // than pictures.
    QImage imageIdAtIndex(int index) const override { return m_images.value(index); }
    QRect fromRectAtIndex(int index) const override { return m_rects.value(index); }
    // Edits are offered exactly when the opener gave a callback to receive them.
    bool takesEdits() const override { return bool(m_edited); }
    void imageDidEditedAtIndex(int index, const QImage &edited) override
    {
        if (index < 0 || index >= m_images.size())
            return;
        // The copy changes before the opener is told, so a callback that leads back to the browser
        // already finds the new picture.
        m_images[index] = edited;
        m_edited(index, edited);
    }
    void didRemoveImageViewAtIndex(int index) override
    {
        if (index < 0 || index >= m_images.size())
            return;
        // The rectangle has to go with its picture or the later ones would belong to the wrong
        // index. The opener gets the index as it was just before this removal: deleting B and then
        // C from A, B, C reports 1 both times, which fits an opener that removes from its own list
        // at each call.
        m_images.removeAt(index);
        if (index < m_rects.size())
            m_rects.removeAt(index);
        if (m_removed)
            m_removed(index);
    }

private:
    QList<QImage> m_images;
    QList<QRect> m_rects;
    std::function<void(int, const QImage &)> m_edited;
    std::function<void(int)> m_removed;
};

// Turns rectangles in the opener's view into screen coordinates by mapping the top left corner and
// keeping the size. An empty rectangle stays in the result as an empty one, so that positions
// still match the pictures; without a loaded view all of them come out empty.
QList<QRect> globalRects(platform::ViewController *from, const QList<QRect> &rects)
{
    QWidget *view = from && from->isViewLoaded() ? from->view() : nullptr;
    QList<QRect> global;
    for (const QRect &rect : rects)
        global.append(view && !rect.isEmpty() ? QRect(view->mapToGlobal(rect.topLeft()), rect.size()) : QRect());
    return global;
}

// The zoom transition is the stack's only while the browser is on it; then the stack gets
// back the delegate it had.
void pushWithZoom(platform::NavigationController *stack, ImagesBrowseViewController *browser)
{
    // The transition is a child of the browser and is deleted with it, which is why the callback
    // below holds it through a QPointer.
    auto *transition = new TransitionAssistObject(browser);
    transition->setAnimationName(QString::fromLatin1(ZoomAnimation::kName));
    // The former delegate must be read before the next line replaces it, as it is what the stack
    // gets back afterwards.
    platform::NavigationControllerDelegate *previous = stack->delegate();
    stack->setDelegate(transition);
    QPointer<platform::NavigationController> guardStack(stack);
    QPointer<ImagesBrowseViewController> guardBrowser(browser);
    QPointer<TransitionAssistObject> guardTransition(transition);
    // The connection handle sits in shared storage because the lambda is built before connect
    // returns the handle. A handle captured by value would still be the empty one, and the lambda
    // could not disconnect itself.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(stack, &platform::NavigationController::didShowViewController, transition,
                                   [guardStack, guardBrowser, guardTransition, previous, connection] {
                                       if (!guardStack)
                                           return;
                                       // The signal also comes when the browser itself appears or
                                       // another screen covers it. As long as the browser is on
                                       // the stack the zoom delegate stays in place.
                                       if (guardBrowser && guardStack->viewControllers().contains(guardBrowser))
                                           return;
                                       // If something else has set its own delegate in the
                                       // meantime, that one is left alone.
                                       if (guardTransition && guardStack->delegate() == guardTransition.data())
                                           guardStack->setDelegate(previous);
                                       QObject::disconnect(*connection);
                                   });
    // The push comes last, so that the delegate and the connection are in place when the stack
    // starts the transition.
    stack->pushViewController(browser, true);
}
} // namespace

static void installMediaBrowserRoutes(MediaRoutes &routes)
{
    // The animation is registered before the route exists, since pushWithZoom refers to it by
    // name.
    ZoomAnimation::registerAnimation();
    routes.openImagesBrowser.install([](platform::ViewController *from,
                                        const MediaRoutes::ImagesBrowseRequest &request) -> platform::ViewController * {
        platform::ViewController *start = routes::origin(from);
        // With no screen to start from or no pictures, nothing is built and the caller gets null.
        // The clamp further down relies on this check, as an empty list would give it an upper
        // bound of -1.
        if (!start || request.images.isEmpty())
            return nullptr;
        auto *browser = new ImagesBrowseViewController;
        // The source is a child of the browser, so the browser's data source and delegate last as
        // long as the browser does.
        auto *source = new ImagesBrowseRequestSource(request, globalRects(start, request.thumbnailRects), browser);
        browser->setDataSource(source);
        browser->setDelegate(source);
        // A start index outside the list is moved to the nearest picture: with five pictures, 9
        // becomes 4 and -1 becomes 0.
        browser->setCurIndex(std::clamp(request.startIndex, 0, int(request.images.size()) - 1));
        browser->setShowTrashButton(request.offersDelete);
        browser->setNoImgMark(!request.offersEdit);
        platform::NavigationController *stack = start->navigationController();
        // The starting screen may itself be a navigation controller rather than a screen inside
        // one, and then it is the stack to push onto.
        if (!stack)
            stack = qobject_cast<platform::NavigationController *>(start);
        if (!stack) {
            // No stack to push onto: the browser comes in a stack of its own.
            routes::present(start, browser);
            return browser;
        }
        pushWithZoom(stack, browser);
        return browser;
    });
}

static void installMediaCameraRoutes(MediaRoutes &routes)
{
    routes.openCamera.install([](platform::ViewController *from, const MediaRoutes::CameraRequest &request) {
        auto *camera = new TREvideoRecorderVC;
        // The limits before the mode: the record button takes them when the mode makes it.
        camera->setMinVideoTime(quint64(std::max(0, request.minVideoSeconds)));
        // Negative limits are raised to 0 before the cast, because -1 turned into a quint64 would
        // become 18446744073709551615.
        camera->setMaxVideoTime(quint64(std::max(0, request.maxVideoSeconds)));
        camera->setCameraRecodeType(qint8(request.use));
        camera->setSupportEdit(request.confirm);
        camera->setSavesPositionToAlbum(request.positionInAlbum);
        // The opener gets a plain file path; QUrl::toLocalFile gives an empty string for an
        // address that is not a local file.
        if (request.videoTaken)
            camera->setRecordComplete([taken = request.videoTaken](const QUrl &video) { taken(video.toLocalFile()); });
        // photoKept takes precedence: when both photo callbacks are set, photoTaken is not used.
        // photoKept also receives the camera screen, held through a QPointer, so a photo that
        // arrives after the screen is gone is dropped.
        if (request.photoKept) {
            QPointer<TREvideoRecorderVC> open(camera);
            camera->setCustomImageHandleBlock([kept = request.photoKept, open](const QImage &photo) {
                if (open)
                    kept(photo, open);
            });
        } else if (request.photoTaken) {
            camera->setRecordImageComplete(request.photoTaken);
        }
        routes::present(from, camera);
    });
}

static void installMediaEditorRoutes(MediaRoutes &routes)
{
    routes.openImageViewer.install([](platform::ViewController *from, const QImage &image, const QString &title) {
        auto *viewer = new ImageEditorBaseViewController;
        viewer->setTitle(title);
        viewer->setOriginalImage(image);
        routes::pushWithoutTabBar(from, viewer);
    });
    routes.openPhotoEditor.install([](platform::ViewController *from, const MediaRoutes::PhotoEditorRequest &request) {
        auto *editor = new QXImageEditMaskViewController(request.image, unsigned(request.overlay));
        editor->setTrackData(request.trackData);
        editor->setTrackPoint(request.trackPoint);
        editor->setEditCompletion(request.completion);
        // A null opener takes the push branch too. The editor is presented only when a screen was
        // given that neither sits in a navigation stack nor is one itself.
        const bool hasStack = !from || from->navigationController() || qobject_cast<platform::NavigationController *>(from);
        if (hasStack)
            routes::pushWithoutTabBar(from, editor);
        else
            routes::present(from, editor);
    });
}

static void installMediaGalleryRoutes(MediaRoutes &routes)
{
    routes.openGallery.install([](platform::ViewController *from, const QVariantList &imageIds,
                                  int initialPage) -> platform::ViewController * {
        platform::ViewController *origin = routes::origin(from);
        // As with the images browser, null tells the caller that no gallery was opened. The page
        // index is passed on unchanged.
        if (!origin || imageIds.isEmpty())
            return nullptr;
        auto *gallery = new PZViewController(imageIds);
        gallery->setInitialPageIndex(initialPage);
        origin->presentViewController(gallery, true);
        return gallery;
    });
}

namespace {

// Takes either a full address or a bare path. An address with a scheme such as https is kept as it
// is, while "/tmp/a.jpg" has no scheme and becomes a file URL.
QUrl pictureAddress(const QString &url)
{
    const QUrl address(url);
    return address.scheme().isEmpty() ? QUrl::fromLocalFile(url) : address;
}

} // namespace

static void installMediaPhotoBrowserRoutes(MediaRoutes &routes)
{
    routes.openPhotoBrowser.install([](platform::ViewController *from,
                                       const QList<MediaRoutes::PhotoBrowserPicture> &pictures, int index) {
        QList<PhotoGroupItemPtr> items;
        for (const MediaRoutes::PhotoBrowserPicture &picture : pictures) {
            auto item = std::make_shared<PhotoGroupItem>();
            item->setLargeImageId(picture.fileId);
            // A positive file id is enough to name the picture, and the address is then left
            // unset. The address counts only for a picture whose id is 0 or less.
            if (picture.fileId <= 0)
                item->setLargeImageURL(pictureAddress(picture.url));
            item->setThumbView(picture.thumbView);
            items.append(item);
        }
        PhotoGroupView *browser = PhotoGroupView::initWithGroupItems(items);
        if (!browser)
            return;
        // The browser is laid over the whole navigation view when the opener sits in a stack, and
        // over the key window otherwise.
        QWidget *container = nullptr;
        if (platform::ViewController *origin = routes::origin(from)) {
            if (platform::NavigationController *navigation = origin->navigationController())
                container = navigation->view();
        }
        if (!container)
            container = platform::Window::keyWindow();
        if (!container) {
            // The browser was given no parent, so it is deleted by hand when there is nothing to
            // show it in.
            delete browser;
            return;
        }
        QWidget *source = nullptr;
        // An index outside the list does not stop the browser from opening: the initial page is
        // left unset and the browser is presented without a thumbnail as its source.
        if (index >= 0 && index < pictures.size()) {
            browser->setInitPageIndex(index);
            source = pictures.at(index).thumbView;
        }
        browser->presentFromImageView(source, container, true);
    });
}

using platform::keytext::text;

namespace {

// Picked files belong to whoever receives them. The pickers call this when the opener gave no
// callback, as the files would otherwise be left on disk with no owner.
void removePickedFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

// The picked media written into files of their own, over the screen that asked; the files
// are handed on whole, so the writing runs to its end.
LongTaskPtr showPickedMediaProcessing(platform::ViewController *screen)
{
    LongTaskPtr task = LongTask::create(text("正在处理..."), TaskCancel::None);
    // The task is returned even when the screen is gone and no progress can be shown, so the
    // callers can finish it without a check.
    if (screen)
        TaskProgressView::showInView(screen->view(), task);
    return task;
}

void pickImages(platform::ViewController *from, const MediaRoutes::ImagePickRequest &request,
                std::function<void(const QStringList &)> picked)
{
    // Without a starting screen the route ends silently, and the callback is not called.
    platform::ViewController *screen = routes::origin(from);
    if (!screen)
        return;
    KorvaIMImagePicker *picker = KorvaIMImagePicker::showPickerWithImageCountLimit(
        request.countLimit, screen, [picked](const QStringList &paths) {
            // The files have already been written when this runs, so exactly one side must take
            // charge of them: the opener, or the clean-up.
            if (picked)
                picked(paths);
            else
                removePickedFiles(paths);
        });
    picker->setAllowEditing(request.allowEditing);
    picker->setSaveCapturedImageToPhotoLibrary(request.saveCapturedImageToPhotoLibrary);
    picker->setSavesCapturedImagePosition(request.savesCapturedImagePosition);
    // These two limits are optional; when one is not set in the request, the picker keeps its own
    // value.
    if (request.imageShorterSideLimit)
        picker->setImageShorterSideLimit(*request.imageShorterSideLimit);
    if (request.imageCompressionQuality)
        picker->setImageCompressionQuality(*request.imageCompressionQuality);
}

// Runs in two steps: the helper reports what was picked, then that is written to a file whose path
// and type go to the callback. The callback is not called when nothing was picked or when writing
// failed; a failed write is reported on the screen, if it still exists.
void pickMediaFile(platform::ViewController *from, MediaRoutes::MediaKind kind, MediaRoutes::MediaSource source,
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
        // The release comes before the test for a result, so a pick that ended with nothing frees
        // the helper too. deleteLater is used because the helper's own block is running at this
        // point. The writing below goes through a static function and does not need the helper.
        if (helperGuard)
            helperGuard->deleteLater();
        if (!info)
            return;
        const LongTaskPtr task = showPickedMediaProcessing(guard);
        ImagePickHelper::processForMediaPickedInfo(*info, sourceType, [guard, kind, picked, task](const MediaPickedFile &result) {
            // Finished before the result is looked at, so the progress view ends on failure as
            // well as on success.
            task->finish();
            if (!result.file) {
                if (guard)
                    ViewControllerProgress::showMessageWithStatus(
                        guard, kind == MediaRoutes::MediaKind::Photo ? text("图片保存失败") : text("视频保存失败"),
                        MessageStatus::Error);
                return;
            }
            if (picked)
                picked(result.file->filePath(), result.file->fileType());
            else
                QFile::remove(result.file->filePath());
        });
    });
    helper->selectImageOrVideoWithImagePickType(
        kind == MediaRoutes::MediaKind::Photo ? ImagePickHelper::kPickPhoto : ImagePickHelper::kPickVideo,
        source == MediaRoutes::MediaSource::Camera ? ImagePickHelper::kSourceCamera : ImagePickHelper::kSourceLibrary, screen);
}

void pickPhotosFromSource(platform::ViewController *from, int limit, std::function<void(const QStringList &)> picked)
{
    platform::ViewController *screen = routes::origin(from);
    if (!screen)
        return;
    QPointer<platform::ViewController> guard(screen);
    // The limit is raised to at least 1 before the cast: 0 and -3 both become 1, while -3 cast
    // directly to quint32 would be 4294967293.
    QXImagePickerHelper::showLibraryPickerInViewController(screen, quint32(qMax(limit, 1)), false,
                                                           [guard, picked](const QList<QImage> &photos) {
        // An empty choice ends here, before any progress is shown.
        if (photos.isEmpty())
            return;
        const LongTaskPtr task = showPickedMediaProcessing(guard);
        // Devices with a 32-bit processor use a JPEG quality constant of their own; the limit on
        // the shorter side is the same for both.
        const bool cpu32 = platform::DeviceModel::isCPU32BIT();
        KorvaIMImagePicker::writeTemporaryJpegs(
            photos, KorvaIMImagePicker::kDefaultShorterSideLimit,
            cpu32 ? KorvaIMImagePicker::kCompressionQuality32Bit : KorvaIMImagePicker::kDefaultCompressionQuality,
            [picked, task](const QStringList &paths) {
                task->finish();
                if (picked)
                    picked(paths);
                else
                    removePickedFiles(paths);
            });
    });
}

void pickPhotoOrVideo(platform::ViewController *from, const MediaRoutes::PhotoOrVideoPickRequest &request)
{
    QXImageAndVideoPickerHelper *helper = QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(
        routes::origin(from), request.maxImagesCount, request.columnNumber, nullptr, request.pushPhotoPickerVc,
        request.maxVideoTimeLength, request.minVideoTimeLength);
    if (!helper)
        return;
    // The wrapper drops the asset list, which the opener does not ask for. It is installed only
    // when there is a callback behind it, since calling an empty std::function throws. The
    // callbacks further down are assigned directly, so an empty one stays empty on the helper.
    if (request.photosPicked)
        helper->didFinishPickingPhotosHandle = [done = request.photosPicked](const QList<QImage> &photos,
                                                                             const QList<platform::PhotoAsset> &, bool original) {
            done(photos, original);
        };
    helper->allowVideo = request.allowVideo;
    helper->videoRefused = request.videoRefused;
    helper->didFinishPickingVideoPathHandle = request.videoPicked;
    helper->recordComplete = request.videoRecorded;
    helper->recordImageComplete = request.photoTaken;
}

} // namespace

static void installMediaPickerSheetsRoutes(MediaRoutes &routes)
{
    // These routes return before the user has chosen anything; the outcome arrives through the
    // callbacks in the request or argument.
    routes.pickImages.install(pickImages);
    routes.pickMediaFile.install(pickMediaFile);
    routes.pickPhotosFromSource.install(pickPhotosFromSource);
    routes.pickPhotoOrVideo.install(pickPhotoOrVideo);
}

static void installMediaPointNameRoutes(MediaRoutes &routes)
{
    routes.makePointNamePicker.install([](QWidget *parent, int style, platform::ViewController *host,
                                          std::function<void(const QString &name)> selected,
                                          std::function<void(platform::ViewController *host)> openSettings) -> QWidget * {
        // The picker is created inside the given parent and returned without being shown here, so
        // the caller keeps control of its place and visibility.
        auto *picker = new QXPointNameSettingView(parent);
        // Style 0 means that the widget keeps the style it starts with.
        if (style != 0)
            picker->setStyle(style);
        picker->setResponderVC(host);
        picker->DidSelectName = std::move(selected);
        picker->openSettings = std::move(openSettings);
        return picker;
    });
}

namespace {

// Hands the import's marks to the opener's callback; lives as long as the screen.
class TrackPhotosReceiver : public QObject, public AddPhotosViewControllerDelegate
{
public:
    TrackPhotosReceiver(std::function<void(const QList<TrackPointDataPtr> &, int)> imported, QObject *parent)
        : QObject(parent), m_imported(std::move(imported))
    {
    }

    void didSelectMarkPoints(AddPhotosViewController *screen, const TrackPointDataList &marks) override
    {
        // The opener gets the marks together with the number of skipped photos, which is 0 when no
        // screen is passed along.
        if (m_imported)
            m_imported(marks, int(screen ? screen->skippedCount() : 0));
    }

private:
    std::function<void(const QList<TrackPointDataPtr> &, int)> m_imported;
};

void importTrackPhotos(platform::ViewController *from, const KorvaTrackDataPtr &track,
                       std::function<void(const QList<TrackPointDataPtr> &marks, int skipped)> imported)
{
    if (!track)
        return;
    auto *screen = new AddPhotosViewController;
    // The track's start and end bound the time range of the import. A track without this
    // information leaves the screen's own limits untouched.
    if (const KorvaTrackInfoPtr info = track->trackInfo()) {
        screen->setMinTime(info->startTime());
        screen->setMaxTime(info->endTime());
    }
    screen->setTrackData(track);
    // The screen owns its receiver, so the delegate cannot outlive the screen and needs no
    // separate clean-up.
    screen->setDelegate(new TrackPhotosReceiver(std::move(imported), screen));
    routes::push(from, screen);
}

} // namespace

static void installMediaTrackPhotosRoutes(MediaRoutes &routes)
{
    routes.importTrackPhotos.install(importTrackPhotos);
}

static void installMediaVideoRoutes(MediaRoutes &routes)
{
    routes.presentVideoPlayer.install(
        [](platform::ViewController *from, const QUrl &video, const QImage &cover, qint64 coverPicId) {
            platform::ViewController *start = routes::origin(from);
            // An empty address opens no player, so a caller may pass on a missing video without
            // testing for it.
            if (!start || video.isEmpty())
                return;
            auto *player = new KRZFVideoPlayerViewController(video, QString());
            player->setCoverPic(cover);
            player->setCoverPicId(coverPicId);
            start->presentViewController(player, true);
        });
}

using platform::keytext::text;

static void installMediaVoiceRoutes(MediaRoutes &routes)
{
    // The opener is left unnamed in both voice routes because the popups are shown on their own
    // and need no screen to start from.
    routes.openVoiceRecording.install([](platform::ViewController *, std::function<void(const QByteArray &, const QString &)> recorded,
                                         std::function<void(const QString &)> failed) {
        auto *popup = new RecordingView(text("录音"), QString(), text("取消"), text("完成"));
        // The handlers are moved in before the popup appears, so they are there for any result the
        // user produces.
        popup->setResultHandlers(std::move(recorded), std::move(failed));
        popup->show();
    });
    routes.openVoicePlayback.install([](platform::ViewController *, const QString &path) {
        auto *popup = new PlaySoundView(text("正在播放录音文件"), QString(), text("关闭"), QString());
        // The duration is read with the AMR file type whatever the path's ending, and it is set
        // before the popup shows, so the time is there when playback starts.
        popup->setTime(AudioHelper::getAudioDurationAtPath(path, AudioHelper::kAmrFileType));
        popup->show();
        popup->playSoundAtPath(path);
    });
}

MediaRoutes &MediaRoutes::shared()
{
    return platform::Shared<MediaRoutes>::instance();
}

void MediaRoutes::install()
{
    // The helpers do not depend on one another, since no two of them set the same route. This has
    // to run before the routes on the shared object have the bodies defined here.
    MediaRoutes &routes = shared();
    installMediaBrowserRoutes(routes);
    installMediaCameraRoutes(routes);
    installMediaEditorRoutes(routes);
    installMediaGalleryRoutes(routes);
    installMediaPhotoBrowserRoutes(routes);
    installMediaPickerSheetsRoutes(routes);
    installMediaPointNameRoutes(routes);
    installMediaTrackPhotosRoutes(routes);
    installMediaVideoRoutes(routes);
    installMediaVoiceRoutes(routes);
}
