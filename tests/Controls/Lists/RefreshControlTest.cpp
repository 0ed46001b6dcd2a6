/*
 * Checks pull to refresh by moving a scroll view's offset by hand and calling the control's scroll
 * hooks in the order of a real drag: begin, scroll, end. Passing the threshold just arms the
 * control; letting go starts the refresh, opens the top inset and calls the delegate, and
 * finishing puts the inset back. The later tests cover the sun variant, whose icon follows the
 * pull, a table header with the same icon, and a search view that passes its drag events on to
 * both of its controls.
 */
#include "Controls/Lists/BaseSearchView.h"
#include "Controls/Lists/VBRefreshControl.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "support/TestUtilities.h"

namespace {

class Refreshes : public VBRefreshControlDelegate
{
public:
    int count = 0;
    void refreshControlDidTriggerRefresh(VBRefreshControl *) override { ++count; }
};

// Hands the control the address of its own refreshes member, so a Pull must stay where it was
// built while the control is in use.
class Pull
{
public:
    explicit Pull(QWidget *parent, bool sun)
    {
        scroll = new platform::ScrollView(parent);
        scroll->setGeometry(0, 0, 375, 600);
        scroll->setContentSize(QSizeF(375, 1200));
        scroll->show();
        const QRectF frame(0, 0, 375, 600);
        control = sun ? new VBSunRefreshControl(frame) : new VBRefreshControl(frame);
        // The control fills the 600 points directly above the content, so pulling down by 40
        // uncovers its lowest 40 points.
        scroll->addSubviewInContent(control, QRectF(0, -600, 375, 600));
        control->setDelegate(&refreshes);
    }
    void pull(double distance)
    {
        control->refreshControlWillBeginScroll(scroll);
        // Pulling down past the top is a negative offset: pull(64) scrolls to -64.
        scroll->setContentOffset(QPointF(0, -distance));
        control->refreshControlDidScroll(scroll);
    }
    platform::ScrollView *scroll;
    VBRefreshControl *control;
    Refreshes refreshes;
};

} // namespace

class RefreshControlTest : public ControlsTest
{
};

TEST_F(RefreshControlTest, PullingSixtyFourPointsAndLettingGoRefreshesOnce)
{
    Pull s(window.get(), false);
    s.pull(40);
    EXPECT_EQ(s.control->refreshState(), VBRefreshControl::Pulling);
    s.control->refreshControlDidEndDragging(s.scroll);
    EXPECT_EQ(s.refreshes.count, 0) << "not far enough";
    EXPECT_EQ(s.scroll->contentInset().top(), 0);

    // 64 is the threshold itself and already counts as far enough.
    s.pull(64);
    EXPECT_EQ(s.control->refreshState(), VBRefreshControl::ReleaseToRefresh);
    s.control->refreshControlDidEndDragging(s.scroll);
    EXPECT_EQ(s.control->refreshState(), VBRefreshControl::Refreshing);
    EXPECT_EQ(s.scroll->contentInset().top(), 64) << "kept open by 64 points";
    EXPECT_EQ(s.refreshes.count, 1);
    // This begins another drag while the inset is held at 64. The inset of 0 checked after
    // finishing shows that the opened value was not recorded as the one to return to.
    s.pull(10);
    EXPECT_EQ(s.control->refreshState(), VBRefreshControl::Refreshing) << "scrolling never changes the state now";

    s.control->refreshControlDidFinishedLoading(s.scroll);
    EXPECT_EQ(s.scroll->contentInset().top(), 0);
    EXPECT_EQ(s.control->refreshState(), VBRefreshControl::Resting);
    EXPECT_EQ(s.refreshes.count, 1);
}

TEST_F(RefreshControlTest, ProgramStartedRefreshOpensTheStrip)
{
    Pull s(window.get(), false);
    s.scroll->setContentInset(QMarginsF(0, 20, 0, 0));
    s.control->refreshControlDidStartLoading(s.scroll);
    // The strip's 64 points are added to the inset of 20, and the offset follows to -84 so that
    // the strip is in view.
    EXPECT_EQ(s.scroll->contentInset().top(), 84);
    EXPECT_EQ(s.scroll->contentOffset().y(), -84);
    EXPECT_EQ(s.refreshes.count, 1);
    s.control->refreshControlDidFinishedLoading(s.scroll);
    EXPECT_EQ(s.scroll->contentInset().top(), 20) << "back to the inset it had";

    Pull fresh(window.get(), false);
    fresh.scroll->setContentInset(QMarginsF(0, 30, 0, 0));
    // Without a drag or a start call there is no earlier inset to go back to; falling back to 0
    // would wipe out the 30.
    fresh.control->refreshControlDidFinishedLoading(fresh.scroll);
    EXPECT_EQ(fresh.scroll->contentInset().top(), 30) << "with no earlier drag: the inset of that moment";
}

TEST_F(RefreshControlTest, SunRisesWhilePullingAndSpinsWhileRefreshing)
{
    Pull s(window.get(), true);
    auto *sunControl = static_cast<VBSunRefreshControl *>(s.control);
    SunView *sun = sunControl->sunIcon();
    EXPECT_EQ(sun->y(), 600) << "built hidden just below the visible edge";
    s.pull(32);
    // 32 of 64 points is half a pull, so the icon rises 24.5 points from 600 to 575.5, which is
    // 576 as a whole number.
    EXPECT_EQ(sun->y(), 576) << "half a pull: half of 49 points up";
    EXPECT_NEAR(sun->scale(), 0.8, 1e-6);
    const int halfway = sun->y();
    s.pull(64);
    // Once the control is armed the scale still grows to 1 but the height stays put; the icon
    // reaches the full 49 points when the refresh starts.
    EXPECT_EQ(sun->y(), halfway) << "at full pull it keeps its last height";
    EXPECT_NEAR(sun->scale(), 1.0, 1e-6);
    testing_support::renderToPng(*s.scroll, QStringLiteral("controls_pull_to_refresh"));
    s.control->refreshControlDidEndDragging(s.scroll);
    EXPECT_TRUE(sun->isSpinning());
    EXPECT_EQ(sun->y(), 600 - 49);
    s.control->refreshControlDidFinishedLoading(s.scroll);
    EXPECT_FALSE(sun->isSpinning());
    EXPECT_EQ(sun->y(), 600 - sun->height()) << "back at rest: standing on the bottom edge";

    platform::ScrollView table(window.get());
    table.resize(375, 600);
    DragSunTableHeaderView_ot header(QRectF(0, 0, 375, 100));
    header.setExtraTopPadding(20);
    // The usual 64 points plus the extra padding of 20. The offset of -104 below is past that
    // distance, so the rise has reached its limit of 69.
    EXPECT_EQ(header.triggerDistance(), 84);
    table.setContentOffset(QPointF(0, -104));
    header.scrollViewDidScroll(&table);
    EXPECT_EQ(header.sunIcon()->y(), 100 - 69) << "rises by up to 69 points";
}

TEST_F(RefreshControlTest, SearchViewTellsTheHeaderFirst)
{
    BaseSearchView view(QRect(0, 0, 375, 600));
    view.setupRefrshControl();
    view.setupLoadMoreControl();
    EXPECT_EQ(view.tableView()->frameInContent(view.refreshControl()), QRectF(0, -600, 375, 600));
    EXPECT_EQ(view.tableView()->numberOfSections(), 0);
    // One drag event on the view must reach both controls, which the two flags show.
    view.scrollViewWillBeginDragging(view.tableView());
    EXPECT_TRUE(view.refreshControl()->beginScroll());
    EXPECT_TRUE(view.loadMoreControl()->beginScroll());
}
