// The own posts: the day column of the time line, pages with a failing second page, a queued
// post across a restart of the queue and its publishing, posts queued and deleted elsewhere,
// the empty list, and the compose entry with its video size limit.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Services/MyPosts/DynamicTimelineList.h"
#include "Feed/Screens/MyPosts/MyDynamicViewController.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// The parts are read as local time and only then turned into UTC, because the day column changes
// at local midnight. Built straight in UTC, 15 March 23:50 and 16 March 0:10 could fall on one
// local day, depending on the zone of the machine.
QDateTime myPostsTime(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::LocalTime).toUTC();
}

// An empty text becomes "post <id>", so a post without any text can't be made here. Id 0 marks a
// post the server has not numbered yet; an empty `issued` gives an invalid time, for tests where
// the time plays no part.
DynamicInfoPtr myPostsPost(qint64 id, const QDateTime &issued, const QString &text = {})
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->text = text.isEmpty() ? QStringLiteral("post %1").arg(id) : text;
    post->issueTime = issued;
    return post;
}

// The ids come in row order, so comparing them checks the sorting as well as the content. A queued
// post appears as 0.
QList<qint64> myPostsIds(const DynamicTimelineList &list)
{
    QList<qint64> ids;
    for (const DynamicLayoutPtr &row : list.items())
        ids.append(row->dynamicInfo()->dynamicId);
    return ids;
}

} // namespace

// ---- the time line without widgets

TEST(MyPostsListTest, TheDateShowsWhereTheDayChanges)
{
    struct DayCase
    {
        // Given oldest first, while `shown` follows the rows and is newest first: in the second
        // case 21:00 is the upper row with the date and 9:00 the lower one without it.
        QList<QDateTime> times;
        QList<bool> shown; // newest first
        const char *why;
    };
    const DayCase cases[] = {
        {{myPostsTime(3, 15, 23, 50), myPostsTime(3, 16, 0, 10)}, {true, true}, "20 minutes apart across midnight"},
        {{myPostsTime(3, 15, 9), myPostsTime(3, 15, 21)}, {true, false}, "one day: only the upper shows it"},
        {{myPostsTime(3, 15, 12), myPostsTime(4, 15, 12)}, {true, true}, "the same day number a month apart"},
    };
    for (const DayCase &c : cases) {
        DynamicTimelineList list;
        QList<DynamicInfoPtr> posts;
        // The size before the append gives the ids 1 and 2. They have to differ, since the list
        // shows a repeated id only once.
        for (const QDateTime &time : c.times)
            posts.append(myPostsPost(posts.size() + 1, time));
        list.pageReplied(0, 1, posts);
        QList<bool> shown;
        for (const DynamicLayoutPtr &row : list.items())
            shown.append(row->isShowTime());
        EXPECT_EQ(shown, c.shown) << c.why;
    }
}

// Queued posts all have id 0, so the id can't tell them apart. The list has to go by the object
// itself for them and by the id for posts from the server.
TEST(MyPostsListTest, QueuedPostsAreHeldOnceAndLeaveByIdentityOrId)
{
    DynamicTimelineList list;
    const DynamicInfoPtr queued = myPostsPost(0, myPostsTime(6, 2, 8));
    // The queued post of 2 June lies between the server's posts of 3 June and 1 June, so it
    // belongs in the middle: neither on top as the latest addition nor at the end.
    list.pageReplied(0, 1, {myPostsPost(11, myPostsTime(6, 3, 8)), myPostsPost(12, myPostsTime(6, 1, 8))}, {queued});
    EXPECT_EQ(myPostsIds(list), (QList<qint64>{11, 0, 12})) << "a queued post keeps its place by issue time";
    EXPECT_FALSE(list.postQueued(queued)) << "a row holds that very post already";
    // Id, text and time are the same as in `queued`, only the object is another one. It makes a
    // fourth row, so neither equal content nor the shared id 0 may count as a repeat.
    EXPECT_TRUE(list.postQueued(myPostsPost(0, myPostsTime(6, 2, 8))));
    EXPECT_EQ(list.items().size(), 4) << "an equal post is another post";

    // Without an object the id alone decides. Two rows have id 0 at this point, so 0 must match
    // nothing, or deleting one unsent post would take the other with it; -3 and 99 belong to no
    // row.
    for (qint64 id : {0LL, -3LL, 99LL})
        EXPECT_FALSE(list.postDeleted(nullptr, id)) << id;
    // With the object given, the id 0 does no harm: this one row leaves and its equal twin stays,
    // which makes three rows for the check below.
    EXPECT_TRUE(list.postDeleted(queued.get(), 0));
    EXPECT_EQ(list.indexOfDynamic(queued.get()), DynamicTimelineList::kNotFound);

    // A later page repeating a post (the pages moved under new posts) shows it once.
    const qint64 before = list.items().size();
    list.pageReplied(0, 2, {myPostsPost(12, myPostsTime(6, 1, 8))});
    EXPECT_EQ(list.items().size(), before);
}

