/*
 * Builds and runs a modal stack for picking photos and videos, from setting its options to handing
 * back the result. Construction fills in the defaults, then either pushes a first grid or, without
 * photo access, shows a tip and polls until access is granted. Options live in the picker, and
 * several are also written to the shared image manager or the user defaults, so they reach past
 * this one instance. The screens on the stack share the picker's selection, progress box and
 * alerts. Results and cancellation come back through it, to the delegate first and then to the
 * matching block.
 */
#include "Media/Screens/Picker/PVImagePickerController.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Media/Screens/Picker/PVAlbumPickerController.h"
#include "Media/Services/Picker/PVImageManager.h"
#include "Media/Screens/Picker/PVPhotoPickerController.h"
#include "Media/Screens/Picker/PVPhotoPreviewController.h"
#include "Media/Screens/Picker/PickerStyle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewUtilities.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

const QString kAllowPickingVideoKey = QStringLiteral("pv_allowPickingVideo");
const QString kAllowPickingImageKey = QStringLiteral("pv_allowPickingImage");
constexpr double kPermissionPollSeconds = 0.2;

} // namespace

// Common base of the public constructors and the two preview factories. It sets no options and
// does not check photo access, so whoever uses it must call configDefaultSetting itself.
PVImagePickerController::PVImagePickerController(platform::ViewController *root, QObject *parent)
    : platform::NavigationController(root, parent)
{
    // Any push ends the wait for access.
    connect(this, &platform::NavigationController::stackChanged, this, [this] {
        // The root counts as one screen, so a size above 1 means something has been pushed on top
        // of it.
        if (viewControllers().size() > 1)
            stopPermissionTimer();
    });
}

// The order of the body matters: options first, then the defaults, then the first screen, because
// the grids copy the column number and video limits when they are created. AlbumList, or any other
// value that is neither grid, pushes nothing and leaves the album list showing.
PVImagePickerController::PVImagePickerController(int maxImagesCount, int columnNumber,
                                                 PVImagePickerControllerDelegate *delegate, bool pushPhotoPicker,
                                                 int maxVideoTimeLength, int minVideoTimeLength, int firstViewType,
                                                 QObject *parent)
    : PVImagePickerController(new PVAlbumPickerController, parent)
{
    m_pushPhotoPickerVc = pushPhotoPicker;
    if (auto *albums = qobject_cast<PVAlbumPickerController *>(viewControllers().value(0)))
        albums->setColumnNumber(columnNumber);
    // Zero or a negative count falls back to 9. A count above 1 also turns the select button on
    // and cropping off.
    setMaxImagesCount(maxImagesCount > 0 ? maxImagesCount : 9);
    setPickerDelegate(delegate);
    m_selectedModels.clear();
    setAllowPickingOriginalPhoto(true);
    setAllowPickingVideo(true);
    setAllowPickingImage(true);
    setAllowTakePicture(true);
    setSortAscendingByModificationDate(true);
    setAutoDismiss(true);
    // Clamps the count and passes it on again, so a columnNumber of 8 ends as 6 in the picker, the
    // album list and the image manager.
    setColumnNumber(columnNumber);
    setMaxVideoTimeLength(maxVideoTimeLength);
    setMinVideoTimeLength(minVideoTimeLength);
    // Has to run before showPermissionTip, whose button takes its caption from settingBtnTitleStr.
    // It also resets the timeout, photo widths, texts and image names, so custom values for those
    // belong after construction.
    configDefaultSetting();

    if (PVImageManager::manager().authorizationStatusAuthorized()) {
        if (firstViewType == VideosOnlyGrid)
            pushOnlyVideoPickerVc();
        else if (firstViewType == CameraRollGrid)
            pushPhotoPickerVc();
    } else {
        showPermissionTip();
    }
}

PVImagePickerController::PVImagePickerController(int maxImagesCount, PVImagePickerControllerDelegate *delegate, QObject *parent)
    : PVImagePickerController(maxImagesCount, 4, delegate, true, 0, 0, CameraRollGrid, parent)
{
}

PVImagePickerController::PVImagePickerController(int maxImagesCount, int columnNumber,
                                                 PVImagePickerControllerDelegate *delegate, QObject *parent)
    : PVImagePickerController(maxImagesCount, columnNumber, delegate, true, 0, 0, CameraRollGrid, parent)
{
}

