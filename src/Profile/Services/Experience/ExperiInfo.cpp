#include "Profile/Services/Experience/ExperiInfo.h"

QVariantMap ExperiInfo::getDictionaryWithSelf() const
{
    // Milliseconds, the fraction cut off toward zero (a record before 1970 included).
    const qint64 msecs = time.isValid() ? time.toMSecsSinceEpoch() : 0;
    return {{QStringLiteral("type"), type},
            {QStringLiteral("time"), msecs},
            {QStringLiteral("value"), value},
            {QStringLiteral("subType"), subType},
            {QStringLiteral("targetId"), targetId}};
}

qint64 ExperiInfo::subTypeOfExpreienceWithUMSocialPlatformType(qint64 platformType)
{
    switch (platformType) {
    case 0: // Sina Weibo
        return 4;
    case 1: // WeChat chat
        return 1;
    case 2: // WeChat moments
        return 0;
    case 4: // QQ
        return 3;
    case 5: // QQ zone
        return 2;
    default:
        return -1;
    }
}
