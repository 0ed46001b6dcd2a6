/*
 * Drives a pull-to-refresh control by hand, the way its owner would: the fixture puts a scroll
 * view and the control on one host widget, moves the list's content offset, and forwards the
 * begin, scroll and release events. The control answers through its delegate, which records the
 * calls as strings, so a test can compare the whole sequence and not just the last call. Begin has
 * to come before the scroll events, or the control ignores them. A pull of 64 points past the top
 * counts as full, and progress is the share of that distance.
 */
#include "Controls/Style/ControlsTest.h"

#include "Controls/Refresh/CircleRefreshControl.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ScrollView.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QImage>

#include <vector>

namespace {

struct RecordingDelegate : CircleRefreshControlDelegate
{
    // Call order matters here: a missing, repeated or swapped call makes the comparison with the
    // expected list fail.
    std::vector<std::string> calls;
    void circleRefreshControlWillTriggerRefresh(CircleRefreshControl *) override { calls.push_back("will"); }
    void circleRefreshControlDidTriggerRefresh(CircleRefreshControl *) override { calls.push_back("did"); }
    void circleRefreshControlEndTriggerRefresh(CircleRefreshControl *) override { calls.push_back("end"); }
};

using Calls = std::vector<std::string>;

} // namespace

class CircleRefreshControlTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the host below takes the fixture's window as its
        // parent.
        ControlsTest::SetUp();
        host = new QWidget(window.get());
        host->setGeometry(0, 0, 375, 667);
        platform::setBackgroundColor(host, QColor(54, 166, 108));
        list = new platform::ScrollView(host);
        list->setGeometry(0, 64, 375, 603);
        list->setContentSize(QSizeF(375, 2000));
        // The control is a sibling of the list under the host, not a child of it, so it hears
        // about scrolling only through the calls in pull(). The 20 point width is used again when
        // the half circle test samples pixels.
        control = new CircleRefreshControl(QRectF(177, 30, 20, 20), host);
        control->setProgressTintColor(Qt::white);
        control->setDelegate(&delegate);
        host->show();
        QApplication::processEvents();
    }

    // The owner's forwarding of one drag that moves the list to each offset in turn.
    void pull(std::initializer_list<double> offsets, bool release = true)
    {
        // Opens the drag. Without this call the offsets below would change neither the progress
        // nor the recorded calls.
        control->circleRefreshControlBeginScroll(list);
        for (double y : offsets) {
            list->setContentOffset(QPointF(0, y));
            control->circleRefreshControlDidScroll(list);
        }
        // Passing false leaves the drag open, so a test can look at the progress before letting
        // go.
        if (release)
            control->circleRefreshControlDidEndDragging(list);
    }

    RecordingDelegate delegate;
    QWidget *host = nullptr;
    platform::ScrollView *list = nullptr;
    CircleRefreshControl *control = nullptr;
};

TEST_F(CircleRefreshControlTest, HalfPullDrawsHalfCircleFromTopAndReleaseEndsWithoutRefreshing)
{
    // 32 of the 64 points gives 0.5. The will call comes during the pull, before any release.
    pull({-10, -32}, false);
    EXPECT_FLOAT_EQ(control->progress(), 0.5f);
    EXPECT_DOUBLE_EQ(control->strokeEnd(), 0.5);
    EXPECT_EQ(delegate.calls, (Calls{"will"}));

    // Drawn clockwise from the top: the right half is white, the left half is not.
    const QImage image = control->grab().toImage();
    auto whiteAt = [&](int x, int y) { return qGray(image.pixel(x, y)) > 200 && qAlpha(image.pixel(x, y)) > 128; };
    // The grabbed image may have more pixels than the control has points, so sample positions are
    // scaled. At scale 2 the image is 40 wide and the right-hand sample is at x 37, y 20.
    const double scale = image.width() / 20.0;
    EXPECT_TRUE(whiteAt(int(19 * scale - 1), int(10 * scale))) << "three o'clock";
    EXPECT_FALSE(whiteAt(int(1 * scale), int(10 * scale))) << "nine o'clock";
    testing_support::renderToPng(*host, QStringLiteral("Refresh/CircleRefreshControl-half"));

    // Letting go short of a full pull reports end without did, and the circle goes back to zero.
    control->circleRefreshControlDidEndDragging(list);
    EXPECT_EQ(delegate.calls, (Calls{"will", "end"}));
    EXPECT_FALSE(control->isLoading());
    EXPECT_FLOAT_EQ(control->progress(), 0);
}

