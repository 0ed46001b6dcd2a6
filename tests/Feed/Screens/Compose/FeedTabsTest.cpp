// The feed tabs: the tab sets with and without a user and across a log-in and a log-out, the
// friends priority and the red dot, a new post bringing back the latest list, the comment bars
// on a tab change, and the compose screen going on to the tabs. The compose entry every feed
// screen shares, and the openers of a post's detail and attachment.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/Device/TestVideo.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Containers/SegmentedTabControl.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Feed/Screens/Compose/DynamicComposeViewController.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Screens/FeedList/DynamicListViewController.h"
#include "Feed/Screens/FeedTabs/DiscoverDynamicViewController.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// SetUp installs one handler for both of these paths, and the handler compares its own path with
// the friends' one to choose the post ids and to decide whether the reply is held.
const QString kFeedTabsNewestPath = QStringLiteral("/dynamic/reqNewDynamicInfoList");
const QString kFeedTabsFriendsPath = QStringLiteral("/dynamic/reqFriendsDynamicInfoList");

// The id drives every field that differs between posts. Post 100 is dated 100 minutes back and
// written by uid 600, post 101 a minute earlier by uid 601, so rising ids run from newer to older
// and no author is the logged-in user 42.
QVariantMap feedTabsServerPost(qint64 id)
{
    const QVariantMap base{{QStringLiteral("dynamicId"), id},
                           {QStringLiteral("type"), 0},
                           {QStringLiteral("text"), QString::fromUtf8("第%1段山路，风很大").arg(id)},
                           {QStringLiteral("issueTime"), QDateTime::currentMSecsSinceEpoch() - id * 60000}};
    const QVariantMap creator{{QStringLiteral("uid"), 500 + id},
                              {QStringLiteral("userName"), QStringLiteral("walker%1").arg(id)},
                              {QStringLiteral("nickName"), QStringLiteral("山友%1").arg(id)}};
    return QVariantMap{{QStringLiteral("baseInfo"), base},
                       {QStringLiteral("extInfo"), QVariantMap{{QStringLiteral("zanNum"), 1}, {QStringLiteral("creater"), creator}}}};
}

QStringList feedTabsTitles(DiscoverDynamicViewController *tabs)
{
    // Without a segment control the result is an empty list, so a comparison with the expected
    // titles fails instead of the test crashing.
    return tabs->segmentControl() ? tabs->segmentControl()->sectionTitles() : QStringList();
}

// The types come in tab order, so one comparison checks both which lists exist and where they
// stand. The nearby list keeps type 2 when there is no friends list and it sits at index 1, which
// is why {0, 2} is expected then.
QList<qint64> feedTabsTypes(DiscoverDynamicViewController *tabs)
{
    QList<qint64> types;
    for (DynamicListViewController *list : tabs->controllers())
        types.append(list->dynamicListType());
    return types;
}

// The lists that scroll to the top on a status-bar tap, by tab.
QList<bool> feedTabsScrollToTop(DiscoverDynamicViewController *tabs)
{
    QList<bool> flags;
    for (DynamicListViewController *list : tabs->controllers())
        flags.append(list->enableScrollToTop());
    return flags;
}

// For a change while a screen is up: the flag is set before the note goes out, so whoever reacts
// to the note already reads the new state. Where the screen is built afterwards, the tests set the
// flag alone and post nothing.
void feedTabsSetLoggedIn(bool loggedIn)
{
    AccountManager::setHasLoggedIn(loggedIn);
    platform::NotificationCenter::defaultCenter().post(loggedIn ? kDidFinishLogBusinessHandleNote
                                                                : kDidFinishSignOutBusinessHandleNote);
    QApplication::processEvents();
}

// The tests look at the red dot straight after this call without processing events, so they count
// on the change reaching the dot before the call returns.
void feedTabsSetUnread(bool unread)
{
    DynamicBusinessHandler::sharedInstance().setHasUnreadFriendsDynamic(unread);
}

} // namespace

// The logged-in user 42, a window with a navigation stack, the loopback server answering the
// latest and the friends' posts with pages of 15 (the friends' held while not `friendsAnswer`).
class FeedTabsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // With animations off, a push, a pop or a page change can be checked after one round of
        // events.
        platform::Animation::setEnabled(false);
        EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeAllDynamicTask());
        for (const QString &path : {kFeedTabsNewestPath, kFeedTabsFriendsPath}) {
            // The path is captured by value because the loop variable is a reference that is gone
            // by the time a request arrives.
            server().route("*", path, [this, path](const HttpRequestRecord &request) {
                // A request without a page parameter reads as page 0 and gets the first page, like
                // page 1.
                const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
                QVariantList posts;
                // From page 2 on the answer is an empty list, so a list that loads more finds its
                // end at 15 posts. The latest posts have ids 100 to 114 and the friends' 300 to
                // 314, so an id tells which path it came from.
                if (page <= 1) {
                    for (int i = 0; i < 15; ++i)
                        posts.append(feedTabsServerPost((path == kFeedTabsFriendsPath ? 300 : 100) + i));
                }
                const HttpResponse reply =
                    HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), posts}});
                // The flag is read when a request arrives. Setting it to true later does not let
                // go a reply that is already held; that happens in TearDown.
                return path == kFeedTabsFriendsPath && !friendsAnswer ? reply.held() : reply;
            });
        }
        showScreenStack();
    }
    // The screens are closed before the held replies are released, and the events that follow are
    // processed while the fixture still stands.
    void TearDown() override
    {
        closeScreenStack();
        server().releaseHeld();
        QApplication::processEvents();
        // Asking first keeps the teardown from going to a handler that no test step has created.
        if (DynamicBusinessHandler::hasSharedInstance())
            DynamicBusinessHandler::stopHandler();
        EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeAllDynamicTask());
        // The compose test installs the real opener in this shared slot, and an empty one keeps it
        // from reaching the tests that run later.
        FeedRoutes::shared().openFeedCompose.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Hands back the controller it was given, so that creating and pushing it fit in one
    // expression. The push is not animated and the events are processed, so the tabs can be
    // checked on return.
    DiscoverDynamicViewController *show(DiscoverDynamicViewController *tabs)
    {
        navigation->pushViewController(tabs, false);
        QApplication::processEvents();
        return tabs;
    }

    int requestsTo(const QString &path) { return int(server().requestsTo(path).size()); }

    // Atomic, so that the server's handler may read it on another thread than the one the test
    // writes it on.
    std::atomic<bool> friendsAnswer{true};
};

