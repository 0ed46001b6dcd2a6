/*
 * Gets one photo or video from the camera or the photo library and turns it into an attachment
 * file, in two separate steps. The first opens a screen and sends what comes back, or nothing for
 * a cancel, through finish() to the block set on the helper. The second is static: the info goes
 * to a background queue, where a photo is encoded as JPEG or a video is copied, and the result
 * returns on the main thread. The source number passed to the second step decides whether a picked
 * video inside the library folder may be deleted afterwards.
 */
#include "Media/Screens/PickerSheets/ImagePickHelper.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcImagePick, "pendari.media.imagepick")

namespace {

using platform::keytext::text;

// Videos are copied a slice at a time: a long recording never sits whole in memory.
constexpr qint64 kVideoCopyChunk = 256 * 1024;

// Has a single button without a handler, so nothing is reported back when it is closed.
void showPickAlert(const QString &message)
{
    UIAlertViewUtility::presentAlert(text("提示"), message, {{text("确定"), platform::AlertAction::Style::Cancel, {}}});
}

// May be null when no screen is given and there is no current navigation; the caller has to check.
platform::ViewController *pickPresenter(platform::ViewController *from)
{
    if (from)
        return from;
    AppNavigation *navigation = AppNavigation::current();
    return navigation ? navigation->currentTopPresentedViewController() : nullptr;
}

bool isInsidePickFolder(const QString &path, const QString &folder)
{
    // The closing slash limits the match to whole folder names: with the folder /a/Photos, the
    // file /a/Photos2/x.mov does not count as inside. Cleaning both paths first resolves "..", so
    // /a/Photos/../x.mov is outside as well.
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(base);
}

// Encodes in memory first, so a picture that cannot be encoded leaves no file behind. Each failure
// gives a null file with its reason.
MediaPickedFile pickedPhotoFile(const MediaPickedInfo &info)
{
    if (info.originalImage.isNull())
        return {nullptr, QStringLiteral("no picture was picked")};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The encoder takes whole numbers from 0 to 100, so 0.67 becomes 67 and 0.4 becomes 40.
    const int quality = qRound(ImagePickHelper::jpegQualityForDevice(platform::DeviceModel::deviceString()) * 100);
    if (!info.originalImage.save(&buffer, "JPEG", quality))
        return {nullptr, QStringLiteral("the picture could not be encoded")};
    const QString path = LocalFileManager::saveLocalGeneratedData(jpeg, LocalFileManager::Picture);
    if (path.isEmpty())
        return {nullptr, QStringLiteral("the picture could not be written")};
    return {KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Picture), {}};
}

// Returns an empty string on success, else the reason. The target is written through an atomic
// writer and takes its place only with commit().
QString copyPickedVideo(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    platform::AtomicFileWriter target(to);
    if (const platform::WriteResult opened = target.open(); !opened)
        return opened.error();
    QByteArray chunk;
    while (!(chunk = source.read(kVideoCopyChunk)).isEmpty()) {
        if (!target.write(chunk))
            return target.errorString();
    }
    // An empty chunk ends the loop both at the end of the file and after a failed read. Only
    // error() tells them apart; without this check a video cut short would be committed as a whole
    // one.
    if (source.error() != QFileDevice::NoError) {
        target.cancel();
        return source.errorString();
    }
    return target.commit().error();
}

// Checks the container before it creates or writes anything, so a file that is no video costs only
// a short read.
MediaPickedFile pickedVideoFile(const MediaPickedInfo &info)
{
    const QString extension = ImagePickHelper::videoContainerExtension(info.mediaURL);
    if (extension.isEmpty())
        return {nullptr, QStringLiteral("the picked file is no video")};
    const QFileInfo generated(LocalFileManager::createPathForLocalGeneratedDataOfType(LocalFileManager::Video));
    if (generated.fileName().isEmpty())
        return {nullptr, QStringLiteral("there is no folder for videos")};
    // Takes the generated name but the extension of the real container: a generated abc.mp4
    // becomes abc.mov for a QuickTime file. The bytes are copied unchanged, so the name has to
    // follow them.
    const QString target = generated.dir().filePath(generated.completeBaseName() + QLatin1Char('.') + extension);
    LocalFileManager::createDirectoryIfNotExisted(generated.absolutePath());
    const QString error = copyPickedVideo(info.mediaURL, target);
    if (!error.isEmpty())
        return {nullptr, QStringLiteral("the video could not be written: %1").arg(error)};
    return {KorvaFileInfo::initWithFileAtPath(target, LocalFileManager::Video), {}};
}

} // namespace

ImagePickHelper::ImagePickHelper(QObject *parent) : QObject(parent) {}