// The preview is the root here, so there is no album list and no access check. The selection has
// to be filled before setModels, which takes its entries from the picker.
PVImagePickerController *PVImagePickerController::withSelectedAssets(const QList<platform::PhotoAsset> &selectedAssets,
                                                                     const QList<QImage> &selectedPhotos, int index)
{
    auto *preview = new PVPhotoPreviewController;
    auto *picker = new PVImagePickerController(preview, nullptr);
    picker->setSelectedAssets(selectedAssets);
    picker->configDefaultSetting();
    preview->setPhotos(selectedPhotos);
    preview->setModels(picker->selectedModels());
    preview->setCurrentIndex(index);
    QPointer<PVImagePickerController> weak(picker);
    preview->doneButtonClickBlockWithPreviewType = [weak](const QList<QImage> &photos,
                                                          const QList<platform::PhotoAsset> &assets, bool original) {
        if (!weak)
            return;
        // The block runs only once the dismissal has finished, and the picker may be destroyed by
        // then, hence the second check of weak. In that case nothing is reported.
        weak->dismissViewController(true, [weak, photos, assets, original] {
            if (weak && weak->didFinishPickingPhotosHandle)
                weak->didFinishPickingPhotosHandle(photos, assets, original);
        });
    };
    return picker;
}

PVImagePickerController *PVImagePickerController::cropTypeWithAsset(const platform::PhotoAsset &asset, const QImage &photo,
                                                                    CropCompletion completion)
{
    auto *preview = new PVPhotoPreviewController;
    auto *picker = new PVImagePickerController(preview, nullptr);
    // Must precede setAllowCrop: the count starts at 9, and with more than one image allowed
    // setAllowCrop(true) would store false.
    picker->setMaxImagesCount(1);
    picker->setAllowCrop(true);
    picker->setSelectedAssets({asset});
    picker->configDefaultSetting();
    preview->setPhotos({photo});
    preview->setModels(picker->selectedModels());
    preview->setCurrentIndex(0);
    preview->setIsCropImage(true);
    QPointer<PVImagePickerController> weak(picker);
    preview->doneButtonClickBlockCropMode = [weak, completion](const QImage &cropped, const platform::PhotoAsset &from) {
        if (!weak)
            return;
        // The completion is captured by value and does not need the picker, so it still runs if
        // the picker is destroyed during the dismissal. withSelectedAssets differs, as its block
        // is a member of the picker.
        weak->dismissViewController(true, [cropped, from, completion] {
            if (completion)
                completion(cropped, from);
        });
    };
    return picker;
}

PVImagePickerController::~PVImagePickerController()
{
    // The timer's callback captures a bare this, so it must not fire once the picker is gone.
    stopPermissionTimer();
}

// Overwrites whatever was set before for these options, texts and image names. The title colour
// and font are assigned directly, not through their setters, so the bar is refreshed at most once,
// at the end.
void PVImagePickerController::configDefaultSetting()
{
    setTimeout(15);
    setPhotoWidth(828);
    setPhotoPreviewMaxWidth(600);
    m_naviTitleColor = PickerStyle::barTitle();
    m_naviTitleFont = PickerStyle::systemFont(PickerStyle::kNaviTitleFontSize);
    m_barItemTextFont = PickerStyle::systemFont(PickerStyle::kBarItemFontSize);
    m_barItemTextColor = PickerStyle::barTitle();
    setAllowPreview(true);

    takePictureImageName = QStringLiteral("takePicture.png");
    photoSelImageName = QStringLiteral("photo_sel_photoPickerVc.png");
    photoDefImageName = QStringLiteral("photo_def_photoPickerVc.png");
    photoNumberIconImageName = QStringLiteral("photo_number_icon.png");
    photoOriginSelImageName = QStringLiteral("photo_original_sel.png");
    photoOriginDefImageName = QStringLiteral("photo_original_def.png");
    photoPreviewOriginDefImageName = QStringLiteral("preview_original_def.png");

    doneBtnTitleStr = localizedString(QStringLiteral("Done"));
    cancelBtnTitleStr = localizedString(QStringLiteral("Cancel"));
    previewBtnTitleStr = localizedString(QStringLiteral("Preview"));
    fullImageBtnTitleStr = localizedString(QStringLiteral("Full image"));
    settingBtnTitleStr = localizedString(QStringLiteral("Setting"));
    processHintStr = localizedString(QStringLiteral("Processing..."));
    // Before the view is loaded there is nothing to refresh; viewDidLoad applies the same values
    // later.
    if (isViewLoaded())
        applyBarAppearance();
}

