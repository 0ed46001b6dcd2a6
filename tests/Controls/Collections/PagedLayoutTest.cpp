/*
 * Covers horizontal paging, both as arithmetic on item frames and as a working collection view,
 * and adds checks of a section header, a container of side-by-side pages and an activity dot. The
 * layout functions are static and are tried first with plain numbers; the collection view then has
 * to give frames by the same rule when fed by a numbered data source. The paging tests move the
 * content by offset or by simulated drags and read back where it stands.
 */
#include "Controls/Collections/AKPageView.h"
#include "Controls/Collections/BlockPageControl.h"
#include "Controls/Collections/HorizontalPageFlowLayout.h"
#include "Controls/Collections/PromptSectionView.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/ControlsTest.h"
#include "Controls/Style/Palette.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::IndexPath;

namespace {

class NumberedItems : public platform::CollectionViewDataSource
{
public:
    explicit NumberedItems(int count) : count(count) {}
    int numberOfItemsInSection(CollectionView *, int) override { return count; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &path) override
    {
        // The cell may have been used for another item, so colour, text and label geometry are all
        // set again.
        CollectionViewCell *cell = view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("item"), path);
        cell->setAutoFillBackground(true);
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, QColor::fromHsv((path.row * 35) % 360, 120, 230));
        cell->setPalette(palette);
        // A label made for an earlier use is taken up again; making a new one per call would stack
        // labels in a reused cell.
        auto *label = cell->findChild<QLabel *>();
        if (!label)
            label = new QLabel(cell->contentView());
        label->setText(QString::number(path.row + 1));
        label->setGeometry(QRect(QPoint(), cell->size()));
        label->setAlignment(Qt::AlignCenter);
        return cell;
    }
    int count;
};

} // namespace

class PagedLayoutTest : public ControlsTest
{
};

