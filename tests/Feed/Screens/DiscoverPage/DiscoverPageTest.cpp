// The discover tab's page: its data without a window (repeats within pages, kinds not shown,
// empty pages, the refresh count), then the page over the loopback server: the cache first and
// the server after it, a failing second page asked again, the logged-out parameters, sections
// and headers, the docking strip and the top bar while scrolling, the menus, links and
// red points, and the banner carousel.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/InAppLinks.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/DiscoverPage/NewDiscoverViewController.h"
#include "Feed/Screens/FeedTabs/DiscoverDynamicViewController.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Navigation/NavigationRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Turns a map into one line of JSON text. The discover list carries each item's details as such a
// string inside the item, so discoverPageItem needs the text and not a nested map.
QString discoverPageJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// One item of the discover list as the server sends it: a kind and the id its payload carries.
QVariantMap discoverPageItem(qint64 type, qint64 id)
{
    QVariantMap payload;
    // Title, text and time are the same in form for each kind; the kinds differ just in the
    // payload built below. The time is a count of milliseconds since the epoch, taken from a fixed
    // local date so that pictures of the page do not change from run to run.
    QVariantMap item{{QStringLiteral("type"), type},
                     {QStringLiteral("title"), QString::fromUtf8("山野 %1").arg(id)},
                     {QStringLiteral("contentText"), QString::fromUtf8("周末去看红叶，路线 %1").arg(id)},
                     {QStringLiteral("time"), QDateTime(QDate(2026, 10, 3), QTime(9, 0)).toMSecsSinceEpoch()}};
    // Each kind keeps its id in a different place, and discoverPageKeys reads it back from that
    // same place. A change to a payload here needs the matching branch there, or the keys come out
    // with id 0.
    switch (type) {
    case FoundTypeOuting:
        payload = {{QStringLiteral("praiseNum"), 3},
                   {QStringLiteral("outingInfo"), QVariantMap{{QStringLiteral("outingId"), id},
                                                              {QStringLiteral("title"), QString::fromUtf8("香山红叶 %1").arg(id)}}}};
        break;
    case FoundTypeTrack:
        payload = {{QStringLiteral("trackId"), id}, {QStringLiteral("praiseNum"), 8}, {QStringLiteral("downNum"), 21}};
        break;
    // This payload has no id field. The id is the last part of the address, so id 74 gives a path
    // ending in "item/74", from which discoverPageKeys takes the 74 again.
    case FoundTypeMall:
        payload = {{QStringLiteral("url"), QStringLiteral("https://shop.example/item/%1").arg(id)}};
        break;
    case FoundTypeDynamic:
        payload = {{QStringLiteral("dynamicInfo"),
                    QVariantMap{{QStringLiteral("baseInfo"),
                                 QVariantMap{{QStringLiteral("dynamicId"), id},
                                             {QStringLiteral("type"), 0},
                                             {QStringLiteral("text"), QString::fromUtf8("山顶的云海 %1").arg(id)}}},
                                {QStringLiteral("extInfo"), QVariantMap{{QStringLiteral("zanNum"), 2}}}}}};
        break;
    case FoundTypeArticle:
        payload = {{QStringLiteral("articleFoundInfo"),
                    QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("content"), QString::fromUtf8("徒步装备清单 %1").arg(id)}}}};
        break;
    // Kinds outside the five above, such as 4, 10 or -1, still get a well-formed payload. When
    // such an item is missing from the list, its kind is therefore the reason, not broken content.
    default:
        payload = {{QStringLiteral("id"), id}};
        break;
    }
    item.insert(QStringLiteral("typeInfo"), discoverPageJson(payload));
    return item;
}

// Wraps items as a successful list reply. The same shape goes three ways: straight into the data
// object, out through the loopback server, and into the cache file as an earlier launch's list.
QVariantMap discoverPageReply(const QVariantList &items)
{
    return {{QStringLiteral("errCode"), 0}, {QStringLiteral("foundListInfos"), items}};
}

// "kind:id" of each item, in list order.
QStringList discoverPageKeys(const QList<FoundInfoPtr> &items)
{
    QStringList keys;
    for (const FoundInfoPtr &item : items) {
        qint64 id = 0;
        // The kind is found by trying each payload type in turn, and the first that fits gives the
        // id. When none fits, or an outing or post lacks its inner object, the id stays 0. An
        // outing with id 71 becomes "0:71" and a mall item with id 74 becomes "2:74".
        if (const auto outing = item->payload<FoundActivityInfo>(); outing && outing->activityBaseInfo)
            id = outing->activityBaseInfo->activityID;
        else if (const auto track = item->payload<FoundTrackInfo>())
            id = track->trackId;
        else if (const auto post = item->payload<FoundDynamicInfo>(); post && post->dynamicInfo)
            id = post->dynamicInfo->dynamicId;
        else if (const auto article = item->payload<FoundArticleInfo>())
            id = article->articleId;
        else if (const auto mall = item->payload<FoundMallInfo>())
            id = mall->url.section(QLatin1Char('/'), -1).toLongLong();
        keys.append(QStringLiteral("%1:%2").arg(item->type).arg(id));
    }
    return keys;
}

// The data with hooks that record what the screen would be told.
struct DiscoverPageRecorder
{
    // Empty means that the hook has not been called since the last reset. That is a third state
    // beside true and false, and discoverPageDeliver relies on it to know that a reply was
    // handled.
    std::optional<bool> loadedAll;
    QStringList messages;
    int reloads = 0;

    NewDiscoverData::Hooks hooks()
    {
        // The hooks hold a plain pointer to the recorder, so the recorder must outlive the data
        // that calls them. The tests declare the recorder first and the data second, which makes
        // the data go first at the end of the scope.
        NewDiscoverData::Hooks h;
        h.reloadTable = [this] { ++reloads; };
        h.showMessage = [this](const QString &message) { messages.append(message); };
        h.setLoadedAll = [this](bool all) { loadedAll = all; };
        // There is no table here to measure, so the row width is a fixed number.
        h.rowWidth = [] { return 320.0; };
        return h;
    }
};

