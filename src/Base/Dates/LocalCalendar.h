#pragma once

#include <QDate>
#include <QDateTime>

// The current calendar: Gregorian in the local time zone, weeks starting on the locale's first
// day, and week 1 of a year being the week that holds 1 January. "Now" comes from Clock.
namespace LocalCalendar {

QDateTime now(); // local time
// The local zone's offset from UTC in force now (not at any other instant).
int currentOffsetSeconds();

Qt::DayOfWeek firstWeekday();
// 1 Sunday to 7 Saturday.
int weekday(const QDate &date);
QDate startOfWeek(const QDate &date);
int weekOfYear(const QDate &date);
int yearForWeekOfYear(const QDate &date);
int weekOfMonth(const QDate &date);

QDateTime startOfDay(const QDate &date); // local midnight as UTC

struct Span
{
    qint64 years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};
// The calendar span from a to b in local time, largest units first; negative when b < a.
Span difference(const QDateTime &from, const QDateTime &to);

} // namespace LocalCalendar
