// The global search: the shortcuts under the track kind (recent cities with the area chooser,
// the start and end point search, the keyword history), what each search opens and records,
// the kind menu with the album, user and team results kept across kinds, and the discover
// page's bar that opens the screen.

#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Controls/Search/SearchNaviBar.h"
#include "Teams/Screens/List/TeamSearchView.h"
#include "Navigation/Screens/GlobalSearch/CityChoiceCell.h"
#include "Navigation/Screens/GlobalSearch/SearchViewController.h"
#include "Navigation/Screens/PlaceViews/AreaChooseViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableViewCell.h"
#include "Profile/Screens/Search/UserSearchView.h"
#include "Tracks/Screens/CloudViews/AlbumListViews.h"
#include "Tracks/Screens/Discover/DiscoverTrackViewController.h"
#include "Tracks/Screens/Discover/SearchStartEndViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"

#include "Outings/OutingsRoutes.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;

namespace {

// Sets only the name and the id. The model's size is left alone, because the row layout test later
// checks that the cell fills it in.
SearchCityModelPtr city(const char *name, quint64 id)
{
    auto model = std::make_shared<SearchCityModel>();
    model->setCityName(QString::fromUtf8(name));
    model->setCityId(id);
    return model;
}

// An absent list gives an empty result, the same as a list with no entries. Tests that must tell
// the two apart ask has_value() on the optional itself, as the keyword history checks do.
QStringList cityNames(const std::optional<QList<SearchCityModelPtr>> &cities)
{
    QStringList names;
    for (const SearchCityModelPtr &c : cities.value_or(QList<SearchCityModelPtr>()))
        names << c->cityName();
    return names;
}

} // namespace

