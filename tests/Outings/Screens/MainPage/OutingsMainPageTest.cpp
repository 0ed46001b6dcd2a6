// The outings tab's main page: the cache shown first and then replaced by the server's
// replies (and written again), the city from a failed reverse geocode, the sections by what
// the replies hold, the 30-minute refresh by heartbeats, the docking header and banner links.

#include "Outings/Kit/SearchList/OutingListFixture.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/InAppLinks.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/MainPage/ActivityMainViewController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFileInfo>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// The route handlers read the fields at the bottom on every request, so a test can change the
// server's behaviour between two refreshes. The city list, its pages and the geocoder come from
// the base fixture; this class adds banners, hot outings, the cache file and the link router.
class OutingsMainPageTest : public OutingListTest
{
protected:
    void SetUp() override
    {
        OutingListTest::SetUp();
        // A cache left behind by an earlier run would fill the page before any reply and spoil the
        // counts.
        QFile::remove(ActivityMainViewController::cacheFilePath());
        server().route("GET", kScrollPath, [this](const HttpRequestRecord &) {
            HttpResponse reply = HttpResponse::json(banners(serverBanners));
            // A held reply stays on the server until releaseHeld(), which gives a test time to
            // look at the cached content.
            return holdTop ? reply.held() : reply;
        });
        server().route("GET", kHotPath, [this](const HttpRequestRecord &) {
            // Hot outings are numbered from 900, away from the city ids that start at 1. The
            // shared page() helper stores its list as "outingBriefInfos", so the list is moved to
            // the key this reply uses.
            QVariantMap reply = page(900, serverHot);
            reply.insert("outingInfos", reply.take("outingBriefInfos"));
            // The refusal holds an error code and no list, unlike an empty success, which must
            // clear the strip.
            HttpResponse answer = hotFails ? HttpResponse::json(QVariantMap{{"errCode", 5}}) : HttpResponse::json(reply);
            return holdTop ? answer.held() : answer;
        });
        InAppLinks::installRouter([this](const QString &link) {
            links << link;
            return true;
        });
    }
    // The router goes first because it captures this fixture. The cache file is removed only after
    // the background queues have drained; a write still waiting there would create it again for
    // the next test.
    void TearDown() override
    {
        InAppLinks::installRouter({});
        OutingListTest::TearDown();
        platform::Dispatch::waitForGlobalQueues();
        QFile::remove(ActivityMainViewController::cacheFilePath());
    }
    static QVariantMap banners(int count)
    {
        QVariantList list;
        for (int i = 0; i < count; ++i)
            list.append(QVariantMap{{"id", i + 1}, {"pic_id", 7000 + i}, {"target_url", QStringLiteral("korva://outing/%1").arg(i + 1)}});
        return {{"errCode", 0}, {"scrolls", list}};
    }
    // Pushed without animation, with one round of events, so that the page has appeared when the
    // caller gets it.
    ActivityMainViewController *push()
    {
        auto *screen = new ActivityMainViewController;
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // The page writes its cache on a background queue, so the queues are drained before reading. A
    // missing file gives an empty map, and lookups in it simply yield zero or empty lists.
    QVariantMap cacheOnDisk()
    {
        platform::Dispatch::waitForGlobalQueues();
        return ActivityMainViewController::loadCachedData().value_or(QVariantMap());
    }

    int serverBanners = 3;
    int serverHot = 2;
    // Makes the hot request fail while banners and city outings still succeed.
    bool hotFails = false;
    // Holds back banners and hot outings; the city list has its own switch, holdList, in the base
    // fixture.
    bool holdTop = false;
    QStringList links;
};

TEST_F(OutingsMainPageTest, TheCacheShowsFirstThenTheServersRepliesReplaceAndRewriteIt)
{
    // The last start left one banner, one hot outing and two city outings.
    QDir().mkpath(QFileInfo(ActivityMainViewController::cacheFilePath()).absolutePath());
    QVariantMap hot = page(800, 1);
    hot.insert("outingInfos", hot.take("outingBriefInfos"));
    // Each key holds a complete server reply, the same shape the page writes back later, so hot
    // outings need their own list key here too.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(
        QVariantMap{{"ActivityScrollData", banners(1)}, {"HotActivityData", hot}, {"CityActivityData", page(300, 2)}},
        ActivityMainViewController::cacheFilePath()));
    // No saved city, a known position and a geocoder that fails: the default city is searched.
    setUserPosition(30.25, 120.15);
    geocoderFails = true;
    // Everything is held so that the cached content can be checked before a reply replaces it.
    holdTop = true;
    holdList = true;
    // The first page starts at id 1 and has three outings. This differs in size and first id from
    // the cached two, which start at 300.
    pages[1] = {1, 3};

    ActivityMainViewController *screen = push();
    // No waiting here: the cache must already be on screen when the push returns.
    EXPECT_EQ(screen->bannerList().size(), 1);
    ASSERT_EQ(screen->hotActivityList().size(), 1);
    EXPECT_EQ(screen->hotActivityList().first()->activityID, 800);
    ASSERT_EQ(screen->activityList().size(), 2);
    EXPECT_EQ(screen->activityList().first()->activityID, 300);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2) << "hot strip and city section";
    EXPECT_EQ(screen->cycleScrollView()->pageCount(), 1);

    // The city list is requested only after the geocoder has failed, so this wait also covers the
    // fallback to the default city.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(kListPath).isEmpty(); }));
    EXPECT_EQ(server().requestsTo(kGeocoderPath).size(), 1);
    EXPECT_EQ(listQueries().value(0).value("address"), QStringLiteral("广州"));
    const HttpRequestRecord scroll = server().requestsTo(kScrollPath).value(0);
    EXPECT_EQ(scroll.queryValue("scrollType"), QStringLiteral("0"));
    EXPECT_EQ(scroll.queryValue("ver"), QStringLiteral("1"));
    EXPECT_FALSE(scroll.queryValue("authCode").has_value()) << "banners are asked without the session";

    // The switches are cleared before the release, so requests made from now on are answered
    // directly.
    holdTop = false;
    holdList = false;
    server().releaseHeld();
    // The new sizes 3, 2 and 3 all differ from the cached 2, 1 and 1, so the condition cannot be
    // met by old content.
    ASSERT_TRUE(waitUntil([&] {
        return screen->activityList().size() == 3 && screen->hotActivityList().size() == 2 && screen->bannerList().size() == 3;
    }));
    EXPECT_EQ(screen->activityList().first()->activityID, 1);
    EXPECT_EQ(screen->cityBtn()->currentTitle(), QStringLiteral("广州"));
    // The replies are in memory before the file is written, so the file is polled until the city's
    // three outings arrive.
    ASSERT_TRUE(waitUntil([&] { return cacheOnDisk().value("CityActivityData").toMap().value("outingBriefInfos").toList().size() == 3; }));
    const QVariantMap cache = cacheOnDisk();
    EXPECT_EQ(cache.value("ActivityScrollData").toMap().value("scrolls").toList().size(), 3);
    EXPECT_EQ(cache.value("HotActivityData").toMap().value("outingInfos").toList().size(), 2);
    EXPECT_EQ(cache.value("CityActivityData").toMap().value("errCode").toInt(), 0) << "the whole reply is kept";

    // Pages count from 0, so page 2 is the third banner, whose link ends in 3.
    screen->cycleScrollView()->setCurrentPage(2);
    screen->cycleScrollView()->tapCurrentPage();
    EXPECT_EQ(links, (QStringList{QStringLiteral("korva://outing/3")}));
    // As the tab shows it: the page hides the bar of the application's stacks.
    navigation->setNavigationBarHidden(true, false);
    QApplication::processEvents();
    EXPECT_FALSE(renderToPng(*window, QStringLiteral("Outing/MainPage/main_page")).isEmpty());
}

