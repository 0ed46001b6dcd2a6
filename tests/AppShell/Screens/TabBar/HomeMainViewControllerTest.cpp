/*
 * Drives the application's tab bar as a user would: by taps, pushes, presented screens, badges and
 * timed checks. Most tests use a fixture that writes the settings, installs the reachability
 * override and builds an AppDelegate before launching, then works on the HomeMainViewController
 * the launch leaves in place. Two tests near the end build a bar of their own in a bare window,
 * because they need their own root screens or the built-in rating check. State is shared through
 * UserDefaults, AccountManager, the message and contact stores and the route hooks, so the order
 * of writing, showing and checking matters. Time moves by Clock::advance, and work finished
 * elsewhere is awaited with waitUntil.
 */
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/BadgeOfTabbarHelper.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "AppShell/Screens/TabBar/MainTabPlaceholderViewController.h"
#include "Controls/Badges/BadgeView.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Screens/Views/BindThirdPartiesViewController.h"
#include "Feedback/Screens/About/ConsoleViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Feed/Screens/DiscoverPage/NewDiscoverViewController.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Map/Screens/OfflineViews/OfflineMapTypeViewController.h"
#include "Messaging/Screens/Chat/Recent/RecentViewController.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Profile/Screens/MePage/MeViewController.h"
#include "Profile/Screens/MeViews/QXMeInfoView.h"
#include "Profile/Screens/MeViews/QXMeMenuView.h"
#include "Feed/FeedRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Settings/Screens/SettingViewController.h"
#include "Shop/Screens/Home/QXEquipmentViewController.h"
#include "Sport/Screens/Figures/QXSportHistoryViewController.h"
#include "Feedback/Screens/About/AboutAppViewController.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Feedback/Logic/Rating/CommentAppLogic.h"
#include "Feedback/Screens/Rating/CommentAppView.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Screens/MainPage/ActivityMainViewController.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

#include <functional>
#include <memory>
#include <thread>

using platform::Application;
using platform::Clock;
using platform::NavigationController;
using platform::UserDefaults;
using platform::ViewController;

// Screens are told apart by their class names, so these live outside any anonymous namespace.
class ShopRootScreen : public KorvaViewController
{
    Q_OBJECT
};

// Gives the class-switching test a type that derives from the shop tab's root but is not its exact
// class. A lookup that accepted base classes or subclasses would be caught by asking for it.
class SpecialShopRootScreen : public ShopRootScreen
{
    Q_OBJECT
};

// A screen with no behaviour of its own. It is what the delegate's track list link builds, so
// finding it on a stack proves that link was used, and it also serves as a neutral screen to push
// or present.
class TabTestListScreen : public KorvaViewController
{
    Q_OBJECT
};

// Stands in for the track editor: the test finishes it with its completion.
class TabTestEditorScreen : public KorvaViewController
{
    Q_OBJECT
public:
    // The completion is taken by value and moved into the public field, so a test can call it
    // later, at the moment a real editor would finish.
    explicit TabTestEditorScreen(TrackInfoEditCompletion done) : completion(std::move(done)) {}
    TrackInfoEditCompletion completion;
};

// The running application's tab bar, as the launch installs it.
class HomeTabBarTest : public UiTest
{
protected:
    // The order is fixed: server, settings and reachability come first, then the delegate with its
    // links, then launch(). Anything written after launch() would be too late for what the launch
    // itself reads or builds. The ASSERTs also guard the tests, since googletest skips the test
    // body after a fatal failure in SetUp.
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        // Points the application at the loopback server, so a test can answer a request by adding
        // a route to m_server.
        UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("kRegisteredDeviceIdfa"));
        // No message server: the socket stays closed instead of looking up the real one. A slow
        // lookup left it opening, and a request then, from a user without a session, signed
        // the user out.
        UserDefaults::standardUserDefaults().setObject(QStringLiteral(""), kSocketServerSetting);
        // Not the installation's first start: its help message would be one more unread message.
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("5.1.5"), kSystemHelpMessageMarker);
        // The override is set through a static call and so outlives this object; TearDown has to
        // take it out again.
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        m_delegate = std::make_unique<AppDelegate>();
        // The lambda reads m_loggedIn at the time of the call, so a test can log the user out
        // halfway by changing the field. It captures this, which is sound because TearDown
        // destroys the delegate while the fixture still exists.
        m_delegate->links().hasLoggedIn = [this] { return m_loggedIn; };
        m_delegate->links().makeMyTrackList = [] { return new TabTestListScreen; };
        // The track argument is ignored and the completion is passed on unchanged, so what the
        // test calls is exactly what the delegate handed to its editor.
        m_delegate->links().makeTrackInfoEditor = [](const KorvaTrackDataPtr &, TrackInfoEditCompletion done) {
            return new TabTestEditorScreen(std::move(done));
        };
        // The application is given a plain pointer; m_delegate stays the owner and must live as
        // long as the application may call it.
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch());
        m_tabs = m_delegate->homeTabBarViewController();
        ASSERT_NE(m_tabs, nullptr) << "the tab bar replaced the launch placeholder";
    }

    // Runs after a failed SetUp too, when m_delegate may still be null; reset() accepts that. The
    // delegate goes before the base fixture tears down, while the server and the fields its links
    // read are still there.
    void TearDown() override
    {
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }

    // Takes a tab type, not a position in the bar, and returns null for a type without a tab. The
    // two numberings differ, so a position must come from indexOfMainViewControllerFotType.
    NavigationController *tab(unsigned type) { return m_tabs->getMainNavigationControllerForType(type); }
    platform::Window *window() { return m_delegate->window(); }

    testing_support::LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
    // Borrowed from the delegate, which hands it out after launch. It must not be used once
    // TearDown has reset m_delegate.
    HomeMainViewController *m_tabs = nullptr;
    // Answers the delegate's hasLoggedIn link and nothing else. AccountManager keeps a login state
    // of its own, which tests change with setHasLoggedIn, so a test must pick the one its code
    // under test asks.
    bool m_loggedIn = true;
};