// Hands a reply to the data and waits for its one main-thread step.
void discoverPageDeliver(NewDiscoverData &data, DiscoverPageRecorder &recorder, const QVariantMap &reply, qint64 page)
{
    // Both marks are set before the reply goes in. Without the reset, the value left by the
    // previous page would satisfy the wait at once, and the caller would compare a list that the
    // new reply had not reached yet.
    const int before = recorder.reloads;
    recorder.loadedAll.reset();
    data.requestDataSuccessWithResponse(reply, page);
    // The wait needs both hooks: the end-of-list state must be reported and the table reloaded. A
    // timeout marks the test as failed but lets it go on, so the caller's own comparison is
    // printed too.
    EXPECT_TRUE(waitUntil([&] { return recorder.loadedAll.has_value() && recorder.reloads > before; }));
}

} // namespace

// ---- the data without a window

// The page data caches what it shows: each test in a home of its own, never the user's.
using DiscoverPageDataTest = PendariTest;

TEST_F(DiscoverPageDataTest, RepeatsWithinThePagesAreDroppedOnlyForOutingsTracksAndPosts)
{
    struct RepeatCase
    {
        // The kind under test, and whether a second item with the same id stays in the list.
        qint64 type;
        bool keptAgain;
    };
    const RepeatCase cases[] = {{FoundTypeOuting, false}, {FoundTypeTrack, false}, {FoundTypeDynamic, false},
                                {FoundTypeMall, true},    {FoundTypeArticle, true}};
    for (const RepeatCase &c : cases) {
        // Each kind gets a new recorder and a new data object, so its list starts empty and no ids
        // are carried over from the kind before.
        DiscoverPageRecorder recorder;
        NewDiscoverData data(recorder.hooks());
        // Page 1 repeats its own first entry; page 2 repeats an item of page 1.
        discoverPageDeliver(data, recorder,
                            discoverPageReply({discoverPageItem(c.type, 11), discoverPageItem(c.type, 11),
                                               discoverPageItem(c.type, 12)}),
                            1);
        discoverPageDeliver(data, recorder,
                            discoverPageReply({discoverPageItem(c.type, 12), discoverPageItem(c.type, 13)}), 2);
        const QString t = QString::number(c.type);
        // The two pages bring 11, 11, 12 and then 12, 13. Where repeats are dropped, the second 11
        // and the second 12 go and three items remain; where they are kept, all five stay in the
        // order they came.
        const QStringList expected = c.keptAgain
                                         ? QStringList{t + ":11", t + ":11", t + ":12", t + ":12", t + ":13"}
                                         : QStringList{t + ":11", t + ":12", t + ":13"};
        EXPECT_EQ(discoverPageKeys(data.foundList()), expected) << "kind " << c.type;
    }
}

TEST_F(DiscoverPageDataTest, OnlyTheFiveKindsAreShownAndAZeroIdIsNeverARepeat)
{
    DiscoverPageRecorder recorder;
    NewDiscoverData data(recorder.hooks());
    // Eight entries go in and four come out. Kinds 4, 10 and -1 and the plain string are dropped,
    // while both tracks and both posts with id 0 stay, because an id of 0 does not identify an
    // item and so cannot make two of them equal. The survivors keep their order.
    QVariantList items{discoverPageItem(4, 1), discoverPageItem(FoundTypeTrack, 0), discoverPageItem(10, 2),
                       discoverPageItem(FoundTypeTrack, 0), discoverPageItem(-1, 3), discoverPageItem(FoundTypeDynamic, 0),
                       discoverPageItem(FoundTypeDynamic, 0), QStringLiteral("not an object")};
    discoverPageDeliver(data, recorder, discoverPageReply(items), 1);
    EXPECT_EQ(discoverPageKeys(data.foundList()), (QStringList{"1:0", "1:0", "3:0", "3:0"}));

    // The filter is also asked directly, on both sides: the numbers here must be refused and those
    // in the next loop accepted. Kind 8, right beside the accepted 9, shows that the test is not a
    // simple range.
    for (qint64 type : {-1LL, 4LL, 5LL, 10LL, 8LL})
        EXPECT_FALSE(NewDiscoverData::isAvailabilityType(type)) << type;
    for (qint64 type : {0LL, 1LL, 2LL, 3LL, 9LL})
        EXPECT_TRUE(NewDiscoverData::isAvailabilityType(type)) << type;
    // Items of different kinds with the same id are different items.
    const FoundInfoPtr track = FoundInfo::initWithDict(discoverPageItem(FoundTypeTrack, 5));
    const FoundInfoPtr outing = FoundInfo::initWithDict(discoverPageItem(FoundTypeOuting, 5));
    // The kind has to be compared as well as the id, or track 5 would hide outing 5. The second
    // check builds a separate object with equal content, so equality cannot rest on the two being
    // the same pointer.
    EXPECT_FALSE(NewDiscoverData::isSameFoundInfo(*track, *outing));
    EXPECT_TRUE(NewDiscoverData::isSameFoundInfo(*outing, *FoundInfo::initWithDict(discoverPageItem(FoundTypeOuting, 5))));
}

