/*
 * Shows outings as one sideways-scrolling strip inside a table row. The row is the data source and
 * delegate of its own collection view, and the delegate of the outing cards it hands out. A new
 * list is stored and the collection reloaded, which then asks the row for the item count and the
 * cells. Taps travel the other way: a tapped card or avatar reaches the row, which passes it on to
 * the page's delegate if one is set.
 */
#include "Outings/Screens/Rows/HotActivityRows.h"

#include "Controls/Menus/MenuSupport.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/Rows/HotActivityCardCells.h"

// ---- the strip

HotActivityTableViewCell *HotActivityTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    // Without a table there is nothing to reuse, and a dequeued cell of another type fails the
    // cast; both cases fall through to a new cell.
    if (tableView) {
        if (auto *cell = qobject_cast<HotActivityTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    auto *cell = new HotActivityTableViewCell(kReuseIdentifier);
    cell->setBackgroundColor(Qt::white);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

HotActivityTableViewCell::HotActivityTableViewCell(const QString &reuseIdentifier, double screenWidth, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // A width of zero or less, such as the default argument, means the screen width.
    const double width = screenWidth > 0 ? screenWidth : MenuSupport::screenWidth();
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // Items are as tall as the row and the section has no top or bottom inset, so the cards stand
    // in a single line.
    layout.itemSize = QSizeF(HotActivityCollectionViewCell::kWidth, kRowHeight);
    layout.sectionInset = QMarginsF(8, 0, 8, 0);
    m_collectionView = new platform::CollectionView(layout, contentView());
    m_collectionView->setGeometry(0, 0, int(width), int(kRowHeight));
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    platform::setBackgroundColor(m_collectionView, Qt::white);
    // Both identifiers must be registered here, because cellForItemAtIndexPath dequeues by them
    // and casts the first one's cells to the type this factory makes.
    m_collectionView->registerClass(HotActivityCollectionViewCell::kReuseIdentifier,
                                    [] { return new HotActivityCollectionViewCell; });
    m_collectionView->registerClass(TheEndCollectionViewCell::kReuseIdentifier, [] { return new TheEndCollectionViewCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    // Done last, since resizeEvent uses m_collectionView without checking that it exists.
    resize(int(width), int(kRowHeight));
}

void HotActivityTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    m_collectionView->setGeometry(0, 0, width(), int(kRowHeight));
}

void HotActivityTableViewCell::setActivityList(const QList<KRActivityBaseInfoPtr> &list)
{
    // Stored before the reload, because the count and the cells are read from m_activityList.
    m_activityList = list;
    m_collectionView->reloadData();
}

int HotActivityTableViewCell::numberOfItemsInSection(platform::CollectionView *, int)
{
    return itemCount(m_activityList.size());
}

platform::CollectionViewCell *HotActivityTableViewCell::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                               const platform::IndexPath &indexPath)
{
    // Only a single outing gives an index past the list: itemCount(1) is 2, so row 0 is the outing
    // and row 1 the end card. With 3 outings the rows are 0 to 2 and no end card is asked for;
    // with none the strip is empty.
    if (indexPath.row >= m_activityList.size())
        return collectionView->dequeueReusableCellWithReuseIdentifier(TheEndCollectionViewCell::kReuseIdentifier, indexPath);
    auto *card = static_cast<HotActivityCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(HotActivityCollectionViewCell::kReuseIdentifier, indexPath));
    card->setActivity(m_activityList.at(indexPath.row));
    // Set on each card handed out, so that its avatar taps arrive at userHeadClick.
    card->setDelegate(this);
    return card;
}

void HotActivityTableViewCell::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                        const platform::IndexPath &indexPath)
{
    // Comes before the range check, so the end card is deselected as well.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_activityList.size())
        return; // the end card
    if (m_delegate)
        m_delegate->didTapActivity(this, m_activityList.at(indexPath.row));
}

// The page gets this row as the sender in place of the card, which it does not know about.
void HotActivityTableViewCell::userHeadClick(HotActivityCollectionViewCell *, const KRActivityMemberBriefInfoPtr &user)
{
    if (m_delegate)
        m_delegate->didClickUserHead(this, user);
}