// Checks the table of tab types against the bar: position, title, both icons and the class of the
// root screen. The rows follow the types while the index column holds the place in the bar, which
// is why Me with 4 stands before Shop with 3.
TEST_F(HomeTabBarTest, FiveTabsInTheirOrderWithPlaceholdersForScreensNotBuilt)
{
    // An index of -1 marks a type that has no tab. Such rows leave the title null and the icons at
    // their defaults, since the loop moves on before it reads them.
    struct Case { unsigned type; int index; const char *title; IconId icon = IconId::Missing; IconId selected = IconId::Missing; };
    const Case cases[] = {
        {HomeMainViewController::Map, 0, "地图", IconId::TabTrack, IconId::TabTrackSelected},
        {HomeMainViewController::Sport, -1, nullptr},
        {HomeMainViewController::Outings, 1, "yueban", IconId::TabTeam, IconId::TabTeamSelected},
        {HomeMainViewController::Discover, 2, "explorer", IconId::TabDiscover, IconId::TabDiscoverSelected},
        {HomeMainViewController::Me, 4, "me", IconId::TabMe, IconId::TabMeSelected},
        {HomeMainViewController::Shop, 3, "equipment", IconId::TabEquipment, IconId::TabEquipmentSelected},
        {HomeMainViewController::Messages, -1, nullptr}, {7, -1, nullptr},
    };
    ASSERT_EQ(m_tabs->viewControllers().size(), 5);
    for (const Case &c : cases) {
        EXPECT_EQ(m_tabs->indexOfMainViewControllerFotType(c.type), c.index) << "type " << c.type;
        NavigationController *nav = tab(c.type);
        // Ties the two lookups together: a type has a navigation controller exactly when it has an
        // index. Sport, for example, must give -1 and null.
        EXPECT_EQ(nav != nullptr, c.index >= 0) << "type " << c.type;
        if (!nav)
            continue;
        // The table holds localisation keys, not finished titles, so the expected text goes
        // through the same lookup and the test does not depend on the language in use.
        const QString title = KRLocalizedString(QString::fromUtf8(c.title));
        EXPECT_EQ(nav->tabBarItem()->title(), title);
        EXPECT_FALSE(nav->tabBarItem()->image().isNull());
        // The tab's own icon and its selected state, from the registry.
        EXPECT_EQ(nav->tabBarItem()->image().cacheKey(), Icons::image(c.icon, 30).cacheKey()) << "type " << c.type;
        // Equal cache keys mean that both images share the same data, so this holds when the bar
        // uses the registry's own image and fails for a separately drawn copy that merely looks
        // the same.
        EXPECT_EQ(nav->tabBarItem()->selectedImage().cacheKey(), Icons::image(c.selected, 30).cacheKey()) << "type " << c.type;
        if (c.type == HomeMainViewController::Map) {
            EXPECT_NE(dynamic_cast<TrackMainViewController *>(nav->viewControllers().first()), nullptr)
                << "the map tab holds the main map";
            continue;
        }
        if (c.type == HomeMainViewController::Outings) {
            EXPECT_NE(dynamic_cast<ActivityMainViewController *>(nav->viewControllers().first()), nullptr)
                << "the outings tab opens on the outings main page";
            continue;
        }
        if (c.type == HomeMainViewController::Discover) {
            EXPECT_NE(dynamic_cast<NewDiscoverViewController *>(nav->viewControllers().first()), nullptr)
                << "the discover tab opens on the community's discover page";
            continue;
        }
        if (c.type == HomeMainViewController::Me) {
            EXPECT_NE(dynamic_cast<MeViewController *>(nav->viewControllers().first()), nullptr)
                << "the me tab opens on the me page";
            continue;
        }
        if (c.type == HomeMainViewController::Shop) {
            EXPECT_NE(dynamic_cast<QXEquipmentViewController *>(nav->viewControllers().first()), nullptr)
                << "the shop tab opens on the shop's home page";
            // Compares the class name listed for the type with that of the screen really built, so
            // renaming or replacing one without the other fails here.
            EXPECT_EQ(nav->viewControllers().first()->className(), HomeMainViewController::rootClassNameForType(c.type));
            continue;
        }
        auto *root = dynamic_cast<MainTabPlaceholderViewController *>(nav->viewControllers().first());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->title(), title) << "a placeholder shows the tab's title";
    }
    EXPECT_EQ(m_tabs->tabBar()->tintColor(), Palette::color(PaletteRole::Brand));
    EXPECT_FALSE(m_tabs->tabBar()->isTranslucent());
    // The 0 given to tab() is a tab type and not a position.
    EXPECT_EQ(HomeMainViewController::mainMapViewController(), tab(0)->viewControllers().first());
}

