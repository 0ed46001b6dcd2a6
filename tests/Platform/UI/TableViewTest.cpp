/*
 * Tests TableView and its cells in a 375 by 667 window: geometry, cell reuse, selection, swipe
 * actions, editing, reordering and the moment the data source is read. The fixture's Model is both
 * data source and delegate; a test fills its fields, calls show() to build the table, then sends
 * taps and drags at points worked out from the table's own row rectangles. Results are read from
 * the table and from the log or list of moves that the delegate kept. Reordering has a source of
 * its own, whose data really changes.
 */
#include "UiTestSupport.h"

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QLabel>

using namespace platform;
using ui_testing::drag;
using ui_testing::tap;

namespace {

// Sections of rows; cells come from the reuse queue and show "s.r".
class Model : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<int> rows{10000};
    // Rows that are not listed get -1 from heightForRowAtIndexPath, which leaves the height to the
    // table.
    QMap<int, double> heights; // by row, for every section
    // May be shorter than the number of sections: value() gives a null string past the end, which
    // counts as no title.
    QStringList headerTitles;
    int cellsMade = 0;
    int cellRequests = 0;
    QStringList log;
    std::function<bool(const IndexPath &)> canEdit = [](const IndexPath &) { return false; };
    QList<TableViewRowAction> actions;
    // When set, replaces whatever row was tapped as the one to select; refuse is tested first and
    // wins over it.
    std::optional<IndexPath> redirect;
    bool refuse = false;

    int numberOfSectionsInTableView(TableView *) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return rows.value(section); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        ++cellRequests;
        // A null result means that no cell waits for reuse. Only then is a cell built, so
        // cellsMade counts real constructions while every other request recycles one. The text is
        // set in both cases, since a recycled cell still carries that of its former row.
        auto *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            ++cellsMade;
            cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("row"));
        }
        cell->textLabel()->setText(QStringLiteral("%1.%2").arg(path.section).arg(path.row));
        return cell;
    }
    QString titleForHeaderInSection(TableView *, int section) override { return headerTitles.value(section); }
    bool canEditRowAtIndexPath(TableView *, const IndexPath &path) override { return canEdit(path); }
    void commitEditingStyle(TableView *, TableViewCell::EditingStyle style, const IndexPath &path) override
    {
        log << QStringLiteral("commit %1 %2.%3").arg(int(style)).arg(path.section).arg(path.row);
    }
    double heightForRowAtIndexPath(TableView *, const IndexPath &path) override { return heights.value(path.row, -1); }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        if (refuse)
            return std::nullopt;
        return redirect ? redirect : path;
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        log << QStringLiteral("select %1.%2").arg(path.section).arg(path.row);
    }
    void didDeselectRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        log << QStringLiteral("deselect %1.%2").arg(path.section).arg(path.row);
    }
    QList<TableViewRowAction> editActionsForRowAtIndexPath(TableView *, const IndexPath &) override { return actions; }
};

class TableViewTest : public UiTest
{
protected:
    // Not part of SetUp, so that a test can fill the model first: source and delegate are
    // connected before the window appears and the table lays out its rows.
    void show(TableView::Style style = TableView::Style::Plain)
    {
        table = new TableView(style, &window);
        table->setGeometry(window.rect());
        table->setDataSource(&model);
        table->setTableDelegate(&model);
        window.makeKeyAndVisible();
    }
    // Row rectangles are in content coordinates, so the offset is taken off before mapping to the
    // window. With 44-point rows and no header, row 2 has its centre at y 110, or at 10 once
    // scrolled by 100. Ask again after each scroll; an old point may lie on another row.
    QPointF rowCentre(const IndexPath &path) const
    {
        const QRectF rect = table->rectForRowAtIndexPath(path);
        return table->mapTo(&window, (rect.center() - table->contentOffset()).toPoint());
    }
    Window window;
    Model model;
    TableView *table = nullptr;
};

