/*
 * Fills a sideways strip with product tiles and one trailing tile that leads to the module's
 * moreUrl. The products go to the base class through setDataSource() and are read back here by
 * row: a row below itemCount() is a product, and the row after the last product is the extra one
 * that extraItemCount() adds. The same row test picks the tile, its width and what a tap does, so
 * the three must change together.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryProductCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/KRImageView.h"
#include "Shop/Screens/ModuleCells/QXProductMoreCell.h"
#include "Shop/Screens/ProductCells/QXSaleProductCell.h"

const QString QXEquipmentCategoryProductCell::kReuseIdentifier = QStringLiteral("categoryProductCell");

QXEquipmentCategoryProductCell::QXEquipmentCategoryProductCell(const QString &reuseIdentifier, QWidget *parent)
    : QXEquipmentCategoryCell(reuseIdentifier, parent)
{
    useProductStripLayout();
    // The identifiers match those asked for in cellForItemAtIndexPath(), whose static_cast relies
    // on this one yielding a QXSaleProductCell.
    categoryView()->registerClass(QString::fromLatin1(QXSaleProductCell::kReuseIdentifier), [] { return new QXSaleProductCell; });
    categoryView()->registerClass(QXProductMoreCell::kReuseIdentifier, [] { return new QXProductMoreCell; });
}

QList<EquipmentProductPtr> QXEquipmentCategoryProductCell::dataSource() const
{
    return itemsAs<EquipmentProduct>();
}

platform::CollectionViewCell *QXEquipmentCategoryProductCell::cellForItemAtIndexPath(
    platform::CollectionView *collectionView, const platform::IndexPath &indexPath)
{
    // With 4 products, rows 0 to 3 are products and row 4 is the more tile; with none, row 0 is
    // already the more tile.
    if (indexPath.row >= itemCount())
        return collectionView->dequeueReusableCellWithReuseIdentifier(QXProductMoreCell::kReuseIdentifier, indexPath);
    auto *cell = static_cast<QXSaleProductCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
        QString::fromLatin1(QXSaleProductCell::kReuseIdentifier), indexPath));
    const EquipmentProductPtr product = itemAt<EquipmentProduct>(indexPath.row);
    cell->setProduct(product);
    // The button's callback is replaced on each fill, so a reused tile drops the action of its
    // former product. It holds the product itself rather than the row, which a new data source
    // could shift, and guards the strip with a QPointer, so a press after the strip is gone does
    // nothing.
    QPointer<QXEquipmentCategoryProductCell> strip(this);
    cell->SaleButtonDidPressed = [strip, product](KRButton *) {
        if (strip && product)
            strip->openLink(product->url);
    };
    return cell;
}

QSizeF QXEquipmentCategoryProductCell::sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                                             const platform::IndexPath &indexPath)
{
    return QSizeF(indexPath.row < itemCount() ? kItemWidth : kMoreItemWidth, collectionView->height());
}

void QXEquipmentCategoryProductCell::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                              const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    if (indexPath.row >= itemCount()) {
        openMore();
        return;
    }
    if (const EquipmentProductPtr product = itemAt<EquipmentProduct>(indexPath.row))
        openLink(product->url);
}

void QXEquipmentCategoryProductCell::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    // Let go more than 20 points beyond the strip's end.
    const double end = scrollView->contentSize().width() - scrollView->width();
    // Content 645 wide in a strip 375 wide has its end at 270, so letting go at 291 opens the link
    // and at 290 does not.
    if (scrollView->contentOffset().x() > end + kPullToMore)
        openMore();
}

void QXEquipmentCategoryProductCell::openMore() const
{
    // Without a module there is no link to follow, so both the tile and the pull do nothing.
    if (module())
        openLink(module()->moreUrl);
}
