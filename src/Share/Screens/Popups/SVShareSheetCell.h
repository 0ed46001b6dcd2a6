/*
 * Declares a row of share items that scrolls sideways, and the sizes by which its items are
 * placed.
 */
#pragma once

#include "Share/Logic/Items/SVShareItem.h"

#include <QList>
#include <QWidget>

class SVShareItemCell;

namespace platform {
class ScrollView;
}

// One row of the sheet: its items side by side, 72 wide, scrolling sideways.
class SVShareSheetCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kItemWidth = 72;
    // SVShareSheetView also stacks its rows and works out its height with this value.
    static constexpr double kRowHeight = 123;
    static constexpr double kSideInset = 10;

    explicit SVShareSheetCell(QWidget *parent = nullptr);

    QList<SVShareItemPtr> itemArray() const { return m_itemArray; }
    void setItemArray(const QList<SVShareItemPtr> &items);
    QList<SVShareItemCell *> itemCells() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();

    QList<SVShareItemPtr> m_itemArray;
    platform::ScrollView *m_collectionView = nullptr;
    // One per item, in the same order. setItemArray deletes them, so pointers taken from itemCells
    // last only until its next call.
    QList<SVShareItemCell *> m_cells;
};