TEST_F(DiscoverPageDataTest, EmptyPagesEmptyTheListOrEndIt)
{
    // One row of the table: the page number the reply is delivered as, the reply itself, and the
    // list and end-of-list state expected afterwards.
    struct EmptyCase
    {
        const char *why;
        qint64 page;
        QVariantMap reply;
        QStringList listAfter;
        bool loadedAll;
    };
    // A successful reply in which the list key is absent altogether. On page 1 this differs from
    // an empty list: the empty list clears what is shown, the absent one leaves it alone. On later
    // pages both mean the end.
    const QVariantMap noList{{QStringLiteral("errCode"), 0}};
    // The last row guards the difference between an empty page and one that is empty only after
    // filtering. It brings one item of kind 4, nothing is added to the list, yet loading must go
    // on because page 3 may hold items that can be shown.
    const EmptyCase cases[] = {
        {"page 1 with an empty list empties it", 1, discoverPageReply({}), {}, false},
        {"page 1 without a list keeps it", 1, noList, {"1:1", "1:2"}, false},
        {"a later empty page ends the list", 2, discoverPageReply({}), {"1:1", "1:2"}, true},
        {"a later page without a list ends it too", 2, noList, {"1:1", "1:2"}, true},
        {"a later page of kinds not shown only is not the end", 2, discoverPageReply({discoverPageItem(4, 9)}), {"1:1", "1:2"}, false},
    };
    for (const EmptyCase &c : cases) {
        DiscoverPageRecorder recorder;
        NewDiscoverData data(recorder.hooks());
        // Each case starts from a first page with tracks 1 and 2, so that "kept" and "emptied" can
        // be told apart: the list is afterwards either these two items or nothing.
        discoverPageDeliver(data, recorder, discoverPageReply({discoverPageItem(1, 1), discoverPageItem(1, 2)}), 1);
        discoverPageDeliver(data, recorder, c.reply, c.page);
        EXPECT_EQ(discoverPageKeys(data.foundList()), c.listAfter) << c.why;
        // An optional without a value equals neither true nor false, so this comparison also fails
        // if the end-of-list hook was never called for the reply.
        EXPECT_EQ(recorder.loadedAll, c.loadedAll) << c.why;
    }
}

TEST_F(DiscoverPageDataTest, TheRefreshFallsDueAfter1800Ticks)
{
    struct TickCase
    {
        int ticks;
        bool due;
    };
    // 29 minutes, 30 minutes, and an hour (the count stops at 1800).
    const TickCase cases[] = {{29 * 60, false}, {30 * 60, true}, {60 * 60, true}};
    for (const TickCase &c : cases) {
        DiscoverPageRecorder recorder;
        NewDiscoverData data(recorder.hooks());
        // The handler is called directly, once for each tick, so half an hour of ticks passes
        // without waiting for a clock.
        for (int i = 0; i < c.ticks; ++i)
            data.timeBeatHotificationHandle();
        // The count has to be read before takeRefreshDue, which sets it back to 0 when a refresh
        // is due. For 3600 ticks the expected value is min(3600, 1800) = 1800.
        EXPECT_EQ(data.timeCount(), std::min<qint64>(c.ticks, NewDiscoverData::kRefreshTicks)) << c.ticks;
        EXPECT_EQ(data.takeRefreshDue(), c.due) << c.ticks;
        // When nothing is due, asking must not cost anything: after 1740 ticks the count is still
        // 1740, so the time already gathered goes on counting towards the refresh.
        EXPECT_EQ(data.timeCount(), c.due ? 0 : c.ticks) << "a refresh starts the count again";
    }
}

// ---- the page over the loopback server