TEST_F(OutingsMainPageTest, AFailedHotReplyKeepsTheStripAnEmptyOneDropsItAndAnEmptyCityShowsOneRow)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("杭州"),
                                                             DiscoverActivityViewController::kLocationNameKey);
    // A successful first page with no outings, which is a different case from a failed request.
    pages[1] = {1, 0};
    ActivityMainViewController *screen = push();
    ASSERT_TRUE(waitUntil([&] { return screen->hotActivityList().size() == 2 && screen->isEmptyResult(); }));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    // The table needs a row to show the message in, so the section reports one row although the
    // list is empty.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1) << "the single empty-city row";
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {1, 0}), ActivityMainViewController::kEmptyRowHeight);

    hotFails = true;
    screen->refreshData();
    // The list keeps its size on a refusal, so there is no change to wait for; the second request
    // is the only signal.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(kHotPath).size() >= 2; }));
    QApplication::processEvents();
    EXPECT_EQ(screen->hotActivityList().size(), 2) << "a refused reply changes nothing";
    EXPECT_EQ(cacheOnDisk().value("HotActivityData").toMap().value("outingInfos").toList().size(), 2);

    hotFails = false;
    serverHot = 0;
    // The count is taken before the refresh so that the wait below needs a new request as well as
    // an emptied strip.
    const qsizetype before = server().requestsTo(kHotPath).size();
    screen->refreshData();
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(kHotPath).size() > before && screen->hotActivityList().isEmpty(); }));
    // Without hot outings the strip's section disappears and the city section is the only one
    // left, which shifts its index from 1 to 0.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    EXPECT_EQ(screen->heightForHeaderInSection(screen->tableView(), 0), ActivityMainViewController::kCityHeaderHeight)
        << "the city section moves up to section 0";
}

