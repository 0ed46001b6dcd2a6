/*
 * Formats distances, calories, steps, times and places for display, and derives active time, speed
 * and walking distance from raw values. The class keeps no state, so the functions can be called
 * in any order; activeSeconds() yields the time that speedKmPerHour() takes as its divisor.
 */
#include "Sport/Logic/Figures/SportFigures.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Helpers/TextFormat.h"
#include "Platform/Foundation/Localization.h"

#include <QGeoCoordinate>

#include <cmath>

QString SportFigures::kilometreFigure(double metres)
{
    if (!std::isfinite(metres) || metres < 0)
        metres = 0;
    // The form is chosen before rounding, so 996 m still takes this branch and reads "1.00". NaN,
    // infinity and negatives arrive here as 0 and read "0.00".
    if (metres < 1000)
        return formatText(QStringLiteral("%.2f"), {metres / 1000});
    QString text = Helper::formatSportData(metres, 0);
    if (text.endsWith(u'k'))
        text.chop(1);
    return text;
}

QString SportFigures::calorieFigure(double kcal)
{
    if (!std::isfinite(kcal) || kcal < 0)
        kcal = 0;
    // Exactly 100,000 joins the larger rule, so every value has one form.
    if (kcal >= 100000)
        return QString::number(qint64(kcal / 10000)) + u'w';
    return QString::number(qint64(kcal));
}

QString SportFigures::stepFigure(quint64 steps)
{
    if (steps < 100000)
        return QString::number(steps) + KRLocalizedString(QStringLiteral("步"));
    // 123,456 steps read as 12.3 ten-thousands; 1,234,567 go to the last line, where integer
    // division cuts them to 123.
    if (steps <= 999999)
        return formatText(QStringLiteral("%.1f"), {double(steps) / 10000}) + KRLocalizedString(QStringLiteral("万步"));
    return QString::number(steps / 10000) + KRLocalizedString(QStringLiteral("万步"));
}

QString SportFigures::timeStringFormTimestamp(double seconds)
{
    const qint64 n = std::isfinite(seconds) ? qint64(seconds) : 0;
    // 3725 s gives 1 hour, 62 - 60 = 2 minutes and 5 seconds: "01:02:05".
    return formatText(QStringLiteral("%02ld:%02ld:%02ld"), {n / 3600, n / 60 - 60 * (n / 3600), n % 60});
}

QString SportFigures::timeSpan(const QDateTime &start, const QDateTime &end)
{
    QString text = formatText(QStringLiteral("%@--%@"),
                              {DateUtility::timeDateFormatter(start, 15), DateUtility::timeDateFormatter(end, 15)});
    // Calendar dates are compared, not elapsed hours, so 23:50 to 00:10 already counts as one day.
    const qint64 days = DateUtility::datePart(start).daysTo(DateUtility::datePart(end));
    if (days == 1)
        text += KRLocalizedString(QStringLiteral("(次日)"));
    else if (days >= 2)
        text += formatText(QStringLiteral("(%@)"), {DateUtility::timeDateFormatter(end, 23)});
    return text;
}

namespace {

QString underLength(const QString &text, int length)
{
    return text.size() > length ? text.left(length - 2) + QStringLiteral("...") : text;
}

} // namespace

QString SportFigures::positionText(const KorvaTrackInfo &record)
{
    const QString start = record.startPosName(), end = record.endPosName();
    const auto from = record.startPos(), to = record.endPos();
    // Nearness needs both positions but only the name of the start, so a loop whose end has no
    // name still gets a text. The arrow form below needs both names and no positions.
    if (from && to && !start.isEmpty() && from->coordinate().distanceTo(to->coordinate()) < 500)
        return formatText(KRLocalizedString(QStringLiteral("%@附近")), {start});
    if (!start.isEmpty() && !end.isEmpty())
        return formatText(QStringLiteral("%@->%@"), {underLength(start, 20), underLength(end, 20)});
    return KRLocalizedString(QStringLiteral("未知"));
}

double SportFigures::activeSeconds(const KorvaTrackInfo &record)
{
    return std::max(0.0, record.totalTime() - record.pausedTime());
}

double SportFigures::speedKmPerHour(double metres, double activeSeconds)
{
    // The negated comparison also catches NaN, which a plain "< 1" would let through.
    if (!(activeSeconds >= 1) || !std::isfinite(metres))
        return 0;
    // 3.6 turns m/s into km/h: 1000 m in 360 s is about 2.78 m/s, or 10 km/h.
    return float(metres) / float(activeSeconds) * 3.6;
}

double SportFigures::walkingMileage(quint64 steps, int heightCm)
{
    const double height = heightCm > 0 ? heightCm / 100.0 : 1.7;
    // At 175 cm the stride is 0.7 m, so 10,000 steps make 7000 m.
    return 0.4 * height * double(steps);
}