namespace {

// The logged-in user 42, no cache file, the loopback server answering the three requests of
// the page (discover pages from `pages`, the featured posts from `featured`, the banners from
// `banners`; a page in `failingPages` answered "服务器忙", one in `silentPages` cut off), and a
// window with a navigation stack.
class DiscoverPageTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The routes are in place before a test creates the page, because the page sends its requests
    // while it sets itself up. The cache file is removed first as well, or the page would begin
    // with items left by another run.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
        QFile::remove(NewDiscoverData::cacheFilePath());
        network_testing::serveDownloadsById(server());
        // The handler looks at the fixture's fields at the moment a request arrives. A test can
        // therefore change `pages`, `failingPages` or `holdReplies` between two requests without
        // installing the route again.
        server().route("*", QStringLiteral("/outing/reqFoundList"), [this](const HttpRequestRecord &request) {
            const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
            HttpResponse response;
            // A page that is not in `pages` is answered with success and an empty list, which the
            // data takes as the end of the list when the page is later than the first. A request
            // without a page index counts as page 0.
            if (failingPages.contains(page))
                response = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5},
                                                          {QStringLiteral("errMsg"), QString::fromUtf8("服务器忙")}});
            else
                response = HttpResponse::json(discoverPageReply(pages.value(page)));
            // The cut is applied to whichever reply was built above, so a page listed in both sets
            // is cut off and its error text never arrives.
            if (silentPages.contains(page))
                response.cutAfter = 0;
            // A held reply stays with the server until releaseHeld() is called. This gives a test
            // time to look at the cached content before the server's content replaces it.
            return holdReplies ? response.held() : response;
        });
        server().route("*", QStringLiteral("/dynamic/recommandDynamicList"), [this](const HttpRequestRecord &) {
            const HttpResponse response = HttpResponse::json(
                QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), featured}});
            return holdReplies ? response.held() : response;
        });
        server().route("*", QStringLiteral("/activity/queryActivityScrollList"), [this](const HttpRequestRecord &) {
            const HttpResponse response = HttpResponse::json(
                QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("ActivityScrollSimpleInfo"), banners}});
            return holdReplies ? response.held() : response;
        });
        showScreenStack();
    }
    void TearDown() override
    {
        // The order matters. Held replies are let go first, then the screens close, then the
        // background queues finish, and only then is the cache file removed. A cache write still
        // in the queue would otherwise bring the file back for the next test.
        server().releaseHeld();
        closeScreenStack();
        platform::Dispatch::waitForGlobalQueues(5000);
        QFile::remove(NewDiscoverData::cacheFilePath());
        // The handlers installed by the tests capture local variables by reference, and these are
        // gone once the test body has returned. Emptying the routes and the link router here keeps
        // a later call from reaching them.
        for (auto *route : {&NavigationRoutes::shared().openGlobalSearch, &ToolboxRoutes::shared().scanQRCode,
                            &TracksRoutes::shared().openNearbyTracksMain})
            route->install({});
        InAppLinks::installRouter({});
        // The unread flags belong to shared objects that outlive the fixture. If they stayed set,
        // the next test would open its page with red points already showing.
        DynamicBusinessHandler::sharedInstance().setHasUnreadFriendsDynamic(false);
        TribeBusinessHandler::sharedInstance().setHasUnreadArticle(false);
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    int requestsTo(const QString &path) { return int(server().requestsTo(path).size()); }
    int listRequests() { return requestsTo(QStringLiteral("/outing/reqFoundList")); }

    // The page as the root of a stack configured as the tabs' stacks are (so its own bar
    // shows alone); with `answered`, once the three replies were handled.
    NewDiscoverViewController *openPage(bool answered = true)
    {
        auto *page = new NewDiscoverViewController;
        navigation = NavigationBarConfit::initWithRootViewController(page, true);
        window->setRootViewController(navigation);
        QApplication::processEvents();
        // The request count is part of the condition because loadingPage() is also 0 before
        // anything has been asked. Without it, the wait for the replies below could end before the
        // first request had gone out.
        EXPECT_TRUE(waitUntil([&] { return page->data().hasSetupDataAndViews() && listRequests() > 0; }));
        if (answered) {
            // The list, the banners and the featured posts come from separate requests in no fixed
            // order, so each is checked by itself. The counts are compared with what the server
            // sends, so `banners` and `featured` must be set before the page opens and hold only
            // entries that the page keeps.
            EXPECT_TRUE(waitUntil([&] {
                return page->data().loadingPage() == 0 && page->data().bannerList().size() == banners.size()
                       && page->data().wonderfulList().size() == featured.size();
            }));
        }
        QApplication::processEvents();
        return page;
    }

    // A featured post with one attached file, whose id is derived from the post's: post 81 has
    // file 9081. Passing 0 makes the post without an id that the cache test expects to be left
    // out.
    static QVariantMap featuredPost(qint64 id)
    {
        return {{QStringLiteral("dynamicId"), id},
                {QStringLiteral("type"), 0},
                {QStringLiteral("text"), QString::fromUtf8("雪山脚下的湖 %1").arg(id)},
                {QStringLiteral("files"), QVariantList{QVariantMap{{QStringLiteral("fileId"), 9000 + id},
                                                                   {QStringLiteral("fileType"), 0}}}}};
    }
    // The picture id is derived from the banner's id, so banner 2 has picture 8802. An empty
    // target makes a banner whose tap opens nothing.
    static QVariantMap banner(qint64 id, const QString &target)
    {
        return {{QStringLiteral("id"), id}, {QStringLiteral("pic_id"), 8800 + id}, {QStringLiteral("target_url"), target}};
    }
    // Items of one kind with ids counting up from the first: a first id of 101 and a count of 10
    // give 101 to 110. Distinct ids matter for tracks, since repeats would be dropped and the
    // expected list sizes would be wrong.
    static QVariantList cards(qint64 type, qint64 firstId, int count)
    {
        QVariantList items;
        for (int i = 0; i < count; ++i)
            items.append(discoverPageItem(type, firstId + i));
        return items;
    }

    // Replies by page number. The default first page has ten items, which equals the page size the
    // list request asks for.
    QMap<qint64, QVariantList> pages{{1, cards(FoundTypeTrack, 101, 10)}};
    QSet<qint64> failingPages;
    QSet<qint64> silentPages;
    QVariantList featured;
    QVariantList banners{banner(1, QStringLiteral("korva://outing?id=5")), banner(2, QString())};
    bool holdReplies = false;
};

} // namespace

