// Another user's shared lists over the loopback server: what each page asks, the paging, the
// empty texts, failures that say so and keep the page reached, and the taps on the entries.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Profile/Kit/UserLists/QXCustomerSamplelistViewController.h"
#include "Profile/Screens/UserLists/QXCustomerTracksTableViewCell.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// This is 2^32 + 1, so an id cut to 32 bits anywhere on the way would arrive as 1 and fail the
// checks of the query.
constexpr qint64 kUserListsOwner = 4294967297LL; // past 32 bits, as server ids are

// Picked by id modulo 6: id 1 gives the second name, and id 6 wraps round to the first.
const QStringList kUserListsTrackNames = {
    QStringLiteral("香山红叶环线"), QStringLiteral("八大处到植物园"), QStringLiteral("凤凰岭北线"),
    QStringLiteral("百望山夜骑"),   QStringLiteral("妙峰山古香道"), QStringLiteral("灵山穿越"),
};

// Derives the varying fields from the id, so a row can be checked without storing its data. For id
// 1 the mileage is 9300, the type 2 + 1 * 6 = 8 and the end lies 3660000 after the beginning; an
// even id has type 2.
QVariantMap userListsTrack(qint64 id)
{
    const qint64 begin = 1772668800000LL + id * 86400000LL;
    return {{"trackid", id},
            {"name", kUserListsTrackNames.at(int(id % kUserListsTrackNames.size()))},
            {"totalMileage", 8000 + id * 1300},
            {"trackTypeId", 2 + int(id % 2) * 6},
            {"thumbnail", 0},
            {"beginTime", begin},
            {"endTime", begin + 3600000 + id * 60000}};
}

// The likes start at 3 for every album, which is the number the like test counts from.
QVariantMap userListsAlbum(qint64 id)
{
    return {{"albumId", id}, {"name", QStringLiteral("京郊秋色 %1").arg(id)}, {"cover", 0},
            {"likeCount", 3}, {"trackCount", 6}};
}

} // namespace

// The server and the screen stack come from the two bases: tests set up the replies, open a list
// through its route and wait for the rows. Taps on entries end in stub routes that only record
// ids, so the list stays on top and can be tapped again.
class UserListsTest : public NetworkTest, protected ui_testing::ScreenStack
{
protected:
    // The routes are installed before the stack is shown. ProfileRoutes gets its real wiring, as
    // open() goes through it, while the two track routes are replaced by recording stubs.
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        account_testing::markLoggedIn(42, QStringLiteral("secret-code"));
        platform::Animation::setEnabled(false);
        ProfileRoutes::install();
        TracksRoutes::shared().openCloudTrack.install(
            [this](platform::ViewController *, qint64 id) { openedTracks.append(id); });
        // Keeps the callback that the list hands over, so a test can play the album's screen and
        // report likes.
        TracksRoutes::shared().openTrackAlbumWithLikes.install(
            [this](platform::ViewController *, qint64 id, std::function<void(qint32, qint64)> liked) {
                openedAlbums.append(id);
                albumLiked = std::move(liked);
            });

