/*
 * Shows a scrolling flow of cells while keeping widgets only for the items in view. Setters mark
 * the data stale; reloadData then asks the data source and delegate for counts and sizes,
 * computeLayout turns them into frames in content coordinates, and layoutVisible matches cells to
 * the visible rectangle. Cells that leave it go to a queue per reuse identifier, from which the
 * data source can dequeue them for other items. A tap travels from the cell's signal to
 * cellTapped, which updates the selection and tells the delegate. m_layingOut keeps these layout
 * steps from re-entering one another.
 */
#include "Platform/UI/CollectionView.h"

#include <QMouseEvent>

#include <algorithm>

namespace platform {

namespace {
// Bounds the hidden cells kept for one identifier: with 64 queued, the next one is deleted
// instead.
constexpr qsizetype kMaxQueuedPerIdentifier = 64;
// Marks a cell whose signals are already connected. The connections use lambdas, for which
// Qt::UniqueConnection does not work.
constexpr char kConnectedProperty[] = "pendari-collection-connected";
} // namespace

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new QWidget(this))
{
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

// Writes the flags directly, so neither the virtual setters nor a repaint run here; layoutVisible
// calls setSelected before it shows the cell again. An override that skips this base version keeps
// the previous item's flags.
void CollectionViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
}

void CollectionViewCell::resizeEvent(QResizeEvent *)
{
    m_contentView->setGeometry(rect());
}

void CollectionViewCell::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt deliver the matching release to this cell, even when the
    // pointer has left it by then.
    event->accept();
    setHighlighted(true);
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The highlight ends before tapped is emitted, so a handler sees the cell in its resting
    // state. A release outside the cell clears the highlight without counting as a tap.
    setHighlighted(false);
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

CollectionView::CollectionView(const CollectionViewFlowLayout &layout, QWidget *parent)
    : ScrollView(parent)
    , m_layout(layout)
{
    setAlwaysBounceVertical(layout.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical);
}

CollectionView::~CollectionView()
{
    // Cells held outside the lists die later with the widget tree: they must not report back.
    for (CollectionViewCell *cell : findChildren<CollectionViewCell *>())
        disconnect(cell, &QObject::destroyed, this, nullptr);
    // The members are emptied before any cell is deleted, so the loops below walk local containers
    // that nothing else can change.
    const auto visible = std::exchange(m_visible, {});
    const auto queue = std::exchange(m_queue, {});
    for (const auto &[path, cell] : visible)
        delete cell;
    for (const auto &cells : queue)
        qDeleteAll(cells);
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    setNeedsReload();
}

// One object serves both roles: the base class gets it as its scroll delegate, and this class asks
// it about sizes and selection.
void CollectionView::setCollectionDelegate(CollectionViewDelegate *delegate)
{
    m_collectionDelegate = delegate;
    setDelegate(delegate);
    setNeedsReload();
}

void CollectionView::setLayout(const CollectionViewFlowLayout &layout)
{
    m_layout = layout;
    setAlwaysBounceVertical(layout.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical);
    setNeedsReload();
}

// Several setters in a row cost one reload, run from the event loop. If a getter or the show event
// loads the data sooner, the queued call finds the flag cleared and does nothing.
void CollectionView::setNeedsReload()
{
    if (m_needsReload)
        return;
    m_needsReload = true;
    QMetaObject::invokeMethod(this, [this] { ensureLoaded(); }, Qt::QueuedConnection);
}

// Const because the getters call it; the first getter after a change may therefore run the whole
// reload, including calls to the data source and delegate.
void CollectionView::ensureLoaded() const
{
    if (m_needsReload)
        const_cast<CollectionView *>(this)->reloadData();
}

void CollectionView::showEvent(QShowEvent *event)
{
    ensureLoaded();
    ScrollView::showEvent(event);
}

