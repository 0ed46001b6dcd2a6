// The likers of a post: pages of twenty, the end of the list, a failed page asked again, an
// empty refresh that keeps the rows, the refresh on coming back, the user rows and their tap.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Feed/Screens/Likers/DynamicZanUsersViewController.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Profile/Kit/AddFriends/QXUserTableViewCell.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Feed/FeedRoutes.h"
#include "Profile/ProfileRoutes.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QSet>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// The liker ids made by the server below start at 101, so the logged-in user 42 does not turn up
// among the rows.
constexpr qint64 kLikersMe = 42;
constexpr qint64 kLikersPost = 9001;

// The uid decides the other fields, so a test can choose a row by its number. A signature is
// present just when the uid divides by three: 102 has one, 101 and 103 have an empty string. The
// names carry the uid, which lets a test tell from a label whose row it sees.
QVariantMap likersEntry(qint64 uid, bool isFriend)
{
    return {{"simpleUserInfo", QVariantMap{{"userId", uid}, {"nickName", QStringLiteral("山友%1").arg(uid)},
                                           {"userName", QStringLiteral("hiker%1").arg(uid)}, {"gender", uid % 2 + 1}}},
            {"signature", uid % 3 == 0 ? QStringLiteral("周末去爬山") : QString()},
            {"isFriend", isFriend ? 1 : 0},
            {"isCheck", 0}};
}

// Logged-in user 42 with a contacts store, the loopback API answering the likers pages as set,
// and a window whose stack shows the likers of post 9001 (45 praises).
class LikersTest : public NetworkTest, protected ui_testing::ScreenStack
{
protected:
    // The account is in place and the routes are installed before the stack is shown, because a
    // screen pushed onto it sends its first request as soon as it appears.
    void SetUp() override
    {
        NetworkTest::SetUp();
        platform::Animation::setEnabled(false);
        account_testing::installAccountWiring();
        account_testing::markLoggedIn(kLikersMe, QStringLiteral("0a0b"), QStringLiteral("Walker"));
        account_testing::useStoresOf(kLikersMe);

        // The handler reads sizes, failing and holdPages when a request arrives, so a test changes
        // the next answer by changing the maps between two requests.
        server().route("GET", QStringLiteral("/dynamic/reqDynamicZanUserList"), [this](const HttpRequestRecord &request) {
            const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
            // Noted before any answer is chosen, so failed and held requests count in asked as
            // well.
            asked.append(page);
            // The key decides, not the text: a page listed with an empty message still fails,
            // which is how a failure without words is made.
            if (failing.contains(page))
                return HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", failing.value(page)}});
            QVariantList entries;
            for (int i = 0; i < sizes.value(page); ++i) {
                // Ids do not repeat between pages as long as a page has at most 100 entries: page
                // 1 starts at 101, page 2 at 201, and the fifth entry of page 3 is 305.
                const qint64 uid = page * 100 + i + 1;
                entries.append(likersEntry(uid, uid == 102));
            }
            const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"zanUsers", entries}});
            // A held reply is already filled at this point. Changing sizes afterwards does not
            // alter what it delivers on release.
            return holdPages.contains(page) ? reply.held() : reply;
        });
        FeedRoutes::install();
        ProfileRoutes::install();

        showScreenStack();
    }
    // The screens go first, while the routes and the account they were opened with are still
    // there. The route table and the animation switch are shared beyond this fixture, so both are
    // put back for the next test.
    void TearDown() override
    {
        closeScreenStack();
        FeedRoutes::shared().openPostLikers.install({});
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // The post carries just an id and a praise count; the count feeds the title, while the number
    // of rows comes from sizes. Running the events after the push lets the first appearance send
    // its request.
    DynamicZanUsersViewController *open(qint64 zanNum)
    {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = kLikersPost;
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->zanNum = zanNum;
        auto *screen = new DynamicZanUsersViewController(post);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // The number is the total since the test began, not since the last call: after one refresh and
    // one load-more it is 2. A request is counted when the server sees it, which is before the
    // screen has its answer, so both controls must be idle as well.
    bool settled(DynamicZanUsersViewController *screen, int requests)
    {
        return waitUntil([&] {
            return asked.size() >= requests && screen->refreshControl()->refreshState() != VBRefreshControl::Refreshing
                   && !screen->loadMoreControl()->isLoading();
        });
    }
    // Calls the screen's handler directly with its own footer, so no scrolling is needed to ask
    // for the next page.
    void loadMore(DynamicZanUsersViewController *screen)
    {
        screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    }
    // The row is scrolled to and pending events are run before its cell is asked for. A missing
    // cell, or one of another class, comes back as null, so callers assert the result before using
    // it.
    QXUserTableViewCell *row(DynamicZanUsersViewController *screen, int index)
    {
        screen->tableView()->scrollToRowAtIndexPath({0, index}, platform::TableView::ScrollPosition::Top, false);
        QApplication::processEvents();
        return qobject_cast<QXUserTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, index}));
    }

    // Page number to number of entries. A page not listed gives 0, which is a successful answer
    // with an empty list, not a failure.
    QMap<int, int> sizes;
    // Page number to the error text sent with code 3; the text may be empty.
    QMap<int, QString> failing;
    QSet<int> holdPages; // answered only on releaseHeld
    // Page numbers in the order the requests arrived, a repeated page listed again.
    QList<int> asked;
};

} // namespace

