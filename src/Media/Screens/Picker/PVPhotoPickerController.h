#pragma once

#include "Media/Services/Picker/PVAssetModel.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class PVImagePickerController;
class PVPhotoPreviewController;
class QLabel;
class QPushButton;
class QWidget;

// The picker's grid: one album's assets in square cells, the camera cell, a selection mark on
// each photo and the bottom bar (Preview, original photo with the selection's size, count,
// Done). The selection itself is the picker's.
class PVPhotoPickerController : public platform::ViewController,
                                public platform::CollectionViewDataSource,
                                public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSpacing = 5;
    static constexpr int kBottomBarHeight = 50;

    explicit PVPhotoPickerController(QObject *parent = nullptr);
    ~PVPhotoPickerController() override;

    const PVAlbumModel &model() const { return m_model; }
    void setModel(const PVAlbumModel &model) { m_model = model; }
    int columnNumber() const { return m_columnNumber; }
    void setColumnNumber(int columns) { m_columnNumber = columns; }
    bool isFirstAppear() const { return m_isFirstAppear; }
    void setIsFirstAppear(bool first) { m_isFirstAppear = first; }
    // Copies of the picker's limits; the video preview reads the picker's own.
    int maxVideoTimeLength = 0;
    int minVideoTimeLength = 0;
    std::function<void(const PVAlbumModel &model)> backButtonClickHandle;
    bool isSelectOriginalPhoto() const { return m_isSelectOriginalPhoto; }

    // The cells' entries in display order (the camera cell not among them).
    const QList<PVAssetModel> &models() const { return m_models; }
    bool entriesLoaded() const { return m_loaded; }
    bool hasCameraCell() const;
    // The entry an item shows, or -1 for the camera cell.
    int modelIndexForItem(int item) const;
    platform::CollectionView *collectionView() const { return m_collectionView; }
    QWidget *bottomToolBar() const { return m_bottomToolBar; }
    QPushButton *previewButton() const { return m_previewButton; }
    QPushButton *originalPhotoButton() const { return m_originalPhotoButton; }
    QLabel *originalPhotoLabel() const { return m_originalPhotoLabel; }
    QPushButton *doneButton() const { return m_doneButton; }
    QLabel *numberLabel() const { return m_numberLabel; }
    QWidget *numberImageView() const { return m_numberImageView; }

    // A tap on an entry's selection mark.
    void selectPhotoAtIndex(int modelIndex);
    void doneButtonClick();
    void previewButtonClick();
    void originalPhotoButtonClick();
    void refreshBottomToolBarStatus();
    void checkSelectedModels();
    void getSelectedPhotoBytes();
    void takePhoto();
    // The camera's answer: the photo taken, saved to the library and selected.
    void didTakePhoto(const QImage &photo);
    void reloadPhotoArray();
    void pushPhotoPrevireViewController(PVPhotoPreviewController *preview);
    void didGetAllPhotos(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets, const QList<QVariantMap> &infos);
    void callDelegateMethodWithPhotos(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets,
                                      const QList<QVariantMap> &infos);
    // Photos at least `width` wide are redrawn at that width, the height in proportion.
    static QImage scaleImage(const QImage &image, double width);
    void scrollCollectionViewToBottom();

    // Pushes the video preview for an entry; one place, so the preview's own screen stays apart.
    void pushVideoPreview(const PVAssetModel &model);

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    PVImagePickerController *imagePicker() const;
    void entriesArrived(const QList<PVAssetModel> &models);
    void configCollectionView();
    void configBottomToolBar();
    void layoutViews();
    void bounceNumber();
    void finishDone(int token);

    PVAlbumModel m_model;
    int m_columnNumber = 4;
    bool m_isFirstAppear = false;
    bool m_isSelectOriginalPhoto = false;
    bool m_shouldScrollToBottom = true;
    bool m_showTakePhotoBtn = false;
    bool m_loaded = false;
    QList<PVAssetModel> m_models;
    QPointer<platform::CollectionView> m_collectionView;
    QWidget *m_bottomToolBar = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_originalPhotoButton = nullptr;
    QLabel *m_originalPhotoLabel = nullptr;
    QPushButton *m_doneButton = nullptr;
    QWidget *m_numberImageView = nullptr;
    QLabel *m_numberLabel = nullptr;
    // The Done under way: its slots and whether it may still finish.
    struct PendingDone
    {
        int token = 0;
        QList<QImage> photos;
        QList<platform::PhotoAsset> assets;
        QList<QVariantMap> infos;
        QList<bool> arrived;
        bool alerted = false;
        bool finished = false;
    };
    PendingDone m_done;
    int m_doneToken = 0;
};
