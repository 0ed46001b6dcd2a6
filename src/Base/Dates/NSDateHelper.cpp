/*
 * Answers day questions about Unix times in two ways. Calendar fields and same-day tests convert
 * the instant to a local QDate, which applies the zone offset valid at that instant. Day indexes
 * and seconds of the day are plain arithmetic on t plus the offset in force now, and day counts
 * are differences of those indexes.
 */
#include "Base/Dates/NSDateHelper.h"

#include "Base/Dates/LocalCalendar.h"
#include "Platform/Foundation/Clock.h"

namespace {

QDate localDate(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime).date();
}

qint64 nowSeconds()
{
    return platform::Clock::now().toSecsSinceEpoch();
}

// Era, year, month and day: the era is implied by the sign of the proleptic year.
bool sameDay(const QDate &a, const QDate &b)
{
    return a == b;
}

qint64 secondsOfLocalDay(qint64 t)
{
    return (t + LocalCalendar::currentOffsetSeconds()) % 86400;
}

} // namespace

bool NSDateHelper::isDateInToday(qint64 t)
{
    return sameDay(localDate(t), LocalCalendar::now().date());
}

bool NSDateHelper::isDateInYesterday(qint64 t)
{
    const QDate date = localDate(t);
    const QDate today = LocalCalendar::now().date();
    return date.year() == today.year() && date.month() == today.month() && today.day() == date.day() + 1;
}

bool NSDateHelper::isDate(qint64 t1, qint64 t2)
{
    return sameDay(localDate(t1), localDate(t2));
}

bool NSDateHelper::isDate(const QDateTime &d1, const QDateTime &d2)
{
    return sameDay(d1.toLocalTime().date(), d2.toLocalTime().date());
}

bool NSDateHelper::isDateInWeek(qint64 t)
{
    const QDate date = localDate(t);
    const QDate today = LocalCalendar::now().date();
    return LocalCalendar::weekOfYear(date) == LocalCalendar::weekOfYear(today) && date.month() == today.month()
           && date.year() == today.year();
}

bool NSDateHelper::isDateAfterThan2001_1_2WithDate(const QDateTime &date)
{
    // Strictly later: local midnight at the start of 2 January 2001 itself gives false. The
    // comparison is between instants, so the time zone that date is expressed in doesn't matter.
    return date > LocalCalendar::startOfDay(QDate(2001, 1, 2));
}

int NSDateHelper::momentInDay(qint64 t)
{
    // With an offset of 28,800 (UTC+8), t = 0 is second 28,800 of the day, 08:00, and gives 1.
    const qint64 s = secondsOfLocalDay(t);
    if (s < 21600)
        return 0;
    if (s <= 43200)
        return 1;
    return 2;
}

int NSDateHelper::customMomentInDay(qint64 t)
{
    const qint64 s = secondsOfLocalDay(t);
    if (s >= 14400 && s < 43200)
        return 0;
    if (s >= 43200 && s < 50400)
        return 1;
    if (s >= 50400 && s <= 64800)
        return 2;
    // Reached from both ends of the day: before 04:00 (14,400) and after 18:00:00 (64,800).
    return 3;
}

int NSDateHelper::weekdayOfDay(qint64 t)
{
    return LocalCalendar::weekday(localDate(t));
}

qint64 NSDateHelper::indexOfDaySince1970(qint64 t)
{
    // With an offset of 28,800, t = 57,600 gives 86,400 / 86,400 = 1, since 16:00 UTC on 1 January
    // 1970 is already 2 January locally.
    return (t + LocalCalendar::currentOffsetSeconds()) / 86400;
}

qint64 NSDateHelper::indexOfTodaySince1970()
{
    return indexOfDaySince1970(nowSeconds());
}

qint64 NSDateHelper::countOfDayFromDay(qint64 t1, qint64 t2)
{
    // The absolute value makes the argument order irrelevant. 23:59 and 00:01 of the next day
    // count as 1 although they are only two minutes apart.
    return std::abs(indexOfDaySince1970(t1) - indexOfDaySince1970(t2));
}

qint64 NSDateHelper::countOfDayFromNow(qint64 t)
{
    return countOfDayFromDay(t, nowSeconds());
}

int NSDateHelper::dayOfDate(qint64 t) { return localDate(t).day(); }
int NSDateHelper::monthOfDate(qint64 t) { return localDate(t).month(); }
int NSDateHelper::yearOfDate(qint64 t) { return localDate(t).year(); }

double NSDateHelper::secondInDay(qint64 t)
{
    return double(secondsOfLocalDay(t));
}

int NSDateHelper::daysCountInMonth(qint64 t) { return localDate(t).daysInMonth(); }

int NSDateHelper::day(const QDateTime &date) { return date.toLocalTime().date().day(); }

bool NSDateHelper::isSameDate(const QDateTime &d1, const QDateTime &d2)
{
    return day(d1) == day(d2);
}

qint64 NSDateHelper::daysFromDate(const QDateTime &from, const QDateTime &to)
{
    return LocalCalendar::difference(from, to).days + 1;
}
