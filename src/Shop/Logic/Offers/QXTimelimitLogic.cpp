#include "Shop/Logic/Offers/QXTimelimitLogic.h"

#include "Base/Text/ValueFormatting.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>
#include <limits>

qint64 QXTimelimitLogic::secondsLeft(const QDateTime &expireDate, const QDateTime &now)
{
    if (!expireDate.isValid() || !now.isValid())
        return 0;
    // Milliseconds divided as integers truncate toward zero either side of the end.
    return now.msecsTo(expireDate) / 1000;
}

QString QXTimelimitLogic::countdownText(qint64 seconds)
{
    // The formatter counts in int; centuries of offer are not worth a wider one.
    const qint64 shown = std::clamp<qint64>(seconds, 0, std::numeric_limits<int>::max());
    return StringUtility::formatedStringFromTimeInterval(double(shown));
}

bool QXTimelimitLogic::isEnded(const QDateTime &expireDate, const QDateTime &now)
{
    if (!expireDate.isValid() || !now.isValid())
        return true;
    return now >= expireDate;
}

QString QXTimelimitLogic::endedMessage()
{
    return KRLocalizedString(QStringLiteral("活动已结束"));
}

QString QXTimelimitLogic::endedMark()
{
    return KRLocalizedString(QStringLiteral("已结束"));
}
