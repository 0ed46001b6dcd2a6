/*
 * Lets the user pick photos from the camera or the album and hands them on as paths of reduced
 * temporary JPEG files. One shared picker serves a pick: the static entry points set it up, a
 * sheet or the caller chooses the source, and the chosen screen returns its pictures through
 * callbacks. A single photo is written at once, several on a background queue, and both end in
 * deliver() followed by drop(). drop() empties the shared slot, so the next pick starts with a new
 * object and default settings. Callbacks hold weak pointers, since the picker, the screens and the
 * sheet can each go first.
 */
#include "Media/Screens/PickerSheets/KorvaIMImagePicker.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Base/Images/ImageScaling.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Core/Setting/SettingManager.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationBar.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <memory>

Q_LOGGING_CATEGORY(lcImagePicker, "pendari.media.imagepicker")

namespace {

using platform::keytext::text;

// Seconds from 1970 to 1 January 2001, the reference date of the file names.
constexpr double kTmpNameReferenceDate = 978307200.0;

// The process-wide reference to the shared picker.
struct SharedImagePickerSlot
{
    // Weak, so the slot reads as empty if the picker is deleted by other means than drop().
    QPointer<KorvaIMImagePicker> picker;
    // Deletes a picker still in the slot when the slot itself goes; with none left this does
    // nothing.
    ~SharedImagePickerSlot() { delete picker.data(); }
};

// The configured folder comes first, the platform's own one only when that is not set.
QString imagePickerTemporaryFolder()
{
    const QString folder = gTemporaryDirectory();
    return folder.isEmpty() ? platform::Paths::tmp() : folder;
}

} // namespace

KorvaIMImagePicker::KorvaIMImagePicker(QObject *parent) : QObject(parent) {}

KorvaIMImagePicker::~KorvaIMImagePicker()
{
    // The sheet may stay up longer than the picker, so it is left with nothing to call.
    if (m_actionSheet)
        m_actionSheet->setCompletion({});
}

// Makes a picker when the slot is empty. Until drop() each call returns the same object, with the
// settings, delegate and block of earlier calls still on it.
KorvaIMImagePicker &KorvaIMImagePicker::shared()
{
    SharedImagePickerSlot &slot = platform::Shared<SharedImagePickerSlot>::instance();
    if (!slot.picker)
        slot.picker = new KorvaIMImagePicker;
    return *slot.picker;
}

// Looks without creating: null when no pick has been started or the last one has ended.
KorvaIMImagePicker *KorvaIMImagePicker::sharedPicker()
{
    return platform::Shared<SharedImagePickerSlot>::exists() ? platform::Shared<SharedImagePickerSlot>::instance().picker.data() : nullptr;
}

void KorvaIMImagePicker::drop()
{
    SharedImagePickerSlot &slot = platform::Shared<SharedImagePickerSlot>::instance();
    // The slot is emptied at once although the deletion waits for the event loop, so a new pick
    // begun in between gets its own object. The comparison keeps a late call of an old picker from
    // throwing out its successor.
    if (slot.picker == this)
        slot.picker = nullptr;
    // Its own callbacks may still be on the stack.
    deleteLater();
}

// Shows the source sheet first. The returned picker belongs to the shared slot and deletes itself
// after the pick, so a caller must not delete it or keep a plain pointer to it.
KorvaIMImagePicker *KorvaIMImagePicker::showPickerWithImageCountLimit(quint32 countLimit, KorvaIMImagePickerDelegate *delegate,
                                                                     platform::ViewController *viewController)
{
    KorvaIMImagePicker &picker = shared();
    picker.setCountLimit(countLimit);
    picker.setDelegate(delegate);
    picker.setBackViewController(viewController);
    picker.show();
    return &picker;
}