TEST_F(TableViewTest, TenThousandRowsBuildOnlyTheVisibleCellsAndReuseThem)
{
    show();
    // Integer division gives 15 rows, which cover 660 points; the one added covers the last 7.
    const int visibleRows = 667 / 44 + 1;
    EXPECT_EQ(model.cellsMade, visibleRows);
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath{0, 0}));
    EXPECT_EQ(table->contentSize(), QSizeF(375, 44.0 * 10000));

    table->scrollToRowAtIndexPath({0, 5000}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath{0, 5000}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5000})->textLabel()->text(), QStringLiteral("0.5000"));
    // A row that is off screen has no cell, so this lookup gives null instead of building one.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_LE(model.cellsMade, visibleRows + 1) << "the cells of the first screen were reused";

    // Dragging through many rows keeps the number of cells bounded.
    for (int i = 0; i < 5; ++i)
        drag(&window, {200, 600}, {200, 100}, 10, 0.1);
    EXPECT_LE(model.cellsMade, visibleRows + 2);
    // One more than on the first screen, because an offset between rows can show 17: at 40, 4
    // points of the first row, 15 whole rows and 3 points of the last.
    EXPECT_LE(table->visibleCells().size(), visibleRows + 1);
}

struct RectCase
{
    IndexPath path;
    // In content coordinates; a null rectangle stands for a path that has no row.
    QRectF want;
    const char *why;
};

TEST_F(TableViewTest, GeometryOfSectionsHeadersAndRows)
{
    // Row 1 is 80 high in each section that has one. Section 0 ends at 22 + 44 + 80 = 146 and
    // section 1, without a header, at 146 + 44 + 80 + 44 = 314. The empty section 2 adds its
    // 22-point header, so row 3.0 starts at 336. Section 3 has no entry among the titles and so no
    // header.
    model.rows = {2, 3, 0, 1};
    model.heights = {{1, 80}};
    model.headerTitles = {QStringLiteral("A"), QString(), QStringLiteral("C")};
    show(TableView::Style::Plain);
    const RectCase plain[] = {
        {{0, 0}, QRectF(0, 22, 375, 44), "a titled plain header is 22 high"},
        {{0, 1}, QRectF(0, 66, 375, 80), "the delegate's height wins"},
        {{1, 0}, QRectF(0, 146, 375, 44), "an untitled plain section has no header"},
        {{3, 0}, QRectF(0, 146 + 44 + 80 + 44 + 22, 375, 44), "an empty titled section still has its header"},
        {{3, 1}, QRectF(), "no such row"},
    };
    for (const auto &c : plain)
        EXPECT_EQ(table->rectForRowAtIndexPath(c.path), c.want) << c.why;
    // y 150 falls in row 1.0, which runs from 146 to 190; y 5 falls in the first header, which
    // ends at 22.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 150}), (IndexPath{1, 0}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 5}), std::nullopt) << "a header is no row";
    auto *header = qobject_cast<QLabel *>(table->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QStringLiteral("A"));

    // The first table is a child of the window and would stay there beside the second one. show()
    // then points the fixture's table at the new one.
    delete table;
    show(TableView::Style::Grouped);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), QRectF(0, 38, 375, 44)) << "grouped titled header";
    // Section 0 ends at 38 + 44 + 80 = 162; its 18-point footer and the 18-point header of the
    // untitled section 1 bring the next row to 198.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), QRectF(0, 38 + 44 + 80 + 18 + 18, 375, 44))
        << "grouped sections are set apart by a footer and a header";
}

TEST_F(TableViewTest, TableHeaderAndFooterSpanTheTableAndLeaveAtOnceWhenReplaced)
{
    model.rows = {3};
    model.headerTitles = {QStringLiteral("A")};
    show();
    // A screen builds its footer before its view has the window's width.
    table->resize(640, 667);
    auto *footer = new QWidget;
    footer->resize(640, 60);
    table->setTableFooterView(footer);
    table->setGeometry(window.rect());
    EXPECT_EQ(footer->width(), 375) << "the footer follows the table's width";
    EXPECT_EQ(table->contentSize().width(), 375);

    // This pointer is used again after the reload, so a replaced header has to be hidden during
    // the call but must still exist when the call returns. The footer below depends on the same
    // order.
    QWidget *oldHeader = table->headerViewForSection(0);
    ASSERT_NE(oldHeader, nullptr);
    model.headerTitles = {QStringLiteral("B")};
    table->reloadData();
    EXPECT_FALSE(oldHeader->isVisible()) << "a replaced section header is gone before the next picture";
    auto *replacement = new QWidget;
    table->setTableFooterView(replacement);
    EXPECT_FALSE(footer->isVisible()) << "so is a replaced table footer";
}