// The first half builds a new screen for each log-in state. The second keeps one screen open while
// the user logs in and out again, and checks that tabs are added and removed around the lists that
// stay.
TEST_F(FeedTabsTest, TheTabsFollowTheUserAlsoWhileTheScreenIsShown)
{
    struct SetCase
    {
        bool loggedIn;
        QStringList titles;
        QList<qint64> types;
        const char *why;
    };
    const SetCase cases[] = {
        {true, {QStringLiteral("最新"), QStringLiteral("好友"), QStringLiteral("附近")}, {0, 1, 2}, "with a user"},
        {false, {QStringLiteral("最新"), QStringLiteral("附近")}, {0, 2}, "without one, no friends"},
    };
    for (const SetCase &c : cases) {
        AccountManager::setHasLoggedIn(c.loggedIn);
        DiscoverDynamicViewController *tabs = show(new DiscoverDynamicViewController);
        EXPECT_EQ(tabs->title(), QStringLiteral("动态")) << c.why;
        EXPECT_EQ(feedTabsTitles(tabs), c.titles) << c.why;
        EXPECT_EQ(feedTabsTypes(tabs), c.types) << c.why;
        EXPECT_EQ(tabs->currentPage(), 0u) << c.why;
        EXPECT_EQ(bool(tabs->redDotView()), c.loggedIn) << c.why;
        // value(0) gives false for an empty list, so missing controllers show up as a failed check
        // and not as an access out of range.
        EXPECT_EQ(feedTabsScrollToTop(tabs).value(0), true) << c.why;
        navigation->popViewController(false);
        QApplication::processEvents();
    }

    // Logged out; "附近" is the second tab and takes the status-bar tap.
    AccountManager::setHasLoggedIn(false);
    // Guarded pointers, so the checks after the log-in and the log-out can tell a screen that
    // stayed from one that was destroyed and replaced.
    QPointer<DiscoverDynamicViewController> tabs = show(new DiscoverDynamicViewController);
    tabs->segmentControl()->setSelectedSegmentIndex(1, false);
    EXPECT_EQ(feedTabsScrollToTop(tabs), (QList<bool>{false, true}));
    QPointer<DynamicListViewController> nearby = tabs->nearbyListVC();

    // The friends tab goes in between the two others, so "附近" moves from index 1 to 2. The user
    // was on index 1, which would now mean the friends; the screen goes back to index 0 instead.
    feedTabsSetLoggedIn(true);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(feedTabsTitles(tabs), (QStringList{QStringLiteral("最新"), QStringLiteral("好友"), QStringLiteral("附近")}));
    EXPECT_EQ(feedTabsTypes(tabs), (QList<qint64>{0, 1, 2}));
    ASSERT_TRUE(tabs->friendListVC());
    EXPECT_EQ(tabs->friendListVC()->parentViewController(), tabs.data());
    EXPECT_EQ(tabs->nearbyListVC(), nearby.data()) << "the lists the tabs had stay";
    EXPECT_EQ(tabs->currentPage(), 0u) << "back on the latest tab";
    EXPECT_EQ(tabs->segmentControl()->selectedSegmentIndex(), 0);
    ASSERT_TRUE(tabs->redDotView());
    feedTabsSetUnread(true);
    EXPECT_TRUE(tabs->redDotView()->isVisibleTo(tabs->segmentControl())) << "the dot listens now";

    tabs->segmentControl()->setSelectedSegmentIndex(2, false);
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentPage(), 2u);
    EXPECT_EQ(feedTabsScrollToTop(tabs), (QList<bool>{false, false, true}));
    ASSERT_TRUE(nearby->isViewLoaded());
    // The distance is measured between the two pages, so it holds wherever the scroll view stands.
    // With a scroll view 400 wide it is 800 here, and 400 after the log-out, when the nearby page
    // is the second again.
    EXPECT_EQ(nearby->view()->x() - tabs->newestListVC()->view()->x(), 2 * tabs->pagingScrollView()->width())
        << "the nearby page moved one page on";

    QPointer<DynamicListViewController> friends = tabs->friendListVC();
    feedTabsSetLoggedIn(false);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(feedTabsTitles(tabs), (QStringList{QStringLiteral("最新"), QStringLiteral("附近")}));
    EXPECT_EQ(feedTabsTypes(tabs), (QList<qint64>{0, 2}));
    EXPECT_FALSE(tabs->friendListVC());
    // The tabs drop the list at once, but the object itself may be deleted later from the event
    // loop, hence the wait on the guarded pointer.
    EXPECT_TRUE(waitUntil([&] { return !friends; })) << "the friends list goes";
    EXPECT_FALSE(tabs->redDotView());
    EXPECT_EQ(tabs->currentPage(), 0u);
    feedTabsSetUnread(true); // observers gone: nothing to reach
    tabs->segmentControl()->setSelectedSegmentIndex(1, false);
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentPage(), 1u);
    EXPECT_EQ(feedTabsScrollToTop(tabs), (QList<bool>{false, true}));
    EXPECT_EQ(nearby->view()->x() - tabs->newestListVC()->view()->x(), tabs->pagingScrollView()->width());
    // Gives the teardown the logged-in state the fixture started with.
    AccountManager::setHasLoggedIn(true);
}