KorvaIMImagePicker *KorvaIMImagePicker::showPickerWithImageCountLimit(quint32 countLimit, platform::ViewController *viewController,
                                                                     SelectionBlock completion)
{
    // Passing a null delegate also clears one left from an earlier call, so only the block hears
    // of this pick.
    KorvaIMImagePicker *picker = showPickerWithImageCountLimit(countLimit, static_cast<KorvaIMImagePickerDelegate *>(nullptr),
                                                               viewController);
    // The pointer is still good even if show() found no screen and dropped the picker, because
    // drop() puts off the deletion.
    picker->setSelectionBlock(std::move(completion));
    return picker;
}

// Goes straight to the camera without the source sheet. The completion gets one path and is called
// only for a photo that was written.
KorvaIMImagePicker *KorvaIMImagePicker::showCameraPickerInViewController(platform::ViewController *viewController,
                                                                        bool allowsEditing,
                                                                        std::function<void(const QString &path)> completion)
{
    KorvaIMImagePicker &picker = shared();
    picker.setBackViewController(viewController);
    picker.setAllowEditing(allowsEditing);
    if (completion)
        picker.setSelectionBlock([completion](const QStringList &paths) {
            // An empty list means the photo could not be written; it stops here and the completion
            // is not called.
            if (!paths.isEmpty())
                completion(paths.first());
        });
    picker.showPickerWithSourceType(kSourceCamera);
    return &picker;
}

// Skips the source sheet. Here the block does get an empty list when no photo could be written,
// but a cancel ends the pick without calling it.
KorvaIMImagePicker *KorvaIMImagePicker::showLibraryPickerInViewController(platform::ViewController *viewController,
                                                                         quint32 countLimit, bool allowsEditing,
                                                                         SelectionBlock completion)
{
    KorvaIMImagePicker &picker = shared();
    picker.setBackViewController(viewController);
    picker.setCountLimit(countLimit);
    picker.setAllowEditing(allowsEditing);
    picker.setSelectionBlock(std::move(completion));
    picker.showPickerWithSourceType(kSourceLibrary);
    return &picker;
}

