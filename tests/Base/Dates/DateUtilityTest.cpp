/*
 * Checks calendar arithmetic, duration and relative texts, formatting and parsing in two fixed
 * zones, one without and one with daylight saving. Each fixture pins the zone first and then the
 * clock, so a test can write its input as local or UTC text, turn it into an instant through the
 * small helpers and compare the answer with a literal. Many of the checks are table rows that lie
 * on either side of a change. The zone, the default locale and the clock are shared by the whole
 * process, so the tear-down undoes the set-up in the opposite order.
 */
#include "Base/Dates/DateUtility.h"
#include "Base/Dates/NSDateHelper.h"
#include "Base/Dates/StringTime.h"

#include "Base/Dates/LocalZone.h"
#include "support/PendariTest.h"

#include "Platform/Foundation/Clock.h"

#include <optional>

using platform::Clock;

namespace {

// Reads the text as a UTC clock reading, whatever zone is pinned.
QDateTime utc(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // fromString yields a local time, and setTimeSpec relabels it without moving the clock digits.
    // Converting with toUTC here would shift 16:00 to 08:00 in Shanghai and upset the tables
    // written in UTC.
    t.setTimeSpec(Qt::UTC);
    return t;
}

// Reads the text in the zone that is pinned at the moment of the call, so the zone must be set
// before it. In Shanghai "2024-07-15 14:00:00" becomes 06:00:00 UTC.
QDateTime local(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Without milliseconds the first pattern fails as a whole, so the shorter one gets a try; a
    // text that fits neither stays invalid.
    if (!t.isValid())
        t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::LocalTime);
    return t.toUTC();
}

QString localText(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// Dates in a zone of +8 hours without daylight saving, "now" fixed at 2024-07-15 14:00 local.
class ShanghaiDateTest : public PendariTest
{
protected:
    void SetUp() override
    {
        // The zone comes first because local() below reads its text in the current zone; otherwise
        // "now" would be 14:00 in the machine's own zone.
        m_zone.emplace("Asia/Shanghai");
        PendariTest::SetUp();
        Clock::setNow(local("2024-07-15 14:00:00"));
    }
    void TearDown() override
    {
        Clock::resume();
        PendariTest::TearDown();
        // Dropping the zone last keeps it in force while the clock and the base fixture are wound
        // up.
        m_zone.reset();
    }

    // Counts back from the fixed clock, so a negative argument lies in the future: ago(-20 * 3600)
    // is 20 hours ahead.
    static QDateTime ago(double seconds) { return Clock::now().addMSecs(qint64(-seconds * 1000)); }

private:
    // Being optional, the zone can be built in SetUp and destroyed in TearDown instead of living
    // as long as the fixture object.
    std::optional<LocalZone> m_zone;
};

// The utc text is the input and the four numbers are the expected indexes; the local text is only
// printed when a check fails.
struct IndexCase { const char *utc; qint64 day, week, month, year; const char *local; };

// Each index counts the local calendar day of the date itself; the day turns at local
// midnight, not at 16:00. Weeks start on Sunday in the Chinese locale.
const IndexCase kShanghaiIndexes[] = {
    {"2009-12-31 15:59:59", -1, 0, -1, -1, "2009-12-31 23:59:59, the day before"},
    {"2009-12-31 16:00:00", 0, 0, 0, 0, "2010-01-01 00:00:00"},
    {"2010-01-01 08:00:00", 0, 0, 0, 0, "2010-01-01 16:00:00 is still the first day"},
    {"2010-01-01 15:59:59", 0, 0, 0, 0, "2010-01-01 23:59:59"},
    {"2010-01-01 16:00:00", 1, 0, 0, 0, "2010-01-02 00:00:00"},
    {"2010-01-02 16:00:00", 2, 1, 0, 0, "2010-01-03 00:00:00, a Sunday"},
    {"2010-01-31 16:00:00", 31, 5, 1, 0, "2010-02-01 00:00:00, a new month"},
    {"2010-12-31 15:59:59", 364, 52, 11, 0, "2010-12-31 23:59:59"},
    {"2010-12-31 16:00:00", 365, 52, 12, 1, "2011-01-01 00:00:00, a new year"},
    {"2012-02-28 16:00:00", 789, 113, 25, 2, "2012-02-29 00:00:00, the leap day"},
    {"2012-02-29 16:00:00", 790, 113, 26, 2, "2012-03-01 00:00:00"},
    {"2024-06-15 12:00:00", 5279, 754, 173, 14, "2024-06-15 20:00:00"},
};

TEST_F(ShanghaiDateTest, UnitIndexesSince2010AcrossBoundaries)
{
    // The leap-day row works out as 365 + 365 + 31 + 28 = 789 days. 1 January 2010 was a Friday,
    // five days into its week, so (789 + 5) / 7 gives week 113. The month is 2 * 12 + 1 = 25.
    for (const IndexCase &c : kShanghaiIndexes) {
        const QDateTime t = utc(c.utc);
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::DayUnit), c.day) << c.local;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::WeekOfYearUnit), c.week) << c.local;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::MonthUnit), c.month) << c.local;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::YearUnit), c.year) << c.local;
        // A code that names no unit gives 0, the same answer as a date in the first unit, so a
        // caller cannot tell the two apart.
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, 1), 0) << "code 1 is no unit";
    }
    EXPECT_EQ(localText(DateUtility::the2010Year()), QStringLiteral("2010-01-01 00:00:00.000"));
    // The later date goes first; February 2024 is a leap month, hence 29.
    EXPECT_EQ(DateUtility::unitIndexSinceDate(local("2024-03-01 00:00:00"), local("2024-02-01 00:00:00"), DateUtility::DayUnit), 29);
}