// The tests share this fixture's state. The route handlers append every request to the four lists,
// and googletest builds a fresh fixture for each test, so the lists start empty. The helpers
// results() and back() work on whatever stack navigation points at, so open() or an assignment in
// the test has to come before them.
class GlobalSearchTest : public PlaceViewsTest
{
protected:
    void SetUp() override
    {
        // Runs first because the steps below already use home() and server().
        PlaceViewsTest::SetUp();
        ScreenRoutes::install(); // the results, albums and point search are other subsystems' screens
        GlobalConfig::installGlobalHooks(); // bars hidden where screens ask, as at start-up
        // No bundled cities: each test says which it has.
        const QString seed = home() + QStringLiteral("/SearchArea.json");
        QFile file(seed);
        // A failure here is fatal: SetUp() returns at once and googletest skips the test body, so
        // no test runs with half of its routes. TearDown() still runs.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[]");
        // Closing flushes the two bytes to disk before the path is handed over, so a reader finds
        // a complete, empty JSON array.
        file.close();
        // The path is set on the class and not on a manager object, so it applies to each
        // SearchHistoryManager the tests create, and TearDown() has to take it back.
        SearchHistoryManager::setSeedPath(seed);
        // An empty but successful answer is enough here: the tests look at the request and at the
        // results screen, not at any tracks in it.
        server().route("GET", "/searchTrackByKey", [this](const HttpRequestRecord &request) {
            trackSearches << request;
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"tracks", QVariantList{}}});
        });
        server().route("GET", "/searchUser", [this](const HttpRequestRecord &request) {
            userSearches << request;
            // The same single user is returned for any key. A count of 1 in a test therefore shows
            // that an answer arrived and was listed; the keyword has to be checked on the recorded
            // request.
            const QVariantList users{QVariantMap{{"userId", 31}, {"nickname", QStringLiteral("李雷")}, {"username", "lilei"}}};
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"users", users}});
        });
        server().route("*", "/zteam/queryZTeam", [this](const HttpRequestRecord &request) {
            teamSearches << request;
            const QVariantMap leader{{"userId", 31}, {"nickName", QStringLiteral("李雷")}};
            const QVariantList found{QVariantMap{{"id", 71}, {"name", QStringLiteral("山野队")}, {"memberCount", 3},
                                                 {"creater", leader}, {"ext", QVariantMap{{"role", -2}}}}};
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ZTeamInfo", found}});
        });
        server().route("GET", "/searchTrackAlbum", [this](const HttpRequestRecord &request) {
            albumSearches << request;
            QVariantList albums;
            // Gives albums 500 and 501, whatever the key. The count of two is what the album test
            // waits for.
            for (int i = 0; i < 2; ++i)
                albums.append(QVariantMap{{"albumId", 500 + i}, {"userId", 7}, {"name", QStringLiteral("专辑 %1").arg(i)},
                                          {"trackCount", 3}, {"likeCount", 1}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"albums", albums}});
        });
    }
    void TearDown() override
    {
        // Undone before the base tears down, in reverse order of SetUp(), since the seed file lies
        // under this test's home().
        SearchHistoryManager::setSeedPath({});
        PlaceViewsTest::TearDown();
    }

    // In a stack configured as the tabs' stacks are, so the screen's own bar shows alone.
    platform::NavigationController *showConfigured(platform::ViewController *first)
    {
        platform::NavigationController *stack = NavigationBarConfit::initWithRootViewController(first, true);
        m_window->setRootViewController(stack);
        m_window->makeKeyAndVisible();
        // Lets the queued show and layout events run, so that callers can read visibility and
        // geometry straight away.
        QApplication::processEvents();
        return stack;
    }
    // Each call builds a new stack and overwrites root and navigation, so results() and back()
    // then refer to the newest screen. History that a test wants on the screen from the start is
    // stored before this call.
    SearchViewController *open()
    {
        // A plain controller underneath gives the search screen something to return to when it is
        // popped or cancelled.
        root = new platform::ViewController;
        navigation = showConfigured(root);
        auto *screen = new SearchViewController;
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // Calls the search handler directly instead of sending a Return key. The text goes in
    // untrimmed, so whatever trimming a test sees was done by the code under test.
    void type(SearchViewController *screen, const QString &text)
    {
        screen->naviBar()->textField()->setText(text);
        screen->startToSearch(screen->naviBar(), screen->naviBar()->textField());
        QApplication::processEvents();
    }
    // Gives null when the top screen is anything but track results, so tests use it both to fetch
    // the screen and to prove that none has opened. Ask again after each navigation step instead
    // of keeping the pointer across back().
    TrackSearchResultViewController *results() const
    {
        return qobject_cast<TrackSearchResultViewController *>(navigation->topViewController());
    }
    void back()
    {
        navigation->popViewController(false);
        QApplication::processEvents();
    }
    // Asks the screen for the cell anew each time, so the result reflects the cities known at that
    // moment. The cast is unchecked: section 0, row 0 has to stay the city row.
    CityChoiceCell *areaRow(SearchViewController *screen)
    {
        return static_cast<CityChoiceCell *>(screen->cellForRowAtIndexPath(screen->tableView(), {0, 0}));
    }

    // Set by open() only; it stays null in the discover page test, which builds its own stack.
    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
    // These lists are filled as the requests reach the server, in order of arrival, so first() is
    // the earliest one. Wait for an entry before reading it.
    QList<HttpRequestRecord> trackSearches;
    QList<HttpRequestRecord> albumSearches;
    QList<HttpRequestRecord> userSearches;
    QList<HttpRequestRecord> teamSearches;
};

