#include "Platform/UI/UiTestSupport.h"

#include "Controls/Screens/DelegateOberseverModel.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Device/AnalyticsClient.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;
using platform::Window;

// Outside any anonymous namespace: the page log names screens by their class names.
class HookTestPlainScreen : public KorvaViewController
{
    Q_OBJECT
};

// Answers the hooks' questions as the test sets them.
class HookTestAnsweringScreen : public KorvaViewController
{
    Q_OBJECT
public:
    bool hideNavigationBarOnViewAppear() override { return hideBar; }
    bool navigationControllerShouldPopBack() override { return mayPop; }
    bool hideBar = false;
    bool mayPop = true;
};

class ScreenHooksTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        GlobalConfig::installGlobalHooks();
    }

    // A tab bar whose one tab is a stack (applyGlobalConfig on) with root, as the root tabs are.
    NavigationController *showInTab(ViewController *root)
    {
        auto *tabs = new TabBarController;
        auto *nav = NavigationBarConfit::initWithRootViewController(root, true);
        tabs->setViewControllers({nav});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        return nav;
    }

    Window window;
};

TEST_F(ScreenHooksTest, BackButtonsDependOnWhereTheScreenSits)
{
    auto *tabRoot = new HookTestPlainScreen;
    NavigationController *tabNav = showInTab(tabRoot);
    EXPECT_EQ(tabRoot->navigationItem()->leftBarButtonItem(), nullptr) << "a tab's first screen has no button";

    auto *pushed = new HookTestPlainScreen;
    tabRoot->pushViewController(pushed);
    platform::BarButtonItem *back = pushed->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->image().isNull()) << "a pushed screen gets the image back button";
    EXPECT_EQ(back->image().cacheKey(), GlobalConfig::backButtonImage().cacheKey()) << "one image for every button";
    EXPECT_EQ(back->imageInsets(), QMargins(-2, 0, -8, 0));
    back->trigger();
    EXPECT_EQ(tabNav->viewControllers().size(), 1) << "the back button pops";

    auto *presentedRoot = new HookTestPlainScreen;
    auto *presentedNav = NavigationBarConfit::initWithRootViewController(presentedRoot, true);
    tabNav->presentViewController(presentedNav, false);
    platform::BarButtonItem *close = presentedRoot->navigationItem()->leftBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->title(), QStringLiteral("返回")) << "a presented stack's first screen closes with text";
    auto *second = new HookTestPlainScreen;
    presentedRoot->pushViewController(second);
    ASSERT_NE(second->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_FALSE(second->navigationItem()->leftBarButtonItem()->image().isNull());

    second->navigationItem()->leftBarButtonItem()->trigger();
    ASSERT_EQ(presentedNav->viewControllers().size(), 1);
    close->trigger();
    EXPECT_EQ(tabNav->presentedViewController(), nullptr) << "the text button dismisses the presented stack";
}

TEST_F(ScreenHooksTest, PopBackFallsBackToDismissalAndRespectsTheScreensAnswer)
{
    auto *root = new HookTestPlainScreen;
    NavigationController *nav = showInTab(root);
    root->customerPopBack();
    EXPECT_EQ(nav->viewControllers().size(), 1) << "a root screen of a tab pops and dismisses nothing";

    auto *presented = new HookTestPlainScreen;
    nav->presentViewController(presented, false);
    presented->customerPopBack();
    EXPECT_EQ(nav->presentedViewController(), nullptr) << "a presented screen without a stack is dismissed";

    auto *stubborn = new HookTestAnsweringScreen;
    stubborn->mayPop = false;
    root->pushViewController(stubborn);
    stubborn->navigationItem()->leftBarButtonItem()->trigger();
    EXPECT_EQ(nav->viewControllers().size(), 2) << "its back button does not leave it";
    ui_testing::drag(&window, {5, 300}, {300, 300});
    EXPECT_EQ(nav->viewControllers().size(), 2) << "nor does the swipe from the edge";
    stubborn->mayPop = true;
    ui_testing::drag(&window, {5, 300}, {300, 300});
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ScreenHooksTest, NavigationBarFollowsTheScreenOnlyWithTheGlobalConfig)
{
    struct Case { bool applyGlobalConfig; bool screenHides; bool barSetBefore; bool wantHidden; const char *why; };
    const Case cases[] = {
        {true, true, false, true, "the screen asks for no bar"},
        {true, false, true, false, "the screen asks for the bar"},
        {false, true, false, false, "without the switch the hook leaves the bar"},
        {false, false, true, true, "without the switch what the screen set stays"},
    };
    for (const Case &c : cases) {
        auto *screen = new HookTestAnsweringScreen;
        screen->hideBar = c.screenHides;
        auto *nav = NavigationBarConfit::initWithRootViewController(screen, c.applyGlobalConfig);
        nav->setNavigationBarHidden(c.barSetBefore, false);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        EXPECT_EQ(nav->isNavigationBarHidden(), c.wantHidden) << c.why;
    }
}