// The attachment of a post opens by its type, only with an object of the type's class.
TEST(MyPostsListTest, AnAttachmentOpensTheScreenOfItsType)
{
    // The routes get recorders in place of screens, each adding a word for its route and the id it
    // was given. They hold this local by reference, so the routes have to be emptied again before
    // the test ends.
    QStringList opened;
    TracksRoutes::shared().openCloudTrack.install([&](platform::ViewController *, qint64 id) { opened.append(QStringLiteral("track %1").arg(id)); });
    OutingsRoutes::shared().openOuting.install([&](platform::ViewController *, qint64 id, qint8 source) {
        opened.append(QStringLiteral("outing %1/%2").arg(id).arg(source));
    });
    TeamsRoutes::shared().openTeam.install([&](platform::ViewController *, qint64 id) { opened.append(QStringLiteral("team %1").arg(id)); });
    TracksRoutes::shared().openTrackAlbum.install([&](platform::ViewController *, qint64 id) { opened.append(QStringLiteral("album %1").arg(id)); });
    PointsRoutes::shared().openOtherUsersCloudPoint.install([&](platform::ViewController *, const InterestPointDataPtr &point) {
        opened.append(QStringLiteral("point %1").arg(point->upLoadId()));
    });
    FeedRoutes::shared().openFeedPost.install([&](platform::ViewController *, qint64 id) { opened.append(QStringLiteral("post %1").arg(id)); });

    // Each object has its own id, 31 to 35, so a mixed-up route or payload shows in the recorded
    // text. The outing also carries a source, which its route must pass on.
    const KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setTrackId(31);
    auto outing = std::make_shared<KRActivityBaseInfo>();
    outing->activityID = 32;
    outing->source = 1;
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 33;
    auto album = std::make_shared<TrackAlbumData>();
    album->albumId = 34;
    const InterestPointDataPtr point = InterestPointData::create();
    point->setUpLoadId(35);
    struct OpenCase
    {
        qint8 type;
        DynamicPayload payload;
        QString opens; // empty: nothing
    };
    // Three cases must open nothing: a normal post without payload, a sport post even though it
    // holds a track, and a track post holding a team. The last one shows that the type alone is
    // not enough to go by.
    const OpenCase cases[] = {
        {DynamicTypeNormal, {}, {}},
        {DynamicTypeTrack, track, QStringLiteral("track 31")},
        {DynamicTypeSport, track, {}},
        {DynamicTypeOuting, outing, QStringLiteral("outing 32/1")},
        {DynamicTypeTeam, team, QStringLiteral("team 33")},
        {DynamicTypeAlbum, album, QStringLiteral("album 34")},
        {DynamicTypeInterestPoint, point, QStringLiteral("point 35")},
        {DynamicTypeTrack, team, {}},
    };
    for (const OpenCase &c : cases) {
        opened.clear();
        auto post = myPostsPost(9, {});
        post->type = c.type;
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->typeInfo = c.payload;
        DynamicOpeners::showAttachmentDetailWithDynamicInfo(nullptr, post);
        // The whole list is compared, so a case fails on a second opening too, and an empty
        // `opens` demands that no route was called.
        EXPECT_EQ(opened, c.opens.isEmpty() ? QStringList() : QStringList{c.opens}) << int(c.type);
    }
    // The detail is pushed with the post object itself, not through the id route.
    opened.clear();
    // The recorder on openFeedPost is still in place, so a detour through the id route would leave
    // "post 12" in the list.
    DynamicOpeners::showDynamicDetailViewController(nullptr, myPostsPost(12, {}));
    EXPECT_TRUE(opened.isEmpty()) << "no stack to push onto";
    // These four routes take the same arguments and so have one type, which the braced list needs.
    // The point and outing routes have other signatures and are emptied one by one below.
    for (auto *route : {&TracksRoutes::shared().openCloudTrack, &TeamsRoutes::shared().openTeam, &TracksRoutes::shared().openTrackAlbum,
                        &FeedRoutes::shared().openFeedPost})
        route->install({});
    PointsRoutes::shared().openOtherUsersCloudPoint.install({});
    OutingsRoutes::shared().openOuting.install({});
}