QString PVImagePickerController::localizedString(const QString &key)
{
    // Chosen once per process, as the picker's bundle is.
    static const QString table = [] {
        const QStringList languages = QLocale::system().uiLanguages();
        // Only the first preferred language counts, and it must contain the script tag:
        // "zh-Hans-CN" picks the Chinese table, while "zh-CN" or a Chinese entry in second place
        // picks the English one.
        const bool chinese = !languages.isEmpty() && languages.first().contains(QStringLiteral("zh-Hans"));
        return chinese ? QStringLiteral("PVImagePickerController-zh-Hans") : QStringLiteral("PVImagePickerController-en");
    }();
    return KRLocalizedString(key, table);
}

QString PVImagePickerController::appDisplayName()
{
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QGuiApplication::applicationName() : display;
}

// ---- options

void PVImagePickerController::setMaxImagesCount(int count)
{
    m_maxImagesCount = count;
    // Choosing several images needs the select button and excludes cropping. Going back to 1
    // undoes neither: cropping stays off until setAllowCrop(true) is called again, and the select
    // button stays on until it is cleared.
    if (count > 1) {
        m_showSelectBtn = true;
        m_allowCrop = false;
    }
}

void PVImagePickerController::setColumnNumber(int columns)
{
    // Keeps the grid between 2 and 6 columns: 1 becomes 2, 4 stays 4 and 8 becomes 6.
    m_columnNumber = qBound(2, columns, 6);
    // The cast gives null when the root is a photo preview or the stack is empty, and the album
    // list step is then skipped.
    if (auto *albums = qobject_cast<PVAlbumPickerController *>(viewControllers().value(0)))
        albums->setColumnNumber(m_columnNumber);
    PVImageManager::manager().columnNumber = m_columnNumber;
}

void PVImagePickerController::setSortAscendingByModificationDate(bool ascending)
{
    m_sortAscending = ascending;
    PVImageManager::manager().sortAscendingByModificationDate = ascending;
}

// The stored value outlives the picker. The designated constructor calls this with true, so each
// picker built that way first resets the key to "1"; the preview factories leave it alone.
void PVImagePickerController::setAllowPickingVideo(bool allow)
{
    m_allowPickingVideo = allow;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(allow ? QStringLiteral("1") : QStringLiteral("0"), kAllowPickingVideoKey);
    defaults.synchronize();
}

void PVImagePickerController::setAllowPickingImage(bool allow)
{
    m_allowPickingImage = allow;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(allow ? QStringLiteral("1") : QStringLiteral("0"), kAllowPickingImageKey);
    defaults.synchronize();
}

void PVImagePickerController::setShowSelectBtn(bool show)
{
    // To hide the button, lower the count first: setMaxImagesCount(1), then
    // setShowSelectBtn(false). In the other order the call is ignored.
    if (!show && m_maxImagesCount > 1)
        return;
    m_showSelectBtn = show;
}

QList<platform::PhotoAsset> PVImagePickerController::selectedAssets() const
{
    QList<platform::PhotoAsset> assets;
    for (const PVAssetModel &model : m_selectedModels)
        assets.append(model.asset);
    return assets;
}

// An empty list clears the selection. Assets are not compared with each other, so one passed twice
// gives two entries, and the order of the list is kept.
void PVImagePickerController::setSelectedAssets(const QList<platform::PhotoAsset> &assets)
{
    m_selectedModels.clear();
    for (const platform::PhotoAsset &asset : assets) {
        PVAssetModel model;
        model.asset = asset;
        model.type = PVAssetModel::MediaType::Photo;
        model.isSelected = true;
        m_selectedModels.append(model);
    }
}

void PVImagePickerController::setPhotoPreviewMaxWidth(double width)
{
    // A width of 600 passes unchanged, 1200 becomes 800 and 300 becomes 500. The manager receives
    // the clamped value, not the one passed in.
    m_photoPreviewMaxWidth = qBound(500.0, width, 800.0);
    PVImageManager::manager().photoPreviewMaxWidth = m_photoPreviewMaxWidth;
}

