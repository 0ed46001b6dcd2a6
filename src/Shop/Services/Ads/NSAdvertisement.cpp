/*
 * Turns a splash reply into an advertisement record and decides from its end time and its picture
 * whether it may be shown.
 */
#include "Shop/Services/Ads/NSAdvertisement.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Extensions/VariantMapUtility.h"

NSAdvertisement NSAdvertisement::fromSplashReply(const QVariantMap &reply, qint64 now)
{
    // A missing "extInfo", or one that is no map, becomes an empty map, so the later lookups
    // simply find nothing.
    const QVariantMap extInfo = reply.value(QStringLiteral("extInfo")).toMap();
    NSAdvertisement ad;
    ad.imgId = longLongValueForKey(reply, QStringLiteral("imgId"));
    ad.imgURL = stringForKey(reply, QStringLiteral("imgURL"));
    if (ad.imgURL.isEmpty())
        ad.imgURL = stringForKey(extInfo, QStringLiteral("ios_content"));
    ad.time = now;
    // Grants one showing: countAfterShowing() takes 1 to 0 and then stays there.
    ad.broadcastCount = 1;
    ad.startTime = DateUtility::iosTime(longLongValueForKey(extInfo, QStringLiteral("start_time")));
    ad.endTime = DateUtility::iosTime(longLongValueForKey(extInfo, QStringLiteral("end_time")));
    return ad;
}

bool NSAdvertisement::isDueAt(qint64 now, bool pictureCached) const
{
    // The start is not looked at: an advertisement is fetched ahead for the next launch.
    return (endTime == 0 || endTime > now) && pictureCached;
}
