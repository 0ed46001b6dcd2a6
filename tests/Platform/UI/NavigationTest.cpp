/*
 * Drives navigation, tab and presented view controllers in a real window and compares what happens
 * with expected lists. Most test screens append their lifecycle events to one journal owned by the
 * fixture, so a single comparison covers the order across several screens; tests clear it just
 * before the step they check. Input arrives as taps and drags in window coordinates. Popped and
 * dismissed screens go by deferred deletion, so those events are flushed before a test asks
 * whether a screen is gone. Lifecycle and push hooks are static registrations and have to be
 * removed by id.
 */
#include "UiTestSupport.h"

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <functional>

using namespace platform;
using ui_testing::centreInWindow;

namespace {

// Records its lifecycle into a shared journal as "<name>:<event>".
class Screen : public ViewController
{
public:
    // The name doubles as the title, which the navigation bar, the back button and the hook test
    // read. The journal is borrowed and written to during lifecycle events, so it must outlive the
    // screen.
    Screen(const QString &name, QStringList *journal)
        : m_name(name)
        , m_journal(journal)
    {
        setTitle(name);
    }
    // Counts runs of viewDidLoad, so a test can tell one load from two after repeated calls of
    // view().
    int loads = 0;

protected:
    void loadView() override
    {
        m_journal->append(m_name + ":loadView");
        ViewController::loadView();
    }
    void viewDidLoad() override
    {
        // Lifecycle hooks run inside this base call, so their effects come before the counter and
        // the journal entry of the screen itself.
        ViewController::viewDidLoad();
        ++loads;
        m_journal->append(m_name + ":didLoad");
    }
    // This override and the three below record after the base call, so an entry means that the
    // base has already handled the event.
    void viewWillAppear(bool a) override
    {
        ViewController::viewWillAppear(a);
        m_journal->append(m_name + ":willAppear");
    }
    void viewDidAppear(bool a) override
    {
        ViewController::viewDidAppear(a);
        m_journal->append(m_name + ":didAppear");
    }
    void viewWillDisappear(bool a) override
    {
        ViewController::viewWillDisappear(a);
        m_journal->append(m_name + ":willDisappear");
    }
    void viewDidDisappear(bool a) override
    {
        ViewController::viewDidDisappear(a);
        m_journal->append(m_name + ":didDisappear");
    }

private:
    QString m_name;
    QStringList *m_journal;
};

// Adds no behaviour. It puts one more level of inheritance below ViewController, so the hook test
// can show that a deeper subclass is still reported once per event.
class SpecialScreen : public Screen
{
public:
    using Screen::Screen;
};

// deleteLater() posts an event that normally waits for the event loop. Sending it by hand, with a
// null receiver meaning any object, lets a test check a QPointer straight after a pop or a
// dismissal.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class NavigationTest : public UiTest
{
protected:
    // Declared before the window because members are destroyed in reverse order: the window goes
    // first and takes its root controller along, and screens that report during this still have a
    // list to write to.
    QStringList journal;
    Window window;
};

TEST_F(NavigationTest, ViewLoadsOnceOnFirstUseAndHooksRunInsideTheBase)
{
    QStringList hooked;
    // The lambda refers to a local list while the registration is static, so the hook has to be
    // removed before the test returns.
    const auto id = ViewController::addLifecycleHook([&](ViewController &vc, ViewController::LifecycleEvent e, bool) {
        if (e == ViewController::LifecycleEvent::ViewDidLoad) {
            hooked << vc.className();
            vc.navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("hook"), BarButtonItem::Style::Plain, {}));
        }
    });
    // Sets its button after the base call, so two writes compete for the same slot: "hook" from
    // inside the base, then "own".
    struct OwnButton : ViewController
    {
        void viewDidLoad() override
        {
            ViewController::viewDidLoad();
            navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("own"), BarButtonItem::Style::Plain, {}));
        }
    } own;
    Screen plain(QStringLiteral("a"), &journal);
    // Construction alone must not build the view. The first view() does, and the second must find
    // it loaded, or the journal would hold more than its two entries.
    EXPECT_FALSE(plain.isViewLoaded());
    plain.view();
    plain.view();
    EXPECT_EQ(plain.loads, 1);
    EXPECT_EQ(journal, (QStringList{"a:loadView", "a:didLoad"}));
    own.view();
    // The hook ran at the base call, so what the screen set after it wins.
    EXPECT_EQ(own.navigationItem()->rightBarButtonItem()->title(), QStringLiteral("own"));
    // The first entry belongs to `plain`, whose view was loaded before that of `own`. The name
    // includes the namespace and is that of the actual class, although the hook receives a base
    // reference.
    EXPECT_EQ(hooked.first(), QStringLiteral("(anonymous namespace)::Screen"));
    ViewController base;
    EXPECT_EQ(base.className(), QStringLiteral("platform::ViewController"));
    ViewController::removeLifecycleHook(id);
}