// ---- the screen over the loopback server

namespace {

// The logged-in user 42, an empty publishing queue, the loopback server answering the own
// posts (pages of `pageCounts`, failing pages answered "服务器忙") and the creates of posts,
// and a window with a navigation stack.
class MyPostsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The login comes first, as the rest builds on it. The queue is emptied before any screen
    // opens, because a task left in its archive by another test would show up as an additional
    // row.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        EXPECT_TRUE(queue().removeAllDynamicTask());
        FeedRoutes::install();
        // The handler reads the fixture's members at each request, not when it is installed. A
        // test can therefore change `failingPages`, `pageCounts` or `extraFirstPage` between two
        // requests and the next reply follows.
        server().route("*", QStringLiteral("/dynamic/reqCustomerDynamicInfoList"), [this](const HttpRequestRecord &request) {
            // A request without a page index counts as page 0, which `pageCounts` doesn't hold by
            // default, so it gets an empty list.
            const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
            if (failingPages.contains(page))
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5},
                                                      {QStringLiteral("errMsg"), QString::fromUtf8("服务器忙")}});
            QVariantList posts;
            // These posts come on top of the number in `pageCounts` and lead the page: one extra
            // and a count of 3 give a first page of four.
            if (page == 1) {
                for (const QVariantMap &post : std::as_const(extraFirstPage))
                    posts.append(post);
            }
            // A page missing from the map has the count 0 and is answered as a success with no
            // posts, not as an error.
            for (int i = 0; i < pageCounts.value(int(page)); ++i) {
                // Ids tell the page: 100, 101, 102 on page 1 and 200 onwards on page 2. The times
                // run on across pages in steps of 12 hours with 20 posts to a page, so page 1
                // starts on 28 August at 18:00 and page 2 ten days earlier, on 18 August at 18:00.
                const qint64 id = page * 100 + i;
                // Two posts a day, at 18:00 and 06:00.
                const QDateTime issued = myPostsTime(8, 28, 18).addSecs(-qint64((page - 1) * 20 + i) * 12 * 3600);
                posts.append(serverPost(id, issued, QString::fromUtf8("今天走了第%1段山路，风很大").arg(id)));
            }
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), posts}});
        });
        // An accepted create is given `nextCreatedId` as it stands. It does not count up, so a
        // test publishing two posts has to change it in between.
        server().route("*", QStringLiteral("/dynamic/createDynamic"), [this](const HttpRequestRecord &) {
            if (refuseCreates)
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 3},
                                                      {QStringLiteral("errMsg"), QString::fromUtf8("请稍后再试")}});
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicId"), nextCreatedId}});
        });
        showScreenStack();
    }
    // The screens close first, while the queue and the server they work with are still there. The
    // three routes are emptied because tests put lambdas into them that refer to their own locals,
    // and the shared animation switch goes back on for other tests.
    void TearDown() override
    {
        closeScreenStack();
        EXPECT_TRUE(queue().removeAllDynamicTask());
        FeedRoutes::shared().openMyPosts.install({});
        MediaRoutes::shared().pickPhotoOrVideo.install({});
        FeedRoutes::shared().openFeedCompose.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Asked for anew at each call and not kept in a member: resetSharedInstance() replaces the
    // manager in the middle of a test, and a kept reference would still mean the old one.
    static QXDynamicIssueManager &queue() { return QXDynamicIssueManager::shareDynamicIssueManager(); }

    static QVariantMap serverPost(qint64 id, const QDateTime &issued, const QString &text)
    {
        const QVariantMap base{{QStringLiteral("dynamicId"), id},
                               {QStringLiteral("type"), 0},
                               {QStringLiteral("text"), text},
                               {QStringLiteral("issueTime"), issued.toMSecsSinceEpoch()}};
        return QVariantMap{{QStringLiteral("baseInfo"), base},
                           {QStringLiteral("extInfo"), QVariantMap{{QStringLiteral("zanNum"), 2}}}};
    }

    // Counts all page requests since the server started, failed ones included. Tests note the
    // number before an action and wait for it to grow.
    int pageRequests()
    {
        return int(server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size());
    }

    // The screen through its route, once its first page has come.
    MyDynamicViewController *openMyPosts()
    {
        // Noted before the route is called, as opening the screen sends the first request by
        // itself.
        const int before = pageRequests();
        FeedRoutes::shared().openMyPosts(navigation->topViewController());
        QApplication::processEvents();
        auto *posts = qobject_cast<MyDynamicViewController *>(navigation->topViewController());
        if (!posts)
            return nullptr;
        // The request count grows as soon as the server has the request, which is before the
        // screen has handled the reply; the current page covers that second half. An empty first
        // page has to count as page 1 too, or the test of the empty list would wait here in vain.
        // EXPECT is used because ASSERT can't return from a function with a result.
        EXPECT_TRUE(waitUntil([&] { return pageRequests() > before && posts->list().currentPage() >= 1; }));
        QApplication::processEvents();
        return posts;
    }

    // Waits for the reply to the page request just sent: its rows are in, not only asked for.
    bool answered(MyDynamicViewController *posts, int before, const std::function<bool()> &done)
    {
        // `before` must be taken ahead of the trigger. No single condition is enough: the screen
        // is not awaiting a page before the request goes out either, and the count grows before
        // the reply is handled. `done` adds what the test itself expects to see.
        return waitUntil([&] { return pageRequests() > before && !posts->isAwaitingPage() && done(); });
    }

    // A text post refused by the server, then the queue read again from its archive.
    DynamicInfoPtr queueRefusedPostAndRestart()
    {
        // Stays set after the return, so a test that wants the post published later has to clear
        // it first.
        refuseCreates = true;
        auto post = myPostsPost(0, platform::Clock::now(), QString::fromUtf8("山顶的云海，等了两个小时"));
        const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(post);
        EXPECT_TRUE(task);
        // The restart must wait for the refusal, so that the archive is read back with a failed
        // task and not with one still on its way.
        EXPECT_TRUE(waitUntil([&] { return task && task->issueState() == QXDynamicIssueTask::Failed; }));
        QXDynamicIssueManager::resetSharedInstance();
        // The next call of queue() creates the new manager. Callers have to use the post of the
        // restored task, since that is the object the screen will show, not the `post` made above.
        const QList<QXDynamicIssueTaskPtr> restored = queue().allDynamicTask();
        EXPECT_EQ(restored.size(), 1);
        return restored.isEmpty() ? nullptr : restored.first()->dynamicInfo();
    }

    // Page number to number of posts. By default there is one page with the ids 100, 101 and 102.
    QMap<int, int> pageCounts{{1, 3}};
    QSet<qint64> failingPages;
    QList<QVariantMap> extraFirstPage;
    bool refuseCreates = false;
    qint64 nextCreatedId = 7001;
};

} // namespace