TEST_F(TableViewTest, ACellKeepsItsLookUnderAScreensStyleSheet)
{
    // List screens give their view a bare "background:" rule, which reaches every child.
    QWidget screen(&window);
    screen.setGeometry(0, 0, 375, 100);
    screen.setStyleSheet(QStringLiteral("background: rgb(239,239,244);"));
    TableViewCell cell(TableViewCell::Style::Default);
    // The cell is declared after the screen and so destroyed first, which takes it out of the
    // screen's children before the screen goes.
    cell.setParent(&screen);
    cell.setGeometry(0, 0, 375, 60);
    setBackgroundColor(cell.contentView(), Qt::white);
    cell.setSeparator(true, QColor(200, 199, 204), QMargins(15, 0, 0, 0));
    screen.show();
    const QImage shot = screen.grab().toImage();
    // The grabbed image is in device pixels, so the points are scaled before a pixel is read.
    const double dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(QPoint(200, 30) * dpr).rgb(), QColor(Qt::white).rgb()) << "the content's own white";
    // Row 59 is the last of a cell 60 high, and x 200 lies well past the separator's 15-point left
    // inset. White here would mean that the content view covers the line.
    EXPECT_EQ(shot.pixelColor(QPoint(200, 59) * dpr).rgb(), QColor(200, 199, 204).rgb())
        << "the separator lies over an opaque content view";
    EXPECT_EQ(backgroundColor(cell.contentView()), QColor(Qt::white));
}

TEST_F(TableViewTest, PlainHeadersStayAtTheTopOfTheirSection)
{
    model.rows = {30, 30};
    model.headerTitles = {QStringLiteral("A"), QStringLiteral("B")};
    show();
    table->setContentOffset({0, 200});
    // Without pinning the header would have scrolled to -200.
    EXPECT_EQ(table->headerViewForSection(0)->pos(), QPoint(0, 0));
    // Near the end of section 0 its header is pushed up by the next one.
    const double endOfFirst = table->rectForSection(0).bottom();
    // Section 0 ends at 22 + 30 * 44 = 1342, so the offset becomes 1332. Ten points of the section
    // are left for a header 22 high, which puts its top at 10 - 22 = -12.
    table->setContentOffset({0, endOfFirst - 10});
    EXPECT_EQ(table->headerViewForSection(0)->pos(), QPoint(0, -12)) << "its bottom stays on the section's end";
}

TEST_F(TableViewTest, TapsSelectRowsAndDragsDoNot)
{
    model.rows = {50};
    show();
    tap(&window, rowCentre({0, 2}));
    tap(&window, rowCentre({0, 4}));
    // The old row is deselected before the new one is reported as selected, and the first tap
    // reports no deselection because nothing was selected.
    EXPECT_EQ(model.log, (QStringList{"select 0.2", "deselect 0.2", "select 0.4"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 4})->isSelected());

    model.log.clear();
    // Starts on row 6 and moves 220 points up. The press may light up a cell at first, but once it
    // turns into a drag no cell may stay highlighted and nothing may reach the log.
    drag(&window, rowCentre({0, 6}), rowCentre({0, 1}));
    EXPECT_TRUE(model.log.isEmpty());
    // Keeps the loop below from passing merely because there are no cells to look at.
    EXPECT_FALSE(table->visibleCells().isEmpty());
    for (auto *cell : table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted());

    // The drag scrolled the table; from the top, rows 1, 3 and 9 are all on screen for the taps
    // that follow.
    table->setContentOffset({0, 0});
    model.redirect = IndexPath{0, 9};
    tap(&window, rowCentre({0, 1}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 9})) << "the delegate redirected the selection";
    model.redirect.reset();
    model.refuse = true;
    tap(&window, rowCentre({0, 3}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 9}));
    model.refuse = false;

    // Row 9 is still selected at this point. Tapping row 3 adds it, and tapping row 9 takes that
    // one away again, which leaves row 3 alone. With multiple selection a tap works as a switch.
    table->setAllowsMultipleSelection(true);
    tap(&window, rowCentre({0, 3}));
    tap(&window, rowCentre({0, 9}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath>{{0, 3}}));
    table->reloadData();
    EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
}