TEST_F(NavigationTest, HooksSeeEveryControllerOnceContainersIncluded)
{
    QStringList seen;
    const auto id = ViewController::addLifecycleHook([&](ViewController &vc, ViewController::LifecycleEvent e, bool) {
        // An untitled controller, here the navigation container, is noted by its class name. The
        // number is the enumerator's value, 2 for ViewDidAppear and 4 for ViewDidDisappear, so
        // reordering the enum changes the expected list.
        if (e == ViewController::LifecycleEvent::ViewDidAppear || e == ViewController::LifecycleEvent::ViewDidDisappear)
            seen << QStringLiteral("%1:%2").arg(vc.title().isEmpty() ? vc.className() : vc.title()).arg(int(e));
    });
    auto *nav = new NavigationController(new Screen(QStringLiteral("root"), &journal));
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    nav->pushViewController(new SpecialScreen(QStringLiteral("next"), &journal), false);
    EXPECT_EQ(seen, (QStringList{"platform::NavigationController:2", "root:2", "root:4", "next:2"}))
        << "a container's own hooks run before it forwards to its child";
    // Removed before the pop, whose appearance events should then leave the list at four entries.
    // It also has to go before `seen` does, because the fixture's window, with its controllers,
    // outlives that local.
    ViewController::removeLifecycleHook(id);
    nav->popViewController(false);
    EXPECT_EQ(seen.size(), 4) << "a removed hook is not called";
}

TEST_F(NavigationTest, PushAndPopSendAppearanceInOrderAndDeletePoppedScreens)
{
    auto *root = new Screen(QStringLiteral("root"), &journal);
    auto *nav = new NavigationController(root);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    EXPECT_EQ(journal, (QStringList{"root:loadView", "root:didLoad", "root:willAppear", "root:didAppear"}));
    journal.clear();

    // A guarded pointer, because the navigation controller deletes this screen later and the test
    // needs to notice it.
    QPointer<Screen> second = new Screen(QStringLiteral("second"), &journal);
    // Although the push is animated, the journal is compared right after the call, so the whole
    // transition has to be over by then. The new view loads first, then both "will" events come,
    // outgoing screen first, then both "did" events in the same order.
    nav->pushViewController(second, true);
    EXPECT_EQ(journal, (QStringList{"second:loadView", "second:didLoad", "root:willDisappear", "second:willAppear",
                                    "root:didDisappear", "second:didAppear"}));
    EXPECT_EQ(second->navigationController(), nav);
    EXPECT_EQ(nav->topViewController(), second);
    // The pushed view gets the full window, the area under the navigation bar included, and the
    // covered view is hidden rather than just overlapped.
    EXPECT_EQ(second->view()->geometry(), window.rect());
    EXPECT_FALSE(root->view()->isVisible());
    journal.clear();

    nav->pushViewController(new Screen(QStringLiteral("third"), &journal), false);
    // The pop below takes off both `second` and `third`. `second` had its disappearance when
    // `third` covered it, and that record is dropped here.
    journal.clear();
    const auto popped = nav->popToRootViewController(false);
    ASSERT_EQ(popped.size(), 2);
    // Only the top screen was visible, so only it disappears.
    EXPECT_EQ(journal, (QStringList{"third:willDisappear", "root:willAppear", "third:didDisappear", "root:didAppear"}));
    flushDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(nav->popViewController(true), nullptr) << "the root is never popped";
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(NavigationTest, BackButtonShowsThePreviousTitleAndPops)
{
    auto *nav = new NavigationController(new Screen(QStringLiteral("Tracks"), &journal));
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    // The root has nothing to go back to, so there is no button at all, not a hidden or disabled
    // one.
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    EXPECT_EQ(nav->navigationBar()->displayedTitle(), QStringLiteral("Tracks"));

    nav->pushViewController(new Screen(QStringLiteral("Detail"), &journal), false);
    QAbstractButton *back = nav->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    // Searched rather than compared whole, since the text may hold a mark besides the title, as
    // the fallback text further down does.
    EXPECT_TRUE(back->text().contains(QStringLiteral("Tracks")));
    EXPECT_EQ(nav->navigationBar()->displayedTitle(), QStringLiteral("Detail"));
    // The tap goes through the window at the button's place, so a view lying over the button would
    // fail the test just as a missing handler would.
    ui_testing::tap(&window, centreInWindow(back));
    EXPECT_EQ(nav->viewControllers().size(), 1);

    // Under an untitled screen the back item reads in the application's language.
    nav->topViewController()->setTitle(QString());
    // The title was cleared before this push, because the back item describes the screen
    // underneath, not the one being pushed.
    nav->pushViewController(new Screen(QStringLiteral("Detail"), &journal), false);
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
    EXPECT_EQ(nav->navigationBar()->backButton()->text(), QStringLiteral("‹ 返回"));
    nav->popViewController(false);

    // A screen's own left item replaces the back button.
    auto *third = new Screen(QStringLiteral("Edit"), &journal);
    bool tapped = false;
    // In place before the push, so the bar has to choose between this item and the back button at
    // once. The handler writes to a local that is still alive for the tap below.
    third->navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(QStringLiteral("Close"), BarButtonItem::Style::Plain, [&](BarButtonItem *) { tapped = true; }));
    nav->pushViewController(third, false);
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    ASSERT_EQ(nav->navigationBar()->leftItemWidgets().size(), 1);
    ui_testing::tap(&window, centreInWindow(nav->navigationBar()->leftItemWidgets().first()));
    EXPECT_TRUE(tapped);
}