TEST_F(ShanghaiDateTest, UnitRangesInvertTheIndexes)
{
    // Both ends belong to the unit, the end lying one millisecond before the next unit starts.
    // Week 113 starts 113 * 7 = 791 days after Sunday 27 December 2009, on 26 February 2012; week
    // 0 therefore begins before 2010.
    struct RangeCase { qint64 index; DateUtility::CalendarUnit unit; const char *begin, *end; };
    const RangeCase cases[] = {
        {0, DateUtility::CalendarUnit::Day, "2010-01-01 00:00:00.000", "2010-01-01 23:59:59.999"},
        {1, DateUtility::CalendarUnit::Day, "2010-01-02 00:00:00.000", "2010-01-02 23:59:59.999"},
        {790, DateUtility::CalendarUnit::Day, "2012-03-01 00:00:00.000", "2012-03-01 23:59:59.999"},
        {-1, DateUtility::CalendarUnit::Day, "2009-12-31 00:00:00.000", "2009-12-31 23:59:59.999"},
        {0, DateUtility::CalendarUnit::WeekOfYear, "2009-12-27 00:00:00.000", "2010-01-02 23:59:59.999"},
        {113, DateUtility::CalendarUnit::WeekOfYear, "2012-02-26 00:00:00.000", "2012-03-03 23:59:59.999"},
        {1, DateUtility::CalendarUnit::Month, "2010-02-01 00:00:00.000", "2010-02-28 23:59:59.999"},
        {25, DateUtility::CalendarUnit::Month, "2012-02-01 00:00:00.000", "2012-02-29 23:59:59.999"},
        {11, DateUtility::CalendarUnit::Month, "2010-12-01 00:00:00.000", "2010-12-31 23:59:59.999"},
    };
    for (const RangeCase &c : cases) {
        const QList<QDateTime> range = DateUtility::beginAndEndDateOfUnitSince2010(c.index, c.unit);
        // A wrong size must stop the test here, as the next lines index the list.
        ASSERT_EQ(range.size(), 2);
        EXPECT_EQ(localText(range[0]), QString::fromLatin1(c.begin)) << c.index;
        EXPECT_EQ(localText(range[1]), QString::fromLatin1(c.end)) << c.index;
        // The range function takes the scoped enum and the index function an integer code, so the
        // unit is translated for the way back. The last branch stands for Month because the rows
        // use just these three units; a Year row would need its own branch.
        const int code = c.unit == DateUtility::CalendarUnit::Day          ? DateUtility::DayUnit
                         : c.unit == DateUtility::CalendarUnit::WeekOfYear ? DateUtility::WeekOfYearUnit
                                                                           : DateUtility::MonthUnit;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(range[0], code), c.index) << "the first instant maps back";
    }
}