// Covers which tab the screen opens on and whether the dot shows, then follows the dot on one open
// screen while the flag changes, up to the friends list clearing it.
TEST_F(FeedTabsTest, FriendsPriorityAndTheRedDotFollowTheUnreadFlag)
{
    struct OpenCase
    {
        bool loggedIn;
        bool unread;
        bool priority;
        quint64 page;
        bool dotShown;
        const char *why;
    };
    const OpenCase cases[] = {
        {true, true, true, 1, true, "unread friends' posts first"},
        {true, true, false, 0, true, "init opens on the latest, the dot shows"},
        {true, false, true, 0, false, "nothing unread: the latest"},
        {false, true, true, 0, false, "no user: no friends tab, no dot"},
    };
    friendsAnswer = false; // the friends list clears the flag once it has its first page
    for (const OpenCase &c : cases) {
        // The flag is set while there is a user and the case's own log-in state comes after it. In
        // the last case unread posts are thus on record when the user is gone, and the screen must
        // still open on the latest list.
        AccountManager::setHasLoggedIn(true);
        feedTabsSetUnread(c.unread);
        AccountManager::setHasLoggedIn(c.loggedIn);
        DiscoverDynamicViewController *tabs =
            show(c.priority ? DiscoverDynamicViewController::initWithFriendsDynamicPriority() : new DiscoverDynamicViewController);
        EXPECT_EQ(tabs->currentPage(), c.page) << c.why;
        EXPECT_EQ(tabs->segmentControl()->selectedSegmentIndex(), int(c.page)) << c.why;
        // A missing dot counts as one that is not shown, which lets the case without a user share
        // this check. Visibility is asked relative to the segment control, so it does not depend
        // on the window itself being on screen.
        EXPECT_EQ(tabs->redDotView() && tabs->redDotView()->isVisibleTo(tabs->segmentControl()), c.dotShown) << c.why;
        navigation->popViewController(false);
        QApplication::processEvents();
    }
    AccountManager::setHasLoggedIn(true);

    // The dot's place, just right of "好友", and the flag switching it.
    feedTabsSetUnread(false);
    DiscoverDynamicViewController *tabs = show(new DiscoverDynamicViewController);
    // The same widget is kept through the checks below: the flag shows and hides the dot and does
    // not build a new one.
    QWidget *dot = tabs->redDotView();
    ASSERT_TRUE(dot);
    const QWidget *row = tabs->segmentControl();
    // With three tabs "好友" is the middle one, so the dot is placed from the centre of the row: 17
    // to the right and 8 up, 8 by 8 in size. A row of 300 by 44 puts it at x 150 + 17 = 167 and y
    // 22 - 8 = 14.
    EXPECT_EQ(dot->geometry(), QRect(qRound(row->width() / 2.0 + 17), qRound(row->height() / 2.0 - 8), 8, 8));
    EXPECT_FALSE(dot->isVisibleTo(row));
    feedTabsSetUnread(true);
    EXPECT_TRUE(dot->isVisibleTo(row));
    feedTabsSetUnread(false);
    EXPECT_FALSE(dot->isVisibleTo(row));
    // Just the fact that a picture comes out is checked; its content is not compared with
    // anything.
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("FeedPages/DiscoverDynamicViewController")).isEmpty());
    feedTabsSetUnread(true);
    // The second picture is taken once the latest posts have arrived, so that it shows rows as
    // well as the dot.
    ASSERT_TRUE(waitUntil([&] { return !tabs->newestListVC()->items().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("FeedPages/DiscoverDynamicViewController-unread")).isEmpty());

    // Once the friends list has its first page, the dot goes.
    friendsAnswer = true;
    tabs->segmentControl()->setSelectedSegmentIndex(1, false);
    EXPECT_TRUE(waitUntil([&] { return !dot->isVisibleTo(row); }));
}

