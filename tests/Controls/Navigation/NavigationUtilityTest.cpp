/*
 * Exercises the navigation helpers on live controller trees: finding the screen on show, pushing
 * in place of another screen, building screens from property maps, and moving a tab bar out and
 * back. Tests that need something visible install a controller tree as the window's root and make
 * the window key before asking a helper. Stacks are compared as lists of object names, so a
 * failure prints readable text. The dictionary test needs no window; it uses the screen class
 * declared here, whose meta-object code comes in through the moc include that closes the file.
 */
#include "Controls/Style/ControlsTest.h"

#include "Controls/Navigation/NavigationControllerUtility.h"
#include "Controls/Navigation/TabBarControllerShowHideBar.h"
#include "Controls/Navigation/ViewControllerUtility.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;

// Outside any anonymous namespace: made by class from its meta-object.
class UtilityTeamScreen : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(int teamId READ teamId WRITE setTeamId)
    Q_PROPERTY(QString teamName READ teamName WRITE setTeamName)
public:
    // Q_INVOKABLE records the constructor in the meta-object. Without it QMetaObject::newInstance
    // finds no constructor to call and returns null.
    Q_INVOKABLE UtilityTeamScreen() {}
    int teamId() const { return m_teamId; }
    void setTeamId(int id) { m_teamId = id; }
    QString teamName() const { return m_teamName; }
    void setTeamName(const QString &name) { m_teamName = name; }

private:
    // The defaults differ from 0 and from empty text, so a property that was left alone can be
    // told from one overwritten with a blank value.
    int m_teamId = -1;
    QString m_teamName = QStringLiteral("unset");
};

namespace {

ViewController *named(const QString &name)
{
    auto *screen = new ViewController;
    screen->setObjectName(name);
    return screen;
}

// Keeps the order of the stack, with the root's name first and the top screen's name last.
QStringList names(const QList<ViewController *> &stack)
{
    QStringList out;
    for (auto *screen : stack)
        out.append(screen->objectName());
    return out;
}

} // namespace

TEST_F(ControlsTest, FindBestViewControllerFollowsWhatIsShown)
{
    // Has to run before a root is installed below, as it pins null as the answer for a window
    // without controllers.
    EXPECT_EQ(ViewControllerUtility::currentViewController(), nullptr) << "no root yet";
    auto *tabs = new TabBarController;
    auto *mapRoot = named(QStringLiteral("map"));
    auto *mapStack = new NavigationController(mapRoot);
    auto *emptyStack = new NavigationController;
    // No tab is selected by hand, so the expectation of mapRoot also relies on the first
    // controller being the selected one.
    tabs->setViewControllers({mapStack, emptyStack});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    EXPECT_EQ(ViewControllerUtility::currentViewController(), mapRoot);

    auto *detail = named(QStringLiteral("detail"));
    mapStack->pushViewController(detail, false);
    EXPECT_EQ(ViewControllerUtility::currentViewController(), detail);
    auto *presented = named(QStringLiteral("presented"));
    detail->presentViewController(presented, false);
    EXPECT_EQ(ViewControllerUtility::currentViewController(), presented)
        << "the selected tab's stack presents a screen: that one is on top";

    // The search starts at the controller passed in, not at the window: emptyStack belongs to the
    // tab that is not selected, yet it is still the answer here.
    EXPECT_EQ(ViewControllerUtility::findBestViewController(emptyStack), emptyStack) << "an empty stack is itself";
    TabBarController noTabs;
    EXPECT_EQ(ViewControllerUtility::findBestViewController(&noTabs), &noTabs);
    EXPECT_EQ(ViewControllerUtility::findBestViewController(nullptr), nullptr);
}

