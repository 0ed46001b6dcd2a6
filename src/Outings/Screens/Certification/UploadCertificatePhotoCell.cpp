/*
 * Draws one photo slot as a framed button that holds the picture, a text overlay, an add mark and
 * a caption, with a delete button over the corner. The owner sets the cell up from outside:
 * setPlaceHolderImage brings back the empty look, and setPhotoInfo then chooses between the local
 * file and the server's picture and sets the overlay. Taps are only passed on to the two handlers,
 * so what a tap does is decided by the owner.
 */
#include "Outings/Screens/Certification/UploadCertificatePhotoCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {
using platform::keytext::text;

constexpr int kServerPictureSpec = 91;

QString brandCss()
{
    return Palette::color(PaletteRole::Brand).name();
}
} // namespace

// A dequeued cell still carries the photo, texts and handlers of its former row, so the caller
// must set them again. Without a table, or with nothing to reuse, a new cell is made.
UploadCertificatePhotoCell *UploadCertificatePhotoCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        if (auto *cell = qobject_cast<UploadCertificatePhotoCell *>(
                tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new UploadCertificatePhotoCell;
}

double UploadCertificatePhotoCell::cellHeight()
{
    return MenuSupport::screenWidth() * 0.55;
}

UploadCertificatePhotoCell::UploadCertificatePhotoCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_contentBtn = new QPushButton(content);
    m_contentBtn->setFlat(true);
    m_contentBtn->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1.5px solid %1; border-radius: 3px; }")
                                    .arg(brandCss()));
    connect(m_contentBtn, &QPushButton::clicked, this, [this] { contentBtnClick(); });
    m_photoImageView = new KRImageView(m_contentBtn);
    m_photoImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_photoImageView->setPlacehoderMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // The views inside the frame let mouse events through, so a tap on the picture, overlay, mark
    // or caption still clicks the frame button beneath them.
    m_photoImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_uploadingLb = new QLabel(m_contentBtn);
    m_uploadingLb->setAlignment(Qt::AlignCenter);
    m_uploadingLb->setWordWrap(true);
    m_uploadingLb->setFont(KitStyle::font(FontRole::Text));
    m_uploadingLb->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; }").arg(Palette::css(PaletteRole::Dimming)));
    m_uploadingLb->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_uploadingLb->hide();
    m_addImageView = new platform::ImageView(Icons::imageForName(QStringLiteral("icon_activity_add"), 24), m_contentBtn);
    m_addImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_addImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLb = new QLabel(m_contentBtn);
    m_titleLb->setAlignment(Qt::AlignCenter);
    m_titleLb->setFont(KitStyle::font(FontRole::Text));
    m_titleLb->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(brandCss()));
    m_titleLb->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child of the content view rather than of the frame button, because it reaches past the
    // frame's corner and a parent widget clips its children.
    m_deleteBtn = new QPushButton(content);
    m_deleteBtn->setFlat(true);
    m_deleteBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    m_deleteBtn->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(QStringLiteral("icon_delete_red"), 22))));
    m_deleteBtn->setIconSize(QSize(22, 22));
    m_deleteBtn->hide();
    connect(m_deleteBtn, &QPushButton::clicked, this, [this] { deleteBtnClick(); });
}

void UploadCertificatePhotoCell::setTitleText(const QString &title)
{
    m_titleText = title;
    m_titleLb->setText(title);
}

// Also clears the failed flag, so setUploadFailed has to come after this call and not before it.
void UploadCertificatePhotoCell::setPlaceHolderImage(const QImage &image)
{
    m_placeHolderImage = image;
    m_photoImageView->setPlaceholderImage(image);
    // File id 0 drops the server picture of the row's earlier use before the placeholder is put
    // in.
    m_photoImageView->setFileId(0);
    m_photoImageView->setImage(image);
    m_uploadingLb->hide();
    m_deleteBtn->hide();
    m_addImageView->show();
    m_uploadFailed = false;
}

void UploadCertificatePhotoCell::showOverlay(const QString &overlay)
{
    m_uploadingLb->setText(overlay);
    m_uploadingLb->setVisible(!overlay.isEmpty());
}

