/*
 * Asks for camera or album on an action sheet and hands the chosen images, as QImage lists, to a
 * single selection block. One helper at a time is kept in a shared slot;
 * showLibraryPickerInViewController replaces it and shows the sheet at once. Each step asks
 * presenter() afresh for a screen and quietly stops when there is none. The sheet, camera and
 * album closures hold the helper weakly, so results that come after its deletion are dropped.
 */
#include "Media/Screens/PickerSheets/QXImagePickerHelper.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/PickerSheets/ImagePickHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"

namespace {

using platform::keytext::text;

// Deletes the last helper when the slot goes; the guarded pointer is null if that helper was
// already destroyed.
struct QXImagePickerHelperSlot
{
    QPointer<QXImagePickerHelper> helper;
    ~QXImagePickerHelperSlot() { delete helper.data(); }
};

} // namespace

QXImagePickerHelper::QXImagePickerHelper(QObject *parent) : QObject(parent) {}

QXImagePickerHelper::~QXImagePickerHelper()
{
    // The sheet may still be on screen when the helper goes, so it is made to forget its
    // completion.
    if (m_actionSheet)
        m_actionSheet->setCompletion({});
}

QXImagePickerHelper *QXImagePickerHelper::showLibraryPickerInViewController(platform::ViewController *viewController,
                                                                           quint32 countLimit, bool allowsEditing,
                                                                           SelectionBlock completion)
{
    (void)allowsEditing;
    QXImagePickerHelperSlot &slot = platform::Shared<QXImagePickerHelperSlot>::instance();
    // Deferred, so a selection block may itself start the next pick while the old helper is still
    // running it.
    if (slot.helper)
        slot.helper->deleteLater();
    auto *helper = new QXImagePickerHelper;
    helper->m_backViewController = viewController;
    helper->m_countLimit = countLimit;
    helper->m_selectionBlock = std::move(completion);
    // Stored before show(), so current() already answers with this helper while the sheet is being
    // presented. The helper is returned even if show() finds no screen.
    slot.helper = helper;
    helper->show();
    return helper;
}

QXImagePickerHelper *QXImagePickerHelper::current()
{
    return platform::Shared<QXImagePickerHelperSlot>::exists() ? platform::Shared<QXImagePickerHelperSlot>::instance().helper.data() : nullptr;
}

// Prefers the screen given by the caller and falls back to the topmost presented one; null when
// there is no navigation either.
platform::ViewController *QXImagePickerHelper::presenter() const
{
    if (m_backViewController)
        return m_backViewController;
    AppNavigation *navigation = AppNavigation::current();
    return navigation ? navigation->currentTopPresentedViewController() : nullptr;
}

void QXImagePickerHelper::show()
{
    // Matters when show() is called again on the same helper. The completion is emptied before the
    // dismissal, so closing the old sheet can't be taken for a choice.
    if (m_actionSheet) {
        m_actionSheet->setCompletion({});
        m_actionSheet->dismissViewController(false);
        m_actionSheet = nullptr;
    }
    platform::ViewController *screen = presenter();
    if (!screen)
        return;
    auto *sheet = new platform::AlertController(text("图片来源"), QString(), platform::AlertController::Style::ActionSheet);
    sheet->addAction({text("相机"), platform::AlertAction::Style::Default, {}});
    sheet->addAction({text("本地相册"), platform::AlertAction::Style::Default, {}});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    QPointer<QXImagePickerHelper> self(this);
    // Indexes follow the order of the addAction calls: 0 camera, 1 album. Cancel, added third,
    // matches no branch.
    sheet->setCompletion([self](int index) {
        if (!self)
            return;
        if (index == 0)
            self->gotoCameraToTakePhoto();
        else if (index == 1)
            self->gotoAlbumeToGetPic();
    });
    m_actionSheet = sheet;
    screen->presentViewController(sheet, true);
}

void QXImagePickerHelper::gotoCameraToTakePhoto()
{
    platform::ViewController *screen = presenter();
    if (!screen)
        return;
    // Comes after the screen check, so the alert appears only when there was somewhere to present
    // the camera.
    if (!platform::CameraCapture::hasCameraDevice()) {
        ImagePickHelper::showSourceUnsupportedAlert();
        return;
    }
    auto *camera = new TREvideoRecorderVC;
    camera->setCameraRecodeType(TREvideoRecorderVC::PhotoOnly);
    QPointer<QXImagePickerHelper> self(this);
    camera->setRecordImageComplete([self](const QImage &photo) {
        // A single shot is wrapped into a list of one, so the block has the same form for both
        // sources. The count limit plays no part here.
        if (self && self->m_selectionBlock)
            self->m_selectionBlock({photo});
    });
    screen->presentViewController(NavigationBarConfit::initWithRootViewController(camera, true), true);
}

void QXImagePickerHelper::gotoAlbumeToGetPic()
{
    platform::ViewController *screen = presenter();
    if (!screen)
        return;
    // A limit of 9 opens the album list with at most 9 images in 4 columns. No delegate is passed,
    // so the result comes through the handler set below; the two zero video lengths go with video
    // being switched off.
    auto *picker = new PVImagePickerController(int(m_countLimit), 4, nullptr, true, 0, 0, PVImagePickerController::AlbumList);
    picker->setAllowPickingVideo(false);
    picker->setAllowPickingImage(true);
    picker->setAllowPickingOriginalPhoto(true);
    picker->setSortAscendingByModificationDate(false);
    QPointer<QXImagePickerHelper> self(this);
    // Only the images are passed on, in the picker's order and in one call; the assets and the
    // flag are ignored.
    picker->didFinishPickingPhotosHandle = [self](const QList<QImage> &photos, const QList<platform::PhotoAsset> &, bool) {
        if (self && self->m_selectionBlock)
            self->m_selectionBlock(photos);
    };
    screen->presentViewController(picker, true);
}

platform::ViewController *QXImagePickerHelper::backViewController() const
{
    return m_backViewController;
}

platform::AlertController *QXImagePickerHelper::actionSheet() const
{
    return m_actionSheet;
}
