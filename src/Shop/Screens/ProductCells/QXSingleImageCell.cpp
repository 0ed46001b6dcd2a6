/*
 * Shows one picture over the whole content of a collection cell and works out how large an
 * advert's tile should be. The two setters feed the same image view, so the picture on show comes
 * from whichever ran last. The size functions are static and need no cell, just the advert and the
 * list's width.
 */
#include "Shop/Screens/ProductCells/QXSingleImageCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Views/KRImageView.h"

namespace {

constexpr int kSingleImageCellSpec = 92;
constexpr double kSingleImageCellNoWidthHeight = 100;

} // namespace

QXSingleImageCell::QXSingleImageCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupSubViews();
}

void QXSingleImageCell::setupSubViews()
{
    m_thumbImageView = new KRImageView(contentView());
    m_thumbImageView->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 40, PaletteRole::Separator));
    m_thumbImageView->setPlacehoderMode(KRImageView::ContentMode::Center);
    m_thumbImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_thumbImageView->setGeometry(contentView()->rect());
}

void QXSingleImageCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    // A child widget is clipped to its parent, so filling the content clips the picture.
    m_thumbImageView->setGeometry(contentView()->rect());
}

void QXSingleImageCell::setEquipAd(const EquipADPtr &equipAd)
{
    m_equipAd = equipAd;
    // A null advert, or one without a file, passes file id 0 instead of being dereferenced.
    m_thumbImageView->setFileId(equipAd && equipAd->file ? equipAd->file->fileID() : 0, kSingleImageCellSpec);
}

void QXSingleImageCell::setCategory(const ProductCategoryPtr &category)
{
    m_category = category;
    m_thumbImageView->setFileId(category ? category->picId : 0, kSingleImageCellSpec);
}

QSizeF QXSingleImageCell::halfAdvertSize(const EquipADPtr &equipAd, double listWidth)
{
    const double w = listWidth / 2;
    const double pictureWidth = equipAd && equipAd->file ? equipAd->file->width() : 0;
    const double pictureHeight = equipAd && equipAd->file ? equipAd->file->height() : 0;
    // A missing advert or file counts as width 0, so this test also guards the division. With a
    // list 320 wide, a 400 × 200 picture gives 160 × 80.
    if (pictureWidth < 1)
        return {w, kSingleImageCellNoWidthHeight};
    return {w, w * pictureHeight / pictureWidth};
}

QSizeF QXSingleImageCell::fullAdvertSize(const EquipADPtr &equipAd, double listWidth)
{
    const double pictureWidth = equipAd && equipAd->file ? equipAd->file->width() : 0;
    double height = equipAd && equipAd->file ? equipAd->file->height() : 0;
    // In a list 320 wide a 640 × 200 picture becomes 100 high, a 300 × 200 one keeps its 200, and
    // a missing picture gives height 0.
    if (pictureWidth > listWidth)
        height *= listWidth / pictureWidth;
    return {listWidth, height};
}
