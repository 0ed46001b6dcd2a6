/*
 * Shows a scrolling list of sections and rows, with cell widgets made for the rows in view and
 * kept for reuse once they scroll out. rebuildGeometry asks the data source and delegate for
 * counts and heights and turns them into section tops and running row offsets; layoutVisible
 * compares these with the scroll offset, recycles cells, asks for missing ones and pins plain
 * headers and footers. New settings mark the table for a reload that runs from the event loop or
 * as soon as a getter needs the geometry. Selection, swipe actions and row moves are held as index
 * paths, so a reload resets them and moveRowAtIndexPath has to carry the selection over itself.
 */
#include "Platform/UI/TableView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/SystemColors.h"
#include "Platform/UI/TouchDispatcher.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcTableView, "pendari.ui.tableview")

namespace platform {

namespace {
// A view the table lets go of leaves the screen at once; its deletion waits for the event
// loop, and a picture taken before then must not show it over its replacement.
void retire(QWidget *view)
{
    view->hide();
    view->deleteLater();
}

// Default height of both headers and footers in the plain style, used for sections that have a
// title.
constexpr double kPlainHeaderHeight = 22;
// Default header and footer height in the grouped style, where it also separates sections without
// a title.
constexpr double kGroupedSpacing = 18;
// Least height of a titled grouped header or footer, so a smaller configured height cannot squeeze
// the title.
constexpr double kGroupedTitleHeight = 38;
constexpr double kSwipeDuration = 0.25;
// Sideways speed beyond which a released swipe is decided by its direction and not by how far the
// row was pulled.
constexpr double kSwipeFlickVelocity = 300;
constexpr qsizetype kMaxQueuedPerIdentifier = 64;
// Dynamic property set on a cell once its signals are connected, so a reused cell is not connected
// twice.
constexpr char kConnectedProperty[] = "pendari-table-connected";
} // namespace

// Takes a drag that starts on a reorder control before the scroll view or the swipe see it.
class TableView::ReorderTouch : public TouchClient
{
public:
    // The table owns this object and takes it out of the dispatcher in its destructor, so the
    // plain pointer stays valid for as long as touches can arrive.
    explicit ReorderTouch(TableView *table) : m_table(table) {}
    QWidget *touchWidget() const override { return m_table; }
    bool touchShouldBegin(const QPointF &startGlobal, const QPointF &) override
    {
        return m_table->reorderShouldBegin(startGlobal);
    }
    void touchBegan(const QPointF &startGlobal, double) override { m_table->reorderBegan(startGlobal); }
    void touchMoved(const QPointF &global, double) override { m_table->reorderMoved(global); }
    // The end position is not needed: the target was settled by the last move, and the cancelled
    // flag decides whether it is used.
    void touchEnded(const QPointF &, double, bool cancelled) override { m_table->reorderEnded(cancelled); }

private:
    TableView *m_table;
};

// The style picks the default heights and background, but a table background set in the shared
// appearance wins over the style's colour.
TableView::TableView(Style style, QWidget *parent)
    : ScrollView(parent)
    , m_style(style)
    , m_sectionHeaderHeight(style == Style::Plain ? kPlainHeaderHeight : kGroupedSpacing)
    , m_sectionFooterHeight(style == Style::Plain ? kPlainHeaderHeight : kGroupedSpacing)
    , m_background(Appearance::shared().tableBackground.value_or(style == Style::Plain ? QColor(Qt::white)
                                                                                        : platform::systemColor(platform::SystemColor::GroupedBackground)))
{
    // A table can always be pulled, even when its rows fit on the screen.
    setAlwaysBounceVertical(true);
    m_swipe = new PanGestureRecognizer(this);
    m_swipe->setShouldBegin([this](GestureRecognizer &) {
        const QPointF delta = m_swipe->pendingTranslation();
        // A swipe must be more sideways than vertical; a tie such as (10, 10) is refused and left
        // for scrolling. While editing, the actions are opened by the editing control instead.
        if (std::abs(delta.x()) <= std::abs(delta.y()) || m_editing)
            return false;
        // With a row open, a swipe in either direction may begin, since a rightward one has to be
        // able to close it.
        if (m_openRow)
            return true;
        // Actions are revealed by pulling left, so a rightward drag has nothing to do on a closed
        // row.
        if (delta.x() >= 0)
            return false;
        // The finger has already moved by the time this is asked; taking the pending translation
        // off gives the point where it went down, which is the row the user meant.
        const QPointF start = m_swipe->locationInView(this) - delta;
        const auto row = indexPathForRowAtPoint(contentPointFromView(start));
        // A row without actions refuses the swipe, so it does not slide open on nothing.
        return row && !actionsFor(*row).isEmpty();
    });
    m_swipe->setAction([this](GestureRecognizer &) { handleSwipe(); });
    // Added last, so it is asked first.
    m_reorderTouch = std::make_unique<ReorderTouch>(this);
    // The dispatcher is given a raw pointer, which the destructor has to take back before the
    // object goes.
    TouchDispatcher::instance().add(m_reorderTouch.get());
}

TableView::~TableView()
{
    // Has to come before the members are destroyed, or the dispatcher would keep a pointer to a
    // deleted client.
    TouchDispatcher::instance().remove(m_reorderTouch.get());
    // Cells that are in neither list (held by a data source) die later with the widget tree,
    // after these members are gone: they must not report back.
    for (TableViewCell *cell : findChildren<TableViewCell *>())
        disconnect(cell, &QObject::destroyed, this, nullptr);
    // Taken out first: a deleted cell reports its destruction back to these lists.
    const auto visible = std::exchange(m_visible, {});
    // With both members empty, the destroyed handlers connected in makeCell find nothing to erase,
    // and the loops below run over local copies that nobody changes.
    const auto queue = std::exchange(m_queue, {});
    for (const auto &[path, cell] : visible)
        delete cell;
    for (const auto &cells : queue)
        qDeleteAll(cells);
}

// The reload is put off, so a screen can set the data source, delegate and heights one after
// another and the table loads once with all of them.
void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    setNeedsReload();
}