TEST_F(FeedTabsTest, ANewPostBringsBackTheLatestListAtItsTopAndTabChangesCloseTheCommentBars)
{
    DiscoverDynamicViewController *tabs = show(new DiscoverDynamicViewController);
    DynamicListViewController *newest = tabs->newestListVC();
    // Waits for the whole first page: the steps below need a post to comment on and enough rows to
    // scroll down.
    ASSERT_TRUE(waitUntil([&] { return newest->items().size() >= 15; }));
    QApplication::processEvents();

    // An open comment bar closes on every tab change, the lists keep their rows.
    newest->commentDynamicWithDynamicListFrame(newest->items().first(), nullptr);
    ASSERT_TRUE(newest->commentBar());
    EXPECT_TRUE(newest->commentBar()->isActive());
    tabs->segmentControl()->setSelectedSegmentIndex(1, false);
    QApplication::processEvents();
    // The bar object stays with its list and is merely inactive, so it can still be asked after
    // the tab change.
    EXPECT_FALSE(newest->commentBar()->isActive());
    EXPECT_EQ(tabs->currentPage(), 1u);
    DynamicListViewController *friends = tabs->friendListVC();
    // The friends list is given time to load here because a comment needs a first post to belong
    // to.
    ASSERT_TRUE(waitUntil([&] { return friends->items().size() >= 15; }));
    friends->commentDynamicWithDynamicListFrame(friends->items().first(), nullptr);
    ASSERT_TRUE(friends->commentBar() && friends->commentBar()->isActive());
    tabs->segmentControl()->setSelectedSegmentIndex(2, false);
    QApplication::processEvents();
    EXPECT_FALSE(friends->commentBar()->isActive());
    EXPECT_GE(newest->items().size(), 15);

    // Scrolled down on the latest list, then on the friends tab when a post is queued.
    tabs->segmentControl()->setSelectedSegmentIndex(0, false);
    QApplication::processEvents();
    newest->tableView()->setContentOffset(QPointF(0, 600), false);
    tabs->segmentControl()->setSelectedSegmentIndex(1, false);
    QApplication::processEvents();
    // Makes sure the offset survived the tab change. Had the list gone back to its top by itself,
    // the last check would pass without the new post doing anything. The bound of 100 leaves room
    // for content too short to scroll the full 600.
    ASSERT_GT(newest->tableView()->contentOffset().y(), 100);
    auto post = std::make_shared<DynamicInfo>();
    post->text = QString::fromUtf8("山顶的云海");
    post->issueTime = QDateTime::currentDateTimeUtc();
    // The note is posted by hand, without a compose screen or a request, so what follows is the
    // tabs' own answer to it.
    platform::NotificationCenter::defaultCenter().post(PublishNewDynamicNote{post}, post.get());
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentPage(), 0u);
    EXPECT_EQ(tabs->segmentControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(feedTabsScrollToTop(tabs), (QList<bool>{true, false, false}));
    EXPECT_TRUE(waitUntil([&] { return newest->tableView()->contentOffset().y() <= 0; })) << "the latest list at its top";
}

// Runs the real compose screen through its route, once with action 1, which goes on to the tabs,
// and once with action 0, which closes it. At the end the tabs are opened by a plain push, to
// compare what back does there.
TEST_F(FeedTabsTest, ComposeGoesOnToTheTabsWhoseBackClosesTheWholeStack)
{
    // A reply with error code 0 and an id lets publishing succeed without a real server.
    server().route("*", QStringLiteral("/dynamic/createDynamic"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicId"), 9101}});
    });
    TracksRoutes::install();
    NavigationRoutes::install();
    FeedRoutes::install();
    MessagingRoutes::install();
    struct ActionCase
    {
        qint64 action;
        bool tabs;
    };
    for (const ActionCase &c : {ActionCase{1, true}, ActionCase{0, false}}) {
        // A team post with its target can go without a text.
        auto team = std::make_shared<KorvaIMTeamInfo>();
        team->teamID = 77;
        team->teamName = QStringLiteral("周末登山队");
        auto prepared = std::make_shared<DynamicInfo>();
        prepared->type = DynamicTypeTeam;
        prepared->targetId = 77;
        prepared->extInfo = std::make_shared<DynamicExtInfo>();
        prepared->extInfo->typeInfo = team;
        FeedRoutes::FeedComposeRequest request;
        request.dynamicInfo = prepared;
        request.issueCompletionAction = c.action;
        auto *compose = dynamic_cast<DynamicComposeViewController *>(FeedRoutes::shared().openFeedCompose(root, request));
        ASSERT_TRUE(compose);
        compose->loadViewIfNeeded();
        QApplication::processEvents();
        // Closing the compose screen can destroy its stack while the waits and the observer below
        // still ask for it, so it is held by a guarded pointer.
        QPointer<platform::NavigationController> stack = compose->navigationController();
        ASSERT_TRUE(stack);

        // Records what is on top at the moment the post is announced. Tabs that came up after the
        // note would miss it and would not react to the new post.
        bool tabsBeforeNote = false;
        // The observer captures locals of this loop pass by reference, so it is removed on both
        // ways out of the pass, before those locals go.
        const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<PublishNewDynamicNote>(
            [&](const PublishNewDynamicNote &) {
                tabsBeforeNote = stack && qobject_cast<DiscoverDynamicViewController *>(stack->topViewController());
            });
        compose->publishItem()->trigger();
        if (!c.tabs) {
            EXPECT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); })) << "action 0 closes";
            platform::NotificationCenter::defaultCenter().removeObserver(token);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return stack && qobject_cast<DiscoverDynamicViewController *>(stack->topViewController()); }));
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        EXPECT_TRUE(tabsBeforeNote) << "the tabs are there when the post is announced";
        auto *tabs = qobject_cast<DiscoverDynamicViewController *>(stack->topViewController());
        // The tabs and their lists carry the same setting, so back from either means closing the
        // presented stack.
        EXPECT_TRUE(tabs->backToDismiss());
        for (DynamicListViewController *list : tabs->controllers()) {
            EXPECT_TRUE(list->backToDismiss());
        }
        // The two are the compose screen and the tabs above it, in a stack of their own that is
        // presented over the test's navigation.
        EXPECT_EQ(stack->viewControllers().size(), 2);
        EXPECT_EQ(navigation->presentedViewController(), stack.data());

        // A plain pop would lead back to the compose screen of a post that is already published.
        // With backToDismiss set, the whole presented stack goes, compose screen included.
        GlobalConfig::customerPopBack(*tabs);
        EXPECT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); })) << "back closes compose and tabs";
        QApplication::processEvents();
    }

    // Opened elsewhere, back pops as usual.
    DiscoverDynamicViewController *pushed = DiscoverDynamicViewController::showDiscoverDynamicListViewController(root);
    QApplication::processEvents();
    ASSERT_EQ(navigation->topViewController(), pushed);
    EXPECT_FALSE(pushed->backToDismiss());
    GlobalConfig::customerPopBack(*pushed);
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() == root; }));
}

