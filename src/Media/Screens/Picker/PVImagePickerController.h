#pragma once

#include "Media/Services/Picker/PVAssetModel.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Transitioning.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class PVImagePickerController;
class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class ActivityIndicatorView;
class Timer;
}

// What the picker reports, offered before the blocks. Every method is optional.
class PVImagePickerControllerDelegate
{
public:
    virtual ~PVImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingPhotos(PVImagePickerController *picker, const QList<QImage> &photos,
                                                             const QList<platform::PhotoAsset> &assets,
                                                             bool isSelectOriginalPhoto)
    {
        (void)picker, (void)photos, (void)assets, (void)isSelectOriginalPhoto;
    }
    virtual void imagePickerControllerDidFinishPickingPhotosWithInfos(PVImagePickerController *picker,
                                                                      const QList<QImage> &photos,
                                                                      const QList<platform::PhotoAsset> &assets,
                                                                      bool isSelectOriginalPhoto,
                                                                      const QList<QVariantMap> &infos)
    {
        (void)picker, (void)photos, (void)assets, (void)isSelectOriginalPhoto, (void)infos;
    }
    virtual void pv_imagePickerControllerDidCancel(PVImagePickerController *picker) { (void)picker; }
    virtual void imagePickerControllerDidFinishPickingVideo(PVImagePickerController *picker, const QImage &coverImage,
                                                            const platform::PhotoAsset &asset)
    {
        (void)picker, (void)coverImage, (void)asset;
    }
    virtual void imagePickerControllerDidFinishPickingGifImage(PVImagePickerController *picker, const QByteArray &animatedImage,
                                                               const platform::PhotoAsset &asset)
    {
        (void)picker, (void)animatedImage, (void)asset;
    }
};

// The modal photo and video picker: a stack whose root is the album list, with the options of
// one use, the live selection, the permission tip, the progress box and one-button alerts.
// Results go to the delegate first, then to the blocks.
class PVImagePickerController : public platform::NavigationController
{
    Q_OBJECT
public:
    // First screens of the designated initialiser.
    enum FirstView { CameraRollGrid = 0, VideosOnlyGrid = 1, AlbumList = 2 };

    using PhotosHandle = std::function<void(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets,
                                            bool isSelectOriginalPhoto)>;
    using PhotosWithInfosHandle = std::function<void(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets,
                                                     bool isSelectOriginalPhoto, const QList<QVariantMap> &infos)>;
    // The cover and either the library asset or, for a video cut in the editor, its file.
    using VideoHandle = std::function<void(const QImage &coverImage, const platform::PhotoAsset &asset,
                                           const QUrl &editedVideo)>;
    // The file of the chosen video: the trimmed file when it was edited, else the exported
    // temporary MPEG-4 file.
    using VideoPathHandle = std::function<void(const QUrl &videoFile)>;
    // The GIF's data with every frame.
    using GifHandle = std::function<void(const QByteArray &animatedImage, const platform::PhotoAsset &asset)>;
    using CropCompletion = std::function<void(const QImage &cropped, const platform::PhotoAsset &asset)>;

    // The designated initialiser: the album list as root, the options, the default
    // configuration, then the first grid or the permission tip.
    PVImagePickerController(int maxImagesCount, int columnNumber, PVImagePickerControllerDelegate *delegate,
                            bool pushPhotoPicker, int maxVideoTimeLength, int minVideoTimeLength, int firstViewType,
                            QObject *parent = nullptr);
    // 4 columns, push, no video limits, camera-roll grid first.
    PVImagePickerController(int maxImagesCount, PVImagePickerControllerDelegate *delegate, QObject *parent = nullptr);
    PVImagePickerController(int maxImagesCount, int columnNumber, PVImagePickerControllerDelegate *delegate,
                            QObject *parent = nullptr);
    // A picker whose root is the photo preview of the given photos from index.
    static PVImagePickerController *withSelectedAssets(const QList<platform::PhotoAsset> &selectedAssets,
                                                      const QList<QImage> &selectedPhotos, int index);
    // A picker whose root is the preview of one photo in crop mode.
    static PVImagePickerController *cropTypeWithAsset(const platform::PhotoAsset &asset, const QImage &photo,
                                                      CropCompletion completion);
    ~PVImagePickerController() override;