void CollectionView::registerClass(const QString &identifier, std::function<CollectionViewCell *()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

// Takes the most recently queued cell, or else asks the factory for a new one. Only a queued cell
// goes through prepareForReuse. An identifier with neither gives null.
CollectionViewCell *CollectionView::dequeueReusableCellWithReuseIdentifier(const QString &identifier, const IndexPath &)
{
    auto it = m_queue.find(identifier);
    if (it != m_queue.end() && !it->isEmpty()) {
        CollectionViewCell *cell = it->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    if (auto factory = m_factories.value(identifier))
        return factory();
    return nullptr;
}

int CollectionView::numberOfItemsInSection(int section) const
{
    ensureLoaded();
    return section >= 0 && section < int(m_frames.size()) ? int(m_frames[section].size()) : 0;
}

// Works in two passes: the flow places each section's header, lines of items and footer one after
// another, then the virtual hooks may move them. The same code serves both directions, since
// "along" is y and "across" is x in a vertical layout, and the reverse in a horizontal one.
void CollectionView::computeLayout()
{
    m_frames.clear();
    m_headerFrames.clear();
    m_footerFrames.clear();
    // Remembered so that layoutContent can tell a changed size, which needs new frames, from a
    // call that can reuse them.
    m_layoutWidth = width();
    m_layoutHeight = height();
    const bool vertical = m_layout.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical;
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInCollectionView(this)) : 0;
    // Along: the direction of scrolling. Across: the direction lines fill.
    double along = 0;
    const double extent = vertical ? width() : height();
    for (int s = 0; s < sections; ++s) {
        const auto inset = (m_collectionDelegate ? m_collectionDelegate->insetForSectionAtIndex(this, s) : std::nullopt)
                               .value_or(m_layout.sectionInset);
        const double askedLine = m_collectionDelegate ? m_collectionDelegate->minimumLineSpacingForSectionAtIndex(this, s) : -1;
        const double askedItem = m_collectionDelegate ? m_collectionDelegate->minimumInteritemSpacingForSectionAtIndex(this, s) : -1;
        // Zero is a real answer meaning no gap; only a negative one falls back to the layout's
        // value.
        const double lineSpacing = askedLine >= 0 ? askedLine : m_layout.minimumLineSpacing;
        const double itemSpacing = askedItem >= 0 ? askedItem : m_layout.minimumInteritemSpacing;
        QSizeF header = m_collectionDelegate ? m_collectionDelegate->referenceSizeForHeaderInSection(this, s) : QSizeF(-1, -1);
        // Only the width signals "no answer". In a vertical layout (0, 44) is therefore a valid
        // header 44 high, as its width is not used there.
        if (header.width() < 0)
            header = m_layout.headerReferenceSize;
        QSizeF footer = m_collectionDelegate ? m_collectionDelegate->referenceSizeForFooterInSection(this, s) : QSizeF(-1, -1);
        if (footer.width() < 0)
            footer = m_layout.footerReferenceSize;

        const double headerLength = std::max(0.0, vertical ? header.height() : header.width());
        m_headerFrames.push_back(vertical ? QRectF(0, along, width(), headerLength) : QRectF(along, 0, headerLength, height()));
        along += headerLength + (vertical ? inset.top() : inset.left());

        const double acrossStart = vertical ? inset.left() : inset.top();
        const double acrossEnd = extent - (vertical ? inset.right() : inset.bottom());
        std::vector<QRectF> frames;
        const int items = std::max(0, m_dataSource->numberOfItemsInSection(this, s));
        frames.reserve(items);
        std::vector<int> line;
        double across = acrossStart;
        double lineThickness = 0;
        // Finishes the current line. Its thickness is known only once its last item is in, so
        // frames start at 0 along the scroll direction and get their real position here. With
        // heights 40 and 60 the line is 60 thick and the first item moves down by 10.
        auto closeLine = [&] {
            // Items of a line are centred on it across its thickness.
            for (int index : line) {
                QRectF &frame = frames[index];
                if (vertical)
                    frame.moveTop(along + (lineThickness - frame.height()) / 2);
                else
                    frame.moveLeft(along + (lineThickness - frame.width()) / 2);
            }
            if (!line.empty())
                along += lineThickness;
            line.clear();
            across = acrossStart;
            lineThickness = 0;
        };
        for (int i = 0; i < items; ++i) {
            QSizeF size = m_collectionDelegate ? m_collectionDelegate->sizeForItemAtIndexPath(this, {s, i}) : QSizeF();
            // QSizeF::isEmpty holds when either side is zero or less, so a size such as (100, 0)
            // also falls back to itemSize.
            if (size.isEmpty())
                size = m_layout.itemSize;
            const double length = vertical ? size.width() : size.height();
            // Example: width 320, no insets, items 100 wide, spacing 10. They start at 0, 110 and
            // 220; the third ends at 320 and fits, the fourth would end at 430 and wraps. The
            // 0.001 absorbs rounding when sizes are computed to fill the line exactly. An item
            // longer than the line still gets placed, because an empty line is never closed here.
            if (!line.empty() && across + length > acrossEnd + 0.001) {
                closeLine();
                // Added only when another line follows, so no spacing trails the last line of a
                // section.
                along += lineSpacing;
            }
            frames.push_back(vertical ? QRectF(QPointF(across, 0), size) : QRectF(QPointF(0, across), size));
            line.push_back(i);
            across += length + itemSpacing;
            lineThickness = std::max(lineThickness, vertical ? size.height() : size.width());
        }
        // The last line has no following item to close it. In a section without items this leaves
        // "along" unchanged.
        closeLine();
        along += vertical ? inset.bottom() : inset.right();
        const double footerLength = std::max(0.0, vertical ? footer.height() : footer.width());
        m_footerFrames.push_back(vertical ? QRectF(0, along, width(), footerLength) : QRectF(along, 0, footerLength, height()));
        along += footerLength;
        m_frames.push_back(std::move(frames));
    }
    // A subclass may place the elements elsewhere than the flow did (pages of a grid, say).
    for (int s = 0; s < int(m_frames.size()); ++s) {
        if (!m_headerFrames[s].isEmpty())
            m_headerFrames[s] = layoutFrameForSupplementaryElement(UICollectionElementKindSectionHeader, s, m_headerFrames[s]);
        for (int i = 0; i < int(m_frames[s].size()); ++i)
            m_frames[s][i] = layoutFrameForItem({s, i}, m_frames[s][i]);
        if (!m_footerFrames[s].isEmpty())
            m_footerFrames[s] = layoutFrameForSupplementaryElement(UICollectionElementKindSectionFooter, s, m_footerFrames[s]);
    }
    setContentSize(layoutContentSize(vertical ? QSizeF(width(), along) : QSizeF(along, height())));
}

// Retires a cell that is no longer shown; the caller must take it out of m_visible. The cell stays
// a hidden child of this view while queued.
void CollectionView::enqueue(CollectionViewCell *cell)
{
    cell->hide();
    auto &queued = m_queue[cell->reuseIdentifier()];
    // A cell without an identifier could not be asked for again in a useful way, so it is not
    // kept.
    if (cell->reuseIdentifier().isEmpty() || queued.size() >= kMaxQueuedPerIdentifier) {
        // Deletion is deferred because the cell may be the one whose tapped signal is still
        // running, as when a delegate reloads in answer to a tap.
        cell->deleteLater();
        return;
    }
    queued.append(cell);
}

void CollectionView::reloadData()
{
    // Cleared first: the data source may call getters during the reload, and ensureLoaded would
    // otherwise start another one inside it.
    m_needsReload = false;
    // Shown cells go to the queue before the new layout, so the data source can dequeue them again
    // at once. The selection is dropped too, since its index paths may now mean other items.
    for (auto &[path, cell] : m_visible)
        enqueue(cell);
    m_visible.clear();
    for (auto &[key, view] : m_supplementary)
        if (view)
            view->deleteLater();
    m_supplementary.clear();
    m_selected.clear();
    if (!m_dataSource) {
        m_frames.clear();
        setContentSize({});
        return;
    }
    // While this is set, a layoutContent call caused by setting the content size returns at once.
    // It must be cleared before layoutVisible, which would otherwise do nothing.
    m_layingOut = true;
    computeLayout();
    m_layingOut = false;
    layoutVisible();
}

void CollectionView::layoutContent()
{
    if (m_layingOut)
        return;
    if (m_needsReload) {
        reloadData();
        return;
    }
    // A new size changes where lines wrap, so the frames are computed again, but cells and
    // selection survive, unlike in reloadData.
    if (m_dataSource && (width() != m_layoutWidth || height() != m_layoutHeight)) {
        m_layingOut = true;
        computeLayout();
        m_layingOut = false;
    }
    layoutVisible();
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath &indexPath) const
{
    ensureLoaded();
    // This also covers a bad section, which counts as having 0 items. The null rectangle returned
    // is what scrollToItemAtIndexPath tests for.
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section))
        return {};
    return m_frames[indexPath.section][indexPath.row];
}

