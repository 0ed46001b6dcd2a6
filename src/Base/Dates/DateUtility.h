#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// Calendar fields, day tests, the fixed formats of the screens, relative texts, durations and
// the unit indexes of the sport statistics. Every field is taken in the current calendar in
// local time (see LocalCalendar); instants go in and come out as QDateTime (returned in UTC).
class DateUtility
{
public:
    // Unit-type codes of the unit indexes.
    enum UnitType { WeekOfYearUnit = 0, DayUnit = 2, MonthUnit = 3, YearUnit = 4 };
    // Calendar units of beginAndEndDateOfUnit.
    enum class CalendarUnit { Day, WeekOfYear, Month };

    struct DateComponents
    {
        qint64 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
    };

    // Fields.
    static qint64 year(const QDateTime &date);
    static qint64 month(const QDateTime &date);
    static qint64 day(const QDateTime &date);
    static qint64 hour(const QDateTime &date);
    static qint64 minute(const QDateTime &date);
    static qint64 second(const QDateTime &date);
    static qint64 nanosecond(const QDateTime &date);
    static qint64 weekday(const QDateTime &date); // 1 Sunday to 7 Saturday
    static qint64 weekdayOrdinal(const QDateTime &date);
    static qint64 weekOfMonth(const QDateTime &date);
    static qint64 weekOfYear(const QDateTime &date);
    static qint64 yearForWeekOfYear(const QDateTime &date);
    static qint64 quarter(const QDateTime &date);
    static bool isLeapMonth(const QDateTime &date);

    // Tests and derived dates.
    static bool isLeapYear(const QDateTime &date);
    static bool isToday(const QDateTime &date);
    static bool isYesterday(const QDateTime &date);
    static bool isCurrentWeek(const QDateTime &date);
    static bool isAM(const QDateTime &date); // the first four hours of the UTC day
    static qint64 daysInMonth(const QDateTime &date);
    static bool isLastDayInMonth(const QDateTime &date);
    static QDateTime dateByAddingDays(const QDateTime &date, qint64 days);
    static qint64 ageAsBirthDay(const QDateTime &date);
    static QString constellationAsBirthDay(const QDateTime &date);
    static bool isOtherDayFromDate(const QDateTime &date, const std::optional<QDateTime> &other);
    static QDate datePart(const QDateTime &date);
    static QTime timePart(const QDateTime &date);
    static qint64 daysOfMonth(const QDateTime &date);
    static qint64 weekthOfTheYear(const QDateTime &date);
    static QString dailyString(const QDateTime &date);
    static std::optional<QDateTime> startTimeOfADay(const QDateTime &date);
    static std::optional<QDateTime> endTimeOfADay(const QDateTime &date);

    // Formatting and parsing (patterns of DatePattern).
    static std::optional<QDateTime> dateFromFormatedString(const QString &text);
    static std::optional<QDateTime> dateFromFormatedString(const QString &text, const QString &format);
    static QString dateStringWithFormat(const QDateTime &date, const QString &format);
    static QString appDateDescription(const QDateTime &date);
    static QString defaultDescription(const QDateTime &date);
    static QString timeDateFormatter(const QDateTime &date, int type);

    // Relative texts.
    static QString dateStringFromNow(const QDateTime &date);
    static QString timeStringFromNowIsShowDetail(const QDateTime &date, bool detail);
    static QString dynamicTimeString(const QDateTime &date);
    static QString referencedDateDescription(const QDateTime &date);

    // Day arithmetic.
    static int compareBetweenDate(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b);
    static qint64 daysBetweenDate(const QDateTime &a, const QDateTime &b);
    static QDateTime today();
    static QDateTime todayByOffset(qint64 days);
    static QDateTime todayByDate(const std::optional<QDateTime> &date);
    static DateComponents getDateComponentsWithDate(const QDateTime &date);
    static int correctWeekDayWith(int weekday);

    // Durations, in seconds.
    static DateComponents componetsWithTimeInterval(double seconds);
    static QString timeDescriptionOfTimeInterval(double seconds);
    static QString timeDescription1OfTimeInterval(double seconds);
    static QString timeDescription1OfTimeInterval(double seconds, bool hasSecend);
    static QString getTimeStringWithTime(qint64 seconds);
    static QString getTimeStringDetailWithTime(qint64 seconds);
    static QString getFormartTimeStringWith(qint64 seconds);

    // Unit indexes. Sport and step records are keyed by these, so every place that stores or
    // looks up an index must use them.
    static qint64 unitIndexSinceDate(const QDateTime &date, const QDateTime &since, int unitType);
    static qint64 unitIndexSince2010WithType(const QDateTime &date, int unitType);
    static qint64 countOfUnitSince1970ByUnitType(const QDateTime &date, int unitType);
    // [first instant, last millisecond] of the index-th unit after since.
    static QList<QDateTime> beginAndEndDateOfUnit(qint64 index, const QDateTime &since, CalendarUnit unit);
    static QList<QDateTime> beginAndEndDateOfUnitSince2010(qint64 index, CalendarUnit unit);
    // 2010-01-01 00:00:00 local time.
    static QDateTime the2010Year();

    // Time stamps. Server times are milliseconds since 1970.
    static qint64 currentTimeStamp();
    static QString identifierOfTimeStamp();
    static qint64 iosTime(qint64 value);
    static qint64 serverTime(qint64 seconds);
};