        showScreenStack();
    }
    // The screens close while the routes still work. The stubs hold this fixture's address, so the
    // shared routes are emptied before the fixture goes away.
    void TearDown() override
    {
        closeScreenStack();
        QApplication::processEvents();
        ProfileRoutes::shared().openUserSharedList.install({});
        TracksRoutes::shared().openCloudTrack.install({});
        TracksRoutes::shared().openTrackAlbumWithLikes.install({});
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // Page p of path answers sizes[p] entries made by make; other pages fail with `otherwise`.
    void answerPages(const QString &path, const QMap<int, int> &sizes, std::function<QVariantMap(qint64)> make,
                     const QString &listKey,
                     const HttpResponse &otherwise = HttpResponse::text("oops", "text/plain", 500))
    {
        // The handler runs long after this call has returned, so it captures copies. Tests call
        // this again for the same path to change the replies midway, and count on the new handler
        // replacing the old one.
        server().route("GET", path, [sizes, make, listKey, otherwise](const HttpRequestRecord &request) {
            // A request without the parameter reads as page 0, which no test lists, so it gets the
            // failure reply.
            const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
            if (!sizes.contains(page))
                return otherwise;
            QVariantList list;
            // Ids run on across pages of ten whatever the size of the page: page 1 starts at id 1,
            // page 2 at (2 - 1) * 10 + 0 + 1 = 11.
            for (int i = 0; i < sizes.value(page); ++i)
                list.append(make((page - 1) * 10 + i + 1));
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {listKey, list}});
        });
    }
    // A page left out of sizes fails with status 500 and a body that is not JSON; an empty map
    // therefore makes every page fail.
    void answerTracks(const QMap<int, int> &sizes)
    {
        answerPages(QStringLiteral("/trackList"), sizes, userListsTrack, QStringLiteral("TrackSimpleInfo"));
    }

    // Opens the list as the app does, through the route. The result is null when something else is
    // on top, for example when the route opened nothing, so tests assert it before use.
    QXCustomerSamplelistViewController *open(qint64 uid, int pageType)
    {
        ProfileRoutes::shared().openUserSharedList(root, uid, pageType);
        QApplication::processEvents();
        return dynamic_cast<QXCustomerSamplelistViewController *>(navigation->topViewController());
    }
    static int rows(QXCustomerSamplelistViewController *screen) { return screen->tableView()->numberOfRowsInSection(0); }
    // A missing view and a hidden one both give an empty string, so an empty result means that the
    // user sees no such text.
    static QString emptyText(QXCustomerSamplelistViewController *screen)
    {
        const EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
        return empty && empty->isVisible() ? empty->title() : QString();
    }
    QList<HttpRequestRecord> requestsTo(const QString &path) { return server().requestsTo(path); }

    // Filled by the stub routes in the order of the taps.
    QList<qint64> openedTracks, openedAlbums;
    // Empty until an album has been opened; opening another replaces it.
    std::function<void(qint32 type, qint64 albumId)> albumLiked;
};

// A user with 10 tracks: page 1 brings 10 and leaves the footer ready; page 2 brings none and
// ends the list.
TEST_F(UserListsTest, TracksComeTenAPageUntilAShortPage)
{
    // A full page of 10 cannot tell whether more follows, so the list has to ask for page 2 and
    // learns from its empty reply that it is complete.
    answerTracks({{1, 10}, {2, 0}});
    QXCustomerSamplelistViewController *screen = open(kUserListsOwner, 0);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("Ta的轨迹"));
    EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
    EXPECT_TRUE(emptyText(screen).isEmpty()) << "no empty text while loading";
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 10; }));
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());

    const HttpRequestRecord sent = requestsTo(QStringLiteral("/trackList")).first();
    EXPECT_EQ(sent.queryValue("type"), QStringLiteral("2"));
    EXPECT_EQ(sent.queryValue("id"), QStringLiteral("4294967297"));
    EXPECT_EQ(sent.queryValue("cmdVer"), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue("currPageIndex"), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue("pageSize"), QStringLiteral("10"));
    EXPECT_EQ(sent.header("authCode"), "secret-code");
    EXPECT_FALSE(sent.queryValue("authCode").has_value()) << "the session code never goes in the URL";

    auto *cell = qobject_cast<QXCustomerTracksTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->height(), 87);
    // The first row is id 1, not 0, hence the name at index 1 and track type 8.
    EXPECT_EQ(cell->titleLabel()->text(), kUserListsTrackNames.at(1));
    EXPECT_EQ(cell->categoryLabel()->text(), KorvaTrackInfo::nameOfTrackType(8));
    EXPECT_FALSE(cell->distenceLabel()->text().isEmpty());
    EXPECT_FALSE(cell->timeLabel()->text().isEmpty());
    EXPECT_EQ(cell->iconImageView()->fileId(), 0);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/UserLists/QXCustomerSamplelistViewController-tracks")).isEmpty());

    screen->loadMoreData();
    // The number of rows stays at 10 here and cannot signal the reply. The request count shows
    // that page 2 was asked for, the footer that its answer was handled.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(QStringLiteral("/trackList")).size() == 2 && screen->loadMoreControl()->isLoadedAll(); }));
    EXPECT_EQ(requestsTo(QStringLiteral("/trackList")).last().queryValue("currPageIndex"), QStringLiteral("2"));
    EXPECT_EQ(rows(screen), 10);

    // A tap opens the track's detail by its id.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(screen->tableView()->cellForRowAtIndexPath({0, 2})));
    // Ids start at 1, so row 2 holds track 3.
    EXPECT_EQ(openedTracks, QList<qint64>{3});
}