TEST_F(GlobalSearchTest, ANewScreenStartsWithTracksAndTheStoredHistory)
{
    {
        SearchViewController *screen = open();
        EXPECT_EQ(screen->currentSearchType(), SearchViewController::Tracks);
        EXPECT_EQ(screen->naviBar()->placeHolder(), KRLocalizedString(QStringLiteral("seach-placeholder")));
        // Section 0 holds the cities and section 1 the start and end row. The keyword section,
        // number 2, exists only while there are keywords.
        EXPECT_EQ(screen->sections(), 2);
        EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
        // The footer height depends on the section's place: 36 here, where section 1 comes last,
        // and 26 further down, once the history follows it.
        EXPECT_EQ(screen->heightForFooterInSection(screen->tableView(), 1), 36) << "the start-and-end section is the last";
        EXPECT_EQ(screen->titleForFooterInSection(screen->tableView(), 1), QStringLiteral("在地图上选择起点和终点"));
        back();
    }
    SearchHistoryManager history;
    history.addKeyword(QStringLiteral("西山"));
    // Puts the two keywords in different seconds, so that newest first has a definite order.
    platform::Clock::advance(1);
    history.addKeyword(QStringLiteral("徒步"));
    SearchViewController *screen = open();
    EXPECT_EQ(screen->keywordItems(), (QStringList{QStringLiteral("徒步"), QStringLiteral("西山")}));
    ASSERT_EQ(screen->tableView()->numberOfSections(), 3);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(2), 3) << "two keywords and the clear row";
    EXPECT_EQ(screen->heightForFooterInSection(screen->tableView(), 1), 26);
    // The clear row comes after the keywords, so its index equals their number: rows 0 and 1 are
    // keywords, row 2 clears.
    platform::TableViewCell *clear = screen->cellForRowAtIndexPath(screen->tableView(), {2, 2});
    EXPECT_EQ(clear->textLabel()->text(), KRLocalizedString(QStringLiteral("clear_records")));
    EXPECT_EQ(clear->accessoryType(), platform::TableViewCell::AccessoryType::None);
    renderToPng(*m_window, QStringLiteral("Navigation/SearchViewController"));
}

TEST_F(GlobalSearchTest, KeywordSearchesOpenTheResultsAndAreRecordedOnceNewestFirst)
{
    SearchHistoryManager history;
    // The older of the two keywords is the one searched below. It has to move from the second
    // place to the first, which shows both the reordering and the absence of a duplicate.
    history.addKeyword(QStringLiteral("西山"));
    platform::Clock::advance(1);
    history.addKeyword(QStringLiteral("徒步"));
    SearchViewController *screen = open();
    platform::Clock::advance(1); // the store keeps whole seconds

    type(screen, QStringLiteral("  西山 \n"));
    TrackSearchResultViewController *list = results();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->key(), QStringLiteral("西山")) << "trimmed at both ends";
    EXPECT_EQ(list->searchType(), TrackSearchResultViewController::ByKeyword);
    // The request travels through the event loop, so it may not have arrived when type() returns.
    ASSERT_TRUE(waitFor([&] { return !trackSearches.isEmpty(); }));
    EXPECT_EQ(trackSearches.first().queryValue("key").value_or(QString()), QStringLiteral("西山"));
    // Has to be checked before the clock moves: the results are already open, but the list still
    // has its old order.
    EXPECT_EQ(screen->keywordItems().first(), QStringLiteral("徒步")) << "recorded only after a moment";
    // Recording waits on the platform clock, so a quarter of a second is stepped over here without
    // really waiting.
    platform::Clock::advance(0.25);
    EXPECT_EQ(screen->keywordItems(), (QStringList{QStringLiteral("西山"), QStringLiteral("徒步")}));
    EXPECT_EQ(*history.keywordItems(), screen->keywordItems()) << "the store holds each keyword once";
    back();

    // Spaces only: searched, never recorded.
    type(screen, QStringLiteral("   "));
    ASSERT_NE(results(), nullptr);
    // Qt treats a null and an empty string as equal, so this accepts either form of an empty key.
    EXPECT_EQ(results()->key(), QString());
    // The same step that was enough to record a keyword above, so an unchanged count of 2 means
    // nothing was recorded, not that it was still pending.
    platform::Clock::advance(0.25);
    EXPECT_EQ(screen->keywordItems().size(), 2);
    back();

    // A history row runs the same search; a keyword typed in the results screen is recorded at once.
    screen->didSelectRowAtIndexPath(screen->tableView(), {2, 1});
    // The order is now 西山, 徒步, so row 1 of the keyword section is 徒步, and running it moves it to
    // the front.
    QApplication::processEvents();
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(results()->key(), QStringLiteral("徒步"));
    platform::Clock::advance(0.25);
    EXPECT_EQ(screen->keywordItems().first(), QStringLiteral("徒步"));
    results()->startToSearch(results()->naviBar(), QStringLiteral("鄂西"));
    // No clock step comes in between, unlike after the searches above. The search screen's own
    // list is already up to date while the results still cover it.
    EXPECT_EQ(screen->keywordItems(),
              (QStringList{QStringLiteral("鄂西"), QStringLiteral("徒步"), QStringLiteral("西山")}));
}

