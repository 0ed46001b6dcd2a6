/*
 * Drives a table cell's swipe menu with simulated touches and checks which views exist, where they
 * lie and what gets reported. One screen object serves as data source, table delegate and menu
 * delegate, and records the choices, row selections and item requests that come back. The fixture
 * puts five rows into a window, and its helpers drag, tap and judge a row open or closed. The
 * clock moves on a second before each gesture, and posted deletions are flushed by hand, because a
 * row counts as closed when its menu views are gone.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Cells/MenuCell.h"
#include "Platform/UI/ViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

#include <optional>
#include <vector>

namespace {

// The list screen the cells belong to: rows 0, 1, 3 and 4 have an edit and a delete button,
// row 2 never shows a menu.
class SwipeListScreen : public platform::TableViewDataSource, public platform::TableViewDelegate, public MenuCellDelegate
{
public:
    // Must be set before the screen becomes the data source, since tableView() hands this pointer
    // out.
    platform::TableView *table = nullptr;
    std::vector<std::pair<quint64, platform::IndexPath>> chosen;
    std::vector<platform::IndexPath> selected;
    // Goes up once per request for menu items, which tells a strip built anew from one that was
    // kept.
    int itemRequests = 0;

    platform::TableView *tableView() override { return table; }
    bool canShowMenuAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override
    {
        return indexPath.row != 2;
    }
    std::optional<QList<MenuCellItem>> menuItemsAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        ++itemRequests;
        return QList<MenuCellItem>{{QStringLiteral("编辑"), QColor(255, 149, 0)},
                                   {QStringLiteral("删除"), QColor(255, 59, 48)}};
    }
    void didSelectMenuAtIndex(platform::TableView *, quint64 index, const platform::IndexPath &indexPath) override
    {
        chosen.emplace_back(index, indexPath);
    }

    int numberOfRowsInSection(platform::TableView *, int) override { return 5; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override
    {
        // The cast holds because the factory registered under "track" builds a MenuCell; another
        // class under that identifier would make it undefined behaviour.
        auto *cell = static_cast<MenuCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("track")));
        // The cell may have served another row before, so the delegate and the text are set on
        // every request.
        cell->setDelegate(this);
        cell->textLabel()->setText(QStringLiteral("轨迹 %1").arg(indexPath.row + 1));
        return cell;
    }
    void didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override
    {
        selected.push_back(indexPath);
    }
};

} // namespace

class MenuCellTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        auto *root = new platform::ViewController;
        window->setRootViewController(root);
        table = new platform::TableView(platform::TableView::Style::Plain, root->view());
        // Five rows of 60 points fill 300 of the 603, so the table is empty from y 364 down to
        // 667. The tests tap at (20, 640) to touch the table without hitting a row.
        table->setGeometry(0, 64, 375, 603);
        table->setRowHeight(60);
        table->registerClass(QStringLiteral("track"), [] {
            return new MenuCell(platform::TableViewCell::Style::Default, QStringLiteral("track"));
        });
        screen.table = table;
        table->setDataSource(&screen);
        table->setTableDelegate(&screen);
        table->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The table hangs in the window's view tree and the screen is a member of this fixture, so
        // the links are cut while both still exist, before the base class tears down.
        table->setDataSource(nullptr);
        table->setTableDelegate(nullptr);
        ControlsTest::TearDown();
    }

    MenuCell *cell(int row) const { return static_cast<MenuCell *>(table->cellForRowAtIndexPath({0, row})); }

    // Steps times seconds per step gives the length of the drag, and so its speed: 30 points in 8
    // steps of 0.02 s take 0.16 s, about 190 points per second. The pause beforehand keeps the
    // touch apart in time from the previous one.
    void dragRow(int row, const QPointF &by, int steps, double secondsPerStep)
    {
        platform::Clock::advance(1);
        const QPointF from = ui_testing::centreInWindow(cell(row));
        ui_testing::drag(window.get(), from, from + by, steps, secondsPerStep);
        QApplication::processEvents();
    }

    // Open means that both menu views exist and the content has moved left by the full strip
    // width, cut to whole points: a strip 116.4 wide asks for x = -116. A row caught halfway is
    // neither open nor closed.
    static bool isOpen(MenuCell *cell)
    {
        return cell->menuCellView() && cell->shadowView()
               && cell->contentView()->x() == -int(cell->menuCellView()->width());
    }

    // Stricter than "not open": the strip and the cover must both be gone, and the content back at
    // 0.
    static bool isClosed(MenuCell *cell)
    {
        return !cell->menuCellView() && !cell->shadowView() && cell->contentView()->x() == 0;
    }

    // Opens by speed, as 30 points is less than half the strip. The assertion leaves only this
    // helper when it fails; the calling test runs on.
    void openRow(int row)
    {
        dragRow(row, QPointF(-30, 0), 8, 0.02);
        ASSERT_TRUE(isOpen(cell(row)));
    }

    // Without a running event loop, processEvents() does not carry out deleteLater() requests, so
    // they are sent explicitly. Otherwise closed menu views could still be found afterwards.
    void tapAt(const QPointF &point)
    {
        platform::Clock::advance(1);
        ui_testing::tap(window.get(), point);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SwipeListScreen screen;
    platform::TableView *table = nullptr;
};

// One swipe and its expected outcome. Distances are in points, with negative dx to the left and
// negative dy upwards.
struct SwipeCase
{
    int row;
    double dx, dy;
    int steps;
    double secondsPerStep;
    bool opens;
    const char *why;
};

// The two buttons are about 116 points wide together, so half the strip is about 58.
const SwipeCase kSwipes[] = {
    {0, -16, 0, 8, 0.02, true, "a quick flick opens after a tiny movement"},
    {0, -40, 0, 8, 0.5, false, "a slow drag released before half the strip closes again"},
    {0, -100, 0, 20, 1.0, true, "a slow drag past half the strip opens"},
    {0, -12, -70, 8, 0.02, false, "a mostly vertical drag scrolls the list"},
    {0, 60, 0, 8, 0.02, false, "a drag to the right moves nothing"},
    {2, -100, 0, 8, 0.02, false, "a row the screen refuses never opens"},
};

// Speed and distance each suffice to open: 16 points in 0.16 s (100 points per second) opens, 40
// points in 4 s (10 per second) does not, and 100 points in 20 s opens because it passes the 58 of
// half the strip.
TEST_F(MenuCellTest, ReleaseOpensOrClosesByVelocityAndDistance)
{
    for (const SwipeCase &c : kSwipes) {
        SCOPED_TRACE(c.why);
        dragRow(c.row, QPointF(c.dx, c.dy), c.steps, c.secondsPerStep);
        MenuCell *swiped = cell(c.row);
        EXPECT_EQ(isOpen(swiped), c.opens);
        if (!c.opens) {
            EXPECT_EQ(swiped->contentView()->x(), 0);
        }
        // Only an open row has a cover to tap; the tap closes it so that the next case starts from
        // a closed list.
        if (swiped->shadowView())
            tapAt(QPointF(20, 640));
        EXPECT_TRUE(isClosed(swiped));
        // Clears any offset left by the vertical drag, so each case starts from the same position.
        table->setContentOffset(QPointF(0, 0));
    }
    EXPECT_TRUE(screen.chosen.empty());
}

TEST_F(MenuCellTest, StripSitsBehindTheContentAtTheRightWithItsButtons)
{
    openRow(1);
    MenuCellView *strip = cell(1)->menuCellView();
    const QList<QRectF> rects = strip->rects();
    ASSERT_EQ(rects.size(), 2);
    EXPECT_DOUBLE_EQ(rects[0].x(), 0);
    EXPECT_DOUBLE_EQ(rects[1].x(), rects[0].width());
    EXPECT_FLOAT_EQ(strip->width(), float(rects[0].width() + rects[1].width()));
    // QRect::right() is x + width - 1, hence the added 1 to get the true edge.
    EXPECT_EQ(strip->geometry().right() + 1, cell(1)->width());
    EXPECT_EQ(strip->labelAtIndex(1)->text(), QStringLiteral("删除"));
    EXPECT_EQ(cell(1)->shadowView()->geometry(), table->geometry()) << "the cover lies over the whole table";
    testing_support::renderToPng(*window, QStringLiteral("Cells/MenuCell-open"));
}

TEST_F(MenuCellTest, TapOnTheSecondButtonReportsItWithTheRowThenCloses)
{
    openRow(3);
    // Found before the tap, because the strip and its labels go away when the row closes.
    QLabel *remove = cell(3)->menuCellView()->labelAtIndex(1);
    tapAt(ui_testing::centreInWindow(remove));
    ASSERT_EQ(screen.chosen.size(), 1u);
    EXPECT_EQ(screen.chosen[0].first, 1u);
    EXPECT_EQ(screen.chosen[0].second, (platform::IndexPath{0, 3}));
    EXPECT_TRUE(isClosed(cell(3)));
}

TEST_F(MenuCellTest, TouchOnAnotherRowClosesWithoutSelectingOrScrolling)
{
    openRow(1);
    // The cover spans the whole table, so this touch lands on it and not on row 4.
    tapAt(ui_testing::centreInWindow(cell(4)));
    EXPECT_TRUE(isClosed(cell(1)));
    EXPECT_TRUE(screen.selected.empty());
    EXPECT_TRUE(screen.chosen.empty());

    openRow(1);
    platform::Clock::advance(1);
    const QPointF from = ui_testing::centreInWindow(cell(4));
    ui_testing::drag(window.get(), from, from + QPointF(0, -200));
    // This drag bypasses tapAt(), so the deletions have to be flushed here before the row can
    // count as closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0)) << "the list does not scroll under the cover";
    EXPECT_TRUE(isClosed(cell(1)));
}

TEST_F(MenuCellTest, TouchStartingOnTheStripButEndingElsewhereReportsNothing)
{
    openRow(0);
    const QPointF onButton = ui_testing::centreInWindow(cell(0)->menuCellView()->labelAtIndex(0));
    platform::Clock::advance(1);
    ui_testing::press(window.get(), onButton);
    // 150 points is two and a half rows down, well clear of the strip in row 0.
    ui_testing::move(window.get(), onButton + QPointF(0, 150));
    ui_testing::release(window.get(), onButton + QPointF(0, 150));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.chosen.empty());
    EXPECT_TRUE(isClosed(cell(0)));
}

TEST_F(MenuCellTest, StripIsRebuiltFromTheScreenAtEverySwipe)
{
    openRow(0);
    tapAt(QPointF(20, 640));
    openRow(0);
    // Two openings of the same row make exactly two requests: items are neither kept from the
    // first opening nor asked for twice within one swipe.
    EXPECT_EQ(screen.itemRequests, 2);
}

TEST_F(MenuCellTest, OpenMenuSurvivesARelayout)
{
    openRow(1);
    // A layout pass may put the content view back at x = 0; the open offset has to hold through
    // it.
    cell(1)->layoutSubviews();
    EXPECT_TRUE(isOpen(cell(1)));
}