TEST_F(DiscoverPageTest, TheCacheShowsAtOnceAndTheServerRepliesReplaceIt)
{
    // What an earlier launch left: one banner, two featured posts (one without an id) and
    // three items.
    NewDiscoverData::cacheData(QVariantMap{{QStringLiteral("ActivityScrollSimpleInfo"), QVariantList{banner(7, {})}}},
                               NewDiscoverData::kScrollDataKey);
    // Banners, featured posts and list are stored under keys of their own, each in the shape of
    // its server reply, so that the page can read cached and fresh data in the same way.
    NewDiscoverData::cacheData(QVariantMap{{QStringLiteral("errCode"), 0},
                                           {QStringLiteral("dynamicInfos"), QVariantList{featuredPost(0), featuredPost(61)}}},
                               NewDiscoverData::kWonderfulListDataKey);
    NewDiscoverData::cacheData(discoverPageReply({discoverPageItem(FoundTypeOuting, 71), discoverPageItem(4, 72),
                                                  discoverPageItem(FoundTypeArticle, 73), discoverPageItem(FoundTypeMall, 74)}),
                               NewDiscoverData::kListDataKey);
    // The cache is written on a background queue. The page must not open before those writes are
    // done, or it could find no cache or only a part of it.
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));

    // Set before the page opens, so that its very first requests are already held. The page is
    // then opened without waiting for answers, since none would come and that wait would only time
    // out.
    holdReplies = true;
    featured = {featuredPost(81), featuredPost(82), featuredPost(83)};
    pages[1] = {discoverPageItem(FoundTypeDynamic, 201), discoverPageItem(FoundTypeTrack, 202), discoverPageItem(FoundTypeOuting, 203)};
    NewDiscoverViewController *page = openPage(false);
    ASSERT_TRUE(waitUntil([&] { return page->data().foundList().size() == 3; }));
    EXPECT_EQ(discoverPageKeys(page->data().foundList()), (QStringList{"0:71", "9:73", "2:74"})) << "kind 4 is not shown";
    ASSERT_EQ(page->data().wonderfulList().size(), 1) << "a cached featured post without an id is not shown";
    EXPECT_EQ(page->data().wonderfulList().first()->dynamicId, 61);
    EXPECT_EQ(page->data().bannerList().size(), 1);
    EXPECT_TRUE(shownMessages(page->view()).isEmpty()) << "nothing is said while the replies come";

    // The release is repeated on each pass of the wait. `holdReplies` is still true, so a request
    // that reaches the server after one release is held again and needs the next one.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return page->data().loadingPage() == 0 && page->data().wonderfulList().size() == 3
               && page->data().bannerList().size() == 2;
    }));
    QApplication::processEvents();
    EXPECT_EQ(discoverPageKeys(page->data().foundList()), (QStringList{"3:201", "1:202", "0:203"})) << "page 1 replaces the list";
    EXPECT_EQ(page->cycleScrollView()->pageCount(), 2);

    // The cache now holds the three replies of this run, each kept by the others' writes.
    ASSERT_TRUE(waitUntil([] {
        // The file is read again until it is complete, because the writes run in the background.
        // All three sizes are checked together: a write that replaced the whole file with its own
        // part would lose the other two.
        const auto cached = NewDiscoverData::loadCachedData();
        return cached && cached->value(NewDiscoverData::kListDataKey).toMap().value(QStringLiteral("foundListInfos")).toList().size() == 3
               && cached->value(NewDiscoverData::kWonderfulListDataKey).toMap().value(QStringLiteral("dynamicInfos")).toList().size() == 3
               && cached->value(NewDiscoverData::kScrollDataKey).toMap().value(QStringLiteral("ActivityScrollSimpleInfo")).toList().size() == 2;
    }));

    // With featured posts: the featured row, then the discover list under its header.
    platform::TableView *table = page->tableView();
    EXPECT_EQ(page->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 1);
    EXPECT_EQ(page->numberOfRowsInSection(table, 1), 3);
    EXPECT_EQ(page->heightForHeaderInSection(table, 0), 40);
    EXPECT_EQ(page->heightForFooterInSection(table, 1), 1);
    const double width = page->view()->width();
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {0, 0}), WonderfulDynamicTableViewCell::cellHeightWithDynamics(page->data().wonderfulList(), table->width()));
    // A card's height follows the width of the page: at a width of 320 it would be 320 / 2 + 135 =
    // 295.
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {1, 1}), width / 2 + 135) << "a card";
    // An index path can be older than the list it points into. Row 9 of a list with three items
    // gives a small height instead of reading past the end.
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {1, 9}), 2) << "outside the list";
    const QStringList headers{QString::fromUtf8("精选视频"), QString::fromUtf8("发现精彩")};
    for (int section = 0; section < 2; ++section) {
        // The header view comes back without an owner here, so the unique_ptr deletes it at the
        // end of each pass.
        std::unique_ptr<QWidget> header(page->viewForHeaderInSection(table, section));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->height(), 40);
        QLabel *title = header->findChild<QLabel *>();
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), headers.at(section));
    }
    EXPECT_TRUE(page->composeBtn()->isVisible());
    EXPECT_FALSE(page->backToTopBtn()->isVisible());
    renderToPng(*window, QStringLiteral("FeedPages/NewDiscoverViewController"));

    // A featured reply without posts leaves one section with 1-point headers and no views.
    featured.clear();
    // Replies must flow freely again before the refresh, as nothing below calls releaseHeld().
    holdReplies = false;
    page->data().refreshData();
    ASSERT_TRUE(waitUntil([&] { return page->data().wonderfulList().isEmpty() && page->data().loadingPage() == 0; }));
    // Section numbers shift when the featured row goes away: the discover list was section 1 and
    // is now section 0. Code that maps a section to its content has to look at whether there are
    // featured posts first.
    EXPECT_EQ(page->numberOfSectionsInTableView(table), 1);
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 3);
    EXPECT_EQ(page->heightForHeaderInSection(table, 0), 1);
    EXPECT_EQ(page->viewForHeaderInSection(table, 0), nullptr);
}

TEST_F(DiscoverPageTest, AFailedSecondPageKeepsTheListAndIsAskedAgain)
{
    struct FailCase
    {
        const char *why;
        bool silent;
        QString message;
    };
    const FailCase cases[] = {{"an error reply", false, QString::fromUtf8("服务器忙")},
                              {"no reply at all", true, QString::fromUtf8("网络不给力哦")}};
    NewDiscoverViewController *page = openPage();
    ASSERT_EQ(page->data().foundList().size(), 10);
    KorvaneLoadMoreControl *more = page->loadMoreControl();
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->alwaysShow());
    // The good content for page 2 is in place from the start. The failing and silent sets hide it
    // during the two failures, and clearing them is enough to make the same request succeed.
    pages[2] = cards(FoundTypeTrack, 301, 4);
    for (const FailCase &c : cases) {
        // Exactly one of the two sets holds page 2 in each case, so an error reply and a cut
        // connection are tried separately. Each has its own message: the server's text for the
        // first, a general network message for the second.
        failingPages = c.silent ? QSet<qint64>() : QSet<qint64>{2};
        silentPages = c.silent ? QSet<qint64>{2} : QSet<qint64>();
        const int before = listRequests();
        page->korvaneLoadMoreControlDidTriggerLoadMore(more);
        // The request count shows that the trigger really sent a new request, and the message
        // shows that its failure was handled. The loading state is waited for separately, since
        // the next trigger needs the page to be idle.
        ASSERT_TRUE(waitUntil([&] { return listRequests() > before && shownMessages(page->view()).contains(c.message); })) << c.why;
        ASSERT_TRUE(waitUntil([&] { return page->data().loadingPage() == 0; }));
        EXPECT_EQ(page->data().foundList().size(), 10) << c.why;
        EXPECT_FALSE(more->isLoadedAll()) << c.why << ": the footer is ready again";
        // The page index moves on only after a success. It stays at 1 here, so the next trigger
        // asks for page 2 again and no items are skipped.
        EXPECT_EQ(page->data().pageIndex(), 1) << c.why;
    }
    failingPages.clear();
    silentPages.clear();
    const int before = listRequests();
    page->korvaneLoadMoreControlDidTriggerLoadMore(more);
    // Ten items from page 1 and four from page 2 make 14. Page 2 is short of the page size, yet
    // loading goes on: the end is reached only when an empty page arrives.
    ASSERT_TRUE(waitUntil([&] { return listRequests() > before && page->data().foundList().size() == 14; }));
    const auto asked = server().requestsTo(QStringLiteral("/outing/reqFoundList"));
    QStringList askedPages;
    for (const HttpRequestRecord &request : asked)
        askedPages.append(request.parameter(QStringLiteral("currPageIndex")).value_or(QString()));
    EXPECT_EQ(askedPages, (QStringList{"1", "2", "2", "2"})) << "the failed page each time again";

    // The next page is empty: the end.
    const int last = listRequests();
    // Nothing was set up for page 3, so the server answers with an empty list. The request still
    // counts as a success, which is why the index moves on to 3 while the footer reports the end.
    page->korvaneLoadMoreControlDidTriggerLoadMore(more);
    ASSERT_TRUE(waitUntil([&] { return listRequests() > last && page->data().loadingPage() == 0 && more->isLoadedAll(); }));
    EXPECT_EQ(page->data().pageIndex(), 3);
}

