#pragma once

#include "Media/Services/Picker/PVAssetModel.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QList>

#include <functional>

class PVImagePickerController;
class QLabel;
class QPushButton;
class QWidget;

// The picker's photo preview: one photo of the given entries (or of the selection) at a time,
// with its selection mark, the original-photo toggle and Done; in crop mode a crop frame whose
// part of the photo Done hands back.
class PVPhotoPreviewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit PVPhotoPreviewController(QObject *parent = nullptr);
    ~PVPhotoPreviewController() override;

    // No entries: the picker's selection is shown.
    void setModels(const QList<PVAssetModel> &models) { m_models = models; }
    const QList<PVAssetModel> &models() const { return m_models; }
    // Photos already at hand, shown instead of asking the library.
    void setPhotos(const QList<QImage> &photos) { m_photos = photos; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    bool isSelectOriginalPhoto() const { return m_isSelectOriginalPhoto; }
    void setIsSelectOriginalPhoto(bool original) { m_isSelectOriginalPhoto = original; }
    bool isCropImage() const { return m_isCropImage; }
    void setIsCropImage(bool crop) { m_isCropImage = crop; }

    std::function<void(bool isSelectOriginalPhoto)> backButtonClickBlock;
    std::function<void(bool isSelectOriginalPhoto)> doneButtonClickBlock;
    std::function<void(const QImage &cropped, const platform::PhotoAsset &asset)> doneButtonClickBlockCropMode;
    std::function<void(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets, bool isSelectOriginalPhoto)>
        doneButtonClickBlockWithPreviewType;

    QImage shownImage() const { return m_image; }
    QPushButton *selectButton() const { return m_selectButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    QPushButton *originalPhotoButton() const { return m_originalButton; }

    void select();
    void showNext();
    void showPrevious();
    void doneButtonClick();
    void originalPhotoButtonClick();
    // The part of the shown photo under the crop frame, at the photo's own resolution.
    QImage croppedImage() const;

    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PVImagePickerController *imagePicker() const;
    QList<PVAssetModel> shownModels() const;
    void showCurrent();
    void refreshBar();
    QRect imageRect() const;

    QList<PVAssetModel> m_models;
    QList<QImage> m_photos;
    int m_currentIndex = 0;
    bool m_isSelectOriginalPhoto = false;
    bool m_isCropImage = false;
    QImage m_image;
    int m_request = 0;
    QWidget *m_canvas = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_selectButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    QPushButton *m_originalButton = nullptr;
    QLabel *m_indexLabel = nullptr;
};

// The GIF preview: the animated picture with Done, which hands its data to the picker.
class PVGifPhotoPreviewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit PVGifPhotoPreviewController(QObject *parent = nullptr);
    ~PVGifPhotoPreviewController() override;

    void setModel(const PVAssetModel &model) { m_model = model; }
    const PVAssetModel &model() const { return m_model; }
    QLabel *imageLabel() const { return m_label; }
    QPushButton *doneButton() const { return m_doneButton; }
    void doneButtonClick();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    PVAssetModel m_model;
    QByteArray m_data;
    QLabel *m_label = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_doneButton = nullptr;
};