// The same object is also handed to the scroll view as its delegate, so it hears about scrolling
// as well as about rows.
void TableView::setTableDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate = delegate;
    setDelegate(delegate);
    setNeedsReload();
}

// This height serves rows for which the delegate is missing or answers with a negative number.
void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    setNeedsReload();
}

void TableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    setNeedsReload();
}

void TableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    setNeedsReload();
}

// Restyling the shown cells is enough, because makeCell configures each other cell when it comes
// on screen.
void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    for (auto &[path, cell] : m_visible)
        configureCell(cell, path);
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    for (auto &[path, cell] : m_visible)
        configureCell(cell, path);
}

void TableView::setSeparatorInset(const QMargins &inset)
{
    m_separatorInset = inset;
    for (auto &[path, cell] : m_visible)
        configureCell(cell, path);
}

void TableView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

// Null removes the header. Passing the current view again keeps it and reads its height anew,
// which is how a header that has grown pushes the rows down.
void TableView::setTableHeaderView(QWidget *view)
{
    if (m_tableHeader && m_tableHeader != view)
        retire(m_tableHeader);
    m_tableHeader = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    // The header's height shifts the top of each section, so the geometry must be rebuilt before
    // the cells are placed.
    rebuildGeometry();
    layoutVisible();
}

// Works like the header, except that the footer is placed below the last section and adds its
// height to the content.
void TableView::setTableFooterView(QWidget *view)
{
    if (m_tableFooter && m_tableFooter != view)
        retire(m_tableFooter);
    m_tableFooter = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    rebuildGeometry();
    layoutVisible();
}

// A second registration under the same identifier replaces the first factory; cells already queued
// under it are still handed out before the new factory is used.
void TableView::registerClass(const QString &identifier, std::function<TableViewCell *()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

// Prefers a queued cell, then the registered factory, and gives null when neither exists. Queued
// cells are filed under their own reuseIdentifier, so a factory has to give its cells the
// identifier it was registered for, or they will not be found here again.
TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    auto it = m_queue.find(identifier);
    if (it != m_queue.end() && !it->isEmpty()) {
        // The cell leaves the queue here, so the caller must return it from cellForRowAtIndexPath
        // for the table to track it again.
        TableViewCell *cell = it->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    if (auto factory = m_factories.value(identifier))
        return factory();
    return nullptr;
}

// value() returns an empty list for an unknown identifier and adds no entry to the queue.
int TableView::queuedCellCount(const QString &identifier) const
{
    return int(m_queue.value(identifier).size());
}

// A delegate answer of zero or more wins, so 0 hides the header; a negative answer falls back to
// the title. With default heights a titled grouped header gets max(38, 18) = 38 and an untitled
// one 18. A plain header without a title gets 0, so a custom view there needs a height from the
// delegate.
double TableView::resolvedHeaderHeight(int section) const
{
    const double asked = m_tableDelegate ? m_tableDelegate->heightForHeaderInSection(const_cast<TableView *>(this), section) : -1;
    if (asked >= 0)
        return asked;
    const bool titled = m_dataSource
                        && !m_dataSource->titleForHeaderInSection(const_cast<TableView *>(this), section).isEmpty();
    if (m_style == Style::Plain)
        return titled ? m_sectionHeaderHeight : 0;
    return titled ? std::max(kGroupedTitleHeight, m_sectionHeaderHeight) : m_sectionHeaderHeight;
}

// Follows the same rules as the header height, with the footer's own title and default.
double TableView::resolvedFooterHeight(int section) const
{
    const double asked = m_tableDelegate ? m_tableDelegate->heightForFooterInSection(const_cast<TableView *>(this), section) : -1;
    if (asked >= 0)
        return asked;
    const bool titled = m_dataSource
                        && !m_dataSource->titleForFooterInSection(const_cast<TableView *>(this), section).isEmpty();
    if (m_style == Style::Plain)
        return titled ? m_sectionFooterHeight : 0;
    return titled ? std::max(kGroupedTitleHeight, m_sectionFooterHeight) : m_sectionFooterHeight;
}

// Reads all counts and heights again and leaves cells alone; callers run layoutVisible afterwards.
// With a table header of 50, a section header of 22 and two rows of 44, the section's top is 50,
// its rowTops are 0, 44 and 88, and its second row starts at 50 + 22 + 44 = 116.
void TableView::rebuildGeometry()
{
    m_sections.clear();
    double y = m_tableHeader ? m_tableHeader->height() : 0;
    // A negative count is treated as none, and without a data source the table has no sections but
    // can still show its own header and footer.
    const int sectionCount = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(this)) : 0;
    m_sections.reserve(sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.top = y;
        section.headerHeight = resolvedHeaderHeight(s);
        section.footerHeight = resolvedFooterHeight(s);
        const int rows = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
        // One entry more than there are rows: the last holds the height of all rows together. A
        // section with no rows still has the single entry 0, so rowTops.back() can be used without
        // a check.
        section.rowTops.reserve(rows + 1);
        double rowY = 0;
        section.rowTops.push_back(0);
        for (int r = 0; r < rows; ++r) {
            const double asked = m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(this, {s, r}) : -1;
            // A height of 0 is accepted and collapses the row; layoutVisible then makes no cell
            // for it.
            rowY += asked >= 0 ? asked : m_rowHeight;
            section.rowTops.push_back(rowY);
        }
        y += section.height();
        m_sections.push_back(std::move(section));
    }
    if (m_tableHeader)
        setFrameInContent(m_tableHeader, QRectF(0, 0, width(), m_tableHeader->height()));
    if (m_tableFooter) {
        // The footer goes where the last section ended, before its own height is added to the
        // total.
        setFrameInContent(m_tableFooter, QRectF(0, y, width(), m_tableFooter->height()));
        y += m_tableFooter->height();
    }
    const QSizeF size(width(), y);
    // Setting the content size triggers another layout, so an unchanged size is left alone.
    if (size != contentSize())
        setContentSize(size);
}

// Loads pending data first, so the answer fits the current data source. An unknown section counts
// as having no rows.
int TableView::numberOfRowsInSection(int section) const
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return int(m_sections[section].rowTops.size()) - 1;
}

