/*
 * Exercises the basic controls and the collection view inside a real window, with taps sent to the
 * window as a user's would be. Most tests connect a list to a control's change signal, mix calls
 * from code with taps, and compare the list, which shows that only the user's changes are
 * reported. The others check state that can be computed by hand: colours, drawn pixels, the
 * spinner's phase under the test clock, and item frames of the flow layout.
 */
#include "UiTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Stepper.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/Window.h"
#include "support/TestUtilities.h"

#include <QImage>

using namespace platform;
using ui_testing::tap;

namespace {

class ControlsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.makeKeyAndVisible();
    }
    // Taps are sent to the window, so a point inside a control has to be turned into window
    // coordinates first.
    QPointF at(QWidget *widget, QPointF local) { return widget->mapTo(&window, local); }
    Window window;
};

TEST_F(ControlsTest, SwitchFlipsOnTapButNotFromCode)
{
    auto *control = new Switch(&window);
    control->move(10, 10);
    control->show();
    QList<bool> changes;
    QObject::connect(control, &Switch::valueChanged, [&](bool on) { changes << on; });
    // The switch is turned on from code, so the tap that follows turns it off; the list then holds
    // one false and nothing for this call.
    control->setOn(true);
    EXPECT_TRUE(changes.isEmpty());
    tap(&window, at(control, {25, 15}));
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(changes, QList<bool>{false});
    control->setEnabled(false);
    tap(&window, at(control, {25, 15}));
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(ControlsTest, SegmentedControlReportsOnlyUserChanges)
{
    auto *control = new SegmentedControl({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, &window);
    control->setGeometry(0, 100, 300, 29);
    control->show();
    QList<int> changes;
    QObject::connect(control, &SegmentedControl::valueChanged, [&](int i) { changes << i; });
    // Four attempts at a change should leave one event: this call comes from code, the first tap
    // picks segment 2, the second finds it already chosen, and the last meets a disabled segment.
    control->setSelectedSegmentIndex(0);
    tap(&window, at(control, control->segmentRect(2).center()));
    tap(&window, at(control, control->segmentRect(2).center()));
    control->setEnabled(false, 1);
    tap(&window, at(control, control->segmentRect(1).center()));
    EXPECT_EQ(changes, QList<int>{2}) << "no event for code, the same segment or a disabled one";
    // Segment 2 was chosen; with segment 0 gone the same segment sits at index 1.
    control->removeSegmentAtIndex(0);
    EXPECT_EQ(control->selectedSegmentIndex(), 1) << "the selection follows its segment";
    // Two segments are left, so 7 is out of range and clears the selection instead of being
    // clamped to the last one.
    control->setSelectedSegmentIndex(7);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::kNoSegment);
}

// Pixels of image inside rect within a small distance of colour.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &colour)
{
    int count = 0;
    // QRect's right() and bottom() are the last pixels inside the rectangle, hence the inclusive
    // bounds.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The distance is the sum of the three channel differences; alpha plays no part. White
            // and the bar's green are 212 + 101 + 167 = 480 apart, so with a limit of 40 no pixel
            // can count for both, and a half-blended edge pixel counts for neither.
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// On the green bar of the application's look the control is white: white titles on the bar, the
// chosen segment filled white with its title in the bar's green. Off a bar it keeps its own tint.
TEST_F(ControlsTest, SegmentedControlOnTheBarIsReadable)
{
    const QColor barGreen(43, 154, 88);
    NavigationBar bar;
    NavigationItem item;
    // Made without a parent: handing the item to the bar is what puts the control on it, and the
    // colours checked below depend on that parent.
    auto *control = new SegmentedControl({QStringLiteral("本地"), QStringLiteral("云端"), QStringLiteral("专辑")});
    control->resize(225, 29);
    control->setSelectedSegmentIndex(0);
    item.setTitleView(control);
    bar.setItem(&item, {});
    bar.show();
    ASSERT_EQ(bar.barTintColor(), barGreen) << "the fixture gives the application's look";
    ASSERT_EQ(control->parentWidget(), &bar);

    EXPECT_EQ(control->tintColor(), QColor(Qt::white));
    EXPECT_EQ(control->titleColorForSegment(0), barGreen) << "the chosen title shows the bar through the fill";
    EXPECT_EQ(control->titleColorForSegment(1), QColor(Qt::white));
    control->setEnabled(false, 2);
    EXPECT_EQ(control->titleColorForSegment(2), QColor(255, 255, 255, 100));

    // What is drawn: green title pixels inside the white chosen segment, white ones on the bar.
    const QImage image = control->grab().toImage();
    // Four pixels are cut from each side so that the segment's edges do not enter the counts.
    const QRect chosen = control->segmentRect(0).adjusted(4, 4, -4, -4);
    const QRect other = control->segmentRect(1).adjusted(4, 4, -4, -4);
    EXPECT_GT(pixelsNear(image, chosen, Qt::white), chosen.width() * chosen.height() / 2) << "the fill";
    EXPECT_GT(pixelsNear(image, chosen, barGreen), 10) << "the chosen title";
    EXPECT_GT(pixelsNear(image, other, Qt::white), 10) << "the other titles";
    testing_support::renderToPng(bar, QStringLiteral("Platform/SegmentedControl-onBar"));

    // A tint of its own wins; the chosen title still takes the bar's colour.
    control->setTintColor(QColor(54, 166, 108));
    EXPECT_EQ(control->tintColor(), QColor(54, 166, 108));
    EXPECT_EQ(control->titleColorForSegment(0), barGreen);

    // Off a bar: the default tint, a white title on the chosen segment.
    SegmentedControl plain({QStringLiteral("A"), QStringLiteral("B")}, &window);
    plain.setSelectedSegmentIndex(1);
    EXPECT_EQ(plain.tintColor(), QColor(0, 122, 255));
    EXPECT_EQ(plain.titleColorForSegment(1), QColor(Qt::white));
    EXPECT_EQ(plain.titleColorForSegment(0), QColor(0, 122, 255));
    // An index past the last segment yields an invalid colour rather than a default one.
    EXPECT_FALSE(plain.titleColorForSegment(5).isValid());
}

TEST_F(ControlsTest, PageControlStepsTowardsTheTap)
{
    auto *control = new PageControl(&window);
    control->setGeometry(0, 200, 375, 37);
    control->setNumberOfPages(3);
    control->show();
    QList<int> pages;
    QObject::connect(control, &PageControl::valueChanged, [&](int p) { pages << p; });
    // Where the tap falls gives only the direction, not the page: from page 0 the taps at the
    // right edge lead to 1 and 2, the third finds no further page and reports nothing, and the tap
    // at the left edge goes back to 1.
    tap(&window, at(control, {370, 18}));
    tap(&window, at(control, {370, 18}));
    tap(&window, at(control, {370, 18}));
    tap(&window, at(control, {5, 18}));
    EXPECT_EQ(pages, (QList<int>{1, 2, 1}));
    // The current page was 1, which no longer exists with a single page, so it falls back to 0.
    control->setNumberOfPages(1);
    EXPECT_EQ(control->currentPage(), 0);
    control->setHidesForSinglePage(true);
    EXPECT_TRUE(control->isHidden());
}

TEST_F(ControlsTest, StepperClampsOrWraps)
{
    Stepper stepper;
    stepper.setMinimumValue(0);
    stepper.setMaximumValue(3);
    stepper.setStepValue(2);
    // A negative step is ignored and 2 stays in force: the value goes from 0 to 2, then to 3
    // because 4 is beyond the maximum.
    stepper.setStepValue(-1);
    QList<double> values;
    QObject::connect(&stepper, &Stepper::valueChanged, [&](double v) { values << v; });
    stepper.increment();
    stepper.increment();
    stepper.increment();
    EXPECT_EQ(values, (QList<double>{2, 3})) << "clamped at the maximum, no event when nothing changes";
    stepper.setWraps(true);
    // With wrapping, a step past one end lands on the other end itself, with no remainder carried
    // over: 3 + 2 gives 0, and 0 - 2 gives 3.
    stepper.increment();
    EXPECT_EQ(stepper.value(), 0);
    stepper.decrement();
    EXPECT_EQ(stepper.value(), 3);
}

TEST_F(ControlsTest, ActivityIndicatorTurnsWithTheClockAndHidesWhenStopped)
{
    auto *spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, &window);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isVisible());
    Clock::advance(0.25);
    EXPECT_EQ(spinner->phase(), 3);
    spinner->stopAnimating();
    Clock::advance(1);
    EXPECT_EQ(spinner->phase(), 3);
    EXPECT_TRUE(spinner->isHidden());
}

