// The unit indexes of the sport statistics and their inverses.
#include "Base/Dates/DateUtility.h"

#include "Base/Dates/DatePattern.h"
#include "Base/Dates/LocalCalendar.h"
#include "Platform/Foundation/Shared.h"

namespace {

// The reference date of the indexes, read once per process (and again after the shared
// instances are reset, as tests do when they change the time zone).
struct Reference2010
{
    QDateTime date = DatePattern::parse(QStringLiteral("2010-01-01 00:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                         .value_or(QDateTime());
};

// The ordinal of the unit holding the local date, counted from a fixed origin; only
// differences of ordinals are used.
qint64 ordinal(const QDate &date, int unitType)
{
    switch (unitType) {
    case DateUtility::WeekOfYearUnit: {
        const qint64 start = LocalCalendar::startOfWeek(date).toJulianDay();
        return start >= 0 ? start / 7 : (start - 6) / 7;
    }
    case DateUtility::DayUnit:
        return date.toJulianDay();
    case DateUtility::MonthUnit:
        return qint64(date.year()) * 12 + date.month() - 1;
    case DateUtility::YearUnit:
        return date.year();
    default:
        return 0;
    }
}

bool isIndexUnit(int unitType)
{
    return unitType == DateUtility::WeekOfYearUnit || unitType == DateUtility::DayUnit
           || unitType == DateUtility::MonthUnit || unitType == DateUtility::YearUnit;
}

// The local calendar day of the date itself: a walk at 20:00 counts for that evening's day
// whatever the zone's offset from GMT.
QDate movedLocalDate(const QDateTime &date)
{
    return date.toLocalTime().date();
}

qint64 wholeDays(const QDateTime &from, const QDateTime &to)
{
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 days = a.date().daysTo(b.date());
    if (days > 0 && a.addDays(days) > b)
        --days;
    else if (days < 0 && a.addDays(days) < b)
        ++days;
    return days;
}

QDate startOfUnit(const QDate &date, DateUtility::CalendarUnit unit)
{
    switch (unit) {
    case DateUtility::CalendarUnit::Day:
        return date;
    case DateUtility::CalendarUnit::WeekOfYear:
        return LocalCalendar::startOfWeek(date);
    case DateUtility::CalendarUnit::Month:
        return QDate(date.year(), date.month(), 1);
    }
    return date;
}

// Calendar addition on the date alone: only the unit that holds the result matters, and a
// wall-clock time that a daylight-saving change skips must not get in the way.
QDate addUnits(const QDate &date, qint64 count, DateUtility::CalendarUnit unit)
{
    switch (unit) {
    case DateUtility::CalendarUnit::Day:
        return date.addDays(count);
    case DateUtility::CalendarUnit::WeekOfYear:
        return date.addDays(count * 7);
    case DateUtility::CalendarUnit::Month:
        return date.addMonths(int(count));
    }
    return date;
}

} // namespace

QDateTime DateUtility::the2010Year()
{
    return platform::Shared<Reference2010>::instance().date;
}

qint64 DateUtility::unitIndexSinceDate(const QDateTime &date, const QDateTime &since, int unitType)
{
    if (!isIndexUnit(unitType) || !date.isValid() || !since.isValid())
        return 0;
    return ordinal(movedLocalDate(date), unitType) - ordinal(movedLocalDate(since), unitType);
}

qint64 DateUtility::unitIndexSince2010WithType(const QDateTime &date, int unitType)
{
    return unitIndexSinceDate(date, the2010Year(), unitType);
}

qint64 DateUtility::countOfUnitSince1970ByUnitType(const QDateTime &date, int unitType)
{
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    switch (unitType) {
    case WeekOfYearUnit:
        return wholeDays(epoch, date) / 7;
    case DayUnit:
        return wholeDays(epoch, date);
    case MonthUnit: {
        const LocalCalendar::Span span = LocalCalendar::difference(epoch, date);
        return span.years * 12 + span.months;
    }
    case YearUnit:
        return LocalCalendar::difference(epoch, date).years;
    default:
        return 0;
    }
}

QList<QDateTime> DateUtility::beginAndEndDateOfUnit(qint64 index, const QDateTime &since, CalendarUnit unit)
{
    const QDate base = movedLocalDate(since);
    const QDate first = startOfUnit(addUnits(base, index, unit), unit);
    const QDate next = startOfUnit(addUnits(base, index + 1, unit), unit);
    return {LocalCalendar::startOfDay(first), LocalCalendar::startOfDay(next).addMSecs(-1)};
}

QList<QDateTime> DateUtility::beginAndEndDateOfUnitSince2010(qint64 index, CalendarUnit unit)
{
    return beginAndEndDateOfUnit(index, the2010Year(), unit);
}
