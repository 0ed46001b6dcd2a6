/*
 * Shows floating menus in the root view of a test screen and checks their pixel geometry, tap
 * reporting, closing and fading. Tests build a menu, give it rows and settings, show it at a
 * point, then read back the frames of its list, pointer and backdrop. A hidden menu leaves its
 * parent at once but is destroyed later, through a deferred delete. For that reason the tests that
 * close a menu hold it in a QPointer, and flush deletes before they expect it to be gone.
 */
#include "Controls/Menus/MenuTesting.h"

#include "Controls/Menus/FloatingMenuCell.h"
#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Popups/QXPopupView.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QPointer>

namespace {

// Titles repeat after the seventh, so a count of 12 runs through the list once and then takes its
// first five again. A count of 0 gives an empty list.
QList<FloatingMenuItem> items(int count)
{
    const QStringList titles = {QStringLiteral("分享"), QStringLiteral("导出轨迹文件"), QStringLiteral("添加标注点"),
                                QStringLiteral("离线地图"), QStringLiteral("设为公开"), QStringLiteral("删除"),
                                QStringLiteral("完整记录")};
    QList<FloatingMenuItem> list;
    for (int i = 0; i < count; ++i)
        list.append(FloatingMenuItem(titles.at(i % titles.size()), QString()));
    return list;
}

// Puts both kinds of call into one list, so a test can check their order as well as their number.
struct Recorder : FloatingMenuViewDelegate
{
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override
    {
        // An alpha below 1 while the call runs means the menu had already begun to hide, so the
        // closing order shows up in the recorded text itself.
        calls << QStringLiteral("row %1%2").arg(index).arg(menu->containerAlpha() < 1 ? " after hide began" : "");
    }
    void menuViewBackDidClicked(FloatingMenuView *) override { calls << QStringLiteral("backdrop"); }
    QStringList calls;
};

// A delegate that answers neither call.
struct Silent : FloatingMenuViewDelegate
{
};

} // namespace

// Adds a ready-made menu to the shared root screen. Animations are left as the base fixture has
// them, and the tests here read final positions straight after a show.
class FloatingMenuTest : public MenuTest
{
protected:
    // As track detail opens it: under the right-hand bar button.
    FloatingMenuView *menuAtTheRight(int count)
    {
        // Without a parent until the show below makes it a child of rootView. After a hide it is
        // up for deletion, so a caller that closes it should keep a QPointer.
        auto *menu = new FloatingMenuView;
        menu->setMenuWidth(130);
        menu->setPercentOfTriangle(0.78f);
        menu->setMenuItems(items(count));
        // The left edge at 375 - 140 = 235 and the width of 130 leave 10 pixels free at the right
        // of the screen.
        menu->showInView(rootView, QPointF(375 - 140, 64));
        return menu;
    }
};

// One row of the height table; why is printed as the trace when that row fails.
struct SizeCase
{
    int items;
    unsigned maxDisplayCount;
    int height;
    bool scrolls;
    const char *why;
};

TEST_F(FloatingMenuTest, ListHeightFollowsTheRowCountUpToTheMaximum)
{
    // Up to the maximum the height is rows × 44 - 1. Above it, half a row is added to the maximum:
    // 5 × 44 + 22 - 1 = 241, or 3 × 44 + 22 - 1 = 153. Zero rows give 0, not -1.
    const SizeCase cases[] = {
        {1, 5, 43, false, "one row: its bottom line falls outside"},
        {3, 5, 131, false, "three rows of 44 less the last line"},
        {5, 5, 219, false, "as many as the maximum: all shown"},
        {6, 5, 241, true, "one more: five rows and half of the sixth"},
        {12, 5, 241, true, "many more: the same, scrolling"},
        {4, 3, 153, true, "a smaller maximum"},
        {0, 5, 0, false, "no rows: no list"},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.why);
        QPointer<FloatingMenuView> menu = new FloatingMenuView;
        menu->setMaxDisplayCount(c.maxDisplayCount);
        menu->setMenuItems(items(c.items));
        menu->showInView(rootView, QPointF(10, 69));
        EXPECT_EQ(menu->tableView()->height(), c.height);
        EXPECT_EQ(menu->tableView()->isScrollEnabled(), c.scrolls);
        // Holds for the empty list too, where the block is just the 8 pixels of the pointer row.
        EXPECT_EQ(menu->containerView()->height(), c.height + 8) << "the pointer row above";
        // 375 / 2 - 20 is 167.5, which comes out as 168.
        EXPECT_EQ(menu->tableView()->width(), 168) << "half the screen less 20 by default";
        // Takes this round's menu off rootView, so the next show does not start by closing an
        // older one.
        menu->hideAnimated(false);
    }
}

