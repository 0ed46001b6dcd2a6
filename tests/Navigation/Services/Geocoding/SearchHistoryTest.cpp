/*
 * Checks the stored histories of searched keywords and cities: updating instead of duplicating,
 * newest-first order, the one-time import of seed cities, separation by account and the limit of
 * fifty entries. The order rests on time stamps, so the fixture fixes the clock and tests move it
 * by hand between entries that must differ. The histories follow the account logged in at the time
 * of the call, which lets a single manager serve several accounts in turn.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Navigation/Services/Geocoding/SearchServicesInstaller.h"
#include "Navigation/Services/SearchHistory/SearchHistoryManager.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"

#include <QFile>
#include <QTimeZone>

class SearchHistoryTest : public NavigationTest
{
protected:
    // The base fixture is set up first and taken down last. Entries are stamped in milliseconds,
    // so this start time appears as 1'700'000'000'000 in the checks.
    void SetUp() override
    {
        NavigationTest::SetUp();
        platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    }
    void TearDown() override
    {
        platform::Clock::resume();
        // The seed path is static and would otherwise carry over into the next test.
        SearchHistoryManager::setSeedPath({});
        NavigationTest::TearDown();
    }
    // Calling this again with another uid switches accounts directly, with no sign-out in between.
    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }
    // A missing list is turned into an empty one, so a comparison simply fails instead of reading
    // an empty optional.
    static QStringList cityNames(const std::optional<QList<SearchCityModelPtr>> &cities)
    {
        QStringList names;
        for (const auto &c : cities.value_or(QList<SearchCityModelPtr>()))
            names << c->cityName();
        return names;
    }
};

TEST_F(SearchHistoryTest, KeywordsAreUpsertedExactlyAndListedNewestFirst)
{
    SearchHistoryManager history;
    // An empty history is reported as no list at all, not as a list of length zero.
    EXPECT_FALSE(history.keywordItems());
    history.addKeyword(QStringLiteral("徒步"));
    platform::Clock::advance(1);
    history.addKeyword(QStringLiteral("Hiking"));
    history.addKeyword(QStringLiteral("hiking"));
    history.addKeyword(QStringLiteral("west  lake"));
    history.addKeyword(QStringLiteral("west lake"));
    platform::Clock::advance(1);
    history.addKeyword(QStringLiteral("徒步"));
    // Six adds leave five entries, because the second use of the first keyword restamps its row.
    // The four others share one time stamp, so their order among themselves is not checked.
    const QStringList items = *history.keywordItems();
    EXPECT_EQ(items.size(), 5) << "case and inner spaces make different keywords";
    EXPECT_EQ(items.first(), QStringLiteral("徒步")) << "the second use moves it to the front";
    EXPECT_EQ(items.count(QStringLiteral("徒步")), 1);

    // The bound is exactly the time of the last add and is exclusive, so the restamped keyword is
    // left out. The second argument limits the answer to two of the four older ones.
    const auto older = history.keywordCityCoreData().itemsLessThanTime(1'700'000'002'000, 2);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->size(), 2);
    EXPECT_FALSE(older->contains(QStringLiteral("徒步")));

    history.clearKeywords();
    EXPECT_FALSE(history.keywordItems());
    history.clearKeywords();
    EXPECT_FALSE(history.keywordItems());
}

TEST_F(SearchHistoryTest, SeededCitiesComeOnceAndNewSearchesMoveCitiesToTheFront)
{
    const QString seed = home() + QStringLiteral("/SearchArea.json");
    QFile file(seed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ids and times come both as numbers and as text, and one city has no time. Newest first, that
    // gives 500, 400, 300, 100 and then the city without one.
    file.write(R"([{"cityName": "甲", "cityId": 1, "updateTime": 300},
                   {"cityName": "乙", "cityId": "2", "updateTime": "500"},
                   {"cityName": "丙", "cityId": 3},
                   {"cityName": "丁", "cityId": 4, "updateTime": 400},
                   {"cityName": "戊", "cityId": 5, "updateTime": 100}])");
    file.close();
    // Has to be set before a manager is created, because the import is already done when the
    // constructor returns.
    SearchHistoryManager::setSeedPath(seed);

    SearchHistoryManager history;
    EXPECT_TRUE(SettingManager::defaultManager().hasImported());
    EXPECT_EQ(cityNames(history.newestCityItems(3)), (QStringList{"乙", "丁", "甲"}));
    EXPECT_EQ(cityNames(history.newestCityItems(10)).last(), QStringLiteral("丙")) << "no time sorts last";

    // Id 5 is in the seed with the oldest time. Inserting it again renames and restamps that row,
    // so it moves to the front and the count stays at five.
    history.insertCity(5, QStringLiteral("戊市"));
    const auto newest = history.newestCityItems(1);
    EXPECT_EQ(newest->first()->cityId(), 5u);
    EXPECT_EQ(newest->first()->cityName(), QStringLiteral("戊市"));
    EXPECT_EQ(newest->first()->updateTime(), 1'700'000'000'000);
    EXPECT_EQ(history.newestCityItems(10)->size(), 5);

    // Neither 50 nor 99 is the id of a seeded city.
    history.cityCoreData().updateTime(50, 99);
    EXPECT_EQ(history.newestCityItems(10)->size(), 5) << "updating a missing city creates nothing";
    history.cityCoreData().clearAllItems();
    EXPECT_FALSE(history.newestCityItems(3));
    SearchHistoryManager second;
    EXPECT_FALSE(second.newestCityItems(3)) << "the seed is imported once per installation";
}

TEST_F(SearchHistoryTest, EachAccountSeesItsOwnHistoriesAndSignOutClearsThem)
{
    SearchServicesInstaller::install(); // as at start-up
    SearchHistoryManager history; // one screen's manager, kept across the account changes
    EXPECT_EQ(cityNames(history.newestCityItems(1)), QStringList{QStringLiteral("北京市")}) << "the bundled seed";

    logIn(1001);
    EXPECT_FALSE(history.keywordItems()) << "nothing of the logged-out searches";
    EXPECT_FALSE(history.newestCityItems(3));
    history.addKeyword(QStringLiteral("雪山"));
    history.insertCity(420100, QStringLiteral("武汉市"));

    logIn(2002); // another account on the same device, without a sign-out between
    EXPECT_FALSE(history.keywordItems()) << "another account's keywords stay hidden";
    EXPECT_FALSE(history.newestCityItems(3));
    history.addKeyword(QStringLiteral("雪山"));
    history.addKeyword(QStringLiteral("湖泊"));
    history.clearKeywords();
    // Uses the city id that the first account stored, with another name. The first account must
    // still read its own name below, so the id alone cannot identify a row.
    history.insertCity(420100, QStringLiteral("江城"));

    logIn(1001);
    EXPECT_EQ(history.keywordItems(), QStringList{QStringLiteral("雪山")}) << "the other's clearing left these";
    EXPECT_EQ(cityNames(history.newestCityItems(3)), QStringList{QStringLiteral("武汉市")});

    // Account 1001 is logged in here, yet the city of 2002 has to go as well.
    LoginManager::handleForLogOut();
    EXPECT_FALSE(history.keywordItems());
    EXPECT_FALSE(history.newestCityItems(3));
    logIn(1001);
    EXPECT_FALSE(history.keywordItems()) << "sign-out cleared the account's searches";
    logIn(2002);
    EXPECT_FALSE(history.newestCityItems(3)) << "and every other account's";
}

TEST_F(SearchHistoryTest, EachHistoryKeepsOnlyItsNewestFiftyEntries)
{
    SearchHistoryManager history;
    // Seed cities would count towards the limit, so they are removed first.
    history.cityCoreData().clearAllItems(); // no seed
    // 55 entries, one second apart, against a limit of 50: k0 to k4 drop out and k5 to k54 remain.
    for (int i = 0; i < 55; ++i) {
        history.addKeyword(QStringLiteral("k%1").arg(i));
        history.insertCity(quint64(i + 1), QStringLiteral("c%1").arg(i));
        platform::Clock::advance(1);
    }
    const QStringList keywords = history.keywordItems().value_or(QStringList());
    ASSERT_EQ(keywords.size(), 50);
    EXPECT_EQ(keywords.first(), QStringLiteral("k54"));
    EXPECT_EQ(keywords.last(), QStringLiteral("k5")) << "the oldest go first";
    const QStringList cities = cityNames(history.newestCityItems(100));
    ASSERT_EQ(cities.size(), 50);
    EXPECT_EQ(cities.last(), QStringLiteral("c5"));

    // k10 is still among the kept entries, so it is only restamped and the oldest one, k5, keeps
    // its place.
    history.addKeyword(QStringLiteral("k10"));
    EXPECT_EQ(history.keywordItems()->size(), 50) << "using a kept keyword again drops nothing";
    EXPECT_TRUE(history.keywordItems()->contains(QStringLiteral("k5")));
}