// Builds the deepest case before going back: another tab selected, a screen pushed on its stack
// and a third one presented over that. backToMainMapView() has to dismiss, pop and switch tabs,
// and each of the three is checked on its own.
TEST_F(HomeTabBarTest, BackToTheMainMapFromAScreenPresentedOverThePushedShop)
{
    m_tabs->setSelectedIndex(m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Shop));
    NavigationController *shop = tab(HomeMainViewController::Shop);
    // With nothing presented, showViewController works on the selected tab's stack, which is why
    // the shop is selected first. The stack grows from its root alone to 2.
    m_delegate->showViewController(new TabTestListScreen);
    ASSERT_EQ(shop->viewControllers().size(), 2) << "shown on the selected stack";
    EXPECT_TRUE(shop->topViewController()->hidesBottomBarWhenPushed());
    auto *modal = new TabTestListScreen;
    shop->topViewController()->presentViewController(modal, false);
    // The presented screen hangs on the pushed one, not on the bar, so the delegate has to follow
    // the stack's top screen to find it.
    ASSERT_EQ(m_delegate->currentTopPresentedViewController(), modal);

    ViewController *map = m_delegate->backToMainMapView();
    EXPECT_EQ(map, HomeMainViewController::mainMapViewController());
    EXPECT_EQ(m_tabs->selectedViewController(), tab(HomeMainViewController::Map));
    EXPECT_EQ(shop->viewControllers().size(), 1) << "the shop stack is back at its root";
    // When nothing is presented the delegate answers with the tab bar itself, not null, so
    // comparing with m_tabs is the way to test for an empty chain.
    EXPECT_EQ(m_delegate->currentTopPresentedViewController(), m_tabs) << "nothing is presented any more";
}

// Follows showViewController's choice between pushing and presenting. A navigation controller
// presented over the bar receives the push in place of the selected tab, and a topmost screen
// without a stack presents the new one instead.
TEST_F(HomeTabBarTest, ShowingAScreenFromAPresentedStackPushesOntoIt)
{
    auto *root = new TabTestListScreen;
    auto *nav = new NavigationController(root);
    m_tabs->presentViewController(nav, false);
    m_delegate->showViewController(new TabTestListScreen);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    // A null screen is ignored: the stack keeps its 2 screens.
    m_delegate->showViewController(nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 2);

    auto *modal = new TabTestListScreen;
    // The modal is presented bare, without a navigation controller around it, so there is no stack
    // to push onto and the next screen can only be presented from it.
    nav->topViewController()->presentViewController(modal, false);
    m_delegate->showViewController(new TabTestListScreen);
    EXPECT_NE(modal->presentedViewController(), nullptr) << "a screen outside any stack presents the next one";
}

// Runs the editor twice, first left without saving and then saved. Both must report to the caller,
// but only the saved one opens the track list.
TEST_F(HomeTabBarTest, SavedTrackEditsOpenTheTrackList)
{
    // wantStack is the depth of the selected tab's stack afterwards: 1 is the root alone, 2 is the
    // root with the track list pushed on it.
    struct Case { bool saved; int wantStack; };
    for (const Case &c : {Case{false, 1}, Case{true, 2}}) {
        // Each round starts from a bare map tab, so nothing the unsaved round left presented can
        // be taken for the second editor.
        m_delegate->backToMainMapView();
        // Kept as a list so that the check below covers both the flag and the number of reports: a
        // second call of the completion would make the lists differ.
        QList<bool> reported;
        m_delegate->presentTrackInfoEditViewControllerWithTrackData(
            nullptr, [&](const KorvaTrackDataPtr &, bool saved) { reported.append(saved); });
        // The editor is presented inside a navigation controller of its own, so the test has to
        // unwrap it to reach the screen and its completion.
        auto *editorNav = dynamic_cast<NavigationController *>(m_delegate->currentTopPresentedViewController());
        ASSERT_NE(editorNav, nullptr);
        auto *editor = dynamic_cast<TabTestEditorScreen *>(editorNav->viewControllers().first());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->navigationItem()->leftBarButtonItem()->title(), QStringLiteral("返回"));
        // Plays the editor's finish with the round's flag. The delegate's wrapper runs within this
        // call, so the report and the pushed list can be checked straight after it.
        editor->completion(nullptr, c.saved);
        EXPECT_EQ(reported, QList<bool>{c.saved});
        NavigationController *selected = m_tabs->selectedMainNavigationController();
        EXPECT_EQ(selected->viewControllers().size(), c.wantStack) << "saved " << c.saved;
        if (c.saved) {
            EXPECT_NE(dynamic_cast<TabTestListScreen *>(selected->topViewController()), nullptr);
            EXPECT_EQ(m_delegate->currentTopPresentedViewController(), m_tabs) << "the editor was dismissed";
        }
    }
}

