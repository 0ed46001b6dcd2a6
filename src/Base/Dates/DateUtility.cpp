/*
 * Turns instants into local calendar fields, day tests, display strings and durations, without
 * keeping any mutable state of its own. An instant is usually first converted to a local date or
 * time by two small helpers, and week rules and calendar differences are left to LocalCalendar.
 * Pattern-based output and parsing go through DatePattern, while counted phrases are looked up as
 * localized templates and then filled with numbers. The relative texts and the today tests read
 * the current moment from the platform clock, so their results change between calls with the same
 * argument.
 */
#include "Base/Dates/DateUtility.h"

#include "Base/Dates/DatePattern.h"
#include "Base/Dates/LocalCalendar.h"
#include "Base/Helpers/TextFormat.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"

#include <cmath>

namespace {

// Callers pass instants in UTC, so the conversion must come before the date is taken; otherwise an
// evening or early morning could land on the neighbouring day.
QDate localDate(const QDateTime &date)
{
    return date.toLocalTime().date();
}

QTime localTime(const QDateTime &date)
{
    return date.toLocalTime().time();
}

// Seconds from date to now, truncated; positive for past dates.
qint64 secondsAgo(const QDateTime &date)
{
    return qint64(std::trunc((platform::Clock::now().toMSecsSinceEpoch() - date.toMSecsSinceEpoch()) / 1000.0));
}

// Keeps the fraction and the sign, negative for future dates, so that callers can compare against
// limits such as 60 or 86400 before truncating.
double exactSecondsAgo(const QDateTime &date)
{
    return (platform::Clock::now().toMSecsSinceEpoch() - date.toMSecsSinceEpoch()) / 1000.0;
}

using platform::keytext::text;

// The key serves as the lookup key for the localized template, and the arguments fill whatever
// template comes back. Changing a key's wording therefore also changes which translation is found.
QString filled(const char *key, std::initializer_list<FormatArg> args)
{
    return formatText(text(key), args);
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not, because a century year must also
// divide by 400.
bool isLeap(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

// ---- fields

qint64 DateUtility::year(const QDateTime &date) { return localDate(date).year(); }
qint64 DateUtility::month(const QDateTime &date) { return localDate(date).month(); }
qint64 DateUtility::day(const QDateTime &date) { return localDate(date).day(); }
qint64 DateUtility::hour(const QDateTime &date) { return localTime(date).hour(); }
qint64 DateUtility::minute(const QDateTime &date) { return localTime(date).minute(); }
qint64 DateUtility::second(const QDateTime &date) { return localTime(date).second(); }
// QTime holds milliseconds, so the result is always a multiple of 1000000.
qint64 DateUtility::nanosecond(const QDateTime &date) { return qint64(localTime(date).msec()) * 1000000; }
qint64 DateUtility::weekday(const QDateTime &date) { return LocalCalendar::weekday(localDate(date)); }
// Which occurrence of its weekday the date is within the month: the 15th gives (15 - 1) / 7 + 1 =
// 3, the third one.
qint64 DateUtility::weekdayOrdinal(const QDateTime &date) { return (localDate(date).day() - 1) / 7 + 1; }
qint64 DateUtility::weekOfMonth(const QDateTime &date) { return LocalCalendar::weekOfMonth(localDate(date)); }
qint64 DateUtility::weekOfYear(const QDateTime &date) { return LocalCalendar::weekOfYear(localDate(date)); }
qint64 DateUtility::yearForWeekOfYear(const QDateTime &date) { return LocalCalendar::yearForWeekOfYear(localDate(date)); }
// Integer division groups the months in threes: May gives (5 - 1) / 3 + 1 = 2.
qint64 DateUtility::quarter(const QDateTime &date) { return (localDate(date).month() - 1) / 3 + 1; }
bool DateUtility::isLeapMonth(const QDateTime &) { return false; } // the Gregorian calendar has none

// ---- tests and derived dates

bool DateUtility::isLeapYear(const QDateTime &date) { return isLeap(year(date)); }

// Compares only day-of-month numbers, which is enough because the 24-hour limit comes first.
// Without that limit, 5 February would match 5 March. Taking the absolute value lets a later time
// today count as well.
bool DateUtility::isToday(const QDateTime &date)
{
    if (std::abs(exactSecondsAgo(date)) >= 86400.0)
        return false;
    return day(date) == LocalCalendar::now().date().day();
}

// Moves the date 24 hours forward and asks whether the result falls on today, so it inherits both
// conditions of isToday.
bool DateUtility::isYesterday(const QDateTime &date)
{
    return isToday(date.addSecs(86400));
}

bool DateUtility::isCurrentWeek(const QDateTime &date)
{
    const QDateTime now = platform::Clock::now();
    return year(date) == year(now) && weekOfYear(date) == weekOfYear(now);
}

bool DateUtility::isAM(const QDateTime &date)
{
    const qint64 seconds = date.toSecsSinceEpoch();
    return seconds % 86400 < 14400;
}

qint64 DateUtility::daysInMonth(const QDateTime &date) { return localDate(date).daysInMonth(); }
bool DateUtility::isLastDayInMonth(const QDateTime &date) { return day(date) == daysInMonth(date); }

// A day here is a fixed 86400 seconds, so across a daylight-saving change the local clock time
// shifts. todayByOffset moves the calendar date instead.
QDateTime DateUtility::dateByAddingDays(const QDateTime &date, qint64 days)
{
    return date.addSecs(days * 86400);
}

qint64 DateUtility::ageAsBirthDay(const QDateTime &date)
{
    return LocalCalendar::difference(date, platform::Clock::now()).years;
}

QString DateUtility::constellationAsBirthDay(const QDateTime &date)
{
    // Each entry holds the month and day on which a sign begins; it lasts until the day before the
    // next entry begins. The entries must stay in calendar order for the lookup to work.
    struct Sign { int month, firstDay; const char *name; };
    // Leo from 23 July, where the usual tables put it.
    static const Sign signs[12] = {
        {1, 21, "水瓶座"}, {2, 20, "双鱼座"}, {3, 21, "白羊座"}, {4, 21, "金牛座"},
        {5, 22, "双子座"}, {6, 22, "巨蟹座"}, {7, 23, "狮子座"}, {8, 24, "处女座"},
        {9, 24, "天秤座"}, {10, 24, "天蝎座"}, {11, 23, "射手座"}, {12, 22, "摩羯座"},
    };
    const QString monthDay = DatePattern::format(date, QStringLiteral("MMdd"));
    const int m = monthDay.left(2).toInt();
    const int n = monthDay.right(2).toInt();
    for (int i = 0; i < 12; ++i) {
        const Sign &sign = signs[i];
        // The modulo joins the last entry to the first, so 10 January (m = 1, n = 10) matches at i
        // = 11: the next sign begins on 21 January, which leaves 摩羯座.
        const Sign &next = signs[(i + 1) % 12];
        if ((sign.month == m && n >= sign.firstDay) || (next.month == m && n < next.firstDay))
            return text(sign.name);
    }
    return {};
}

bool DateUtility::isOtherDayFromDate(const QDateTime &date, const std::optional<QDateTime> &other)
{
    // With no valid date to compare against, the answer is "another day".
    if (!other || !other->isValid())
        return true;
    // A date at least 86400 seconds after the other is settled here. Shorter gaps, and an other
    // that lies later, are decided by the local dates below.
    if (other->secsTo(date) > 86399)
        return true;
    return localDate(date) != localDate(*other);
}

QDate DateUtility::datePart(const QDateTime &date) { return localDate(date); }

QTime DateUtility::timePart(const QDateTime &date)
{
    // Rebuilding the time from three fields drops the milliseconds.
    const QTime t = localTime(date);
    return QTime(t.hour(), t.minute(), t.second());
}

qint64 DateUtility::daysOfMonth(const QDateTime &date)
{
    switch (month(date)) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 2:
        return isLeap(year(date)) ? 29 : 28;
    default:
        return 30;
    }
}

qint64 DateUtility::weekthOfTheYear(const QDateTime &date) { return weekOfYear(date); }

QString DateUtility::dailyString(const QDateTime &date)
{
    return formatText(QStringLiteral("%ld-%ld-%ld"), {year(date), month(date), day(date)});
}

// Midnight is built as text without zero padding, such as "2024-3-5 0:0:0", and parsed back as
// local time. This relies on DatePattern accepting fewer digits than the pattern shows. The result
// is empty if the parse fails.
std::optional<QDateTime> DateUtility::startTimeOfADay(const QDateTime &date)
{
    return dateFromFormatedString(formatText(QStringLiteral("%ld-%ld-%ld 0:0:0"), {year(date), month(date), day(date)}));
}

// The end is the last whole second, 23:59:59, whereas beginAndEndDateOfUnit ends on the last
// millisecond.
std::optional<QDateTime> DateUtility::endTimeOfADay(const QDateTime &date)
{
    return dateFromFormatedString(formatText(QStringLiteral("%ld-%ld-%ld 23:59:59"), {year(date), month(date), day(date)}));
}

// ---- formatting and parsing

std::optional<QDateTime> DateUtility::dateFromFormatedString(const QString &text)
{
    return dateFromFormatedString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> DateUtility::dateFromFormatedString(const QString &text, const QString &format)
{
    // Only a null string stops here; an empty but non-null one still goes to the parser.
    if (text.isNull())
        return std::nullopt;
    return DatePattern::parse(text, format);
}

QString DateUtility::dateStringWithFormat(const QDateTime &date, const QString &format)
{
    return DatePattern::format(date, format);
}

QString DateUtility::appDateDescription(const QDateTime &date)
{
    return DatePattern::format(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateUtility::defaultDescription(const QDateTime &date)
{
    return appDateDescription(date);
}

// The type is a 1-based position in the table: 1 gives "yyyy", 15 gives "HH:mm", 27 gives
// "HH时mm分". Inserting or reordering entries changes the meaning of the codes callers pass, so new
// patterns belong at the end. Codes outside the table give an empty string.
QString DateUtility::timeDateFormatter(const QDateTime &date, int type)
{
    struct Style { const char *pattern; bool lookedUp; };
    static const Style styles[] = {
        {"yyyy", false}, {"yyyy-MM", false}, {"yyyy-MM-dd", false}, {"hh", false}, {"mm", false},
        {"ss", false}, {"a", false}, {"MM", false}, {"dd", false}, {"yyyy-MM-dd HH:mm", false},
        {"yyyy-MM-dd HH:mm:ss", false}, {"HH:mm:ss", false}, {"yyyy年MM月dd日 HH时mm分", true},
        {"yyyy年MM月dd日", true}, {"HH:mm", false}, {"MM月dd日 HH时mm分", true},
        {"yyyy-MM-dd-HH-mm-ss", false}, {"yyyy.MM.dd HH:mm", false}, {"yyyy年MM月dd日 HH:mm", true},
        {"yyyy.MM.dd", false}, {"MM月dd日HH:mm", true}, {"MM-dd HH:mm:ss", false}, {"MM月dd日", true},
        {"MM-dd HH:mm", false}, {"MM-dd", false}, {"MM.dd", false}, {"HH时mm分", true},
    };
    if (type < 1 || type > int(std::size(styles)))
        return QStringLiteral("");
    const Style &style = styles[type - 1];
    // Patterns containing Chinese unit characters are looked up first, so a translation can
    // replace the whole pattern; the purely numeric ones are used as written.
    const QString pattern = style.lookedUp ? text(style.pattern) : QString::fromUtf8(style.pattern);
    return DatePattern::format(date, pattern);
}

// ---- relative texts

QString DateUtility::dateStringFromNow(const QDateTime &date)
{
    // The sign is dropped, so a future date reads like a past one at the same distance.
    const qint64 h = std::abs(secondsAgo(date)) / 3600;
    // Started hours are counted: 10 minutes gives h = 0 and the text for 1 hour, and h = 19 gives
    // 20.
    if (h <= 19)
        return filled("%lld小时前", {h + 1});
    if (h <= 24)
        return text("1天以前");
    if (h <= 48)
        return text("2天以前");
    if (h <= 74)
        return text("3天以前");
    if (h <= 168)
        return text("一周以内");
    return text("一个月以内");
}

QString DateUtility::timeStringFromNowIsShowDetail(const QDateTime &date, bool detail)
{
    const double d = exactSecondsAgo(date);
    const qint64 days = qint64(std::trunc(d / 86400.0));
    switch (days) {
    case 1: case 2: return text("1天以前");
    case 3: return text("2天以前");
    case 4: return text("3天以前");
    case 5: case 6: return text("一周以内");
    default: break;
    }
    if (days >= 7 && days <= 30)
        return text("一个月以内");
    if (days > 30)
        return text("一个月以前");
    // From here on less than one full day has passed, or the date lies in the future.
    const qint64 hours = qint64(std::trunc(d / 3600.0));
    const qint64 s = qint64(std::trunc(d));
    if (!detail) {
        if (hours >= 1)
            return filled("%lld小时前", {hours});
        // Future dates also end up here, since a negative d is below 60.
        if (d < 60)
            return text("刚刚");
        return filled("%d分钟前", {s / 60});
    }
    // For 3725 seconds hours is 1 and (3725 % 3600) / 60 is 2, which gives "1 h 2 min 前".
    if (hours >= 1)
        return filled("%lld h %d min 前", {hours, (s % 3600) / 60});
    if (d < 60)
        return filled("%d s 前", {s % 60});
    return filled("%d min %d s 前", {s / 60, s % 60});
}

QString DateUtility::dynamicTimeString(const QDateTime &date)
{
    const double d = exactSecondsAgo(date);
    const qint64 days = qint64(std::trunc(d / 86400.0));
    // Zero covers anything less than a day old, and negative values are future dates, which fall
    // through to 刚刚 because d is below 60.
    if (days <= 0) {
        const qint64 hours = qint64(std::trunc(d / 3600.0));
        if (hours >= 1)
            return filled("%lld小时前", {hours});
        if (d < 60)
            return text("刚刚");
        return filled("%d分钟前", {qint64(std::trunc(d / 60.0))});
    }
    if (days <= 30)
        return filled("%lld天以前", {days});
    const QDate now = LocalCalendar::now().date();
    const QDate then = localDate(date);
    // Older than 30 days, the text becomes a date, and the year is shown only when it differs from
    // the current one.
    if (now.year() > then.year())
        return DatePattern::format(date, QStringLiteral("yyyy-MM-dd"));
    if (now.month() > then.month())
        return DatePattern::format(date, QStringLiteral("MM-dd"));
    return {};
}

// Works on calendar days, not elapsed time: 23:50 seen at 00:10 the next day is already 昨天. The
// year and month are tested before the day difference, so 31 March seen on 1 April is printed as a
// date.
QString DateUtility::referencedDateDescription(const QDateTime &date)
{
    const QDate now = LocalCalendar::now().date();
    const QDate then = localDate(date);
    if (now.year() > then.year())
        return DatePattern::format(date, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (now.month() > then.month())
        return DatePattern::format(date, QStringLiteral("MM-dd H:mm"));
    // Subtracting day numbers is meaningful only within one month, so the year and month checks
    // must come first.
    const int k = now.day() - then.day();
    if (k >= 3)
        return DatePattern::format(date, QStringLiteral("MM-dd H:mm"));
    const QString time = DatePattern::format(date, QStringLiteral("H:mm"));
    if (k == 2)
        return filled("前天 %@", {time});
    if (k == 1)
        return filled("昨天 %@", {time});
    return filled("今天 %@", {time});
}

// ---- day arithmetic

int DateUtility::compareBetweenDate(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (!a && !b)
        return 0;
    if (!b)
        return 1;
    if (!a)
        return -1;
    return *a == *b ? 0 : (*a > *b ? 1 : -1);
}

// Counts local date changes, not full 24-hour periods: 23:59 to 00:01 the next day is 1. The
// result is negative when b falls on an earlier day.
qint64 DateUtility::daysBetweenDate(const QDateTime &a, const QDateTime &b)
{
    return localDate(a).daysTo(localDate(b));
}

QDateTime DateUtility::today()
{
    return LocalCalendar::startOfDay(LocalCalendar::now().date());
}

// The offset is applied to the calendar date before the start of day is taken, so days of 23 or 25
// hours do not disturb it; -1 gives the start of yesterday.
QDateTime DateUtility::todayByOffset(qint64 days)
{
    return LocalCalendar::startOfDay(LocalCalendar::now().date().addDays(days));
}

// A missing or invalid date falls back to the start of the current day.
QDateTime DateUtility::todayByDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return today();
    return LocalCalendar::startOfDay(localDate(*date));
}

DateUtility::DateComponents DateUtility::getDateComponentsWithDate(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    return {local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
            local.time().minute(), local.time().second(), LocalCalendar::weekday(local.date())};
}

// Converts from a week numbered from Sunday = 1 to one numbered from Monday = 1: Sunday 1 becomes
// 7, Monday 2 becomes 1.
int DateUtility::correctWeekDayWith(int weekday)
{
    return weekday == 1 ? 7 : weekday - 1;
}

// ---- durations

DateUtility::DateComponents DateUtility::componetsWithTimeInterval(double seconds)
{
    const QDateTime now = platform::Clock::now();
    const QDateTime later = now.addMSecs(qint64(std::llround(seconds * 1000.0)));
    const LocalCalendar::Span span = LocalCalendar::difference(now, later);
    return {span.years, span.months, span.days, span.hours, span.minutes, span.seconds, 0};
}

QString DateUtility::timeDescriptionOfTimeInterval(double seconds)
{
    const DateComponents c = componetsWithTimeInterval(seconds);
    // Only hours, minutes and seconds are printed; larger components do not appear in the text.
    return formatText(QStringLiteral("%02d:%02d:%02d"), {c.hour, c.minute, c.second});
}

QString DateUtility::timeDescription1OfTimeInterval(double seconds)
{
    return timeDescription1OfTimeInterval(seconds, true);
}

QString DateUtility::timeDescription1OfTimeInterval(double seconds, bool hasSecend)
{
    const DateComponents c = componetsWithTimeInterval(seconds);
    QString text;
    const std::pair<qint64, const char *> parts[] = {
        {c.year, "%ld年"}, {c.month, "%ld月"}, {c.day, "%ld天"}, {c.hour, "%ld小时"}, {c.minute, "%ld分"},
    };
    // Zero parts are left out, so 3600 seconds gives only the hour part. If no part is positive,
    // the text stays empty, as for 30 seconds with hasSecend false.
    for (const auto &[value, format] : parts) {
        if (value > 0)
            text += filled(format, {value});
    }
    if (hasSecend && c.second > 0)
        text += filled("%ld秒", {c.second});
    return text;
}

// Leftover seconds are dropped, not rounded: 3725 gives 1 hour 2 minutes, and 3630 gives just 1
// hour because the rest is below 60.
QString DateUtility::getTimeStringWithTime(qint64 seconds)
{
    if (seconds >= 3600) {
        const qint64 hours = seconds / 3600;
        const qint64 rest = seconds % 3600;
        if (rest >= 60)
            return filled("%ld小时%ld分钟", {hours, rest / 60});
        return filled("%ld小时", {hours});
    }
    if (seconds >= 60)
        return filled("%ld分钟", {seconds / 60});
    return text("少于1分钟");
}

QString DateUtility::getTimeStringDetailWithTime(qint64 seconds)
{
    // The divisions are done on integers before the conversion to double, so "%02.0f" receives
    // whole numbers and cannot round up. 3725 becomes "01:02:05", and 125 takes the shorter form
    // "02:05".
    const double hours = double(seconds / 3600);
    const double minutes = double((seconds % 3600) / 60);
    const double secs = double(seconds % 60);
    if (seconds > 3599)
        return formatText(QStringLiteral("%02.0f:%02.0f:%02.0f"), {hours, minutes, secs});
    return formatText(QStringLiteral("%02.0f:%02.0f"), {double(seconds / 60), secs});
}

QString DateUtility::getFormartTimeStringWith(qint64 n)
{
    if (n <= 59)
        return filled("%ld秒", {n});
    // Uses fixed lengths: a month is 30 days (2592000 seconds) and a year is twelve of those, 360
    // days. Since the year is a whole number of months, the remainders below fit together.
    const qint64 years = n / 31104000;
    const qint64 months = (n % 31104000) / 2592000;
    const qint64 days = (n % 2592000) / 86400;
    const qint64 hours = (n % 86400) / 3600;
    const qint64 minutes = (n % 3600) / 60;
    QString text;
    if (years >= 1)
        text += filled("%lld年", {years});
    // The largest non-zero unit below years selects the branch, and at most the next smaller unit
    // is added. 93784 seconds is 1 day, 2 hours and 3 minutes, but the text stops after the hours.
    if (months >= 1) {
        text += filled("%lld个月", {months});
        if (days >= 1)
            text += filled("%lld天", {days});
        return text;
    }
    if (days >= 1) {
        text += filled("%lld天", {days});
        if (hours >= 1)
            text += filled("%lld小时", {hours});
        return text;
    }
    if (hours >= 1) {
        text += filled("%lld小时", {hours});
        if (minutes >= 1)
            text += filled("%lld分钟", {minutes});
        return text;
    }
    // The local variable text hides the lookup function of the same name, so the function needs
    // its full qualification here.
    text += minutes >= 1 ? filled("%lld分钟", {minutes}) : platform::keytext::text("0分钟");
    return text;
}

// ---- time stamps

qint64 DateUtility::currentTimeStamp()
{
    // Appending three zeros to the seconds turns them into milliseconds, so the stamp always falls
    // on a whole second.
    return formatText(QStringLiteral("%ld000"), {qint64(platform::Clock::now().toSecsSinceEpoch())}).toLongLong();
}

// Has a resolution of one second, so two calls within the same second return the same text.
QString DateUtility::identifierOfTimeStamp()
{
    return formatText(QStringLiteral("%ld"), {qint64(platform::Clock::now().toSecsSinceEpoch())});
}

// Tells the units apart by size: values above 100000000000 are taken as milliseconds and divided,
// others are returned unchanged as seconds. 1700000000000 becomes 1700000000, and passing that in
// again leaves it as it is.
qint64 DateUtility::iosTime(qint64 value)
{
    return value > 100000000000LL ? value / 1000 : value;
}

qint64 DateUtility::serverTime(qint64 seconds)
{
    return seconds * 1000;
}
