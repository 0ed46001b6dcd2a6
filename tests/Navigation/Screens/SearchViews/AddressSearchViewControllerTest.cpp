/*
 * Drives the address search screen against a loopback HTTP server. Text goes into the field in the
 * navigation bar, Return sends a suggestion request, and the reply fills a list view that the
 * first search creates. Picking a row passes the place to the delegate and takes the screen off
 * the navigation stack. Replies arrive asynchronously, so the tests wait for the loading mark, a
 * message or a held request before they read rows. The remaining checks cover failed requests,
 * empty results and cancelling while a request is open.
 */
#include "Navigation/Services/Engine/SearchViewsTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Navigation/Screens/SearchViews/AddressSearchViewController.h"
#include "Navigation/Screens/SearchViews/PlaceInfoCell.h"
#include "Platform/UI/BarItems.h"

#include <QLabel>
#include <QLineEdit>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {
// Keeps the places in the order they were reported, so a test can tell one pick from none or from
// a repeated one.
struct Chosen : AddressSearchViewControllerDelegate
{
    QList<PlaceInfo> places;
    void withSelectedPlace(AddressSearchViewController *, const PlaceInfo &place) override { places << place; }
};
} // namespace

class AddressSearchScreenTest : public SearchScreenTest
{
protected:
    AddressSearchViewController *open()
    {
        auto *screen = new AddressSearchViewController;
        screen->setDelegate(&chosen);
        return openScreen(screen);
    }
    // Focus comes first because starting to edit is what brings up the cancel button. The text is
    // set in one go, and only Return goes through the key path.
    void searchFor(AddressSearchViewController *screen, const QString &text)
    {
        screen->naviBar()->setFocus();
        screen->naviBar()->setText(text);
        typing::key(screen->naviBar(), Qt::Key_Return, QStringLiteral("\r"));
    }
    // Call this only after a search, as the list view does not exist before one. True means that
    // loading has ended, not that the search succeeded.
    static bool idle(AddressSearchViewController *screen)
    {
        return waitUntil([&] { return !ViewProgress::isLoading(screen->addressSearchView()); });
    }
    // A missing empty-list view and a hidden one both give an empty string, so an empty result
    // means that no message is on view.
    static QString emptyTitle(AddressSearchViewController *screen)
    {
        EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->addressSearchView()->tableView());
        return empty && empty->isVisible() ? empty->title() : QString();
    }
    Chosen chosen;
};

TEST_F(AddressSearchScreenTest, SuggestionReadsItsCoordinateInSinglePrecision)
{
    const PlaceInfo place = PlaceInfo::initWithDic(QVariantMap{
        {"name", "天安门"}, {"uid", "u1"}, {"city", "北京市"}, {"district", "东城区"}, {"business", "前门"}, {"cityid", "131"},
        {"location", QVariantMap{{"lat", 39.9152478}, {"lng", 116.4039871}}}, {"nickname", "ignored"}});
    // Near 116 a float can only step by 2^-17, about 0.0000076 degrees, so 116.4039871 is stored
    // as 116.403984. Later comparisons therefore go through float as well.
    EXPECT_EQ(QString::number(place.longitude, 'f', 6), QStringLiteral("116.403984")) << "not the full double";
    EXPECT_EQ(place.longitude, double(float(116.4039871)));
    EXPECT_EQ(place.business, QStringLiteral("前门"));
    // A suggestion without a location is still accepted, and its coordinate reads as 0, 0.
    const PlaceInfo nowhere = PlaceInfo::initWithDic(QVariantMap{{"name", "无坐标"}});
    EXPECT_EQ(nowhere.latitude, 0);
    EXPECT_EQ(nowhere.longitude, 0);

    struct Case
    {
        const char *city;
        const char *district;
        const char *want;
    };
    // The detail line is the city followed directly by the district. An empty district leaves the
    // city alone, with no trailing separator.
    for (const Case &c : {Case{"武汉市", "", "武汉市"}, Case{"武汉市", "洪山区", "武汉市洪山区"}}) {
        PlaceInfoCell cell;
        PlaceInfo p = place;
        p.city = QString::fromUtf8(c.city);
        p.district = QString::fromUtf8(c.district);
        cell.setPlaceInfo(p);
        EXPECT_EQ(cell.detailTextLabel()->text(), QString::fromUtf8(c.want));
        EXPECT_EQ(cell.textLabel()->text(), QStringLiteral("天安门"));
    }
}

