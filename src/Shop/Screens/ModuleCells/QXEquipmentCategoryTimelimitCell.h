#pragma once

#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryCell.h"

#include <QDateTime>

// The products of a time-limited offer in a sideways strip across the whole cell. An ended
// offer sells nothing: a tap then tells the user so instead of opening the product.
class QXEquipmentCategoryTimelimitCell : public QXEquipmentCategoryCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    static constexpr double kItemWidth = 120;

    explicit QXEquipmentCategoryTimelimitCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    QList<EquipmentProductPtr> dataSource() const;
    void setDataSource(const QList<EquipmentProductPtr> &products) { replaceDataSource(erased(products)); }
    // The end of the offer (the module's expireDate); without one the offer counts as ended.
    QDateTime expireDate() const { return m_expireDate; }
    void setExpireDate(const QDateTime &expireDate);

    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView *, int) override { return 1; }
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

private:
    QDateTime m_expireDate;
};