// A bad section needs no check of its own: it reports 0 rows, so no row number can pass.
bool TableView::isValid(const IndexPath &indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

// The rectangle is in content coordinates, measured from the top of the list and not of the
// screen. The height is the distance to the next entry of rowTops, which exists even for the last
// row. An invalid path gives a null rectangle.
QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    ensureLoaded();
    if (!isValid(indexPath))
        return {};
    const Section &section = m_sections[indexPath.section];
    const double top = section.top + section.headerHeight + section.rowTops[indexPath.row];
    return QRectF(0, top, width(), section.rowTops[indexPath.row + 1] - section.rowTops[indexPath.row]);
}

// Spans the section's header, rows and footer; layoutVisible uses it as the limit for pinned
// views.
QRectF TableView::rectForSection(int section) const
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    return QRectF(0, m_sections[section].top, width(), m_sections[section].height());
}

// The header's resting place. In the plain style the view itself may be drawn lower while it is
// pinned.
QRectF TableView::rectForHeaderInSection(int section) const
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    return QRectF(0, m_sections[section].top, width(), m_sections[section].headerHeight);
}

// The footer rests right below the last row, or right below the header when the section has no
// rows.
QRectF TableView::rectForFooterInSection(int section) const
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const Section &s = m_sections[section];
    return QRectF(0, s.top + s.headerHeight + s.rowTops.back(), width(), s.footerHeight);
}

// Looks at the height of the point and ignores its x. Points on a header, a footer or outside the
// sections belong to no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &point) const
{
    ensureLoaded();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section &section = m_sections[s];
        const double y = point.y() - section.top - section.headerHeight;
        if (y < 0 || y >= section.rowTops.back())
            continue;
        // Finds the first row top beyond y and steps back one. With rowTops 0, 44, 88 a y of 50
        // stops at 88, index 2, so the row is 1; y = 44 also gives row 1, since a row owns its top
        // edge. A row of height 0 is skipped in favour of the one after it.
        const auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), y);
        return IndexPath{s, int(it - section.rowTops.begin()) - 1};
    }
    return std::nullopt;
}

// Null means that the row has no cell at the moment, which is normal for a row out of view; it
// says nothing about whether the row exists.
TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    ensureLoaded();
    const auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

QList<TableViewCell *> TableView::visibleCells() const
{
    ensureLoaded();
    QList<TableViewCell *> cells;
    for (const auto &[path, cell] : m_visible)
        cells.append(cell);
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    ensureLoaded();
    QList<IndexPath> paths;
    for (const auto &[path, cell] : m_visible)
        paths.append(path);
    return paths;
}

// Compares pointers and does not load pending data, unlike the getters around it: a reload here
// would send the very cell asked about to the queue.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    for (const auto &[path, shown] : m_visible)
        if (shown == cell)
            return path;
    return std::nullopt;
}

// Null both for a section out of view and for a view that was deleted elsewhere, since the map
// holds guarded pointers.
QWidget *TableView::headerViewForSection(int section) const
{
    ensureLoaded();
    const auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second.data();
}

QWidget *TableView::footerViewForSection(int section) const
{
    ensureLoaded();
    const auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second.data();
}

// Hides the cell and keeps it for reuse, or deletes it when it has no identifier to be found by.
// The caller has to take it out of m_visible itself.
void TableView::enqueue(TableViewCell *cell)
{
    cell->hide();
    cell->setHighlighted(false, false);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    // A data source that never dequeues must not grow the queue without end.
    auto &queued = m_queue[cell->reuseIdentifier()];
    // With 64 cells waiting under this identifier, the next one is deleted instead of stored.
    if (queued.size() >= kMaxQueuedPerIdentifier) {
        cell->deleteLater();
        return;
    }
    queued.append(cell);
}

// The next layoutVisible finds the maps empty and asks for new views, which is how changed titles
// reach the screen.
void TableView::discardHeadersFooters()
{
    for (auto &[section, view] : m_headers)
        if (view)
            retire(view);
    for (auto &[section, view] : m_footers)
        if (view)
            retire(view);
    m_headers.clear();
    m_footers.clear();
}

// Several calls in a row queue one reload, because the flag stays set until reloadData clears it.
// If a getter loads the data before the event loop gets here, the queued call finds the flag clear
// and does nothing.
void TableView::setNeedsReload()
{
    if (m_needsReload)
        return;
    m_needsReload = true;
    QMetaObject::invokeMethod(this, [this] { ensureLoaded(); }, Qt::QueuedConnection);
}

// Const getters call this too, so loading counts as filling a cache and the const is cast away.
// Any getter may therefore call the data source and the delegate.
void TableView::ensureLoaded() const
{
    if (m_needsReload)
        const_cast<TableView *>(this)->reloadData();
}

void TableView::showEvent(QShowEvent *event)
{
    // Loads before the table is shown, so its first picture already has rows.
    ensureLoaded();
    ScrollView::showEvent(event);
}

void TableView::reloadData()
{
    // Cleared before anything else: the data source and delegate may call getters while they are
    // asked, and those would start another reload if the flag were still set.
    m_needsReload = false;
    // Needs the visible cells, so it runs before they go to the queue. Without animation, a cell
    // is not reused while it is still sliding.
    closeActions(false);
    // The cells go to the queue first, so the data source can dequeue the same widgets again in
    // the layout below.
    for (auto &[path, cell] : m_visible)
        enqueue(cell);
    m_visible.clear();
    discardHeadersFooters();
    // The paths may now stand for other rows, so the selection is dropped. The delegate is not
    // told.
    m_selected.clear();
    rebuildGeometry();
    // A shorter list must not leave the view scrolled past its end.
    if (!isDragging() && contentOffset().y() > maximumContentOffset().y())
        setContentOffset(QPointF(contentOffset().x(), maximumContentOffset().y()));
    layoutVisible();
}

// Recycles the cells of the named rows, and layoutVisible then asks for them again. Rows out of
// view are skipped, as they get a new cell when they scroll in. The selection survives, because
// configureCell reads it from m_selected.
void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    rebuildGeometry();
    for (const IndexPath &path : indexPaths) {
        const auto it = m_visible.find(path);
        if (it == m_visible.end())
            continue;
        // The cell that showed the actions is going away, so the row is forgotten without a
        // closing animation.
        if (m_openRow == path)
            m_openRow.reset();
        enqueue(it->second);
        m_visible.erase(it);
    }
    layoutVisible();
}