TEST_F(MyPostsTest, AFailedSecondPageKeepsItsRowsAndIsAskedAgain)
{
    // Set before the screen opens, as opening sends the first request. 20 is the page size asked
    // for, so page 1 is full and more may follow, while the 4 posts of page 2 mark the end.
    pageCounts = {{1, 20}, {2, 4}};
    failingPages = {2};
    MyDynamicViewController *posts = openMyPosts();
    ASSERT_TRUE(posts);
    EXPECT_TRUE(posts->hidesBottomBarWhenPushed()) << "pushed without the tab bar";
    EXPECT_EQ(posts->title(), QString::fromUtf8("我的动态"));
    EXPECT_EQ(posts->list().items().size(), 20);
    KorvaneLoadMoreControl *more = posts->loadMoreControl();
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->isLoadedAll()) << "a full page: there may be more";
    const HttpRequestRecord first = server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).first();
    EXPECT_EQ(first.parameter(QStringLiteral("customerId")), QStringLiteral("42"));
    EXPECT_EQ(first.parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_EQ(first.parameter(QStringLiteral("showComment")), QStringLiteral("0"));
    EXPECT_EQ(LoadingViewHUD::hudInView(posts->view()), nullptr);
    renderToPng(*window, QStringLiteral("Feed/MyPosts/MyDynamicViewController"));

    int before = pageRequests();
    posts->korvaneLoadMoreControlDidTriggerLoadMore(more);
    // A failed page changes no row, so the message is the visible sign that the screen has dealt
    // with the reply.
    ASSERT_TRUE(answered(posts, before, [&] { return shownMessages(posts->view()).contains(QString::fromUtf8("服务器忙")); }));
    EXPECT_EQ(posts->list().items().size(), 20) << "the rows stay";
    EXPECT_FALSE(more->isLoadedAll()) << "the footer is ready again";

    failingPages.clear();
    // Taken again, because the failed request has already pushed the count past the earlier value
    // and the wait would no longer notice the new one.
    before = pageRequests();
    posts->korvaneLoadMoreControlDidTriggerLoadMore(more);
    ASSERT_TRUE(answered(posts, before, [&] { return posts->list().items().size() == 24; }));
    const auto asked = server().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList"));
    // Page 1, the failed page 2 and page 2 once more. A page number moved on by the failure would
    // ask for page 3 and lose four posts.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(1).parameter(QStringLiteral("currPageIndex")), QStringLiteral("2"));
    EXPECT_EQ(asked.at(2).parameter(QStringLiteral("currPageIndex")), QStringLiteral("2")) << "the failed page again";
    EXPECT_TRUE(more->isLoadedAll()) << "4 posts: the end";

    // Two posts a day, newest first: the date on every other row.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(posts->list().items().at(i)->isShowTime(), i % 2 == 0) << i;
    // Row 1 is the post of 28 August at 06:00, below the one of 18:00 on the same day, so its date
    // stays hidden.
    auto *cell = qobject_cast<DynamicCell *>(posts->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->timeLabel()->isVisible());
}