// The dot depends on a stored count and a separate achievement flag. The count goes 0, 0, 1, 2, 1,
// 0 through the calls, and the dot has to stay until the last step back to 0.
TEST_F(HomeTabBarTest, MeBadgeIsADotForACountOrAnAchievement)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    const int me = m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me);
    auto dot = [&] { return BadgeOfTabbarHelper::hasBadgeOnItemIndex(m_tabs->tabBar(), me); };

    // Taking one off an empty count must leave 0. If it went to -1, the two additions below would
    // give 1 and the first subtraction would already remove the dot.
    BadgeOfTabbarHelper::minusBadgeCountAtMe();
    EXPECT_EQ(defaults.integerForKey(kMeBadgeCountKey), 0) << "never below 0";
    EXPECT_FALSE(dot());
    BadgeOfTabbarHelper::addBadgeCountAtMe();
    BadgeOfTabbarHelper::addBadgeCountAtMe();
    EXPECT_EQ(defaults.integerForKey(kMeBadgeCountKey), 2);
    EXPECT_TRUE(dot());
    // The dot and the number are separate views on the same item, looked up by separate calls. A
    // count of 2 must show the dot and leave the number's view null.
    const QWidget *shown = TabBarBadge::badgeOnItemIndex(*m_tabs->tabBar(), me);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(10, 10)) << "the kit's dot over the item";
    EXPECT_EQ(TabBarBadge::countOnItemIndex(*m_tabs->tabBar(), me), nullptr) << "no count";
    BadgeOfTabbarHelper::minusBadgeCountAtMe();
    EXPECT_TRUE(dot());
    BadgeOfTabbarHelper::minusBadgeCountAtMe();
    EXPECT_FALSE(dot());

    // The count is back at 0 here, so a dot can come from the flag alone.
    defaults.setBool(true, kArchiveBadgeHasKey);
    BadgeOfTabbarHelper::showOrHiddenBadgeAtMe();
    EXPECT_TRUE(dot()) << "the achievement flag alone shows the dot";

    // Without a login showOrHiddenBadgeAtMe changes nothing in either direction. The achievement
    // flag is still set, so the last call would bring the dot back if the login were not looked
    // at.
    m_loggedIn = false;
    BadgeOfTabbarHelper::showOrHiddenBadgeAtMe();
    EXPECT_TRUE(dot()) << "a logged-out user's existing dot stays";
    // Removes the view directly, without touching the stored count or flag, to get a logged-out
    // state with no dot.
    BadgeOfTabbarHelper::hideBadgeOnItemIndex(m_tabs->tabBar(), me);
    BadgeOfTabbarHelper::showOrHiddenBadgeAtMe();
    EXPECT_FALSE(dot()) << "and a missing one is not added";
}

// An unread reply is kept as a flag beside the me count. The test raises it from another thread,
// clears it, then sets flag and count together to show that clearing one leaves the other.
TEST_F(HomeTabBarTest, AReplyOfCustomerServiceIsADotUntilTheHistoryIsLeftNeverACount)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    const int me = m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me);
    auto dot = [&] { return BadgeOfTabbarHelper::hasBadgeOnItemIndex(m_tabs->tabBar(), me); };
    FeedbackBusinessHandle::sharedInstance().prepareForHandle();
    ASSERT_FALSE(dot());

    // Two replies, from the socket's push thread as they come.
    QThread *socket = QThread::create([] {
        for (int i = 0; i < 2; ++i) {
            KorvaneIMPackageSend push;
            push.command = {'B', 13};
            // Each post carries its own shared copy of the package, so it stays valid for a
            // receiver that handles it after this loop step has ended.
            platform::NotificationCenter::defaultCenter().post(SeverDataPushNote{std::make_shared<KorvaneIMPackageSend>(push)});
        }
    });
    socket->start();
    // Both posts have been made when wait() returns, and a QThread must not be deleted while it
    // runs. The main thread is blocked meanwhile, so work queued for it runs later, inside
    // waitUntil.
    socket->wait();
    delete socket;
    ASSERT_TRUE(testing_support::waitUntil(dot)) << "the shell redraws the dot for the reply";
    // Two pushes store 1, not 2: the value is set and not added to.
    EXPECT_EQ(defaults.integerForKey(kReceiveFeedBackInfoKey), 1);
    EXPECT_EQ(defaults.integerForKey(kMeBadgeCountKey), 0) << "two replies are one flag, not a count of 2";
    EXPECT_EQ(TabBarBadge::countOnItemIndex(*m_tabs->tabBar(), me), nullptr);

    // Leaving the history clears the mark and the dot with it.
    FeedbackBusinessHandle::clearUnreadReplyMark();
    // Checked without waiting, since clearUnreadReplyMark() redraws the dot before it returns when
    // called on this thread.
    EXPECT_FALSE(dot());

    // A count of its own keeps the dot when the mark goes.
    BadgeOfTabbarHelper::addBadgeCountAtMe();
    defaults.setInteger(1, kReceiveFeedBackInfoKey);
    // Mark and count are both 1 before this call. Only the mark goes to 0, so the count of 1 still
    // holds the dot.
    FeedbackBusinessHandle::clearUnreadReplyMark();
    EXPECT_TRUE(dot());
    EXPECT_EQ(defaults.integerForKey(kMeBadgeCountKey), 1) << "leaving takes nothing off the count";
}

// Three unread messages are stored and then counted by two independent paths: the desktop icon
// when the application enters the background, and the me tab from its page. Changing the icon's
// number afterwards must not reach the tab.
TEST_F(HomeTabBarTest, TheIconBadgeCountsUnreadChatsAndTheMeTabCountsThemFromTheStores)
{
    Application &application = Application::sharedApplication();
    const int me = m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me);
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    // The user's id differs from the sender's 1024 below, so the messages count as received and
    // not as the user's own.
    user->uid = 1000;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    auto store = LocalMessageManager::manager();
    for (int i = 0; i < 3; ++i) {
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader header;
        header.senderID = 1024; // from someone else, not read yet
        // Each message gets a time one second after the one before it, so the three have distinct
        // times.
        header.time = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC);
        message->setMessageHeader(header);
        message->setTextBody(QStringLiteral("hi"));
        EXPECT_TRUE(store->saveMessage(message));
    }
    // Called directly on the delegate, since the icon's number is brought up to date on the way to
    // the background.
    m_delegate->applicationDidEnterBackground(application);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 3);

    // The me page made with the bar counts from the stores about 2 s after start-up.
    platform::Clock::advance(MeViewController::kFirstBadgeDelay);
    const auto count = [&] { return TabBarBadge::countOnItemIndex(*m_tabs->tabBar(), me); };
    // The number's view does not exist until there is a count to show, so the condition tests for
    // null before it reads the text.
    ASSERT_TRUE(testing_support::waitUntil([&] { return count() && count()->text() == QStringLiteral("3"); }));
    // The desktop's icon number is no second writer of the tab's.
    application.setApplicationIconBadgeNumber(120);
    QApplication::processEvents();
    EXPECT_EQ(count()->text(), QStringLiteral("3"));
    // The login was set through static calls and does not go away with the fixture's members, so
    // the test puts it back.
    AccountManager::setHasLoggedIn(false);
}