// Collects the shown rows of the sections and drops their headers and footers, then leaves the
// rest to reloadRowsAtIndexPaths. That call is needed even when the list of rows is empty, since
// it rebuilds the geometry and makes the new headers.
void TableView::reloadSections(const QList<int> &sections)
{
    QList<IndexPath> paths;
    for (const auto &[path, cell] : m_visible)
        if (sections.contains(path.section))
            paths.append(path);
    for (int section : sections) {
        if (auto view = m_headers.find(section); view != m_headers.end()) {
            if (view->second)
                retire(view->second);
            m_headers.erase(view);
        }
        if (auto view = m_footers.find(section); view != m_footers.end()) {
            if (view->second)
                retire(view->second);
            m_footers.erase(view);
        }
    }
    reloadRowsAtIndexPaths(paths);
}

// The paths are not used: the whole table is read again, so the data source must already hold the
// new rows. Selection and open actions are lost as in any reload.
void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &)
{
    reloadData();
}

// As with inserting, the data source must have removed its rows before this is called.
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath> &)
{
    reloadData();
}

void TableView::beginUpdates()
{
    ++m_updateDepth;
}

// Nested updates lay out at the outermost end: with depth 2 the first call returns at 1 and the
// second lays out at 0. A call without a matching begin also lays out and leaves the depth at 0.
// Shown cells are kept, so an empty begin and end pair is enough to apply new row heights.
void TableView::endUpdates()
{
    if (m_updateDepth > 0 && --m_updateDepth > 0)
        return;
    rebuildGeometry();
    layoutVisible();
}

// Expects a data source, which layoutVisible has checked. The cell may be new or come from the
// queue.
TableViewCell *TableView::makeCell(const IndexPath &indexPath)
{
    TableViewCell *cell = m_dataSource->cellForRowAtIndexPath(this, indexPath);
    if (!cell) {
        qCWarning(lcTableView) << "the data source gave no cell for row" << indexPath.row << "of section"
                               << indexPath.section;
        // An empty cell stands in, so the layout has something to place and the mistake shows up
        // in the log.
        cell = new TableViewCell;
    }
    cell->setParent(this);
    // A reused cell passes here each time it returns; connecting it again would make one tap count
    // several times.
    if (!cell->property(kConnectedProperty).toBool()) {
        cell->setProperty(kConnectedProperty, true);
        connect(cell, &TableViewCell::tapped, this, [this, cell] { cellTapped(cell); });
        connect(cell, &TableViewCell::accessoryButtonTapped, this, [this, cell] { cellAccessoryTapped(cell); });
        connect(cell, &TableViewCell::editingControlTapped, this, [this, cell] { cellEditingControlTapped(cell); });
        // Keeps deleted cells out of the visible map and the queues, whoever deletes them. By the
        // time destroyed is sent the cell part of the object is gone, so the pointer may be
        // compared here but not used.
        connect(cell, &QObject::destroyed, this, [this, cell] {
            for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
                if (it->second == cell) {
                    m_visible.erase(it);
                    break;
                }
            }
            for (auto &queued : m_queue)
                queued.removeAll(cell);
        });
    }
    configureCell(cell, indexPath);
    return cell;
}

// Sets each state anew, on or off, because a reused cell still carries that of its former row. It
// also runs for shown cells when the separator or the editing mode changes.
void TableView::configureCell(TableViewCell *cell, const IndexPath &indexPath)
{
    cell->m_table = this;
    cell->setSelected(m_selected.contains(indexPath), false);
    // The last row of a group gets a separator without inset, such as row 2 in a section of three
    // rows.
    const bool lastInGroup = m_style == Style::Grouped && indexPath.row == numberOfRowsInSection(indexPath.section) - 1;
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor,
                       lastInGroup ? QMargins() : m_separatorInset);
    cell->setShowsReorderControl(m_editing && m_dataSource && m_dataSource->canMoveRowAtIndexPath(this, indexPath));
    const bool editable = m_editing && m_dataSource && m_dataSource->canEditRowAtIndexPath(this, indexPath);
    // An editable row takes its style from the delegate, or Delete when there is no delegate; a
    // row that may not be edited gets None.
    cell->setEditing(editable, editable && m_tableDelegate
                                   ? m_tableDelegate->editingStyleForRowAtIndexPath(this, indexPath)
                                   : (editable ? TableViewCell::EditingStyle::Delete : TableViewCell::EditingStyle::None));
}

// A view from the delegate wins over a title from the data source. Null means that neither gave
// anything, and the space then stays empty.
QWidget *TableView::makeHeaderFooter(int section, bool header)
{
    QWidget *view = nullptr;
    if (m_tableDelegate)
        view = header ? m_tableDelegate->viewForHeaderInSection(this, section)
                      : m_tableDelegate->viewForFooterInSection(this, section);
    if (!view && m_dataSource) {
        const QString title = header ? m_dataSource->titleForHeaderInSection(this, section)
                                     : m_dataSource->titleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            auto *label = new QLabel(title);
            QFont font = label->font();
            font.setPixelSize(m_style == Style::Plain ? 14 : 13);
            font.setBold(m_style == Style::Plain);
            label->setFont(font);
            // Grouped titles keep their gap on the side they lean to only, so a low footer or
            // header still has room for its line.
            const int gap = m_style == Style::Plain ? 0 : 6;
            label->setContentsMargins(15, header ? 0 : gap, 15, header ? gap : 0);
            label->setAlignment(Qt::AlignLeft | (m_style == Style::Plain ? Qt::AlignVCenter
                                                 : header ? Qt::AlignBottom : Qt::AlignTop));
            label->setWordWrap(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, m_style == Style::Plain ? QColor(Qt::black) : platform::systemColor(platform::SystemColor::SectionHeaderText));
            palette.setColor(QPalette::Window, platform::systemColor(platform::SystemColor::SectionHeaderBackground));
            label->setPalette(palette);
            // Plain titles are pinned over moving rows and need a filled background to stay
            // readable; grouped ones let the table's background show through.
            label->setAutoFillBackground(m_style == Style::Plain);
            view = label;
        }
    }
    if (view) {
        // Makes the view a child of the table, which deletes it with itself. A widget added to a
        // parent that is already visible stays hidden until it is shown.
        view->setParent(this);
        view->show();
    }
    return view;
}