// Walks three pages of 20, 20 and 5. The footer stays open after each full page and closes on the
// third, whose 5 entries are fewer than the twenty asked for.
TEST_F(LikersTest, FortyFivePraisesComeInPagesOfTwentyUntilAllAreLoaded)
{
    sizes = {{1, 20}, {2, 20}, {3, 5}};
    DynamicZanUsersViewController *screen = open(45);
    EXPECT_EQ(screen->title(), QStringLiteral("45人赞了"));
    ASSERT_TRUE(settled(screen, 1)) << "the first appearance refreshes by itself";
    EXPECT_EQ(screen->users().size(), 20);
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());

    loadMore(screen);
    ASSERT_TRUE(settled(screen, 2));
    // The idle controls say nothing about the rows, so the row count is waited for on its own.
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 40; }));
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());
    loadMore(screen);
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 45; }));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll()) << "a short page ends the list";
    EXPECT_EQ(asked, (QList<int>{1, 2, 3}));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 45);
    // Index 20 is the first row after the twenty of page 1, so it must be the first entry of page
    // 2: 2 * 100 + 0 + 1 = 201.
    EXPECT_EQ(screen->users().at(20)->uid, 201) << "later pages below";
    // Their names are known elsewhere now.
    ASSERT_TRUE(ContactMananger::manager()->userInfoByUserId(305));
    // 305 is the very last liker loaded, so finding it in the contacts shows that later pages are
    // recorded there too, not just the first.
    EXPECT_EQ(ContactMananger::manager()->userInfoByUserId(305)->nickName, QStringLiteral("山友305"));
}

