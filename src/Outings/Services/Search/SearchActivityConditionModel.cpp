/*
 * Builds the parameters of an outing search and the time ranges its time filter offers.
 * SearchActivityTimeOption turns an option's position in the title list into a start and an end.
 * Its pair uses the same unit as startTime and endTime in the condition model, and the same 0 for
 * an open end, so dict() leaves an open end out.
 */
#include "Outings/Services/Search/SearchActivityConditionModel.h"

#include "Platform/Foundation/Localization.h"

QVariantMap SearchActivityConditionModel::dict() const
{
    QVariantMap parameters;
    if (activityId != 0)
        parameters.insert(QStringLiteral("outingId"), activityId);
    if (keyword)
        parameters.insert(QStringLiteral("keyword"), *keyword);
    if (address)
        parameters.insert(QStringLiteral("address"), *address);
    if (startTime != 0)
        parameters.insert(QStringLiteral("startTime"), startTime);
    if (endTime != 0)
        parameters.insert(QStringLiteral("endTime"), endTime);
    if (type != 0)
        parameters.insert(QStringLiteral("type"), type);
    if (isFriendJoin)
        parameters.insert(QStringLiteral("isFriendJoin"), true);
    if (isExpired)
        parameters.insert(QStringLiteral("isExpired"), true);
    if (costType != 0)
        parameters.insert(QStringLiteral("costType"), int(costType));
    return parameters;
}

QStringList SearchActivityTimeOption::searchActivityTimeOptions()
{
    // The order must follow the Index enum, because a title's position is the index that
    // timeRangeWithOptionIndex takes: the fourth title, at position 3, is NextMonth.
    return {KRLocalizedString(QStringLiteral("全部")),   KRLocalizedString(QStringLiteral("本周")),
            KRLocalizedString(QStringLiteral("下周")),   KRLocalizedString(QStringLiteral("下个月")),
            KRLocalizedString(QStringLiteral("半年后")), KRLocalizedString(QStringLiteral("已过期")),
            KRLocalizedString(QStringLiteral("自定义时间"))};
}

std::pair<qint64, qint64> SearchActivityTimeOption::timeRangeWithOptionIndex(uint index)
{
    return timeRangeWithOptionIndex(index, QDateTime::currentDateTime());
}

std::pair<qint64, qint64> SearchActivityTimeOption::timeRangeWithOptionIndex(uint index, const QDateTime &now)
{
    const QTimeZone zone = now.timeZone();
    const QDate today = now.date();
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    // 00:00 of a calendar day; where a zone skips midnight, the day's first moment.
    const auto startOf = [&zone](const QDate &day) { return day.startOfDay(zone).toSecsSinceEpoch(); };
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday adds 5 days, a Sunday 1 and
    // a Monday 7.
    const QDate nextMonday = today.addDays(8 - today.dayOfWeek());
    // Starting from the first matters, since addMonths clamps to a short month: 31 January plus
    // one month would give the last day of February.
    const QDate firstOfNextMonth = QDate(today.year(), today.month(), 1).addMonths(1);

    qint64 start = 0;
    qint64 end = 0;
    switch (index) {
    case ThisWeek:
        // Starts now and not on this week's Monday, and ends where NextWeek starts, so the two
        // ranges meet without a gap.
        start = nowSeconds;
        end = startOf(nextMonday);
        break;
    case NextWeek:
        start = startOf(nextMonday);
        end = startOf(nextMonday.addDays(7));
        break;
    case NextMonth:
        // 31 days from the first whatever the month's length, so a short month runs into the next.
        start = startOf(firstOfNextMonth);
        end = startOf(firstOfNextMonth.addDays(31));
        break;
    case HalfYearOn:
        // Both go out, the end (now) before the start: the server reads the pair as it will.
        start = nowSeconds + kHalfYearSeconds;
        end = nowSeconds;
        break;
    case Expired:
        end = nowSeconds;
        break;
    // All, Custom and an index outside the enum end here with both ends open.
    default:
        break;
    }
    return {start * 1000, end * 1000};
}