void TableView::layoutContent()
{
    // The table's header and footer span it at every width, not only the one they came at.
    for (QWidget *spanning : {m_tableHeader.data(), m_tableFooter.data()}) {
        if (spanning && spanning->width() != width()) {
            QRectF frame = frameInContent(spanning);
            frame.setWidth(width());
            setFrameInContent(spanning, frame);
        }
    }
    // After a change of width the content takes the new width first. The layout that this starts
    // finds both widths equal and goes on to place the cells, so it does not repeat.
    if (contentSize().width() != width()) {
        setContentSize(QSizeF(width(), contentSize().height())); // lays out again
        return;
    }
    layoutVisible();
}

// Works in three steps: find the rows in view, recycle the cells that are no longer needed and
// place the rest, then place headers and footers. It is cheap to call again, since cells that stay
// in view are merely moved.
void TableView::layoutVisible()
{
    if (m_needsReload && !m_layingOut) {
        // A table not yet on screen waits for its queued load, so a screen can still set its
        // data after moving the table while it loads.
        if (!isVisible())
            return;
        // reloadData clears the flag and ends by calling this method again, which then does the
        // layout.
        reloadData();
        return;
    }
    // Placing widgets or asking the data source can lead back here, for instance when a callback
    // scrolls the table. A nested pass would change m_visible under the loops below.
    if (m_layingOut || !m_dataSource)
        return;
    m_layingOut = true;
    const double visibleTop = contentOffset().y();
    const double visibleBottom = visibleTop + height();

    // Filled by section and then by row, which is the sorted order that the binary search below
    // depends on.
    std::vector<IndexPath> needed;
    std::vector<int> sectionsShown;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section &section = m_sections[s];
        // Sections lie one below the other, so the first one past the bottom edge ends the search.
        if (section.top >= visibleBottom)
            break;
        if (section.top + section.height() <= visibleTop)
            continue;
        sectionsShown.push_back(s);
        const double rowsTop = section.top + section.headerHeight;
        const int rows = int(section.rowTops.size()) - 1;
        // First row whose bottom lies below the top of the visible part.
        auto first = std::upper_bound(section.rowTops.begin() + 1, section.rowTops.end(), visibleTop - rowsTop);
        // With rowTops 0, 44, 88, 132 and the view starting 50 into the rows, the search stops at
        // 88, index 2, so the first row is 1. Starting the search at the second entry yields row 0
        // when the header is still in view and the offset is negative. When the view is past all
        // rows, the index equals the row count and the loop does not run.
        for (int r = int(first - section.rowTops.begin()) - 1; r < rows; ++r) {
            if (rowsTop + section.rowTops[r] >= visibleBottom)
                break;
            if (section.rowTops[r + 1] > section.rowTops[r])
                needed.push_back({s, r});
        }
    }

    // Cells are given back before new ones are requested, so a row scrolling in can reuse the cell
    // that has just scrolled out.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
            if (m_openRow == it->first)
                m_openRow.reset();
            enqueue(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath &path : needed) {
        // No cell after the cleanup above means that the row has just come into view.
        TableViewCell *cell = cellForRowAtIndexPath(path);
        const bool fresh = !cell;
        if (fresh) {
            cell = makeCell(path);
            m_visible[path] = cell;
        }
        // Cells that stay are placed as well, since scrolling or a changed height may have moved
        // them.
        setFrameInContent(cell, rectForRowAtIndexPath(path));
        if (fresh) {
            // The frame and inner layout are ready before the delegate sees the cell, so it can
            // rely on sizes and have the last word on looks. Showing comes last, so the cell does
            // not appear half prepared.
            cell->layoutSubviews();
            if (m_tableDelegate)
                m_tableDelegate->willDisplayCell(this, cell, path);
            cell->show();
        }
    }

    // Headers and footers follow the same steps: drop the views of sections out of view, create
    // missing ones, then place them.
    auto place = [&](std::map<int, QPointer<QWidget>> &views, bool header) {
        for (auto it = views.begin(); it != views.end();) {
            if (std::find(sectionsShown.begin(), sectionsShown.end(), it->first) == sectionsShown.end()) {
                if (it->second)
                    retire(it->second);
                it = views.erase(it);
            } else {
                ++it;
            }
        }
        for (int s : sectionsShown) {
            QRectF rect = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            if (rect.height() <= 0)
                continue;
            auto found = views.find(s);
            // An entry can exist and still be empty if its view was deleted elsewhere, so both
            // cases make a new view.
            if (found == views.end() || !found->second) {
                QWidget *view = makeHeaderFooter(s, header);
                if (!view)
                    continue;
                views[s] = view;
                found = views.find(s);
            }
            if (m_style == Style::Plain) {
                // Plain headers stay at the top while their section scrolls under them, and
                // footers at the bottom.
                const QRectF section = rectForSection(s);
                if (header) {
                    const double pinned = visibleTop + contentInset().top();
                    // For a section from 100 to 500 with a header of 22, an offset of 300 keeps
                    // the header at 300. At 490 it is held at 500 - 22 = 478, so the section's end
                    // pushes it out. The inner max keeps the upper limit from falling below the
                    // lower one, which std::clamp does not allow.
                    rect.moveTop(std::clamp(pinned, rect.top(), std::max(rect.top(), section.bottom() - rect.height())));
                } else {
                    const double pinned = visibleBottom - contentInset().bottom() - rect.height();
                    // The mirror case: in the same section a footer of 22 rests at 478. With the
                    // visible bottom at 400 it is drawn at 378, and it does not rise above the
                    // section's top.
                    rect.moveTop(std::clamp(pinned, section.top(), rect.top()));
                }
            }
            setFrameInContent(found->second, rect);
            // Cells created in this pass were added later and would otherwise cover the pinned
            // view.
            found->second->raise();
        }
    };
    place(m_headers, true);
    // Placed after the headers, so a footer lies on top where the two meet.
    place(m_footers, false);
    raiseOverlays(); // a pinned header raised above does not cover a loading overlay
    m_layingOut = false;
}