    // ---- options
    int maxImagesCount() const { return m_maxImagesCount; }
    void setMaxImagesCount(int count);
    int minImagesCount() const { return m_minImagesCount; }
    void setMinImagesCount(int count) { m_minImagesCount = count; }
    // Whole seconds; 0 means no limit. Read by the video preview.
    int maxVideoTimeLength() const { return m_maxVideoTimeLength; }
    void setMaxVideoTimeLength(int seconds) { m_maxVideoTimeLength = seconds; }
    int minVideoTimeLength() const { return m_minVideoTimeLength; }
    void setMinVideoTimeLength(int seconds) { m_minVideoTimeLength = seconds; }
    int columnNumber() const { return m_columnNumber; }
    void setColumnNumber(int columns);
    bool sortAscendingByModificationDate() const { return m_sortAscending; }
    void setSortAscendingByModificationDate(bool ascending);
    bool allowPickingOriginalPhoto() const { return m_allowPickingOriginalPhoto; }
    void setAllowPickingOriginalPhoto(bool allow) { m_allowPickingOriginalPhoto = allow; }
    bool allowPickingVideo() const { return m_allowPickingVideo; }
    // Also written at once to the user defaults "pv_allowPickingVideo" ("1"/"0").
    void setAllowPickingVideo(bool allow);
    bool allowPickingImage() const { return m_allowPickingImage; }
    // Also written at once to the user defaults "pv_allowPickingImage" ("1"/"0").
    void setAllowPickingImage(bool allow);
    bool allowPickingGif() const { return m_allowPickingGif; }
    void setAllowPickingGif(bool allow) { m_allowPickingGif = allow; }
    bool allowTakePicture() const { return m_allowTakePicture; }
    void setAllowTakePicture(bool allow) { m_allowTakePicture = allow; }
    bool allowPreview() const { return m_allowPreview; }
    void setAllowPreview(bool allow) { m_allowPreview = allow; }
    bool autoDismiss() const { return m_autoDismiss; }
    void setAutoDismiss(bool autoDismiss) { m_autoDismiss = autoDismiss; }
    bool alwaysEnableDoneBtn() const { return m_alwaysEnableDoneBtn; }
    void setAlwaysEnableDoneBtn(bool enable) { m_alwaysEnableDoneBtn = enable; }
    bool showSelectBtn() const { return m_showSelectBtn; }
    // Cannot be cleared while more than one asset may be chosen.
    void setShowSelectBtn(bool show);
    bool isSelectOriginalPhoto() const { return m_isSelectOriginalPhoto; }
    void setIsSelectOriginalPhoto(bool original) { m_isSelectOriginalPhoto = original; }
    // The live selection, shared by every screen of the picker.
    QList<PVAssetModel> &selectedModels() { return m_selectedModels; }
    const QList<PVAssetModel> &selectedModels() const { return m_selectedModels; }
    QList<platform::PhotoAsset> selectedAssets() const;
    // Replaces the selection with one photo entry per asset.
    void setSelectedAssets(const QList<platform::PhotoAsset> &assets);
    double photoWidth() const { return m_photoWidth; }
    void setPhotoWidth(double width) { m_photoWidth = width; }
    double photoPreviewMaxWidth() const { return m_photoPreviewMaxWidth; }
    // Clamped to 500..800.
    void setPhotoPreviewMaxWidth(double width);
    int timeout() const { return m_timeout; }
    // Clamped to 5..60 seconds.
    void setTimeout(int seconds);
    int minPhotoWidthSelectable() const { return m_minPhotoWidthSelectable; }
    void setMinPhotoWidthSelectable(int width);
    int minPhotoHeightSelectable() const { return m_minPhotoHeightSelectable; }
    void setMinPhotoHeightSelectable(int height);
    bool hideWhenCanNotSelect() const { return m_hideWhenCanNotSelect; }
    void setHideWhenCanNotSelect(bool hide);
    bool allowCrop() const { return m_allowCrop && m_maxImagesCount < 2; }
    void setAllowCrop(bool allow);
    QRect cropRect() const;
    void setCropRect(const QRect &rect) { m_cropRect = rect; }
    bool needCircleCrop() const { return m_needCircleCrop; }
    void setNeedCircleCrop(bool circle) { m_needCircleCrop = circle; }
    int circleCropRadius() const { return m_circleCropRadius; }
    void setCircleCropRadius(int radius);
    std::function<void(QWidget *cropView)> cropViewSettingBlock;

    PVImagePickerControllerDelegate *pickerDelegate() const { return m_delegate.get(); }
    void setPickerDelegate(PVImagePickerControllerDelegate *delegate) { m_delegate.set(delegate); }

    // ---- result blocks
    PhotosHandle didFinishPickingPhotosHandle;
    PhotosWithInfosHandle didFinishPickingPhotosWithInfosHandle;
    std::function<void()> imagePickerControllerDidCancelHandle;
    VideoHandle didFinishPickingVideoHandle;
    VideoPathHandle didFinishPickingVideoPathHandle;
    GifHandle didFinishPickingGifImageHandle;

