#pragma once

#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryCell.h"

// A sideways strip of products ending in a "more" item. The more item, and pulling the strip
// more than 20 points past its end, open the module's moreUrl; a product's cart button opens
// the product as its tile does.
class QXEquipmentCategoryProductCell : public QXEquipmentCategoryCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    static constexpr double kItemWidth = 120;
    static constexpr double kMoreItemWidth = 40;
    static constexpr double kPullToMore = 20;

    explicit QXEquipmentCategoryProductCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    QList<EquipmentProductPtr> dataSource() const;
    void setDataSource(const QList<EquipmentProductPtr> &products) { replaceDataSource(erased(products)); }

    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView *, int) override { return 1; }
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    int extraItemCount() const override { return 1; }

private:
    void openMore() const;
};