// ---- the compose entry

namespace {

// Stands in for the application shell: only the top-most presented screen is asked.
class ComposeEntryNavigation : public AppNavigation
{
public:
    platform::Window *window() const override { return nullptr; }
    platform::ViewController *currentTopPresentedViewController() const override { return top; }
    platform::TabBarController *homeTabBarViewController() const override { return nullptr; }
    platform::ViewController *backToMainMapView() override { return nullptr; }
    void showMyTracklistViewController() override {}
    void showViewController(platform::ViewController *) override {}
    void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &, TrackInfoEditCompletion) override {}

    // Borrowed: the test that sets it also deletes the screen, after taking the shell out of use.
    platform::ViewController *top = nullptr;
};

} // namespace

// The logged-in user 42 on a screen of a navigation stack; the sheet and the compose screen
// are recorded, not shown.
class ComposeEntryTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The request is kept as a copy, so it can be read after the route call that delivered it has
    // returned.
    struct Opened
    {
        platform::ViewController *from;
        FeedRoutes::FeedComposeRequest request;
    };

    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // Nothing is shown. The recorded request holds the callbacks that the sheet would run, and
        // the tests call them to play the user's choice.
        MediaRoutes::shared().pickPhotoOrVideo.install(
            [this](platform::ViewController *from, const MediaRoutes::PhotoOrVideoPickRequest &request) {
                sheetFrom = from;
                sheets.append(request);
            });
        FeedRoutes::shared().openFeedCompose.install(
            [this](platform::ViewController *from, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
                composes.append({from, request});
                // No screen is opened, so the caller gets null where the real route would give it
                // the compose screen.
                return nullptr;
            });
        showScreenStack();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        closeScreenStack();
        // The two recorders capture this fixture and the log-in presenters capture locals of a
        // test body. Emptying the slots keeps them from being called once those are gone.
        MediaRoutes::shared().pickPhotoOrVideo.install({});
        FeedRoutes::shared().openFeedCompose.install({});
        LoginManager::setYesOrNoPresenter({});
        LoginManager::setPresentPasswordLogin({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    QString fileOfSize(const QString &name, qint64 bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // resize gives the file its exact length without any video data, which is enough for
        // checks that look at the size. The file is closed when the function returns.
        EXPECT_TRUE(file.resize(bytes));
        return path;
    }

    QTemporaryDir dir;
    QList<MediaRoutes::PhotoOrVideoPickRequest> sheets;
    platform::ViewController *sheetFrom = nullptr;
    QList<Opened> composes;
};

// Starts the entry with a topic, then runs the sheet's callbacks one after the other and checks
// the compose request that comes out of each. A second start without options checks the defaults.
TEST_F(ComposeEntryTest, TheSheetsResultsOpenTheComposeScreenWithTheTopic)
{
    auto tag = std::make_shared<TagInfo>();
    tag->tagId = 61;
    tag->tagName = QStringLiteral("徒步");
    DynamicComposeEntry::Options options;
    options.tagInfo = tag;
    options.issueCompletionAction = 0;
    DynamicComposeEntry *entry = DynamicComposeEntry::start(root, options);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry, DynamicComposeEntry::entryOf(root)) << "one entry per screen";
    ASSERT_EQ(sheets.size(), 1);
    // A reference into the recorded list. The second start below appends to that list and may move
    // its elements, so from there on the newest sheet is fetched again with last().
    const MediaRoutes::PhotoOrVideoPickRequest &sheet = sheets.first();
    EXPECT_EQ(sheetFrom, root);
    EXPECT_EQ(sheet.maxImagesCount, 6);
    EXPECT_EQ(sheet.columnNumber, 4);
    EXPECT_TRUE(sheet.pushPhotoPickerVc);
    EXPECT_EQ(sheet.maxVideoTimeLength, 60);
    EXPECT_EQ(sheet.minVideoTimeLength, 3);

    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // A camera video is short by itself: no size check, even above the album's limit.
    const QString recorded = fileOfSize(QStringLiteral("camera.mp4"), qint64(DynamicComposeEntry::kMaxVideoBytes) + 1);
    // The callback to run, and the number of photos and the video path that the compose request
    // must then carry. An empty path stands for a request without a file.
    struct ResultCase
    {
        std::function<void()> report;
        int images;
        QString video;
        const char *why;
    };
    const ResultCase cases[] = {
        {[&] { sheet.photosPicked({photo, photo, photo}, false); }, 3, {}, "photos from the album"},
        {[&] { sheet.photoTaken(photo); }, 1, {}, "a photo taken"},
        {[&] { sheet.videoRecorded(QUrl::fromLocalFile(recorded)); }, 0, recorded, "a camera video"},
        {[&] { sheet.photosPicked({}, false); }, 0, {}, "nothing picked: no media"},
    };
    for (const ResultCase &c : cases) {
        // Cleared before each report, so the count of 1 belongs to this case alone.
        composes.clear();
        c.report();
        ASSERT_EQ(composes.size(), 1) << c.why;
        const FeedRoutes::FeedComposeRequest &request = composes.first().request;
        EXPECT_EQ(composes.first().from, root) << c.why;
        EXPECT_EQ(request.images.size(), c.images) << c.why;
        EXPECT_EQ(request.fileInfo ? request.fileInfo->filePath() : QString(), c.video) << c.why;
        if (request.fileInfo) {
            EXPECT_EQ(request.fileInfo->fileType(), LocalFileManager::Video) << c.why;
        }
        // Compares the shared pointers: the request carries the very topic object that was passed
        // in the options.
        EXPECT_EQ(request.tagInfo, tag) << c.why;
        EXPECT_EQ(request.issueCompletionAction, 0) << c.why;
    }

    // The defaults: no topic, on to the feed tabs after publishing.
    composes.clear();
    DynamicComposeEntry::start(root);
    ASSERT_EQ(sheets.size(), 2);
    sheets.last().photoTaken(photo);
    ASSERT_EQ(composes.size(), 1);
    EXPECT_FALSE(composes.first().request.tagInfo);
    EXPECT_EQ(composes.first().request.issueCompletionAction, 1);
}