TEST_F(CircleRefreshControlTest, FullPullStartsOneRefreshUntilTheOwnerFinishes)
{
    // The last offset lies beyond 64 points, so this also checks that progress stops at 1.
    pull({-20, -40, -64, -90}, false);
    EXPECT_FLOAT_EQ(control->progress(), 1);
    // The release, not reaching the full distance, starts the refresh. The end call is held back
    // until finishedLoading().
    control->circleRefreshControlDidEndDragging(list);
    EXPECT_EQ(delegate.calls, (Calls{"will", "did"}));
    EXPECT_TRUE(control->isLoading());
    EXPECT_TRUE(control->indicatorView()->isAnimating());
    EXPECT_TRUE(control->isCircleHidden());
    testing_support::renderToPng(*host, QStringLiteral("Refresh/CircleRefreshControl-refreshing"));

    // While refreshing, further drags are ignored.
    pull({-30, -80});
    // That pull was a complete drag with begin and release, yet it added nothing to the list.
    EXPECT_EQ(delegate.calls, (Calls{"will", "did"}));

    control->finishedLoading();
    EXPECT_EQ(delegate.calls, (Calls{"will", "did", "end"}));
    EXPECT_FALSE(control->isLoading());
    EXPECT_FALSE(control->indicatorView()->isAnimating());
    EXPECT_FALSE(control->isCircleHidden());
}

TEST_F(CircleRefreshControlTest, WillTriggerIsCalledOncePerPull)
{
    // Six offsets give a single will call. They stop at 50 of 64 points, so the release below
    // reports end, and the next drag may report will again.
    pull({-5, -10, -20, -30, -40, -50}, false);
    EXPECT_EQ(delegate.calls, (Calls{"will"}));
    control->circleRefreshControlDidEndDragging(list);
    pull({-5, -10}, false);
    EXPECT_EQ(delegate.calls, (Calls{"will", "end", "will"}));
}

TEST_F(CircleRefreshControlTest, SameProgressDrawsNothingNew)
{
    control->setProgress(0.25f);
    // The counter is compared with this reading rather than a fixed number, so drawing done during
    // set-up does not matter.
    const int drawn = control->pathUpdates();
    control->setProgress(0.25f);
    EXPECT_EQ(control->pathUpdates(), drawn);
    control->setProgress(0.3f);
    EXPECT_EQ(control->pathUpdates(), drawn + 1);
}

TEST_F(CircleRefreshControlTest, ZeroMaxHeightIgnoresScrolling)
{
    control->setMaxHeight(0);
    pull({-20, -80}, false);
    EXPECT_FLOAT_EQ(control->progress(), 0);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(CircleRefreshControlTest, DragThatFirstMovesUpEndsOnceAndIsNotFollowed)
{
    // The first offset of 20 scrolls the list away from its top, which ends the tracking at once.
    // The later -64 would be a full pull in a fresh drag, but here it leaves progress at 0.
    pull({20, 10, -20, -64}, false);
    EXPECT_EQ(delegate.calls, (Calls{"end"}));
    EXPECT_FLOAT_EQ(control->progress(), 0);
    EXPECT_FALSE(control->beginScroll());

    // The next drag from the top is followed again.
    pull({-32}, false);
    EXPECT_EQ(delegate.calls, (Calls{"end", "will"}));
}

TEST_F(CircleRefreshControlTest, ScrollEventsWithoutDragStartAreIgnored)
{
    list->setContentOffset(QPointF(0, -40));
    control->circleRefreshControlDidScroll(list);
    EXPECT_FLOAT_EQ(control->progress(), 0);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(CircleRefreshControlTest, ContentInsetCountsAsTheTop)
{
    list->setContentInset(QMarginsF(0, 40, 0, 0));
    // With an inset of 40 the list rests at -40, so -72 is a pull of 32 points, again half of 64.
    pull({-50, -72}, false);
    EXPECT_FLOAT_EQ(control->progress(), 0.5f);
    EXPECT_EQ(delegate.calls, (Calls{"will"}));
}
