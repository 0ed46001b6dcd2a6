/*
 * Drives a ScrollView with simulated drags in a 375 by 667 window and compares the resulting
 * offsets and delegate calls. The fixture builds a view with 2000 points of content and a journal
 * as its delegate; each test then adjusts content, paging or bouncing before it drags. When drag()
 * returns, any deceleration or spring back has run its course, so what happens at the moment of
 * release can only be observed from inside a delegate callback.
 */
#include "UiTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QPushButton>

using namespace platform;
using ui_testing::drag;

namespace {

class Journal : public ScrollViewDelegate
{
public:
    QStringList events;
    std::function<void(ScrollView *)> onEndDragging;
    // Overwritten on each scroll during a drag, so it tells the run loop's mode at the last
    // movement and not merely that tracking was seen once.
    bool trackingWhileMoving = false;
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView *sv) override
    {
        ++scrolls;
        if (sv->isDragging())
            trackingWhileMoving = RunLoop::main().isTracking();
    }
    void scrollViewWillBeginDragging(ScrollView *) override { events << QStringLiteral("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView *sv, bool decelerate) override
    {
        events << (decelerate ? QStringLiteral("didEndDragging:decelerate") : QStringLiteral("didEndDragging"));
        if (onEndDragging)
            onEndDragging(sv);
    }
    void scrollViewWillBeginDecelerating(ScrollView *) override { events << QStringLiteral("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView *) override { events << QStringLiteral("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView *) override { events << QStringLiteral("didEndScrollingAnimation"); }
};

class ScrollViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        scroll = new ScrollView(&window);
        scroll->setGeometry(window.rect());
        scroll->setContentSize(QSizeF(375, 2000));
        scroll->setDelegate(&journal);
        window.makeKeyAndVisible();
    }
    Window window;
    ScrollView *scroll = nullptr;
    Journal journal;
};

TEST_F(ScrollViewTest, DragFollowsTheFingerInTrackingModeAndHoldsDefaultModeWork)
{
    int fired = 0;
    // Due in the middle of the drag: a default-mode perform waits for the drag to end.
    Dispatch::after(1.5, [&] { ++fired; });
    auto *child = new QWidget;
    scroll->addSubviewInContent(child, QRectF(0, 300, 375, 40));

    // Eight steps of one second: 200 points in 8 s, or 25 points a second, is too slow to coast.
    // The finger moves up, so the offset grows by the same 200.
    drag(&window, {100, 500}, {100, 300}, 8, 1.0);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 200));
    EXPECT_TRUE(journal.trackingWhileMoving);
    EXPECT_FALSE(RunLoop::main().isTracking());
    EXPECT_EQ(journal.events, (QStringList{"willBeginDragging", "didEndDragging"})) << "a slow drag stops where it is";
    EXPECT_EQ(fired, 0);
    // Moves the clock by nothing: the work is already overdue and only needs a turn outside
    // tracking mode.
    Clock::advance(0);
    EXPECT_EQ(fired, 1) << "held work runs once the drag ends";
    // Children are content: their frame in the content stays, their place in the view moves.
    EXPECT_EQ(scroll->frameInContent(child), QRectF(0, 300, 375, 40));
    EXPECT_EQ(child->pos(), QPoint(0, 100));
}

TEST_F(ScrollViewTest, FlickDeceleratesAndStaysInsideTheContent)
{
    // 500 points in 5 steps of 0.01 s is 10000 points a second, enough to run on from offset 500
    // to the end at 1333.
    drag(&window, {100, 600}, {100, 100}, 5, 0.01);
    EXPECT_EQ(journal.events, (QStringList{"willBeginDragging", "didEndDragging:decelerate", "willBeginDecelerating",
                                           "didEndDecelerating"}));
    EXPECT_EQ(scroll->contentOffset(), scroll->maximumContentOffset());
    EXPECT_EQ(scroll->maximumContentOffset(), QPointF(0, 2000 - 667));
}

struct PullCase
{
    bool bounces;
    // Top inset applied inside the end-of-drag callback; 0 leaves the inset alone.
    double insetTopSetAtRelease;
    double offsetDuringPull;
    double offsetAfterRelease;
    const char *why;
};

