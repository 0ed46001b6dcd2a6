/*
 * Offers photo, video or album on one sheet and opens the screen that fits the choice. Camera
 * choices pass through takePhotoOrVideo, which settles whether video is allowed, whether there is
 * a camera and whether access is granted, before showShortVideoCameraView builds the screen; the
 * album choice goes straight to the picker. The current helper sits in a shared slot, and the
 * callbacks stay on it until one of the two screens is built. Deferred steps hold the helper
 * weakly, so a choice or permission answer that arrives after its deletion does nothing.
 */
#include "Media/Screens/PickerSheets/QXImageAndVideoPickerHelper.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Media/Screens/PickerSheets/ImagePickHelper.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/ViewController.h"

namespace {

using platform::keytext::text;

// Owns the current helper, which has no parent. The guarded pointer turns null if the helper is
// deleted elsewhere, so the delete here can't hit it twice.
struct PhotoOrVideoHelperSlot
{
    QPointer<QXImageAndVideoPickerHelper> helper;
    ~PhotoOrVideoHelperSlot() { delete helper.data(); }
};

ActionSheetItem photoOrVideoSheetItem(const char *title)
{
    return ActionSheetItem(text(title), Palette::color(PaletteRole::LinkDeep), true);
}

} // namespace

QXImageAndVideoPickerHelper::QXImageAndVideoPickerHelper(QObject *parent) : QObject(parent) {}

QXImageAndVideoPickerHelper::~QXImageAndVideoPickerHelper() = default;

QXImageAndVideoPickerHelper *QXImageAndVideoPickerHelper::current()
{
    // Asks exists() first, so a mere query doesn't go through instance() when no sheet has been
    // shown yet.
    return platform::Shared<PhotoOrVideoHelperSlot>::exists() ? platform::Shared<PhotoOrVideoHelperSlot>::instance().helper.data() : nullptr;
}

QXImageAndVideoPickerHelper *QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(
    platform::ViewController *fatherViewController, int maxImagesCount, int columnNumber,
    PVImagePickerControllerDelegate *delegate, bool pushPhotoPickerVc, int maxVideoTimeLength, int minVideoTimeLength)
{
    // Leaves before the slot is touched: a call without a screen keeps the earlier helper, and
    // current() still returns it.
    if (!fatherViewController)
        return nullptr;
    PhotoOrVideoHelperSlot &slot = platform::Shared<PhotoOrVideoHelperSlot>::instance();
    // Deletion waits for the event loop, so this call may come from inside one of the old helper's
    // own callbacks. The slot is pointed at the new helper below, which leaves the old one to
    // deleteLater alone.
    if (slot.helper)
        slot.helper->deleteLater();
    auto *helper = new QXImageAndVideoPickerHelper;
    helper->m_fatherVC = fatherViewController;
    slot.helper = helper;

    ActionSheetItem album = photoOrVideoSheetItem("从手机相册选择");
    album.setDetailTitle(text("照片或视频"));
    album.setDetailTitleTextColor(Palette::color(PaletteRole::SecondaryText));
    // The order here fixes the indexes tested below: 0 photo, 1 video, 2 album. The cancel title
    // is passed separately and has no branch.
    auto *sheet = new LYTActionSheet(QString(), text("取消"), QList<ActionSheetItem>{photoOrVideoSheetItem("拍照"), photoOrVideoSheetItem("拍摄视频"), album});
    helper->m_actionSheet = sheet;
    QPointer<QXImageAndVideoPickerHelper> self(helper);
    // The limits are copied into the closure for the album branch only; the camera branches pass
    // just a code. The delegate is held as a plain pointer, so it must stay alive until the user
    // has chosen. The presenting screen is read from m_fatherVC at the time of the choice, so a
    // setFatherVC in between takes effect.
    sheet->showInView(fatherViewController->view(), [self, maxImagesCount, columnNumber, delegate, pushPhotoPickerVc,
                                                    maxVideoTimeLength, minVideoTimeLength](qint64 index) {
        if (!self)
            return;
        if (index == 0)
            self->takePhotoOrVideo(kPhoto);
        else if (index == 1)
            self->takePhotoOrVideo(kVideo);
        else if (index == 2)
            self->showImageAndVideoPikerVCWithFatherViewController(self->m_fatherVC, maxImagesCount, columnNumber, delegate,
                                                                   pushPhotoPickerVc, maxVideoTimeLength, minVideoTimeLength,
                                                                   PVImagePickerController::AlbumList);
    });
    return helper;
}

