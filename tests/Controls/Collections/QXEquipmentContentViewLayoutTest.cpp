// The left-packed flow layout: rows from the left inset, pages of two rows and their count.

#include "Controls/Collections/QXEquipmentContentViewLayout.h"
#include "Controls/Collections/QXTextCollectionViewCell.h"
#include "Platform/UI/Animation.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPointer>

#include <map>
#include <vector>

namespace {

using Layout = QXEquipmentContentViewLayout;

// Converts a run of flow frames in order, each against the one converted before it.
std::vector<QRectF> convertAll(const std::vector<QRectF> &flow, const Layout::Section &section, double width, bool horizontal)
{
    std::vector<QRectF> converted;
    // The empty rectangle stands for having no item before, so the first frame opens the first
    // row.
    QRectF previous;
    for (const QRectF &frame : flow) {
        // Passes on the converted frame, not the flow's: a position follows from where the item
        // before it ended up, so the order of conversion matters.
        previous = Layout::convertCellRect(frame, previous, section, width, horizontal);
        converted.push_back(previous);
    }
    return converted;
}

struct ConvertCase
{
    const char *name;
    bool horizontal;
    double width;
    Layout::Section section;
    std::vector<QRectF> flow;
    std::vector<QRectF> expected;
};

// Items of fixed sizes, section by section, each section with a header of `headerSize`.
class SizedItems : public platform::CollectionViewDataSource, public platform::CollectionViewDelegate
{
public:
    // The braces wrap the one list in an outer vector, so these sizes become section 0.
    explicit SizedItems(std::vector<QSizeF> sizes) : m_sections{std::move(sizes)} {}
    explicit SizedItems(std::vector<std::vector<QSizeF>> sections) : m_sections(std::move(sections)) {}
    int numberOfSectionsInCollectionView(platform::CollectionView *) override { return int(m_sections.size()); }
    int numberOfItemsInSection(platform::CollectionView *, int section) override
    {
        return int(m_sections[size_t(section)].size());
    }
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *view, const platform::IndexPath &path) override
    {
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), path);
    }
    QWidget *viewForSupplementaryElementOfKind(platform::CollectionView *, const QString &kind,
                                               const platform::IndexPath &path) override
    {
        if (kind != platform::UICollectionElementKindSectionHeader)
            return nullptr;
        auto *header = new QWidget;
        // The QPointer goes null once the header is deleted, and a newer header for the same
        // section replaces the entry.
        m_headers[path.section] = header;
        return header;
    }
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &path) override
    {
        return m_sections[size_t(path.section)][size_t(path.row)];
    }
    QSizeF referenceSizeForHeaderInSection(platform::CollectionView *, int) override { return headerSize; }

    std::vector<std::vector<QSizeF>> m_sections;
    QSizeF headerSize{0, 0};
    std::map<int, QPointer<QWidget>> m_headers;
};

} // namespace

