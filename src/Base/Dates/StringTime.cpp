/*
 * Turns durations and Unix times into display text. The duration functions drop fractions of a
 * second and split the rest by integer division; the functions on Unix times hand a UTC QDateTime
 * and a pattern to DatePattern. stringOfTalkTime and stringOfCommentTime choose their wording from
 * NSDateHelper's day tests, going from the nearest case to the most distant, and take their words
 * by key from the time table.
 */
#include "Base/Dates/StringTime.h"

#include "Base/Dates/DatePattern.h"
#include "Base/Dates/NSDateHelper.h"
#include "Base/Helpers/TextFormat.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"

namespace {

const QString kTimeTable = QStringLiteral("TimeLocalizable");

QString timeText(const char *key)
{
    return KRLocalizedString(QString::fromUtf8(key), kTimeTable);
}

using platform::keytext::text;

QDateTime instant(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
}

qint64 wholeSeconds(double seconds)
{
    // The cast truncates toward zero, so 59.9 stays 59 and no duration is rounded up to the next
    // unit.
    return qint64(seconds);
}

} // namespace

QString StringTime::formatedStringFromTimeInterval(double seconds)
{
    const qint64 m = wholeSeconds(seconds);
    // For 3,723 seconds: 1 hour, 62 - 1 * 60 = 2 minutes and 3 seconds.
    return formatText(QStringLiteral("%.2d:%.2d:%.2d"), {qint64(seconds / 3600), m / 60 - m / 3600 * 60, m % 60});
}

QString StringTime::formatedMinAndSecStringFromTimeInterval(double seconds)
{
    const qint64 m = wholeSeconds(seconds);
    // Minutes are not wrapped at 60, so an hour or more stays in the minutes field.
    return formatText(QStringLiteral("%d:%.2d"), {m / 60, m % 60});
}

QString StringTime::formatedStringFromTimeIntervalHourMin(double seconds)
{
    const qint64 m = wholeSeconds(seconds);
    return formatText(QStringLiteral("%.2d:%.2d"), {m / 3600, (m % 3600) / 60});
}

QString StringTime::formatedStringFromTimeSeconds(double seconds)
{
    const qint64 m = wholeSeconds(seconds);
    const qint64 hours = m / 3600;
    const qint64 minutes = (m % 3600) / 60;
    QString text;
    // A zero part is left out: 7,200 gives only the hour part, and anything below 60 seconds gives
    // an empty text. The local variable text hides the lookup function of that name, so the calls
    // have to be qualified.
    if (hours > 0)
        text += formatText(platform::keytext::text("%.2d hour"), {hours});
    if (minutes > 0)
        text += formatText(platform::keytext::text("%.2d min"), {minutes});
    return text;
}

QString StringTime::formatedHourMinStringFromTimeSeconds(double seconds)
{
    const qint64 m = wholeSeconds(seconds);
    // Both parts are shown even at zero, unlike in formatedStringFromTimeSeconds.
    return formatText(text("%d小时%d分钟"), {m / 3600, (m % 3600) / 60});
}

QList<StringTime::TextRun> StringTime::formatedHourMinStringFromTimeSeconds(double seconds, const QFont &valueFont,
                                                                             const QFont &unitFont)
{
    const qint64 m = wholeSeconds(seconds);
    return {
        {QString::number(m / 3600), valueFont},
        {text("小时"), unitFont},
        {QString::number((m % 3600) / 60), valueFont},
        {text("分钟"), unitFont},
    };
}

QString StringTime::stringOfHourMinute(qint64 t)
{
    // 0 stands for no time, so the first second of 1970 UTC can't be shown.
    if (t == 0)
        return {};
    return DatePattern::format(instant(t), QStringLiteral("HH:mm"));
}

QString StringTime::HourMinFrom(const QDateTime &date)
{
    return DatePattern::format(date, QStringLiteral("HH:mm"));
}

QString StringTime::stringOfHMS(qint64 t)
{
    if (t == 0)
        return {};
    return DatePattern::format(instant(t), QStringLiteral("hh:mm:ss"));
}

QString StringTime::stringOfDate(const QDateTime &date)
{
    return DatePattern::format(date, QStringLiteral("yyyy-M-d h:mm"));
}

QString StringTime::stringOfBirthDate(const QDateTime &date)
{
    return DatePattern::format(date, QStringLiteral("yyyy-M-d"));
}

QString StringTime::stringOfWeekday(int weekday)
{
    static const char *const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The check must come before the lookup, which indexes the array with weekday - 1.
    if (weekday < 1 || weekday > 7)
        return {};
    return timeText(names[weekday - 1]);
}

QString StringTime::stringOfTalkTime(qint64 t)
{
    const QString time = DatePattern::format(instant(t), QStringLiteral("h:mm"));
    QString moment;
    switch (NSDateHelper::momentInDay(t)) {
    case 0: moment = timeText("deepNight"); break;
    case 2: moment = timeText("afternoon"); break;
    default: moment = timeText("morning2"); break;
    }
    const qint64 k = NSDateHelper::countOfDayFromNow(t);
    if (k == 0)
        return moment + time;
    if (k == 1)
        return timeText("yesterday") + moment + time;
    // Day distances 0 and 1 have returned by now, so the weekday name is used only from two days
    // on; other dates fall through to the dateFormate pattern.
    if (NSDateHelper::isDateInWeek(t))
        return stringOfWeekday(NSDateHelper::weekdayOfDay(t)) + moment + time;
    return DatePattern::format(instant(t), text("dateFormate")) + moment + time;
}

QString StringTime::stringOfCommentTime(qint64 t)
{
    const qint64 n = platform::Clock::now().toSecsSinceEpoch();
    if (NSDateHelper::isDate(t, n)) {
        const qint64 e = n - t;
        // Hours are tested first, then seconds, which leaves 60 to 3,599 for minutes: 3,599 / 60
        // gives 59 minutes, and 7,199 / 3,600 gives 1 hour.
        if (e >= 3600)
            return formatText(QStringLiteral("%d%@"), {e / 3600, timeText("before_hour")});
        if (e < 60)
            return formatText(QStringLiteral("%d%@"), {e, timeText("before_second")});
        return formatText(QStringLiteral("%d%@"), {e / 60, timeText("before_minute")});
    }
    const qint64 k = NSDateHelper::countOfDayFromNow(t);
    if (k == 1)
        return formatText(QStringLiteral("%@ %@"), {timeText("yesterday"), stringOfHourMinute(t)});
    return formatText(QStringLiteral("%d%@"), {k, timeText("before_day")});
}