// Pulling down after three pages starts again from page 1, whose reply replaces the list.
TEST_F(UserListsTest, ARefreshStartsAgainFromTheFirstPage)
{
    answerTracks({{1, 10}, {2, 10}, {3, 10}, {4, 2}});
    QXCustomerSamplelistViewController *screen = open(kUserListsOwner, 0);
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 10; }));
    // Waits for each page before asking for the next, so that the requests do not overlap.
    for (int expected : {20, 30}) {
        screen->loadMoreData();
        ASSERT_TRUE(waitUntil([&] { return rows(screen) == expected; }));
    }
    // From here only page 1 answers. A refresh that went on with page 4 would get the failure
    // reply and the wait for 4 rows would run out.
    answerTracks({{1, 4}});
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    EXPECT_EQ(rows(screen), 30) << "the list stays until the first page answers";
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 4; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/trackList")).last().queryValue("currPageIndex"), QStringLiteral("1"));
    // The page count falls back from 3 to 1, and 4 rows are fewer than a page of 10, so the footer
    // ends the list.
    EXPECT_EQ(screen->logic().loadedPage(), 1u);
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
}

// A user with 7 albums: one page, all loaded at once; a like on the album's screen shows in
// its row and is taken back again.
TEST_F(UserListsTest, AlbumsInOnePageWithTheirLikes)
{
    // Seven is short of a full page, so the list is complete without a second request.
    answerPages(QStringLiteral("/trackAlbumList"), {{1, 7}}, userListsAlbum, QStringLiteral("albums"));
    QXCustomerSamplelistViewController *screen = open(kUserListsOwner, 1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("Ta的专辑"));
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 7; }));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
    const HttpRequestRecord sent = requestsTo(QStringLiteral("/trackAlbumList")).first();
    EXPECT_EQ(sent.queryValue("type"), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue("uid"), QStringLiteral("4294967297"));
    EXPECT_EQ(sent.queryValue("pageSize"), QStringLiteral("10"));

    auto *cell = qobject_cast<QXCustomerAlbumTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->height(), 200);
    EXPECT_EQ(cell->favoriteButton()->text(), QStringLiteral("3"));
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/UserLists/QXCustomerSamplelistViewController-albums")).isEmpty());

    // The album's screen tells the list of its likes through the route.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(screen->tableView()->cellForRowAtIndexPath({0, 0})));
    EXPECT_EQ(openedAlbums, QList<qint64>{1});
    ASSERT_TRUE(albumLiked);
    // Type 1 adds a like to album 1, taking its row from 3 to 4.
    albumLiked(1, 1);
    // The cell is looked up again, so the check does not depend on whether the list updated the
    // old cell or built a new one.
    cell = qobject_cast<QXCustomerAlbumTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(cell->favoriteButton()->text(), QStringLiteral("4"));
    // Type 2 must be ignored and type 7 takes the like back, so 4 becomes 3. One check covers
    // both: had type 2 counted as a like the row would show 4, as a withdrawal 2.
    albumLiked(2, 1);
    albumLiked(7, 1);
    cell = qobject_cast<QXCustomerAlbumTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(cell->favoriteButton()->text(), QStringLiteral("3")) << "another type changes nothing";

    ui_testing::tap(window.get(), ui_testing::centreInWindow(screen->tableView()->cellForRowAtIndexPath({0, 1})));
    EXPECT_EQ(openedAlbums, (QList<qint64>{1, 2}));
}

