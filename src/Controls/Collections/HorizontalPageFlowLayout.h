#pragma once

#include "Platform/UI/CollectionView.h"

// Pages of 3 × 3 items, one page per collection-view width, filled left to right and top to
// bottom with 10 points of margin and spacing. The flow's item size is the tile size.
class HorizontalPageFlowLayout
{
public:
    static constexpr int kColumns = 3;
    static constexpr int kItemsPerPage = 9;
    static constexpr double kSpacing = 10;

    // The flow the pages start from: horizontal scrolling.
    static platform::CollectionViewFlowLayout flowLayout(const QSizeF &itemSize);

    // A whole number of pages wide, as high as the flow.
    static QSizeF collectionViewContentSize(const QSizeF &flowContentSize, double boundsWidth);
    static QRectF frameForItem(int item, const QSizeF &itemSize, double boundsWidth);
};

// A collection view laid out in pages of HorizontalPageFlowLayout, scrolled page by page.
class HorizontalPageCollectionView : public platform::CollectionView
{
    Q_OBJECT
public:
    explicit HorizontalPageCollectionView(const QSizeF &itemSize, QWidget *parent = nullptr);

protected:
    QRectF layoutFrameForItem(const platform::IndexPath &indexPath, const QRectF &flowFrame) const override;
    QSizeF layoutContentSize(const QSizeF &flowSize) const override;
};