// Paints the background alone; cells, headers and footers are child widgets and draw themselves on
// top.
void TableView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

// Does nothing for a row that does not exist. The three fixed positions refer to the area between
// the insets: for a row from 880 to 924, a table 480 high and a top inset of 64, the visible
// height is 416. Top then gives 880 - 64 = 816, Middle 902 - 64 - 208 = 630 and Bottom 924 - 64 -
// 416 = 444.
void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    const QRectF row = rectForRowAtIndexPath(indexPath);
    if (row.isNull())
        return;
    const double visibleHeight = height() - contentInset().top() - contentInset().bottom();
    double y = contentOffset().y();
    switch (position) {
    case ScrollPosition::Top:
        y = row.top() - contentInset().top();
        break;
    case ScrollPosition::Middle:
        y = row.center().y() - contentInset().top() - visibleHeight / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - contentInset().top() - visibleHeight;
        break;
    case ScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    }
    // Near either end of the list the wished position may be out of reach; the clamp then stops at
    // the end instead of showing empty space.
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// Selects from code, so neither the delegate nor the rowSelected signal is told; cellTapped adds
// those notices for the user's taps. No path, or one that does not exist, clears the selection.
// The validity check also runs a pending reload first, which would otherwise wipe the new
// selection later.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath> &indexPath, bool animated, ScrollPosition position)
{
    if (!indexPath || !isValid(*indexPath)) {
        // Loops over a copy, because deselecting removes entries from m_selected.
        for (const IndexPath &path : QList<IndexPath>(m_selected))
            deselectRowAtIndexPath(path, animated);
        return;
    }
    if (!m_allowsMultipleSelection)
        for (const IndexPath &path : QList<IndexPath>(m_selected))
            if (path != *indexPath)
                deselectRowAtIndexPath(path, animated);
    if (!m_selected.contains(*indexPath))
        m_selected.append(*indexPath);
    // A row out of view has no cell to update; it gets its selected look from configureCell when
    // it scrolls in.
    if (TableViewCell *cell = cellForRowAtIndexPath(*indexPath))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position, animated);
}

// Also fine for a row that is out of view or not selected. The delegate is not told here; callers
// that act for the user do that.
void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    m_selected.removeAll(indexPath);
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (m_selected.isEmpty())
        return std::nullopt;
    // The row that was selected first among those still selected, which need not be the topmost.
    return m_selected.first();
}

// m_selected is in the order of selection, so a sorted copy is returned and the original order is
// kept.
QList<IndexPath> TableView::indexPathsForSelectedRows() const
{
    QList<IndexPath> sorted = m_selected;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void TableView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
    // Rows selected so far are cleared too, so none stays marked that the user could not change.
    if (!allows)
        selectRowAtIndexPath(std::nullopt, false, ScrollPosition::None);
}

void TableView::cellTapped(TableViewCell *cell)
{
    // While actions are open, a tap on any row closes them and selects nothing.
    if (m_openRow) {
        closeActions(true);
        return;
    }
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing))
        return;
    const auto path = indexPathForCell(cell);
    if (!path)
        return;
    std::optional<IndexPath> target = *path;
    if (m_tableDelegate)
        target = m_tableDelegate->willSelectRowAtIndexPath(this, *path);
    if (!target || !isValid(*target))
        return;
    // The delegate's callbacks may delete the table, for instance by closing its screen, so the
    // pointer is checked after them before members are touched again.
    QPointer<TableView> self(this);
    // With multiple selection a second tap takes the row out again.
    if (m_allowsMultipleSelection && m_selected.contains(*target)) {
        deselectRowAtIndexPath(*target, false);
        if (m_tableDelegate)
            m_tableDelegate->didDeselectRowAtIndexPath(this, *target);
        return;
    }
    if (!m_allowsMultipleSelection) {
        // The old row is given up, and the delegate told, before the new one is selected. Tapping
        // the row that is already selected skips this, but still reports the selection again
        // below.
        for (const IndexPath &previous : QList<IndexPath>(m_selected)) {
            if (previous == *target)
                continue;
            deselectRowAtIndexPath(previous, false);
            if (m_tableDelegate)
                m_tableDelegate->didDeselectRowAtIndexPath(this, previous);
            if (!self)
                return;
        }
    }
    // The row is marked before the delegate hears of it, so a delegate that deselects it straight
    // away has the final say.
    selectRowAtIndexPath(*target, false, ScrollPosition::None);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(this, *target);
    if (self)
        emit rowSelected(*target);
}

void TableView::cellAccessoryTapped(TableViewCell *cell)
{
    if (const auto path = indexPathForCell(cell); path && m_tableDelegate)
        m_tableDelegate->accessoryButtonTappedForRowWithIndexPath(this, *path);
}

// An insert control acts at once, while the delete control first reveals the row's actions, and a
// second tap on it hides them.
void TableView::cellEditingControlTapped(TableViewCell *cell)
{
    const auto path = indexPathForCell(cell);
    if (!path || !m_dataSource)
        return;
    const auto style = m_tableDelegate ? m_tableDelegate->editingStyleForRowAtIndexPath(this, *path)
                                       : TableViewCell::EditingStyle::Delete;
    if (style == TableViewCell::EditingStyle::Insert) {
        m_dataSource->commitEditingStyle(this, style, *path);
        return;
    }
    if (m_openRow == path)
        closeActions(true);
    else
        openActionsAtIndexPath(*path, true);
}

void TableView::setEditing(bool editing, bool)
{
    if (m_editing == editing)
        return;
    // The drag is cancelled while its cell still has the reorder control, so the lifted row
    // returns to its place and no move is reported.
    if (!editing && m_reorderSource)
        reorderEnded(true);
    closeActions(false);
    m_editing = editing;
    // Adds or removes the editing and reorder controls on shown cells; the others get them in
    // makeCell.
    for (auto &[path, cell] : m_visible)
        configureCell(cell, path);
}

