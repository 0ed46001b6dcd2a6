/*
 * Checks the calorie costing, the sport type lists, the comparison texts and the period labels of
 * SportHelper, largely with tables of inputs and expected values. Calories are a coefficient times
 * kilograms times minutes: one table pins the coefficient, a second the whole product, and a
 * further test where the weight comes from. The login, the source of body data and the clock are
 * state shared between calls, so they are set before the helper is asked. The comparison text also
 * remembers its last choice, which makes the order of those calls matter.
 */
#include "Sport/Services/SportHelper.h"

#include "Base/Dates/LocalZone.h"
#include "Sport/Services/SportTestSupport.h"
#include "support/PendariTest.h"

#include "Platform/Foundation/Clock.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

using sport_test::at;

namespace {

class SportHelperTest : public SportTest
{
};

// The speed is in km/h, and simulated marks a record entered by hand, for which the speed is not
// used.
struct CoefficientCase { qint64 type; double speed; bool simulated; double want; const char *why; };
// A speed on the edge of a band belongs to the faster one: 4.9 gives 0.071 and 5 gives 0.154. NaN
// compares false with every number, so it would fall through the band tests in whatever way they
// are written; the rows pin 0.154 for it.
const CoefficientCase kCoefficients[] = {
    {-1, 6, false, 0, "no sport burns nothing"},
    {0, 4.9, false, 0.071, "a slow stroll"},
    {0, 5, false, 0.154, "5 km/h starts the second walking band"},
    {1, 7, false, 0.182, "7 km/h starts the third"},
    {18, 10, false, 0.194, "10 km/h starts the fastest"},
    {0, 0, true, 0.182, "a hand-entered walk has no speed"},
    {1, std::numeric_limits<double>::quiet_NaN(), false, 0.154, "a speed that is no number walks"},
    {2, 11.9, false, 0.068, "slow cycling"},
    {2, 12, false, 0.133, "12 km/h starts the middle cycling band"},
    {2, 18, false, 0.182, "18 km/h starts the fast one"},
    {2, 0, true, 0.133, "hand-entered cycling"},
    {2, std::numeric_limits<double>::quiet_NaN(), false, 0.154, "cycling without a speed walks"},
    {3, 3, false, 0.15, "mountain climbing ignores the speed"},
    {4, 0, false, 0.166, "roller skating"},
    {5, 0, false, 0.116, "skiing"},
    {6, 0, false, 0.066, "rowing"},
    {7, 0, false, 0.1, "swimming"},
    {8, 0, false, 0.075, "badminton"},
    {9, 0, false, 0.068, "table tennis"},
    {10, 0, false, 0.1, "basketball"},
    {11, 0, false, 0.075, "golf"},
    {12, 0, false, 0.116, "tennis"},
    {13, 0, false, 0.116, "football"},
    {14, 0, false, 0.052, "volleyball"},
    {15, 0, false, 0.075, "rope skipping"},
    {16, 0, false, 0.042, "yoga"},
    {17, 0, false, 0.133, "stair climbing"},
    {19, 5, false, 0.154, "a walk built from steps is costed as a walk"},
    {42, 4, false, 0.071, "an unknown type walks at its speed"},
    {42, std::numeric_limits<double>::quiet_NaN(), false, 0.154, "an unknown type without a speed"},
};

TEST_F(SportHelperTest, CoefficientsBySportTypeAndSpeed)
{
    for (const CoefficientCase &c : kCoefficients)
        EXPECT_DOUBLE_EQ(SportHelper::getCoefficientWith(c.type, c.speed, c.simulated), c.want) << c.why;
    // The short form takes a flag and a speed. True has to select the cycling bands: 20 km/h gives
    // 0.182 there, while walking at that speed would give 0.194.
    EXPECT_DOUBLE_EQ(SportHelper::getCoefficientWith(false, 6.0), 0.154);
    EXPECT_DOUBLE_EQ(SportHelper::getCoefficientWith(true, 20.0), 0.182);
}

// A weight of 0 makes the test log out for that row, and the expected value then counts 60 kg.
struct CalorieCase { qint64 type; double speed, minutes; bool simulated; double weight; double want; const char *why; };
// Yoga at 50 kg for 30 minutes is 0.042 x 50 x 30 = 63. The 300 kg row expects 378; a weight kept
// in eight bits would turn into 44 kg and give 55.44.
const CalorieCase kCalories[] = {
    {2, 20, 30, false, 0, 327.6, "30 min of cycling at 20 km/h, logged out: 0.182 x 60 x 30"},
    {16, 0, 30, false, 50, 63, "30 min of yoga at 50 kg"},
    {0, 9, 30, false, 0, 0.182 * 60 * 30, "a download of 2.5 m/s over 1800 s"},
    {7, 0, 45, false, 80, 0.1 * 80 * 45, "swimming at 80 kg"},
    {1, 0, 20, true, 70, 0.182 * 70 * 20, "a hand-entered run"},
    {16, 0, 30, false, 130, 0.042 * 130 * 30, "130 kg counts in full"},
    {16, 0, 30, false, 300, 0.042 * 300 * 30, "a weight past a byte is not wrapped"},
    {16, 0, 30, false, 62.5, 0.042 * 62.5 * 30, "half a kilogram is kept"},
    {-1, 10, 60, false, 70, 0, "no sport"},
    {19, 4, 10, false, 0, 0.071 * 60 * 10, "type 19 is costed as a slow walk"},
    {3, 2, 0, false, 0, 0, "no time, no calories"},
};

TEST_F(SportHelperTest, CaloriesByTheFormulaForATableOfSportTypes)
{
    for (const CalorieCase &c : kCalories) {
        // The login is set anew for each row, so the weight of an earlier row cannot leak into a
        // logged-out one.
        if (c.weight)
            sport_test::logIn(7, 175, c.weight);
        else
            sport_test::logOut();
        EXPECT_NEAR(SportHelper::caculateCaloriesBySportType(c.type, c.speed, c.minutes, c.simulated), c.want, 1e-9)
            << c.why;
    }
    // Being logged in with weight 0 is a different state from being logged out, but has to end at
    // the same 60 kg: 0.182 x 60 x 30 = 327.6.
    sport_test::logIn(7, 175, 0);
    EXPECT_NEAR(SportHelper::caculateCaloriesBySportType(2, 20, 30, false), 327.6, 1e-9)
        << "a logged-in user without a weight counts as 60 kg";
}

TEST_F(SportHelperTest, AccountBodyDataFillsOnlyWhatTheSessionLeavesOut)
{
    qint64 askedFor = 0;
    // The source is asked by user id; askedFor records the id it was given, so the test can tell
    // that it was consulted for user 7.
    SportAccount::shared().bodyData = [&](qint64 uid) {
        askedFor = uid;
        return SportBodyData{300, 130};
    };
    // Height and weight stay at their default of 0, which counts as left out and sends the lookup
    // to the source above.
    sport_test::logIn(7);
    const auto user = SportAccount::loggedInUserInfo();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(askedFor, 7);
    EXPECT_EQ(user->height, 300);
    EXPECT_DOUBLE_EQ(user->weight, 130);
    EXPECT_NEAR(SportHelper::caculateCaloriesBySportType(16, 0, 30, false), 0.042 * 130 * 30, 1e-9);

    // The source still offers 300 and 130, but a session with values of its own does not take
    // them.
    sport_test::logIn(7, 170, 65);
    EXPECT_EQ(SportAccount::loggedInUserInfo()->height, 170) << "the session's own values win";
    EXPECT_DOUBLE_EQ(SportAccount::loggedInUserInfo()->weight, 65);

    // A source that answers with empty body data must not lead to a weight of zero and thus to
    // zero calories: 0.042 x 60 x 30 = 75.6 is expected.
    SportAccount::shared().bodyData = [](qint64) { return SportBodyData{}; };
    sport_test::logIn(7);
    EXPECT_NEAR(SportHelper::caculateCaloriesBySportType(16, 0, 30, false), 0.042 * 60 * 30, 1e-9)
        << "unknown body data falls back to 60 kg";
    sport_test::logOut();
    EXPECT_FALSE(SportAccount::loggedInUserInfo().has_value()) << "body data makes nobody logged in";
}

// Type 19 is costed as a walk and yet is not step active, so being costed as a walk does not
// settle this question.
TEST_F(SportHelperTest, StepCountingSportTypes)
{
    for (qint64 type : {0, 1, 3, 17, 18})
        EXPECT_TRUE(SportHelper::isStepActive(type)) << type;
    for (qint64 type : {-1, 2, 4, 16, 19, 100})
        EXPECT_FALSE(SportHelper::isStepActive(type)) << type;
}

TEST_F(SportHelperTest, SportTypeListsAndTitles)
{
    const auto running = SportHelper::getIconImageTitleWith(1);
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(running->value("type").toLongLong(), 1);
    EXPECT_FALSE(running->value("title").toString().isEmpty());
    EXPECT_FALSE(running->value("image").toString().isEmpty());
    EXPECT_FALSE(SportHelper::getIconImageTitleWith(-1).has_value());
    EXPECT_FALSE(SportHelper::getIconImageTitleWith(500).has_value()) << "named by no entry and beyond the list";

    const QVariantList little = SportHelper::sportTypeList("SportTypeLittle.plist");
    ASSERT_FALSE(little.isEmpty());
    // Turns a position in the list into a sport type. The last valid position is size - 1; size
    // itself, a negative position and a missing file all give -1.
    EXPECT_EQ(SportHelper::getSportTypeFromFile("SportTypeLittle.plist", little.size() - 1),
              little.last().toMap().value("type").toLongLong());
    EXPECT_EQ(SportHelper::getSportTypeFromFile(QString(), 2), 2) << "no name reads the full list";
    EXPECT_EQ(SportHelper::getSportTypeFromFile("SportTypeLittle.plist", little.size()), -1);
    EXPECT_EQ(SportHelper::getSportTypeFromFile("SportTypeLittle.plist", -1), -1);
    EXPECT_EQ(SportHelper::getSportTypeFromFile("NoSuchList.plist", 0), -1);

    // Track types are numbered apart from sport types: 1 is driving here and running above. A type
    // without a title gives a null string, which is stricter than an empty one.
    EXPECT_EQ(SportHelper::getTitleWithTrackType(1), QStringLiteral("驾车"));
    EXPECT_EQ(SportHelper::getTitleWithTrackType(3), QStringLiteral("轮船"));
    EXPECT_EQ(SportHelper::getTitleWithTrackType(4), QStringLiteral("飞行"));
    EXPECT_TRUE(SportHelper::getTitleWithTrackType(2).isNull());
    EXPECT_TRUE(SportHelper::getTitleWithTrackType(8).isNull());
}

TEST_F(SportHelperTest, ComparisonTextKeepsItsChoiceWhileTheMetricStays)
{
    // The lists are keyed by the metric's number written as text. Metric 1 has texts as well,
    // while metric 3 has none and gives no value.
    const QVariantMap lists = SportHelper::defaultAnalysisDatabase();
    ASSERT_EQ(lists.value("0").toList().size(), 5);
    ASSERT_EQ(lists.value("2").toList().size(), 4);
    for (const QVariant &entry : lists.value("0").toList())
        EXPECT_TRUE(entry.toMap().value("name").toString().contains("placeholder"));

    // The first call draws a comparison at random; the second has the same metric and must reuse
    // it, with only the amount changed.
    const QString first = SportHelper::randomFormatValue(350, 2).value();
    const QString second = SportHelper::randomFormatValue(700, 2).value();
    // Same food: the texts differ only in the number.
    QString a = first, b = second;
    // With digits, dots and the letter k removed, what remains is the wording, which has to be the
    // same in both texts.
    a.remove(QRegularExpression("[0-9.k]+"));
    b.remove(QRegularExpression("[0-9.k]+"));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(SportHelper::randomFormatValue(10, 1).value().isEmpty()) << "steps compare with distances";
    EXPECT_FALSE(SportHelper::randomFormatValue(10, 3).has_value()) << "no list for type 3";

    // The wall section: 3700 m is 0.99 of it.
    bool sawWall = false;
    // The draw is random among five entries, so it is repeated. If they are equally likely,
    // missing one of them 200 times has a chance of 0.8 to the power 200, about 4e-20.
    for (int i = 0; i < 200 && !sawWall; ++i) {
        SportHelper::randomFormatValue(1, 2); // switch the metric so the next call draws again
        const QString text = SportHelper::randomFormatValue(3700, 0).value();
        if (text.contains(QStringLiteral("长城"))) {
            EXPECT_EQ(text, QStringLiteral("0.99座八达岭长城的长度"));
            sawWall = true;
        }
    }
    EXPECT_TRUE(sawWall);
}

TEST_F(SportHelperTest, PeriodLabels)
{
    // February covers both the leap year and the common one, and December has to end within its
    // own year. Months and days are not padded with zeros here, unlike in the week label.
    EXPECT_EQ(SportHelper::getStartEndStringWithYear(2016, 2), QStringLiteral("2016.2.1-2016.2.29"));
    EXPECT_EQ(SportHelper::getStartEndStringWithYear(2015, 2), QStringLiteral("2015.2.1-2015.2.28"));
    EXPECT_EQ(SportHelper::getStartEndStringWithYear(2016, 4), QStringLiteral("2016.4.1-2016.4.30"));
    EXPECT_EQ(SportHelper::getStartEndStringWithYear(2016, 12), QStringLiteral("2016.12.1-2016.12.31"));
    // Weeks run from Sunday to Saturday. Wednesday the 17th lies in the week of the 14th to the
    // 20th, and Sunday the 14th opens that week instead of closing the one before.
    platform::Clock::setNow(at("2024-07-17 10:00")); // a Wednesday
    EXPECT_EQ(SportHelper::getCurrentWeekString(), QStringLiteral("2024.07.14-2024.07.20"));
    platform::Clock::setNow(at("2024-07-14 10:00")); // a Sunday
    EXPECT_EQ(SportHelper::getCurrentWeekString(), QStringLiteral("2024.07.14-2024.07.20"));
    platform::Clock::resume();
}

} // namespace