void ImagePickHelper::showSourceUnsupportedAlert()
{
    showPickAlert(text("设备不支持"));
}

ImagePickHelper::~ImagePickHelper() = default;

// The block is not called when the source type is unknown, when there is no screen to present on,
// or when opening ends in an alert. A caller must not wait for an answer in these cases.
void ImagePickHelper::selectImageOrVideoWithImagePickType(int pickType, int sourceType, platform::ViewController *from)
{
    if (sourceType != kSourceCamera && sourceType != kSourceLibrary)
        return;
    platform::ViewController *presenter = pickPresenter(from);
    if (!presenter)
        return;
    if (sourceType == kSourceCamera)
        openCamera(pickType, presenter);
    else
        openLibrary(pickType, presenter);
}

void ImagePickHelper::openCamera(int pickType, platform::ViewController *presenter)
{
    if (!platform::CameraCapture::hasCameraDevice()) {
        showSourceUnsupportedAlert();
        return;
    }
    // Our own camera serves as the system camera. It keeps the album copy of a kept photo or
    // video itself, after "yes", so nothing here writes to the album a second time.
    auto *camera = new TREvideoRecorderVC;
    camera->setMaxVideoTime(60);
    camera->setMinVideoTime(3);
    camera->setCameraRecodeType(pickType == kPickPhoto ? TREvideoRecorderVC::PhotoOnly : TREvideoRecorderVC::VideoOnly);
    // Shared by the three callbacks below, because the camera screen is also destroyed after a
    // successful shot. Only a flag still false at that point means the user closed it.
    auto delivered = std::make_shared<bool>(false);
    // The camera screen can outlive the helper, so its callbacks hold a weak pointer and test it
    // before they call finish().
    QPointer<ImagePickHelper> self(this);
    camera->setRecordImageComplete([self, delivered](const QImage &photo) {
        *delivered = true;
        MediaPickedInfo info;
        info.mediaType = kUTTypeImage;
        info.originalImage = photo;
        if (self)
            self->finish(info, kPlatformSourceCamera);
    });
    camera->setRecordComplete([self, delivered](const QUrl &video) {
        *delivered = true;
        MediaPickedInfo info;
        info.mediaType = kUTTypeMovie;
        // A file URL becomes a plain path, as the later steps open and remove the video by path.
        info.mediaURL = video.isLocalFile() ? video.toLocalFile() : video.toString();
        if (self)
            self->finish(info, kPlatformSourceCamera);
        else
            QFile::remove(info.mediaURL);
    });
    // The close button hands nothing on: that is a cancel.
    connect(camera, &QObject::destroyed, this, [self, delivered] {
        // With the helper gone nobody is left to hear of the cancel, and the connection, bound to
        // the helper, is gone too.
        if (self && !*delivered)
            self->finish(std::nullopt, kPlatformSourceCamera);
    });
    presenter->presentViewController(NavigationBarConfit::initWithRootViewController(camera, true), true);
}

void ImagePickHelper::openLibrary(int pickType, platform::ViewController *presenter)
{
    const bool photo = pickType == kPickPhoto;
    // mkpath also succeeds when the folder already exists, so this fails only where it cannot be
    // created.
    if (!QDir().mkpath(platform::PhotoLibrary::libraryFolder())) {
        showPickAlert(text("设备不支持"));
        return;
    }
    // An album without a single item of the kind asked for says so instead of opening empty.
    if (platform::PhotoLibrary::isAuthorized()
        && platform::PhotoLibrary::fetchAlbums(platform::PhotoFetchOptions::forFlags(!photo, photo, true)).isEmpty()) {
        // Reached only with access already granted. Without it an empty list would prove nothing,
        // so the picker is opened instead.
        showPickAlert(photo ? text("相册中没有照片") : text("相册中没有视频"));
        return;
    }
    auto *picker = new PVImagePickerController(1, 4, nullptr, true, 0, 0,
                                               photo ? PVImagePickerController::CameraRollGrid
                                                     : PVImagePickerController::VideosOnlyGrid);
    // The two flags are always opposite, so one pick offers either photos or videos, in line with
    // the album check above.
    picker->setAllowPickingVideo(!photo);
    picker->setAllowPickingImage(photo);
    picker->setSortAscendingByModificationDate(false);
    // The photo as it is stored, as a system picker would hand it.
    picker->setIsSelectOriginalPhoto(true);
    QPointer<ImagePickHelper> self(this);
    picker->didFinishPickingPhotosHandle = [self](const QList<QImage> &photos, const QList<platform::PhotoAsset> &, bool) {
        if (!self)
            return;
        // A finish without a single picture is reported as a cancel, which keeps first() below
        // from running on an empty list.
        if (photos.isEmpty()) {
            self->finish(std::nullopt, kPlatformSourceLibrary);
            return;
        }
        MediaPickedInfo info;
        info.mediaType = kUTTypeImage;
        info.originalImage = photos.first();
        self->finish(info, kPlatformSourceLibrary);
    };
    picker->didFinishPickingVideoPathHandle = [self](const QUrl &video) {
        MediaPickedInfo info;
        info.mediaType = kUTTypeMovie;
        info.mediaURL = video.isLocalFile() ? video.toLocalFile() : video.toString();
        if (self)
            self->finish(info, kPlatformSourceLibrary);
    };
    picker->imagePickerControllerDidCancelHandle = [self] {
        if (self)
            self->finish(std::nullopt, kPlatformSourceLibrary);
    };
    presenter->presentViewController(picker, true);
}