TEST_F(PagedLayoutTest, PlacesNineItemsPerPageLeftToRightTopToBottom)
{
    const QSizeF item(80, 60);
    struct Case {
        int item;
        QPointF origin;
        const char *why;
    };
    // The grid has three columns and three rows, with a margin and gaps of 10. Item 13 is place 4
    // on page 1, counted from 0, so column 1 and row 1: x is 375 + 10 + 90 = 475 and y is 10 + 70
    // = 80.
    const Case cases[] = {
        {0, {10, 10}, "first item inside the margin"},
        {1, {100, 10}, "next column: 80 + 10 further"},
        {2, {190, 10}, "third column"},
        {3, {10, 80}, "a new row: 60 + 10 lower"},
        {8, {190, 150}, "last of the first page"},
        {9, {375 + 10, 10}, "the tenth item starts the second page at the top left"},
        {13, {375 + 100, 80}, "pages repeat the grid"},
        {18, {750 + 10, 10}, "third page"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HorizontalPageFlowLayout::frameForItem(c.item, item, 375), QRectF(c.origin, item)) << c.why;

    // 476 / 375 is a little over 1 and becomes 2 pages, 750 wide. Exactly 375 stays at one page,
    // so a full page does not add an empty one.
    EXPECT_EQ(HorizontalPageFlowLayout::collectionViewContentSize({476, 230}, 375), QSizeF(750, 230))
        << "a part of a page counts as a whole page";
    EXPECT_EQ(HorizontalPageFlowLayout::collectionViewContentSize({375, 230}, 375), QSizeF(375, 230));
}

TEST_F(PagedLayoutTest, ACollectionViewPagesItsItemsAndTapsFindThem)
{
    // Declared before the view, which is given its address, and so destroyed after it.
    NumberedItems items(10);
    HorizontalPageCollectionView view(QSizeF(108, 60), window.get());
    view.registerClass(QStringLiteral("item"), [] { return new CollectionViewCell(QStringLiteral("item")); });
    view.setDataSource(&items);
    view.setGeometry(0, 100, 375, 230);
    view.show();
    view.reloadData();

    EXPECT_EQ(view.layout().scrollDirection, platform::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    EXPECT_TRUE(view.isPagingEnabled());
    EXPECT_EQ(view.contentSize(), QSizeF(750, 230)) << "ten items make two pages";
    EXPECT_EQ(view.frameForItemAtIndexPath({0, 9}), QRectF(385, 10, 108, 60));
    EXPECT_EQ(view.frameForItemAtIndexPath({0, 4}), QRectF(128, 80, 108, 60));
    EXPECT_EQ(view.indexPathsForVisibleItems().size(), 9) << "only the first page shows";
    EXPECT_EQ(view.indexPathForItemAtPoint({400, 20}), (IndexPath{0, 9}));
    EXPECT_FALSE(testing_support::renderToPng(view, QStringLiteral("Collections/HorizontalPageFlowLayout")).isEmpty());

    // Item 9 starts at 385 in the content; with the offset at 375 its cell stands at 10 in the
    // view.
    view.setContentOffset({375, 0});
    ASSERT_EQ(view.indexPathsForVisibleItems(), QList<IndexPath>{(IndexPath{0, 9})});
    EXPECT_EQ(view.cellForItemAtIndexPath({0, 9})->geometry(), QRect(10, 10, 108, 60));
}

TEST_F(PagedLayoutTest, SectionHeaderShowsAWhiteBandUnderAGapAndAHairlineAtItsFoot)
{
    PromptSectionView header(QStringLiteral("prompt"), window.get());
    header.setGeometry(0, 0, 375, 50);
    header.setPrompt(QStringLiteral("我的足迹"));
    header.show();
    EXPECT_EQ(header.prompt(), QStringLiteral("我的足迹"));
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("我的足迹"));
    EXPECT_EQ(header.backgroundView()->geometry(), QRect(0, 15, 375, 35));
    EXPECT_EQ(header.titleLabel()->geometry(), QRect(15, 15, 360, 35));
    // The line is 0.6 high and ends at the header's foot, so it starts at 50 - 0.6 = 49.4. Widget
    // geometry has whole numbers only, which is why lineView() starts at 49.
    EXPECT_NEAR(header.lineFrame().y(), 49.4, 1e-5);
    EXPECT_NEAR(header.lineFrame().height(), 0.6, 1e-9);
    EXPECT_EQ(header.lineView()->geometry().y(), 49);
    EXPECT_EQ(header.lineView()->palette().color(QPalette::Window), Palette::color(PaletteRole::SeparatorCool));
    EXPECT_EQ(header.backgroundView()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(testing_support::renderToPng(header, QStringLiteral("Collections/PromptSectionView")).isEmpty());
}

TEST_F(PagedLayoutTest, PageViewReplacesItsPagesAndLaysThemSideBySide)
{
    AKPageView pages(window.get());
    pages.setGeometry(0, 0, 300, 200);
    pages.show();
    EXPECT_TRUE(pages.isPagingEnabled());
    EXPECT_FALSE(pages.bounces());
    QPointer<QWidget> old = new QWidget;
    pages.setPageViews({old});
    ASSERT_EQ(old->parentWidget(), &pages);

    auto *first = new QWidget;
    auto *second = new QWidget;
    pages.setPageViews({first, second});
    // The test accepts both ways of dropping a page: deleted, which clears the QPointer, or merely
    // taken out of the parent.
    EXPECT_TRUE(!old || old->parentWidget() != &pages) << "the old page left the view";
    EXPECT_EQ(pages.pageViews(), (QList<QWidget *>{first, second}));
    EXPECT_EQ(pages.contentSize(), QSizeF(600, 200));
    EXPECT_EQ(pages.frameInContent(second), QRectF(300, 0, 300, 200));
    pages.resize(320, 180);
    EXPECT_EQ(pages.frameInContent(second), QRectF(320, 0, 320, 180));
}

TEST_F(PagedLayoutTest, ATouchOnAPageControlStaysWithTheControl)
{
    AKPageView pages(window.get());
    pages.setGeometry(0, 0, 300, 200);
    auto *first = new QWidget;
    auto *button = new QPushButton(QStringLiteral("Go"), first);
    button->setGeometry(20, 20, 120, 60);
    pages.setPageViews({first, new QWidget});
    pages.show();
    QSignalSpy clicks(button, &QPushButton::clicked);

    // Both drags go left, but only the second starts outside the button, which covers 20 to 140
    // across and 20 to 80 down. The first stays within it from start to end.
    ui_testing::drag(window.get(), pages.mapTo(window.get(), QPointF(60, 50)), pages.mapTo(window.get(), QPointF(40, 55)));
    EXPECT_DOUBLE_EQ(pages.contentOffset().x(), 0) << "a drag from the button does not scroll";

    ui_testing::drag(window.get(), pages.mapTo(window.get(), QPointF(250, 150)), pages.mapTo(window.get(), QPointF(50, 150)));
    advance(1);
    EXPECT_DOUBLE_EQ(pages.contentOffset().x(), 300) << "a drag from the page background turns the page";
}

TEST_F(PagedLayoutTest, BlockDotIsGreenOnlyWhileActive)
{
    BlockPageControl dot;
    EXPECT_EQ(dot.backgroundColor(), QColor(Qt::lightGray));
    dot.changeActivityState(true);
    EXPECT_EQ(dot.backgroundColor(), Palette::color(PaletteRole::Brand));
    // Going back to grey shows that the colour follows the state in both directions and is not
    // kept from the first activation.
    dot.changeActivityState(false);
    EXPECT_EQ(dot.backgroundColor(), QColor(Qt::lightGray));
}
