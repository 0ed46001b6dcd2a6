/*
 * Exercises the start/end track search from picking the two places to the result list and its map,
 * and checks both what the screens show and what they send. The tests drive real screens in a
 * navigation stack while routes on the test server play the geocoder and the track search. Replies
 * arrive asynchronously, so a check that depends on one first waits for a visible result or a
 * counted request. Tests share the saved account, the place history, the user defaults and the
 * clock, so the order of logins, route changes and clock steps matters.
 */
#include "Tracks/Services/Cloud/DiscoverFixture.h"
#include "Profile/ProfileRoutes.h"

#include "Account/Services/AccountManager.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Services/SearchHistory/SearchHistoryOwner.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Navigation/Services/SearchHistory/SearchStartEndCoreData.h"
#include "Tracks/Screens/Discover/SearchStartEndViewController.h"
#include "Tracks/Screens/Discover/SearchTrackCell.h"
#include "Tracks/Screens/Discover/SelectPointView.h"
#include "Tracks/Screens/Discover/StartEndResultViewController.h"
#include "Tracks/Screens/Discover/TrackSearchMapResultViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace {

// Builds a history place whose address is derived from its name. The default coordinate is the
// same for every name, so places made with defaults differ only in name and address.
SearchStartEndModel place(const QString &name, double latitude = 30.5, double longitude = 114.3, qint64 time = 1000)
{
    return {name, QStringLiteral("%1 路").arg(name), {latitude, longitude}, time};
}

QStringList namesOf(const QList<SearchStartEndModel> &items)
{
    QStringList names;
    for (const SearchStartEndModel &item : items)
        names << item.name;
    return names;
}

// Replaces the saved user. A history object created earlier follows the change, because the
// history test keeps using the same one across logins.
void logInAs(qint64 uid)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = uid;
    AccountManager::saveLoggedUserInfo(user);
}

// Wraps a list of places in a successful geocoder answer. With an empty list the reply still
// carries a formatted address but offers no place to choose.
QVariantMap geocoderReply(const QVariantList &pois)
{
    return {{"status", 0},
            {"result", QVariantMap{{"formatted_address", "湖北省武汉市武昌区中山路1号"},
                                   {"addressComponent", QVariantMap{{"province", "湖北省"}, {"street", "中山路"}}},
                                   {"pois", pois}}}};
}

} // namespace

// Sends geocoder traffic to the test server and marks both guide hints as already shown, so that
// no hint appears over the screens. The test about the hint has to remove the result screen's mark
// itself.
class DiscoverStartEndTest : public DiscoverTest
{
protected:
    void SetUp() override
    {
        DiscoverTest::SetUp();
        WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
        WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
        platform::UserDefaults::standardUserDefaults().setBool(true, TrackSearchMapResultViewController::kGuideKey);
        platform::UserDefaults::standardUserDefaults().setBool(true, StartEndResultViewController::kGuideKey);
    }
};

