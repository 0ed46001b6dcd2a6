/*
 * Shows menu items in a collection view that fills the widget, with cells sized so that the rows
 * and columns divide the area evenly. Changing the items or the column count goes through
 * updateUI, which recomputes the row count, reloads the cells and rebuilds the separator lines.
 * The lines are sibling widgets laid over the collection view and found by tag, vertical ones
 * numbered first. The view is its own data source and collection delegate, and passes taps on to
 * m_delegate as an index into m_menuItems.
 */
#include "Controls/Menus/QXGridMenuView.h"

#include "Controls/Menus/GridMenuViewCell.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ViewUtilities.h"

#include <QPointer>

namespace {
const QString kCellID = QStringLiteral("kCellID");
const QColor kLineColor = Palette::color(PaletteRole::SeparatorCool);
}

QXGridMenuView::QXGridMenuView(QWidget *parent)
    : QWidget(parent)
{
    init();
}

QXGridMenuView::QXGridMenuView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    init();
}

void QXGridMenuView::init()
{
    platform::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    m_collectionView = new platform::CollectionView(layout, this);
    platform::setBackgroundColor(m_collectionView, Qt::white);
    // The cells are sized to fit the view exactly, so there is nothing to scroll to.
    m_collectionView->setScrollEnabled(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setScrollsToTop(false);
    m_collectionView->registerClass(kCellID, [] { return new GridMenuViewCell(kCellID); });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    layoutSubviews();
}

void QXGridMenuView::setMenuItems(const QList<QXGridMenuItem> &items)
{
    m_menuItems = items;
    updateUI();
}

void QXGridMenuView::setColumnCount(quint64 count)
{
    // The count is a divisor in the row count, the cell width and the line positions, so zero must
    // not get through.
    m_columnCount = std::max<quint64>(1, count);
    updateUI();
}

void QXGridMenuView::setLineShow(bool show)
{
    m_lineShow = show;
    if (show)
        addLines();
    else
        removeLines();
}

void QXGridMenuView::reloadData()
{
    // The call may run after the view is gone; the guarded pointer then reads null and the reload
    // is dropped.
    QPointer<QXGridMenuView> self(this);
    platform::Dispatch::runOnMain([self] {
        if (self)
            self->m_collectionView->reloadData();
    });
}

void QXGridMenuView::updateUI()
{
    const quint64 count = quint64(m_menuItems.size());
    // Division rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items give 0. It
    // is set before the reload because the cell height depends on it.
    m_numberOfLine = (count + m_columnCount - 1) / m_columnCount;
    m_collectionView->reloadData();
    // Lines of the old shape go first, so none is left behind when the grid shrinks.
    removeLines();
    if (m_lineShow)
        addLines();
    layoutSubviews();
}

void QXGridMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QXGridMenuView::layoutSubviews()
{
    m_collectionView->setGeometry(rect());
    // Cell sizes derive from the collection view's size, so they are asked for again after each
    // change of geometry.
    m_collectionView->reloadData();
    if (m_lineShow)
        placeLines();
}

int QXGridMenuView::verticalLineCount() const
{
    return int(m_columnCount) - 1;
}

int QXGridMenuView::horizontalLineCount() const
{
    // An empty grid has 0 rows, which would otherwise give -1 lines.
    return std::max(0, int(m_numberOfLine) - 1);
}

QWidget *QXGridMenuView::lineWithIndex(int index) const
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (MenuSupport::tag(child) == kLineTagBase + index)
            return child;
    return nullptr;
}

void QXGridMenuView::addLines()
{
    // Must come before m_addedLines is overwritten, since removal relies on the old count.
    removeLines();
    m_addedLines = verticalLineCount() + horizontalLineCount();
    for (int i = 0; i < m_addedLines; ++i) {
        QWidget *line = lineWithIndex(i);
        if (!line) {
            line = new QWidget(this);
            MenuSupport::setTag(line, kLineTagBase + i);
            platform::setBackgroundColor(line, kLineColor);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // A child created after its parent is shown stays hidden until shown itself; raising puts
        // it over the cells.
        line->show();
        line->raise();
    }
    placeLines();
}

void QXGridMenuView::removeLines()
{
    // Deleted at once, not later, so that lineWithIndex can't return an old line when addLines
    // runs next.
    for (int i = 0; i < m_addedLines; ++i)
        delete lineWithIndex(i);
    m_addedLines = 0;
}

void QXGridMenuView::placeLines()
{
    // Lines fall on the inner cell borders: a width of 300 with 3 columns puts them at x 100 and
    // 200. Horizontal line j has index columns + j, the numbering addLines tagged them with.
    const double w = width(), h = height();
    const int columns = verticalLineCount();
    const int rows = horizontalLineCount();
    // 0.6 of a point, drawn as the one pixel line it rounds to.
    for (int i = 0; i < columns; ++i)
        if (QWidget *line = lineWithIndex(i))
            line->setGeometry(int((i + 1) * w / double(m_columnCount)), 0, 1, int(h));
    for (int j = 0; j < rows; ++j)
        if (QWidget *line = lineWithIndex(columns + j))
            line->setGeometry(0, int((j + 1) * h / double(m_numberOfLine)), int(w), 1);
}

int QXGridMenuView::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(m_menuItems.size());
}

platform::CollectionViewCell *QXGridMenuView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                     const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<GridMenuViewCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(kCellID, indexPath));
    if (indexPath.row < m_menuItems.size())
        cell->setMenuItem(m_menuItems.at(indexPath.row));
    return cell;
}

QSizeF QXGridMenuView::sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &)
{
    // With no items the row count is 0; using at least 1 avoids a division by zero.
    const double rows = double(std::max<quint64>(1, m_numberOfLine));
    return QSizeF(float(collectionView->width() / double(m_columnCount)), float(collectionView->height() / rows));
}

void QXGridMenuView::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                              const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (m_delegate)
        m_delegate->didSelectedMenuAtIndex(this, indexPath.row);
}