TEST_F(DiscoverPageTest, LoggedOutRequestsCarryNoUser)
{
    struct UserCase
    {
        bool loggedIn;
        // An absent value means that the parameter must not be sent at all. The two requests
        // differ here when logged out: the list request leaves the user out, while the featured
        // request sends the text "0".
        std::optional<QString> listUser;
        QString featuredUser;
        QByteArray authCode;
    };
    const UserCase cases[] = {{true, QStringLiteral("42"), QStringLiteral("42"), "0a0b"}, {false, std::nullopt, QStringLiteral("0"), ""}};
    NewDiscoverViewController *page = openPage();
    for (const UserCase &c : cases) {
        AccountManager::setHasLoggedIn(c.loggedIn);
        // Both counts are taken before the reload is set off, so the wait below cannot be
        // satisfied by the requests made when the page opened.
        const int lists = listRequests();
        const int featuredRequests = requestsTo(QStringLiteral("/dynamic/recommandDynamicList"));
        // A log-out reloads everything.
        if (c.loggedIn)
            page->data().refreshData();
        else
            platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
        ASSERT_TRUE(waitUntil([&] {
            return listRequests() > lists && requestsTo(QStringLiteral("/dynamic/recommandDynamicList")) > featuredRequests;
        }));
        const HttpRequestRecord list = server().requestsTo(QStringLiteral("/outing/reqFoundList")).last();
        EXPECT_EQ(list.parameter(QStringLiteral("userId")), c.listUser) << c.loggedIn;
        EXPECT_EQ(list.parameter(QStringLiteral("ver")), QStringLiteral("3"));
        EXPECT_EQ(list.parameter(QStringLiteral("pageSize")), QStringLiteral("10"));
        EXPECT_EQ(list.parameter(QStringLiteral("currPageIndex")), QStringLiteral("1"));
        // The pattern wants exactly six decimals: "39.900000" fits, while "39.9" or a number with
        // an exponent does not.
        for (const char *key : {"latitude", "longitude"})
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d{6}$"))
                            .match(list.parameter(QString::fromLatin1(key)).value_or(QString()))
                            .hasMatch())
                << key << ": degrees as \"%f\" text";
        const HttpRequestRecord wonderful = server().requestsTo(QStringLiteral("/dynamic/recommandDynamicList")).last();
        // A missing parameter reads as empty text here, which is not equal to "0", so the
        // logged-out case also proves that the parameter was sent.
        EXPECT_EQ(wonderful.parameter(QStringLiteral("userId")).value_or(QString()), c.featuredUser) << c.loggedIn;
        EXPECT_EQ(wonderful.header("authCode"), c.authCode) << c.loggedIn;
        EXPECT_FALSE(wonderful.parameter(QStringLiteral("authCode")).has_value()) << "the session is never in the address";
        // The page has to be idle before the next case changes the login state, or a request begun
        // under the old state could still be under way.
        ASSERT_TRUE(waitUntil([&] { return page->data().loadingPage() == 0; }));
    }
    AccountManager::setHasLoggedIn(true);
}

TEST_F(DiscoverPageTest, AfterThirtyMinutesAwayThePageLoadsAgainOnReturn)
{
    NewDiscoverViewController *page = openPage();
    struct AwayCase
    {
        int ticks;
        bool reloads;
    };
    for (const AwayCase c : {AwayCase{29 * 60, false}, AwayCase{30 * 60, true}}) {
        // A blank screen on top puts the page out of sight, so that popping it again counts as a
        // return to the page.
        navigation->pushViewController(new platform::ViewController, false);
        QApplication::processEvents();
        // The ticks arrive as heartbeat notifications, the way the running application delivers
        // them, so this also shows that the page goes on listening while another screen covers it.
        for (int i = 0; i < c.ticks; ++i)
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
        QApplication::processEvents();
        // The count is taken after the ticks and right before the pop, so the request waited for
        // below is one that the return itself caused.
        const int before = listRequests();
        navigation->popViewController(false);
        QApplication::processEvents();
        if (c.reloads) {
            EXPECT_TRUE(waitUntil([&] { return listRequests() > before; })) << c.ticks;
        } else {
            EXPECT_EQ(listRequests(), before) << c.ticks;
        }
        EXPECT_EQ(page->data().timeCount(), c.reloads ? 0 : c.ticks) << c.ticks;
        ASSERT_TRUE(waitUntil([&] { return page->data().loadingPage() == 0; }));
        // Start the next case from a fresh count.
        page->data().refreshData();
        ASSERT_TRUE(waitUntil([&] { return page->data().loadingPage() == 0; }));
    }
}