void QXImageAndVideoPickerHelper::takePhotoOrVideo(int code)
{
    // Refused before the camera (and its permission question): nothing recorded is lost.
    if (code == kVideo && !allowVideo) {
        // Optional: without this callback the refusal passes silently.
        if (videoRefused)
            videoRefused();
        return;
    }
    // The device before the permission: a missing camera is not a refused one.
    if (!platform::CameraCapture::hasCameraDevice()) {
        ImagePickHelper::showSourceUnsupportedAlert();
        return;
    }
    // With access already granted the camera opens within this call; otherwise it opens later,
    // from the handler below.
    if (SystemAuthorizationHelper::hasAuthoredForCamera()) {
        showShortVideoCameraView(code);
        return;
    }
    // The user may take long to answer, and another call may replace the helper meanwhile. The
    // pointer is tested inside the main-thread block, right before use, and not when the answer
    // arrives.
    QPointer<QXImageAndVideoPickerHelper> self(this);
    SystemAuthorizationHelper::showAlertForCameraAuthoredHandler([self, code](bool granted) {
        // The answer may come from another queue.
        platform::Dispatch::runOnMain([self, code, granted] {
            if (granted && self)
                self->showShortVideoCameraView(code);
        });
    });
}

void QXImageAndVideoPickerHelper::showShortVideoCameraView(int code)
{
    // Checked again because the screen may have gone while the permission question was open.
    if (!m_fatherVC)
        return;
    auto *camera = new TREvideoRecorderVC;
    camera->setMaxVideoTime(kCameraMaxVideoSeconds);
    camera->setMinVideoTime(kCameraMinVideoSeconds);
    // Only kVideo selects video; another code, such as kPhoto (0), gives a photo camera.
    camera->setCameraRecodeType(code == kVideo ? TREvideoRecorderVC::VideoOnly : TREvideoRecorderVC::PhotoOnly);
    // Read only now, so after a permission question the callbacks may still be set up to the
    // moment the answer is handled.
    camera->setRecordComplete(recordComplete);
    camera->setRecordImageComplete(recordImageComplete);
    m_fatherVC->presentViewController(NavigationBarConfit::initWithRootViewController(camera, true), true);
}

// Presents on the screen passed in, not on m_fatherVC, so it can also be called directly without
// the sheet.
void QXImageAndVideoPickerHelper::showImageAndVideoPikerVCWithFatherViewController(
    platform::ViewController *fatherViewController, int maxImagesCount, int columnNumber,
    PVImagePickerControllerDelegate *delegate, bool pushPhotoPickerVc, int maxVideoTimeLength, int minVideoTimeLength,
    int firstViewType)
{
    if (!fatherViewController)
        return;
    auto *picker = new PVImagePickerController(maxImagesCount, columnNumber, delegate, pushPhotoPickerVc, maxVideoTimeLength,
                                               minVideoTimeLength, firstViewType);
    // Taken when the album opens: a caller that changes allowVideo while the sheet is up still
    // gets the new value.
    picker->setAllowPickingVideo(allowVideo);
    picker->setAllowPickingImage(true);
    picker->setAllowPickingOriginalPhoto(true);
    picker->setSortAscendingByModificationDate(false);
    picker->didFinishPickingPhotosHandle = didFinishPickingPhotosHandle;
    picker->didFinishPickingVideoPathHandle = didFinishPickingVideoPathHandle;
    fatherViewController->presentViewController(picker, true);
}

platform::ViewController *QXImageAndVideoPickerHelper::fatherVC() const
{
    // Null once the screen has been destroyed, since the helper doesn't own it.
    return m_fatherVC;
}

void QXImageAndVideoPickerHelper::setFatherVC(platform::ViewController *screen)
{
    m_fatherVC = screen;
}

LYTActionSheet *QXImageAndVideoPickerHelper::actionSheet() const
{
    return m_actionSheet;
}