TEST_F(GlobalSearchTest, ClearingTheHistoryAsksFirst)
{
    // The manager is a temporary that is gone after this line; the screen opened next finds the
    // keyword in the store, not in a shared object.
    SearchHistoryManager().addKeyword(QStringLiteral("西山"));
    SearchViewController *screen = open();
    ASSERT_EQ(screen->sections(), 3);

    // With one keyword in row 0, row 1 is the clear row.
    screen->didSelectRowAtIndexPath(screen->tableView(), {2, 1});
    QApplication::processEvents();
    platform::AlertController *alert = shownSheet();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), KRLocalizedString(QStringLiteral("sure-delte-history")));
    ASSERT_TRUE(tapSheetAction(KRLocalizedString(QStringLiteral("cancel"))));
    EXPECT_EQ(screen->sections(), 3);
    // Checked in the store as well as on the screen, so that a cancel which only kept the rows
    // would not pass.
    EXPECT_TRUE(SearchHistoryManager().keywordItems().has_value());

    screen->didSelectRowAtIndexPath(screen->tableView(), {2, 1});
    QApplication::processEvents();
    ASSERT_TRUE(tapSheetAction(KRLocalizedString(QStringLiteral("sure"))));
    EXPECT_EQ(screen->sections(), 2);
    // The screen's count and the table's count are compared separately: the second also needs the
    // table to have been reloaded.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    EXPECT_TRUE(screen->keywordItems().isEmpty());
    // A cleared history reads as no value at all, not as an empty list.
    EXPECT_FALSE(SearchHistoryManager().keywordItems().has_value());
}

TEST_F(GlobalSearchTest, TheMenuOffersTheOtherKindsAndAlbumResultsSurviveASwitch)
{
    SearchViewController *screen = open();
    QStringList titles;
    for (const FloatingMenuItem &item : screen->floatingMenuItems())
        titles << item.title;
    // The current kind, tracks, is left out. The order matters, because the menu tests pick
    // entries by row: 1 is albums and 2 is teams.
    EXPECT_EQ(titles, (QStringList{KRLocalizedString(QStringLiteral("users")), KRLocalizedString(QStringLiteral("album")),
                                   KRLocalizedString(QStringLiteral("team")), KRLocalizedString(QStringLiteral("activity"))}));

    screen->menuButtonClick(screen->naviBar(), nullptr);
    QApplication::processEvents();
    FloatingMenuView *menu = screen->menuView();
    ASSERT_NE(menu, nullptr);
    menu->didSelectRowAtIndexPath(menu->tableView(), {0, 1});
    QApplication::processEvents();
    EXPECT_EQ(screen->currentSearchType(), SearchViewController::Albums);
    EXPECT_EQ(screen->naviBar()->placeHolder(), KRLocalizedString(QStringLiteral("seach-album-placeholder")));
    auto *albums = qobject_cast<AlbumSearchView *>(screen->albumSearchView());
    ASSERT_NE(albums, nullptr);
    EXPECT_TRUE(albums->isVisible());
    EXPECT_EQ(albums->geometry(), screen->contentView()->rect());
    EXPECT_FALSE(screen->tableView()->isVisible());
    // Now that albums are current, tracks are offered again and take the first row.
    EXPECT_EQ(screen->floatingMenuItems().first().title, KRLocalizedString(QStringLiteral("track")));

    type(screen, QStringLiteral(" 长城 "));
    // The answer comes back through the event loop; the count goes to two when the stub's albums
    // are listed.
    ASSERT_TRUE(waitFor([&] { return albums->items().size() == 2; }));
    EXPECT_EQ(albumSearches.first().queryValue("key").value_or(QString()), QStringLiteral("长城"));
    EXPECT_EQ(navigation->topViewController(), screen) << "album results show in place";
    renderToPng(*m_window, QStringLiteral("Navigation/SearchViewController-albums"));
    EXPECT_FALSE(SearchHistoryManager().keywordItems().has_value()) << "only track searches are remembered";

    screen->switchToSearchType(SearchViewController::Tracks);
    EXPECT_TRUE(screen->tableView()->isVisible());
    EXPECT_FALSE(albums->isVisible());
    screen->switchToSearchType(SearchViewController::Albums);
    // The same pointer proves that the page was hidden and kept, not rebuilt. The count below is
    // read without waiting for another answer.
    EXPECT_EQ(screen->albumSearchView(), albums);
    EXPECT_EQ(albums->items().size(), 2) << "the earlier results show again";
}