// Data source and delegate in one: items holds the item count of each section, and selected
// collects the paths of tapped items in order.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    QList<int> items{7};
    int made = 0;
    QList<IndexPath> selected;
    int numberOfSectionsInCollectionView(CollectionView *) override { return int(items.size()); }
    int numberOfItemsInSection(CollectionView *, int s) override { return items.value(s); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &path) override
    {
        // The identifier must match the one the test registers its cell maker under.
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), path);
    }
    void didSelectItemAtIndexPath(CollectionView *, const IndexPath &path) override { selected << path; }
};

struct FrameCase
{
    IndexPath path;
    QRectF want;
    const char *why;
};

TEST_F(ControlsTest, FlowLayoutFillsLinesAndWraps)
{
    CollectionViewFlowLayout layout;
    layout.itemSize = {100, 80};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = {20, 10, 20, 10};
    layout.headerReferenceSize = {0, 30};
    Grid grid;
    grid.items = {7, 1};
    auto *view = new CollectionView(layout, &window);
    view->setGeometry(0, 0, 375, 667);
    int made = 0;
    // Registered before the data source is set, so that the maker is known when the view first
    // asks for a cell.
    view->registerClass(QStringLiteral("cell"), [&] {
        ++made;
        return new CollectionViewCell(QStringLiteral("cell"));
    });
    view->setDataSource(&grid);
    view->setCollectionDelegate(&grid);
    view->show();
    // A line has 375 - 20 - 20 = 335 points; three items need 320 and a fourth would need 430. The
    // 15 points left over are not spread between the items. Lines start 80 + 5 = 85 apart, at 40,
    // 125 and 210.
    const FrameCase cases[] = {
        {{0, 0}, QRectF(20, 40, 100, 80), "after the header and the top inset"},
        {{0, 2}, QRectF(240, 40, 100, 80), "three fit in 335 points"},
        {{0, 3}, QRectF(20, 125, 100, 80), "the fourth wraps, one line spacing down"},
        {{0, 6}, QRectF(20, 210, 100, 80), "third line"},
        {{1, 0}, QRectF(20, 210 + 80 + 10 + 30 + 10, 100, 80), "next section: bottom inset, header, top inset"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(view->frameForItemAtIndexPath(c.path), c.want) << c.why;
    EXPECT_EQ(view->contentSize().height(), 340 + 80 + 10);
    // The content is 430 points high in a view of 667, so all 7 + 1 items are on screen and each
    // needs a cell of its own.
    EXPECT_EQ(made, 8);

    // The view sits at the window's origin and has not scrolled, so a frame in content coordinates
    // can serve as a window point.
    tap(&window, view->frameForItemAtIndexPath({0, 4}).center());
    EXPECT_EQ(grid.selected, QList<IndexPath>{(IndexPath{0, 4})});
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 4})->isSelected());

    // Scrolling sideways swaps the roles of the spacings: items stack downwards with the interitem
    // spacing, so the second starts at 10 + 80 + 10 = 100, and columns follow at the line spacing,
    // 20 + 100 + 5 = 125.
    CollectionViewFlowLayout across = layout;
    across.scrollDirection = CollectionViewFlowLayout::ScrollDirection::Horizontal;
    across.headerReferenceSize = {};
    view->setGeometry(0, 0, 375, 200);
    view->setLayout(across);
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 1}), QRectF(20, 100, 100, 80)) << "two items fill a column of 180 points";
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 2}), QRectF(125, 10, 100, 80)) << "the next column, one line spacing on";
}

} // namespace
