#pragma once

#include <QDateTime>

// Day tests and day counts on Unix times (whole seconds since 1970). The local day index of t is
// (t + the local offset in force now) / 86,400, so two times of one local day share an index.
class NSDateHelper
{
public:
    static bool isDateInToday(qint64 t);
    static bool isDateInYesterday(qint64 t);
    static bool isDate(qint64 t1, qint64 t2);                         // same local day
    static bool isDate(const QDateTime &d1, const QDateTime &d2);     // same local day
    static bool isDateInWeek(qint64 t);
    static bool isDateAfterThan2001_1_2WithDate(const QDateTime &date);
    // 0 before 06:00, 1 from 06:00 to 12:00:00, 2 after.
    static int momentInDay(qint64 t);
    // 0 from 04:00 to before 12:00, 1 to before 14:00, 2 to 18:00:00, 3 otherwise.
    static int customMomentInDay(qint64 t);
    static int weekdayOfDay(qint64 t); // 1 Sunday to 7 Saturday
    static qint64 indexOfDaySince1970(qint64 t);
    static qint64 indexOfTodaySince1970();
    static qint64 countOfDayFromDay(qint64 t1, qint64 t2);
    static qint64 countOfDayFromNow(qint64 t);
    static int dayOfDate(qint64 t);
    static int monthOfDate(qint64 t);
    static int yearOfDate(qint64 t);
    static double secondInDay(qint64 t);
    static int daysCountInMonth(qint64 t);
    static int day(const QDateTime &date);
    static bool isSameDate(const QDateTime &d1, const QDateTime &d2); // same day of month only
    static qint64 daysFromDate(const QDateTime &from, const QDateTime &to);
};