    // ---- appearance
    QColor oKButtonTitleColorNormal;
    QColor oKButtonTitleColorDisabled;
    QColor naviBgColor() const { return m_naviBgColor; }
    void setNaviBgColor(const QColor &color);
    QColor naviTitleColor() const { return m_naviTitleColor; }
    void setNaviTitleColor(const QColor &color);
    QFont naviTitleFont() const { return m_naviTitleFont; }
    void setNaviTitleFont(const QFont &font);
    QColor barItemTextColor() const { return m_barItemTextColor; }
    void setBarItemTextColor(const QColor &color);
    QFont barItemTextFont() const { return m_barItemTextFont; }
    void setBarItemTextFont(const QFont &font);

    // Button texts and image names, as the default configuration sets them.
    QString doneBtnTitleStr, cancelBtnTitleStr, previewBtnTitleStr, fullImageBtnTitleStr, settingBtnTitleStr,
        processHintStr;
    QString takePictureImageName, photoSelImageName, photoDefImageName, photoNumberIconImageName,
        photoOriginSelImageName, photoOriginDefImageName, photoPreviewOriginDefImageName;

    // ---- services for the picker's screens
    void showProgressHUD();
    void hideProgressHUD();
    bool isProgressHUDShowing() const;
    void showAlertWithTitle(const QString &title);
    void cancelButtonClick();
    void callDelegateMethod();
    void pushPhotoPickerVc();
    void pushOnlyVideoPickerVc();
    // Reports a chosen video (the video preview calls these): the delegate, then the blocks.
    void reportPickedVideo(const QImage &coverImage, const platform::PhotoAsset &asset, const QUrl &editedVideo);
    void reportPickedVideoFile(const QUrl &videoFile);
    void reportPickedGif(const QByteArray &animatedImage, const platform::PhotoAsset &asset);

    // The picker's own texts: its string table in "zh-Hans" or "en", the key when untranslated.
    static QString localizedString(const QString &key);
    // The application's name for the permission texts.
    static QString appDisplayName();
    bool isShowingPermissionTip() const;
    bool isWaitingForPermission() const;
    QLabel *permissionTipLabel() const { return m_tipLabel; }
    QPushButton *settingButton() const { return m_settingBtn; }
    void settingBtnClick();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    explicit PVImagePickerController(platform::ViewController *root, QObject *parent);
    void configDefaultSetting();
    void applyBarAppearance();
    void showPermissionTip();
    void observeAuthrizationStatusChange();
    void stopPermissionTimer();

    int m_maxImagesCount = 9;
    int m_minImagesCount = 0;
    int m_maxVideoTimeLength = 0;
    int m_minVideoTimeLength = 0;
    int m_columnNumber = 4;
    bool m_sortAscending = true;
    bool m_allowPickingOriginalPhoto = true;
    bool m_allowPickingVideo = true;
    bool m_allowPickingImage = true;
    bool m_allowPickingGif = false;
    bool m_allowTakePicture = true;
    bool m_allowPreview = true;
    bool m_autoDismiss = true;
    bool m_alwaysEnableDoneBtn = false;
    bool m_showSelectBtn = false;
    bool m_isSelectOriginalPhoto = false;
    QList<PVAssetModel> m_selectedModels;
    double m_photoWidth = 828;
    double m_photoPreviewMaxWidth = 600;
    int m_timeout = 15;
    int m_minPhotoWidthSelectable = 0;
    int m_minPhotoHeightSelectable = 0;
    bool m_hideWhenCanNotSelect = false;
    bool m_allowCrop = false;
    QRect m_cropRect;
    bool m_needCircleCrop = false;
    int m_circleCropRadius = 0;
    platform::WeakDelegate<PVImagePickerControllerDelegate> m_delegate;
    QColor m_naviBgColor;
    QColor m_naviTitleColor;
    QFont m_naviTitleFont;
    QColor m_barItemTextColor;
    QFont m_barItemTextFont;

    bool m_pushPhotoPickerVc = true;
    bool m_didPushPhotoPickerVc = false;
    QPointer<QLabel> m_tipLabel;
    QPointer<QPushButton> m_settingBtn;
    QPointer<platform::Timer> m_timer;
    QPointer<QWidget> m_hudButton;
    QWidget *m_hudContainer = nullptr;
    platform::ActivityIndicatorView *m_hudIndicator = nullptr;
    QLabel *m_hudLabel = nullptr;
    quint64 m_hudShowCount = 0;
};
