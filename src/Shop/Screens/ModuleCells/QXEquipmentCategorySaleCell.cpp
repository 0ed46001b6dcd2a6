/*
 * Shows product categories as a grid of pictures that scrolls downward and opens a category's url
 * on a tap. The constructor gives the collection view a vertical layout, and the tile size is
 * worked out from the view's current size each time it is asked for. That size and the spacings
 * answered in the header belong together: a change to one upsets the fit of three columns and two
 * rows.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentCategorySaleCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ProductCells/QXSingleImageCell.h"

#include <cmath>

const QString QXEquipmentCategorySaleCell::kReuseIdentifier = QStringLiteral("categorySaleCell");

QXEquipmentCategorySaleCell::QXEquipmentCategorySaleCell(const QString &reuseIdentifier, QWidget *parent)
    : QXEquipmentCategoryCell(reuseIdentifier, parent)
{
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Vertical;
    // The layout's own spacings are zero; the gap of 5 that the tile height allows for is the one
    // answered by minimumLineSpacingForSectionAtIndex().
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    categoryView()->setLayout(layout);
    categoryView()->setBounces(false);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Surface));
    categoryView()->registerClass(QString::fromLatin1(QXSingleImageCell::kReuseIdentifier), [] { return new QXSingleImageCell; });
}

QList<ProductCategoryPtr> QXEquipmentCategorySaleCell::dataSource() const
{
    return itemsAs<ProductCategory>();
}

platform::CollectionViewCell *QXEquipmentCategorySaleCell::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                 const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<QXSingleImageCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
        QString::fromLatin1(QXSingleImageCell::kReuseIdentifier), indexPath));
    // A row outside the list is not looked up, but a cell is still handed back for it.
    if (indexPath.row < itemCount())
        cell->setCategory(itemAt<ProductCategory>(indexPath.row));
    return cell;
}

QSizeF QXEquipmentCategorySaleCell::sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                                          const platform::IndexPath &)
{
    // Rounding down keeps three tiles within one line: a width of 320 gives 106 each, 318
    // together, where 107 would need 321 and push the third tile down. In the height, 5 is taken
    // off for the gap between the two rows, so 205 gives tiles 100 high.
    return QSizeF(std::floor(collectionView->width() / 3), std::floor((collectionView->height() - 5) / 2));
}

void QXEquipmentCategorySaleCell::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                           const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // A null category opens nothing; the tile has been deselected by then.
    if (const ProductCategoryPtr category = itemAt<ProductCategory>(indexPath.row))
        openLink(category->url);
}
