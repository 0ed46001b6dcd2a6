/*
 * Tests the two kinds of guide: the paged introduction shown once per application version, and the
 * coach marks placed beside a widget. Both run in a real window with a root view controller, and
 * taps and drags go through that window as a user's would. Whether the introduction appears
 * depends on the application version compared with the one in SettingManager, so the fixture sets
 * a version before each test and clears it afterwards.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/GuideMainView.h"
#include "AppShell/Screens/Guide/UserGuideView.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QPushButton>

using ui_testing::centreInWindow;
using ui_testing::tap;

class GuideViewsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The introduction attaches itself to the root controller's view, so the window needs one
        // before a guide is asked for.
        window.setRootViewController(new platform::ViewController);
        window.makeKeyAndVisible();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
    }

    void TearDown() override
    {
        // The version belongs to the whole process and would otherwise carry over into later
        // tests.
        QCoreApplication::setApplicationVersion(QString());
        UiTest::TearDown();
    }

    platform::Window window;
};

TEST_F(GuideViewsTest, PicturesFollowTheScreenGeneration)
{
    // Heights 480 and 568 have picture sets of their own, 667 and 736 share one, and 812 gets set
    // 4 again.
    struct Case { int height; int generation; };
    for (const Case &c : {Case{480, 4}, Case{568, 5}, Case{667, 6}, Case{736, 6}, Case{812, 4}})
        EXPECT_EQ(UserGuideView::generationForScreenHeight(c.height), c.generation) << c.height;
    // The path is made of the set and the page: at the window's first height page 1 is "page6-1",
    // and after the resize to 812 page 4 is "page4-4".
    EXPECT_EQ(UserGuideView::imagePathAtPageIndex(1), QStringLiteral(":/UserGuide.bundle/page6-1.jpg"));
    window.resize(375, 812);
    EXPECT_EQ(UserGuideView::imagePathAtPageIndex(4), QStringLiteral(":/UserGuide.bundle/page4-4.jpg"));
}

TEST_F(GuideViewsTest, GuideShowsOncePerVersionAndSkipStartsTheApplication)
{
    int finished = 0;
    // A returned guide means the completion waits for its end; a null result means the completion
    // has already run.
    UserGuideView *guide = UserGuideView::checkIfShowGuideViewWithCompletionBlock([&] { ++finished; });
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(SettingManager::defaultManager().version(), QStringLiteral("3.0")) << "stored before the guide ends";
    EXPECT_EQ(guide->parentWidget(), window.rootViewController()->view());
    EXPECT_EQ(guide->geometry(), window.rect());
    EXPECT_EQ(finished, 0);
    // The start button sits on the fourth page of the scrolled content: x is 3 * 375 + 90 = 1215,
    // y is 627 * 0.9 = 564.3 cut to 564, and the width is 195.
    EXPECT_EQ(guide->startBtn()->geometry(), QRect(3 * 375 + 90, int((667 - 40) * 0.9), 375 - 180, 40));
    EXPECT_EQ(guide->skipBtn()->geometry(), QRect(375 - 80, 25, 60, 20));

    // Dismissal may hide the guide or delete it, and the guarded pointer allows for both.
    QPointer<UserGuideView> shown(guide);
    tap(&window, centreInWindow(guide->skipBtn()));
    EXPECT_EQ(finished, 1) << "skipping on the first page goes on at once";
    EXPECT_TRUE(!shown || !shown->isVisible());

    EXPECT_EQ(UserGuideView::checkIfShowGuideViewWithCompletionBlock([&] { ++finished; }), nullptr)
        << "the same version again";
    EXPECT_EQ(finished, 2) << "the completion runs at once";

    QCoreApplication::setApplicationVersion(QStringLiteral("3.1"));
    EXPECT_NE(UserGuideView::checkIfShowGuideViewWithCompletionBlock({}), nullptr) << "a new version shows it again";
}

TEST_F(GuideViewsTest, PagingMovesTheDotsAndPullingPastTheLastPageEndsTheGuide)
{
    int finished = 0;
    UserGuideView *guide = UserGuideView::checkIfShowGuideViewWithCompletionBlock([&] { ++finished; });
    ASSERT_NE(guide, nullptr);
    guide->pageControl()->setCurrentPage(2);
    guide->showPanelAtPageControl();
    // Page 2 counts from zero, so its offset is 2 * 375 = 750.
    EXPECT_EQ(guide->scroller()->contentOffset(), QPointF(750, 0));

    guide->scroller()->setContentOffset(QPointF(3 * 375, 0));
    guide->scrollViewDidEndDecelerating(guide->scroller());
    EXPECT_EQ(guide->pageControl()->currentPage(), 3);
    // The drag's end is reported with the content exactly on the last page at 1125, which is not
    // yet a pull beyond it.
    guide->scrollViewDidEndDragging(guide->scroller(), false);
    EXPECT_EQ(finished, 0) << "resting on the last page";

    // The finger moves 240 to the left, which pulls the content past its end.
    ui_testing::drag(&window, {300, 300}, {60, 300});
    EXPECT_EQ(finished, 1) << "the pull past the last page dismisses";
}

TEST_F(GuideViewsTest, CoachMarksSitNextToTheirTargetsAndCloseOnATap)
{
    auto *target = new QWidget(window.rootViewController()->view());
    target->setGeometry(100, 100, 50, 30);
    target->show();

    auto *overlay = new GuideMainView;
    auto *above = new QWidget;
    overlay->addShowViewWithButtomView(above, QSize(80, 60), target);
    // The target's centre is at x = 125, so a view 80 wide starts at 85; its height of 60 above
    // the top edge at 100 puts y at 40.
    EXPECT_EQ(above->geometry(), QRect(85, 40, 80, 60)) << "centred over the target, its bottom at the target's top";
    auto *below = new QWidget;
    overlay->addShowViewWithTopView(below, QSize(40, 20), target);
    // Below the target, x is 125 - 20 = 105 and y is the bottom edge, 100 + 30 = 130.
    EXPECT_EQ(below->geometry(), QRect(105, 130, 40, 20));
    EXPECT_EQ(below->parentWidget(), overlay->guideImageView());

    QPointer<GuideMainView> alive(overlay);
    overlay->setDispearWhenTapGuideImageView(false);
    overlay->showGuideView();
    // The overlay joins the window itself and not a controller's view, so it covers everything in
    // it.
    EXPECT_EQ(overlay->parentWidget(), &window);
    EXPECT_EQ(overlay->guideImageView()->geometry(), window.rect());
    tap(&window, {10, 600});
    EXPECT_TRUE(overlay->isVisible()) << "taps do nothing while switched off";

    overlay->setDispearWhenTapGuideImageView(true);
    tap(&window, {10, 600});
    EXPECT_FALSE(overlay->isVisible());
    // Deferred deletion waits for the event loop, so it is carried out here by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}
