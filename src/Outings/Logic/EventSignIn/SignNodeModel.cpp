#include "Outings/Logic/EventSignIn/SignNodeModel.h"

#include "Base/Dates/DatePattern.h"
#include "Platform/Foundation/Localization.h"

#include <QDateTime>

QString SignNodeModel::rangkingString() const
{
    if (rangking == 0)
        return QStringLiteral("---");
    return KRLocalizedString(QStringLiteral("第%d名")).replace(QStringLiteral("%d"), QString::number(rangking));
}

QString SignNodeModel::timeString() const
{
    if (time == 0)
        return QStringLiteral("---");
    // 24-hour clock: a 12-hour time without its half of the day names two moments.
    return DatePattern::format(QDateTime::fromSecsSinceEpoch(time, Qt::UTC), QStringLiteral("HH:mm:ss"));
}