TEST_F(NavigationTest, PushHooksSeeTheStackBeforeThePush)
{
    // An empty stack marks the pushed screen as the root. For `root` the list is empty and the
    // flag stays false; for `second` it holds one screen and the flag is set. If hooks ran after
    // the push, `root` would be flagged as well.
    const auto id = NavigationController::addPushHook([](NavigationController &nav, ViewController &pushed) {
        if (!nav.viewControllers().isEmpty())
            pushed.setHidesBottomBarWhenPushed(true);
    });
    auto *root = new Screen(QStringLiteral("root"), &journal);
    // Created empty so that the root, too, goes through pushViewController and its hooks.
    auto *nav = new NavigationController;
    nav->pushViewController(root, false);
    auto *second = new Screen(QStringLiteral("second"), &journal);
    nav->pushViewController(second, false);
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());
    EXPECT_TRUE(second->hidesBottomBarWhenPushed());
    // Left registered, the hook would go on flagging pushed screens in later tests.
    NavigationController::removePushHook(id);
    // No window was given this controller, so the test deletes it, and its screens go with it.
    delete nav;
}

TEST_F(NavigationTest, NavigationBarHidesAndShows)
{
    auto *nav = new NavigationController(new Screen(QStringLiteral("root"), &journal));
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    nav->setNavigationBarHidden(true, true);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_FALSE(nav->navigationBar()->isVisible());
    nav->setNavigationBarHidden(false, false);
    EXPECT_TRUE(nav->navigationBar()->isVisible());
    // Showing the bar again restores its full geometry: 64 points high from the top edge and as
    // wide as the window.
    EXPECT_EQ(nav->navigationBar()->geometry(), QRect(0, 0, 375, 64));
}