// Searches in section and item order, so where a subclass lets frames overlap, the earlier item
// wins.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &point) const
{
    ensureLoaded();
    for (int s = 0; s < int(m_frames.size()); ++s)
        for (int i = 0; i < int(m_frames[s].size()); ++i)
            if (m_frames[s][i].contains(point))
                return IndexPath{s, i};
    return std::nullopt;
}

// Finds cells on display only; an item scrolled out of view gives null even though it exists.
CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) const
{
    ensureLoaded();
    const auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    ensureLoaded();
    QList<IndexPath> paths;
    for (const auto &[path, cell] : m_visible)
        paths.append(path);
    return paths;
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    ensureLoaded();
    QList<CollectionViewCell *> cells;
    for (const auto &[path, cell] : m_visible)
        cells.append(cell);
    return cells;
}

// Brings the widgets in line with the visible rectangle: works out the needed items, retires cells
// outside it, fills the gaps, then does the same for headers and footers.
void CollectionView::layoutVisible()
{
    if (m_layingOut || !m_dataSource)
        return;
    m_layingOut = true;
    const QRectF visible = visibleContentRect();
    // Filled by ascending section and item. The binary search below depends on this agreeing with
    // the ordering of IndexPath.
    std::vector<IndexPath> needed;
    for (int s = 0; s < int(m_frames.size()); ++s)
        for (int i = 0; i < int(m_frames[s].size()); ++i)
            if (m_frames[s][i].intersects(visible))
                needed.push_back({s, i});
    // Cells are retired before new ones are requested, so a cell scrolled out at one end can serve
    // an item coming in at the other in the same pass.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
            enqueue(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath &path : needed) {
        CollectionViewCell *cell = cellForItemAtIndexPath(path);
        if (!cell) {
            cell = m_dataSource->cellForItemAtIndexPath(this, path);
            // Stands in when the data source returns null. It has no identifier, so enqueue
            // deletes it rather than keeping it.
            if (!cell)
                cell = new CollectionViewCell;
            cell->setParent(this);
            if (!cell->property(kConnectedProperty).toBool()) {
                cell->setProperty(kConnectedProperty, true);
                connect(cell, &CollectionViewCell::tapped, this, [this, cell] { cellTapped(cell); });
                // A cell may be deleted from elsewhere, and its pointer must then leave both the
                // visible map and the queues. By this time only the QObject part is left, so the
                // pointer is compared but not used.
                connect(cell, &QObject::destroyed, this, [this, cell] {
                    for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
                        if (it->second == cell) {
                            m_visible.erase(it);
                            break;
                        }
                    for (auto &queued : m_queue)
                        queued.removeAll(cell);
                });
            }
            // The cell may have shown another item before, so its state is taken from m_selected.
            // This also applies a selection made while the item was out of view.
            cell->setSelected(m_selected.contains(path));
            m_visible[path] = cell;
            setFrameInContent(cell, frameForItemAtIndexPath(path));
            cell->show();
        } else {
            // A kept cell is placed again too, as its frame may have changed since the last pass.
            setFrameInContent(cell, frameForItemAtIndexPath(path));
        }
    }
    for (int s = 0; s < int(m_frames.size()); ++s) {
        for (bool header : {true, false}) {
            const QRectF frame = header ? m_headerFrames[s] : m_footerFrames[s];
            const auto key = std::make_pair(s, header);
            const bool shows = !frame.isEmpty() && frame.intersects(visible);
            auto it = m_supplementary.find(key);
            if (!shows) {
                if (it != m_supplementary.end()) {
                    // Headers and footers are not queued: one that leaves the view is deleted, and
                    // the data source is asked for another when it returns.
                    if (it->second)
                        it->second->deleteLater();
                    m_supplementary.erase(it);
                }
                continue;
            }
            // The pointer is null if the view was deleted elsewhere; it is then requested again.
            if (it == m_supplementary.end() || !it->second) {
                QWidget *view = m_dataSource->viewForSupplementaryElementOfKind(
                    this, header ? UICollectionElementKindSectionHeader : UICollectionElementKindSectionFooter, {s, 0});
                // Nothing is stored for a null answer, so the data source is asked again on each
                // pass while this area is in view.
                if (!view)
                    continue;
                view->setParent(this);
                view->show();
                m_supplementary[key] = view;
                it = m_supplementary.find(key);
            }
            setFrameInContent(it->second, frame);
        }
    }
    m_layingOut = false;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath &indexPath, bool animated)
{
    const QRectF frame = frameForItemAtIndexPath(indexPath);
    if (!frame.isNull())
        scrollRectToVisible(frame, animated);
}