TEST_F(ControlsTest, PushByReplacingSwapsTheScreenOrItsContainer)
{
    // A value of 0 or more in replace is an index into the replaced array below: 1 is b, 2 is c, 3
    // is d.
    struct Case { int replace; QStringList want; const char *why; };
    // The stack is a, b, c with d a child of b (b a container screen); -1 replaces a loose screen.
    const Case cases[] = {
        {2, {"a", "b", "new"}, "the top is swapped"},
        {1, {"a", "new"}, "a middle screen is swapped and the screens above it go"},
        {3, {"a", "new"}, "a child of a stacked container swaps the container"},
        {-1, {"a", "b", "c", "new"}, "a screen in no stack: a plain push"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto *a = named(QStringLiteral("a"));
        auto *navigation = new NavigationController(a);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto *b = named(QStringLiteral("b"));
        auto *c2 = named(QStringLiteral("c"));
        auto *d = named(QStringLiteral("d"));
        // Gives d a parent inside the stack without making it a stack entry, which is the
        // situation that index 3 tests.
        b->addChildViewController(d);
        navigation->pushViewController(b, false);
        navigation->pushViewController(c2, false);
        ViewController loose;
        ViewController *replaced[] = {a, b, c2, d};
        // The sign is tested first, because -1 must not reach the array as an index.
        ViewController *target = c.replace < 0 ? &loose : replaced[c.replace];

        auto *fresh = named(QStringLiteral("new"));
        // The push is animated, but the checks below wait for nothing: the stack, its top and the
        // visibility must be settled when the call returns.
        NavigationControllerUtility::pushViewController(*navigation, fresh, target, true);
        EXPECT_EQ(names(navigation->viewControllers()), c.want);
        EXPECT_EQ(navigation->topViewController(), fresh);
        EXPECT_TRUE(fresh->isVisible());
    }
}

TEST_F(ControlsTest, ScreensAreMadeFromPropertyDictionaries)
{
    // The helper hands back a raw pointer that the caller owns, hence the unique_ptr around the
    // results.
    std::unique_ptr<UtilityTeamScreen> plain(ViewControllerUtility::initWithPropertyDictionary<UtilityTeamScreen>({}));
    EXPECT_EQ(plain->teamId(), -1);
    EXPECT_EQ(plain->teamName(), QStringLiteral("unset"));

    // Mixes text that needs converting to int, text that fits as it is, and a key without a
    // matching property, which must not stop the others from being set.
    const QVariantMap properties{{QStringLiteral("teamId"), QStringLiteral("42")},
                                 {QStringLiteral("teamName"), QStringLiteral("周末徒步")},
                                 {QStringLiteral("noSuchKey"), 1}};
    std::unique_ptr<UtilityTeamScreen> team(
        ViewControllerUtility::initWithPropertyDictionary<UtilityTeamScreen>(properties));
    EXPECT_EQ(team->teamId(), 42) << "numeric text converts to the setter's type";
    EXPECT_EQ(team->teamName(), QStringLiteral("周末徒步"));

    // Here the class is a runtime value, so the result has the base type and can be null; the
    // assertion guards the cast that follows.
    std::unique_ptr<ViewController> byClass(
        ViewControllerUtility::initWithPropertyDictionary(UtilityTeamScreen::staticMetaObject, properties));
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(static_cast<UtilityTeamScreen *>(byClass.get())->teamId(), 42);
    EXPECT_EQ(ViewControllerUtility::initWithPropertyDictionary(QObject::staticMetaObject, properties), nullptr)
        << "a class that is no screen makes nothing";
}

TEST_F(ControlsTest, TabBarSlidesOutAndBackIn)
{
    auto *tabs = new TabBarController;
    auto *home = new ViewController;
    tabs->setViewControllers({home, new ViewController});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    EXPECT_FALSE(TabBarControllerShowHideBar::barHidden(*tabs)) << "never set reads no";

    // Both heights are read while the bar is still in place, as the reference for the hidden and
    // the restored layout.
    const int height = window->height();
    const int barHeight = tabs->tabBar()->height();
    TabBarControllerShowHideBar::setBarHidden(*tabs, true);
    EXPECT_TRUE(TabBarControllerShowHideBar::barHidden(*tabs));
    // y grows downwards, so a bar at y == height starts just past the last visible row. In a
    // window 600 high with a bar of 50, hiding gives y 600 and content 600; showing again gives
    // 550 for both.
    EXPECT_EQ(tabs->tabBar()->y(), height) << "the bar is below the screen";
    EXPECT_EQ(home->view()->height(), height) << "the content grows over its place";

    TabBarControllerShowHideBar::setBarHidden(*tabs, false);
    EXPECT_FALSE(TabBarControllerShowHideBar::barHidden(*tabs));
    EXPECT_EQ(tabs->tabBar()->y(), height - barHeight);
    EXPECT_EQ(home->view()->height(), height - barHeight);
    EXPECT_EQ(tabs->tabBar()->x(), 0);
}

#include "NavigationUtilityTest.moc"