// Takes the size check by itself first, then a compression that fails, then one that succeeds.
TEST_F(ComposeEntryTest, AnAlbumVideoIsCompressedAndMustFitIn30MiB)
{
    DynamicComposeEntry *entry = DynamicComposeEntry::start(root);
    ASSERT_TRUE(entry && sheets.size() == 1);

    // The size check after compression, to the byte; a refused copy is removed.
    struct SizeCase
    {
        qint64 bytes;
        bool composed;
    };
    // The limit belongs to the allowed side: a file of exactly kMaxVideoBytes is composed and
    // kept, and one byte more is refused and the file deleted.
    for (const SizeCase &c : {SizeCase{qint64(DynamicComposeEntry::kMaxVideoBytes), true},
                              SizeCase{qint64(DynamicComposeEntry::kMaxVideoBytes) + 1, false}}) {
        const QString path = fileOfSize(QStringLiteral("compressed-%1.mp4").arg(c.bytes), c.bytes);
        composes.clear();
        // Called directly, as if the compression had just delivered this file. The result is there
        // on return, so nothing has to be waited for.
        entry->addVideoWithURL(QUrl::fromLocalFile(path));
        EXPECT_EQ(composes.size(), c.composed ? 1 : 0) << c.bytes;
        EXPECT_EQ(QFile::exists(path), c.composed) << c.bytes;
        if (c.composed) {
            ASSERT_TRUE(composes.first().request.fileInfo);
            EXPECT_EQ(composes.first().request.fileInfo->filePath(), path);
            EXPECT_EQ(composes.first().request.fileInfo->fileType(), LocalFileManager::Video);
        }
    }
    // One message for the two files: the refused one gives it and the accepted one adds none.
    EXPECT_EQ(shownMessages(root->view()), QStringList{QStringLiteral("你选择的视频文件过大，无法发送！")});

    // A file that is no video fails to compress.
    composes.clear();
    sheets.first().videoPicked(QUrl::fromLocalFile(fileOfSize(QStringLiteral("broken.mp4"), 4096)));
    // The callback returns while the compression is still under way, so the progress view can be
    // checked before the failure arrives.
    EXPECT_TRUE(entry->isCompressing());
    TaskProgressView *progress = TaskProgressView::viewInView(root->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QStringLiteral("视频压缩中"));
    EXPECT_FALSE(progress->cancelButton()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !entry->isCompressing(); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return entry->compressionTask()->state().kind == TaskState::Kind::Failed; }));
    // The failure is told in the same progress view, with its text changed. The cancel button is
    // hidden, as there is no longer anything to cancel.
    ASSERT_EQ(TaskProgressView::viewInView(root->view()), progress);
    EXPECT_EQ(progress->textLabel()->text(), QStringLiteral("视频压缩失败请重试"));
    EXPECT_TRUE(progress->cancelButton()->isHidden());
    EXPECT_TRUE(composes.isEmpty());

    // A real one goes to the compose screen as its compressed copy.
    const QString source = dir.filePath(QStringLiteral("album.mkv"));
    QString error;
    ASSERT_TRUE(test_video::write(source, 160, 120, 100, 25, test_video::Audio::None, &error)) << error.toStdString();
    sheets.first().videoPicked(QUrl::fromLocalFile(source));
    ASSERT_TRUE(waitUntil([&] { return !composes.isEmpty(); }, 60000));
    const KorvaFileInfoPtr file = composes.first().request.fileInfo;
    ASSERT_TRUE(file);
    // The compose screen gets the compressed copy and not the file picked in the album.
    EXPECT_NE(file->filePath(), source);
    EXPECT_TRUE(QFile::exists(file->filePath()));
    EXPECT_EQ(file->fileType(), LocalFileManager::Video);
    // The recorder does not take the file over as a compose screen would, so the test removes the
    // copy itself.
    QFile::remove(file->filePath());
}

