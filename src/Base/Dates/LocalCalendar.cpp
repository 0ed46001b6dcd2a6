/*
 * Works out local-time calendar values from QDate and QDateTime. Week starts and week numbers
 * depend on firstWeekday, which reads the default QLocale at every call, so a change of locale
 * moves them at once. difference puts its two instants in order, lets forward peel off months,
 * then days, then seconds, and negates the parts when the order was reversed.
 */
#include "Base/Dates/LocalCalendar.h"

#include "Platform/Foundation/Clock.h"

#include <QLocale>

namespace LocalCalendar {

QDateTime now()
{
    return platform::Clock::now().toLocalTime();
}

int currentOffsetSeconds()
{
    return now().offsetFromUtc();
}

Qt::DayOfWeek firstWeekday()
{
    return QLocale().firstDayOfWeek();
}

int weekday(const QDate &date)
{
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}

QDate startOfWeek(const QDate &date)
{
    // The + 7 keeps the remainder from going negative: a Wednesday (3) with weeks from Sunday (7)
    // gives (3 - 7 + 7) % 7 = 3 days back.
    return date.addDays(-((date.dayOfWeek() - int(firstWeekday()) + 7) % 7));
}

int weekOfYear(const QDate &date)
{
    const QDate start = startOfWeek(date);
    // The week that holds next 1 January is week 1 of next year.
    if (start.addDays(6) >= QDate(date.year() + 1, 1, 1))
        return 1;
    return int(startOfWeek(QDate(date.year(), 1, 1)).daysTo(start) / 7) + 1;
}

int yearForWeekOfYear(const QDate &date)
{
    return startOfWeek(date).addDays(6) >= QDate(date.year() + 1, 1, 1) ? date.year() + 1 : date.year();
}

int weekOfMonth(const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    // Days of the first week that fall before the 1st; they push day 1 to its place in that week.
    const int lead = (first.dayOfWeek() - int(firstWeekday()) + 7) % 7;
    return (date.day() - 1 + lead) / 7 + 1;
}

QDateTime startOfDay(const QDate &date)
{
    return date.startOfDay(Qt::LocalTime).toUTC();
}

namespace {

QDateTime addMonthsLocal(const QDateTime &local, qint64 months)
{
    return local.addMonths(int(months));
}

Span forward(const QDateTime &from, const QDateTime &to)
{
    Span span;
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 months = (b.date().year() - a.date().year()) * 12LL + (b.date().month() - a.date().month());
    // The month difference ignores day and time, so it can be one too many: 31 January 10:00 to 28
    // February 09:00 starts at 1, lands on 28 February 10:00 and drops to 0.
    while (months > 0 && addMonthsLocal(a, months) > b)
        --months;
    QDateTime cursor = addMonthsLocal(a, months);
    qint64 days = cursor.date().daysTo(b.date());
    while (days > 0 && cursor.addDays(days) > b)
        --days;
    cursor = cursor.addDays(days);
    qint64 rest = cursor.secsTo(b);
    span.years = months / 12;
    span.months = months % 12;
    span.days = days;
    span.hours = rest / 3600;
    rest %= 3600;
    span.minutes = rest / 60;
    span.seconds = rest % 60;
    return span;
}

} // namespace

Span difference(const QDateTime &from, const QDateTime &to)
{
    if (to >= from)
        return forward(from, to);
    Span span = forward(to, from);
    span.years = -span.years;
    span.months = -span.months;
    span.days = -span.days;
    span.hours = -span.hours;
    span.minutes = -span.minutes;
    span.seconds = -span.seconds;
    return span;
}

} // namespace LocalCalendar