TEST_F(NavigationTest, EdgeSwipePopsOnlyFromTheEdgeAndOnlyWhenAllowed)
{
    auto *nav = new NavigationController(new Screen(QStringLiteral("root"), &journal));
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    PanGestureRecognizer *gesture = nav->interactivePopGestureRecognizer();
    nav->pushViewController(new Screen(QStringLiteral("second"), &journal), false);

    // 220 points long, so it is not refused for its length but for starting 150 points in from the
    // left.
    ui_testing::drag(&window, {150, 300}, {370, 300});
    EXPECT_EQ(nav->viewControllers().size(), 2) << "a swipe from the middle is not an edge swipe";
    // Starts at the edge but covers 95 of 375 points, about a quarter of the width, so neither
    // distance nor speed completes the pop. The view must then return to the origin and not stay
    // shifted.
    ui_testing::drag(&window, {5, 300}, {100, 300}, 8, 0.2);
    EXPECT_EQ(nav->viewControllers().size(), 2) << "a short slow swipe springs back";
    EXPECT_EQ(nav->topViewController()->view()->pos(), QPoint(0, 0));

    bool allow = false;
    int asked = 0;
    // Reads `allow` when it is called, so flipping the variable later takes effect without setting
    // the callback again.
    gesture->setShouldBegin([&](GestureRecognizer &) {
        ++asked;
        return allow;
    });
    ui_testing::drag(&window, {5, 300}, {300, 300}, 12);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(asked, 1) << "a refused swipe is asked once, not on every move";
    ui_testing::drag(&window, {5, 300}, {300, 300}, 12);
    EXPECT_EQ(asked, 2) << "the next swipe asks again";
    allow = true;
    // The same path as the two refused swipes, so the pop can be put down to the callback's new
    // answer.
    ui_testing::drag(&window, {5, 300}, {300, 300});
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(asked, 3);
}

