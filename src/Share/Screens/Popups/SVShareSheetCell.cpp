/*
 * Lays out one row of share items inside a sideways scroll view. setItemArray replaces the cells
 * and places them; a resize only places them again.
 */
#include "Share/Screens/Popups/SVShareSheetCell.h"

#include "Share/Screens/Popups/SVShareItemCell.h"

#include "Platform/UI/ScrollView.h"

SVShareSheetCell::SVShareSheetCell(QWidget *parent) : QWidget(parent)
{
    m_collectionView = new platform::ScrollView(this);
    m_collectionView->setAlwaysBounceHorizontal(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
}

void SVShareSheetCell::setItemArray(const QList<SVShareItemPtr> &items)
{
    m_itemArray = items;
    // The old cells are deleted before the list is cleared, as it holds plain pointers.
    qDeleteAll(m_cells);
    m_cells.clear();
    for (const SVShareItemPtr &item : items) {
        auto *cell = new SVShareItemCell;
        cell->setItem(item);
        // The empty rectangle is a placeholder until layoutItems runs below.
        m_collectionView->addSubviewInContent(cell, QRectF());
        cell->show();
        m_cells.append(cell);
    }
    layoutItems();
}

void SVShareSheetCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void SVShareSheetCell::layoutItems()
{
    m_collectionView->setGeometry(rect());
    for (int i = 0; i < m_cells.size(); ++i)
        m_collectionView->setFrameInContent(m_cells.at(i), QRectF(kSideInset + i * kItemWidth, 0, kItemWidth, kRowHeight));
    // The inset counts at both ends: five items need 20 + 360 = 380, so they scroll on a row 375
    // wide.
    m_collectionView->setContentSize(QSizeF(2 * kSideInset + m_cells.size() * kItemWidth, kRowHeight));
}