void PVImagePickerController::setTimeout(int seconds)
{
    m_timeout = qBound(5, seconds, 60);
}

void PVImagePickerController::setMinPhotoWidthSelectable(int width)
{
    m_minPhotoWidthSelectable = width;
    PVImageManager::manager().minPhotoWidthSelectable = width;
}

void PVImagePickerController::setMinPhotoHeightSelectable(int height)
{
    m_minPhotoHeightSelectable = height;
    PVImageManager::manager().minPhotoHeightSelectable = height;
}

void PVImagePickerController::setHideWhenCanNotSelect(bool hide)
{
    m_hideWhenCanNotSelect = hide;
    PVImageManager::manager().hideWhenCanNotSelect = hide;
}

void PVImagePickerController::setAllowCrop(bool allow)
{
    // The stored flag depends on the count at this moment, so set the count first. allowCrop()
    // checks the count again when read.
    m_allowCrop = m_maxImagesCount > 1 ? false : allow;
    // Asking for cropping rules out original photos and GIFs. A later setAllowCrop(false) does not
    // bring them back; their own setters must do that.
    if (allow) {
        m_allowPickingOriginalPhoto = false;
        m_allowPickingGif = false;
    }
}

QRect PVImagePickerController::cropRect() const
{
    // A width of zero means no rectangle was chosen. The fallback is a square as wide as the view
    // and centred vertically: in a 390 by 844 view it starts at y = (844 - 390) / 2 = 227 and
    // measures 390 by 390.
    if (m_cropRect.width() > 0)
        return m_cropRect;
    const QSize size = const_cast<PVImagePickerController *>(this)->view()->size();
    return QRect(0, (size.height() - size.width()) / 2, size.width(), size.width());
}

// Replaces any rectangle given to setCropRect with the square around a centred circle. In a 390 by
// 844 view a radius of 100 gives x = 95, y = 322 and sides of 200. The view's size is read now and
// not followed later, so call this once the view has its final size. A radius of 0 leaves a zero
// width, and cropRect() returns its full-width square again.
void PVImagePickerController::setCircleCropRadius(int radius)
{
    m_circleCropRadius = radius;
    const QSize size = view()->size();
    m_cropRect = QRect(size.width() / 2 - radius, size.height() / 2 - radius, 2 * radius, 2 * radius);
}

// ---- appearance

void PVImagePickerController::viewDidLoad()
{
    platform::NavigationController::viewDidLoad();
    platform::setBackgroundColor(view(), PickerStyle::background());
    navigationBar()->setTranslucent(true);
    PVImageManager::manager().shouldFixOrientation = false;
    // These two colours are set when the view loads, so a caller's own values must be assigned
    // after that or they are replaced here.
    oKButtonTitleColorNormal = PickerStyle::okButtonNormal();
    oKButtonTitleColorDisabled = PickerStyle::okButtonDisabled();
    navigationBar()->setBarTintColor(PickerStyle::barTint());
    navigationBar()->setTintColor(PickerStyle::barTitle());
    // Comes after the default bar tint so that a background colour chosen through setNaviBgColor
    // wins over it.
    applyBarAppearance();
}

void PVImagePickerController::applyBarAppearance()
{
    navigationBar()->setTitleColor(m_naviTitleColor);
    navigationBar()->setTitleFont(m_naviTitleFont);
    // A default-constructed QColor is invalid, which here means that no background was chosen and
    // the present tint stays.
    if (m_naviBgColor.isValid())
        navigationBar()->setBarTintColor(m_naviBgColor);
}

void PVImagePickerController::setNaviBgColor(const QColor &color)
{
    m_naviBgColor = color;
    navigationBar()->setBarTintColor(color);
}

void PVImagePickerController::setNaviTitleColor(const QColor &color)
{
    m_naviTitleColor = color;
    applyBarAppearance();
}

void PVImagePickerController::setNaviTitleFont(const QFont &font)
{
    m_naviTitleFont = font;
    applyBarAppearance();
}

