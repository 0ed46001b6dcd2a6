/*
 * Lays out a 375 × 300 grid in the test window and checks cell frames, separator lines, taps and
 * the marks inside a cell. The fixture builds the grid once per test, and each test then sets
 * items and columns. Tests that read cells or frames run the event loop first, so that the layout
 * is in place. The last test measures a button with an image over its title, which needs no grid.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/GridMenuViewCell.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Menus/QXGridMenuView.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

#include <vector>

namespace {

// Keeps the index of each tap in order, so a missing or doubled report shows as a wrong vector.
struct RecordingDelegate : QXGridMenuViewDelegate
{
    std::vector<qint64> taps;
    void didSelectedMenuAtIndex(QXGridMenuView *, qint64 index) override { taps.push_back(index); }
};

// Items have an icon and a title and no mark or detail. Titles start again after seven.
QList<QXGridMenuItem> items(int count)
{
    static const char16_t *const titles[] = {u"轨迹", u"兴趣点", u"动态", u"我的勋章", u"活动", u"足迹", u"收藏"};
    QList<QXGridMenuItem> list;
    for (int i = 0; i < count; ++i) {
        QXGridMenuItem item;
        item.icon = QStringLiteral("icon_sun");
        item.title = QString::fromUtf16(titles[i % 7]);
        list << item;
    }
    return list;
}

} // namespace

class GridMenuTest : public ControlsTest
{
protected:
    // The base set-up comes first, since the grid needs the window as its parent.
    void SetUp() override
    {
        ControlsTest::SetUp();
        grid = new QXGridMenuView(QRectF(0, 100, 375, 300), window.get());
        grid->setDelegate(&delegate);
        grid->show();
    }

    // The cast is unchecked, so it relies on the grid using this cell class for its items. Let
    // events run after setting items before calling it.
    GridMenuViewCell *cell(int index) const
    {
        return static_cast<GridMenuViewCell *>(grid->collectionView()->cellForItemAtIndexPath({0, index}));
    }

    // Counts the indexes from 0 to 19 that have a line. The largest case here needs four, so 20
    // leaves room to notice leftovers.
    int lineCount() const
    {
        int count = 0;
        for (int i = 0; i < 20; ++i)
            count += grid->lineWithIndex(i) ? 1 : 0;
        return count;
    }

    RecordingDelegate delegate;
    QXGridMenuView *grid = nullptr;
};

TEST_F(GridMenuTest, ItemFromDictionaryReadsNullSafely)
{
    // The detail text is present but null, and redPointStyle is absent: the first must read as
    // empty text, the second as 0.
    const QVariantMap dictionary{{QStringLiteral("title"), QStringLiteral("轨迹")},
                                 {QStringLiteral("icon"), QStringLiteral("icon_sun")},
                                 {QStringLiteral("detailText"), QVariant::fromValue(nullptr)},
                                 {QStringLiteral("menuId"), QStringLiteral("track")}};
    const QXGridMenuItem item = QXGridMenuItem::initWithDictinary(dictionary);
    EXPECT_EQ(item.title, QStringLiteral("轨迹"));
    EXPECT_EQ(item.icon, QStringLiteral("icon_sun"));
    EXPECT_TRUE(item.detailText.isEmpty());
    EXPECT_EQ(item.menuId, QStringLiteral("track"));
    EXPECT_EQ(item.redPointStyle, 0);
}

TEST_F(GridMenuTest, SevenItemsInThreeColumnsShareTheHeightInThreeRows)
{
    // No column count is set, so this also pins the default of three. Seven items then need three
    // rows: 375 / 3 = 125 wide and 300 / 3 = 100 high.
    grid->setMenuItems(items(7));
    QApplication::processEvents();
    EXPECT_EQ(grid->numberOfLine(), 3u);
    const QRectF first = grid->collectionView()->frameForItemAtIndexPath({0, 0});
    // Index 6 is row 2, column 0, hence x 0 and y 200 in the collection's own coordinates.
    const QRectF last = grid->collectionView()->frameForItemAtIndexPath({0, 6});
    EXPECT_DOUBLE_EQ(first.width(), 125);
    EXPECT_DOUBLE_EQ(first.height(), 100);
    EXPECT_DOUBLE_EQ(last.x(), 0) << "the last row holds one cell";
    EXPECT_DOUBLE_EQ(last.y(), 200);
}

// The two counts are the lines expected between columns and between rows; lines at the outer edges
// are not drawn.
struct LineCase
{
    int items;
    quint64 columns;
    int vertical, horizontal;
    const char *why;
};

const LineCase kLines[] = {
    {7, 3, 2, 2, "two lines between three columns, two between three rows"},
    {3, 1, 0, 2, "one column shows no vertical lines"},
    {3, 3, 2, 0, "one row shows no horizontal lines"},
};

TEST_F(GridMenuTest, SeparatorLinesFollowRowsAndColumns)
{
    for (const LineCase &c : kLines) {
        SCOPED_TRACE(c.why);
        // Lines are off while columns and items change, so those counted afterwards come from the
        // switch-on alone.
        grid->setLineShow(false);
        grid->setColumnCount(c.columns);
        grid->setMenuItems(items(c.items));
        grid->setLineShow(true);
        EXPECT_EQ(lineCount(), c.vertical + c.horizontal);
        for (int i = 0; i < c.vertical; ++i) {
            QWidget *line = grid->lineWithIndex(i);
            ASSERT_NE(line, nullptr);
            // With three columns the lines stand at 125 and 250, and each runs the full height.
            EXPECT_EQ(line->x(), int((i + 1) * 375.0 / double(c.columns)));
            EXPECT_EQ(line->height(), 300);
        }
        for (int j = 0; j < c.horizontal; ++j) {
            // Horizontal lines are numbered after the vertical ones: with 7 items in 3 columns
            // they are 2 and 3, with one column they start at 0.
            QWidget *line = grid->lineWithIndex(c.vertical + j);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->width(), 375);
            EXPECT_EQ(line->height(), 1);
        }
        grid->setLineShow(false);
        EXPECT_EQ(lineCount(), 0) << "turning the lines off removes every one added";
    }
}

TEST_F(GridMenuTest, FewerRowsTakeTheirOldLinesAway)
{
    // Here the lines stay on while the items change, so setting items has to redo them: 2 + 2 for
    // three rows, then 2 + 0 for one.
    grid->setLineShow(true);
    grid->setMenuItems(items(7));
    EXPECT_EQ(lineCount(), 4);
    grid->setMenuItems(items(3));
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(GridMenuTest, TapReportsTheItemIndex)
{
    grid->setMenuItems(items(7));
    QApplication::processEvents();
    // Cell 4 is the middle one of the grid, row 1 and column 1, so swapped or shifted indexes
    // would give another number.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(cell(4)));
    EXPECT_EQ(delegate.taps, std::vector<qint64>{4});
}

TEST_F(GridMenuTest, CellCentresIconAndTitleAndPlacesItsMarks)
{
    // One item for each layout: a detail without centring, a corner mark of style 1, and a dot of
    // style 0 with the detail counted in the centring. Three items in one row make cells of 125 ×
    // 300.
    QList<QXGridMenuItem> list = items(3);
    list[0].detailText = QStringLiteral("12条");
    list[1].showRedPoint = true;
    list[1].redPointStyle = 1;
    list[2].showRedPoint = true;
    list[2].detailText = QStringLiteral("新");
    list[2].isAligmentCenterY = true;
    grid->setColumnCount(3);
    grid->setMenuItems(list);
    grid->setLineShow(true);
    QApplication::processEvents();
    testing_support::renderToPng(*grid, QStringLiteral("Menus/QXGridMenuView"));

    GridMenuViewCell *plain = cell(0);
    const QRect icon = plain->logoView()->geometry();
    const QRect title = plain->titleLabel()->geometry();
    ASSERT_FALSE(icon.isEmpty());
    const int blockTop = icon.top();
    const int blockBottom = title.bottom() + 1;
    // The space above the icon equals the space below the title. One pixel of tolerance allows for
    // an odd remainder when halving.
    EXPECT_NEAR(blockTop, plain->height() - blockBottom, 1) << "without centring, the detail is left out";
    EXPECT_NEAR(plain->detailLabel()->geometry().top(), blockBottom, 1) << "the detail hangs below the block";
    // A gap of 5 between icon and title; the extra 1 turns QRect's last inner pixel into an edge.
    EXPECT_NEAR(title.top(), icon.bottom() + 1 + 5, 1);
    EXPECT_NEAR(title.center().x(), plain->width() / 2.0, 1);

    GridMenuViewCell *corner = cell(1);
    ASSERT_NE(corner->redPoint(), nullptr);
    // Flush with the cell's top-right corner: 125 - 20 puts it at x 105, whatever the icon's
    // place.
    EXPECT_EQ(corner->redPoint()->geometry(), QRect(125 - 20, 0, 20, 15));

    GridMenuViewCell *dot = cell(2);
    ASSERT_NE(dot->redPoint(), nullptr);
    const QRect dotIcon = dot->logoView()->geometry();
    const QRect mark = dot->redPoint()->geometry();
    // The 9-pixel dot ends 2 pixels beyond the icon's right edge and starts 5 below its top.
    EXPECT_NEAR(mark.x(), dotIcon.right() + 1 - 9 + 2, 1) << "at the icon's top-right";
    EXPECT_NEAR(mark.y(), dotIcon.top() + 9 - 4, 1);
    EXPECT_EQ(mark.size(), QSize(9, 9));
    const QRect detail = dot->detailLabel()->geometry();
    EXPECT_NEAR(detail.top(), dot->titleLabel()->geometry().bottom() + 1 + 2, 1);
    // With centring asked for, the block runs from the icon's top to the detail's bottom, so the
    // icon sits higher than it would without the detail.
    EXPECT_NEAR(dotIcon.top(), dot->height() - (detail.bottom() + 1), 1) << "centred with the detail line";

    // A cell may have no mark at all or keep a hidden one; both pass.
    EXPECT_TRUE(!cell(0)->redPoint() || cell(0)->redPoint()->isHidden()) << "no mark unless asked for";
}

TEST_F(GridMenuTest, MenuButtonSizesForImageOverTitle)
{
    MenuButton button(window.get());
    button.setTitleFont(TextSizing::systemFontOfSize(14));
    button.setPadding(5);
    button.setExtentSize(QSizeF(10, 4));
    button.setTitle(QStringLiteral("微"), KRButton::Normal);
    QImage wide(80, 40, QImage::Format_ARGB32_Premultiplied);
    wide.fill(QColor(54, 166, 108));
    button.setImage(wide, KRButton::Normal);

    const QSizeF size = button.sizeOfButton();
    // The width expected next holds only if the title is narrower than the 80-pixel image, so the
    // test stops here if a font breaks that.
    ASSERT_LT(button.titleSize().width(), 80);
    EXPECT_FLOAT_EQ(size.width(), 90) << "an image wider than the title sets the width";
    // Image 40, title height, padding 5 between them and 4 of extra extent.
    EXPECT_FLOAT_EQ(size.height(), float(40 + button.titleSize().height() + 5 + 4));

    button.setGeometry(0, 0, 100, 80);
    // The empty rectangle passed in has no effect: the answer follows from the button's own 100 ×
    // 80. The image is centred at (100 - 80) / 2 = 10.
    EXPECT_EQ(button.imageRectForContentRect(QRectF()), QRectF(10, 0, 80, 40));
    const QRectF title = button.titleRectForContentRect(QRectF());
    // The title starts below the image and the padding, 40 + 5, and takes what is left of the
    // height, 80 - 45 = 35.
    EXPECT_DOUBLE_EQ(title.y(), 45);
    EXPECT_DOUBLE_EQ(title.x(), (100 - button.titleSize().width()) / 2);
    EXPECT_DOUBLE_EQ(title.height(), 35);

    button.setTitle(QStringLiteral("导入轨迹文件从电脑"), KRButton::Normal);
    // Now the title is the wider part, so the width grows past 80 + 10.
    EXPECT_GT(button.sizeOfButton().width(), 90) << "a longer title widens it";
}