TEST(QXEquipmentContentViewLayout, ElementsPackFromTheLeftInsetAndOntoPagesOfTwoRows)
{
    // The pitch is 100 + 10 from the left inset of 15: the items land at 15, 125 and 235, whatever
    // x the flow gave them.
    const Layout::Section inset15{10, QMarginsF(15, 5, 15, 5)};
    const Layout::Section pages{0, QMarginsF(10, 10, 10, 10)};
    // In the horizontal cases a page is 320 wide with insets of 10, so its room ends at 310. Two
    // items of 150 fill a row exactly, 10 + 150 + 150 = 310; the next goes down by its height to
    // 10 + 45 = 55, and the fifth to 320 + 10 = 330 on the second page. With a spacing of 5, the
    // second row of items 40 high starts at 10 + 40 + 5 = 55.
    const std::vector<ConvertCase> cases{
        {"one flow row, spread out by the flow, packs 10 apart", false, 375, inset15,
         {{15, 5, 100, 45}, {137, 5, 100, 45}, {260, 5, 100, 45}},
         {{15, 5, 100, 45}, {125, 5, 100, 45}, {235, 5, 100, 45}}},
        {"a y off by a fraction opens a row at the inset", false, 375, inset15,
         {{15, 5, 100, 45}, {140, 5.5, 100, 44}},
         {{15, 5, 100, 45}, {15, 5.5, 100, 44}}},
        {"a section header starts at the left inset", false, 375, inset15,
         {{0, 0, 375, 30}},
         {{15, 0, 375, 30}}},
        {"two rows a page, the fifth item opens page two", true, 320, pages,
         {{10, 10, 150, 45}, {10, 65, 150, 45}, {160, 10, 150, 45}, {160, 65, 150, 45}, {310, 10, 150, 45}},
         {{10, 10, 150, 45}, {160, 10, 150, 45}, {10, 55, 150, 45}, {160, 55, 150, 45}, {330, 10, 150, 45}}},
        {"an item exactly as wide as the room stays in its row", true, 320, pages,
         {{10, 10, 100, 45}, {10, 65, 200, 45}, {10, 120, 1, 45}},
         {{10, 10, 100, 45}, {110, 10, 200, 45}, {10, 55, 1, 45}}},
        {"the spacing also parts the two rows", true, 320, Layout::Section{5, QMarginsF(10, 10, 10, 10)},
         {{10, 10, 200, 40}, {10, 60, 200, 40}, {10, 110, 200, 40}},
         {{10, 10, 200, 40}, {10, 55, 200, 40}, {330, 10, 200, 40}}},
    };
    for (const ConvertCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convertAll(c.flow, c.section, c.width, c.horizontal), c.expected);
    }

    // The count comes from the right edge of a single frame, measured in pages and rounded up: 480
    // / 320 gives 2, and 320 / 320 stays at 1. An empty rectangle counts as no page.
    EXPECT_EQ(Layout::pageCount({330, 10, 150, 45}, 320), 2);
    EXPECT_EQ(Layout::pageCount({170, 55, 150, 45}, 320), 1) << "a right edge on the page's end stays on it";
    EXPECT_EQ(Layout::pageCount(QRectF(), 320), 0);
    // A content height of 100 stays under the view's 600 and becomes 600 + 1 = 601; 900 becomes
    // 900 + 44 = 944. The horizontal width comes from the page count, 2 * 320 = 640, not from the
    // flow's 480.
    EXPECT_EQ(Layout::collectionViewContentSize({375, 100}, {375, 600}, false, 0), QSizeF(375, 601))
        << "little content is still one point higher than the view";
    EXPECT_EQ(Layout::collectionViewContentSize({375, 900}, {375, 600}, false, 0), QSizeF(375, 944))
        << "more content leaves 44 points for the load-more control";
    EXPECT_EQ(Layout::collectionViewContentSize({480, 120}, {320, 120}, true, 2), QSizeF(640, 120));
}

class QXEquipmentContentViewTest : public PendariTest
{
protected:
    // One spacing serves both between lines and between items, so a test has a single gap to
    // reckon with.
    static platform::CollectionViewFlowLayout flow(bool horizontal, double spacing, const QMarginsF &inset)
    {
        platform::CollectionViewFlowLayout layout;
        layout.minimumLineSpacing = spacing;
        layout.minimumInteritemSpacing = spacing;
        layout.sectionInset = inset;
        layout.scrollDirection = horizontal ? platform::CollectionViewFlowLayout::ScrollDirection::Horizontal
                                            : platform::CollectionViewFlowLayout::ScrollDirection::Vertical;
        return layout;
    }

    // A laid-out view over `items`, with every page count it told.
    std::unique_ptr<QXEquipmentContentView> make(SizedItems &items, const platform::CollectionViewFlowLayout &layout,
                                                 const QSize &size)
    {
        auto view = std::make_unique<QXEquipmentContentView>(layout);
        view->registerClass(QStringLiteral("cell"), [] { return new platform::CollectionViewCell(QStringLiteral("cell")); });
        // Connected before the data source is set, so the count from the first pass is recorded
        // too. The view is also the context object, so the connection ends with it.
        QObject::connect(view.get(), &QXEquipmentContentView::pageCountChanged, view.get(),
                         [this](qint64 count) { m_told.push_back(count); });
        // The items are handed over by address; the tests declare them before the view so that
        // they outlive it.
        view->setDataSource(&items);
        view->setCollectionDelegate(&items);
        view->resize(size);
        // Showing the view and running the event loop brings about the first layout pass, so
        // callers can read frames at once.
        view->show();
        QApplication::processEvents();
        return view;
    }

    std::vector<qint64> m_told;
};