// Taps rows of the me page and checks what lands on the tab's stack. Rows that work without an
// account open a screen that hides the tab bar; the two that need one leave the stack alone and
// ask for a login.
TEST_F(HomeTabBarTest, MeTabRowsOpenTheirScreensWithoutTheTabBar)
{
    m_tabs->setSelectedIndex(m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    NavigationController *me = tab(HomeMainViewController::Me);
    auto *page = dynamic_cast<MeViewController *>(me->viewControllers().first());
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
    platform::Clock::advance(1); // taps count once the launch has settled
    QApplication::processEvents();
    ASSERT_TRUE(m_delegate->appMainViewsLaunchFinished());
    // Nobody is logged in, so the launch shows the welcome page first; the user goes on without.
    ASSERT_NE(m_tabs->presentedViewController(), nullptr);
    // The taps below go to window coordinates, so a page still presented over the bar would
    // receive them in place of the rows.
    m_tabs->dismissViewController(false);
    QApplication::processEvents();

    // Compares the class name from the meta-object, for screens whose headers are not included
    // here. Unlike the dynamic_cast rows this accepts the exact class alone.
    const auto named = [](const char *name) {
        return [name](ViewController *top) { return QByteArray(top->metaObject()->className()) == name; };
    };
    // Each row holds an index path, a check for the screen it opens and a label for the failure
    // message. The path is the section followed by the row, both counted from 0.
    const struct
    {
        platform::IndexPath row;
        std::function<bool(ViewController *)> opened;
        const char *what;
    } rows[] = {
        {{1, 0}, [](ViewController *top) { return dynamic_cast<OfflineMapTypeViewController *>(top) != nullptr; }, "offline maps"},
        {{1, 1}, named("OutdoorStudyViewController"), "outdoor classroom"},
        {{1, 2}, [](ViewController *top) { return dynamic_cast<QXSportHistoryViewController *>(top) != nullptr; }, "sport records"},
        {{2, 0}, named("VelmoraTeamViewController"), "hand microphone"},
        {{4, 0}, [](ViewController *top) { return dynamic_cast<SettingViewController *>(top) != nullptr; }, "settings"},
        {{4, 4}, [](ViewController *top) { return dynamic_cast<AboutAppViewController *>(top) != nullptr; }, "about page"},
    };
    for (const auto &row : rows) {
        // The rows stand under the me header, some below the fold.
        page->tableView()->scrollToRowAtIndexPath(row.row, platform::TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        // A cell can be fetched only while its row is on screen, hence the scroll and the event
        // round before it. The pointer is used at once and looked up anew for the next row.
        platform::TableViewCell *cell = page->tableView()->cellForRowAtIndexPath(row.row);
        ASSERT_NE(cell, nullptr) << row.what;
        ui_testing::tap(window(), ui_testing::centreInWindow(cell->textLabel()));
        QApplication::processEvents();
        EXPECT_TRUE(row.opened(me->topViewController())) << row.what;
        EXPECT_TRUE(me->topViewController()->hidesBottomBarWhenPushed()) << row.what;
        // Goes back to the me page, as the next row can be tapped only when its table is the
        // visible screen again.
        me->popToRootViewController(false);
        QApplication::processEvents();
        platform::Clock::advance(1);
    }

    // The grid's tracks and interest points need no account.
    page->meMenuView()->selectEntry(QXMeMenuView::InterestPoints);
    QApplication::processEvents();
    EXPECT_NE(dynamic_cast<MainInterestPointViewController *>(me->topViewController()), nullptr);
    me->popToRootViewController(false);
    QApplication::processEvents();

    // Feedback and the account binding need an account: nobody is logged in, so they ask for a login.
    for (const platform::IndexPath &path : {platform::IndexPath{4, 2}, platform::IndexPath{4, 1}}) {
        page->tableView()->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        platform::TableViewCell *cell = page->tableView()->cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr);
        ui_testing::tap(window(), ui_testing::centreInWindow(cell->textLabel()));
        QApplication::processEvents();
        EXPECT_EQ(me->topViewController(), page) << "no screen without a login";
        // Looks for the topmost screen presented from the bar. The question is presented rather
        // than pushed, so the stack's top is still the me page.
        auto *ask = dynamic_cast<platform::AlertController *>(HomeMainViewController::topPresentedFrom(m_tabs));
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->message(), QStringLiteral("您还没有登录，是否先登录"));
        // The question has to go before the next round: it would cover the other row, and the
        // search would find this old one again.
        ask->dismissViewController(false);
        QApplication::processEvents();
        platform::Clock::advance(1);
    }
}

