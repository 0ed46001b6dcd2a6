/*
 * Checks the two parts of the outing search: the map of conditions that is sent, and the time
 * range behind each time option. The first test fills a condition model and looks at which keys
 * dict() produces. The second gives timeRangeWithOptionIndex() a fixed moment and compares both
 * ends of the range with local midnights in Berlin. The moment is an argument, so the results do
 * not depend on the day the tests run.
 */
#include "Outings/Services/Search/SearchActivityConditionModel.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime berlin(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kBerlin);
}

qint64 ms(const QDateTime &moment)
{
    return moment.toMSecsSinceEpoch();
}

} // namespace

TEST(OutingSideSearch, OnlyTheFiltersThatAreOnAreSent)
{
    EXPECT_TRUE(SearchActivityConditionModel().dict().isEmpty());

    SearchActivityConditionModel friends;
    friends.isFriendJoin = true;
    EXPECT_EQ(friends.dict(), (QVariantMap{{QStringLiteral("isFriendJoin"), true}}));

    SearchActivityConditionModel all;
    // Needs more than 32 bits, so a narrowing on the way into the map would change it. The field
    // leaves under the key outingId.
    all.activityId = Q_INT64_C(5000000000);
    all.keyword = QString(QStringLiteral(""));
    all.address = QStringLiteral("成都");
    all.startTime = 1;
    all.endTime = 2;
    all.type = 3;
    all.isExpired = true;
    all.costType = SearchActivityConditionModel::CostFree;
    const QVariantMap sent = all.dict();
    EXPECT_EQ(sent.value(QStringLiteral("outingId")).toLongLong(), Q_INT64_C(5000000000));
    ASSERT_TRUE(sent.contains(QStringLiteral("keyword"))) << "an empty keyword that is set is sent";
    EXPECT_EQ(sent.value(QStringLiteral("keyword")).toString(), QString());
    EXPECT_EQ(sent.value(QStringLiteral("costType")).toInt(), 3);
    EXPECT_EQ(sent.value(QStringLiteral("isExpired")), QVariant(true));
    EXPECT_FALSE(sent.contains(QStringLiteral("isFriendJoin")));
    // Eight fields were set and isFriendJoin was not, so the count catches a stray key that the
    // single checks above would miss.
    EXPECT_EQ(sent.size(), 8);

    // Seven options make the 7 in the table of ranges below the first index past the end.
    EXPECT_EQ(SearchActivityTimeOption::searchActivityTimeOptions().size(), 7);
}

// Ranges at fixed moments in a zone with daylight saving: calendar days, so an end after a
// change still falls on 00:00 local time; "next month" runs 31 days from the first.
TEST(OutingSideSearch, TimeRangesFollowTheCalendarAcrossDaylightSaving)
{
    // Without time zone data for Berlin the expected moments would mean nothing, so the test stops
    // here.
    ASSERT_TRUE(kBerlin.isValid());
    using O = SearchActivityTimeOption;
    const struct
    {
        const char *label;
        QDateTime now;
        uint option;
        // Both ends are milliseconds since the epoch, with 0 where there is no bound: Expired has
        // only an end, while All, Custom and an unknown index have neither.
        qint64 start;
        // From 1 February 2026, 31 days run past the month's 28 to 4 March; in 2028, with 29, to 3
        // March. From 1 March 2026 they end at 00:00 on 1 April after only 743 hours, because 29
        // March has 23.
        qint64 end;
    } cases[] = {
        // Wednesday before the spring change (29 March 2026): the coming Monday is in summer time.
        {"this week, spring", berlin(2026, 3, 25, 15), O::ThisWeek, ms(berlin(2026, 3, 25, 15)), ms(berlin(2026, 3, 30))},
        {"next week, spring", berlin(2026, 3, 25, 15), O::NextWeek, ms(berlin(2026, 3, 30)), ms(berlin(2026, 4, 6))},
        // The Sunday of the autumn change (25 October 2026): the week ends the next day.
        {"this week on a Sunday", berlin(2026, 10, 25, 10), O::ThisWeek, ms(berlin(2026, 10, 25, 10)), ms(berlin(2026, 10, 26))},
        {"next week on a Sunday", berlin(2026, 10, 25, 10), O::NextWeek, ms(berlin(2026, 10, 26)), ms(berlin(2026, 11, 2))},
        {"next month from 31 January", berlin(2026, 1, 31, 12), O::NextMonth, ms(berlin(2026, 2, 1)), ms(berlin(2026, 3, 4))},
        {"next month in a leap year", berlin(2028, 1, 31, 12), O::NextMonth, ms(berlin(2028, 2, 1)), ms(berlin(2028, 3, 3))},
        {"next month across the change", berlin(2026, 2, 10, 8), O::NextMonth, ms(berlin(2026, 3, 1)), ms(berlin(2026, 4, 1))},
        {"next month in December", berlin(2026, 12, 31, 23, 30), O::NextMonth, ms(berlin(2027, 1, 1)), ms(berlin(2027, 2, 1))},
        {"half a year on: end now", berlin(2026, 3, 25, 15), O::HalfYearOn,
         ms(berlin(2026, 3, 25, 15)) + Q_INT64_C(15768000000), ms(berlin(2026, 3, 25, 15))},
        {"expired", berlin(2026, 3, 25, 15), O::Expired, 0, ms(berlin(2026, 3, 25, 15))},
        {"all", berlin(2026, 3, 25, 15), O::All, 0, 0},
        {"custom", berlin(2026, 3, 25, 15), O::Custom, 0, 0},
        {"past the list", berlin(2026, 3, 25, 15), 7, 0, 0},
    };
    // The offset in the half-year case is a fixed 182.5 days of 24 hours, not a calendar step, so
    // the clock change does not enter into it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto [start, end] = O::timeRangeWithOptionIndex(c.option, c.now);
        EXPECT_EQ(start, c.start) << QDateTime::fromMSecsSinceEpoch(start, kBerlin).toString(Qt::ISODate).toStdString();
        EXPECT_EQ(end, c.end) << QDateTime::fromMSecsSinceEpoch(end, kBerlin).toString(Qt::ISODate).toStdString();
    }

    // Whole seconds of now: a fraction of a second is cut off.
    const QDateTime fraction = berlin(2026, 3, 25, 15).addMSecs(750);
    // 15:00:00.750 has to give the same end as 15:00:00.
    EXPECT_EQ(O::timeRangeWithOptionIndex(O::Expired, fraction).second, ms(berlin(2026, 3, 25, 15)));
}