TEST_F(GlobalSearchTest, AreaRowLaysOutItsButtons)
{
    // One row of the table: the cities to show, the cell's width, and a text that names the case
    // when a check fails. The width also selects the checks at the end of the loop.
    struct LayoutCase
    {
        QList<SearchCityModelPtr> cities;
        int width;
        const char *why;
    };
    const LayoutCase cases[] = {
        {{}, 375, "no city: only the more button, at x 10"},
        {{city("武汉市", 420100)}, 375, "one city: a gap of 20"},
        {{city("武汉市", 420100), city("宜昌市", 420500), city("北京市", 110000)}, 375, "spread across the width"},
        {{city("乌鲁木齐市哈密地区", 1), city("克孜勒苏柯尔克孜自治州", 2), city("博尔塔拉蒙古自治州", 3)}, 320,
         "too wide: never closer than 10, and the line scrolls"},
    };
    for (const LayoutCase &c : cases) {
        CityChoiceCell cell;
        cell.resize(c.width, 90);
        cell.setItems(c.cities);
        platform::ScrollView *line = cell.containerView();
        // The scrolling line spans the full width and takes y 48 to 78 of the 90 point high cell.
        EXPECT_EQ(line->geometry(), QRect(0, 48, c.width, 30)) << c.why;
        const QRectF more = line->frameInContent(cell.moreButton());
        // Without cities there is no gap to measure, so the position of the more button is the
        // whole check.
        if (c.cities.isEmpty()) {
            EXPECT_EQ(more.x(), 10) << c.why;
            continue;
        }
        QList<QRectF> frames;
        for (int i = 0; i < c.cities.size(); ++i) {
            frames << line->frameInContent(cell.buttonAtIndex(i));
            EXPECT_EQ(cell.buttonAtIndex(i)->text(), c.cities.at(i)->cityName()) << c.why;
            // The cell and this table share the models through their pointers, which is why a size
            // written by the cell can be read here.
            EXPECT_EQ(c.cities.at(i)->size(), frames.last().size()) << "the size is written into the model: " << c.why;
        }
        // The more button counts as the last item of the line, so three cities give four frames
        // and three gaps.
        frames << more;
        EXPECT_EQ(frames.first().x(), 10) << c.why;
        QList<double> gaps;
        // From the right edge of one button to the left edge of the next. For QRectF, right() is x
        // plus width, without the one-pixel offset that QRect has.
        for (int i = 1; i < frames.size(); ++i)
            gaps << frames.at(i).x() - frames.at(i - 1).right();
        // A single city is not spread out: its gap is fixed at 20, however much room is left.
        if (c.cities.size() == 1) {
            EXPECT_DOUBLE_EQ(gaps.first(), 20) << c.why;
        } else {
            for (double gap : gaps) {
                EXPECT_GE(gap, 10) << c.why;
                EXPECT_NEAR(gap, gaps.first(), 1.0) << "even gaps, to the point: " << c.why;
            }
        }
        // The content ends 10 past the more button, the same margin as on the left, so the last
        // button can be scrolled fully into view.
        EXPECT_DOUBLE_EQ(line->contentSize().width(), more.right() + 10) << c.why;
        // Width 320 marks the case that has to overflow. At 375 with three cities the more button
        // ends at about 365, which leaves just the right margin of 10.
        if (c.width == 320) {
            EXPECT_GT(line->contentSize().width(), c.width) << c.why;
        } else if (c.cities.size() == 3) {
            EXPECT_NEAR(more.right(), c.width - 10, 1.0) << "the line fills the row: " << c.why;
        }
    }
}