// Walks one history object through insert, update, overflow and clear under two accounts. The
// second account's steps must not touch the two places stored under the first.
TEST_F(DiscoverStartEndTest, HistoryIsPerUserNewestFirstBoundedAndKeepsTheTimeGiven)
{
    SearchStartEndCoreData history;
    EXPECT_TRUE(history.allItems().isEmpty()) << "an empty history is an empty list";
    // The model carries 1000 and the argument 5000, so the stored time tells which of them won.
    // The place added next has the older time 3000, so a list ordered by latest insertion would
    // come out reversed.
    history.insertItem(place(QStringLiteral("东湖"), 30.5, 114.3, 1000), 5000);
    history.insertItem(place(QStringLiteral("黄鹤楼")), 3000);
    QList<SearchStartEndModel> items = history.allItems();
    ASSERT_EQ(namesOf(items), (QStringList{QStringLiteral("东湖"), QStringLiteral("黄鹤楼")}));
    EXPECT_EQ(items.first().updateTime, 5000) << "the time argument is the one stored";

    // The same name updates its record in place.
    history.insertItem(place(QStringLiteral("黄鹤楼"), 30.6, 114.4), 9000);
    // The update raises the time from 3000 to 9000, which passes 5000 and moves the place to the
    // front without adding a third entry.
    items = history.allItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.first().name, QStringLiteral("黄鹤楼"));
    EXPECT_DOUBLE_EQ(items.first().coordinate.latitude, 30.6);
    // The bound is exclusive: the place stored at exactly 9000 is left out and the one at 5000
    // remains.
    EXPECT_EQ(history.itemsLessThanTime(9000, 5), QStringList{QStringLiteral("东湖")});
    EXPECT_TRUE(history.itemsLessThanTime(100, 5).isEmpty());

    logInAs(77);
    EXPECT_TRUE(SearchStartEndCoreData().allItems().isEmpty()) << "another account sees none of these places";
    // Times rise with the index, starting at 100. Five places too many push out indexes 0 to 4, so
    // the oldest survivor is index 5 with time 105.
    for (int i = 0; i < SearchHistoryOwner::kMaxItemsPerOwner + 5; ++i)
        history.insertItem(place(QStringLiteral("地点%1").arg(i)), 100 + i);
    items = history.allItems();
    EXPECT_EQ(items.size(), SearchHistoryOwner::kMaxItemsPerOwner);
    EXPECT_EQ(items.last().name, QStringLiteral("地点5")) << "the oldest go first";
    history.clearAllItems();
    EXPECT_TRUE(history.allItems().isEmpty());

    logInAs(kUserId);
    EXPECT_EQ(history.allItems().size(), 2) << "clearing one account's places leaves the other's";
}