// Selects from code: the delegate is not told, and m_allowsSelection, which governs taps, is not
// consulted. The path is recorded even if no cell shows it now.
void CollectionView::selectItemAtIndexPath(const IndexPath &indexPath, bool)
{
    // The loop walks a copy because deselectItemAtIndexPath removes entries from m_selected.
    if (!m_allowsMultipleSelection)
        for (const IndexPath &other : QList<IndexPath>(m_selected))
            if (other != indexPath)
                deselectItemAtIndexPath(other, false);
    if (!m_selected.contains(indexPath))
        m_selected.append(indexPath);
    if (auto *cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath &indexPath, bool)
{
    m_selected.removeAll(indexPath);
    if (auto *cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::cellTapped(CollectionViewCell *cell)
{
    if (!m_allowsSelection)
        return;
    // The item is looked up at tap time because a reused cell stands for different items over its
    // life.
    std::optional<IndexPath> path;
    for (const auto &[p, shown] : m_visible)
        if (shown == cell)
            path = p;
    if (!path)
        return;
    // With multiple selection a second tap takes the item out again, and
    // shouldSelectItemAtIndexPath is not asked.
    if (m_allowsMultipleSelection && m_selected.contains(*path)) {
        deselectItemAtIndexPath(*path, false);
        if (m_collectionDelegate)
            m_collectionDelegate->didDeselectItemAtIndexPath(this, *path);
        return;
    }
    // Asked before anything is deselected, so a refusal leaves the current selection as it was.
    if (m_collectionDelegate && !m_collectionDelegate->shouldSelectItemAtIndexPath(this, *path))
        return;
    if (!m_allowsMultipleSelection) {
        // Done here although selectItemAtIndexPath would also clear the others, because that one
        // does not inform the delegate. With A selected, a tap on B reports A deselected, then B
        // selected; a second tap on B reports B selected again.
        for (const IndexPath &other : QList<IndexPath>(m_selected)) {
            if (other == *path)
                continue;
            deselectItemAtIndexPath(other, false);
            if (m_collectionDelegate)
                m_collectionDelegate->didDeselectItemAtIndexPath(this, other);
        }
    }
    selectItemAtIndexPath(*path, false);
    if (m_collectionDelegate)
        m_collectionDelegate->didSelectItemAtIndexPath(this, *path);
}

} // namespace platform