void PVImagePickerController::setBarItemTextColor(const QColor &color)
{
    m_barItemTextColor = color;
    // Recolours the right-hand buttons of screens already on the stack. A screen pushed later is
    // not reached by this loop and has to read barItemTextColor() itself.
    for (platform::ViewController *screen : viewControllers())
        for (platform::BarButtonItem *item : screen->navigationItem()->rightBarButtonItems())
            item->setTintColor(color);
}

void PVImagePickerController::setBarItemTextFont(const QFont &font)
{
    m_barItemTextFont = font;
}

void PVImagePickerController::viewDidLayoutSubviews()
{
    platform::NavigationController::viewDidLayoutSubviews();
    const int width = view()->width();
    // Both pointers are null before the tip is built and again once it is removed. The numbers
    // repeat those in showPermissionTip and must be changed together with them.
    if (m_tipLabel)
        m_tipLabel->setGeometry(8, 120, width - 16, 60);
    if (m_settingBtn)
        m_settingBtn->setGeometry(0, 180, width, 44);
    // A hidden box needs no layout, since showProgressHUD places it afresh. The test also
    // guarantees that the box and its container have been built.
    if (isProgressHUDShowing()) {
        m_hudButton->setGeometry(view()->rect());
        m_hudContainer->move((width - PickerStyle::kHudWidth) / 2, (view()->height() - PickerStyle::kHudHeight) / 2);
    }
}

void PVImagePickerController::viewWillAppear(bool animated)
{
    platform::NavigationController::viewWillAppear(animated);
}

void PVImagePickerController::viewWillDisappear(bool animated)
{
    platform::NavigationController::viewWillDisappear(animated);
    // Keeps the box from still being up when the picker comes back. A timeout still pending then
    // merely hides a hidden box.
    hideProgressHUD();
}

// ---- permission tip

void PVImagePickerController::showPermissionTip()
{
    QWidget *host = view();
    m_tipLabel = new QLabel(host);
    m_tipLabel->setGeometry(8, 120, host->width() - 16, 60);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->setFont(PickerStyle::systemFont(PickerStyle::kTipFontSize));
    m_tipLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PickerStyle::text().name()));
    // The translated text marks the name with "%@", which QString::arg does not recognise, so it
    // is filled in by plain replacement.
    m_tipLabel->setText(localizedString(QStringLiteral("Allow %@ to access your album in \"Settings -> Privacy -> Photos\""))
                            .replace(QStringLiteral("%@"), appDisplayName()));
    m_tipLabel->show();

    m_settingBtn = new QPushButton(settingBtnTitleStr, host);
    m_settingBtn->setGeometry(0, 180, host->width(), 44);
    m_settingBtn->setFont(PickerStyle::systemFont(PickerStyle::kSettingFontSize));
    m_settingBtn->setFlat(true);
    m_settingBtn->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                                    .arg(PickerStyle::okButtonNormal().name()));
    connect(m_settingBtn, &QPushButton::clicked, this, &PVImagePickerController::settingBtnClick);
    m_settingBtn->show();

    m_timer = new platform::Timer(this);
    // Checks five times a second. The polling ends when access is granted, when a screen is
    // pushed, when a grid is requested or when the picker is destroyed.
    m_timer->start(kPermissionPollSeconds, true, [this] { observeAuthrizationStatusChange(); });
}

bool PVImagePickerController::isShowingPermissionTip() const
{
    return !m_tipLabel.isNull();
}

bool PVImagePickerController::isWaitingForPermission() const
{
    // Not the same as the tip being visible: a push stops the timer, while the label goes only
    // when the poll finds access granted.
    return !m_timer.isNull();
}

void PVImagePickerController::observeAuthrizationStatusChange()
{
    if (!PVImageManager::manager().authorizationStatusAuthorized())
        return;
    // Deleting the widgets also clears the QPointers, so isShowingPermissionTip() turns false and
    // the layout code skips them.
    delete m_tipLabel;
    delete m_settingBtn;
    stopPermissionTimer();
    pushPhotoPickerVc();
}