// A post the server refused, across a restart of the queue: one failed row, also after a
// refresh; published again from its row it moves to the top with the time of now, and the
// next refresh shows the server's copy in its place, once.
TEST_F(MyPostsTest, AQueuedPostAcrossARestartShowsOnceUntilTheServersCopyReplacesIt)
{
    const DynamicInfoPtr queued = queueRefusedPostAndRestart();
    ASSERT_TRUE(queued);
    MyDynamicViewController *posts = openMyPosts();
    ASSERT_TRUE(posts);
    // Three posts from the server and the queued one. The queued post carries the time of the
    // platform clock, which has to be later than 28 August 18:00, the newest served post, for it
    // to come first.
    ASSERT_EQ(posts->list().items().size(), 4);
    EXPECT_EQ(posts->list().items().first()->dynamicInfo(), queued) << "the queue's own object, newest";
    auto *cell = qobject_cast<DynamicCell *>(posts->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->issueState(), QXDynamicIssueTask::Failed) << "not uploading for ever";
    EXPECT_TRUE(cell->statusButton()->isVisible());
    renderToPng(*window, QStringLiteral("Feed/MyPosts/MyDynamicViewController-failedPost"));

    int before = pageRequests();
    posts->refreshControlDidTriggerRefresh(posts->refreshControl());
    // There were four rows before the refresh as well, so the size alone would prove nothing; the
    // wait rests on the new request and its handled reply. A queued post added a second time would
    // make five.
    ASSERT_TRUE(answered(posts, before, [&] { return posts->list().items().size() == 4; }));
    EXPECT_EQ(posts->list().indexOfDynamic(queued.get()), 0);

    // Published again from the row; the server takes it this time.
    refuseCreates = false;
    const QDateTime published = myPostsTime(12, 1, 9);
    // Fixed before publishing, so that the new issue time can be compared exactly. 1 December is
    // later than all the served posts, which keeps the row on top.
    platform::Clock::setNow(published);
    posts->cellDidReUploadDynamicInfo(cell, queued);
    // The id from the server is written into the very object the row holds, so the row stays
    // findable by that object until the next refresh.
    ASSERT_TRUE(waitUntil([&] { return queued->dynamicId == nextCreatedId; }));
    QApplication::processEvents();
    EXPECT_EQ(posts->list().indexOfDynamic(queued.get()), 0);
    EXPECT_EQ(queued->issueTime, published) << "takes the time of its publishing";
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
    platform::Clock::resume();

    // The server lists it now: its copy comes in the queued row's place.
    extraFirstPage = {serverPost(nextCreatedId, published, queued->text)};
    before = pageRequests();
    posts->refreshControlDidTriggerRefresh(posts->refreshControl());
    // Now the queued object must be gone from the rows while its id is still listed at the top.
    // Four rows in all show that the copy replaced it and didn't join it.
    ASSERT_TRUE(answered(posts, before, [&] { return posts->list().indexOfDynamic(queued.get()) == DynamicTimelineList::kNotFound; }));
    EXPECT_EQ(posts->list().items().size(), 4);
    EXPECT_EQ(posts->list().indexOfDynamicId(nextCreatedId), 0);
}

