#pragma once

#include "Feed/Services/Model/ArticleInfo.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryCell.h"

// The article block of the shop home page: the first article as a large card half the list
// wide and as high as it, the others two to a column beside it, scrolled sideways.
class QXEquipmentCategoryInformationCell : public QXEquipmentCategoryCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXEquipmentCategoryInformationCell(const QString &reuseIdentifier = kReuseIdentifier,
                                                QWidget *parent = nullptr);

    QList<ArticleInfoPtr> dataSource() const;
    void setDataSource(const QList<ArticleInfoPtr> &articles) { replaceDataSource(erased(articles)); }

    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView *, int) override { return 5; }
    double minimumInteritemSpacingForSectionAtIndex(platform::CollectionView *, int) override { return 5; }
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
};