TEST_F(GlobalSearchTest, CityButtonsSearchInPlaceAndTheChooserRecordsTheCityOfThePick)
{
    SearchHistoryManager history;
    // Stored a second apart, so the row shows 武汉市 first and 宜昌市 second.
    history.insertCity(420500, QStringLiteral("宜昌市"));
    platform::Clock::advance(1);
    history.insertCity(420100, QStringLiteral("武汉市"));
    SearchViewController *screen = open();
    CityChoiceCell *row = areaRow(screen);
    ASSERT_EQ(row->items().size(), 2);
    EXPECT_EQ(row->promptLabel()->text(), KRLocalizedString(QStringLiteral("administrative_area")));
    renderToPng(*m_window, QStringLiteral("Navigation/SearchViewController-cities"));

    row->buttonAtIndex(1)->click();
    QApplication::processEvents();
    ASSERT_NE(results(), nullptr);
    // Button 1 is the older city, 宜昌市 with id 420500. Tapping it searches by area alone, with no
    // keyword.
    EXPECT_EQ(results()->areaId(), 420500);
    EXPECT_EQ(results()->key(), QString());
    // Long enough for a delayed recording to have happened, so the unchanged order below is a real
    // result.
    platform::Clock::advance(1.5);
    EXPECT_EQ(cityNames(history.newestCityItems(3)), (QStringList{QStringLiteral("武汉市"), QStringLiteral("宜昌市")}))
        << "a city of the row keeps its place";
    back();

    // More: the chooser, presented; a county picked records its city first.
    areaRow(screen)->moreButton()->click();
    QApplication::processEvents();
    auto *stack = qobject_cast<platform::NavigationController *>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto *chooser = qobject_cast<AreaChooseViewController *>(stack->topViewController());
    ASSERT_NE(chooser, nullptr);
    auto county = std::make_shared<NSAreaModel>();
    // County 420506 lies in city 420500. The results are to use the county's id, while the history
    // gets the city.
    county->setAreaId(420506); // 夷陵区 of 宜昌市
    county->setName(QStringLiteral("湖北省 宜昌市 夷陵区"));
    // Plays the chooser's callback while the chooser is still presented, which is the state the
    // next check is about.
    screen->didPickerWithAreaModel(&screen->areaPickerAssistObject(), county);
    EXPECT_EQ(results(), nullptr) << "the results wait for the chooser to close";
    navigation->dismissViewController(false);
    // The push of the results is deferred on the platform clock, so both the clock step and the
    // event run are needed after the dismissal.
    platform::Clock::advance(0.1);
    QApplication::processEvents();
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(results()->areaId(), county->areaId());
    // The city is recorded later than the results open. 宜昌市 then moves ahead of 武汉市, though it was
    // already in the history.
    platform::Clock::advance(1.0);
    EXPECT_EQ(cityNames(history.newestCityItems(3)).first(), QStringLiteral("宜昌市"));
    back();

    // A whole province records the province itself; an unknown area nothing.
    auto province = std::make_shared<NSAreaModel>();
    // Only the id is set, yet the history shows 北京市 below, so the name is looked up from the id
    // and not taken from the model.
    province->setAreaId(110000);
    screen->onAddArea(province);
    auto unknown = std::make_shared<NSAreaModel>();
    unknown->setAreaId(999999);
    screen->onAddArea(unknown);
    // Read without a clock step, so onAddArea() records at once. 北京市 goes in front, the other two
    // keep their order, and 999999 leaves no entry.
    EXPECT_EQ(cityNames(history.newestCityItems(3)),
              (QStringList{QStringLiteral("北京市"), QStringLiteral("宜昌市"), QStringLiteral("武汉市")}));
    // The screen has not been reopened since the cities changed, so its row has to follow the
    // store by itself.
    EXPECT_EQ(cityNames(areaRow(screen)->items()), cityNames(history.newestCityItems(3)));
}