TEST_F(MyPostsTest, PostsQueuedAndDeletedElsewhereComeAndGo)
{
    MyDynamicViewController *posts = openMyPosts();
    ASSERT_TRUE(posts);
    ASSERT_EQ(posts->list().items().size(), 3);

    // The compose screen hands the queue the post, then tells the lists.
    refuseCreates = true;
    auto composed = myPostsPost(0, platform::Clock::now(), QString::fromUtf8("新的动态"));
    // The queue must hold the post before the lists are told, because a note about a post it does
    // not hold is ignored, as checked further down. The refusal keeps the post unpublished, with
    // id 0 and still in the queue.
    EXPECT_TRUE(queue().issueNewDynamic(composed));
    for (int i = 0; i < 2; ++i)
        platform::NotificationCenter::defaultCenter().post(PublishNewDynamicNote{composed}, composed.get());
    // There is no wait here: the list has to change within the call that posts the note.
    ASSERT_EQ(posts->list().items().size(), 4) << "once, however often it is told";
    EXPECT_EQ(posts->list().items().first()->dynamicInfo(), composed);
    const DynamicInfoPtr unqueued = myPostsPost(0, {});
    platform::NotificationCenter::defaultCenter().post(PublishNewDynamicNote{unqueued}, unqueued.get());
    EXPECT_EQ(posts->list().items().size(), 4) << "a post the queue does not hold";

    // An unsent post is deleted by its object, as it has no id of its own. The calls below go by
    // id and are for posts the server knows.
    DynamicDataManager::unissuedDynamicDidDelete(composed);
    EXPECT_EQ(posts->list().indexOfDynamic(composed.get()), DynamicTimelineList::kNotFound);
    DynamicDataManager::dynamicDidDelete(0);
    DynamicDataManager::dynamicDidDelete(555);
    EXPECT_EQ(posts->list().items().size(), 3) << "id 0 or one not listed: nothing";
    // The middle one of 100, 101 and 102, so the rows on both sides must stay and keep their
    // order.
    DynamicDataManager::dynamicDidDelete(101);
    EXPECT_EQ(myPostsIds(posts->list()), (QList<qint64>{100, 102}));
}