TEST_F(AddressSearchScreenTest, SearchListsThePlacesAndAPickClosesTheScreen)
{
    server().routeJson("GET", kSuggestionPath,
                       suggestions({suggestion(QStringLiteral("黄鹤楼"), 30.5497, 114.3114),
                                    suggestion(QStringLiteral("黄鹤楼公园"), 30.5489, 114.3099, QStringLiteral("武汉市"), QString())}));
    AddressSearchViewController *screen = open();
    EXPECT_FALSE(screen->hasAddressSearchView()) << "made by the first search";
    EXPECT_EQ(screen->naviBar()->placeholderText(), QStringLiteral("搜索"));
    searchFor(screen, QStringLiteral("黄鹤楼"));
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem()) << "editing shows the cancel button";
    ASSERT_TRUE(idle(screen));
    AddressSearchView *list = screen->addressSearchView();
    // The list fills the 375 by 667 window below the top 64 points, which leaves it 603 high.
    EXPECT_EQ(list->geometry(), QRect(0, 64, 375, 667 - 64));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(emptyTitle(screen).isEmpty());
    const auto request = server().requestsTo(kSuggestionPath).last();
    EXPECT_EQ(request.queryValue("query"), QStringLiteral("黄鹤楼"));
    EXPECT_EQ(request.queryValue("region"), QStringLiteral("全国"));
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/AddressSearchViewController"));

    // The second row is picked so that a list which handed over its first place regardless would
    // fail on the name below.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    drain();
    ASSERT_EQ(chosen.places.size(), 1);
    EXPECT_EQ(chosen.places.first().name, QStringLiteral("黄鹤楼公园"));
    EXPECT_DOUBLE_EQ(chosen.places.first().latitude, double(float(30.5489))) << "as suggested, BD-09";
    EXPECT_EQ(navigation()->viewControllers().size(), 1);
}

TEST_F(AddressSearchScreenTest, FailuresKeepTheRowsAndNoMatchesSaySo)
{
    // One row is loaded first, so that the failures below have something to keep.
    server().routeJson("GET", kSuggestionPath, suggestions({suggestion(QStringLiteral("东湖"), 30.56, 114.40)}));
    AddressSearchViewController *screen = open();
    searchFor(screen, QStringLiteral("东湖"));
    ASSERT_TRUE(idle(screen));
    struct Case
    {
        std::function<void()> serve;
        const char *want;
    };
    // The order matters. The first case is answered, but with an error text in place of "ok"; the
    // second points the service at a port where no server is expected, which also cuts off later
    // searches.
    const Case cases[] = {
        {[this] { server().routeJson("GET", kSuggestionPath, QVariantMap{{"message", "APP不存在"}}); }, "网络请求失败"},
        {[] { WebServiceSettings::setWebGeocoderBaseUrl(QStringLiteral("http://127.0.0.1:1/")); }, "网络错误"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        c.serve();
        searchFor(screen, QStringLiteral("东湖路"));
        // The two cases expect different texts, so a message left from the first cannot satisfy
        // the wait in the second.
        ASSERT_TRUE(waitUntil([&] { return lastShownMessage(screen->addressSearchView()) == QString::fromUtf8(c.want); }));
        EXPECT_EQ(screen->addressSearchView()->tableView()->numberOfRowsInSection(0), 1) << "the rows stay";
    }
    // Undoes the dead base URL of the last case; without this the empty reply routed next would
    // not be reached.
    WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
    server().routeJson("GET", kSuggestionPath, suggestions({}));
    searchFor(screen, QStringLiteral("无此地"));
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(screen->addressSearchView()->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(emptyTitle(screen), QStringLiteral("未搜索到任何结果"));
}

TEST_F(AddressSearchScreenTest, CancelDuringASearchEmptiesTheListAndDropsItsAnswer)
{
    // The server holds this reply until releaseHeld(), which guarantees that the cancel falls
    // between request and answer.
    server().route("GET", kSuggestionPath, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"message", "ok"},
                                              {"result", QVariantList{QVariantMap{{"name", "迟到"}, {"cityid", "1"}}}}})
            .held();
    });
    AddressSearchViewController *screen = open();
    searchFor(screen, QStringLiteral("迟"));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    screen->navigationItem()->rightBarButtonItem()->trigger();
    // Only now does the late reply go out. If the screen still accepted it, the list would gain
    // one row.
    server().releaseHeld();
    drain();
    AddressSearchView *list = screen->addressSearchView();
    EXPECT_TRUE(list->key().isEmpty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(emptyTitle(screen).isEmpty()) << "no text, no empty-list message";
    EXPECT_FALSE(ViewProgress::isLoading(list));
    for (const ProgressHUD *hud : list->findChildren<ProgressHUD *>())
        EXPECT_FALSE(hud->isShown()) << "the cancelled request reports nothing: " << hud->labelText().toStdString();
    EXPECT_TRUE(screen->naviBar()->text().isEmpty());
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
}