TEST_F(GlobalSearchTest, StartAndEndRowOpensThePointSearch)
{
    SearchViewController *screen = open();
    platform::TableViewCell *cell = screen->cellForRowAtIndexPath(screen->tableView(), {1, 0});
    EXPECT_EQ(cell->textLabel()->text(), KRLocalizedString(QStringLiteral("from_the_end")));
    EXPECT_EQ(cell->accessoryType(), platform::TableViewCell::AccessoryType::DisclosureIndicator);
    screen->didSelectRowAtIndexPath(screen->tableView(), {1, 0});
    QApplication::processEvents();
    auto *startEnd = qobject_cast<SearchStartEndViewController *>(navigation->topViewController());
    ASSERT_NE(startEnd, nullptr);
    EXPECT_EQ(startEnd->title(), KRLocalizedString(QStringLiteral("from_the_end")));
    back();
    screen->cancelButtonClick(screen->naviBar(), nullptr);
    QApplication::processEvents();
    // Cancelling pops the search screen itself, back to the plain controller that open() put
    // underneath.
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(GlobalSearchTest, TheDiscoverPageBarOpensTheSearchWithoutEditing)
{
    auto *discover = new DiscoverTrackViewController;
    // Assigned by hand because open() is not used here: the discover page itself is the bottom of
    // the stack.
    navigation = showConfigured(discover);
    QLineEdit *bar = discover->searchBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->placeholderText(), QStringLiteral("搜索轨迹"));
    EXPECT_EQ(bar->width(), 200);
    renderToPng(*m_window, QStringLiteral("Navigation/DiscoverTrackViewController-searchBar"));
    // A real click on the field, not a call to a handler, so the way the bar handles the mouse is
    // tested too.
    QTest::mouseClick(bar, Qt::LeftButton);
    QApplication::processEvents();
    auto *search = qobject_cast<SearchViewController *>(navigation->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->hidesBottomBarWhenPushed());
    EXPECT_TRUE(bar->text().isEmpty());
}

TEST_F(GlobalSearchTest, TheUsersKindShowsTheUserSearchPageInPlace)
{
    SearchViewController *screen = open();
    screen->switchToSearchType(SearchViewController::Users);
    EXPECT_EQ(screen->naviBar()->placeHolder(), KRLocalizedString(QStringLiteral("seach-user-placeholder")));
    auto *users = qobject_cast<UserSearchView *>(screen->userSearchView());
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->isVisible());
    EXPECT_FALSE(screen->tableView()->isVisible());
    EXPECT_EQ(users->geometry(), screen->contentView()->rect());
    EXPECT_EQ(users->baseViewController(), screen);

    type(screen, QStringLiteral(" \n李 "));
    // The stub answers with one user, so a count of 1 means that the answer has been listed.
    ASSERT_TRUE(waitFor([&] { return users->items().size() == 1; }));
    EXPECT_EQ(userSearches.first().queryValue("key").value_or(QString()), QStringLiteral("李")) << "the field's text trimmed";
    EXPECT_EQ(navigation->topViewController(), screen);

    screen->switchToSearchType(SearchViewController::Tracks);
    EXPECT_FALSE(users->isVisible());
    screen->switchToSearchType(SearchViewController::Users);
    // The page is the same object as before the switch, so its one result is still there without a
    // new request.
    EXPECT_EQ(screen->userSearchView(), users);
    EXPECT_EQ(users->items().size(), 1) << "the earlier results show again";
}