TEST_F(DiscoverPageTest, TheTopBarSlidesAndTheStripDocksWhileScrolling)
{
    pages[1] = cards(FoundTypeTrack, 101, 10);
    NewDiscoverViewController *page = openPage();
    platform::TableView *table = page->tableView();
    const double header = page->headerView()->height();
    // The 36 is the height of the strip, which sits at the bottom of the header. For a page 320
    // wide, the header is 128 + 100 = 228 and the strip docks at 228 + 44 - 36 = 236.
    const double threshold = header + 44 - 36;
    EXPECT_EQ(header, int(0.4 * page->view()->width()) + 100);
    struct ScrollCase
    {
        double y; // content offset + top inset
        int barTop;
        bool docked;
    };
    // The rows run in order and share one page, so each also tests the step from the row before:
    // into docking, further down, and back out. With a threshold of 236, the bar is at 20 - 235 =
    // -215 one point before docking and at -216 when the strip docks.
    const ScrollCase cases[] = {
        {-50, 20, false},            // pulled down: the bar stays
        {0, 20, false},              // at rest
        {30, -10, false},            // one point up for each point scrolled
        {threshold - 1, int(20 - (threshold - 1)), false},
        {threshold, int(20 - threshold), true},
        {threshold + 200, int(20 - threshold - 200), true},
        {threshold - 1, int(20 - (threshold - 1)), false}, // back above: the strip returns
        {0, 20, false},
    };
    for (const ScrollCase &c : cases) {
        // The table's own offset includes the top inset, so it is -inset when at rest. Subtracting
        // the inset turns the table's y, which is 0 at rest, into that offset.
        table->setContentOffset(QPointF(0, c.y - table->contentInset().top()));
        page->scrollViewDidScroll(table);
        EXPECT_EQ(page->naviBarView()->y(), c.barTop) << c.y;
        EXPECT_EQ(page->isDocked(), c.docked) << c.y;
        // The header's menu and the docked menu take turns: exactly one of them is hidden at each
        // position, so the user never sees both or neither.
        EXPECT_EQ(page->menuView()->isHidden(), c.docked) << c.y;
        EXPECT_EQ(page->dockMenuView()->isHidden(), !c.docked) << c.y;
        if (c.docked) {
            // Docking moves the same view to another parent. In the header it scrolls along with
            // the content; as a child of the page's view it stays fixed below the top 20 points.
            // Its position has to be set anew after each move, since it is relative to the parent.
            EXPECT_EQ(page->dockView()->parentWidget(), page->view());
            EXPECT_EQ(page->dockView()->geometry(), QRect(0, 20, page->view()->width(), 36)) << c.y;
        } else {
            EXPECT_EQ(page->dockView()->parentWidget(), page->headerView());
            EXPECT_EQ(page->dockView()->y(), int(header) - 36) << c.y;
        }
        if (c.y == threshold + 200)
            renderToPng(*window, QStringLiteral("FeedPages/NewDiscoverViewController-docked"));
    }

    // The back-to-top button from two screen heights on; its tap goes back to -64.
    const double height = page->view()->height();
    // Here y is the table's raw offset, without the inset correction used in the loop above. The
    // limit itself counts as far enough: at twice the height the button shows, one point earlier
    // it does not.
    for (const auto &[y, shown] : {std::pair{2 * height - 1, false}, std::pair{2 * height, true}}) {
        table->setContentOffset(QPointF(0, y));
        page->scrollViewDidScroll(table);
        EXPECT_EQ(page->backToTopBtn()->isVisible(), shown) << y;
    }
    auto *composeOpacity = qobject_cast<QGraphicsOpacityEffect *>(page->composeBtn()->graphicsEffect());
    ASSERT_TRUE(composeOpacity);
    EXPECT_EQ(composeOpacity->opacity(), 0) << "the compose button fades out while scrolling";
    // The true says that the table goes on gliding after the finger is lifted, so the button must
    // wait for the end of that movement, which is reported by the next call.
    page->scrollViewDidEndDragging(table, true);
    EXPECT_EQ(composeOpacity->opacity(), 0) << "still moving";
    page->scrollViewDidEndDecelerating(table);
    EXPECT_EQ(composeOpacity->opacity(), 1) << "and back in when it stops";
    page->backToTopBtnClick();
    ASSERT_TRUE(waitUntil([&] { return table->contentOffset().y() == -64; }));
}