// Follows one position through both coordinate systems: located in WGS-84, answered by the
// geocoder in BD-09, then stored and sent in WGS-84 again. The two systems lie hundreds of metres
// apart in this area, so a skipped conversion would miss the tolerance of 1e-5 degrees, about one
// metre.
TEST_F(DiscoverStartEndTest, ABd09PlaceIsStoredAndSentInWgs84)
{
    const platform::LocationCoordinate2D gps{30.5400, 114.3600};
    const platform::LocationCoordinate2D bd09 = KRLocationConverter::wgs84ToBd09(gps);
    // The distances are 90, 12 and 12, with the expected place in the middle. Taking simply the
    // first or the last entry fails, and so does letting a later equal distance win.
    server().routeJson("GET", "/geocoder/v2/",
                       geocoderReply({QVariantMap{{"name", "远处"}, {"addr", "a"}, {"distance", 90},
                                                  {"point", QVariantMap{{"x", bd09.longitude + 0.01}, {"y", bd09.latitude}}}},
                                      QVariantMap{{"name", "楚河汉街"}, {"addr", "武昌区"}, {"distance", 12},
                                                  {"point", QVariantMap{{"x", bd09.longitude}, {"y", bd09.latitude}}}},
                                      QVariantMap{{"name", "同样近"}, {"addr", "b"}, {"distance", 12},
                                                  {"point", QVariantMap{{"x", bd09.longitude}, {"y", bd09.latitude}}}}}));
    // The position is set before the screen exists and nothing is tapped afterwards, so the start
    // point checked below comes from the screen locating and geocoding by itself.
    KRLocationService::sharedService().userLocation()->setLocation(platform::Location(gps.latitude, gps.longitude));
    auto *screen = new SearchStartEndViewController;
    platform::NavigationController *navigation = show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->currentStartPointModel().has_value(); }));
    const SearchStartEndModel start = *screen->currentStartPointModel();
    EXPECT_EQ(start.name, QStringLiteral("楚河汉街")) << "the nearest place, the first of equal distances";
    EXPECT_NEAR(start.coordinate.latitude, gps.latitude, 1e-5) << "converted from the service's BD-09";
    EXPECT_NEAR(start.coordinate.longitude, gps.longitude, 1e-5);
    EXPECT_TRUE(screen->searchBtn()->isEnabled());
    EXPECT_TRUE(screen->startEndItems().isEmpty()) << "the located start is not a choice of the user";
    EXPECT_TRUE(screen->footerBtn()->isHidden());
    const HttpRequestRecord asked = server().requestsTo("/geocoder/v2/").first();
    EXPECT_NE(query(asked, "location"), QString()) << "the position goes to the geocoder";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/SearchStartEndViewController"));
    for (QLabel *label : screen->selectPointView()->findChildren<QLabel *>()) {
        if (!label->text().startsWith(QStringLiteral("仅选择起点或终点")))
            continue;
        // Measures the text rather than the label, taking it as centred in the label. With a
        // centre at x 190 and a text 300 wide, the hint runs from 40 to 340, and both ends must
        // lie within the view.
        const QRect onScreen(label->mapTo(screen->view(), QPoint(0, 0)), label->size());
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(onScreen.center().x() + textWidth / 2, screen->view()->width()) << "the hint ends on screen";
        EXPECT_GE(onScreen.center().x() - textWidth / 2, 0);
    }

    // A point picked on the map enters the history.
    screen->selectPointViewSelectPointType(screen->selectPointView(), 1);
    // Lets the navigation finish, so that the picker is the top screen when it is read.
    QApplication::processEvents();
    auto *picker = qobject_cast<CoordinatePickerViewController *>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("选择终点"));
    EXPECT_EQ(picker->confirmTitle(), QStringLiteral("选择当前位置"));
    // Repeats the tap while the picker is already on top. The stack must stay at two: the search
    // screen and one picker.
    screen->selectPointViewSelectPointType(screen->selectPointView(), 1);
    QApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "a second tap opens no second picker";
    server().routeJson("GET", "/geocoder/v2/",
                       geocoderReply({QVariantMap{{"name", "东湖"}, {"addr", "武昌区"}, {"distance", 3},
                                                  {"point", QVariantMap{{"x", bd09.longitude}, {"y", bd09.latitude + 0.02}}}}}));
    // Confirming geocodes the chosen coordinate with the route replaced just above. The end point
    // therefore appears only once that reply is in, which is why the next step waits.
    picker->setCoordiante({30.56, 114.36});
    picker->confirmButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return screen->currentEndPointModel().has_value(); }));
    EXPECT_EQ(navigation->topViewController(), screen);
    // One entry and not two: the picked end is stored, while the located start stays out of the
    // history. The footer button, hidden while the list was empty, now shows.
    ASSERT_EQ(screen->startEndItems().size(), 1);
    EXPECT_EQ(screen->startEndItems().first().name, QStringLiteral("东湖"));
    EXPECT_FALSE(screen->footerBtn()->isHidden());

    // The search sends the WGS-84 positions.
    server().routeJson("GET", "/searchTrackByStartAndEndPosition", tracksReply(1, 10, QStringLiteral("tracks")));
    screen->startSearch();
    QApplication::processEvents();
    auto *results = dynamic_cast<StartEndResultViewController *>(navigation->topViewController());
    ASSERT_TRUE(results);
    ASSERT_TRUE(waitUntil([&] { return results->items().size() == 10; }));
    const HttpRequestRecord sent = server().requestsTo("/searchTrackByStartAndEndPosition").first();
    EXPECT_NEAR(query(sent, "startLat").toDouble(), gps.latitude, 1e-5);
    EXPECT_NEAR(query(sent, "startLon").toDouble(), gps.longitude, 1e-5);
    EXPECT_TRUE(sent.queryValue("endLat").has_value());
    EXPECT_EQ(results->tipsLb()->text(), QStringLiteral("从“楚河汉街”到“东湖”的轨迹"));
}