TEST_F(GlobalSearchTest, TheTeamsKindShowsTheTeamSearchPageInPlace)
{
    SearchViewController *screen = open();
    screen->menuButtonClick(screen->naviBar(), nullptr);
    QApplication::processEvents();
    ASSERT_NE(screen->menuView(), nullptr);
    // Row 2 is the team entry in the menu offered while tracks are the current kind.
    screen->menuView()->didSelectRowAtIndexPath(screen->menuView()->tableView(), {0, 2});
    QApplication::processEvents();
    EXPECT_EQ(screen->currentSearchType(), SearchViewController::Teams);
    EXPECT_EQ(screen->naviBar()->placeHolder(), QStringLiteral("搜索队名或队伍号"));
    auto *teams = qobject_cast<TeamSearchView *>(screen->teamSearchView());
    ASSERT_NE(teams, nullptr);
    EXPECT_TRUE(teams->isVisible());
    EXPECT_FALSE(screen->tableView()->isVisible());
    EXPECT_EQ(teams->geometry(), screen->contentView()->rect());
    EXPECT_EQ(teams->baseViewController(), screen) << "found teams open on the search screen's stack";

    type(screen, QStringLiteral(" 山野 "));
    ASSERT_TRUE(waitFor([&] { return teams->items().size() == 1; }));
    // One search sends exactly one request. The check is fatal because the next line reads the
    // first entry.
    ASSERT_EQ(teamSearches.size(), 1);
    EXPECT_EQ(teamSearches.first().parameter("pageSize").value_or(QString()), QStringLiteral("20"));
    EXPECT_EQ(teams->key().value_or(QString()), QStringLiteral("山野")) << "the field's text trimmed";
    EXPECT_EQ(navigation->topViewController(), screen) << "team results show in place";
    renderToPng(*m_window, QStringLiteral("Navigation/SearchViewController-teams"));
    EXPECT_FALSE(SearchHistoryManager().keywordItems().has_value()) << "only track searches are remembered";

    // Goes by way of the users kind, so the team results also have to survive a switch to another
    // page shown in place.
    screen->switchToSearchType(SearchViewController::Users);
    EXPECT_FALSE(teams->isVisible());
    screen->switchToSearchType(SearchViewController::Teams);
    EXPECT_EQ(screen->teamSearchView(), teams);
    EXPECT_EQ(teams->items().size(), 1) << "the earlier results show again";
}

TEST_F(GlobalSearchTest, TheOutingsKindHandsTheTrimmedKeywordToTheOutingSearch)
{
    QStringList keywords;
    // Installed before any search is typed. The handler opens no screen and only notes each
    // keyword it is given.
    OutingsRoutes::shared().openOutingSearch.install(
        [&keywords](platform::ViewController *, const QString &keyword) { keywords << keyword; });
    SearchViewController *screen = open();
    screen->switchToSearchType(SearchViewController::Outings);
    EXPECT_EQ(screen->currentSearchType(), SearchViewController::Outings);
    type(screen, QStringLiteral(" 竹海 "));
    // No waiting is needed: the route has been called by the time type() returns. Comparing the
    // whole list also shows that it was called once.
    EXPECT_EQ(keywords, (QStringList{QStringLiteral("竹海")}));
    EXPECT_FALSE(SearchHistoryManager().keywordItems().has_value()) << "only track searches are remembered";
}