TEST_F(OutingsMainPageTest, ThePageRefreshesOnReappearingAfter1800HeartbeatsOnly)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("杭州"),
                                                             DiscoverActivityViewController::kLocationNameKey);
    pages[1] = {1, 2};
    ActivityMainViewController *screen = push();
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 2; }));
    auto &center = platform::NotificationCenter::defaultCenter();
    // One tick short of the limit of 1,800; at one per second that is 29 minutes 59 seconds.
    for (int i = 0; i < 1799; ++i)
        center.post(kHeartBeatNote);
    const qsizetype asked = server().requestsTo(kListPath).size();
    // Covers the page with a plain controller and uncovers it again. The refresh is decided when
    // the page reappears, not when the count reaches its limit.
    auto reappear = [&] {
        navigation->pushViewController(new platform::ViewController, false);
        QApplication::processEvents();
        navigation->popViewController(false);
        QApplication::processEvents();
    };
    reappear();
    EXPECT_EQ(server().requestsTo(kListPath).size(), asked) << "1,799 ticks are not yet 30 minutes";
    // Five more ticks make 1,804 in total, which lets the next check see that the counter is
    // capped.
    for (int i = 0; i < 5; ++i)
        center.post(kHeartBeatNote);
    EXPECT_EQ(screen->timeCount(), 1800) << "the count stops at 1,800";
    reappear();
    // Exactly one more list request is expected, so a double refresh on reappearing would fail
    // too.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(kListPath).size() == asked + 1; }));
    // The refresh resets the count, and the next one needs another full 1,800 ticks.
    EXPECT_EQ(screen->timeCount(), 0);
}

TEST_F(OutingsMainPageTest, TheCityHeaderDocksOnePointPastItsThresholdAndSearchOpensTheCitysList)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("杭州"),
                                                             DiscoverActivityViewController::kLocationNameKey);
    pages[1] = {1, 6};
    ActivityMainViewController *screen = push();
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 6 && screen->hotActivityList().size() == 2; }));
    platform::TableView *table = screen->tableView();
    // The half-width term follows the view: at 375 points wide, 187.5 + 40 + 17 + 280 gives 524.5.
    const double threshold = screen->dockThreshold();
    // The logged-in user's header holds the 40-point certification strip under the banners.
    EXPECT_EQ(threshold, screen->view()->width() / 2.0 + ActivityMainViewController::kAuthViewHeight + 17 + 280);
    table->setContentOffset(QPointF(0, threshold), false);
    // The dock is updated by a direct call after each move, so the result does not depend on when
    // scroll events arrive. The comparison is strict: hidden at the threshold itself, visible one
    // point further, hidden again at the top.
    screen->updateDockView(table);
    EXPECT_FALSE(screen->cityActivityDuckView()->isVisible());
    table->setContentOffset(QPointF(0, threshold + 1), false);
    screen->updateDockView(table);
    EXPECT_TRUE(screen->cityActivityDuckView()->isVisible());
    table->setContentOffset(QPointF(0, 0), false);
    screen->updateDockView(table);
    EXPECT_FALSE(screen->cityActivityDuckView()->isVisible());

    screen->searchBtnClick();
    QApplication::processEvents();
    auto *search = dynamic_cast<DiscoverActivityViewController *>(navigation->topViewController());
    ASSERT_NE(search, nullptr);
    // The search screen asks the same server route, so it receives the same six outings.
    ASSERT_TRUE(waitUntil([&] { return search->activityList().size() == 6; }));
    EXPECT_EQ(listQueries().last().value("address"), QStringLiteral("杭州"));
    EXPECT_TRUE(search->hidesBottomBarWhenPushed());
}

// The city button names the city before its arrow; hot and city outings open with their
// source, a partner community's outing not being this system's of the same id.
TEST_F(OutingsMainPageTest, TheCityComesBeforeItsArrowAndOutingsOpenWithTheirSource)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("杭州"),
                                                             DiscoverActivityViewController::kLocationNameKey);
    pages[1] = {1, 2};
    // One partner outing in each list: 2 is the second city outing and 901 the second hot one.
    partnerOutings = {2, 901};
    ActivityMainViewController *screen = push();
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 2 && screen->hotActivityList().size() == 2; }));

    LeftTextRightImageButton *city = screen->cityBtn();
    ASSERT_NE(city, nullptr);
    // The title and arrow positions are compared below, so the layout must be up to date first.
    city->layoutIfNeeded();
    EXPECT_EQ(city->currentTitle(), QStringLiteral("杭州"));
    EXPECT_LE(city->titleLabel()->geometry().right(), city->imageView()->geometry().left());
    EXPECT_EQ(city->width(), 85) << "80 points asked, 5 more for the gap";

    screen->didTapActivity(nullptr, screen->hotActivityList().at(1));
    // Returns to the main page so that the second outing is opened from there and not from the
    // first one's screen.
    navigation->popToViewController(screen, false);
    QApplication::processEvents();
    // The city section is the last one whether or not the hot strip is present, so its index is
    // derived from the count.
    const int citySection = screen->tableView()->numberOfSections() - 1;
    screen->didSelectRowAtIndexPath(screen->tableView(), {citySection, 1});
    // Each pair is the outing's id and its source, where 1 marks a partner's outing.
    EXPECT_EQ(outingsOpened, (QList<std::pair<qint64, int>>{{901, 1}, {2, 1}}));
}

} // namespace