TEST_F(UserListsTest, EmptyListsSayWhatTheUserHasNotShared)
{
    struct Case
    {
        int pageType;
        QString path, listKey, empty;
    };
    for (const Case &c : {Case{0, QStringLiteral("/trackList"), QStringLiteral("TrackSimpleInfo"), QStringLiteral("Ta还没有上传轨迹")},
                          Case{1, QStringLiteral("/trackAlbumList"), QStringLiteral("albums"), QStringLiteral("Ta还没有创建专辑")}}) {
        SCOPED_TRACE(c.pageType);
        // A successful reply with an empty list, unlike a failed one, is what lets the page say
        // that nothing was shared.
        server().routeJson("GET", c.path, QVariantMap{{"errCode", 0}, {c.listKey, QVariantList{}}});
        QXCustomerSamplelistViewController *screen = open(kUserListsOwner, c.pageType);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitUntil([&] { return !emptyText(screen).isEmpty(); }));
        EXPECT_EQ(emptyText(screen), c.empty);
        EXPECT_EQ(rows(screen), 0);
        EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
        if (c.pageType == 0)
            testing_support::renderToPng(*window, QStringLiteral("Profile/UserLists/QXCustomerSamplelistViewController-empty"));
        // Returns to the root so the next case opens from there; the last check of this test also
        // needs the root on top.
        navigation->popViewController(false);
        QApplication::processEvents();
    }

    // The outing pages belong to the outings screen: the route opens nothing for them.
    ProfileRoutes::shared().openUserSharedList(root, kUserListsOwner, 2);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);
}

// Without a user nothing is asked, and the empty text follows after about a second.
TEST_F(UserListsTest, NoUserAsksNothing)
{
    // A user id of 0 stands for no user.
    QXCustomerSamplelistViewController *screen = open(0, 0);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(emptyText(screen).isEmpty());
    // No reply will bring the text, only the delay, so the wait gets an explicit limit well above
    // it.
    ASSERT_TRUE(waitUntil([&] { return !emptyText(screen).isEmpty(); }, 5000));
    EXPECT_EQ(emptyText(screen), QStringLiteral("Ta还没有上传轨迹"));
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    // Looks at requests to all paths, so a call to some other address would be noticed too.
    EXPECT_TRUE(server().requests().isEmpty());
}

