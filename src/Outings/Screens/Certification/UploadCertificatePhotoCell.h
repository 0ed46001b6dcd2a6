#pragma once

#include "Core/Files/KorvaFileInfo.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QImage>
#include <QPointer>

#include <functional>

#include "Controls/Views/KRImageView.h"
class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

// One identity or certificate photo in a green frame: the placeholder until a photo is given,
// "上传中..." over a local photo not yet uploaded, "上传失败，点击重试" once its upload failed,
// the caption under it and, where the screen asks, a delete button at the corner.
class UploadCertificatePhotoCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    using CellBlock = std::function<void(UploadCertificatePhotoCell *cell)>;
    static inline const QString kReuseIdentifier = QStringLiteral("UploadCertificatePhotoCell");

    static UploadCertificatePhotoCell *cellWithTableView(platform::TableView *tableView);
    explicit UploadCertificatePhotoCell(QWidget *parent = nullptr);
    // 0.55 of the main screen's width.
    static double cellHeight();

    const KorvaFileInfoPtr &photoInfo() const { return m_photoInfo; }
    void setPhotoInfo(const KorvaFileInfoPtr &photoInfo);
    // Shown over a local photo whose upload failed; a tap on the frame then retries.
    bool uploadFailed() const { return m_uploadFailed; }
    void setUploadFailed(bool failed);
    void setPlaceHolderImage(const QImage &image);
    const QString &titleText() const { return m_titleText; }
    void setTitleText(const QString &text);
    void setSelectePhotoBlock(CellBlock block) { m_selectePhotoBlock = std::move(block); }
    void setDeletePhotoBlock(CellBlock block) { m_deletePhotoBlock = std::move(block); }
    bool needShowDeleteBtn() const { return m_needShowDeleteBtn; }
    void setNeedShowDeleteBtn(bool show) { m_needShowDeleteBtn = show; }

    void contentBtnClick();
    void deleteBtnClick();
    void layoutSubviews() override;

    QPushButton *contentBtn() const { return m_contentBtn; }
    KRImageView *photoImageView() const { return m_photoImageView; }
    QLabel *uploadingLb() const { return m_uploadingLb; }
    platform::ImageView *addImageView() const { return m_addImageView; }
    QPushButton *deleteBtn() const { return m_deleteBtn; }
    QLabel *titleLb() const { return m_titleLb; }

private:
    void showOverlay(const QString &text);

    KorvaFileInfoPtr m_photoInfo;
    QImage m_placeHolderImage;
    QString m_titleText;
    bool m_uploadFailed = false;
    bool m_needShowDeleteBtn = false;
    CellBlock m_selectePhotoBlock;
    CellBlock m_deletePhotoBlock;
    QPointer<QPushButton> m_contentBtn;
    QPointer<KRImageView> m_photoImageView;
    QPointer<QLabel> m_uploadingLb;
    QPointer<platform::ImageView> m_addImageView;
    QPointer<QPushButton> m_deleteBtn;
    QPointer<QLabel> m_titleLb;
};
