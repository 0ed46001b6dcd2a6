/*
 * Lays featured posts out as a grid inside one table row and passes its taps outward. setDynamics
 * drives it: it stores the posts, sizes the row and the grid from one width and one count, then
 * reloads, and the grid pulls its items back out of m_dynamics through the data source calls.
 * Sizes come from WonderfulDynamicLogic, so the static height a table can ask for and the height
 * the row gives itself agree. Taps return as a selected item or through the item's file block, and
 * both end in a callback that may be left unset.
 */
#include "Feed/Screens/DiscoverRows/WonderfulDynamicTableViewCell.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Feed/Logic/Discover/WonderfulDynamicLogic.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"

#include <cmath>

WonderfulDynamicTableViewCell *WonderfulDynamicTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    // The cast gives null both when no row is waiting and when the waiting row is of another
    // class, so either case falls through to a new row.
    if (auto *cell = qobject_cast<WonderfulDynamicTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new WonderfulDynamicTableViewCell(kReuseIdentifier, tableView->width());
}

WonderfulDynamicTableViewCell::WonderfulDynamicTableViewCell(const QString &reuseIdentifier, double width, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    // The width set here is the one setDynamics later reads back through width(); the height is
    // provisional until posts arrive.
    ViewGeometry::setFrame(this, QRectF(0, 0, width, WonderfulDynamicLogic::kInitialHeight));

    platform::CollectionViewFlowLayout layout;
    layout.itemSize = itemSizeWithCellWidth(width);
    layout.minimumLineSpacing = WonderfulDynamicLogic::kSpacing;
    // The flow packs a line from the left; the 8 points between the two columns are what a
    // justified line of two items of this width leaves.
    layout.minimumInteritemSpacing = WonderfulDynamicLogic::kSpacing;
    layout.sectionInset = QMarginsF(WonderfulDynamicLogic::kSpacing, 0, WonderfulDynamicLogic::kSpacing, 0);
    m_collectionView = new platform::CollectionView(layout, contentView());
    ViewGeometry::setFrame(m_collectionView, QRectF(0, WonderfulDynamicLogic::kSpacing, width, WonderfulDynamicLogic::kInitialHeight));
    platform::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    // The grid is as tall as its posts; a drag on it scrolls the page's table.
    m_collectionView->setScrollEnabled(false);
    m_collectionView->setAlwaysBounceVertical(false);
    // Must come before the first dequeue. The factory's class is also what makes the static_cast
    // in cellForItemAtIndexPath valid.
    m_collectionView->registerClass(kItemReuseIdentifier,
                                    [] { return new WonderfulDynamicCollectionViewCell(kItemReuseIdentifier); });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
}

WonderfulDynamicTableViewCell::~WonderfulDynamicTableViewCell()
{
    // The grid outlives this part of the row while the widget tree is torn down.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setCollectionDelegate(nullptr);
    }
}

QSizeF WonderfulDynamicTableViewCell::itemSizeWithCellWidth(double width)
{
    return WonderfulDynamicLogic::itemSizeWithCellWidth(width);
}

double WonderfulDynamicTableViewCell::cellHeightWithDynamics(const QList<DynamicBaseInfoPtr> &dynamics, double width)
{
    return WonderfulDynamicLogic::cellHeightWithDynamics(dynamics.size(), width);
}

void WonderfulDynamicTableViewCell::setDynamics(const QList<DynamicBaseInfoPtr> &dynamics)
{
    // Stored before anything else, because the reload at the end asks for the count and the posts
    // from this list.
    m_dynamics = dynamics;
    const double rowWidth = width();
    const double height = cellHeightWithDynamics(dynamics, rowWidth);
    // The widget takes whole pixels, so the height rounds up: 300.25 becomes 301, where truncation
    // would cut the last line.
    resize(int(rowWidth), int(std::ceil(height)));
    // Works on a copy of the current layout, so the spacing and insets from the constructor carry
    // over and only the item size follows the width.
    platform::CollectionViewFlowLayout layout = m_collectionView->layout();
    layout.itemSize = itemSizeWithCellWidth(rowWidth);
    m_collectionView->setLayout(layout);
    ViewGeometry::setFrame(m_collectionView, QRectF(0, WonderfulDynamicLogic::kSpacing, rowWidth, height));
    m_collectionView->reloadData();
}

int WonderfulDynamicTableViewCell::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(m_dynamics.size());
}

platform::CollectionViewCell *WonderfulDynamicTableViewCell::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                    const platform::IndexPath &indexPath)
{
    auto *item = static_cast<WonderfulDynamicCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kItemReuseIdentifier, indexPath));
    // value() yields a null post for a row outside the list, where at() would assert.
    item->setDynamic(m_dynamics.value(indexPath.row));
    // Set again on each dequeue, since a reused item comes back with its earlier block. The row's
    // own block is looked up at tap time, so one set after the items were made still takes effect.
    item->setDidClickFileBlock([this](WonderfulDynamicCollectionViewCell *tapped, const QList<KorvaFileInfoPtr> &files) {
        if (m_didClickFileBlock)
            m_didClickFileBlock(tapped, files);
    });
    return item;
}

void WonderfulDynamicTableViewCell::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                             const platform::IndexPath &indexPath)
{
    // A selection is a tap, not a state the grid keeps.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    // at() needs a valid index, so a row outside the current posts is dropped without a report.
    if (m_didSelectDynamic && indexPath.row >= 0 && indexPath.row < m_dynamics.size())
        m_didSelectDynamic(this, m_dynamics.at(indexPath.row));
}