TEST_F(TableViewTest, SwipeUncoversActionsOnEditableRowsOnly)
{
    model.rows = {20};
    model.canEdit = [](const IndexPath &path) { return path.row != 3; };
    QStringList fired;
    TableViewRowAction edit;
    edit.title = QStringLiteral("Edit");
    edit.style = TableViewRowAction::Style::Normal;
    // Prints the title of the action it is handed and not one it captured, so the copy made for
    // "Delete" can share this handler and still be told apart.
    edit.handler = [&](const TableViewRowAction &a, const IndexPath &p) { fired << a.title + QString::number(p.row); };
    TableViewRowAction remove = edit;
    remove.title = QStringLiteral("Delete");
    remove.style = TableViewRowAction::Style::Destructive;
    model.actions = {edit, remove};
    show();

    drag(&window, rowCentre({0, 3}), rowCentre({0, 3}) - QPointF(200, 0));
    EXPECT_EQ(table->indexPathOfOpenActions(), std::nullopt) << "row 3 cannot be edited";

    drag(&window, rowCentre({0, 1}), rowCentre({0, 1}) - QPointF(200, 0));
    ASSERT_EQ(table->indexPathOfOpenActions(), (IndexPath{0, 1}));
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 1});
    // A long swipe settles with the buttons uncovered exactly: the content view moves left by
    // their full width, no more and no less.
    EXPECT_DOUBLE_EQ(cell->revealOffset(), cell->actionsWidth());
    EXPECT_EQ(cell->contentView()->x(), -int(cell->actionsWidth()));

    // A tap elsewhere only closes the actions.
    tap(&window, rowCentre({0, 5}));
    EXPECT_EQ(table->indexPathOfOpenActions(), std::nullopt);
    EXPECT_TRUE(model.log.isEmpty());

    drag(&window, rowCentre({0, 1}), rowCentre({0, 1}) - QPointF(200, 0));
    // Buttons come in the order of model.actions, so index 1 is "Delete". value() gives null if
    // there are too few, which the assertion catches before the tap.
    QAbstractButton *second = cell->actionButtons().value(1);
    ASSERT_NE(second, nullptr);
    tap(&window, ui_testing::centreInWindow(second));
    EXPECT_EQ(fired, QStringList{"Delete1"});
    EXPECT_EQ(table->indexPathOfOpenActions(), std::nullopt);

    // A short slow swipe springs back.
    drag(&window, rowCentre({0, 2}), rowCentre({0, 2}) - QPointF(30, 0), 6, 0.2);
    EXPECT_EQ(table->indexPathOfOpenActions(), std::nullopt);
    EXPECT_DOUBLE_EQ(table->cellForRowAtIndexPath({0, 2})->revealOffset(), 0);
}

// The model offers no row actions here, so the table supplies a "Delete" button of its own.
// Tapping the control on the row only uncovers that button; the commit reaches the delegate when
// the button itself is tapped. The model merely logs it, so the row stays.
TEST_F(TableViewTest, EditingModeDeletesThroughTheDefaultAction)
{
    model.rows = {5};
    model.canEdit = [](const IndexPath &) { return true; };
    show();
    table->setEditing(true, false);
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell->isEditing());
    tap(&window, cell->mapTo(&window, QPointF(cell->editingControlRect().center())));
    ASSERT_EQ(table->indexPathOfOpenActions(), (IndexPath{0, 2}));
    ASSERT_EQ(cell->actionButtons().size(), 1);
    EXPECT_EQ(cell->actionButtons().first()->text(), QStringLiteral("Delete"));
    tap(&window, ui_testing::centreInWindow(cell->actionButtons().first()));
    EXPECT_EQ(model.log, QStringList{"commit 1 0.2"});
    tap(&window, rowCentre({0, 3}));
    EXPECT_EQ(model.log.size(), 1) << "no selection while editing";
}

// A view that names itself its own source while it is being built (as list views do) must
// not be asked for rows before it is complete.
class SelfListing : public QWidget, public TableViewDataSource
{
public:
    // While this constructor runs the object is not yet a ThreeRows, so a virtual call would miss
    // the overrides there. setDataSource() may therefore keep the pointer but must not ask for
    // rows yet.
    SelfListing()
    {
        table = new TableView(TableView::Style::Plain, this);
        table->setDataSource(this);
    }
    TableView *table;
};

class ThreeRows : public SelfListing
{
public:
    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &) override { return new TableViewCell; }
};

TEST_F(TableViewTest, ASourceSetInAConstructorIsReadOnFirstUse)
{
    ThreeRows view;
    EXPECT_EQ(view.table->numberOfRowsInSection(0), 3);
    model.rows = {4};
    show();
    // No reloadData() follows: the new row height alone has to make the table count again. Row 5
    // then starts at 5 * 10 = 50.
    model.rows = {6};
    table->setRowHeight(10);
    EXPECT_EQ(table->numberOfRowsInSection(0), 6) << "a change of layout re-reads the source";
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 5}), QRectF(0, 50, 375, 10));
}