// Follows the badge on the feedback row through both changes: set after a reply notification, gone
// after the notification that the history was left. In each case the stored value is written
// before the post, as the post itself carries no value.
TEST_F(HomeTabBarTest, MeTabsFeedbackRowIsMarkedWhileAReplyIsUnread)
{
    NavigationController *me = tab(HomeMainViewController::Me);
    auto *page = dynamic_cast<MeViewController *>(me->viewControllers().first());
    ASSERT_NE(page, nullptr);
    const platform::IndexPath feedback{4, 2};
    // The cell is fetched on each call because the table may replace it when the row is redrawn. A
    // row off screen gives false, the same as an unmarked one.
    const auto marked = [&] {
        auto *cell = qobject_cast<QXTableViewCell *>(page->tableView()->cellForRowAtIndexPath(feedback));
        return cell && cell->showBadge();
    };
    m_tabs->setSelectedIndex(m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    QApplication::processEvents();
    // The row stands under the me header, below the fold.
    page->tableView()->scrollToRowAtIndexPath(feedback, platform::TableView::ScrollPosition::Middle, false);
    QApplication::processEvents();
    // Without this the next check would mean little, since marked() is also false when there is no
    // cell at all.
    ASSERT_NE(page->tableView()->cellForRowAtIndexPath(feedback), nullptr);
    EXPECT_FALSE(marked());

    // The reply push posts from the socket's thread.
    UserDefaults::standardUserDefaults().setInteger(1, kReceiveFeedBackInfoKey);
    std::thread push([] { platform::NotificationCenter::defaultCenter().post(kDidReceiveFeedBackInfoMsgNotition); });
    // After the join the post has been made, but the row is redrawn by the main thread, so the
    // change is awaited and not read at once.
    push.join();
    ASSERT_TRUE(testing_support::waitUntil(marked));

    UserDefaults::standardUserDefaults().setInteger(0, kReceiveFeedBackInfoKey);
    platform::NotificationCenter::defaultCenter().post(kFeedBackHistoryPopBackNotification);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !marked(); }));
}

// Walks one long path: three taps on the me header open no menu, three on the about page's header
// do, the menu leads to the console, and the console's tools act on the real track store and web
// page. Each step leaves the screen the next one starts from.
TEST_F(HomeTabBarTest, ThreeTapsOnTheAboutPagesHeaderOpenTheTestersMenuAndItsConsole)
{
    m_tabs->setSelectedIndex(m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    NavigationController *me = tab(HomeMainViewController::Me);
    auto *entry = dynamic_cast<MeViewController *>(me->viewControllers().first());
    ASSERT_NE(entry, nullptr);
    QApplication::processEvents();
    platform::Clock::advance(1); // taps count once the launch has settled
    QApplication::processEvents();
    m_tabs->dismissViewController(false); // the welcome page of a logged-out start
    QApplication::processEvents();
    ASSERT_NE(entry->meInfoView(), nullptr);

    // Three taps on the header's teams counter, logged in: each opens my teams, none the testers' menu.
    int myTeams = 0;
    // Replaces the route to the teams screen with a counter, so the taps leave the me page in
    // place and can be counted.
    TeamsRoutes::shared().openMyTeams.install([&](platform::ViewController *) { ++myTeams; });
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 1000;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    QWidget *teams = entry->meInfoView()->countMenuView()->itemView(QXCountMenuView::TeamIndex);
    // Searches again on each call, so it follows the menus as they come and go. It gives null when
    // the topmost screen is not an alert, for instance the bar itself.
    auto sheet = [&] { return dynamic_cast<platform::AlertController *>(HomeMainViewController::topPresentedFrom(m_tabs)); };
    for (int taps = 0; taps < 3; ++taps)
        ui_testing::tap(window(), ui_testing::centreInWindow(teams));
    QApplication::processEvents();
    EXPECT_EQ(sheet(), nullptr) << "the me header has no testers' menu";
    // Three quick taps count as three single ones here, none of them swallowed by a gesture that
    // waits for three.
    EXPECT_EQ(myTeams, 3);
    AccountManager::setHasLoggedIn(false);
    platform::Clock::advance(1);

    entry->tableView()->scrollToRowAtIndexPath({4, 4},
                                               platform::TableView::ScrollPosition::Middle, false);
    QApplication::processEvents();
    ui_testing::tap(window(), ui_testing::centreInWindow(
                                  entry->tableView()->cellForRowAtIndexPath({4, 4})->textLabel()));
    QApplication::processEvents();
    auto *about = dynamic_cast<AboutAppViewController *>(me->topViewController());
    ASSERT_NE(about, nullptr);
    platform::Clock::advance(1);
    for (int taps = 0; taps < 3; ++taps)
        ui_testing::tap(window(), ui_testing::centreInWindow(about->headerView()->titleLabel()));
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), QStringLiteral("请选择操作"));
    QStringList titles;
    for (const platform::AlertAction &action : sheet()->actions())
        titles.append(action.title);
    // The order matters beyond the texts: the click below picks button 1, the second entry, by its
    // position.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("查看轨迹草稿"), QStringLiteral("切换网络环境"), QStringLiteral("活动测试"),
                                   QStringLiteral("取消")}));
    sheet()->actionButtons().at(1)->click();
    QApplication::processEvents();
    auto *console = dynamic_cast<ConsoleViewController *>(me->topViewController());
    ASSERT_NE(console, nullptr) << "pushed on the about page's stack";

    // The console's tools are the application's own: its web page, and the sport records' reset.
    KorvaTrackInfoPtr sport = KorvaTrackInfo::create();
    // Makes a sport record that looks uploaded already, with an id of 77 and a backup mark of 1.
    // The reset has to bring both to 0, so neither may start there.
    sport->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    sport->setSportId(77);
    sport->setSportsBackUpMarkStatus(1);
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackRecord(sport));
    console->resetSportSync();
    // The message is shown when the reset is done, so waiting for it also waits for the store. Its
    // 1 counts the record saved above.
    ASSERT_TRUE(testing_support::waitUntil([&] { return console->shownMessage() == QStringLiteral("1 sport record reset."); }));
    // Reads the record from the store by its id again, so the checks look at what was saved and do
    // not rely on the object filled in above.
    const KorvaTrackInfoPtr reset = TrackDataManager::manager()->trackFromURIRepresentation(sport->storeID());
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->sportId(), 0);
    EXPECT_EQ(reset->sportsBackUpMarkStatus(), 0);

    console->moreItemTapped(nullptr);
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    sheet()->actionButtons().at(1)->click(); // Web
    QApplication::processEvents();
    auto *page = dynamic_cast<QWebViewController *>(me->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->originalUrl(), ConsoleViewController::webToolUrl().toString());
    EXPECT_FALSE(page->auth()) << "without the user's authentication";
}