TEST_F(DiscoverPageTest, TheBarMenusAndBannersOpenWhatTheyStandFor)
{
    // The routes write into this list in place of opening real screens, so one comparison checks
    // which were opened, how often and in what order.
    QStringList opened;
    NavigationRoutes::shared().openGlobalSearch.install([&](platform::ViewController *) { opened.append(QStringLiteral("search")); });
    ToolboxRoutes::shared().scanQRCode.install([&](platform::ViewController *) { opened.append(QStringLiteral("scan")); });
    TracksRoutes::shared().openNearbyTracksMain.install([&](platform::ViewController *) { opened.append(QStringLiteral("nearby")); });
    QStringList links;
    InAppLinks::installRouter([&](const QString &link) {
        links.append(link);
        return true;
    });
    banners = {banner(1, QStringLiteral("korva://outing?id=5")), banner(2, QString())};
    NewDiscoverViewController *page = openPage();

    QTest::mouseClick(page->searchBar(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(page->searchBar()->hasFocus()) << "the field never takes input here";
    page->scanButton()->click();
    // Index 2 is the regular entry for the nearby tracks, and 7 lies outside the menu. The two
    // calls also take different ways in, the page's own method and the docked menu's callback, and
    // must end at the same route.
    page->openMenuAtIndex(2);
    page->didSelectedAtIndex(page->dockMenuView(), 7);
    EXPECT_EQ(opened, (QStringList{"search", "scan", "nearby", "nearby"})) << "any other index opens the nearby tracks";

    page->didSelectedMenuAtIndex(page->menuView(), 0);
    QApplication::processEvents();
    auto *tabs = qobject_cast<DiscoverDynamicViewController *>(navigation->topViewController());
    ASSERT_TRUE(tabs) << "the feed tabs";
    EXPECT_TRUE(tabs->hidesBottomBarWhenPushed());
    navigation->popViewController(false);
    QApplication::processEvents();

    // One shared flag has to reach both menus, the one in the header and the docked one. Events
    // are processed first, so that a change delivered through the event loop has arrived before
    // the checks.
    TribeBusinessHandler::sharedInstance().setHasUnreadArticle(true);
    QApplication::processEvents();
    EXPECT_TRUE(page->menuView()->menuItems().at(1).showRedPoint);
    EXPECT_TRUE(page->dockMenuView()->showArticleRedPoint());
    // The community page is opened through the docked menu, while the feed tabs above were opened
    // through the header's menu, so both callbacks are exercised.
    page->didSelectedAtIndex(page->dockMenuView(), 1);
    QApplication::processEvents();
    auto *community = qobject_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(community);
    EXPECT_EQ(community->originalUrl(), ServerEnvironment::webBaseUrl() + QStringLiteral("community/index.htm"));
    EXPECT_EQ(page->communityVC(), community);
    // Opening the community clears the shared flag itself and not just the two points. They follow
    // from the flag after the next round of events.
    EXPECT_FALSE(TribeBusinessHandler::sharedInstance().hasUnreadArticle());
    QApplication::processEvents();
    EXPECT_FALSE(page->menuView()->menuItems().at(1).showRedPoint) << "opening the community clears its point";
    EXPECT_FALSE(page->dockMenuView()->showArticleRedPoint());
    navigation->popViewController(false);
    QApplication::processEvents();

    // A banner's target goes to the application's link router; one without a target does nothing.
    NewDiscoverBannerView *carousel = page->cycleScrollView();
    ASSERT_EQ(carousel->pageCount(), 2);
    // The tap on page 0 passes its target to the router and the tap on page 1 has none to pass.
    // The list of links at the end therefore holds a single entry, though two taps were made.
    carousel->tapCurrentPage();
    carousel->scrollToNextPage();
    EXPECT_EQ(carousel->currentPage(), 1);
    carousel->tapCurrentPage();
    carousel->scrollToNextPage();
    EXPECT_EQ(carousel->currentPage(), 0) << "after the last page comes the first";
    EXPECT_EQ(links, QStringList{QStringLiteral("korva://outing?id=5")});
    // The interval is in milliseconds, so the carousel moves on by itself every five seconds. The
    // steps above are made by hand so that the test need not wait for it.
    EXPECT_EQ(carousel->autoScrollTimer().interval(), 5000);
    EXPECT_TRUE(carousel->autoScrollTimer().isActive());
    auto *image = carousel->pageView(0)->findChild<KRImageView *>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->property("tag").toInt(), 10000);
}

TEST_F(DiscoverPageTest, UnreadFriendsPostsMarkTheMenuAndTheDiscoverTab)
{
    // The page as the second tab of a tab bar.
    auto *tabs = new platform::TabBarController;
    auto *first = new platform::NavigationController(new platform::ViewController);
    auto *page = new NewDiscoverViewController;
    auto *own = NavigationBarConfit::initWithRootViewController(page, true);
    tabs->setViewControllers({first, own});
    tabs->setSelectedIndex(1);
    window->setRootViewController(tabs);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return page->data().hasSetupDataAndViews() && page->data().loadingPage() == 0; }));

    struct UnreadCase
    {
        bool friends;
        bool articles;
    };
    // Each row changes just one of the two flags from the row before, starting from both clear.
    // The badge has to stay while either flag is set, and go only in the last row, when both are
    // off.
    for (const UnreadCase c : {UnreadCase{true, false}, UnreadCase{true, true}, UnreadCase{false, true}, UnreadCase{false, false}}) {
        DynamicBusinessHandler::sharedInstance().setHasUnreadFriendsDynamic(c.friends);
        TribeBusinessHandler::sharedInstance().setHasUnreadArticle(c.articles);
        QApplication::processEvents();
        EXPECT_EQ(page->menuView()->menuItems().at(0).showRedPoint, c.friends);
        EXPECT_EQ(page->dockMenuView()->showDynamicRedPoint(), c.friends);
        EXPECT_EQ(page->menuView()->menuItems().at(1).showRedPoint, c.articles);
        // The badge lookup gives null when the tab has no badge, so null and a hidden badge both
        // count as not shown. The tab's badge stands for both flags together, while each menu
        // point follows its own.
        EXPECT_EQ(TabBarBadge::badgeOnItemIndex(*tabs->tabBar(), 1) != nullptr
                      && TabBarBadge::badgeOnItemIndex(*tabs->tabBar(), 1)->isVisible(),
                  c.friends || c.articles)
            << c.friends << c.articles;
        // The mark must land on the tab that holds the discover page and leave its neighbour
        // alone, which would catch an index that is off by one.
        EXPECT_FALSE(TabBarBadge::badgeOnItemIndex(*tabs->tabBar(), 0) && TabBarBadge::badgeOnItemIndex(*tabs->tabBar(), 0)->isVisible());
        if (c.friends && c.articles)
            renderToPng(*window, QStringLiteral("FeedPages/NewDiscoverViewController-unread"));
    }
}