TEST_F(TableViewTest, ATableScrolledBeforeItShowsReadsTheDataSetAfterwards)
{
    // As a screen does while it loads: move the table first, then fill its source.
    table = new TableView(TableView::Style::Plain, &window);
    table->setGeometry(window.rect());
    model.rows = {0};
    table->setDataSource(&model);
    // Moving the table may already make it read the source, which has no rows yet. That early
    // answer must not be kept: the five rows set below have to appear without a reloadData().
    table->setContentOffset(QPointF(0, -64));
    model.rows = {5};
    window.makeKeyAndVisible();
    QApplication::processEvents();
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    // Five rows of 44 points take 220, so each of them fits on the screen and has a cell.
    EXPECT_EQ(table->visibleCells().size(), 5);
}

TEST_F(TableViewTest, CellStylesPlaceTheirLabels)
{
    TableViewCell value1(TableViewCell::Style::Value1);
    value1.resize(375, 44);
    value1.textLabel()->setText(QStringLiteral("Name"));
    value1.detailTextLabel()->setText(QStringLiteral("Value"));
    value1.setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    // These cells are never shown, so the test asks for the layout itself before it reads any
    // positions.
    value1.layoutSubviews();
    // Label positions are relative to the content view, while accessoryRect() is relative to the
    // cell; the shift makes the two comparable.
    const QRect detail = value1.detailTextLabel()->geometry().translated(value1.contentView()->pos());
    EXPECT_EQ(value1.textLabel()->x(), 15);
    EXPECT_LT(detail.right(), value1.accessoryRect().left()) << "the detail ends before the chevron";
    EXPECT_GT(detail.left(), value1.textLabel()->geometry().right());

    TableViewCell subtitle(TableViewCell::Style::Subtitle);
    subtitle.resize(375, 60);
    subtitle.textLabel()->setText(QStringLiteral("Title"));
    subtitle.detailTextLabel()->setText(QStringLiteral("Below"));
    subtitle.layoutSubviews();
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // title.
    EXPECT_EQ(subtitle.detailTextLabel()->y(), subtitle.textLabel()->geometry().bottom() + 1);
    // Wrapping labels whose text fits one line at the row's width: both lines stay in the row.
    subtitle.textLabel()->setWordWrap(true);
    subtitle.detailTextLabel()->setWordWrap(true);
    subtitle.textLabel()->setText(QStringLiteral("允许全屏查看主界面地图"));
    subtitle.detailTextLabel()->setText(QStringLiteral("开启后，点击主界面地图区进入全屏模式"));
    subtitle.layoutSubviews();
    const int line = subtitle.textLabel()->fontMetrics().height();
    EXPECT_LT(subtitle.textLabel()->height(), 2 * line) << "one line of title, not the hint's guess";
    EXPECT_LE(subtitle.detailTextLabel()->geometry().bottom(), subtitle.contentView()->height() - 1);

    TableViewCell plain;
    // The default style has no detail label at all, so callers get null and not an empty label.
    EXPECT_EQ(plain.detailTextLabel(), nullptr);

    model.rows = {3};
    show(TableView::Style::Grouped);
    EXPECT_FALSE(testing_support::renderToPng(window, QStringLiteral("table-grouped")).isEmpty());
}

} // namespace

namespace {
// A list of names in two sections whose rows the user may move, all but "fixed".
class Reorderable : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<QStringList> names{{"a", "b", "c", "d", "fixed"}, {"x", "y"}};
    QStringList moves;
    // Makes the delegate send a row that was dropped in another section to the last place of its
    // own.
    bool keepInSection = false;

    int numberOfSectionsInTableView(TableView *) override { return int(names.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return int(names.value(section).size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        auto *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("name"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("name"));
        cell->textLabel()->setText(names[path.section][path.row]);
        return cell;
    }
    bool canMoveRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        // Decided by name and not by position, so the row stays fixed wherever other moves push
        // it.
        return names[path.section][path.row] != QLatin1String("fixed");
    }
    void moveRowAtIndexPath(TableView *, const IndexPath &from, const IndexPath &to) override
    {
        moves << QStringLiteral("%1.%2>%3.%4").arg(from.section).arg(from.row).arg(to.section).arg(to.row);
        // The name is taken out before it is put back, so "to" counts rows as they are after the
        // removal. Moving 0.1 to 0.3 turns a b c d fixed into a c d fixed and then a c d b fixed.
        const QString name = names[from.section].takeAt(from.row);
        names[to.section].insert(to.row, name);
    }
    IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView *, const IndexPath &from, const IndexPath &proposed) override
    {
        if (keepInSection && proposed.section != from.section)
            return {from.section, int(names[from.section].size()) - 1};
        return proposed;
    }
    // Reads the labels from the table's cells and not from names, so it shows whether the table
    // followed the source. Each row has to be on screen, since a row out of sight has no cell;
    // seven rows of 44 points take 308.
    QStringList shown(TableView *table) const
    {
        QStringList out;
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
                out << table->cellForRowAtIndexPath({s, r})->textLabel()->text();
        return out;
    }
};
} // namespace