void PVImagePickerController::stopPermissionTimer()
{
    if (m_timer) {
        m_timer->invalidate();
        // This can run inside the timer's own callback, by way of observeAuthrizationStatusChange,
        // so the object is destroyed only after control is back in the event loop. Clearing the
        // pointer at once makes a second call do nothing.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

void PVImagePickerController::settingBtnClick()
{
    SystemAuthorizationHelper::openSystemSettingForPhotoLibrary();
}

// ---- first grids

void PVImagePickerController::pushPhotoPickerVc()
{
    m_didPushPhotoPickerVc = false;
    // With pushing turned off the album list stays on top. After a granted permission this means
    // the tip disappears and the list beneath it is shown.
    if (!m_pushPhotoPickerVc)
        return;
    stopPermissionTimer();
    QPointer<PVPhotoPickerController> grid(new PVPhotoPickerController);
    grid->setIsFirstAppear(true);
    // Column count and video limits are copied into the grid here, so later changes to the
    // picker's values do not reach it through this method.
    grid->setColumnNumber(m_columnNumber);
    grid->maxVideoTimeLength = m_maxVideoTimeLength;
    grid->minVideoTimeLength = m_minVideoTimeLength;
    QPointer<PVImagePickerController> self(this);
    // The album may arrive after either object has been destroyed, hence the guarded pointers. The
    // two flags are read when the request starts, so changing them afterwards does not affect it.
    PVImageManager::manager().getCameraRollAlbum(m_allowPickingVideo, m_allowPickingImage, [self, grid](const PVAlbumModel &album) {
        if (!self || !grid)
            return;
        // The album is set before the push so that the grid already has its content when it comes
        // on screen.
        grid->setModel(album);
        self->pushViewController(grid, true);
        self->m_didPushPhotoPickerVc = true;
    });
}

void PVImagePickerController::pushOnlyVideoPickerVc()
{
    stopPermissionTimer();
    QPointer<PVPhotoPickerController> grid(new PVPhotoPickerController);
    grid->setColumnNumber(m_columnNumber);
    QPointer<PVImagePickerController> self(this);
    // Asks for videos only, whatever the picker's own image and video options say, and does not
    // consult m_pushPhotoPickerVc.
    PVImageManager::manager().getCameraRollAlbum(true, false, [self, grid](const PVAlbumModel &album) {
        if (!self || !grid)
            return;
        // The album arrives as a const reference, so a copy is renamed and the one passed in keeps
        // its name.
        PVAlbumModel videos = album;
        videos.name = KRLocalizedString(QStringLiteral("视频"));
        grid->setModel(videos);
        self->pushViewController(grid, true);
    });
}

// ---- progress box and alerts

void PVImagePickerController::showProgressHUD()
{
    // The widgets are built on first use and then kept, with hiding and showing in between. The
    // container, spinner and label are valid exactly when m_hudButton is, so the other methods
    // test only that pointer.
    if (!m_hudButton) {
        // Catches no touches, so the screens below stay usable.
        m_hudButton = new QWidget(view());
        m_hudButton->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hudContainer = new QWidget(m_hudButton);
        m_hudContainer->setObjectName(QStringLiteral("pvHud"));
        m_hudContainer->setAttribute(Qt::WA_StyledBackground);
        // The id selector limits the plate and its rounded corners to the container, so the label
        // and spinner inside do not inherit them.
        m_hudContainer->setStyleSheet(QStringLiteral("#pvHud { background: rgba(%1, %2, %3, %4); border-radius: %5px; }")
                                          .arg(PickerStyle::hudPlate().red())
                                          .arg(PickerStyle::hudPlate().green())
                                          .arg(PickerStyle::hudPlate().blue())
                                          .arg(PickerStyle::hudPlate().alpha())
                                          .arg(PickerStyle::kHudRadius));
        m_hudIndicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::White, m_hudContainer);
        m_hudIndicator->setGeometry(45, 15, 30, 30);
        m_hudLabel = new QLabel(processHintStr, m_hudContainer);
        m_hudLabel->setGeometry(0, 40, PickerStyle::kHudWidth, 50);
        m_hudLabel->setAlignment(Qt::AlignCenter);
        m_hudLabel->setFont(PickerStyle::systemFont(PickerStyle::kCountFontSize));
        m_hudLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PickerStyle::hudText().name()));
    }
    const QSize size = view()->size();
    m_hudButton->setGeometry(0, 0, size.width(), size.height());
    m_hudContainer->setGeometry((size.width() - PickerStyle::kHudWidth) / 2, (size.height() - PickerStyle::kHudHeight) / 2,
                                PickerStyle::kHudWidth, PickerStyle::kHudHeight);
    // processHintStr is public and may have changed since the label was built.
    m_hudLabel->setText(processHintStr);
    m_hudIndicator->startAnimating();
    m_hudButton->show();
    // Screens pushed since the last show may lie above the box, so it is brought to the front each
    // time.
    m_hudButton->raise();
    // Only the latest show's timeout hides the box.
    const quint64 shown = ++m_hudShowCount;
    QPointer<PVImagePickerController> self(this);
    // With the default timeout of 15 seconds, a show at 0 s and another at 10 s leave the count at
    // 2. The first callback, at 15 s, holds 1 and does nothing; the second, at 25 s, holds 2 and
    // hides the box.
    platform::Dispatch::after(m_timeout, [self, shown] {
        if (self && self->m_hudShowCount == shown)
            self->hideProgressHUD();
    }, this);
}