// The four likers are 101 to 104. Row 0 is a stranger without a signature and row 1 a friend with
// one, so two rows cover both states of the button and both forms of the label.
TEST_F(LikersTest, RowsAreUserRowsAndATapOpensTheHome)
{
    sizes = {{1, 4}};
    DynamicZanUsersViewController *screen = open(4);
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 4; }));
    QXUserTableViewCell *stranger = row(screen, 0);
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->height(), 60);
    EXPECT_EQ(stranger->respoderVC(), screen);
    EXPECT_TRUE(stranger->userDescriptLabel()->text().contains(QStringLiteral("山友101")));
    // isVisibleTo asks whether the button would show if the cell did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(stranger->relationShipButton()->isVisibleTo(stranger));
    QXUserTableViewCell *friendRow = row(screen, 1);
    ASSERT_TRUE(friendRow);
    EXPECT_FALSE(friendRow->relationShipButton()->isVisibleTo(friendRow)) << "the server says 102 is a friend";
    EXPECT_TRUE(friendRow->userDescriptLabel()->text().contains(QStringLiteral("周末去爬山"))) << "the signature under the name";
    // 101 has an empty signature, so its label must not hold a line break for a second line that
    // is not there.
    EXPECT_FALSE(stranger->userDescriptLabel()->text().contains(QStringLiteral("<br>")));
    // Four entries are fewer than twenty, yet the footer stays open: a short page closes the list
    // from page 2 on, not on page 1.
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a short first page still lets the user look for more";
    testing_support::renderToPng(*window, QStringLiteral("Feed/Likers/DynamicZanUsersViewController"));

    // Through the profile's own route: the liker's home page, holding the liker's record, so
    // its header shows the name before (and without) the lookup.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 2});
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
    QApplication::processEvents();
    auto *home = qobject_cast<UserHomeViewController *>(navigation->topViewController());
    ASSERT_TRUE(home);
    // Row 2 of page 1 is 100 + 2 + 1 = 103.
    EXPECT_EQ(home->userId(), 103);
    EXPECT_EQ(home->userInfo(), screen->users().at(2)) << "the liker's record itself";
    ASSERT_TRUE(home->headerView());
    EXPECT_TRUE(home->headerView()->nameLabel()->text().contains(QStringLiteral("山友103")));
    EXPECT_FALSE(ViewProgress::isLoading(home->view()));
}

// A failed page must leave the rows, the page number and the footer as they were, so that the same
// load-more can be repeated. The second half sends a refresh that fails without a text.
TEST_F(LikersTest, AFailedPageIsAskedAgainAndEndsNothing)
{
    sizes = {{1, 20}, {2, 20}};
    failing = {{2, QStringLiteral("服务器忙")}};
    DynamicZanUsersViewController *screen = open(40);
    ASSERT_TRUE(settled(screen, 1));
    loadMore(screen);
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("服务器忙")); }));
    EXPECT_EQ(screen->users().size(), 20) << "the rows stay";
    // currentPage is the last page that was answered well, so it stays at 1 until page 2 succeeds.
    EXPECT_EQ(screen->currentPage(), 1) << "the failed page keeps its number";
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a failure is not the end of the list";

    // Page 2 is now answered from sizes with its twenty entries.
    failing.clear();
    loadMore(screen);
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 40; }));
    EXPECT_EQ(asked, (QList<int>{1, 2, 2})) << "page 2 again, not page 3";
    EXPECT_EQ(screen->currentPage(), 2);

    // A failure without a message says so in the fixed words.
    failing = {{1, QString()}};
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("数据请求失败")); }));
    // The failed refresh leaves both loaded pages in place, not just the first twenty rows.
    EXPECT_EQ(screen->users().size(), 40);
}

// A page asked for the list before a refresh, answered after it, belongs to the old list: it
// is dropped, and the next load-more asks for page 2 of the new one.
TEST_F(LikersTest, ALoadMoreAnsweredAfterARefreshIsDropped)
{
    sizes = {{1, 20}, {2, 20}};
    DynamicZanUsersViewController *screen = open(40);
    ASSERT_TRUE(settled(screen, 1));
    // Set after page 1 has come, so the load-more alone is held back.
    holdPages = {2};
    loadMore(screen);
    // The request for page 2 must have reached the server before the refresh starts; otherwise the
    // two could arrive the other way round and the case would not be tested.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // Started through the control rather than the screen's handler, so that the control's own
    // state shows when the refresh is over.
    screen->refreshControl()->refreshControlDidStartLoading(screen->tableView());
    // The third request is the refresh. Just the refresh control is waited for, not settled,
    // because the footer's request is still held.
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 3 && screen->refreshControl()->refreshState() != VBRefreshControl::Refreshing; }));
    EXPECT_EQ(screen->users().size(), 20);

    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 0; }));
    // That nothing is appended cannot be waited for, so the event loop gets twenty rounds in which
    // a late answer could still do its work.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(screen->users().size(), 20) << "the old list's page 2 is not appended";
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_FALSE(screen->loadMoreControl()->isLoading());

    holdPages.clear();
    loadMore(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 40; }));
    // The load-more after the refresh asks for page 2 again, because the refresh put the count
    // back to page 1.
    EXPECT_EQ(asked, (QList<int>{1, 2, 1, 2}));
    EXPECT_EQ(screen->users().at(20)->uid, 201);

    // Of two refreshes, only the later answer counts.
    holdPages = {1};
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    holdPages.clear();
    // Changed after the first refresh is held, so that reply still has twenty entries while the
    // second refresh gets three. The row count therefore tells which answer was used.
    sizes = {{1, 3}, {2, 20}};
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 3; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 0; }));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(screen->users().size(), 3) << "the earlier refresh's twenty are dropped";
}