TEST_F(ShanghaiDateTest, ServerTimesAroundTheMillisecondThreshold)
{
    // Values above 100000000000 are taken as milliseconds and divided by 1000 with the remainder
    // dropped, so 1721023200123 becomes 1721023200. One step over the threshold the result falls
    // from 100000000000 to 100000000.
    struct Case { qint64 value, seconds; const char *why; };
    const Case cases[] = {
        {100000000000LL, 100000000000LL, "the threshold itself is seconds"},
        {100000000001LL, 100000000LL, "above it, milliseconds"},
        {1721023200123LL, 1721023200LL, "truncated"},
        {1721023200LL, 1721023200LL, "already seconds"},
        {0, 0, "zero"},
        {-5, -5, "negative values are seconds"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateUtility::iosTime(c.value), c.seconds) << c.why;
    EXPECT_EQ(DateUtility::serverTime(1721023200LL), 1721023200000LL);

    // The 789 milliseconds are there to be lost: the stamp is cut to whole seconds and then scaled
    // to milliseconds, while the identifier stays in seconds.
    Clock::setNow(QDateTime::fromMSecsSinceEpoch(1721023200789LL, Qt::UTC));
    EXPECT_EQ(DateUtility::currentTimeStamp(), 1721023200000LL) << "whole seconds, 000 milliseconds";
    EXPECT_EQ(DateUtility::identifierOfTimeStamp(), QStringLiteral("1721023200"));
    // The stamp lies above the threshold, so iosTime divides it and arrives at the clock's second
    // again.
    EXPECT_EQ(DateUtility::iosTime(DateUtility::currentTimeStamp()), Clock::now().toSecsSinceEpoch());
}

TEST_F(ShanghaiDateTest, DurationTexts)
{
    struct Case { qint64 seconds; const char *text; };
    // A month counts as 30 days and a year as 360: 2678400 seconds are 31 days, so one month and
    // one day, and 31190400 are 361 days. The 30 spare seconds of 3630 vanish, whereas those of
    // 31104030 leave an explicit zero minutes after the year.
    const Case formal[] = {
        {59, "59秒"}, {60, "1分钟"}, {3630, "1小时"}, {3660, "1小时1分钟"}, {90000, "1天1小时"},
        {2678400, "1个月1天"}, {31104030, "1年0分钟"}, {31190400, "1年1天"},
    };
    for (const Case &c : formal)
        EXPECT_EQ(DateUtility::getFormartTimeStringWith(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    // This form has a phrase for less than a minute where the one above gives seconds. 7325 is 2
    // hours, 2 minutes and 5 seconds, and the 5 are dropped.
    const Case plain[] = {{59, "少于1分钟"}, {60, "1分钟"}, {3659, "1小时"}, {3660, "1小时1分钟"}, {7325, "2小时2分钟"}};
    for (const Case &c : plain)
        EXPECT_EQ(DateUtility::getTimeStringWithTime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    // The hour field is written when there is an hour to show: 3599 gives two fields, 3725 three.
    EXPECT_EQ(DateUtility::getTimeStringDetailWithTime(3599), QStringLiteral("59:59"));
    EXPECT_EQ(DateUtility::getTimeStringDetailWithTime(3725), QStringLiteral("01:02:05"));
    // 90061 = 86400 + 3600 + 60 + 1 puts a one in each unit. The false flag two lines down leaves
    // off the seconds.
    EXPECT_EQ(DateUtility::timeDescriptionOfTimeInterval(90061), QStringLiteral("01:01:01")) << "the day is dropped";
    EXPECT_EQ(DateUtility::timeDescription1OfTimeInterval(90061), QStringLiteral("1天1小时1分1秒"));
    EXPECT_EQ(DateUtility::timeDescription1OfTimeInterval(90061, false), QStringLiteral("1天1小时1分"));

    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The fraction .9 is cut, not rounded, and
    // the minute-and-second form folds the hour into 62 minutes.
    EXPECT_EQ(StringTime::formatedStringFromTimeInterval(3725.9), QStringLiteral("01:02:05"));
    EXPECT_EQ(StringTime::formatedMinAndSecStringFromTimeInterval(3725), QStringLiteral("62:05"));
    EXPECT_EQ(StringTime::formatedStringFromTimeIntervalHourMin(3725), QStringLiteral("01:02"));
    EXPECT_EQ(StringTime::formatedHourMinStringFromTimeSeconds(3725), QStringLiteral("1小时2分钟"));
    EXPECT_EQ(StringTime::formatedStringFromTimeSeconds(3725), QStringLiteral("01 hour02 min"));
    // Thirty seconds hold neither a full hour nor a full minute, so no part is written.
    EXPECT_EQ(StringTime::formatedStringFromTimeSeconds(30), QStringLiteral(""));
    // The four runs joined give the plain text again, and run 1 carries the second font with its
    // 10 points.
    const auto runs = StringTime::formatedHourMinStringFromTimeSeconds(3725, QFont("Sans", 20), QFont("Sans", 10));
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].text + runs[1].text + runs[2].text + runs[3].text, QStringLiteral("1小时2分钟"));
    EXPECT_EQ(runs[1].font.pointSize(), 10);
}

TEST_F(ShanghaiDateTest, RelativeTexts)
{
    // Exactly 72 hours still read as 2 days and 96 as 3; 30 days stay within a month and 31 fall
    // outside it. A time 20 hours ahead reads as just now.
    struct Case { double secondsAgo; bool detail; const char *text; };
    const Case cases[] = {
        {36 * 3600, false, "1天以前"}, {72 * 3600, false, "2天以前"}, {96 * 3600, false, "3天以前"},
        {6 * 86400, false, "一周以内"}, {30 * 86400, false, "一个月以内"}, {31 * 86400, false, "一个月以前"},
        {-20 * 3600, false, "刚刚"}, {30, false, "刚刚"}, {5 * 60 + 7, false, "5分钟前"}, {2 * 3600 + 5, false, "2小时前"},
        {3600 + 5 * 60, true, "1 h 5 min 前"}, {30, true, "30 s 前"}, {5 * 60 + 7, true, "5 min 7 s 前"},
    };
    // With detail the next smaller unit is added: 3900 seconds become 1 h 5 min and 307 become 5
    // min 7 s, whereas the plain form cuts 307 to 5 minutes.
    for (const Case &c : cases)
        EXPECT_EQ(DateUtility::timeStringFromNowIsShowDetail(ago(c.secondsAgo), c.detail), QString::fromUtf8(c.text))
            << c.secondsAgo;

    // This function rounds up: 10 seconds count as 1 hour and 19 hours 10 seconds as 20. From 20
    // hours on it speaks of days, and 30 hours, here in the future, round up to 2.
    EXPECT_EQ(DateUtility::dateStringFromNow(ago(10)), QStringLiteral("1小时前"));
    EXPECT_EQ(DateUtility::dateStringFromNow(ago(19 * 3600 + 10)), QStringLiteral("20小时前"));
    EXPECT_EQ(DateUtility::dateStringFromNow(ago(20 * 3600)), QStringLiteral("1天以前"));
    EXPECT_EQ(DateUtility::dateStringFromNow(ago(-30 * 3600)), QStringLiteral("2天以前")) << "either side of now";
    EXPECT_EQ(DateUtility::dateStringFromNow(ago(200 * 3600)), QStringLiteral("一个月以内"));

    // At 72 hours this gives 3 days where timeStringFromNowIsShowDetail gives 2. Older dates are
    // written out, with the year for 2023 and without it for the current year.
    EXPECT_EQ(DateUtility::dynamicTimeString(ago(3 * 86400)), QStringLiteral("3天以前"));
    EXPECT_EQ(DateUtility::dynamicTimeString(local("2023-12-01 10:00:00")), QStringLiteral("2023-12-01"));
    EXPECT_EQ(DateUtility::dynamicTimeString(local("2024-05-01 10:00:00")), QStringLiteral("05-01"));
    EXPECT_EQ(DateUtility::dynamicTimeString(ago(20)), QStringLiteral("刚刚"));

    // The words for today, yesterday and the day before follow the local calendar: 23:00 on the
    // 14th is 15 hours back, yet yesterday. Rows of the current year leave the hour unpadded, as
    // in 8:00, while the 2023 row has 08:07.
    struct Ref { const char *local; const char *text; };
    const Ref refs[] = {
        {"2024-07-15 09:05:00", "今天 9:05"}, {"2024-07-14 23:00:00", "昨天 23:00"}, {"2024-07-13 08:00:00", "前天 8:00"},
        {"2024-07-02 08:00:00", "07-02 8:00"}, {"2024-03-02 18:30:00", "03-02 18:30"}, {"2023-07-20 08:07:00", "2023-07-20 08:07"},
    };
    for (const Ref &r : refs)
        EXPECT_EQ(DateUtility::referencedDateDescription(local(r.local)), QString::fromUtf8(r.text)) << r.local;
}

TEST_F(ShanghaiDateTest, CalendarFieldsTestsAndFormats)
{
    // 1900 and 2100 divide by 100 but not by 400 and are common years; 2000 divides by 400 and is
    // a leap year.
    struct Leap { int year; bool leap; int february; };
    for (const Leap &l : {Leap{1900, false, 28}, Leap{2000, true, 29}, Leap{2024, true, 29}, Leap{2100, false, 28}, Leap{2023, false, 28}}) {
        // Local midnight on the tenth is 16:00 UTC on the ninth, so the month is February in
        // either zone.
        const QDateTime feb = QDate(l.year, 2, 10).startOfDay(Qt::LocalTime).toUTC();
        EXPECT_EQ(DateUtility::isLeapYear(feb), l.leap) << l.year;
        EXPECT_EQ(DateUtility::daysOfMonth(feb), l.february) << l.year;
        EXPECT_EQ(DateUtility::daysInMonth(feb), l.february) << l.year;
    }
    const QDateTime t = local("2024-07-13 21:05:09");
    // Weekdays run from Sunday as 1 to Saturday as 7. correctWeekDayWith turns that into a week
    // from Monday, so 1 becomes 7 and 2 becomes 1.
    EXPECT_EQ(DateUtility::weekday(t), 7) << "Saturday";
    EXPECT_EQ(DateUtility::correctWeekDayWith(1), 7);
    EXPECT_EQ(DateUtility::correctWeekDayWith(2), 1);
    EXPECT_EQ(DateUtility::quarter(t), 3);
    // The week from Sunday 29 December 2024 also holds 1 January 2025. Week number 1 must
    // therefore be paired with the week's year, 2025, and not with the calendar year 2024.
    EXPECT_EQ(DateUtility::weekOfYear(local("2024-12-31 12:00:00")), 1) << "the week that holds 1 January";
    EXPECT_EQ(DateUtility::yearForWeekOfYear(local("2024-12-31 12:00:00")), 2025);
    EXPECT_EQ(DateUtility::dailyString(t), QStringLiteral("2024-7-13"));
    EXPECT_EQ(localText(*DateUtility::startTimeOfADay(t)), QStringLiteral("2024-07-13 00:00:00.000"));
    // The day ends on a whole second here, unlike the unit ranges, which run to 23:59:59.999.
    EXPECT_EQ(localText(*DateUtility::endTimeOfADay(t)), QStringLiteral("2024-07-13 23:59:59.000"));
    // Midnights are counted, not spans of 24 hours: the times lie 24 hours and 2 minutes apart,
    // but two midnights fall between them.
    EXPECT_EQ(DateUtility::daysBetweenDate(local("2024-07-13 23:59:00"), local("2024-07-15 00:01:00")), 2);
    // An absent date sorts before a present one, and two absent dates are equal.
    EXPECT_EQ(DateUtility::compareBetweenDate(std::nullopt, t), -1);
    EXPECT_EQ(DateUtility::compareBetweenDate(t, std::nullopt), 1);
    EXPECT_EQ(DateUtility::compareBetweenDate(std::nullopt, std::nullopt), 0);
    EXPECT_EQ(localText(DateUtility::todayByOffset(17)), QStringLiteral("2024-08-01 00:00:00.000")) << "into the next month";

    EXPECT_TRUE(DateUtility::isToday(local("2024-07-15 00:00:01")));
    // The same day number a month earlier must not pass, so comparing the day field alone would
    // not do.
    EXPECT_FALSE(DateUtility::isToday(local("2024-06-15 14:00:00")));
    EXPECT_TRUE(DateUtility::isYesterday(local("2024-07-14 23:00:00")));
    // With no date to compare against, the day counts as another one.
    EXPECT_TRUE(DateUtility::isOtherDayFromDate(t, std::nullopt));
    EXPECT_FALSE(DateUtility::isOtherDayFromDate(t, local("2024-07-13 00:00:00")));
    EXPECT_TRUE(DateUtility::isOtherDayFromDate(t, local("2024-07-12 23:59:59")));
    // "Now" is 15 July 2024: a birthday on the 16th is still a day away, so the age is 23, while
    // on the birthday itself it is already 24.
    EXPECT_EQ(DateUtility::ageAsBirthDay(local("2000-07-16 00:00:00")), 23);
    EXPECT_EQ(DateUtility::ageAsBirthDay(local("2000-07-15 00:00:00")), 24);

    // Codes 0 and 28 select no pattern and give an empty text. For 21:05, code 4 writes 09 and
    // needs the marker of code 7 to be unambiguous; code 13 uses the 24-hour clock.
    EXPECT_EQ(DateUtility::timeDateFormatter(t, 0), QStringLiteral(""));
    EXPECT_EQ(DateUtility::timeDateFormatter(t, 28), QStringLiteral(""));
    EXPECT_EQ(DateUtility::timeDateFormatter(t, 4), QStringLiteral("09")) << "hh is the 12-hour clock";
    EXPECT_EQ(DateUtility::timeDateFormatter(t, 7), QStringLiteral("下午"));
    EXPECT_EQ(DateUtility::timeDateFormatter(t, 13), QStringLiteral("2024年07月13日 21时05分"));
    EXPECT_EQ(DateUtility::timeDateFormatter(t, 17), QStringLiteral("2024-07-13-21-05-09"));
    // Both texts use the 12-hour clock without a marker, so 21:05 appears as 9:05. A time of 0
    // gives a null string instead of the epoch's local hour.
    EXPECT_EQ(StringTime::stringOfDate(t), QStringLiteral("2024-7-13 9:05"));
    EXPECT_EQ(StringTime::stringOfHMS(t.toSecsSinceEpoch()), QStringLiteral("09:05:09"));
    EXPECT_TRUE(StringTime::stringOfHMS(0).isNull());

    struct Sign { const char *local; const char *name; };
    // The July and December pairs lie on either side of a change of sign. 5 January and 22
    // December share a sign whose span crosses the turn of the year, so a plain test between two
    // dates of one year would miss part of it.
    for (const Sign &s : {Sign{"2000-01-05 12:00:00", "摩羯座"}, Sign{"2000-01-21 12:00:00", "水瓶座"},
                          Sign{"2000-07-22 12:00:00", "巨蟹座"}, Sign{"2000-07-23 12:00:00", "狮子座"},
                          Sign{"2000-12-21 12:00:00", "射手座"}, Sign{"2000-12-22 12:00:00", "摩羯座"}})
        EXPECT_EQ(DateUtility::constellationAsBirthDay(local(s.local)), QString::fromUtf8(s.name)) << s.local;
}

TEST_F(ShanghaiDateTest, ParsingPatterns)
{
    // The default pattern accepts single digits but insists on the time, so the bare date below
    // fails. 30 February is refused, not rolled over into March.
    EXPECT_EQ(localText(*DateUtility::dateFromFormatedString(QStringLiteral("2024-3-5 0:0:0"))), QStringLiteral("2024-03-05 00:00:00.000"));
    EXPECT_FALSE(DateUtility::dateFromFormatedString(QStringLiteral("2024-02-30 00:00:00"))) << "no such day";
    EXPECT_FALSE(DateUtility::dateFromFormatedString(QStringLiteral("2024-02-03")));
    EXPECT_FALSE(DateUtility::dateFromFormatedString(QString(), QStringLiteral("yyyy")));
    EXPECT_EQ(localText(*DateUtility::dateFromFormatedString(QStringLiteral("20240305"), QStringLiteral("yyyyMMdd"))),
              QStringLiteral("2024-03-05 00:00:00.000"));
    // The marker comes last in the text yet changes the hour read before it: 09 in the afternoon
    // becomes 21.
    EXPECT_EQ(localText(*DateUtility::dateFromFormatedString(QStringLiteral("2024年07月13日 09:05 下午"),
                                                             QStringLiteral("yyyy年MM月dd日 hh:mm a"))),
              QStringLiteral("2024-07-13 21:05:00.000"));
    const QDateTime t = local("2024-07-13 21:05:09");
    // The description has to stay in the form that the default pattern reads. As t has no
    // milliseconds, nothing is lost on the way.
    EXPECT_EQ(*DateUtility::dateFromFormatedString(DateUtility::appDateDescription(t)), t);
    // Quoted text is copied as it stands, and a doubled apostrophe inside the quotes writes a
    // single one.
    EXPECT_EQ(DateUtility::dateStringWithFormat(t, QStringLiteral("'at' HH 'o''clock'")), QStringLiteral("at 21 o'clock"));
}

TEST_F(ShanghaiDateTest, DayHelpersOnUnixTimes)
{
    // The offsets below are added to local midnight, so they read as seconds of the day.
    const qint64 midnight = local("2024-07-15 00:00:00").toSecsSinceEpoch();
    struct Moment { qint64 offset; int moment, custom; };
    // Noon itself is moment 1 and the next second moment 2. In the custom division 18:00 is still
    // 2 and 18:00:01 is 3; 3:00 is 3 as well, so that part runs on past midnight, while 5:59:59 is
    // already 0.
    const Moment moments[] = {
        {5 * 3600 + 3599, 0, 0}, {6 * 3600, 1, 0}, {12 * 3600, 1, 1}, {12 * 3600 + 1, 2, 1},
        {14 * 3600, 2, 2}, {18 * 3600, 2, 2}, {18 * 3600 + 1, 2, 3}, {3 * 3600, 0, 3},
    };
    for (const Moment &m : moments) {
        EXPECT_EQ(NSDateHelper::momentInDay(midnight + m.offset), m.moment) << m.offset;
        EXPECT_EQ(NSDateHelper::customMomentInDay(midnight + m.offset), m.custom) << m.offset;
    }
    // Local midnights are counted: 86399 seconds within one day give 0, a single second across
    // midnight gives 1. The order of the arguments does not matter.
    EXPECT_EQ(NSDateHelper::countOfDayFromDay(midnight, midnight + 86399), 0);
    EXPECT_EQ(NSDateHelper::countOfDayFromDay(midnight - 1, midnight), 1);
    EXPECT_EQ(NSDateHelper::countOfDayFromDay(midnight, midnight - 3 * 86400), 3);
    EXPECT_EQ(NSDateHelper::countOfDayFromDay(midnight - 3 * 86400, midnight), 3);
    EXPECT_EQ(NSDateHelper::indexOfDaySince1970(midnight), NSDateHelper::indexOfTodaySince1970());
    EXPECT_DOUBLE_EQ(NSDateHelper::secondInDay(midnight + 3661), 3661.0);
    EXPECT_TRUE(NSDateHelper::isDateInToday(midnight));
    EXPECT_TRUE(NSDateHelper::isDateInYesterday(midnight - 1));
    EXPECT_TRUE(NSDateHelper::isDate(midnight, midnight + 86399));
    EXPECT_FALSE(NSDateHelper::isDate(midnight, midnight - 1));
    EXPECT_EQ(NSDateHelper::weekdayOfDay(midnight), 2) << "Monday";
    // The comparison is strict: midnight itself is not after the date, one second later is.
    EXPECT_TRUE(NSDateHelper::isDateAfterThan2001_1_2WithDate(local("2001-01-02 00:00:01")));
    EXPECT_FALSE(NSDateHelper::isDateAfterThan2001_1_2WithDate(local("2001-01-02 00:00:00")));
    // The span is one month and 2 days; the month is left out and 2 + 1 = 3 is returned, not the
    // 33 days that passed.
    EXPECT_EQ(NSDateHelper::daysFromDate(local("2024-01-01 00:00:00"), local("2024-02-03 00:00:00")), 3)
        << "days left over after the whole month, plus 1";

    // Feedback and comment times.
    EXPECT_EQ(StringTime::stringOfTalkTime(midnight + 9 * 3600), QStringLiteral("上午9:00"));
    // This is 22:00 on the 14th, shown as 10:00 with the words for yesterday and afternoon. Twenty
    // days back, the date is written instead.
    EXPECT_EQ(StringTime::stringOfTalkTime(midnight - 2 * 3600), QStringLiteral("昨天下午10:00"));
    EXPECT_EQ(StringTime::stringOfTalkTime(midnight - 86400 * 20 + 3600), QStringLiteral("2024-06-25凌晨1:00"));
    const qint64 now = Clock::now().toSecsSinceEpoch();
    EXPECT_EQ(StringTime::stringOfCommentTime(now - 30), QStringLiteral("30秒前"));
    EXPECT_EQ(StringTime::stringOfCommentTime(now - 300), QStringLiteral("5分钟前"));
    EXPECT_EQ(StringTime::stringOfCommentTime(now - 7200), QStringLiteral("2小时前"));
    // 23:00 yesterday is 15 hours back but is not given in hours, since the calendar day decides.
    // The 12:00 comment above is still today's and reads as 2 hours.
    EXPECT_EQ(StringTime::stringOfCommentTime(midnight - 3600), QStringLiteral("昨天 23:00"));
    EXPECT_EQ(StringTime::stringOfCommentTime(midnight - 3 * 86400), QStringLiteral("3天前"));
    // Weekday numbers start at 1 for Sunday; 8 lies past the end and gives a null string.
    EXPECT_EQ(StringTime::stringOfWeekday(1), QStringLiteral("星期日"));
    EXPECT_TRUE(StringTime::stringOfWeekday(8).isNull());
}

// A zone with daylight saving; "now" in summer, so the offset added is +2 hours all year.
class BerlinDateTest : public PendariTest
{
protected:
    void SetUp() override
    {
        // The Chinese locale starts the week on Sunday, which keeps the week numbers on the same
        // footing as the Shanghai table; a German one would start it on Monday.
        m_zone.emplace("Europe/Berlin", QLocale(QLocale::Chinese, QLocale::China));
        PendariTest::SetUp();
        Clock::setNow(utc("2024-07-01 12:00:00"));
    }
    void TearDown() override
    {
        Clock::resume();
        PendariTest::TearDown();
        m_zone.reset();
    }

private:
    std::optional<LocalZone> m_zone;
};

TEST_F(BerlinDateTest, UnitIndexesAcrossDaylightSavingChanges)
{
    // UTC input keeps the repeated hour apart: 00:30 and 01:30 UTC both read 02:30 on 27 October,
    // yet are two instants of day 5413. For Sunday 31 March, (5203 + 5) / 7 is exactly 744, so day
    // and week turn together.
    const IndexCase cases[] = {
        {"2024-03-30 22:59:59", 5202, 743, 170, 14, "2024-03-30 23:59:59 CET"},
        {"2024-03-30 23:00:00", 5203, 744, 170, 14, "2024-03-31 00:00:00 CET, the day of the change"},
        {"2024-03-31 00:59:59", 5203, 744, 170, 14, "2024-03-31 01:59:59 CET, the last winter second"},
        {"2024-03-31 01:00:00", 5203, 744, 170, 14, "2024-03-31 03:00:00 CEST"},
        {"2024-03-31 21:59:59", 5203, 744, 170, 14, "2024-03-31 23:59:59 CEST"},
        {"2024-03-31 22:00:00", 5204, 744, 171, 14, "2024-04-01 00:00:00 CEST, April"},
        {"2024-10-27 00:30:00", 5413, 774, 177, 14, "2024-10-27 02:30:00 CEST"},
        {"2024-10-27 01:30:00", 5413, 774, 177, 14, "2024-10-27 02:30:00 CET, the repeated hour"},
        {"2024-10-27 22:59:59", 5413, 774, 177, 14, "2024-10-27 23:59:59 CET, the 25th hour"},
        {"2024-10-27 23:00:00", 5414, 774, 177, 14, "2024-10-28 00:00:00 CET"},
        {"2023-12-31 23:00:00", 5113, 731, 168, 14, "2024-01-01 00:00:00 CET, a new year"},
        {"2024-02-29 12:00:00", 5172, 739, 169, 14, "2024-02-29 13:00:00 CET, the leap day"},
    };
    for (const IndexCase &c : cases) {
        const QDateTime t = utc(c.utc);
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::DayUnit), c.day) << c.local;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::WeekOfYearUnit), c.week) << c.local;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::MonthUnit), c.month) << c.local;
        EXPECT_EQ(DateUtility::unitIndexSince2010WithType(t, DateUtility::YearUnit), c.year) << c.local;
    }

    // The day of the spring change has 23 hours, the autumn one 25.
    const auto spring = DateUtility::beginAndEndDateOfUnitSince2010(5203, DateUtility::CalendarUnit::Day);
    EXPECT_EQ(localText(spring[0]), QStringLiteral("2024-03-31 00:00:00.000"));
    EXPECT_EQ(localText(spring[1]), QStringLiteral("2024-03-31 23:59:59.999"));
    // The clock jumps from 02:00 to 03:00, which leaves 82799999 milliseconds. An end found by
    // adding 24 hours to the start would fall at 00:59:59.999 on 1 April.
    EXPECT_EQ(spring[0].msecsTo(spring[1]), 23 * 3600 * 1000 - 1);
    const auto autumn = DateUtility::beginAndEndDateOfUnitSince2010(5413, DateUtility::CalendarUnit::Day);
    EXPECT_EQ(autumn[0].msecsTo(autumn[1]), 25 * 3600 * 1000 - 1);
    // Month 170 is 14 * 12 + 2. It starts in winter time and ends in summer time, so each end
    // needs its own offset.
    const auto march = DateUtility::beginAndEndDateOfUnitSince2010(170, DateUtility::CalendarUnit::Month);
    EXPECT_EQ(localText(march[0]), QStringLiteral("2024-03-01 00:00:00.000"));
    EXPECT_EQ(localText(march[1]), QStringLiteral("2024-03-31 23:59:59.999"));

    // The counts start at 0 in 1970: 1 March 1971 is 12 + 2 = 14 months on, and 15 January 1970 is
    // 14 days or 2 weeks. A code that names no unit gives 0 here too.
    EXPECT_EQ(DateUtility::countOfUnitSince1970ByUnitType(utc("1970-01-11 00:00:00"), DateUtility::DayUnit), 10);
    EXPECT_EQ(DateUtility::countOfUnitSince1970ByUnitType(utc("1971-03-01 00:00:00"), DateUtility::MonthUnit), 14);
    EXPECT_EQ(DateUtility::countOfUnitSince1970ByUnitType(utc("1970-01-15 00:00:00"), DateUtility::WeekOfYearUnit), 2);
    EXPECT_EQ(DateUtility::countOfUnitSince1970ByUnitType(utc("1972-01-01 00:00:00"), DateUtility::YearUnit), 2);
    EXPECT_EQ(DateUtility::countOfUnitSince1970ByUnitType(utc("1972-01-01 00:00:00"), 1), 0);
}