void PVImagePickerController::hideProgressHUD()
{
    if (!m_hudButton)
        return;
    m_hudIndicator->stopAnimating();
    m_hudButton->hide();
}

bool PVImagePickerController::isProgressHUDShowing() const
{
    // isHidden() reports only an explicit hide, whereas isVisible() would also be false while a
    // parent is not on screen.
    return m_hudButton && !m_hudButton->isHidden();
}

void PVImagePickerController::showAlertWithTitle(const QString &title)
{
    auto *alert = new platform::AlertController(title, QString(), platform::AlertController::Style::Alert);
    alert->addAction({localizedString(QStringLiteral("OK")), platform::AlertAction::Style::Default, {}});
    // Over whatever the picker shows now, so an alert never hides under a presented screen.
    platform::ViewController *presenter = this;
    // Climbs to the topmost presented screen but stops below one that is being dismissed, since
    // that one would take the alert away with it. If the picker presents A and A presents a B that
    // is closing, the alert goes on A.
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->presentViewController(alert, true);
}

// ---- results

void PVImagePickerController::cancelButtonClick()
{
    // With automatic dismissal the cancellation is reported after the picker has closed, and not
    // at all if it was destroyed meanwhile. Without it the report comes at once and closing the
    // picker is left to the caller.
    if (m_autoDismiss) {
        QPointer<PVImagePickerController> self(this);
        dismissViewController(true, [self] {
            if (self)
                self->callDelegateMethod();
        });
    } else {
        callDelegateMethod();
    }
}

void PVImagePickerController::callDelegateMethod()
{
    // The block may be the last thing holding what the caller needs; take a copy first.
    const std::function<void()> cancelled = imagePickerControllerDidCancelHandle;
    if (PVImagePickerControllerDelegate *delegate = pickerDelegate())
        delegate->pv_imagePickerControllerDidCancel(this);
    // Reads only the local copy, so the block still runs if the delegate destroyed the picker in
    // its callback.
    if (cancelled)
        cancelled();
}

// Only the block receives editedVideo; the delegate method has no parameter for it. The block is
// read from the picker after the delegate returns, so the picker must still exist then.
void PVImagePickerController::reportPickedVideo(const QImage &coverImage, const platform::PhotoAsset &asset,
                                                const QUrl &editedVideo)
{
    if (PVImagePickerControllerDelegate *delegate = pickerDelegate())
        delegate->imagePickerControllerDidFinishPickingVideo(this, coverImage, asset);
    if (didFinishPickingVideoHandle)
        didFinishPickingVideoHandle(coverImage, asset, editedVideo);
}

void PVImagePickerController::reportPickedVideoFile(const QUrl &videoFile)
{
    // The delegate has no method for a bare file, so without this block the call does nothing.
    if (didFinishPickingVideoPathHandle)
        didFinishPickingVideoPathHandle(videoFile);
}

// Delegate and block get the same data, in that order, and as with videos the picker has to
// outlive the delegate call. Neither is required, and this method does not dismiss the picker.
void PVImagePickerController::reportPickedGif(const QByteArray &animatedImage, const platform::PhotoAsset &asset)
{
    if (PVImagePickerControllerDelegate *delegate = pickerDelegate())
        delegate->imagePickerControllerDidFinishPickingGifImage(this, animatedImage, asset);
    if (didFinishPickingGifImageHandle)
        didFinishPickingGifImageHandle(animatedImage, asset);
}
