/*
 * Checks the user home page at two levels. The first tests drive UserHomeLogic alone, handing it
 * page replies and reading back its rows, paging state and layout numbers. The rest open the real
 * page through the shared routes, over a loopback server whose answers are shaped by the fixture's
 * fields, so a test sets a field before the request that should see it. Most of them open the page
 * with openHome, which waits for the user record and the first page of posts, then act on the page
 * and poll with waitUntil for the result. Route handlers are shared by the whole process, so those
 * installed here are emptied again when a test ends.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Navigation/CustomNavigationBar.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Logic/Home/UserHomeLogic.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Profile/Screens/Home/UserScreens.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Feed/FeedRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// A local time of 2026 as the server sends it, in milliseconds.
QDateTime userHomeTime(int month, int day, int hour, int minute = 0)
{
    // Built from the local wall clock and only then converted, so a case meant for one calendar
    // day stays on that day whatever time zone the tests run in.
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::LocalTime).toUTC();
}

// Tests of queued posts pass id 0, and several posts may share it, so those tests tell posts apart
// by pointer.
DynamicInfoPtr userHomePost(qint64 id, const QDateTime &issued)
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->text = QStringLiteral("post %1").arg(id);
    post->issueTime = issued;
    return post;
}

// The date flags in row order, so a case compares the whole column at once and a wrong number of
// rows fails too.
QList<bool> userHomeShownDays(const QList<DynamicLayoutPtr> &rows)
{
    QList<bool> days;
    for (const DynamicLayoutPtr &row : rows)
        days.append(row->isShowTime());
    return days;
}

// Ids in row order; a queued post shows up here as 0.
QList<qint64> userHomeRowIds(const QList<DynamicLayoutPtr> &rows)
{
    QList<qint64> ids;
    for (const DynamicLayoutPtr &row : rows)
        ids.append(row->dynamicInfo()->dynamicId);
    return ids;
}

} // namespace

// ---- the rows and the paging, without widgets

TEST(UserHomeLogicTest, TheDayColumnShowsOnAPostsFirstRowOfTheDay)
{
    // The two lists don't line up by index: times is in reply order, shown is in the order of the
    // sorted rows. In the first case 9, 18 and 12 o'clock become 18, 12, 9, and only the 18
    // o'clock row has its flag set.
    struct DayCase
    {
        QList<QDateTime> times; // as the server lists them
        QList<bool> shown;      // newest first
        const char *why;
    };
    // Each case defeats a simpler comparison. The 15th of March and of April fail a test on the
    // day number alone. 20:00 and 19:00 the next day are 23 hours apart, so "less than 24 hours"
    // would wrongly join them. 00:10 and 23:50 are nearly as far apart, yet belong to one day.
    const DayCase cases[] = {
        {{userHomeTime(3, 15, 9), userHomeTime(3, 15, 18), userHomeTime(3, 15, 12)}, {true, false, false},
         "three posts of one day: only the newest shows the date"},
        {{userHomeTime(3, 15, 10), userHomeTime(4, 15, 10)}, {true, true}, "the 15th of two months"},
        {{userHomeTime(3, 15, 20), userHomeTime(3, 16, 19)}, {true, true}, "23 hours apart on two days"},
        {{userHomeTime(3, 16, 0, 10), userHomeTime(3, 16, 23, 50)}, {true, false}, "both ends of one day"},
    };
    for (const DayCase &c : cases) {
        // A fresh object for each case, so no rows are left from the one before.
        UserHomeLogic logic;
        QList<DynamicInfoPtr> posts;
        // The size is read before the append, so the ids run 1, 2, 3 in reply order.
        for (const QDateTime &time : c.times)
            posts.append(userHomePost(posts.size() + 1, time));
        // The arguments are the error code, 0 for success, then the number of the page asked for,
        // then its posts.
        logic.pageReplied(0, 1, posts);
        EXPECT_EQ(userHomeShownDays(logic.items()), c.shown) << c.why;
        // Neighbours may have equal times, hence "not older" rather than "newer".
        for (int i = 1; i < logic.items().size(); ++i)
            EXPECT_GE(logic.items().at(i - 1)->dynamicInfo()->issueTime, logic.items().at(i)->dynamicInfo()->issueTime)
                << c.why << ": newest first";
    }
}

// One object goes through a full page, a failure and an empty page in turn, so each step relies on
// the state left by the one before.
TEST(UserHomeLogicTest, PagesOfTwentyAndTheLastPage)
{
    UserHomeLogic logic;
    QList<DynamicInfoPtr> page1;
    // Noon on 1 May to 20 May, one post a day. The day is 1 + i, so a page size above 31 would
    // produce invalid dates here.
    for (int i = 0; i < UserHomeLogic::kPageSize; ++i)
        page1.append(userHomePost(100 + i, userHomeTime(5, 1 + i, 12)));
    // Exactly kPageSize posts came. Nothing in such a reply says whether it was the last, so the
    // list has to stay open for another request.
    UserHomeLogic::PageOutcome outcome = logic.pageReplied(0, 1, page1);
    EXPECT_TRUE(outcome.reload);
    EXPECT_FALSE(outcome.loadedAll) << "a full page: there may be more";
    EXPECT_FALSE(outcome.showsEmptyFooter);
    EXPECT_EQ(logic.nextPage(), 2);

    // Page 2 fails: the rows stay and the next "more" asks for page 2 again.
    outcome = logic.pageReplied(-10000, 2, {});
    EXPECT_FALSE(outcome.reload);
    EXPECT_TRUE(outcome.showMessage);
    EXPECT_FALSE(outcome.loadedAll);
    EXPECT_EQ(logic.items().size(), 20);
    EXPECT_EQ(logic.nextPage(), 2) << "a failed page keeps its page number";

    // The same page 2, now answered without an error. It adds no rows but still counts as loaded,
    // which is why the current page moves from 1 to 2.
    outcome = logic.pageReplied(0, 2, {});
    EXPECT_TRUE(outcome.loadedAll) << "an empty page 2 after rows: everything is loaded";
    EXPECT_FALSE(outcome.showsEmptyFooter);
    EXPECT_EQ(logic.currentPage(), 2);

    // The same empty reply on a page 1 with no rows before it takes the other branch: the empty
    // footer instead of the "all loaded" mark.
    UserHomeLogic empty;
    outcome = empty.pageReplied(0, 1, {});
    EXPECT_TRUE(outcome.showsEmptyFooter);
    EXPECT_FALSE(outcome.loadedAll) << "no posts at all is not marked as all loaded";
}

// The two queued posts both have id 0, so every step that touches them has to find its row by the
// post object.
TEST(UserHomeLogicTest, QueuedPostsHeadPageOneAndNotificationsChangeRows)
{
    UserHomeLogic logic;
    const DynamicInfoPtr waiting = userHomePost(0, userHomeTime(6, 3, 8));
    const DynamicInfoPtr failed = userHomePost(0, userHomeTime(6, 1, 8));
    // The queued posts go in as the last argument and are sorted in with the received ones. By
    // date the rows are waiting (3 June), 11 (2 June), failed (1 June) and 12 (30 May), so the
    // queued ones land at 0 and 2, though they were passed oldest first.
    logic.pageReplied(0, 1, {userHomePost(11, userHomeTime(6, 2, 8)), userHomePost(12, userHomeTime(5, 30, 8))},
                      {failed, waiting});
    ASSERT_EQ(logic.items().size(), 4);
    EXPECT_EQ(logic.items().at(0)->dynamicInfo(), waiting) << "newest first, queued posts among the received";
    EXPECT_EQ(logic.items().at(2)->dynamicInfo(), failed);

    // Published now: the row moves to the top by its new time.
    EXPECT_TRUE(logic.postIssued(failed.get(), userHomeTime(6, 4, 8)));
    EXPECT_EQ(logic.items().at(0)->dynamicInfo(), failed);
    // Two rows have id 0 at this point. A match by id would hit one of them, so a new post with id
    // 0 must be refused.
    EXPECT_FALSE(logic.postIssued(userHomePost(0, {}).get(), userHomeTime(6, 4, 8))) << "by identity, not by id";

    // Without a post object only the id is left to go by. Taking 0 as a real id would delete a
    // queued post here.
    EXPECT_FALSE(logic.postDeleted(nullptr, 0)) << "id 0 removes nothing";
    EXPECT_FALSE(logic.postDeleted(nullptr, 99));
    // One removal by id alone, then one by object alone with id 0; both ways must work.
    EXPECT_TRUE(logic.postDeleted(nullptr, 12));
    EXPECT_TRUE(logic.postDeleted(waiting.get(), 0));
    // What is left is the failed post, now dated 4 June, ahead of post 11 of 2 June. Post 11 is
    // therefore at index 1.
    EXPECT_EQ(userHomeRowIds(logic.items()), (QList<qint64>{0, 11}));
    EXPECT_EQ(logic.indexOfDynamicId(11), 1);
    EXPECT_EQ(logic.indexOfDynamicId(12), UserHomeLogic::kNotFound);
}

// The second argument stays 415 while the first grows. Only the last result is the plain sum, 415
// + 54 = 469; for 480 and 568 the offset is smaller, 200 and 320.
TEST(UserHomeLogicTest, LayoutNumbers)
{
    EXPECT_EQ(UserHomeLogic::loadingOffsetY(480, 415), 200);
    EXPECT_EQ(UserHomeLogic::loadingOffsetY(568, 415), 320);
    EXPECT_EQ(UserHomeLogic::loadingOffsetY(667, 415), 469) << "header height + 54";
    // The limit itself counts as scrolled far enough: 61 shows the title, half a point less does
    // not. The scrolling test further down checks the same two values on the page.
    EXPECT_FALSE(UserHomeLogic::showsTitle(60.5f));
    EXPECT_TRUE(UserHomeLogic::showsTitle(61));
}

// ---- the page over the loopback server

namespace {

// The logged-in user 42 with a contacts store, the loopback server answering the user
// records, the counters, the posts and the partner user, and a phone-sized window with a
// navigation stack.
class UserHomeTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The server knows both users equally well. What makes 7 a friend is a call to storeFriend; a
    // test that opens 7 without it gets a home that is not in the contacts.
    static constexpr qint64 kFriend = 7;
    static constexpr qint64 kStranger = 9;

    // The login comes first because the server and the account are used below. The handlers read
    // the fixture's fields when a request arrives, not when they are registered, so a test can
    // change the answers halfway through.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // A switch for the whole process, turned on again in TearDown. Tests look at the
        // navigation stack after a single processEvents(), which leaves no time for a running
        // transition.
        platform::Animation::setEnabled(false);
        ProfileRoutes::install();
        // Put in after install(), so this recorder is the last handler set for the route. It
        // captures the fixture, so TearDown has to empty the route before the fixture goes away.
        ProfileRoutes::shared().openUserSharedList.install(
            [this](platform::ViewController *, qint64 uid, int type) { sharedLists.append({uid, type}); });

        users[kMe] = userJson(kMe, QStringLiteral("walker"), QString::fromUtf8("山行者"));
        users[kFriend] = userJson(kFriend, QStringLiteral("lin"), QString::fromUtf8("林间小路"));
        users[kStranger] = userJson(kStranger, QStringLiteral("feng"), QString::fromUtf8("风之谷"));
        // A missing or unreadable userId turns into 0, which is not in the map, and gets the error
        // answer.
        server().route("*", QStringLiteral("/queryUserInfo"), [this](const HttpRequestRecord &request) {
            const qint64 uid = request.parameter(QStringLiteral("userId")).value_or(QString()).toLongLong();
            // Removing a user from the map is how a test makes the lookup fail.
            if (!users.contains(uid))
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 1}});
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("userInfo"), users[uid]}});
        });
        // The same counters for every user. The page adds the two outing numbers, 4 + 1, for its
        // activity count of 5.
        server().route("*", QStringLiteral("/userInfoExt"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                                  {QStringLiteral("trackCount"), 12},
                                                  {QStringLiteral("albumCount"), 3},
                                                  {QStringLiteral("partakeOutingCount"), 4},
                                                  {QStringLiteral("releaseOutingCount"), 1}});
        });
        // The page number alone picks the answer, checked in this order: held, failing, then
        // posts. The customer id is not looked at, so tests that care about it read the recorded
        // request.
        server().route("*", QStringLiteral("/dynamic/reqCustomerDynamicInfoList"), [this](const HttpRequestRecord &request) {
            const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
            // Pages count from 1, so the default heldPage of 0 holds no numbered page. The reply
            // stays back until a test calls releaseHeld(), and its own message text lets a test
            // tell it from an ordinary failure.
            if (page == heldPage) {
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5},
                                                      {QStringLiteral("errMsg"), QString::fromUtf8("旧的回复")}})
                    .held();
            }
            // Fails for as long as the page is in the set; a test clears the set to let a retry
            // through.
            if (failingPages.contains(page))
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5},
                                                      {QStringLiteral("errMsg"), QString::fromUtf8("服务器忙")}});
            QVariantList posts;
            // Any page after the second is empty.
            const int count = page == 1 ? firstPageCount : (page == 2 ? secondPageCount : 0);
            for (int i = 0; i < count; ++i) {
                // The id tells where a post came from: page 1 has 100, 101 and so on, page 2 has
                // 200, 201.
                const qint64 id = page * 100 + i;
                // Each post is 9 hours older than the one before, so two or three share a day.
                // Counting page * 20 + i keeps the pages in sequence: the last of a full page 1 is
                // 39 steps back, 14 August 03:00, and the first of page 2 is 40 steps back, 13
                // August 18:00.
                const QDateTime issued = userHomeTime(8, 28, 18).addSecs(-qint64(page * 20 + i) * 9 * 3600);
                const QVariantMap base{{QStringLiteral("dynamicId"), id},
                                       {QStringLiteral("type"), 0},
                                       {QStringLiteral("text"), QString::fromUtf8("今天走了第%1段山路，风很大").arg(id)},
                                       {QStringLiteral("issueTime"), issued.toMSecsSinceEpoch()}};
                posts.append(QVariantMap{{QStringLiteral("baseInfo"), base},
                                         {QStringLiteral("extInfo"), QVariantMap{{QStringLiteral("zanNum"), 2}}}});
            }
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), posts}});
        });
        // Answers the same partner user whatever id is asked for, so the test has to check the
        // customerId of the request itself.
        server().route("*", QStringLiteral("/outing/reqQuilboUserInfo"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                                  {QStringLiteral("quilboUserDto"),
                                                   QVariantMap{{QStringLiteral("nick_name"), QString::fromUtf8("溪边客")},
                                                               {QStringLiteral("user_id"), QStringLiteral("q-77")}}}});
        });

        // Last, when the routes and the server answers a page may need are all in place.
        showScreenStack();
    }
    // The screens close first, while the server and the routes still exist. Then the routes are
    // emptied, since some handlers point into this fixture or into a test's local variables, and
    // the login goes last.
    void TearDown() override
    {
        closeScreenStack();
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openPartnerUserHome.install({});
        ProfileRoutes::shared().openUserSharedList.install({});
        FeedbackRoutes::shared().presentReport.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    static QVariantMap userJson(qint64 uid, const QString &userName, const QString &nickName)
    {
        return QVariantMap{{QStringLiteral("userId"), uid},
                           {QStringLiteral("userName"), userName},
                           {QStringLiteral("nickName"), nickName},
                           {QStringLiteral("signature"), QString::fromUtf8("山在那里")}};
    }
    // Needs a uid that is already in users, because operator[] would quietly add an empty record
    // for another. Call it before opening the page. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    void storeFriend(qint64 uid)
    {
        auto user = KorvaIMUserInfo::initWithDictionary(users[uid]);
        ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(user, true));
    }

    // The page once its record, counters and first page have come.
    UserHomeViewController *openHome(qint64 uid, platform::ViewController *from = nullptr)
    {
        // Counted before opening, so requests made by homes opened earlier in the test are not
        // taken for this page's own.
        const int before = int(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size());
        ProfileRoutes::shared().openUserHome(from ? from : navigation->topViewController(), uid);
        QApplication::processEvents();
        auto *home = qobject_cast<UserHomeViewController *>(navigation->topViewController());
        // The tests assert on the result, so a route that pushed nothing ends the test instead of
        // crashing it.
        if (!home)
            return nullptr;
        // The rows must match firstPageCount, being empty only when it is 0. In that case the list
        // is empty before any reply too, so the page number has to show that one came. The user
        // must also no longer be a temporary record. The counters are not part of the wait. EXPECT
        // is used because ASSERT can't return from a function with a result; after a timeout the
        // page is still handed back.
        EXPECT_TRUE(waitUntil([&] {
            return server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size() > before
                && (home->logic().items().isEmpty() == (firstPageCount == 0)) && home->logic().currentPage() >= 1
                && home->userInfo() && !home->userInfo()->isTempUser;
        }));
        QApplication::processEvents();
        return home;
    }

    static QStringList shownMessages(UserHomeViewController *home)
    {
        return testing_support::shownMessages(home->view());
    }

    // Sets the offset first and then calls the scroll handler by hand, since the handler works
    // from the table's current position. A negative y is a pull beyond the top.
    static void scrollTo(UserHomeViewController *home, double y)
    {
        home->tableView()->setContentOffset(QPointF(0, y));
        home->scrollViewDidScroll(home->tableView());
    }

    QHash<qint64, QVariantMap> users;
    // Page numbers answered with an error.
    QSet<qint64> failingPages;
    qint64 heldPage = 0; // answered with a failure, held
    // openHome reads this as well to decide what to wait for, so set it before opening the page.
    int firstPageCount = 3;
    int secondPageCount = 0;
    // User id and list type of each call to the shared-list route, in call order.
    QList<QPair<qint64, int>> sharedLists;
};

} // namespace

TEST_F(UserHomeTest, AFriendsHomeOffersTheChat)
{
    storeFriend(kFriend);
    UserHomeViewController *home = openHome(kFriend);
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->hidesBottomBarWhenPushed());
    EXPECT_EQ(home->userId(), kFriend);
    EXPECT_EQ(home->userInfo()->nickName, QString::fromUtf8("林间小路"));
    EXPECT_EQ(home->logic().items().size(), 3);
    EXPECT_EQ(home->tableView()->numberOfRowsInSection(0), 3);
    // The counters have a request of their own that openHome does not wait for.
    ASSERT_TRUE(waitUntil([&] { return home->headerView()->menuView()->trackCount() == 12; }));
    EXPECT_EQ(home->headerView()->menuView()->activityCount(), 5u) << "joined plus published outings";

    ASSERT_TRUE(home->friendActions()->bottomMenuView());
    EXPECT_EQ(home->friendActions()->bottomMenuView()->secretButton()->text(), QString::fromUtf8("发消息"));
    EXPECT_TRUE(home->customNavigationBar()->navigationItem()->rightBarButtonItem()) << "the \"more\" button";
    // Twice as many entries as a stranger's menu, which makes the count a quick sign of which menu
    // was built.
    EXPECT_EQ(home->friendActions()->floatingMenuItems().size(), 4);
    renderToPng(*window, QStringLiteral("Profile/Home/UserHomeViewController-friend"));

    // The grid opens the user's lists.
    home->headerView()->menuView()->actionBlock(0);
    home->headerView()->menuView()->actionBlock(1);
    // The index of the grid entry arrives as the list type, together with the id of the user whose
    // home this is, not of the logged-in one.
    EXPECT_EQ(sharedLists, (QList<QPair<qint64, int>>{{kFriend, 0}, {kFriend, 1}}));
}

TEST_F(UserHomeTest, AStrangersHomeOffersTheFriendRequest)
{
    // Before openHome, which then expects a list that stays empty.
    firstPageCount = 0;
    UserHomeViewController *home = openHome(kStranger);
    ASSERT_TRUE(home);
    ASSERT_TRUE(home->friendActions()->bottomMenuView());
    EXPECT_EQ(home->friendActions()->bottomMenuView()->secretButton()->text(), QString::fromUtf8("加好友"));
    EXPECT_EQ(home->friendActions()->floatingMenuItems().size(), 2) << "block and report only";
    // No posts: the empty footer, and the list is not marked as fully loaded.
    QWidget *footer = home->footView();
    EXPECT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->findChild<QLabel *>()->text(), QString::fromUtf8("Ta还没有动态"));
    renderToPng(*window, QStringLiteral("Profile/Home/UserHomeViewController-stranger"));

    // Posts on the next refresh: the rows, and the load-more control back as the footer.
    firstPageCount = 2;
    // Asks for page 1 again on the open page, which is what a refresh does.
    home->loadDataAtIndex(1);
    ASSERT_TRUE(waitUntil([&] { return home->logic().items().size() == 2; }));
    // The empty footer and the load-more control share the table's footer place, so rows coming in
    // must swap them back. Two posts are fewer than a page of 20, hence also fully loaded.
    EXPECT_EQ(home->tableView()->tableFooterView(), home->loadMoreControl());
    EXPECT_TRUE(home->loadMoreControl()->isLoadedAll());
}

// The page works out from the user id that it is the account's own, so the bottom bar and the
// "more" button are both absent while the posts load as for anyone.
TEST_F(UserHomeTest, TheOwnHomeHasNoFriendActions)
{
    UserHomeViewController *home = openHome(kMe);
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->friendActions()->bottomMenuView());
    EXPECT_FALSE(home->customNavigationBar()->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(home->logic().items().size(), 3);
    renderToPng(*window, QStringLiteral("Profile/Home/UserHomeViewController"));
}

// Opens the route directly, because openHome waits for a request for posts and this page makes
// none.
TEST_F(UserHomeTest, APartnerMembersHomeShowsThePartnerUserOnly)
{
    ProfileRoutes::shared().openPartnerUserHome(navigation->topViewController(), QStringLiteral("q-77"));
    QApplication::processEvents();
    auto *home = qobject_cast<UserHomeViewController *>(navigation->topViewController());
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isQuilboUser());
    ASSERT_TRUE(waitUntil([&] { return bool(home->headerView()->quilboUserDto()); }));
    EXPECT_EQ(home->headerView()->quilboUserDto()->nick_name, QString::fromUtf8("溪边客"));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/outing/reqQuilboUserInfo")).value(0).parameter(QStringLiteral("customerId")),
              QStringLiteral("q-77"));
    // The server would have answered 12; zero shows that the counters were not loaded for this
    // user.
    EXPECT_EQ(home->headerView()->menuView()->trackCount(), 0u);
    EXPECT_FALSE(home->friendActions()->bottomMenuView());
    EXPECT_FALSE(home->customNavigationBar()->navigationItem()->rightBarButtonItem());
    // The two checks for absent requests come after the partner's reply has arrived, not straight
    // after the push, when they would prove little.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).isEmpty()) << "no posts";
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/userInfoExt")).isEmpty()) << "no counters";
    renderToPng(*window, QStringLiteral("Profile/Home/UserHomeViewController-partner"));

    // The same member again leaves one page for them.
    ProfileRoutes::shared().openPartnerUserHome(home, QStringLiteral("q-77"));
    QApplication::processEvents();
    // The root and this page: the second call found the open page instead of pushing another.
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(UserHomeTest, OpeningAUserAlreadyOnTheStackGoesBackToTheirHome)
{
    UserHomeViewController *home42 = openHome(kMe);
    ASSERT_TRUE(home42);
    // A chat opened from that home, then the user's avatar in it.
    auto *chat = new platform::ViewController;
    navigation->pushViewController(chat, false);
    // Searches the stack for a home of that user, pops back to it and returns it. The chat above
    // it goes, leaving the root and home42.
    UserHomeViewController *shown = UserScreens::displayFriendViewController(chat, kMe);
    QApplication::processEvents();
    EXPECT_EQ(shown, home42);
    EXPECT_EQ(navigation->topViewController(), home42);
    EXPECT_EQ(navigation->viewControllers().size(), 2);

    // 42 and 7 on the stack: opening 42 pops to the first.
    UserHomeViewController *home7 = openHome(kFriend);
    ASSERT_TRUE(home7);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
    // Taken once the second home has finished loading, so any later increase would mean that
    // home42 had loaded again.
    const int requests = int(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size());
    ProfileRoutes::shared().openUserHome(home7, kMe);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), home42);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size(), requests)
        << "the page found keeps its state";

    // By user object: a record of another user makes a new page holding that record.
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = kStranger;
    user->nickName = QString::fromUtf8("风之谷");
    UserHomeViewController *byObject = UserScreens::showUserProfileViewControllerForUser(home42, user);
    ASSERT_TRUE(byObject);
    EXPECT_EQ(byObject->userId(), kStranger);
    // Read before any more events are processed, so the name comes from the record passed in and
    // not from a reply.
    EXPECT_EQ(byObject->userInfo()->nickName, QString::fromUtf8("风之谷"));
    EXPECT_EQ(navigation->topViewController(), byObject);
}

// A caller that holds the user's record (a feed row, a liker, a friend, a search row) opens
// the page with it: a stranger's header shows at once, without the loading overlay, and stays
// so when the lookup brings nothing, as offline; a later lookup refreshes it. By id alone the
// page of a stranger waits, loading.
TEST_F(UserHomeTest, ARecordGivenToTheRouteShowsAtOnceAndTheLookupOnlyRefreshesIt)
{
    // With the record gone the server answers errCode 1, which stands in for being offline.
    users.remove(kStranger); // the lookup brings nothing
    auto stranger = std::make_shared<KorvaIMBaseUserInfo>();
    stranger->uid = kStranger;
    stranger->nickName = QString::fromUtf8("风之谷");
    ProfileRoutes::shared().openUserHomeWithUser(navigation->topViewController(), stranger);
    // Joins the page's lookup, so it is answered after the page's own callback.
    bool lookedUp = false;
    KorvaIMUserInfo::TempUserInfoWithID(kStranger, [&](const KorvaIMUserInfoPtr &) { lookedUp = true; });
    QApplication::processEvents();
    auto *home = qobject_cast<UserHomeViewController *>(navigation->topViewController());
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->hidesBottomBarWhenPushed());
    EXPECT_EQ(home->userId(), kStranger);
    EXPECT_TRUE(home->headerView()->nameLabel()->text().contains(QString::fromUtf8("风之谷")));
    EXPECT_FALSE(ViewProgress::isLoading(home->view())) << "nothing to wait for";
    // Only after the lookup has ended do the checks below mean something; before that the given
    // name would be there in any case. The callback writes to a local variable, so the test must
    // also not end before it has run.
    ASSERT_TRUE(waitUntil([&] { return lookedUp; }));
    QApplication::processEvents();
    EXPECT_EQ(home->userInfo()->nickName, QString::fromUtf8("风之谷")) << "a failed lookup keeps the record";
    EXPECT_TRUE(home->headerView()->nameLabel()->text().contains(QString::fromUtf8("风之谷")));
    renderToPng(*window, QStringLiteral("Profile/Home/UserHomeViewController-givenRecord"));

    // The old name is the start of the new one, so the wait and the label check both use the full
    // new name; a search for the old one would pass without a refresh.
    users[kStranger] = userJson(kStranger, QStringLiteral("feng"), QString::fromUtf8("风之谷·新"));
    home->getUserInfo();
    ASSERT_TRUE(waitUntil([&] { return home->userInfo()->nickName == QString::fromUtf8("风之谷·新"); }));
    EXPECT_TRUE(home->headerView()->nameLabel()->text().contains(QString::fromUtf8("风之谷·新")));

    navigation->popViewController(false);
    QApplication::processEvents();
    // An id the server has no record for, so nothing can fill the page in.
    const qint64 other = 31;
    ProfileRoutes::shared().openUserHome(navigation->topViewController(), other);
    QApplication::processEvents();
    auto *byId = qobject_cast<UserHomeViewController *>(navigation->topViewController());
    ASSERT_TRUE(byId);
    EXPECT_TRUE(ViewProgress::isLoading(byId->view())) << "by id, a stranger's page waits for the lookup";
    ProfileRoutes::shared().openUserHomeWithUser(byId, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), byId) << "no record, no page";
}

// A post's attachment opens as every list of posts opens it: an outing of the partner
// community with its source, a sport record not at all.
TEST_F(UserHomeTest, AnAttachmentOpensLikeEveryListsAndAnOutingWithItsSource)
{
    QStringList opened;
    // Installs the real handler for a post's attachment. The two routes it leads to are then
    // replaced by recorders, so the test sees which screen would open and with what values.
    FeedRoutes::install();
    OutingsRoutes::shared().openOuting.install([&](platform::ViewController *, qint64 id, qint8 source) {
        opened << QStringLiteral("outing %1/%2").arg(id).arg(source);
    });
    TracksRoutes::shared().openCloudTrack.install([&](platform::ViewController *, qint64 id) { opened << QStringLiteral("track %1").arg(id); });
    UserHomeViewController *home = openHome(kFriend);
    ASSERT_TRUE(home);

    // Builds a post the way the server sends it: the type and target are in baseInfo, while the
    // attachment's details are JSON text inside extInfo.
    const auto post = [](int type, qint64 target, const QString &data) {
        return DynamicInfo::initWithDictionary(
            {{QStringLiteral("baseInfo"),
              QVariantMap{{QStringLiteral("dynamicId"), 900 + type}, {QStringLiteral("type"), type},
                          {QStringLiteral("targetId"), target}}},
             {QStringLiteral("extInfo"), QVariantMap{{QStringLiteral("data"), data}}}});
    };
    // Type 3 opens an outing, with the source 1 taken from sourceType in the data text.
    home->cellDidSelectExtWithDynamicInfo(nullptr, post(3, 55, QStringLiteral(R"({"outingId":55,"sourceType":1})")));
    home->cellDidSelectExtWithDynamicInfo(nullptr, post(2, 56, QStringLiteral(R"({"trackid":56})")));
    // Comparing the whole list also proves the second call did nothing: a track opened by the type
    // 2 post would add an entry.
    EXPECT_EQ(opened, QStringList{QStringLiteral("outing 55/1")});
    // The recorders hold a reference to the local list and TearDown does not empty these three
    // routes, so it has to happen here.
    OutingsRoutes::shared().openOuting.install({});
    TracksRoutes::shared().openCloudTrack.install({});
    FeedRoutes::shared().openPostAttachment.install({});
}

TEST_F(UserHomeTest, AFailedPageIsAskedAgainAndTheRowsStay)
{
    // A full first page keeps the list open for more; the 4 posts of page 2 then end it.
    firstPageCount = 20;
    secondPageCount = 4;
    failingPages = {2};
    UserHomeViewController *home = openHome(kFriend);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->logic().items().size(), 20);
    EXPECT_FALSE(home->loadMoreControl()->isLoadedAll());

    // The first try comes in through the control's callback, the retry below through
    // loadDataMore(). Both have to ask for the logic's next page.
    home->korvaneLoadMoreControlDidTriggerLoadMore(home->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { return shownMessages(home).contains(QString::fromUtf8("服务器忙")); }));
    EXPECT_EQ(home->logic().items().size(), 20) << "the rows stay";
    EXPECT_EQ(home->logic().nextPage(), 2);

    failingPages.clear();
    home->loadDataMore();
    ASSERT_TRUE(waitUntil([&] { return home->logic().items().size() == 24; }));
    const auto asked = server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList"));
    // Page 1, the failed page 2 and its retry, in that order; the indexes below depend on there
    // being exactly three.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(1).parameter(QStringLiteral("currPageIndex")), QStringLiteral("2"));
    EXPECT_EQ(asked.at(2).parameter(QStringLiteral("currPageIndex")), QStringLiteral("2")) << "the failed page again";
    EXPECT_EQ(asked.at(2).parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_EQ(asked.at(2).parameter(QStringLiteral("customerId")), QString::number(kFriend));
    EXPECT_TRUE(home->loadMoreControl()->isLoadedAll());

    // A deleted post leaves the list.
    DynamicDataManager::dynamicDidDelete(201);
    EXPECT_EQ(home->logic().items().size(), 23) << ::testing::PrintToString(userHomeRowIds(home->logic().items()));
    EXPECT_EQ(home->logic().indexOfDynamicId(201), UserHomeLogic::kNotFound);
}

TEST_F(UserHomeTest, TheTitleAppearsAfterSixtyOnePointsOfScroll)
{
    // More rows than the default three, so there is content to scroll through.
    firstPageCount = 12;
    UserHomeViewController *home = openHome(kFriend);
    ASSERT_TRUE(home);
    CustomNavigationBar *bar = home->customNavigationBar();
    scrollTo(home, 60.5);
    EXPECT_TRUE(bar->navigationItem()->title().isEmpty());
    EXPECT_EQ(bar->barAlpha(), 0);
    // Half a point further the title and the bar's background appear together; below the limit
    // both are absent.
    scrollTo(home, 61);
    EXPECT_EQ(bar->navigationItem()->title(), home->userInfo()->displayName());
    EXPECT_GT(bar->barAlpha(), 0.9f);
    renderToPng(*window, QStringLiteral("Profile/Home/UserHomeViewController-scrolled"));
}

TEST_F(UserHomeTest, PullingToRefreshTakesTheMoreButtonsPlace)
{
    UserHomeViewController *home = openHome(kStranger);
    ASSERT_TRUE(home);
    platform::NavigationItem *item = home->customNavigationBar()->navigationItem();
    // Kept so the end of the test can check that this same button object returns, not a new one
    // like it.
    platform::BarButtonItem *more = item->rightBarButtonItem();
    ASSERT_TRUE(more);
    const int before = int(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size());

    // The handlers are called in the order of a real drag: begin, scroll, release. At -30 the
    // refresh control already has the button's place; the refresh itself starts on release, here
    // at -80.
    home->scrollViewWillBeginDragging(home->tableView());
    scrollTo(home, -30);
    EXPECT_EQ(item->rightBarButtonItem()->customView(), home->circleRefreshControl());
    scrollTo(home, -80);
    home->scrollViewDidEndDragging(home->tableView(), false);
    EXPECT_TRUE(home->circleRefreshControl()->isLoading());
    // Both parts are needed. The request is recorded while its reply is still on the way, and only
    // the control going idle shows that the page has dealt with it.
    ASSERT_TRUE(waitUntil([&] {
        return server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size() > before
            && !home->circleRefreshControl()->isLoading();
    }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).last().parameter(
                  QStringLiteral("currPageIndex")),
              QStringLiteral("1"));
    EXPECT_EQ(item->rightBarButtonItem(), more) << "the \"more\" button is back";
}

// The friend actions on the real page: deleting the friend turns the bar and the menu to a
// stranger's, blocking flips the menu's title, reporting opens the report flow for the user.
TEST_F(UserHomeTest, AFriendRemovedBlockedAndReportedFromTheirHome)
{
    // Only this test changes friends or masks, so it adds these answers itself. Both report
    // success and change nothing in users, so the server's record of the friend stays as it was.
    server().route("GET", QStringLiteral("/friend/deleteFriend"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    });
    server().route("POST", QStringLiteral("/editCustomerMaskState"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    });
    QList<FeedbackRoutes::ReportTarget> reports;
    FeedbackRoutes::shared().presentReport.install(
        [&](platform::ViewController *, const FeedbackRoutes::ReportTarget &target) { reports.append(target); });
    storeFriend(kFriend);
    UserHomeViewController *home = openHome(kFriend);
    ASSERT_TRUE(home);
    UserHomeFriendActions *actions = home->friendActions();
    ASSERT_TRUE(actions->bottomMenuView());

    actions->deleteFriend();
    // The contact store changes first, and the bar and menu follow, so each has its own wait.
    ASSERT_TRUE(waitUntil([&] { return !ContactMananger::manager()->isUserOfIdMyFriend(kFriend); }));
    ASSERT_TRUE(waitUntil([&] {
        return actions->bottomMenuView()->secretButton()->text() == QString::fromUtf8("加好友")
            && actions->floatingMenuItems().size() == 2;
    }));
    // Asked once more after the page has redrawn, because a user record loaded again in between
    // could have put him back into the contacts.
    EXPECT_FALSE(ContactMananger::manager()->isUserOfIdMyFriend(kFriend)) << "reloading the record keeps him a stranger";

    actions->maskFriend();
    // The flag on the page's user record is what the menu title is built from, so the title is
    // read only once the flag is set.
    ASSERT_TRUE(waitUntil([&] { return home->userInfo()->beMaskMsg != 0; }));
    EXPECT_EQ(actions->floatingMenuItems().value(0).title, QString::fromUtf8("取消屏蔽"));

    actions->reportUser();
    // ASSERT, because first() on an empty list would crash.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().userId, kFriend);
    EXPECT_EQ(reports.first().targetType, 13u);
}

TEST_F(UserHomeTest, ANewerPageRequestSilencesTheOlderOne)
{
    UserHomeViewController *home = openHome(kFriend);
    ASSERT_TRUE(home);
    // Set after openHome, so only requests made from here on can be held.
    heldPage = 2;
    // Different from the 3 rows already shown, so a list of 5 can only come from the new page 1
    // reply.
    firstPageCount = 5;
    // The older request is for page 2 and the newer for page 1, so a late reply that got through
    // would show in both the message and the page number.
    home->loadDataAtIndex(2);
    home->loadDataAtIndex(1);
    // The older request may or may not have reached the server; whatever it answers is ignored.
    ASSERT_TRUE(waitUntil([&] {
        // Repeated on every poll, because the older request may reach the server after an earlier
        // release and would then still be held.
        server().releaseHeld();
        return home->logic().items().size() == 5;
    }));
    // One last release for a reply held since the final poll, then a round of events so it could
    // reach the page before the checks.
    server().releaseHeld();
    QApplication::processEvents();
    // This text is sent only with the held reply, so finding it would mean the outdated answer was
    // handled.
    EXPECT_FALSE(shownMessages(home).contains(QString::fromUtf8("旧的回复")));
    EXPECT_EQ(home->logic().currentPage(), 1);
}
