/*
 * Checks two kinds of pop-up panel over the root view: one that drops its content from the top
 * edge, and one that brings it in from a chosen side or to the middle. Tests hand over a content
 * widget, show the pop-up, close it by tap, swipe or call, and look at positions and at the order
 * of the callbacks. The first kind gives its content back when it closes, so the same list can be
 * shown again. Both detach on closing and are destroyed later, when deferred deletes run.
 */
#include "Controls/Menus/MenuTesting.h"

#include "Controls/Menus/ChoicePopupView.h"
#include "Controls/Menus/CommonPopView.h"
#include "Controls/Popups/QXPopupView.h"
#include "support/TestUtilities.h"

#include <QPointer>

#include <optional>

namespace {

// A parentless block of fixed size with a label on it; the pop-up that receives it places it at
// this size.
QWidget *panel(int width, int height, const QColor &color = Qt::white)
{
    auto *view = new QWidget;
    view->resize(width, height);
    platform::setBackgroundColor(view, color);
    auto *label = new QLabel(QStringLiteral("全部类型"), view);
    label->setGeometry(15, 10, 150, 24);
    return view;
}

} // namespace

class ChoicePopupViewTest : public MenuTest
{
protected:
    // The panel as the list screens use it: the area below the bar, with a list in it.
    ChoicePopupView *dropDown(QWidget *content)
    {
        // The area starts at y 64 and ends at 64 + 603 = 667, the bottom of the root view.
        // Positions inside the panel are therefore 64 less than in the window.
        auto *popup = new ChoicePopupView(QRect(0, 64, 375, 603), rootView);
        popup->setContentView(content);
        return popup;
    }
};

TEST_F(ChoicePopupViewTest, ShowsTheContentHangingFromTheTopOverADimmedArea)
{
    QWidget *list = panel(375, 300);
    ChoicePopupView *popup = dropDown(list);
    std::optional<bool> shown;
    popup->showWithAnimated(false, [&shown](bool finished) { shown = finished; });
    // Without animation the block has run before the show returns, so no event loop is needed.
    EXPECT_EQ(shown, std::optional<bool>(true));
    // The content changes parent on showing; its own size is kept and not stretched to the panel.
    EXPECT_EQ(list->parentWidget(), popup);
    EXPECT_EQ(list->geometry(), QRect(0, 0, 375, 300)) << "its own size, at the top edge";
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), ChoicePopupView::kBackdropAlpha);
    EXPECT_EQ(popup->backgroundView()->geometry(), QRect(0, 0, 375, 603));
    testing_support::renderToPng(*window, QStringLiteral("Controls/ChoicePopupView"));
}

TEST_F(ChoicePopupViewTest, TapOutsideClosesThenCallsTheCancelBlockButAHideByCallDoesNot)
{
    QPointer<QWidget> list = panel(375, 300);
    QPointer<ChoicePopupView> popup = dropDown(list);
    QStringList calls;
    // Captures the QPointer by reference, so the block sees the panel's state at the moment it is
    // called, even if it were gone.
    popup->setCancelBlock([&](platform::GestureRecognizer &) {
        calls << (popup && popup->parentWidget() ? QStringLiteral("cancel while shown")
                                                 : QStringLiteral("cancel after close"));
    });
    popup->showWithAnimated(false);
    // 450 within the panel is below the list's 300 pixels, so the tap lands on the backdrop.
    tapAt(QPointF(100, 64 + 450)); // below the list
    EXPECT_EQ(calls, QStringList{QStringLiteral("cancel after close")});
    flushDeletes();
    EXPECT_TRUE(popup.isNull()) << "the panel goes once hidden";
    ASSERT_TRUE(list) << "the screen keeps its list";
    // The list has to be back on rootView before the panel is deleted, or Qt would delete it along
    // with its parent. It returns hidden, so nothing is left on the screen.
    EXPECT_EQ(list->parentWidget(), rootView);
    EXPECT_TRUE(list->isHidden());

    calls.clear();
    QPointer<ChoicePopupView> again = dropDown(list);
    again->setCancelBlock([&](platform::GestureRecognizer &) { calls << QStringLiteral("cancel"); });
    again->showWithAnimated(false);
    EXPECT_EQ(list->parentWidget(), again.data()) << "the same list drops down again";
    tapAt(QPointF(100, 64 + 100)); // on the list: not outside
    EXPECT_TRUE(again);
    // The check that counts: a closed panel would still fill the QPointer until deletes are
    // flushed, but would have no parent.
    EXPECT_EQ(again->parentWidget(), rootView);
    std::optional<bool> hidden;
    // Runs its own completion block but leaves the cancel block alone, which is kept for taps
    // outside.
    again->hideWithAnimated(false, [&hidden](bool finished) { hidden = finished; });
    EXPECT_EQ(hidden, std::optional<bool>(true));
    EXPECT_TRUE(calls.isEmpty()) << "closing by a call is no cancel";
}