TEST_F(ScrollViewTest, PullingPastTheTop)
{
    const PullCase cases[] = {
        {true, 0, -100, 0, "an overscroll springs back"},
        {false, 0, 0, 0, "without bounces the content never leaves its edge"},
        {true, 64, -100, -64, "an inset set at release holds the content open"},
    };
    for (const auto &c : cases) {
        // Each case starts at the top with no inset, because the last one leaves the content
        // resting at -64.
        scroll->setContentOffset({0, 0});
        scroll->setContentInset({});
        scroll->setBounces(c.bounces);
        // The pulled offset is read here because it is gone once drag() returns. An inset set at
        // this point still counts for the spring back, which then rests at -64 instead of 0.
        journal.onEndDragging = [&](ScrollView *sv) {
            EXPECT_DOUBLE_EQ(sv->contentOffset().y(), c.offsetDuringPull) << c.why;
            if (c.insetTopSetAtRelease > 0)
                sv->setContentInset(QMarginsF(0, c.insetTopSetAtRelease, 0, 0));
        };
        drag(&window, {100, 100}, {100, 200}, 5, 0.2);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), c.offsetAfterRelease) << c.why;
    }
}

TEST_F(ScrollViewTest, ShortContentDoesNotScrollUnlessAlwaysBouncing)
{
    // 300 points of content in a view 667 high leave nothing to scroll, so the first drag must not
    // even begin. That keeps the journal empty for the check on its first event below.
    scroll->setContentSize(QSizeF(375, 300));
    drag(&window, {100, 300}, {100, 200});
    EXPECT_TRUE(journal.events.isEmpty());
    scroll->setAlwaysBounceVertical(true);
    drag(&window, {100, 300}, {100, 400}, 4, 0.2);
    EXPECT_EQ(journal.events.first(), QStringLiteral("willBeginDragging"));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

struct PageCase
{
    double dragX;
    double seconds;
    // Page reached from where the previous case ended, so the order of the cases matters.
    int wantPage;
    const char *why;
};

TEST_F(ScrollViewTest, PagingSettlesOnAPage)
{
    scroll->setContentSize(QSizeF(375 * 3, 667));
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    // The pages run 0, 1, 1, 2, 2, 1. Half a page is 187.5 points: 200 slow points pass it and 100
    // do not, while 60 points in 0.05 s turn the page by speed alone.
    const PageCase cases[] = {
        {-200, 1.0, 1, "past half a page goes on"},
        {-100, 1.0, 1, "less than half springs back"},
        {-60, 0.05, 2, "a quick flick turns the page"},
        {-300, 1.0, 2, "never past the last page"},
        {300, 0.05, 1, "flicking back"},
    };
    for (const auto &c : cases) {
        journal.events.clear();
        drag(&window, {300, 300}, {300 + c.dragX, 300}, 4, c.seconds / 4);
        EXPECT_EQ(scroll->contentOffset(), QPointF(375.0 * c.wantPage, 0)) << c.why;
    }
    EXPECT_EQ(journal.events.last(), QStringLiteral("didEndDecelerating"));
}

TEST_F(ScrollViewTest, ADragStartingOnAButtonDoesNotClickIt)
{
    auto *button = new QPushButton(QStringLiteral("Go"));
    scroll->addSubviewInContent(button, QRectF(100, 100, 100, 44));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    drag(&window, {150, 120}, {150, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isDown());
    // The drag moved the content by 100 points; going back to the top puts the button under {150,
    // 120} again for the tap.
    scroll->setContentOffset({0, 0});
    ui_testing::tap(&window, {150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, NestedScrollViewsTakeTheDragOfTheirDirection)
{
    // The outer content is exactly as high as the view and the inner content exactly as wide, so
    // each view can scroll along one axis only. Both drags start over the inner view.
    scroll->setContentSize(QSizeF(375 * 2, 667));
    scroll->setPagingEnabled(true);
    auto *inner = new ScrollView;
    inner->setContentSize(QSizeF(375, 3000));
    scroll->addSubviewInContent(inner, QRectF(0, 0, 375, 667));

    drag(&window, {200, 500}, {200, 200}, 8, 1.0);
    EXPECT_EQ(inner->contentOffset(), QPointF(0, 300));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    drag(&window, {300, 300}, {50, 300}, 8, 0.1);
    EXPECT_EQ(scroll->contentOffset(), QPointF(375, 0));
    EXPECT_EQ(inner->contentOffset(), QPointF(0, 300));
}

TEST_F(ScrollViewTest, AnimatedOffsetAndScrollingToRects)
{
    scroll->setContentOffset({0, 500}, true);
    EXPECT_EQ(journal.events, QStringList{"didEndScrollingAnimation"});
    // The visible part is 500 to 1167, so the rectangle lies below it and its bottom, 1600, is
    // brought to the lower edge. The next rectangle lies above, so its top goes to the upper edge.
    scroll->scrollRectToVisible(QRectF(0, 1500, 100, 100), false);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 1600 - 667));
    scroll->scrollRectToVisible(QRectF(0, 100, 100, 100), false);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 100));
    scroll->scrollToTop(false);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

} // namespace
