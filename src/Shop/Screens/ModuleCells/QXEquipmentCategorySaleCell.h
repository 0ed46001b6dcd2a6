#pragma once

#include "Shop/Services/Model/ProductCategory.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryCell.h"

// The category grid of the shop home page: three category pictures to a row and two rows to
// the cell's height; further rows are scrolled down.
class QXEquipmentCategorySaleCell : public QXEquipmentCategoryCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXEquipmentCategorySaleCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    QList<ProductCategoryPtr> dataSource() const;
    void setDataSource(const QList<ProductCategoryPtr> &categories) { replaceDataSource(erased(categories)); }

    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView *, int) override { return 5; }
    double minimumInteritemSpacingForSectionAtIndex(platform::CollectionView *, int) override { return 0; }
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
};