// Goes through the two empty answers: an empty page 2 closes the footer, an empty page 1 opens it
// again and keeps the rows.
TEST_F(LikersTest, AnEmptyAnswerKeepsTheRowsAndTheRefreshRunsOnlyForAnEmptyList)
{
    sizes = {{1, 3}};
    DynamicZanUsersViewController *screen = open(3);
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_TRUE(waitUntil([&] { return screen->users().size() == 3; }));
    loadMore(screen);
    // Page 2 is not in sizes and so comes back empty. Unlike a failed page it still moves the page
    // number on.
    ASSERT_TRUE(waitUntil([&] { return screen->currentPage() == 2; }));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll()) << "an empty page 2 ends the list";

    sizes = {{1, 0}};
    screen->refreshControl()->refreshControlDidStartLoading(screen->tableView());
    // The rows do not change here, so the page number falling from 2 to 1 is the sign that the
    // answer was handled.
    ASSERT_TRUE(waitUntil([&] { return screen->currentPage() == 1; }));
    EXPECT_EQ(asked, (QList<int>{1, 2, 1}));
    EXPECT_EQ(screen->users().size(), 3) << "an empty refresh keeps the rows";
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a first page resets the footer";
    ASSERT_TRUE(settled(screen, 3));

    // Coming back with rows shown asks nothing.
    auto *other = new platform::ViewController;
    navigation->pushViewController(other, false);
    navigation->popViewController(false);
    QApplication::processEvents();
    // The count is still the three requests from before the other screen was pushed.
    EXPECT_EQ(asked.size(), 3);
}

// The counterpart of the test above: with no entry in sizes the list stays empty, so coming back
// sends page 1 a second time.
TEST_F(LikersTest, AnEmptyListRefreshesEachTimeItComesBack)
{
    DynamicZanUsersViewController *screen = open(0);
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_TRUE(screen->users().isEmpty());
    auto *other = new platform::ViewController;
    navigation->pushViewController(other, false);
    navigation->popViewController(false);
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(asked, (QList<int>{1, 1}));
}

// Goes through the installed route instead of building the screen, so it also covers what the
// route refuses. The praise count of 12 differs from the two rows served, which shows that the
// title comes from the post.
TEST_F(LikersTest, TheRouteOpensTheLikersOfThePostItIsGiven)
{
    sizes = {{1, 2}};
    // A post the store does not hold, as a stranger's post from the feed.
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = kLikersPost;
    post->extInfo = std::make_shared<DynamicExtInfo>();
    post->extInfo->zanNum = 12;
    FeedRoutes::shared().openPostLikers(root, post);
    QApplication::processEvents();
    auto *screen = dynamic_cast<DynamicZanUsersViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->dynamicInfo(), post) << "the very post shown";
    EXPECT_EQ(screen->title(), QStringLiteral("12人赞了"));
    ASSERT_TRUE(settled(screen, 1));
    const QList<HttpRequestRecord> requests = server().requestsTo(QStringLiteral("/dynamic/reqDynamicZanUserList"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].queryValue("dynamicId"), QString::number(kLikersPost));
    EXPECT_EQ(requests[0].queryValue("pageSize"), QStringLiteral("20"));

    // Its dynamicId was not set, which is what marks a post as not published. The null post after
    // it must be refused in the same way.
    auto unpublished = std::make_shared<DynamicInfo>();
    FeedRoutes::shared().openPostLikers(root, unpublished);
    FeedRoutes::shared().openPostLikers(root, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), screen) << "no published post, no screen";
}