TEST_F(ScreenHooksTest, OnlyTheRootOfAStackKeepsTheTabBar)
{
    auto *nav = new NavigationController;
    auto *root = new HookTestPlainScreen;
    nav->pushViewController(root, false);
    EXPECT_FALSE(root->hidesBottomBarWhenPushed()) << "pushed onto an empty stack";
    auto *second = new HookTestPlainScreen;
    nav->pushViewController(second, false);
    EXPECT_TRUE(second->hidesBottomBarWhenPushed());
    delete nav;
}

TEST_F(ScreenHooksTest, AppearingScreensAreLoggedButContainersAndPlainScreensAreNot)
{
    QStringList analytics;
    platform::AnalyticsClient::sharedClient().setRecorder(
        [&](const QString &event, const QString &page) { analytics.append(event + QLatin1Char(' ') + page); });
    QStringList adChecks, pages;
    GlobalConfig::setAdPopupCheck([&](const QString &interface) { adChecks.append(interface); });
    GlobalConfig::setPageLog([&](const QString &page) { pages.append(page); });
    auto *root = new HookTestPlainScreen;
    NavigationController *nav = showInTab(root);
    nav->pushViewController(new ViewController, false);
    EXPECT_EQ(adChecks, QStringList{QStringLiteral("HookTestPlainScreen")}) << "only real screens look for pop-up ads";

    EXPECT_EQ(pages, QStringList{QStringLiteral("HookTestPlainScreen")}) << "containers and plain screens are not logged";
    EXPECT_EQ(analytics, (QStringList{QStringLiteral("begin HookTestPlainScreen"), QStringLiteral("end HookTestPlainScreen")}))
        << "the page view ends when the screen goes";
    GlobalConfig::setAdPopupCheck({});
    GlobalConfig::setPageLog({});
    platform::AnalyticsClient::sharedClient().setRecorder({});
}

TEST_F(ScreenHooksTest, ObserverHolderForgetsAReleasedObserver)
{
    auto *observer = new QObject;
    DelegateOberseverModel holder(observer);
    EXPECT_EQ(holder.delegate(), observer);
    delete observer;
    EXPECT_EQ(holder.delegate(), nullptr);
}

#include "ScreenHooksTest.moc"

// The hooks go with a reset of the shared instances, so one test's hooks never reach the
// next; installing again brings them back.
TEST_F(ScreenHooksTest, AResetOfTheSharedInstancesRemovesTheHooks)
{
    auto *root = new HookTestPlainScreen;
    NavigationController *nav = showInTab(root);
    auto *hooked = new HookTestPlainScreen;
    nav->pushViewController(hooked, false);
    EXPECT_TRUE(hooked->hidesBottomBarWhenPushed());
    EXPECT_NE(hooked->navigationItem()->leftBarButtonItem(), nullptr);
    nav->popViewController(false);

    platform::SharedRegistry::resetAll();
    EXPECT_FALSE(GlobalConfig::hooksInstalled());
    auto *plain = new HookTestPlainScreen;
    nav->pushViewController(plain, false);
    EXPECT_FALSE(plain->hidesBottomBarWhenPushed()) << "no push hook left behind";
    EXPECT_EQ(plain->navigationItem()->leftBarButtonItem(), nullptr) << "no lifecycle hook left behind";
    nav->popViewController(false);

    GlobalConfig::installGlobalHooks();
    EXPECT_TRUE(GlobalConfig::hooksInstalled());
    auto *again = new HookTestPlainScreen;
    nav->pushViewController(again, false);
    EXPECT_TRUE(again->hidesBottomBarWhenPushed());
    EXPECT_NE(again->navigationItem()->leftBarButtonItem(), nullptr);
}