// Tells the states apart by file id and path: a stored path without a positive id is a photo still
// to be uploaded, while a positive id is one the server has. setNeedShowDeleteBtn and
// setUploadFailed should be called first, as both flags are read here.
void UploadCertificatePhotoCell::setPhotoInfo(const KorvaFileInfoPtr &photoInfo)
{
    m_photoInfo = photoInfo;
    if (!photoInfo)
        return;
    const QString path = photoInfo->storedPath();
    // A photo at hand drops the server picture a reused row may still wait for.
    if (!path.isEmpty() && photoInfo->fileID() <= 0) {
        QImageReader reader(path);
        // QImageReader ignores the orientation kept in the file unless told otherwise, so a photo
        // taken with the phone turned would lie on its side.
        reader.setAutoTransform(true);
        m_photoImageView->setLocalImage(reader.read());
        m_addImageView->hide();
        m_deleteBtn->setVisible(m_needShowDeleteBtn);
        showOverlay(m_uploadFailed ? text("上传失败，点击重试") : text("上传中..."));
    } else if (photoInfo->fileID() > 0) {
        // A file on disk is preferred, and the server's picture is asked for by id only when there
        // is no local path.
        const QString local = photoInfo->filePath();
        if (!local.isEmpty()) {
            QImageReader reader(local);
            reader.setAutoTransform(true);
            m_photoImageView->setLocalImage(reader.read());
        } else {
            m_photoImageView->setFileId(photoInfo->fileID(), kServerPictureSpec);
        }
        m_addImageView->hide();
        m_deleteBtn->setVisible(m_needShowDeleteBtn);
        // An empty text hides the overlay, since an uploaded photo needs no status.
        showOverlay({});
    }
    layoutSubviews();
}

void UploadCertificatePhotoCell::setUploadFailed(bool failed)
{
    m_uploadFailed = failed;
    if (m_photoInfo && m_photoInfo->fileID() <= 0 && !m_photoInfo->storedPath().isEmpty())
        showOverlay(failed ? text("上传失败，点击重试") : text("上传中..."));
}

void UploadCertificatePhotoCell::contentBtnClick()
{
    // The same handler serves an empty slot, a finished photo and a failed one. Without a handler
    // the tap does nothing.
    if (m_selectePhotoBlock)
        m_selectePhotoBlock(this);
}

void UploadCertificatePhotoCell::deleteBtnClick()
{
    if (m_deletePhotoBlock)
        m_deletePhotoBlock(this);
}

void UploadCertificatePhotoCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // A cell that has no size yet is laid out as if it had the screen's width and the standard row
    // height.
    const double rowWidth = width() > 0 ? width() : MenuSupport::screenWidth();
    const double rowHeight = height() > 0 ? height() : cellHeight();
    // All sizes follow from the row's width. A row of 360 gives a frame of 240 by 168, and in it a
    // picture 168 wide and 100.8 high, placed 36 from the left and 20 from the top.
    const double buttonWidth = rowWidth * 2 / 3;
    const double buttonHeight = buttonWidth * 0.7;
    const QRectF button((rowWidth - buttonWidth) / 2, (rowHeight - buttonHeight) / 2, buttonWidth, buttonHeight);
    m_contentBtn->setGeometry(button.toAlignedRect());
    const double pictureWidth = buttonHeight;
    const double pictureHeight = pictureWidth * 0.6;
    const QRectF picture((buttonWidth - pictureWidth) / 2, 20, pictureWidth, pictureHeight);
    m_photoImageView->setGeometry(picture.toAlignedRect());
    m_uploadingLb->setGeometry(picture.toAlignedRect());
    const double mark = buttonHeight * 0.23;
    // The mark's lower right corner lies 10 beyond the picture's on both axes, so it overhangs the
    // edge.
    m_addImageView->setGeometry(
        QRectF(picture.right() - mark + 10, picture.bottom() - mark + 10, mark, mark).toAlignedRect());
    m_titleLb->setGeometry(QRectF(0, picture.bottom(), buttonWidth, 20).toAlignedRect());
    // A 40 by 40 tap area centred on the frame's upper right corner. It is raised because it
    // overlaps the frame, which would otherwise take part of its taps.
    m_deleteBtn->setGeometry(QRectF(button.right() - 20, button.top() - 20, 40, 40).toAlignedRect());
    m_deleteBtn->raise();
}