TEST_F(ChoicePopupViewTest, WithoutContentTheBackdropStillFadesAndTheBlocksRun)
{
    QPointer<ChoicePopupView> popup = dropDown(nullptr);
    // One run for the show and one for the hide, which makes two.
    int blocks = 0;
    popup->showWithAnimated(false, [&blocks](bool) { ++blocks; });
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), ChoicePopupView::kBackdropAlpha);
    popup->hideWithAnimated(false, [&blocks](bool) { ++blocks; });
    EXPECT_EQ(blocks, 2);
    // The panel can still be read here, since deletes have not been flushed.
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0);
    EXPECT_EQ(popup->parentWidget(), nullptr);
}

using ChoicePopupViewAnimationTest = WithAnimations<ChoicePopupViewTest>;

TEST_F(ChoicePopupViewAnimationTest, TheContentSlidesDownFromAboveTheTopEdgeAndBackUp)
{
    QWidget *list = panel(375, 300);
    QPointer<ChoicePopupView> popup = dropDown(list);
    std::optional<bool> shown;
    popup->showWithAnimated(true, [&shown](bool finished) { shown = finished; });
    QVariantAnimation *slide = running(popup);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration(), 250);
    // The start is minus the content's own height, so a list of another height starts elsewhere.
    EXPECT_EQ(list->y(), -300) << "starts just above the panel's top edge";
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0);
    slide->setCurrentTime(125);
    // Halfway, only the bounds are checked, so the test does not depend on the curve of the
    // movement.
    EXPECT_GT(list->y(), -300);
    EXPECT_LT(list->y(), 0);
    EXPECT_FALSE(shown) << "not before the end";
    slide->setCurrentTime(250);
    EXPECT_EQ(list->y(), 0);
    EXPECT_EQ(shown, std::optional<bool>(true));

    popup->hideWithAnimated(true);
    // The slide-in has ended, so this finds the slide back up, which ends where the first one
    // began.
    QVariantAnimation *back = running(popup);
    ASSERT_NE(back, nullptr);
    back->setCurrentTime(250);
    EXPECT_EQ(list->y(), -300);
    EXPECT_EQ(popup->parentWidget(), nullptr);
}

// Adds nothing, but gives these tests a suite name of their own and a base for the animated
// variant below.
class CommonPopViewTest : public MenuTest
{
};

// end is the content's top-left corner once it has arrived, in root view coordinates.
struct EdgeCase
{
    int direction;
    bool dockCenter;
    QSize content;
    QPoint end;
    const char *why;
};