TEST_F(MyPostsTest, NoPostsShowTheEmptyListWithItsRefresh)
{
    // The server still answers with success, only without posts, so this is the empty state and
    // not the one after an error.
    pageCounts = {};
    MyDynamicViewController *posts = openMyPosts();
    ASSERT_TRUE(posts);
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(posts->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QString::fromUtf8("您还没有发布任何的动态哦"));
    ASSERT_TRUE(empty->actionButton());
    EXPECT_EQ(empty->actionButton()->text(), QString::fromUtf8("刷新"));
    renderToPng(*window, QStringLiteral("Feed/MyPosts/MyDynamicViewController-empty"));

    // Changed before the click, since the server reads the counts when the request arrives. After
    // the reply the empty view has to be gone, not just covered by the two rows.
    pageCounts = {{1, 2}};
    const int before = pageRequests();
    empty->actionButton()->click();
    ASSERT_TRUE(answered(posts, before, [&] { return posts->list().items().size() == 2; }));
    EXPECT_EQ(EmptyDataSetView::setViewInView(posts->tableView()), nullptr);
}

TEST_F(MyPostsTest, TheComposeButtonOpensTheSheetAndAVideoOver30MiBIsRefused)
{
    QList<MediaRoutes::PhotoOrVideoPickRequest> sheets;
    MediaRoutes::shared().pickPhotoOrVideo.install(
        [&](platform::ViewController *, const MediaRoutes::PhotoOrVideoPickRequest &request) { sheets.append(request); });
    QList<FeedRoutes::FeedComposeRequest> composes;
    // Replaces the route set by FeedRoutes::install(). It returns no controller, so no compose
    // screen comes up and the test looks only at the requests.
    FeedRoutes::shared().openFeedCompose.install(
        [&](platform::ViewController *, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
            composes.append(request);
            return nullptr;
        });
    MyDynamicViewController *posts = openMyPosts();
    ASSERT_TRUE(posts);
    ASSERT_TRUE(posts->composeItem());
    ASSERT_EQ(posts->navigationItem()->rightBarButtonItem(), posts->composeItem());

    posts->rightBarButtonItemClick();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first().maxImagesCount, 6);
    EXPECT_EQ(sheets.first().columnNumber, 4);
    EXPECT_EQ(sheets.first().maxVideoTimeLength, 60);
    EXPECT_EQ(sheets.first().minVideoTimeLength, 3);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // The test plays the picker and calls the callbacks by hand. Each must lead to its own compose
    // request: two images from the picked photos, then one from the photo taken.
    sheets.first().photosPicked({photo, photo}, false);
    sheets.first().photoTaken(photo);
    ASSERT_EQ(composes.size(), 2);
    EXPECT_EQ(composes.at(0).images.size(), 2);
    EXPECT_EQ(composes.at(1).images.size(), 1);
    EXPECT_EQ(composes.at(0).issueCompletionAction, 1) << "on to the feed tabs after publishing";

    // The size limit after compression, to the byte.
    QTemporaryDir dir;
    struct SizeCase
    {
        qint64 bytes;
        bool composed;
    };
    // The limit itself is still allowed and one byte more is refused, so the comparison has to
    // include the limit.
    for (const SizeCase &c : {SizeCase{qint64(DynamicComposeEntry::kMaxVideoBytes), true},
                              SizeCase{qint64(DynamicComposeEntry::kMaxVideoBytes) + 1, false}}) {
        const QString path = dir.filePath(QStringLiteral("video-%1.mp4").arg(c.bytes));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing any video data; the check goes by the size of the file
        // alone. The file is closed before use so that its size on disk is final.
        ASSERT_TRUE(file.resize(c.bytes));
        file.close();
        const qsizetype before = composes.size();
        DynamicComposeEntry::entryOf(posts)->addVideoWithURL(QUrl::fromLocalFile(path));
        EXPECT_EQ(composes.size() > before, c.composed) << c.bytes;
        if (c.composed) {
            ASSERT_TRUE(composes.last().fileInfo);
            EXPECT_EQ(composes.last().fileInfo->fileType(), LocalFileManager::Video);
            EXPECT_TRUE(composes.last().images.isEmpty());
        }
    }
    EXPECT_TRUE(shownMessages(posts->view()).contains(QString::fromUtf8("你选择的视频文件过大，无法发送！")));

    // Without a login the button asks for one instead.
    AccountManager::setHasLoggedIn(false);
    posts->rightBarButtonItemClick();
    // Still the one sheet from the first click. The login is set back afterwards, so that TearDown
    // finds the user logged in as SetUp left him.
    EXPECT_EQ(sheets.size(), 1);
    AccountManager::setHasLoggedIn(true);
}
