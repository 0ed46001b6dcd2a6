/*
 * Replaces the flow's item positions with a grid of fixed pages, computed from the item's index
 * alone. The static functions do the arithmetic; the collection view calls them from its layout
 * hooks with its current width, which is also the page width.
 */
#include "Controls/Collections/HorizontalPageFlowLayout.h"

#include <cmath>

platform::CollectionViewFlowLayout HorizontalPageFlowLayout::flowLayout(const QSizeF &itemSize)
{
    platform::CollectionViewFlowLayout layout;
    layout.itemSize = itemSize;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    return layout;
}

QSizeF HorizontalPageFlowLayout::collectionViewContentSize(const QSizeF &flowContentSize, double boundsWidth)
{
    // Without a width there is no page to round to, and the division below would fail.
    if (boundsWidth <= 0)
        return flowContentSize;
    // A flow 700 wide in a view of 320 gives 3 pages, 960 wide.
    const double pages = std::ceil(flowContentSize.width() / boundsWidth);
    return QSizeF(pages * boundsWidth, flowContentSize.height());
}

QRectF HorizontalPageFlowLayout::frameForItem(int item, const QSizeF &itemSize, double boundsWidth)
{
    // Item 13 is on page 1 at place 4, so column 1, row 1; with 90-point tiles and a width of 320
    // it lands at x 430, y 110.
    const int page = item / kItemsPerPage;
    const int onPage = item % kItemsPerPage;
    const int column = onPage % kColumns;
    const int row = onPage / kColumns;
    const double x = column * (itemSize.width() + kSpacing) + kSpacing + page * boundsWidth;
    const double y = row * (itemSize.height() + kSpacing) + kSpacing;
    return QRectF(QPointF(x, y), itemSize);
}

HorizontalPageCollectionView::HorizontalPageCollectionView(const QSizeF &itemSize, QWidget *parent)
    : platform::CollectionView(HorizontalPageFlowLayout::flowLayout(itemSize), parent)
{
    setPagingEnabled(true);
}

QRectF HorizontalPageCollectionView::layoutFrameForItem(const platform::IndexPath &indexPath, const QRectF &) const
{
    return HorizontalPageFlowLayout::frameForItem(indexPath.row, layout().itemSize, width());
}

QSizeF HorizontalPageCollectionView::layoutContentSize(const QSizeF &flowSize) const
{
    return HorizontalPageFlowLayout::collectionViewContentSize(flowSize, width());
}