TEST_F(CommonPopViewTest, ContentEndsFlushWithItsEdgeOrCentred)
{
    // The root view is 375 × 667.
    const EdgeCase cases[] = {
        {CommonPopView::Left, false, QSize(281, 667), QPoint(0, 0), "the layer drawer, flush left"},
        {CommonPopView::Left, false, QSize(200, 300), QPoint(0, 183), "vertically centred by placement"},
        {CommonPopView::Left, false, QSize(200, 900), QPoint(0, 0), "taller than the container: top at 0"},
        {CommonPopView::Right, false, QSize(300, 667), QPoint(75, 0), "the team drawer, flush right"},
        {CommonPopView::Top, false, QSize(300, 200), QPoint(37, 0), "drops to the top edge"},
        {CommonPopView::Top, true, QSize(300, 200), QPoint(37, 233), "drops to the middle"},
        {CommonPopView::Bottom, false, QSize(375, 250), QPoint(0, 417), "rises to the bottom edge"},
        {CommonPopView::Bottom, true, QSize(375, 250), QPoint(0, 208), "rises to the middle"},
        {CommonPopView::Right, true, QSize(300, 400), QPoint(37, 133), "comes in to the middle"},
    };
    // Centred axes are half the free space: (667 - 300) / 2 = 183.5 and (375 - 300) / 2 = 37.5,
    // which is why positions may be off by 1. A height of 900 would give -116.5 and is held at 0.
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.why);
        QPointer<CommonPopView> popup = new CommonPopView;
        // Everything is set before the show, which is where the content gets placed and moved.
        popup->setAlpha(0.3);
        popup->setDirection(c.direction);
        popup->setDockCenter(c.dockCenter);
        popup->setContentView(panel(c.content.width(), c.content.height()));
        popup->showInView(rootView);
        EXPECT_EQ(popup->geometry(), rootView->rect());
        EXPECT_DOUBLE_EQ(popup->backView()->alpha(), 0.3);
        EXPECT_NEAR(popup->contentView()->x(), c.end.x(), 1);
        EXPECT_NEAR(popup->contentView()->y(), c.end.y(), 1);
        EXPECT_EQ(popup->contentView()->size(), c.content);
        // Closes the pop-up so the next case starts with an empty root view; the flush then proves
        // that it was also deleted.
        popup->removeSelfAnimation();
        flushDeletes();
        EXPECT_TRUE(popup.isNull());
    }
}

TEST_F(CommonPopViewTest, AClearBackdropStillClosesOnATapAndTheRemoveActionRunsBeforeTheBlock)
{
    QPointer<CommonPopView> popup = new CommonPopView;
    popup->setDirection(CommonPopView::Left);
    popup->setContentView(panel(281, 667));
    popup->showInView(rootView);
    EXPECT_DOUBLE_EQ(popup->backView()->alpha(), 0) << "alpha never set: see-through";
    testing_support::renderToPng(*window, QStringLiteral("Controls/CommonPopView-drawer"));
    // The drawer is 281 wide, so x 330 is on the backdrop, which must take taps though nothing of
    // it can be seen.
    tapAt(QPointF(330, 300)); // right of the drawer
    EXPECT_EQ(popup->parentWidget(), nullptr) << "a tap on the clear backdrop closes";
    flushDeletes();
    EXPECT_TRUE(popup.isNull());

    QStringList order;
    QPointer<CommonPopView> prompt = new CommonPopView;
    prompt->setAlpha(0.6);
    prompt->setDockCenter(true);
    prompt->setContentView(panel(300, 200));
    // Notes whether the pop-up still had a parent. The expected plain "action" means it was
    // already detached when the action ran.
    prompt->setActionBeforeRemove([&] {
        order << (prompt->parentWidget() ? QStringLiteral("action while shown") : QStringLiteral("action"));
    });
    prompt->showInView(rootView);
    testing_support::renderToPng(*window, QStringLiteral("Controls/CommonPopView-centred"));
    // Centred content covers the middle of the screen, so this tap hits the content and must not
    // reach the backdrop.
    tapAt(ui_testing::centreInWindow(prompt->contentView()));
    EXPECT_EQ(prompt->parentWidget(), rootView) << "a tap on the content is the content's";
    prompt->dismissViewWithCompleteActionBlock([&] { order << QStringLiteral("block"); });
    // The stored action comes first and the block passed to this one dismissal second.
    EXPECT_EQ(order, (QStringList{QStringLiteral("action"), QStringLiteral("block")}));
}