// Holds the geocoder's reply open and moves the clock past the timeout, so the start point can
// only come from the fallback.
TEST_F(DiscoverStartEndTest, AnUnansweredGeocodeEndsWithTheBareCoordinate)
{
    server().route("GET", "/geocoder/v2/", [](const HttpRequestRecord &) { return HttpResponse::json(geocoderReply({})).held(); });
    KRLocationService::sharedService().userLocation()->setLocation(platform::Location(30.5, 114.3));
    // Pins the clock at the present moment, so that the timeout passes only through the advance
    // below. The matching resume has to follow before the test ends.
    platform::Clock::setNow(platform::Clock::now());
    auto *screen = new SearchStartEndViewController;
    show(screen);
    // The clock may move only after the request has reached the server; otherwise the test would
    // not show a request that went unanswered.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/geocoder/v2/").size() == 1; }));
    EXPECT_FALSE(screen->selectPointView()->isShowingPoint(0)) << "the row waits for its place";
    platform::Clock::advance(SearchStartEndViewController::kGeocodeTimeout + 1);
    ASSERT_TRUE(waitUntil([&] { return screen->currentStartPointModel().has_value(); }));
    EXPECT_EQ(screen->currentStartPointModel()->address, QStringLiteral("位置坐标"));
    EXPECT_TRUE(screen->selectPointView()->isShowingPoint(0));
    EXPECT_FALSE(screen->selectPointView()->indicatorView(0)->isVisibleTo(screen->selectPointView()));
    platform::Clock::resume();
    // The held reply is let go only after the fallback was checked, so it cannot have supplied the
    // start point.
    server().releaseHeld();
    QApplication::processEvents();

    // Clearing the point disables the search; a history row sets it again.
    screen->selectPointView()->deleteStartPoint();
    EXPECT_FALSE(screen->searchBtn()->isEnabled());
    // Point type 1 is the end and 0 the start. The start was just deleted, so this also shows that
    // one point alone is enough to enable the search.
    screen->selectPointHistoryCellSetPointType(nullptr, 1, place(QStringLiteral("汉口")));
    EXPECT_TRUE(screen->searchBtn()->isEnabled());
    EXPECT_EQ(SearchStartEndCoreData().allItems().size(), 1) << "a history choice is stored again";
    // The same place as end and start leaves only the newer row.
    screen->selectPointHistoryCellSetPointType(nullptr, 0, place(QStringLiteral("汉口")));
    // The place was the end until it was chosen as the start. The newer choice keeps it and the
    // end row is emptied, so a search never runs from a place to itself.
    EXPECT_TRUE(screen->selectPointView()->isShowingPoint(0));
    EXPECT_FALSE(screen->selectPointView()->isShowingPoint(1));
    EXPECT_FALSE(screen->currentEndPointModel().has_value());
}