// An empty list means that the row cannot be swiped open. The delegate's own actions come first;
// without them, a row whose style is Delete gets a single delete action.
QList<TableViewRowAction> TableView::actionsFor(const IndexPath &indexPath)
{
    if (!m_dataSource || !isValid(indexPath) || !m_dataSource->canEditRowAtIndexPath(this, indexPath))
        return {};
    QList<TableViewRowAction> actions;
    if (m_tableDelegate)
        actions = m_tableDelegate->editActionsForRowAtIndexPath(this, indexPath);
    const auto style = m_tableDelegate ? m_tableDelegate->editingStyleForRowAtIndexPath(this, indexPath)
                                       : TableViewCell::EditingStyle::Delete;
    if (actions.isEmpty() && style == TableViewCell::EditingStyle::Delete) {
        TableViewRowAction remove;
        remove.title = m_tableDelegate ? m_tableDelegate->titleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath)
                                       : QStringLiteral("Delete");
        // Asks the data source to carry out the deletion and does not remove the row itself. The
        // data source is looked up when the button is pressed, since it may have changed or gone
        // since the action was built.
        remove.handler = [this](const TableViewRowAction &, const IndexPath &path) {
            if (m_dataSource)
                m_dataSource->commitEditingStyle(this, TableViewCell::EditingStyle::Delete, path);
        };
        actions.append(remove);
    }
    return actions;
}

// The buttons are created without a parent; the callers pass them straight on to the cell.
QList<QAbstractButton *> TableView::buttonsFor(const IndexPath &indexPath)
{
    QList<QAbstractButton *> buttons;
    for (const TableViewRowAction &action : actionsFor(indexPath)) {
        auto *button = new QPushButton(action.title);
        // A colour set on the action wins; otherwise the normal style uses the chevron colour and
        // other styles red.
        const QColor color = action.backgroundColor.isValid() ? action.backgroundColor
                             : action.style == TableViewRowAction::Style::Normal ? platform::systemColor(platform::SystemColor::Chevron)
                                                                                : platform::systemColor(platform::SystemColor::Red);
        button->setFlat(true);
        // Pressing an action leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; font-size: 15px; }")
                                  .arg(color.name()));
        // The action is captured by value, because the list it came from is gone when the button
        // is pressed. The row is closed first, as the handler may reload the table and recycle its
        // cell.
        connect(button, &QPushButton::clicked, this, [this, action, indexPath] {
            closeActions(false);
            if (action.handler)
                action.handler(action, indexPath);
        });
        buttons.append(button);
    }
    return buttons;
}

// Keeps one row open at a time by closing another one first. A row out of view, or one without
// actions, is not opened.
void TableView::openActionsAtIndexPath(const IndexPath &indexPath, bool animated)
{
    if (m_openRow && *m_openRow != indexPath)
        closeActions(animated);
    TableViewCell *cell = cellForRowAtIndexPath(indexPath);
    if (!cell)
        return;
    if (cell->actionButtons().isEmpty()) {
        const auto buttons = buttonsFor(indexPath);
        if (buttons.isEmpty())
            return;
        cell->setActionButtons(buttons);
    }
    m_openRow = indexPath;
    // Starts from where the row is now, so a swipe released halfway goes on without a jump: from
    // 60 to 80, half the animation gives 70.
    const double start = cell->revealOffset();
    const double target = cell->actionsWidth();
    // The cell can be deleted while the animation runs, so each step checks it first.
    QPointer<TableViewCell> guard(cell);
    Animation::animateSteps(cell, animated ? kSwipeDuration : 0, Animation::Curve::EaseOut, [guard, start, target](double t) {
        if (guard)
            guard->setRevealOffset(start + (target - start) * t);
    });
}

// Also covers a row still under the finger, which is not yet recorded as open.
void TableView::closeActions(bool animated)
{
    if (!m_openRow && !m_swipingRow)
        return;
    const std::optional<IndexPath> row = m_openRow ? m_openRow : m_swipingRow;
    // Both are cleared before the cell is looked up: the lookup may start a reload, which calls
    // this method again and must find nothing left to close.
    m_openRow.reset();
    m_swipingRow.reset();
    TableViewCell *cell = row ? cellForRowAtIndexPath(*row) : nullptr;
    if (!cell)
        return;
    const double start = cell->revealOffset();
    QPointer<TableViewCell> guard(cell);
    // Goes from the current offset down to 0, so 80 is 40 halfway through.
    Animation::animateSteps(cell, animated ? kSwipeDuration : 0, Animation::Curve::EaseOut, [guard, start](double t) {
        if (guard)
            guard->setRevealOffset(start * (1 - t));
    });
}

void TableView::dragWillBegin()
{
    // Scrolling closes the open row, which would otherwise move along with its actions showing.
    closeActions(true);
}

// Follows the finger from start to end: it picks the row when the swipe begins, moves it with each
// change and decides at the end whether it stays open.
void TableView::handleSwipe()
{
    const auto state = m_swipe->state();
    if (state == GestureRecognizer::State::Began) {
        const QPointF start = m_swipe->locationInView(this) - m_swipe->translationInView();
        // While a row is open, the swipe belongs to that row wherever the finger went down.
        const auto row = m_openRow ? m_openRow : indexPathForRowAtPoint(contentPointFromView(start));
        if (m_openRow && row != m_openRow)
            closeActions(false);
        m_swipingRow = row;
        TableViewCell *cell = row ? cellForRowAtIndexPath(*row) : nullptr;
        if (!cell)
            return;
        if (cell->actionButtons().isEmpty())
            cell->setActionButtons(buttonsFor(*row));
        // 0 for a closed row and the full width for an open one, so the row continues from where
        // it stands.
        m_swipeStartReveal = cell->revealOffset();
    }
    if (!m_swipingRow)
        return;
    TableViewCell *cell = cellForRowAtIndexPath(*m_swipingRow);
    if (!cell)
        return;
    // Moving left makes the translation negative and the reveal larger. From 0 with actions 80
    // wide, a move of -50 shows 50, -120 stops at 80 and +20 stays at 0.
    const double reveal = std::clamp(m_swipeStartReveal - m_swipe->translationInView().x(), 0.0, cell->actionsWidth());
    if (state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed) {
        cell->setRevealOffset(reveal);
        return;
    }
    const IndexPath row = *m_swipingRow;
    m_swipingRow.reset();
    const double velocity = m_swipe->velocityInView().x();
    // A fast flick left opens and a fast flick right closes, however far the row was pulled. At
    // lower speeds more than half the width must show: of 80, a reveal of 50 opens and 30 closes.
    // A swipe that did not end normally closes.
    const bool open = state == GestureRecognizer::State::Ended
                      && (velocity < -kSwipeFlickVelocity
                          || (velocity <= kSwipeFlickVelocity && reveal > cell->actionsWidth() / 2));
    if (open) {
        m_openRow.reset();
        openActionsAtIndexPath(row, true);
    } else {
        // m_swipingRow is already cleared, so the row is recorded as open for closeActions to know
        // which one to slide back.
        m_openRow = row;
        closeActions(true);
    }
}

