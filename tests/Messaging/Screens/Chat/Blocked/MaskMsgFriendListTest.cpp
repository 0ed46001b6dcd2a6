/*
 * Runs the blocked-users screen against a loopback server and checks paging, retrying after a
 * failure, unblocking by swipe and the ways into the screen. The fixture's fields are the server's
 * state: the route handlers read them when a request arrives, so a test changes a field first and
 * then makes the screen ask. A test opens the screen, waits until it has settled, and then
 * compares the pages asked with the rows in the table. The wait matters because requests, grouping
 * and overlays finish in the event loop, after the call that started them has returned.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Screens/Chat/Blocked/MaskMsgFriendListViewController.h"
#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Messaging/MessagingRoutes.h"
#include "Settings/Screens/PrivateSettingViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// The logged-in user 42 with the loopback server as the API, a phone-sized window with a
// navigation stack, and a server that keeps `blocked` users in pages.
class BlockedUsersTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The base fixture comes up first because the routes are added to its server, and they are in
    // place before the window is shown. TearDown undoes the steps in reverse.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        MessagingRoutes::install();
        server().route("*", QStringLiteral("/authorMasklist"), [this](const HttpRequestRecord &request) {
            return maskListPage(request);
        });
        server().route("*", QStringLiteral("/editCustomerMaskState"), [this](const HttpRequestRecord &request) {
            return unblockAnswer(request);
        });
        showScreenStack();
    }
    void TearDown() override
    {
        closeScreenStack();
        // The animation switch is static and outlives this fixture, so it is turned back on for
        // the tests that run afterwards.
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // User n of the server: ids from 1000, names that spread over several initials.
    static QVariantMap user(int n)
    {
        // User n takes name n % 6, so the initials run Z, A, Z, B, L, 9 and then repeat. The
        // number appended keeps the names distinct: user 1 is Ann1 and user 7 is Ann7.
        static const QStringList names = {QString::fromUtf8("张三"), QStringLiteral("Ann"), QString::fromUtf8("曾一"),
                                          QStringLiteral("bo"), QString::fromUtf8("李四"), QStringLiteral("9s")};
        return {{QStringLiteral("userId"), 1000 + n},
                {QStringLiteral("nickName"), QStringLiteral("%1%2").arg(names.at(n % names.size())).arg(n)}};
    }

    // Answers one page of the list, built from the page number and size the screen sent. Pages
    // count from 1, and a page past the end is a normal answer with no users.
    HttpResponse maskListPage(const HttpRequestRecord &request)
    {
        const int page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toInt();
        const int size = request.parameter(QStringLiteral("pageSize")).value_or(QString()).toInt();
        // The failure is an HTTP 502 with a plain-text body, unlike the refusal in unblockAnswer,
        // which is a JSON answer with an errCode.
        if (failingPages.contains(page))
            return HttpResponse::text("down", "text/plain", 502);
        QVariantList users;
        // An endless server claims one page more than the page asked, so the page is always full
        // and the screen sees no short page to stop at.
        const int total = endless ? (page + 1) * size : blocked;
        // With 61 users and a size of 30, page 3 runs from 60 to min(61, 90) and holds user 60
        // alone. With 30 users, page 2 starts at 30 and is empty.
        for (int n = (page - 1) * size; n < std::min(total, page * size); ++n)
            users.append(user(n));
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("msgMasklist"), users}});
    }

    // Answers a change of the mask state. A refusal returns before the count is touched, so the
    // server's list stays as it was.
    HttpResponse unblockAnswer(const HttpRequestRecord &request)
    {
        if (unblockRefused)
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5}, {QStringLiteral("errMsg"), QStringLiteral("busy")}});
        const int uid = request.parameter(QStringLiteral("customerId")).value_or(QString()).toInt();
        // Action 0 is counted as an unblock; another action succeeds without changing the state.
        // The server keeps a number and not a set, so its list then loses the highest-numbered
        // user, whichever id was sent. The comma keeps both changes under the if.
        if (request.parameter(QStringLiteral("action")) == QStringLiteral("0"))
            --blocked, unblocked.append(uid);
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    }

    // The page numbers in the order they were requested since the last clearRequests, repeats
    // included, which is how the tests tell a retry from a fresh start.
    QList<int> pagesAsked()
    {
        QList<int> pages;
        for (const HttpRequestRecord &request : server().requestsTo(QStringLiteral("/authorMasklist")))
            pages << request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toInt();
        return pages;
    }

    // Goes through the app's route and then takes whatever controller is on top. The result is
    // null if that is another screen, so callers assert it before use.
    MaskMsgFriendListViewController *open()
    {
        MessagingRoutes::shared().openBlockedUsers(root);
        QApplication::processEvents();
        return dynamic_cast<MaskMsgFriendListViewController *>(navigation->topViewController());
    }
    // Polled by waitUntil. It lets pending events run first, then wants no load in progress, no
    // loading overlay, no presented view and no grouping still to come; rows counted before the
    // grouping is done could be stale.
    bool settled(MaskMsgFriendListViewController *screen)
    {
        QApplication::processEvents();
        return !screen->logic().isLoading() && !LoadingViewHUD::hudInView(screen->view()) && !screen->inPresentView() &&
               !screen->hasPendingGrouping();
    }
    // The table is split into sections by initial, so the total is the sum over the sections.
    int rows(MaskMsgFriendListViewController *screen)
    {
        int count = 0;
        platform::TableView *table = screen->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section)
            count += table->numberOfRowsInSection(section);
        return count;
    }
    // The texts of the short messages over the screen.
    static QStringList shownMessages(MaskMsgFriendListViewController *screen)
    {
        return testing_support::shownMessages(screen->view());
    }

    // How many users the server lists: ids 1000 to 1000 + blocked - 1. Not used for the list while
    // endless is set.
    int blocked = 0;
    bool endless = false;
    bool unblockRefused = false;
    // Page numbers, counted from 1, that answer with a failure until a test takes them out.
    QList<int> failingPages;
    // Ids the server has unblocked, in the order of the requests.
    QList<int> unblocked;
};

} // namespace

TEST_F(BlockedUsersTest, PagesLoadUntilAShortPageWithTheSessionInAHeader)
{
    struct PageCase
    {
        int blocked;
        QList<int> pages;
        const char *why;
    };
    const PageCase cases[] = {
        {61, {1, 2, 3}, "30, 30 and 1"},
        {30, {1, 2}, "a full last page needs one more, empty, request"},
        {0, {1}, "nobody blocked"},
    };
    for (const PageCase &c : cases) {
        blocked = c.blocked;
        // The server lives through the three cases, so the requests of the case before are dropped
        // to keep pagesAsked to this one.
        server().clearRequests();
        MaskMsgFriendListViewController *screen = open();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitUntil([&] { return settled(screen); })) << c.why;
        EXPECT_EQ(pagesAsked(), c.pages) << c.why;
        EXPECT_EQ(rows(screen), c.blocked) << c.why;
        // The page index is back at 0 once loading has ended, whichever page was the last.
        EXPECT_EQ(screen->logic().currentPageIndex(), 0);
        if (c.blocked == 61) {
            const HttpRequestRecord request = server().requestsTo(QStringLiteral("/authorMasklist")).first();
            EXPECT_EQ(request.header("authCode"), QByteArray("0a0b"));
            EXPECT_FALSE(request.rawQuery.contains("authCode")) << "the session stays out of the URL";
            EXPECT_EQ(request.parameter(QStringLiteral("pageSize")), QStringLiteral("30"));
            EXPECT_EQ(screen->title(), QString::fromUtf8("屏蔽人列表"));
            // Digits come before letters and the Chinese names are filed under their Latin
            // initial, so A is section 1 and Z is section 4.
            EXPECT_EQ(screen->letterIndexArr(), (QStringList{"9", "A", "B", "L", "Z"}));
            // Of the users 0 to 60, 11 have n % 6 == 0 and 10 have n % 6 == 2, which makes 21
            // under Z.
            EXPECT_EQ(screen->tableView()->numberOfRowsInSection(4), 21) << "张 and 曾 both under Z";
            renderToPng(*window, QStringLiteral("Chat/MaskMsgFriendListViewController"));
            screen->scrollToSection(1);
            QApplication::processEvents();
            auto *cell = qobject_cast<ProfileTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
            ASSERT_TRUE(cell) << "the index strip scrolls its section into view";
            EXPECT_EQ(cell->profilenameLb()->text(), QStringLiteral("Ann1"));
        }
        if (c.blocked == 0) {
            EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
            ASSERT_TRUE(empty);
            EXPECT_EQ(empty->title(), QString::fromUtf8("暂无屏蔽用户"));
            EXPECT_EQ(empty->actionButton(), nullptr) << "nothing failed, nothing to ask again";
            renderToPng(*window, QStringLiteral("Chat/MaskMsgFriendListViewController-empty"));
        }
        // Back to the root, so that the next case opens a new screen which loads from page 1.
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(BlockedUsersTest, AServerThatNeverEndsStopsAtThePageCap)
{
    endless = true;
    MaskMsgFriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    const QList<int> pages = pagesAsked();
    // Asserted before last() is read, since last() needs a list that is not empty.
    ASSERT_EQ(pages.size(), MaskMsgFriendListLogic::kPageCap);
    EXPECT_EQ(pages.last(), MaskMsgFriendListLogic::kPageCap);
    EXPECT_TRUE(screen->logic().reachedPageCap());
    EXPECT_EQ(rows(screen), MaskMsgFriendListLogic::kPageCap * MaskMsgFriendListLogic::kPageSize);
}

TEST_F(BlockedUsersTest, AFailedPageKeepsItsNumberAndTheUsersBeforeIt)
{
    // Three pages when nothing fails: 30, 30 and 10. Page 2 fails, so page 3 is not asked for.
    blocked = 70;
    failingPages = {2};
    // The failure's message hides after its delay: with the clock held it stays until the
    // test has looked, however long a loaded machine takes to get there.
    platform::Clock::setNow(platform::Clock::now());
    MaskMsgFriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2}));
    EXPECT_EQ(rows(screen), 30) << "the first page stays listed";
    EXPECT_EQ(screen->logic().failedPage(), std::optional<int>(2));
    EXPECT_TRUE(shownMessages(screen).contains(QString::fromUtf8("网络连接失败，请检查网络")));

    failingPages.clear();
    screen->loadMaskMsgFriendList();
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 2, 3})) << "the failed page again, not page 1";
    EXPECT_EQ(rows(screen), 70);
    EXPECT_EQ(screen->logic().failedPage(), std::nullopt);
}

TEST_F(BlockedUsersTest, NothingLoadedOffersTheFailedPageAgain)
{
    blocked = 3;
    failingPages = {1};
    MaskMsgFriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_TRUE(empty && empty->actionButton());
    // The page must work again before the click, because the click sends the request.
    failingPages.clear();
    empty->actionButton()->click();
    // The row count is part of the wait, so the test goes on only when the retried page is in the
    // table.
    ASSERT_TRUE(waitUntil([&] { return settled(screen) && rows(screen) == 3; }));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 1}));
    // The empty view may be gone or merely hidden; both count as out of sight.
    EXPECT_TRUE(EmptyDataSetView::setViewInView(screen->tableView()) == nullptr ||
                !EmptyDataSetView::setViewInView(screen->tableView())->isVisible());
}

TEST_F(BlockedUsersTest, ASwipeUnblocksWithoutReloadingAndARefusalKeepsTheRow)
{
    blocked = 5;
    MaskMsgFriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    platform::TableView *table = screen->tableView();
    ASSERT_TRUE(screen->canEditRowAtIndexPath(table, {0, 0}));
    // Kept now because the row is gone after the unblock. It is Ann1, id 1001, as A is the first
    // section among the users 0 to 4.
    const qint64 first = screen->userAtIndexPath({0, 0})->uid;

    unblockRefused = true;
    screen->commitEditingStyle(table, platform::TableViewCell::EditingStyle::Delete, {0, 0});
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    EXPECT_EQ(rows(screen), 5);
    EXPECT_TRUE(shownMessages(screen).contains(QStringLiteral("busy")));

    unblockRefused = false;
    // Cleared after the refusal, so the requests checked below belong to the accepted unblock
    // alone.
    server().clearRequests();
    screen->commitEditingStyle(table, platform::TableViewCell::EditingStyle::Delete, {0, 0});
    ASSERT_TRUE(waitUntil([&] { return settled(screen) && rows(screen) == 4; }));
    EXPECT_EQ(unblocked, QList<int>{int(first)});
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/editCustomerMaskState")).value(0);
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.header("authCode"), QByteArray("0a0b"));
    EXPECT_TRUE(pagesAsked().isEmpty()) << "the handler's own note does not reload the list";
    for (int section = 0; section < table->numberOfSections(); ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            EXPECT_NE(screen->userAtIndexPath({section, row})->uid, first);
    }
}

TEST_F(BlockedUsersTest, BlockingElsewhereReloadsFromTheFirstPage)
{
    blocked = 2;
    MaskMsgFriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return settled(screen); }));
    server().clearRequests();
    // The list grows before the call because the server's answer to a block does not change the
    // count. The id 1007 is not among the users served; the reload is recognised by its third row.
    blocked = 3;
    bool done = false;
    FriendBusinessHandler::friendEditCustomerMaskStateWithTargetUserId(1007, true, [&](qint32, const QString &) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done && settled(screen) && rows(screen) == 3; }));
    // Exactly one request: three users are a short page, so the reload ends there.
    EXPECT_EQ(pagesAsked(), QList<int>{1});
}

TEST_F(BlockedUsersTest, ThePrivacySettingsRowOpensTheList)
{
    blocked = 1;
    auto *settings = new PrivateSettingViewController;
    navigation->pushViewController(settings, false);
    QApplication::processEvents();
    settings->didSelectRowAtIndexPath(settings->tableView(), {2, 0});
    MaskMsgFriendListViewController *screen = nullptr;
    // The lambda sets screen as it polls, so the controller found is at hand for the row check
    // that follows.
    ASSERT_TRUE(waitUntil([&] {
        screen = dynamic_cast<MaskMsgFriendListViewController *>(navigation->topViewController());
        return screen != nullptr;
    })) << "屏蔽好友名单 pushes the blocked users";
    ASSERT_TRUE(waitUntil([&] { return settled(screen) && rows(screen) == 1; }));
}