KorvaIMImagePickerDelegate *KorvaIMImagePicker::delegate() const
{
    // A delegate that is a QObject reads as null once destroyed. One that is not cannot be tracked
    // and is returned as it was set, so it has to stay alive until the pick is over.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void KorvaIMImagePicker::setDelegate(KorvaIMImagePickerDelegate *delegate)
{
    m_delegate = delegate;
    // The cast goes across from the delegate interface to QObject and gives null for a delegate
    // that is not one, or for no delegate.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Kept apart because the weak pointer is null both for a destroyed QObject and for a delegate
    // that never was one.
    m_delegateIsObject = m_delegateObject != nullptr;
}

int KorvaIMImagePicker::shorterSideLimitFor(bool cpu32Bit) const
{
    // The 32-bit value is a ceiling and not a replacement: a caller's smaller limit stays in
    // force.
    return cpu32Bit ? qMin(m_imageShorterSideLimit, kShorterSideLimit32Bit) : m_imageShorterSideLimit;
}

double KorvaIMImagePicker::compressionQualityFor(bool cpu32Bit) const
{
    return cpu32Bit ? qMin(m_imageCompressionQuality, kCompressionQuality32Bit) : m_imageCompressionQuality;
}

// The screen set by the caller wins over the top-most one. Null when there is neither, and then
// the pick is dropped.
platform::ViewController *KorvaIMImagePicker::presenter() const
{
    if (m_backViewController)
        return m_backViewController;
    AppNavigation *navigation = AppNavigation::current();
    return navigation ? navigation->currentTopPresentedViewController() : nullptr;
}

void KorvaIMImagePicker::show()
{
    // A sheet of this picker still up goes first, without counting as a cancel of the pick.
    if (m_actionSheet) {
        m_actionSheet->setCompletion({});
        m_actionSheet->dismissViewController(false);
        m_actionSheet = nullptr;
    }
    platform::ViewController *screen = presenter();
    if (!screen) {
        drop();
        return;
    }
    auto *sheet = new platform::AlertController(text("图片来源"), QString(), platform::AlertController::Style::ActionSheet);
    sheet->addAction({text("相机"), platform::AlertAction::Style::Default, {}});
    sheet->addAction({text("本地相册"), platform::AlertAction::Style::Default, {}});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    QPointer<KorvaIMImagePicker> self(this);
    // The index follows the order of the addAction calls: 0 is the camera, 1 the library. Cancel,
    // or any other value, ends the pick.
    sheet->setCompletion([self](int index) {
        if (!self)
            return;
        // Cleared before the next screen opens, so that the answered sheet is no longer taken for
        // one still showing.
        self->m_actionSheet = nullptr;
        if (index == 0)
            self->showPickerWithSourceType(kSourceCamera);
        else if (index == 1)
            self->showPickerWithSourceType(kSourceLibrary);
        else
            self->drop();
    });
    m_actionSheet = sheet;
    screen->presentViewController(sheet, true);
}

// Also the direct way in for callers that have chosen the source themselves. Every early return
// drops the picker, else it would stay in the slot with its old settings.
void KorvaIMImagePicker::showPickerWithSourceType(int sourceType)
{
    platform::ViewController *screen = presenter();
    if (!screen) {
        drop();
        return;
    }
    // The camera needs a device, the library a folder that exists or can be created.
    const bool unavailable = sourceType == kSourceCamera ? !platform::CameraCapture::hasCameraDevice()
                                                         : !QDir().mkpath(platform::PhotoLibrary::libraryFolder());
    if (unavailable) {
        UIAlertViewUtility::presentAlert(text("错误"), text("来源不可用"), {{text("确定"), platform::AlertAction::Style::Cancel, {}}});
        drop();
        return;
    }
    // The count limit matters only for the library. A limit of exactly 1 gets the picker with
    // optional cropping, any other the album picker.
    if (sourceType == kSourceCamera)
        openCamera(screen);
    else if (m_countLimit == 1)
        openSinglePhotoPicker(screen);
    else
        openAlbumPicker(screen);
}

void KorvaIMImagePicker::openCamera(platform::ViewController *screen)
{
    // Our own camera serves as the platform camera. It asks for camera access itself and shows "yes" and "no" before handing on.
    auto *camera = new TREvideoRecorderVC;
    camera->setCameraRecodeType(TREvideoRecorderVC::PhotoOnly);
    camera->setSavesPositionToAlbum(m_savesCapturedImagePosition);
    // Tells a closed camera from a used one, as the screen is destroyed in both cases.
    auto delivered = std::make_shared<bool>(false);
    QPointer<KorvaIMImagePicker> self(this);
    camera->setRecordImageComplete([self, delivered](const QImage &photo) {
        *delivered = true;
        if (self)
            self->handleSinglePhoto(photo, true);
    });
    // Closed without a photo: the pick is over.
    connect(camera, &QObject::destroyed, this, [self, delivered] {
        if (self && !*delivered)
            self->drop();
    });
    screen->presentViewController(NavigationBarConfit::initWithRootViewController(camera, true), true);
}

void KorvaIMImagePicker::openSinglePhotoPicker(platform::ViewController *screen)
{
    auto *picker = new PVImagePickerController(1, 4, nullptr, true, 0, 0, PVImagePickerController::CameraRollGrid);
    picker->setAllowPickingVideo(false);
    picker->setAllowPickingImage(true);
    picker->setSortAscendingByModificationDate(false);
    // The photo as stored, as the platform's picker hands it; it is reduced here.
    picker->setIsSelectOriginalPhoto(true);
    // Cropping is offered only on this path; the album picker does not look at the editing flag.
    picker->setAllowCrop(m_allowEditing);
    QPointer<KorvaIMImagePicker> self(this);
    picker->didFinishPickingPhotosHandle = [self](const QList<QImage> &photos, const QList<platform::PhotoAsset> &, bool) {
        if (!self)
            return;
        if (photos.isEmpty())
            self->drop();
        else
            self->handleSinglePhoto(photos.first(), false);
    };
    picker->imagePickerControllerDidCancelHandle = [self] {
        if (self)
            self->drop();
    };
    screen->presentViewController(picker, true);
}

void KorvaIMImagePicker::openAlbumPicker(platform::ViewController *screen)
{
    auto *picker = new PVImagePickerController(int(m_countLimit), 4, nullptr, true, 0, 0, PVImagePickerController::CameraRollGrid);
    picker->setAllowPickingVideo(false);
    picker->setAllowPickingImage(true);
    picker->setSortAscendingByModificationDate(false);
    // The picker stays up with "正在处理..." while the photos are written.
    picker->setAutoDismiss(false);
    QPointer<KorvaIMImagePicker> self(this);
    // The picker screen and this object can go independently of each other, so each has its own
    // weak pointer.
    QPointer<PVImagePickerController> guard(picker);
    picker->didFinishPickingPhotosHandle = [self, guard](const QList<QImage> &photos, const QList<platform::PhotoAsset> &, bool) {
        if (self)
            self->handleImageAssets(photos, guard);
    };
    picker->imagePickerControllerDidCancelHandle = [self, guard] {
        // With automatic dismissal off, a cancel has to close the screen here.
        if (guard)
            guard->dismissViewController(true);
        if (self)
            self->drop();
    };
    screen->presentViewController(picker, true);
}

// Runs on the calling thread from reducing to delivery. A photo that cannot be written is still
// delivered, as an empty list, so that the block learns of the failure.
void KorvaIMImagePicker::handleSinglePhoto(const QImage &photo, bool fromCamera)
{
    const bool cpu32 = platform::DeviceModel::isCPU32BIT();
    const QImage reduced = ImageScaling::resizeByShorterSideLimit(photo, shorterSideLimitFor(cpu32));
    const QString path = reduced.isNull() ? QString() : saveTmpImage(reduced);
    if (path.isEmpty())
        qCWarning(lcImagePicker) << "a picked photo could not be written";
    deliver(path.isEmpty() ? QStringList() : QStringList{path});
    // The camera keeps its own album copy whenever the album setting is on; only a caller
    // that wants one without that setting gets it here, so a shot is never saved twice.
    if (fromCamera && !reduced.isNull() && m_saveCapturedImageToPhotoLibrary
        && !SettingManager::defaultManager().enableAutoSaveImage())
        PhotoAlbum::saveToPhotoLibraryWithMetadata(
            reduced, {}, m_savesCapturedImagePosition ? PhotoAlbum::Origin::TakenInApp : PhotoAlbum::Origin::Picked, {});
    // Comes last, after the album copy has read this object's settings.
    drop();
}

void KorvaIMImagePicker::handleImageAssets(const QList<QImage> &photos, PVImagePickerController *picker)
{
    // The writing takes a while and the user may lose the screen meanwhile; the plain pointer is
    // used only before it starts.
    QPointer<PVImagePickerController> guard(picker);
    // The photos are handed on as whole files: the writing runs to its end.
    const LongTaskPtr task = LongTask::create(text("正在处理..."), TaskCancel::None);
    if (picker) {
        TaskProgressView::showInView(picker->view(), task);
        // Keeps the bar's buttons from closing or changing the screen while the files are being
        // written.
        picker->navigationBar()->setEnabled(false);
    }
    const double quality = compressionQualityFor(platform::DeviceModel::isCPU32BIT());
    QPointer<KorvaIMImagePicker> self(this);
    writeTemporaryJpegs(photos, m_imageShorterSideLimit, quality, [self, guard, task](const QStringList &paths) {
        task->finish();
        // Holds its own copies of the paths and the weak pointer, as it may run only after the
        // dismissal, when the callback around it has returned.
        auto finish = [paths, self] {
            if (self) {
                self->deliver(paths);
                self->drop();
            } else {
                // Nobody is left to take the files over, so they are removed instead of staying in
                // the temporary folder.
                for (const QString &path : paths)
                    QFile::remove(path);
            }
        };
        if (!guard) {
            finish();
            return;
        }
        // Delivery waits for the end of the dismissal, so a receiver that opens a screen of its
        // own does not meet one that is still closing.
        guard->dismissViewController(true, finish);
    });
}

void KorvaIMImagePicker::writeTemporaryJpegs(const QList<QImage> &photos, int shorterSideLimit, double quality,
                                             SelectionBlock completion)
{
    // Works on copies alone and touches no member, so the writing goes on even when the picker has
    // been deleted.
    platform::Dispatch::async(platform::QueuePriority::Default, [photos, shorterSideLimit, quality, completion] {
        QStringList paths;
        for (const QImage &photo : photos) {
            // One reduced picture at a time.
            const QString path = writeTemporaryJpeg(ImageScaling::resizeByShorterSideLimit(photo, shorterSideLimit), quality);
            // Failed pictures are left out and the rest keep their order. Of three photos with a
            // bad second one, two paths arrive, and the second path belongs to the third photo.
            if (!path.isEmpty())
                paths.append(path);
        }
        if (paths.size() < photos.size())
            qCWarning(lcImagePicker) << photos.size() - paths.size() << "picked photos could not be written";
        platform::Dispatch::asyncOnMain([paths, completion] {
            if (completion)
                completion(paths);
        });
    });
}

// The delegate hears only of a pick with files, the block also of an empty one; with both set,
// both get the same paths. The receiver then owns the files. With neither they are deleted here.
void KorvaIMImagePicker::deliver(const QStringList &paths)
{
    KorvaIMImagePickerDelegate *told = delegate();
    if (told && !paths.isEmpty())
        told->didFinishImagePick(this, paths);
    if (m_selectionBlock)
        m_selectionBlock(paths);
    else if (!told)
        for (const QString &path : paths)
            QFile::remove(path);
}

QString KorvaIMImagePicker::saveTmpImage(const QImage &image) const
{
    return writeTemporaryJpeg(image, compressionQualityFor(platform::DeviceModel::isCPU32BIT()));
}

// Returns the path, or an empty string when encoding or writing fails. It uses no member, which is
// what lets the background queue call it.
QString KorvaIMImagePicker::writeTemporaryJpeg(const QImage &image, double quality)
{
    if (image.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", qRound(quality * 100)))
        return {};
    const QDir folder(imagePickerTemporaryFolder());
    // Creates the folder with its parents if needed. The result is not checked here: without the
    // folder the write below fails and gives an empty path.
    folder.mkpath(QStringLiteral("."));
    // Milliseconds since the reference date: a current time of 978307201.5 seconds gives 1500.
    const double millis = (platform::Clock::currentTime() - kTmpNameReferenceDate) * 1000.0;
    // A name already taken gets another random part; an existing file is never overwritten.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const qint64 random = QRandomGenerator::global()->bounded(0x7fffffff);
        // The random number counts as seconds: 1500 milliseconds and a random 2 give 3500_tmp.jpg.
        // The names therefore say nothing about the age or order of the files.
        const QString path = folder.filePath(QStringLiteral("%1_tmp.jpg").arg(qint64(millis + 1000.0 * double(random))));
        if (QFileInfo::exists(path))
            continue;
        // A picture cut short on a full disk is no picture: the writer answers for every byte.
        return platform::writeFileAtomically(path, jpeg) ? path : QString();
    }
    // Three names in a row were taken; the picture then counts as not written.
    return {};
}

platform::ViewController *KorvaIMImagePicker::backViewController() const
{
    return m_backViewController;
}

void KorvaIMImagePicker::setBackViewController(platform::ViewController *screen)
{
    m_backViewController = screen;
}

// Set while the source sheet is up; its answer resets it.
platform::AlertController *KorvaIMImagePicker::actionSheet() const
{
    return m_actionSheet;
}