// ---- Moving rows

void TableView::moveRowAtIndexPath(const IndexPath &indexPath, const IndexPath &newIndexPath)
{
    // The selection follows the rows: the moved one to its new place, the ones in between
    // one step along.
    QList<IndexPath> selected = m_selected;
    // The new path counts positions after the row has been taken out. Moving row 1 to 3 turns a
    // selected 2 into 1 and 3 into 2, while 4 goes down to 3 and up again to 4.
    for (IndexPath &path : selected) {
        if (path == indexPath) {
            path = newIndexPath;
            continue;
        }
        if (path.section == indexPath.section && path.row > indexPath.row)
            --path.row;
        if (path.section == newIndexPath.section && path.row >= newIndexPath.row)
            ++path.row;
    }
    // Empties m_selected, which is why the adjusted paths were kept in a local list and are put
    // back below. The data source must already have the new order.
    reloadData();
    for (const IndexPath &path : std::as_const(selected)) {
        if (!isValid(path))
            continue;
        m_selected.append(path);
        if (const auto it = m_visible.find(path); it != m_visible.end())
            it->second->setSelected(true, false);
    }
}

// Accepts a touch on the reorder control of a shown cell while editing, and not while another row
// is lifted.
bool TableView::reorderShouldBegin(const QPointF &startGlobal) const
{
    if (!m_editing || !m_dataSource || m_reorderSource)
        return false;
    for (const auto &[path, cell] : m_visible) {
        if (cell->isVisible() && cell->reorderControlRect().contains(cell->mapFromGlobal(startGlobal).toPoint()))
            return true;
    }
    return false;
}

void TableView::reorderBegan(const QPointF &startGlobal)
{
    for (const auto &[path, cell] : m_visible) {
        const QPoint local = cell->mapFromGlobal(startGlobal).toPoint();
        if (!cell->reorderControlRect().contains(local))
            continue;
        m_reorderSource = path;
        // Starts out equal to the source, so letting go without moving changes nothing.
        m_reorderTarget = path;
        m_reorderCell = cell;
        // Distance from the cell's top to the finger, kept so that the row does not jump to the
        // finger when it is lifted.
        m_reorderGrab = local.y();
        // The lifted row has to pass over its neighbours.
        cell->raise();
        return;
    }
}

IndexPath TableView::proposedReorderDestination(const QPointF &contentPoint) const
{
    if (const auto row = indexPathForRowAtPoint(contentPoint))
        return *row;
    // Above the first row or below the last: the nearest end of the list.
    const int sections = numberOfSections();
    for (int section = 0; section < sections; ++section) {
        if (numberOfRowsInSection(section) > 0 && contentPoint.y() < rectForSection(section).bottom())
            return {section, 0};
    }
    // Reached when the point is below all sections that have rows; it takes the last row of the
    // last of them.
    for (int section = sections - 1; section >= 0; --section) {
        if (const int rows = numberOfRowsInSection(section); rows > 0)
            return {section, rows - 1};
    }
    // No section has any rows left. The source is set here because reorderMoved checks it before
    // calling.
    return *m_reorderSource;
}

void TableView::reorderMoved(const QPointF &global)
{
    if (!m_reorderSource || !m_reorderCell)
        return;
    const QPointF local = mapFromGlobal(global);
    TableViewCell *cell = m_reorderCell;
    // The row moves up and down only; with the finger at 200 and a grab of 12 its top is at 188.
    cell->move(cell->x(), int(std::lround(local.y() - m_reorderGrab)));
    // The row lands where the middle of the lifted row is.
    const QPointF middle = contentPointFromView(QPointF(local.x(), cell->y() + cell->height() / 2.0));
    IndexPath proposed = proposedReorderDestination(middle);
    if (m_tableDelegate)
        proposed = m_tableDelegate->targetIndexPathForMoveFromRowAtIndexPath(this, *m_reorderSource, proposed);
    // A place is accepted if it is an existing row, or the one just past the end of another
    // section: a section with three rows can take the row at index 3. In the row's own section
    // that index would not exist, since the row leaves its old place. Any other answer keeps the
    // last good target.
    if (isValid(proposed) || (proposed.section != m_reorderSource->section && proposed.section >= 0
                              && proposed.section < numberOfSections()
                              && proposed.row == numberOfRowsInSection(proposed.section)))
        m_reorderTarget = proposed;
}

void TableView::reorderEnded(bool cancelled)
{
    // Cleared before the data source is called, so ending the drag a second time from a callback,
    // such as by leaving editing mode, finds no source and returns.
    const std::optional<IndexPath> source = std::exchange(m_reorderSource, std::nullopt);
    const std::optional<IndexPath> target = std::exchange(m_reorderTarget, std::nullopt);
    m_reorderCell = nullptr;
    if (!source)
        return;
    if (!cancelled && target && *target != *source && m_dataSource) {
        // The data source changes its order first, because the table then reloads and reads the
        // new order from it.
        m_dataSource->moveRowAtIndexPath(this, *source, *target);
        moveRowAtIndexPath(*source, *target);
        return;
    }
    layoutVisible(); // the lifted row goes back to its place
}

} // namespace platform