TEST_F(FloatingMenuTest, BlockHangsFromThePointWithThePointerAlongTheList)
{
    FloatingMenuView *menu = menuAtTheRight(4);
    EXPECT_EQ(menu->parentWidget(), rootView);
    EXPECT_EQ(menu->geometry(), rootView->rect());
    EXPECT_EQ(menu->backgroundView()->geometry(), rootView->rect());
    // The point given to the show is the block's top-left corner. The height is 175 of list and 8
    // of pointer, 183 in all.
    EXPECT_EQ(menu->containerView()->geometry(), QRect(235, 64, 130, 4 * 44 - 1 + 8));
    EXPECT_EQ(menu->tableView()->geometry(), QRect(0, 8, 130, 175));
    // 130 × 0.78 = 101.4 gives the left edge of 101; the pointer is 16 wide, so its tip lies 8
    // further on.
    EXPECT_EQ(menu->triangleView()->geometry(), QRect(101, 0, 16, 8)) << "its tip at 130 × 0.78 + 8";
    EXPECT_DOUBLE_EQ(menu->containerAlpha(), 1);
    EXPECT_DOUBLE_EQ(menu->backgroundView()->alpha(), 0.1);
    testing_support::renderToPng(*window, QStringLiteral("Controls/FloatingMenuView"));

    menu->hiddenTriangleView();
    EXPECT_TRUE(menu->triangleView()->isHidden());
    EXPECT_EQ(menu->tableView()->y(), 0) << "the list moves up into the pointer's row";
    // The same menu is shown again while it is still up. It must not close itself as an older
    // menu, and the pointer stays hidden though its row is free again.
    menu->showInView(rootView, QPointF(235, 64));
    EXPECT_EQ(menu->tableView()->y(), 8) << "a later show places it down again";
    EXPECT_TRUE(menu->triangleView()->isHidden());
}

TEST_F(FloatingMenuTest, ARowTapClosesTheMenuThenReportsTheRow)
{
    Recorder recorder;
    QPointer<FloatingMenuView> menu = menuAtTheRight(5);
    menu->setDelegate(&recorder);
    // Index 2 is the third row, counted from 0.
    platform::TableViewCell *third = menu->tableView()->cellForRowAtIndexPath({0, 2});
    ASSERT_NE(third, nullptr);
    tapAt(ui_testing::centreInWindow(third));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("row 2 after hide began")});
    // Detached but still alive: the delete is deferred, so the pointer handed to the delegate
    // stayed valid during the call.
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parentWidget(), nullptr);
    flushDeletes();
    EXPECT_TRUE(menu.isNull());

    QPointer<FloatingMenuView> other = menuAtTheRight(3);
    other->setDelegate(&recorder);
    // Three rows make a block of 139 pixels from y 64 at x 235, so this point lies left of it and
    // below it, on the backdrop.
    tapAt(QPointF(40, 500));
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("backdrop"));
    EXPECT_EQ(other->parentWidget(), nullptr);

    // Overrides nothing, so the tap runs into the base class's own bodies for both calls.
    Silent silent;
    QPointer<FloatingMenuView> quiet = menuAtTheRight(3);
    quiet->setDelegate(&silent);
    tapAt(ui_testing::centreInWindow(quiet->tableView()->cellForRowAtIndexPath({0, 0})));
    EXPECT_EQ(quiet->parentWidget(), nullptr) << "closes without a delegate that listens";
}

TEST_F(FloatingMenuTest, ASecondMenuInTheSameContainerClosesTheFirst)
{
    QPointer<FloatingMenuView> first = menuAtTheRight(3);
    QPointer<FloatingMenuView> second = new FloatingMenuView;
    second->setMenuItems(items(2));
    second->showInView(rootView, QPointF(10, 69));
    // The first menu is detached during the second one's show, but its QPointer clears only after
    // the flush below.
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(second->parentWidget(), rootView);
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second);
}