TEST_F(NavigationTest, PresentationGoesToTheRootMostScreenAndDismissesTheWholeChain)
{
    auto *tabs = new TabBarController;
    auto *mapRoot = new Screen(QStringLiteral("map"), &journal);
    auto *shopRoot = new Screen(QStringLiteral("shop"), &journal);
    auto *mapNav = new NavigationController(mapRoot);
    auto *shopNav = new NavigationController(shopRoot);
    tabs->setViewControllers({mapNav, shopNav});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    // Brings the shop stack on screen. The map stack is off screen from here on, which is why no
    // map entries turn up in the lists below.
    tabs->setSelectedIndex(1);
    auto *pushed = new Screen(QStringLiteral("pushed"), &journal);
    shopNav->pushViewController(pushed, false);
    journal.clear();

    QPointer<Screen> modal = new Screen(QStringLiteral("modal"), &journal);
    auto *modalNav = new NavigationController(modal);
    bool presented = false;
    // Asked of the innermost screen, but the request climbs from `pushed` through `shopNav` to
    // `tabs`, which becomes the presenter. The presented view hangs on the window itself, not
    // inside the presenter's view. Unlike in a push, the incoming screen's events come before
    // those of the outgoing one.
    pushed->presentViewController(modalNav, true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(tabs->presentedViewController(), modalNav);
    EXPECT_EQ(modalNav->presentingViewController(), tabs);
    EXPECT_EQ(modalNav->view()->parentWidget(), &window);
    EXPECT_EQ(journal, (QStringList{"modal:loadView", "modal:didLoad", "modal:willAppear", "pushed:willDisappear",
                                    "modal:didAppear", "pushed:didDisappear"}));

    auto *alertLike = new Screen(QStringLiteral("over"), &journal);
    alertLike->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    // Climbs again, this time from `modal` to `modalNav`, and stops there. The chain is now
    // `tabs`, `modalNav`, `alertLike`.
    modal->presentViewController(alertLike, false);
    EXPECT_EQ(modalNav->presentedViewController(), alertLike);
    EXPECT_TRUE(modal->view()->isVisible()) << "an over-full-screen presentation keeps the screen below";

    journal.clear();
    auto *ignored = new Screen(QStringLiteral("ignored"), &journal);
    tabs->presentViewController(ignored, false);
    EXPECT_EQ(tabs->presentedViewController(), modalNav) << "a second presentation from the same screen is refused";
    // A refused controller is not taken over, so it still belongs to the test.
    delete ignored;

    bool dismissed = false;
    // Called on a screen inside `modalNav`, which has `alertLike` above it, and both levels go.
    // The events run from the top down: "over" first, then "modal", which had stayed visible below
    // it, and then "pushed" comes back.
    modal->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(journal, (QStringList{"over:willDisappear", "modal:willDisappear", "pushed:willAppear",
                                    "over:didDisappear", "modal:didDisappear", "pushed:didAppear"}));
    flushDeletes();
    EXPECT_TRUE(modal.isNull());
}

TEST_F(NavigationTest, TabsSwitchScreensAndHideTheBarForPushedScreens)
{
    auto *tabs = new TabBarController;
    auto *first = new Screen(QStringLiteral("first"), &journal);
    auto *secondRoot = new Screen(QStringLiteral("second"), &journal);
    auto *nav = new NavigationController(secondRoot);
    tabs->setViewControllers({first, nav});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    journal.clear();

    QStringList vetoed;
    // Notes the request before deciding: on the first call the size is 1 and the answer no, on the
    // second it is 2 and the answer yes.
    tabs->setShouldSelectViewController([&](ViewController *vc) {
        vetoed << vc->className();
        return vetoed.size() > 1;
    });
    TabBar *bar = tabs->tabBar();
    EXPECT_EQ(bar->geometry(), QRect(0, 667 - 49, 375, 49));
    // itemRect is in the bar's own coordinates, while taps are given in those of the window.
    const QPointF secondTab = bar->mapTo(&window, QPointF(bar->itemRect(1).center()));
    ui_testing::tap(&window, secondTab);
    EXPECT_EQ(tabs->selectedIndex(), 0) << "the first tap was refused";
    ui_testing::tap(&window, secondTab);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The load entries appear here because the second tab's view is built on its first selection.
    // The refused tap left nothing in the journal.
    EXPECT_EQ(journal, (QStringList{"second:loadView", "second:didLoad", "first:willDisappear", "second:willAppear",
                                    "first:didDisappear", "second:didAppear"}));

    auto *detail = new Screen(QStringLiteral("detail"), &journal);
    detail->setHidesBottomBarWhenPushed(true);
    // The flag sits on a screen inside the nested navigation stack, yet it hides the bar of the
    // tab controller around it until that screen is popped.
    nav->pushViewController(detail, false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    nav->popViewController(false);
    EXPECT_FALSE(tabs->isTabBarHidden());

    // An opaque bar keeps the screen above it; a translucent one lets it run underneath.
    EXPECT_EQ(nav->view()->height(), 667);
    // Changing this on a bar already shown must lay the views out again at once: the height goes
    // from 667 to 618.
    bar->setTranslucent(false);
    EXPECT_EQ(nav->view()->height(), 667 - 49);
}

TEST_F(NavigationTest, WindowGrabShowsPresentedScreensAndBadges)
{
    auto *tabs = new TabBarController;
    auto *first = new ViewController;
    first->tabBarItem()->setTitle(QStringLiteral("me"));
    tabs->setViewControllers({first, new ViewController});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    first->tabBarItem()->setBadgeValue(QString());
    TabBar *bar = tabs->tabBar();
    QImage shot = window.grab().toImage();
    // A point inside the badge: 12 to the right of the item's centre and 8 below the top of the
    // bar. Window coordinates serve as image pixels here, which holds at a device pixel ratio of
    // 1.
    const QPoint dot = bar->mapTo(&window, QPoint(bar->itemRect(0).center().x() + 12, 8));
    EXPECT_EQ(shot.pixelColor(dot), QColor(255, 59, 48));

    auto *cover = new ViewController;
    cover->view()->setStyleSheet(QStringLiteral("background: rgb(10, 200, 30);"));
    // Qt does not paint a style sheet background on custom QWidget subclasses unless this
    // attribute is set.
    cover->view()->setAttribute(Qt::WA_StyledBackground);
    tabs->presentViewController(cover, false);
    // The earlier image is a snapshot, so a new grab is needed. The same point must now show the
    // cover and not the badge.
    shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(dot), QColor(10, 200, 30));
}

// A screen with widgets of its own that its destructor still reads, as many screens do (to
// save a draft, stop a player, disconnect a field). It notes what it read, or that the widget
// had already gone under it.
class WidgetScreen : public ViewController
{
public:
    WidgetScreen(const QString &name, QStringList *farewells)
        : m_name(name)
        , m_farewells(farewells)
    {
    }
    ~WidgetScreen() override
    {
        // The guard shows the fault as a failed expectation rather than a read of freed memory.
        m_farewells->append(m_name + QLatin1Char('=') + (m_label ? m_label->text() : QStringLiteral("(freed)")));
    }

protected:
    // Builds its own view without calling the base. The label is a child of that view, so it dies
    // with it.
    void loadView() override
    {
        auto *view = new QWidget;
        m_label = new QLabel(m_name, view);
        setView(view);
    }

private:
    QString m_name;
    QStringList *m_farewells;
    // Becomes null when the label is destroyed, whoever destroys it; the destructor tells the two
    // outcomes apart by that.
    QPointer<QLabel> m_label;
};

// However a stack of screens goes away (the window closing, a navigation stack deleted, a
// presented stack dismissed), every screen on it still has its own widgets in its destructor:
// the container's view, which holds theirs, goes after them.
TEST_F(NavigationTest, ScreensGoingAwayWithTheirContainerStillHaveTheirWidgets)
{
    struct Case
    {
        const char *why;
        // Builds screens on the window, then takes them away; returns the screens' names.
        std::function<QStringList(Window *, QStringList *)> run;
    };
    // Every screen of a stack has been shown once, so each has its widgets.
    const auto stack = [](const QString &prefix, QStringList *farewells, int depth) {
        const auto shown = [&](int i) {
            auto *screen = new WidgetScreen(prefix + QString::number(i), farewells);
            // Forces loadView() to run. Without it, a screen that was covered before being shown
            // would have no label, and its destructor would report "(freed)" although nothing had
            // been taken from it.
            screen->view();
            return screen;
        };
        auto *nav = new NavigationController(shown(0));
        for (int i = 1; i < depth; ++i)
            nav->pushViewController(shown(i), false);
        return nav;
    };
    const Case cases[] = {
        {"the window closes over tabs of stacks and a presented stack",
         [&](Window *w, QStringList *farewells) {
             auto *tabs = new TabBarController;
             auto *first = stack(QStringLiteral("a"), farewells, 3);
             tabs->setViewControllers({first, stack(QStringLiteral("b"), farewells, 1)});
             w->setRootViewController(tabs);
             w->makeKeyAndVisible();
             first->topViewController()->presentViewController(stack(QStringLiteral("m"), farewells, 2), false);
             // The window is the sole thing deleted here: three screens of "a", one of "b" and two
             // of "m" have to go with it, six names in all.
             delete w;
             return QStringList{"a0", "a1", "a2", "b0", "m0", "m1"};
         }},
        {"a navigation stack is deleted while it is shown",
         [&](Window *w, QStringList *farewells) {
             auto *nav = stack(QStringLiteral("n"), farewells, 3);
             w->setRootViewController(nav);
             w->makeKeyAndVisible();
             // Deletes the root controller while the window still shows it. The window's own
             // deletion afterwards has to cope with the controller being gone.
             delete nav;
             delete w;
             return QStringList{"n0", "n1", "n2"};
         }},
        {"a presented stack over a screen presented from it is dismissed",
         [&](Window *w, QStringList *farewells) {
             auto *root = new WidgetScreen(QStringLiteral("r"), farewells);
             w->setRootViewController(root);
             w->makeKeyAndVisible();
             auto *modal = stack(QStringLiteral("p"), farewells, 2);
             root->presentViewController(modal, false);
             modal->topViewController()->presentViewController(new WidgetScreen(QStringLiteral("q"), farewells), false);
             // Called on the presenter, with "q" presented on top of the "p" stack, so the
             // dismissal has to take down two levels.
             root->dismissViewController(false);
             flushDeletes();
             QStringList gone{"p0", "p1", "q"};
             // EXPECT and not ASSERT, because a fatal assertion returns without a value and would
             // not compile in a lambda that returns a list.
             EXPECT_EQ(farewells->size(), gone.size()) << "the presenter stays";
             delete w;
             gone.append(QStringLiteral("r"));
             return gone;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QStringList farewells;
        // A new window for each case instead of the fixture's, because the case itself deletes it.
        const QStringList names = c.run(new Window, &farewells);
        QStringList expected;
        for (const QString &name : names)
            expected << name + QLatin1Char('=') + name;
        // Both lists are sorted because the order of destruction is not part of the rule. A screen
        // that kept its label gives "a0=a0", one that lost it "a0=(freed)".
        farewells.sort();
        expected.sort();
        EXPECT_EQ(farewells, expected);
    }
}

} // namespace