// Uses the plain UiTest and a bar in a window of its own, so no AppDelegate takes part. The shop
// tab gets a known root class, and the rating check is replaced by a recorder so that its timing
// can be seen.
TEST_F(UiTest, SwitchingByClassNeedsTheExactClassAndCommentCheckWaitsFiveSeconds)
{
    // Only the shop's root is supplied; the bar still has its other tabs, which is why the shop
    // keeps index 3.
    QMap<unsigned, HomeMainViewController::RootScreen> roots;
    roots.insert(HomeMainViewController::Shop, {[] { return new ShopRootScreen; }, nullptr});
    platform::Window window;
    auto *tabs = new HomeMainViewController(roots);
    QList<QWidget *> asked;
    // Set before the window becomes visible, so it is in place before the bar's waiting time can
    // end.
    tabs->setCommentAppCheck([&](QWidget *view) { asked.append(view); });
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();

    EXPECT_EQ(tabs->switchToViewControllerOfClass<SpecialShopRootScreen>(), nullptr) << "a subclass is another class";
    // A class that no tab has as its root returns null and must leave the selection alone.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    ViewController *shop = tabs->switchToViewControllerOfClass<ShopRootScreen>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_EQ(tabs->indexOfMainViewControllerFotType(HomeMainViewController::Shop), 3)
        << "a tab's own root class is recognised";

    // The two steps stand on either side of the limit: nothing at 4.9 s, one call at 4.9 + 0.1 = 5
    // s.
    Clock::advance(4.9);
    EXPECT_TRUE(asked.isEmpty());
    Clock::advance(0.1);
    // Comparing the whole list also shows that the check ran once, and that it was handed the
    // bar's own view.
    EXPECT_EQ(asked, QList<QWidget *>{tabs->view()});
}

// The counterpart of the test above: no check is set, so the bar runs its own and puts the rating
// card into its view after the same 5 seconds.
TEST_F(UiTest, TheRatingPromptIsTheBarsOwnCheck)
{
    // The ninth launch of this version was counted before: this one is the tenth.
    const QString version = QCoreApplication::applicationVersion();
    SettingManager::defaultManager().setAppVersionOfCommentApp(version);
    // The counters are kept under keys made from the version, so they have to use the running one.
    // They are written before the bar exists, so it finds 9 for this version and its own launch
    // makes 10.
    UserDefaults::standardUserDefaults().setInteger(10, CommentAppLogic::totalCountKey(version));
    UserDefaults::standardUserDefaults().setInteger(9, CommentAppLogic::currentCountKey(version));
    platform::Window window;
    auto *tabs = new HomeMainViewController;
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();

    Clock::advance(4.9);
    EXPECT_TRUE(tabs->view()->findChildren<CommentAppView *>().isEmpty());
    Clock::advance(0.1);
    EXPECT_EQ(tabs->view()->findChildren<CommentAppView *>().size(), 1) << "no hook set: the card itself";
}