// A long album video shows how far the compression is; cancelling it opens nothing and keeps
// no converted file.
TEST_F(ComposeEntryTest, CancellingACompressionKeepsNothing)
{
    DynamicComposeEntry *entry = DynamicComposeEntry::start(root);
    ASSERT_TRUE(entry && sheets.size() == 1);
    const QString source = dir.filePath(QStringLiteral("long-album.mkv"));
    QString error;
    // A much longer video than in the test before, and with sound, so that the compression is
    // still running when the cancel button is clicked.
    ASSERT_TRUE(test_video::write(source, 640, 480, 1500, 25, test_video::Audio::Pcm, &error)) << error.toStdString();
    const QDir videos(QDir(platform::Paths::documents()).filePath(QStringLiteral("video")));
    // The folder's files are listed beforehand, since it may hold some already. The same list
    // after the cancelling shows that no converted file was left and none of the others was lost.
    const QStringList before = videos.entryList(QDir::Files);

    sheets.first().videoPicked(QUrl::fromLocalFile(source));
    TaskProgressView *progress = TaskProgressView::viewInView(root->view());
    ASSERT_TRUE(progress);
    // Cancelling waits for the first percentage, so it hits a compression that is really under way
    // and not one that has yet to start.
    ASSERT_TRUE(waitUntil([&] { return !progress->percentLabel()->text().isEmpty(); }, 30000))
        << "the share read reaches the view";
    EXPECT_TRUE(progress->percentLabel()->text().endsWith(QLatin1Char('%')));
    progress->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return entry->compressionTask()->state().kind == TaskState::Kind::Cancelled; }, 30000));
    EXPECT_FALSE(entry->isCompressing());
    EXPECT_TRUE(waitUntil([&] { return TaskProgressView::viewInView(root->view()) == nullptr; }));
    EXPECT_TRUE(composes.isEmpty());
    EXPECT_EQ(videos.entryList(QDir::Files), before);
    EXPECT_TRUE(QFile::exists(source)) << "the picked video stays";
}

TEST_F(ComposeEntryTest, WithoutAUserItAsksToLogInAndOpensNoSheet)
{
    QStringList asked;
    int answer = 0;
    int logins = 0;
    // Notes the question and answers it at once. The answer is captured by reference, so the loop
    // below can change it without installing the presenter again.
    LoginManager::setYesOrNoPresenter([&](const QString &title, const QString &message, std::function<void(int)> done) {
        asked << title + QLatin1Char('|') + message;
        done(answer);
    });
    LoginManager::setPresentPasswordLogin([&] { ++logins; });
    AccountManager::setHasLoggedIn(false);
    // 0 is a no and 1 is a yes. The question comes up both times, but a single log-in is counted.
    for (int choice : {0, 1}) {
        answer = choice;
        DynamicComposeEntry::start(root);
    }
    AccountManager::setHasLoggedIn(true);
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("提示|您还没有登录，是否先登录")));
    EXPECT_EQ(logins, 1) << "only a yes opens the log-in";
    EXPECT_TRUE(sheets.isEmpty());
}

TEST_F(ComposeEntryTest, OverTheTopPresentedScreenWhenAsked)
{
    ComposeEntryNavigation shell;
    auto *presented = new platform::ViewController;
    shell.top = presented;
    AppNavigation::install(&shell);
    DynamicComposeEntry::Options options;
    options.overTopPresentedScreen = true;
    // The entry still belongs to the root. The option changes the screen that the sheet, and later
    // the compose screen, is opened from.
    DynamicComposeEntry::start(root, options);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetFrom, presented);
    QImage photo(20, 20, QImage::Format_RGB32);
    photo.fill(Qt::white);
    sheets.first().photoTaken(photo);
    ASSERT_EQ(composes.size(), 1);
    EXPECT_EQ(composes.first().from, presented);
    // The shell is still installed with a screen on top, so this shows that the option decides and
    // not the mere presence of such a screen. The option of the first start does not carry over to
    // this one.
    DynamicComposeEntry::start(root);
    EXPECT_EQ(sheetFrom, root) << "by default over the screen itself";
    // Taken out of use before the presented screen is deleted and before the shell itself leaves
    // the scope, so that nobody can ask it for a screen that is gone.
    AppNavigation::uninstall(&shell);
    delete presented;
}

// ---- the openers