// The one way to the block for the camera and the library. Without a block a camera recording has
// no taker and is removed here; a library video is left alone, since it may be the user's stored
// file.
void ImagePickHelper::finish(const std::optional<MediaPickedInfo> &info, int platformSource)
{
    if (m_mediaPickcomplitionBlock)
        m_mediaPickcomplitionBlock(info, platformSource);
    else if (info && platformSource == kPlatformSourceCamera && info->mediaType == kUTTypeMovie)
        QFile::remove(info->mediaURL);
}

void ImagePickHelper::processForMediaPickedInfo(const MediaPickedInfo &info, int sourceType, FileCompletion completion)
{
    // The lambdas hold copies of the info and the completion, so the caller and even the helper
    // may be gone before the file is written.
    platform::Dispatch::async(platform::QueuePriority::Default, [info, sourceType, completion] {
        const MediaPickedFile result = KRFileInfoFromMediaPickedInfo(info, sourceType);
        // The completion goes back to the main thread because it usually touches screens, which Qt
        // allows only there.
        platform::Dispatch::asyncOnMain([result, completion] {
            if (completion)
                completion(result);
        });
    });
}

// Blocks while it encodes or copies, hence the queue in processForMediaPickedInfo. The source type
// is the platform's number, where the library is 0, not the 2 used to open it.
MediaPickedFile ImagePickHelper::KRFileInfoFromMediaPickedInfo(const MediaPickedInfo &info, int sourceType)
{
    MediaPickedFile result;
    if (info.mediaType == kUTTypeImage) {
        result = pickedPhotoFile(info);
    } else if (info.mediaType == kUTTypeMovie) {
        result = pickedVideoFile(info);
        // The camera's recording is ours once handed over; a library file or the picker's
        // export of one inside the library stays where it is.
        const bool owned = sourceType == kPlatformSourceCamera
                           || !isInsidePickFolder(info.mediaURL, platform::PhotoLibrary::libraryFolder());
        // Comes after the copy, which reads from this very file.
        if (owned && !info.mediaURL.isEmpty())
            QFile::remove(info.mediaURL);
    } else {
        result.error = QStringLiteral("unknown media type");
    }
    // A null file is the sign of failure for callers; the error text only explains it.
    if (!result.file)
        qCWarning(lcImagePick) << "picked media not attached:" << result.error;
    return result;
}

double ImagePickHelper::jpegQualityForDevice(const QString &deviceModel)
{
    // Both names must match exactly; a longer or differently written model string gets 0.67.
    return deviceModel == QLatin1String("iPhone4S") || deviceModel == QLatin1String("iPhone5") ? 0.4 : 0.67;
}

// Goes by the content and not by the name, so a wrongly named file still gets the right extension.
// A file that cannot be opened gives an empty string, the same as one that is no video.
QString ImagePickHelper::videoContainerExtension(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An MP4-family file starts with a box: four bytes of length, four of type and, for "ftyp",
    // four of brand. Twelve bytes therefore decide, and eight are enough for the older QuickTime
    // boxes.
    const QByteArray head = file.read(12);
    if (head.size() < 8)
        return {};
    const QByteArray box = head.mid(4, 4);
    if (box == "ftyp" && head.size() >= 12) {
        // For example, the brand "qt  " with its two spaces gives mov, "3gp4" gives 3gp and "isom"
        // gives mp4. Any other brand also counts as mp4.
        const QByteArray brand = head.mid(8, 4);
        if (brand == "qt  ")
            return QStringLiteral("mov");
        if (brand.startsWith("3g"))
            return QStringLiteral("3gp");
        return QStringLiteral("mp4");
    }
    // Older QuickTime files start with one of these boxes and have no file type box.
    if (box == "moov" || box == "mdat" || box == "wide" || box == "free" || box == "skip")
        return QStringLiteral("mov");
    return {};
}