// Searches with an end point only, then turns the page from the map and narrows by type from the
// list, checking the request and the list after each step.
TEST_F(DiscoverStartEndTest, ResultsAroundOnePointPageAndFilterByType)
{
    server().route("GET", "/searchTrackByStartAndEndPosition", [](const HttpRequestRecord &request) {
        // Page 1 starts at track 1 with 10 tracks and page 2 at (2 - 1) * 10 + 1 = 11 with 9, so
        // both together give 19. A missing page index counts as page 1.
        const int page = request.queryValue("currPageIndex").value_or("1").toInt();
        return HttpResponse::json(tracksReply((page - 1) * 10 + 1, page == 1 ? 10 : 9, QStringLiteral("tracks")));
    });
    auto *results = new StartEndResultViewController(std::nullopt, place(QStringLiteral("汉口"), 30.6, 114.2));
    results->setTitle(QStringLiteral("周边轨迹"));
    platform::NavigationController *navigation = show(results);
    ASSERT_TRUE(waitUntil([&] { return results->items().size() == 10; }));
    EXPECT_EQ(results->tipsLb()->text(), QStringLiteral("“汉口”附近的轨迹"));
    const HttpRequestRecord first = server().requestsTo("/searchTrackByStartAndEndPosition").first();
    EXPECT_FALSE(first.queryValue("startLat").has_value()) << "no start point is sent";
    EXPECT_EQ(query(first, "endLat").toDouble(), 30.6);
    EXPECT_FALSE(first.queryValue("trackType").has_value());
    // A full page of 10 leaves open whether more follows, so the end is not reached yet.
    EXPECT_FALSE(results->results()->reachEnd());
    ASSERT_TRUE(results->mapButton() && results->mapButton()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/StartEndResultViewController"));

    // The creator's name in a row opens the creator's home page.
    QList<qint64> homes;
    // Records the requested user instead of opening a page. The handler is shared by the whole
    // process, so it is replaced by an empty one right after the click.
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    auto *row = qobject_cast<SearchTrackCell *>(results->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row && row->trackInfo());
    row->trackInfo()->setCreaterId(7);
    row->userNameButton()->click();
    ProfileRoutes::shared().openUserHome.install({});
    EXPECT_EQ(homes, QList<qint64>{7});

    results->mapButtonClick();
    QApplication::processEvents();
    auto *map = dynamic_cast<TrackSearchMapResultViewController *>(navigation->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->searchType(), TrackSearchMapResultViewController::BetweenPoints);
    EXPECT_TRUE(map->displayFixedEnds());
    // The next page is asked for on the map, yet the wait is on the list screen: both work on the
    // same results, which grow from 10 to 19.
    map->nextPageTapped();
    ASSERT_TRUE(waitUntil([&] { return results->items().size() == 19; }));
    EXPECT_TRUE(results->results()->reachEnd()) << "a page of 9 ends the list";
    navigation->popViewController(false);
    QApplication::processEvents();
    // Each track has a section of its own, so the table must have followed the page loaded while
    // the map was on top.
    EXPECT_EQ(results->numberOfSectionsInTableView(results->tableView()), 19);

    results->selectType();
    // Choosing type 3 starts over at page 1. The list drops from 19 back to 10, which makes the
    // wait below a real sign that the new reply replaced the old tracks.
    results->searchOptionViewDidChoose(results->optionView(), 1, 3, KorvaTrackInfo::nameOfTrackType(3));
    ASSERT_TRUE(waitUntil([&] { return results->items().size() == 10; }));
    const HttpRequestRecord typed = server().requestsTo("/searchTrackByStartAndEndPosition").last();
    EXPECT_EQ(query(typed, "trackType"), QStringLiteral("3"));
    EXPECT_EQ(query(typed, "currPageIndex"), QStringLiteral("1"));
    EXPECT_EQ(results->typeBtn()->title(), KorvaTrackInfo::nameOfTrackType(3));
}

// The screens are never shown or pushed, so the test owns them and reads only what the factory
// function set up.
TEST_F(DiscoverStartEndTest, NearbyTracksOfALocationUseItAsTheEndPoint)
{
    const platform::LocationCoordinate2D where{30.6, 114.2};
    // A null name marks the case without an address. There the name is built from the coordinate,
    // so only its parts 30 and 114 are checked, and the address becomes a fixed text.
    const struct { const char *address; const char *name; const char *shownAddress; } cases[] = {
        {"武汉市江汉区", "武汉市江汉区", "武汉市江汉区"},
        {"", nullptr, "位置坐标"}, // named by its coordinate
    };
    for (const auto &c : cases) {
        std::unique_ptr<StartEndResultViewController> screen(
            StartEndResultViewController::nearbyTracksAround(where, QString::fromUtf8(c.address)));
        EXPECT_FALSE(screen->startPointModel().has_value()) << c.address;
        ASSERT_TRUE(screen->endPointModel().has_value()) << c.address;
        const SearchStartEndModel &end = *screen->endPointModel();
        EXPECT_EQ(end.address, QString::fromUtf8(c.shownAddress));
        if (c.name)
            EXPECT_EQ(end.name, QString::fromUtf8(c.name));
        else
            EXPECT_TRUE(end.name.contains(QLatin1String("30")) && end.name.contains(QLatin1String("114"))) << end.name.toStdString();
        EXPECT_EQ(end.coordinate.latitude, 30.6);
        EXPECT_EQ(screen->title(), QStringLiteral("周边轨迹"));
        EXPECT_EQ(screen->style(), platform::TableView::Style::Grouped);
    }
}

// The first results of the first search point at the map button once per installation; the
// hint goes with the screen, and empty results show none.
TEST_F(DiscoverStartEndTest, TheFirstResultsPointAtTheMapButtonOnce)
{
    // Undoes the mark made in SetUp, so this test begins like a fresh installation.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(StartEndResultViewController::kGuideKey);
    // Nothing around the one place, ten tracks between the two.
    server().route("GET", "/searchTrackByStartAndEndPosition", [](const HttpRequestRecord &request) {
        // The reply depends on whether a start point was sent: the search around one place gets no
        // tracks, the search between two places gets ten.
        return HttpResponse::json(tracksReply(1, request.queryValue("startLat") ? 10 : 0, QStringLiteral("tracks")));
    });
    auto *empty = new StartEndResultViewController(std::nullopt, place(QStringLiteral("无人区")));
    platform::NavigationController *navigation = show(empty);
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/searchTrackByStartAndEndPosition").size() == 1; }));
    // Something that must not appear cannot be waited for, so the screen gets a short time to show
    // the hint after the request went out.
    settle(0.2);
    EXPECT_FALSE(empty->guideView()) << "no results, no map button to point at";
    // The mark must still be unset, or an empty search would use up the single showing before
    // there is a button to point at.
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(StartEndResultViewController::kGuideKey));

    auto *results = new StartEndResultViewController(place(QStringLiteral("汉口"), 30.6, 114.2),
                                                     place(QStringLiteral("武昌"), 30.55, 114.3));
    navigation->pushViewController(results, false);
    ASSERT_TRUE(waitUntil([&] { return results->items().size() == 10; }));
    // QPointer turns null when the widget is deleted, so the later check works whether leaving the
    // screen hides the hint or destroys it.
    QPointer<QWidget> guide = results->guideView();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->isVisible());
    QWidget *hint = guide->parentWidget()->findChild<QWidget *>(QStringLiteral("Guide_tap_to_see_map"));
    ASSERT_TRUE(hint);
    ASSERT_TRUE(hint->isVisible());
    QWidget *host = navigation->view();
    // Both rectangles are mapped into the navigation view, because positions relative to different
    // parents could not be compared.
    const QRect hintRect(hint->mapTo(host, QPoint(0, 0)), hint->size());
    const QRect button(results->mapButton()->mapTo(host, QPoint(0, 0)), results->mapButton()->size());
    EXPECT_LE(hintRect.bottom(), button.top()) << "above the button";
    EXPECT_NEAR(hintRect.right(), button.center().x(), 2) << "its end over the button's centre";
    EXPECT_TRUE(host->rect().contains(hintRect)) << "the whole hint on the screen";
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(StartEndResultViewController::kGuideKey));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/StartEndResultViewController-guide"));

    results->mapButtonClick();
    QApplication::processEvents();
    EXPECT_TRUE(!guide || !guide->isVisible()) << "leaving the screen takes the hint away";
    navigation->popViewController(false); // back from the map
    QApplication::processEvents();
    ASSERT_EQ(navigation->topViewController(), results);
    results->updateData();
    // The third request is the one from updateData, after the empty search and the first search
    // with results. Opening the map must not have sent one of its own.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/searchTrackByStartAndEndPosition").size() == 3; }));
    settle(0.2);
    EXPECT_FALSE(results->guideView()) << "once per installation";
}