// Fills the stores and the server first, then compares the me page's header and grid with them.
// Friends, teams and unread messages come from local stores, the cloud figures from the server;
// afterwards each entry is followed to the route it opens, with and without a login.
TEST_F(HomeTabBarTest, MeTabHeaderCountsFromTheStoresAndItsFriendsCounterOpensTheList)
{
    auto me = std::make_shared<KorvaIMPositionUserInfo>();
    me->uid = 42;
    me->nickName = QString::fromUtf8("山野行者");
    AccountManager::saveLoggedUserInfo(me);
    AccountManager::saveAuthCode(QStringLiteral("secret-code"));
    AccountManager::setHasLoggedIn(true);
    auto contacts = ContactMananger::manager();
    // Two contacts and, below, one team, so the header's counters must read 2 and 1. Different
    // numbers also reveal counters that were swapped.
    for (qint64 uid : {1001, 1002}) {
        auto user = std::make_shared<KorvaIMBaseUserInfo>();
        user->uid = uid;
        ASSERT_TRUE(contacts->saveUserInfo(user, true));
    }
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 88;
    ASSERT_TRUE(contacts->saveTeamInfo(team, true));
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    // The sender is the first of the two contacts and not the user with id 42, so the message is a
    // received one and makes an unread count of 1.
    header.senderID = 1001;
    header.time = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    message->setMessageHeader(header);
    message->setTextBody(QStringLiteral("hi"));
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(message));

    // The track count of 12 must appear in the grid as 12条云端 and the point count of 5 as 5云端.
    QVariantMap counts{{QStringLiteral("errCode"), 0}, {QStringLiteral("trackCount"), 12},
                       {QStringLiteral("ipointCount"), 5}};
    // The route captures this by reference and looks at it on each request, so setting it later
    // turns the answers from JSON into a 502 without a new route.
    bool failing = false;
    m_server.route("GET", QStringLiteral("/userInfoExt"), [&](const testing_support::HttpRequestRecord &) {
        return failing ? testing_support::HttpResponse::text("down", "text/plain", 502)
                       : testing_support::HttpResponse::json(counts);
    });
    int friendLists = 0;
    // These routes are replaced by counters and lists, so opening a destination leaves the me page
    // on top and the next click can follow directly. The posts list also records which screen
    // asked.
    ProfileRoutes::shared().openFriendsList.install([&](platform::ViewController *) { ++friendLists; });
    int myTeams = 0;
    TeamsRoutes::shared().openMyTeams.install([&](platform::ViewController *) { ++myTeams; });
    QList<platform::ViewController *> myPosts;
    FeedRoutes::shared().openMyPosts.install([&](platform::ViewController *from) { myPosts.append(from); });

    m_tabs->setSelectedIndex(m_tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    NavigationController *meTab = tab(HomeMainViewController::Me);
    auto *entry = dynamic_cast<MeViewController *>(meTab->viewControllers().first());
    ASSERT_NE(entry, nullptr);
    QApplication::processEvents();
    // Moves the clock past the page's first badge delay, so the counters are filled before they
    // are read.
    platform::Clock::advance(MeViewController::kFirstBadgeDelay);
    QXMeInfoView *info = entry->meInfoView();
    QXMeMenuView *menu = entry->meMenuView();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(info->myFriendCount(), 2u);
    EXPECT_EQ(info->myTeamCount(), 1u);
    // The unread count and the server's figures arrive later than the friend and team counts, so
    // they are awaited where the two above are read at once.
    ASSERT_TRUE(testing_support::waitUntil([&] { return info->unReadMessageCount() == 1u; }));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return menu->menuItem(QXMeMenuView::Tracks).detailText.endsWith(QString::fromUtf8("12条云端"));
    }));
    // The text has a local part and a cloud part with a comma between them. section(',', 1) takes
    // what follows the first comma, so the check does not depend on the local number.
    EXPECT_EQ(menu->menuItem(QXMeMenuView::InterestPoints).detailText.section(QLatin1Char(','), 1),
              QString::fromUtf8("5云端"));

    // All six entries are in the grid.
    QStringList titles;
    for (const QXGridMenuItem &item : menu->gridMenuView()->menuItems())
        titles.append(item.title);
    // The positions are used below: index 4 is 活动约伴 and index 5 is 动态.
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("轨迹"), QString::fromUtf8("兴趣点"), QString::fromUtf8("帖子"),
                                   QString::fromUtf8("我的勋章"), QString::fromUtf8("活动约伴"), QString::fromUtf8("动态")}));
    testing_support::renderToPng(*entry->view(), QStringLiteral("AppShell/MeViewController-header"));

    // A failing request leaves the counts as they were.
    failing = true;
    // Remembers how many requests came before, because the page has asked already and the wait
    // below must see a new one.
    const int asked = m_server.requestsTo(QStringLiteral("/userInfoExt")).size();
    entry->updateAlbumeNum();
    // Waits for a further request to arrive and for none to be pending. Checking sooner would pass
    // merely because the failing answer had not come back yet.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return m_server.requestsTo(QStringLiteral("/userInfoExt")).size() > asked
               && entry->userAssistObject()->pendingRequestCount() == 0;
    }));
    QApplication::processEvents();
    EXPECT_TRUE(menu->menuItem(QXMeMenuView::Tracks).detailText.endsWith(QString::fromUtf8("12条云端")));

    info->countMenuView()->itemView(QXCountMenuView::FriendIndex)->click();
    EXPECT_EQ(friendLists, 1);
    info->countMenuView()->itemView(QXCountMenuView::TeamIndex)->click();
    // Still 1 after the second click: the teams counter must not open the friends list as well.
    EXPECT_EQ(friendLists, 1);
    EXPECT_EQ(myTeams, 1) << "the teams counter opens my teams";
    EXPECT_EQ(meTab->topViewController(), entry);

    // The outings entry opens my outings.
    QList<platform::ViewController *> myOutings;
    OutingsRoutes::shared().openMyOutings.install([&](platform::ViewController *from) { myOutings.append(from); });
    // Calls the grid's delegate as a tap on the entry would, by its position, which also tests the
    // way from position to entry.
    menu->gridMenuView()->delegate()->didSelectedMenuAtIndex(menu->gridMenuView(), 4);
    EXPECT_EQ(myOutings, QList<platform::ViewController *>{entry});
    // The handler refers to the local list above, so it is taken out as soon as the check is done.
    OutingsRoutes::shared().openMyOutings.install({});

    // The feed posts entry opens the own posts, and asks for a login without one.
    menu->gridMenuView()->delegate()->didSelectedMenuAtIndex(menu->gridMenuView(), 5);
    ASSERT_EQ(myPosts.size(), 1);
    EXPECT_EQ(myPosts.first(), entry);
    // Logged out halfway, with the route still installed: the list staying at 1 shows that the
    // login is checked before the route is used.
    AccountManager::setHasLoggedIn(false);
    // Chooses the same entry by its name instead of by position 5, so the login check is seen to
    // hold on this way in too.
    menu->selectEntry(QXMeMenuView::Dynamics);
    EXPECT_EQ(myPosts.size(), 1) << "no posts without a login";
    auto *ask = dynamic_cast<platform::AlertController *>(HomeMainViewController::topPresentedFrom(m_tabs));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->message(), QStringLiteral("您还没有登录，是否先登录"));
}

#include "HomeMainViewControllerTest.moc"