TEST_F(CommonPopViewTest, ASwipeBackTheWayItCameClosesTheDrawer)
{
    QPointer<CommonPopView> popup = new CommonPopView;
    popup->setAlpha(0.3);
    popup->setDirection(CommonPopView::Left);
    popup->setContentView(panel(281, 667));
    popup->showInView(rootView);
    platform::Clock::advance(1);
    // Moves right, away from the edge the drawer came from. It starts on the backdrop beyond x
    // 281, so it also shows that a drag there does not count as a closing tap.
    ui_testing::drag(window.get(), QPointF(290, 300), QPointF(370, 300), 4, 0.02);
    EXPECT_EQ(popup->parentWidget(), rootView) << "the wrong way";
    // Time moves on so that the second drag is not joined to the first.
    platform::Clock::advance(1);
    // Starts on the drawer and moves left, back towards its edge.
    ui_testing::drag(window.get(), QPointF(250, 300), QPointF(100, 300), 4, 0.02);
    EXPECT_EQ(popup->parentWidget(), nullptr);
}

TEST_F(CommonPopViewTest, ShowingTwiceWithoutDismissingMovesTheContentAgain)
{
    auto *popup = new CommonPopView;
    popup->setDirection(CommonPopView::Top);
    popup->setContentView(panel(375, 200));
    popup->showInView(rootView);
    EXPECT_EQ(popup->contentView()->y(), 0);
    popup->showInView(rootView);
    // The first show brings the content down by its height of 200 to y 0, and the second adds
    // another 200 to where it stands. Dismiss between shows to avoid this.
    EXPECT_EQ(popup->contentView()->y(), 200) << "moves by relative steps, as a transform";
    popup->removeSelfAnimation();
}

using CommonPopViewAnimationTest = WithAnimations<CommonPopViewTest>;

TEST_F(CommonPopViewAnimationTest, TheDrawerSlidesInFromOutsideItsEdgeAndBackOut)
{
    QPointer<CommonPopView> popup = new CommonPopView;
    popup->setAlpha(0.3);
    popup->setDirection(CommonPopView::Left);
    popup->setContentView(panel(281, 667));
    popup->showInView(rootView);
    QVariantAnimation *slide = running(popup);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration(), 300);
    // Minus the content's width, so that no part of the drawer is visible at first.
    EXPECT_EQ(popup->contentView()->x(), -281) << "starts just outside the left edge";
    // Unlike the dropping panel, where the backdrop fades in with the content, it has its full
    // alpha from the first frame.
    EXPECT_DOUBLE_EQ(popup->backView()->alpha(), 0.3) << "the backdrop shows at once";
    slide->setCurrentTime(150);
    EXPECT_GT(popup->contentView()->x(), -281);
    EXPECT_LT(popup->contentView()->x(), 0);
    slide->setCurrentTime(300);
    EXPECT_EQ(popup->contentView()->x(), 0);

    bool dismissed = false;
    popup->dismissViewWithCompleteActionBlock([&dismissed] { dismissed = true; });
    QVariantAnimation *out = running(popup);
    ASSERT_NE(out, nullptr);
    // One millisecond short of the end: the block must wait and the pop-up must stay attached.
    out->setCurrentTime(299);
    EXPECT_FALSE(dismissed);
    EXPECT_EQ(popup->parentWidget(), rootView);
    out->setCurrentTime(300);
    EXPECT_TRUE(dismissed);
    // The detached pop-up can still be asked for its content, since its delete is deferred.
    EXPECT_EQ(popup->contentView()->x(), -281);
    EXPECT_EQ(popup->parentWidget(), nullptr);
}