TEST_F(FloatingMenuTest, RowsShowTheirIconOrATitleCentredAndTheMenusColours)
{
    FloatingMenuView *menu = new FloatingMenuView;
    menu->setBkColor(QColor(50, 50, 50));
    menu->setTextColor(Qt::white);
    menu->setSeparatorColor(QColor(90, 90, 90));
    // Builds one row from a dictionary with an icon and one from a bare title, to compare the two
    // layouts side by side.
    menu->setMenuItems({FloatingMenuItem(QVariantMap{{QStringLiteral("title"), QStringLiteral("分享")},
                                                      {QStringLiteral("icon"), QStringLiteral("icon_sun")}}),
                        FloatingMenuItem(QStringLiteral("删除"), QString())});
    menu->setPercentOfTriangle(0.2f);
    menu->setMenuWidth(140);
    menu->showInView(rootView, QPointF(10, 69));
    EXPECT_EQ(menu->tableView()->backgroundColor(), QColor(50, 50, 50));
    EXPECT_EQ(menu->triangleView()->color(), QColor(50, 50, 50)) << "the pointer takes the list's colour";

    // The cast gives null for a cell of another class, which the asserts below catch before any
    // use.
    auto *withIcon = qobject_cast<FloatingMenuCell *>(menu->tableView()->cellForRowAtIndexPath({0, 0}));
    auto *plain = qobject_cast<FloatingMenuCell *>(menu->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(withIcon, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(withIcon->iconView()->x(), 15);
    // QRect::right() is the last pixel inside, so 1 is added to get the edge; the gap to the title
    // is 10.
    EXPECT_EQ(withIcon->nameLabel()->x(), withIcon->iconView()->geometry().right() + 1 + 10);
    EXPECT_TRUE(withIcon->nameLabel()->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(plain->iconView()->isHidden());
    EXPECT_EQ(plain->nameLabel()->geometry(), plain->contentView()->rect()) << "no icon: the title fills the row";
    EXPECT_TRUE(plain->nameLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(plain->nameLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The separator ends on the row's last pixel line, one less than the height as QRect counts.
    EXPECT_EQ(plain->lineView()->geometry().bottom(), plain->contentView()->height() - 1);
    testing_support::renderToPng(*window, QStringLiteral("Controls/FloatingMenuView-dark"));
}

using FloatingMenuAnimationTest = WithAnimations<FloatingMenuTest>;

TEST_F(FloatingMenuAnimationTest, FadesInAndOutOverAQuarterSecond)
{
    QPointer<FloatingMenuView> menu = menuAtTheRight(3);
    // Finds the fade because it is a direct child of the menu and in the running state.
    QVariantAnimation *fade = running(menu);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 250);
    EXPECT_DOUBLE_EQ(menu->containerAlpha(), 0) << "created hidden";
    // Setting the time to the full duration ends the fade on the spot, without an event loop or a
    // wait.
    fade->setCurrentTime(250);
    EXPECT_DOUBLE_EQ(menu->containerAlpha(), 1);
    EXPECT_DOUBLE_EQ(menu->backgroundView()->alpha(), 0.1);

    // Left empty until the block runs, so "not called yet" differs from "called with false".
    std::optional<bool> hidden;
    menu->hideWithAnimated(true, [&hidden](bool finished) { hidden = finished; });
    // The fade-in has ended by now, so the running animation found here is the fade-out.
    QVariantAnimation *out = running(menu);
    ASSERT_NE(out, nullptr);
    // At 100 of 250 ms the block must not have run and the menu must still be attached; both
    // change together at the end.
    out->setCurrentTime(100);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(menu->parentWidget(), rootView);
    out->setCurrentTime(250);
    EXPECT_EQ(hidden, std::optional<bool>(true));
    EXPECT_EQ(menu->parentWidget(), nullptr);
}

TEST_F(FloatingMenuTest, ShownAtAPointOfTheWindowItIsAChildOfTheKeyWindow)
{
    QPointer<FloatingMenuView> menu = new FloatingMenuView;
    menu->setMenuItems(items(2));
    menu->showInWindowAtPoint(QPointF(10, 69));
    // The menu becomes a child that covers the window, not a top-level window of its own.
    EXPECT_EQ(menu->parentWidget(), window.get());
    EXPECT_FALSE(menu->isWindow());
    EXPECT_EQ(menu->geometry(), window->rect());
}