TEST_F(TableViewTest, RowsAreMovedByDraggingTheirGripWhileEditing)
{
    Reorderable list;
    table = new TableView(TableView::Style::Plain, &window);
    table->setGeometry(window.rect());
    table->setDataSource(&list);
    table->setTableDelegate(&list);
    window.makeKeyAndVisible();
    // Looks the cell up on every call, because after a move another cell may stand at the same
    // path. The point is usable only while editing, as the grip's rectangle is null otherwise.
    auto grip = [&](const IndexPath &path) {
        TableViewCell *cell = table->cellForRowAtIndexPath(path);
        return cell->mapTo(&window, QPointF(cell->reorderControlRect().center()));
    };

    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->reorderControlRect().isNull()) << "no grip outside editing";
    table->setEditing(true, false);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->reorderControlRect().isNull());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 4})->reorderControlRect().isNull()) << "a fixed row has no grip";
    EXPECT_FALSE(testing_support::renderToPng(window, QStringLiteral("table-reorder")).isEmpty());

    // "b" dragged onto "d": it lands in d's place and the rows between move up.
    const double offset = table->contentOffset().y();
    drag(&window, grip({0, 1}), QPointF(grip({0, 1}).x(), rowCentre({0, 3}).y()));
    EXPECT_EQ(list.moves, QStringList{"0.1>0.3"});
    EXPECT_EQ(list.shown(table), (QStringList{"a", "c", "d", "b", "fixed", "x", "y"}));
    EXPECT_EQ(table->contentOffset().y(), offset) << "the drag moved the row, not the list";
    EXPECT_FALSE(table->indexPathOfReorderingRow());

    // Into the other section, unless the delegate keeps the row in its own.
    list.keepInSection = true;
    // "a" is dropped on the first row of section 1, but the delegate answers 0.4, so section 0
    // becomes c d b fixed a. The next drag then starts with "c" at 0.0, which lands between x and
    // y.
    drag(&window, grip({0, 0}), QPointF(grip({0, 0}).x(), rowCentre({1, 0}).y()));
    EXPECT_EQ(list.moves.last(), "0.0>0.4");
    list.keepInSection = false;
    drag(&window, grip({0, 0}), QPointF(grip({0, 0}).x(), rowCentre({1, 1}).y()));
    EXPECT_EQ(list.moves.last(), "0.0>1.1");
    EXPECT_EQ(list.shown(table), (QStringList{"d", "b", "fixed", "a", "x", "c", "y"}));

    // A drag let go over the row's own place moves nothing.
    const qsizetype moved = list.moves.size();
    // 12 points is less than half a row of 44, so the row is still nearest to its own place.
    drag(&window, grip({0, 1}), grip({0, 1}) + QPointF(0, 12));
    EXPECT_EQ(list.moves.size(), moved);
}

TEST_F(TableViewTest, TheSelectionFollowsAMovedRow)
{
    Reorderable list;
    table = new TableView(TableView::Style::Plain, &window);
    table->setGeometry(window.rect());
    table->setDataSource(&list);
    table->setAllowsMultipleSelection(true);
    window.makeKeyAndVisible();
    table->selectRowAtIndexPath(IndexPath{0, 0}, false, TableView::ScrollPosition::None);
    table->selectRowAtIndexPath(IndexPath{0, 2}, false, TableView::ScrollPosition::None);
    // The test changes the source first and then tells the table, which by then finds the names in
    // their new order. "a" goes from 0 to 3, and "c" moves from 2 to 1 as the gap closes.
    list.moveRowAtIndexPath(table, {0, 0}, {0, 3});
    table->moveRowAtIndexPath({0, 0}, {0, 3});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath>{{0, 1}, {0, 3}})) << "a moved, c one up";
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    // Row 0 now shows "b", which was never selected; a selection tied to the position instead of
    // the row would still mark it.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
}