TEST_F(QXEquipmentContentViewTest, HorizontalPagesAreCountedAtEveryPass)
{
    SizedItems five(std::vector<QSizeF>(5, QSizeF(150, 45)));
    auto view = make(five, flow(true, 0, QMarginsF(10, 10, 10, 10)), QSize(320, 120));
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 2}), QRectF(10, 55, 150, 45));
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 4}), QRectF(330, 10, 150, 45));
    EXPECT_EQ(view->pageCount(), 2);
    EXPECT_EQ(view->contentSize().width(), 640);
    ASSERT_FALSE(m_told.empty());
    EXPECT_EQ(m_told.back(), 2);

    // A second pass starts afresh rather than after the last item of the first.
    m_told.clear();
    view->reloadData();
    QApplication::processEvents();
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 0}), QRectF(10, 10, 150, 45));
    EXPECT_EQ(view->pageCount(), 2);
    ASSERT_FALSE(m_told.empty()) << "observers hear of the count again, unchanged as it is";

    // With no item left there is no frame to count from: the count drops to 0 and the content to
    // no width, rather than keeping the old 2 and 640.
    five.m_sections.front().clear();
    view->reloadData();
    QApplication::processEvents();
    EXPECT_EQ(view->pageCount(), 0);
    EXPECT_EQ(view->contentSize().width(), 0);
}

TEST_F(QXEquipmentContentViewTest, EachPassStartsAfreshAlsoBehindAnEmptyFirstSection)
{
    // The first item is {1, 0}, so a fresh start cannot hang on meeting item {0, 0}: none exists
    // here, and the second pass would then go on after the last item of the first.
    SizedItems items(std::vector<std::vector<QSizeF>>{{}, std::vector<QSizeF>(5, QSizeF(150, 45))});
    auto view = make(items, flow(true, 0, QMarginsF(10, 10, 10, 10)), QSize(320, 120));
    EXPECT_EQ(view->frameForItemAtIndexPath({1, 0}), QRectF(10, 10, 150, 45));
    EXPECT_EQ(view->pageCount(), 2);

    // Fewer items: nothing of the longer pass before may count.
    items.m_sections[1].resize(1);
    view->reloadData();
    QApplication::processEvents();
    EXPECT_EQ(view->frameForItemAtIndexPath({1, 0}), QRectF(10, 10, 150, 45));
    EXPECT_EQ(view->pageCount(), 1);
    EXPECT_EQ(view->contentSize().width(), 320);
}

TEST_F(QXEquipmentContentViewTest, VerticalRowsWrapAndStartAtTheInset)
{
    SizedItems four(std::vector<QSizeF>{{100, 45}, {100, 45}, {100, 45}, {120, 45}});
    // The room ends at 360 - 15 = 345. The third item reaches 335, so the fourth, 120 wide, cannot
    // follow it and opens a row at 15 + 45 + 10 = 70.
    auto view = make(four, flow(false, 10, QMarginsF(15, 15, 15, 15)), QSize(360, 300));
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 1}).x(), 125);
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 2}).x(), 235);
    const QRectF wrapped = view->frameForItemAtIndexPath({0, 3});
    EXPECT_EQ(wrapped.x(), 15);
    EXPECT_EQ(wrapped.y(), 15 + 45 + 10);
    EXPECT_EQ(view->contentSize().height(), 301);
    EXPECT_TRUE(m_told.empty()) << "vertical scrolling has no pages";
}

TEST_F(QXEquipmentContentViewTest, VerticalSectionHeadersStartAtTheLeftInsetAndKeepTheirSize)
{
    SizedItems sections(std::vector<std::vector<QSizeF>>{{{100, 45}, {100, 45}}, {{100, 45}}});
    // The header is as wide as the view, so once moved to the inset of 15 it reaches beyond the
    // right edge to 375; its width is not cut.
    sections.headerSize = QSizeF(360, 30);
    auto view = make(sections, flow(false, 10, QMarginsF(15, 15, 15, 15)), QSize(360, 600));
    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(sections.m_headers[section]);
        const QRect header = sections.m_headers[section]->geometry();
        EXPECT_EQ(header.x(), 15);
        EXPECT_EQ(header.size(), QSize(360, 30)) << "the flow's size stays";
        EXPECT_EQ(view->frameForItemAtIndexPath({section, 0}).x(), 15) << "the first item after a header opens its row";
    }
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 1}).x(), 125);
    // The first section takes its header of 30, the inset of 15, one row of 45 and the inset of 15
    // again, so the second header starts at 105.
    EXPECT_EQ(sections.m_headers[1]->geometry().y(), 30 + 15 + 45 + 15);
}