// A lost connection is said, in the empty list and as a message, never read as "no tracks";
// a failed later page keeps the list and is asked again on the next scroll to the end.
TEST_F(UserListsTest, FailuresSaySoAndKeepThePageReached)
{
    // No page is listed, so the first one fails with status 500, which the screen reports as a
    // lost connection.
    answerTracks({});
    QXCustomerSamplelistViewController *screen = open(kUserListsOwner, 0);
    ASSERT_TRUE(waitUntil([&] { return !emptyText(screen).isEmpty(); }));
    EXPECT_EQ(emptyText(screen), QStringLiteral("网络连接失败，请检查网络"));
    EXPECT_TRUE(shownMessages(window.get()).contains(QStringLiteral("网络连接失败，请检查网络")));
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    testing_support::renderToPng(*window, QStringLiteral("Profile/UserLists/QXCustomerSamplelistViewController-failed"));

    // The empty list offers to load again.
    answerTracks({{1, 10}});
    QPushButton *reload = EmptyDataSetView::setViewInView(screen->tableView())->actionButton();
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->text(), QStringLiteral("重新加载"));
    reload->click();
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 10; }));
    EXPECT_TRUE(emptyText(screen).isEmpty());

    // Page 2 refused by the server: its text, the list and the page reached stay.
    answerPages(QStringLiteral("/trackList"), {{1, 10}}, userListsTrack, QStringLiteral("TrackSimpleInfo"),
                HttpResponse::json(QVariantMap{{"errCode", 31}, {"errMsg", QStringLiteral("用户不存在")}}));
    // Page 2 is not listed, so it gets the JSON reply with errCode 31, and the screen shows the
    // server's own errMsg instead of the network text.
    screen->loadMoreData();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(window.get()).contains(QStringLiteral("用户不存在")); }));
    EXPECT_EQ(rows(screen), 10);
    // The index must stay at the last page that arrived. Had it moved to 2, the next attempt would
    // ask for page 3 and the tracks of page 2 would be missing from the list.
    EXPECT_EQ(screen->logic().pageIndex(), 1u);
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());

    // Then lost in transport: the same.
    answerTracks({{1, 10}});
    screen->loadMoreData();
    // The four requests are the failed first page, the reload, the refused page 2 and this lost
    // one. Rows do not change on a failure, so the wait combines the count with the end of loading
    // and the page index.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(QStringLiteral("/trackList")).size() == 4 && !ViewProgress::isLoading(screen->view()) &&
                                       screen->logic().pageIndex() == 1u; }));
    EXPECT_EQ(rows(screen), 10);
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());

    // The next try asks for page 2 again.
    answerTracks({{1, 10}, {2, 3}});
    screen->loadMoreData();
    // Page 2 brings ids 11 to 13 after the 10 rows kept through both failures, and being short it
    // ends the list.
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 13; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/trackList")).last().queryValue("currPageIndex"), QStringLiteral("2"));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());

    // A server refusal of the first page with nothing listed shows its text, with a fallback.
    server().routeJson("GET", QStringLiteral("/trackAlbumList"), QVariantMap{{"errCode", 9}});
    // Opens on top of the track list. The reply carries errCode 9 but no errMsg, so the screen has
    // to supply a text of its own.
    QXCustomerSamplelistViewController *albums = open(kUserListsOwner, 1);
    ASSERT_TRUE(waitUntil([&] { return !emptyText(albums).isEmpty(); }));
    EXPECT_EQ(emptyText(albums), QStringLiteral("加载失败"));
}

// A joined outing opens with its source: the partner community's outing 1 is not this
// system's outing 1.
TEST_F(UserListsTest, AnOutingOpensTheDetailOfItsSource)
{
    // Holds id and source together, since the id alone does not identify an outing.
    QList<std::pair<qint64, int>> opened;
    OutingsRoutes::shared().openOuting.install(
        [&](platform::ViewController *, qint64 id, qint8 source) { opened.append({id, source}); });
    answerPages(
        QStringLiteral("/outing/customerOutingBerifInfoList"), {{1, 2}},
        [](qint64 id) {
            // The source alternates with the id: outing 1 has source 1, outing 2 has source 0. A
            // list that passed on a fixed source would fail on one of the two.
            return QVariantMap{{"outingId", id}, {"outingName", QStringLiteral("活动%1").arg(id)}, {"sourceType", id % 2}};
        },
        QStringLiteral("outingInfos"));
    // Built and pushed by hand, because the shared list route opens nothing for the outing pages.
    auto *screen = new QXCustomerSamplelistViewController(kUserListsOwner, QXCustomerSamplelistLogic::JoinedOutings);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == 2; }));

    // Selects the rows by calling the handler directly, without a tap in the window.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 1});
    EXPECT_EQ(opened, (QList<std::pair<qint64, int>>{{1, 1}, {2, 0}}));
    // The stub refers to the local list opened, so the route is emptied before the test returns;
    // the fixture's TearDown does not touch this one.
    OutingsRoutes::shared().openOuting.install({});
}