TEST_F(FeedTabsTest, TheOpenersShowTheDetailWithThePostAndAStoredPointAsStored)
{
    PointsRoutes::install();
    server().routeJson("*", QStringLiteral("/ipointdetail"),
                       QVariantMap{{"errCode", 0},
                                   {"ipoints", QVariantList{QVariantMap{{"id", 35}, {"name", QStringLiteral("鹰嘴岩")}, {"type", 1},
                                                                        {"latitude", 30.5}, {"longitude", 120.5}}}}});
    // Wraps a point in a post the way the feed does: the type says that the attachment is a point,
    // and typeInfo holds the point itself.
    const auto attachedPost = [](const InterestPointDataPtr &attached) {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = 9;
        post->type = DynamicTypeInterestPoint;
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->typeInfo = attached;
        return post;
    };

    // An interest point post whose point the user keeps opens the stored copy.
    const auto store = KDInterestedPointManager::manager();
    ASSERT_TRUE(store);
    const InterestPointDataPtr kept = InterestPointData::create();
    kept->setName(QStringLiteral("观景台"));
    EXPECT_TRUE(store->addInterestPoint(kept));
    ASSERT_FALSE(kept->dataBaseStoreUrl().isEmpty());
    // A second object that has the store address of the kept point but not its name. If the detail
    // shows the kept object, it must have been looked up in the store by that address.
    const InterestPointDataPtr ofKept = InterestPointData::create();
    ofKept->setUpLoadId(35);
    ofKept->setDataBaseStoreUrl(kept->dataBaseStoreUrl());
    DynamicOpeners::showAttachmentDetailWithDynamicInfo(root, attachedPost(ofKept));
    QApplication::processEvents();
    auto *local = qobject_cast<LocalPointDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->pointData(), kept) << "the stored copy, not the post's";
    navigation->popToViewController(root, false);
    QApplication::processEvents();

    // Someone else's point opens as theirs: shown at once, and "同步" keeps a copy of it among
    // the user's own points, not as a backup of the sender's server record.
    const InterestPointDataPtr shared = InterestPointData::create();
    shared->setUpLoadId(35);
    shared->setName(QStringLiteral("鹰嘴岩"));
    shared->setCoordinate(30.5, 120.5);
    DynamicOpeners::showAttachmentDetailWithDynamicInfo(root, attachedPost(shared));
    QApplication::processEvents();
    auto *cloud = qobject_cast<CloudPointDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->cloudPointDetailOwnerType(), CloudPointDetailViewController::OtherUsersPoint);
    EXPECT_EQ(cloud->pointId(), 35);
    EXPECT_TRUE(cloud->hidesBottomBarWhenPushed());
    EXPECT_FALSE(ViewProgress::isLoading(cloud->view())) << "its rows show while it is fetched";
    EXPECT_EQ(cloud->title(), QStringLiteral("鹰嘴岩"));
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(QStringLiteral("/ipointdetail")).isEmpty(); }));
    // The download item is waited for because it becomes available some time after the screen is
    // up.
    ASSERT_TRUE(waitUntil([&] { return cloud->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem); }));
    const qsizetype before = store->getAllPoints().size();
    cloud->toolBar()->tapItem(CloudPointDetailViewController::DownloadItem);
    EXPECT_FALSE(ViewProgress::isLoading(cloud->view())) << "nothing is downloaded as a backup";
    EXPECT_FALSE(cloud->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem));
    // A lookup by server id 35 finds nothing, so the copy is not tied to the sender's record. It
    // is found by its name among all points instead.
    EXPECT_EQ(store->getInterestPointWithRemoteId(35), nullptr) << "not stored under the sender's server id";
    const InterestPointList all = store->getAllPoints();
    // Exactly one point is added; the point kept at the start is already part of the count taken
    // before.
    ASSERT_EQ(all.size(), before + 1);
    const auto keptCopy = std::find_if(all.begin(), all.end(), [](const InterestPointDataPtr &p) { return p->name() == QStringLiteral("鹰嘴岩"); });
    ASSERT_NE(keptCopy, all.end());
    EXPECT_FALSE((*keptCopy)->isSynced()) << "the user's own point, not backed up yet";
    navigation->popToViewController(root, false);
    QApplication::processEvents();
    // Both openers are shared beyond this test, so they are emptied again here.
    PointsRoutes::shared().openOtherUsersCloudPoint.install({});
    PointsRoutes::shared().openLocalPointDetail.install({});

    // The detail shares the row's post object, published or still queued; without a stack nothing.
    for (qint64 id : {qint64(4401), qint64(0)}) {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = id;
        post->text = QStringLiteral("山脊上的风");
        DynamicOpeners::showDynamicDetailViewController(root, post);
        QApplication::processEvents();
        auto *detail = qobject_cast<DynamicDetailViewController *>(navigation->topViewController());
        ASSERT_TRUE(detail) << id;
        EXPECT_EQ(detail->dynamic(), post) << id;
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
        navigation->popViewController(false);
        QApplication::processEvents();
    }
    // This controller is in no navigation stack, so there is nothing to push on, and the root must
    // still be on top afterwards. It has no owner either, so the test deletes it.
    auto loose = new platform::ViewController;
    DynamicOpeners::showDynamicDetailViewController(loose, std::make_shared<DynamicInfo>());
    EXPECT_EQ(navigation->topViewController(), root);
    delete loose;
}
