/*
 * Decides which advertising popup a page may show and where a tap on it leads. A server reply is
 * first reduced to the entries not yet shown, then searched for the current page and time, and the
 * ids already shown travel to and from the stored settings as a plain list. The functions keep no
 * state: the caller holds the pending and shown lists and passes in the clock.
 */
#include "Shop/Logic/Ads/AdPopupLogic.h"

#include "Base/Extensions/VariantMapUtility.h"

namespace AdPopupLogic {

PageType pageTypeForInterface(const QString &className)
{
    struct Page
    {
        const char *className;
        PageType type;
    };
    static const Page kPages[] = {
        {"TrackMainViewController", PageTypeMap},        {"ActivityMainViewController", PageTypeOutings},
        {"NewDiscoverViewController", PageTypeDiscover}, {"QXEquipmentViewController", PageTypeShop},
        {"MeViewController", PageTypeMe},
    };
    for (const Page &page : kPages) {
        if (className == QLatin1String(page.className))
            return page.type;
    }
    return PageTypeOther;
}

bool isShowedPopInfo(const PopInfo &info, const QList<qint64> &shownIds)
{
    return shownIds.contains(info.Id);
}

bool isValidPopInfo(const PopInfo &info, const QList<qint64> &shownIds, qint64 nowMs)
{
    if (isShowedPopInfo(info, shownIds))
        return false;
    // An end_time of 0 means no time window, so start_time is not looked at either.
    if (info.end_time == 0)
        return true;
    // Both bounds are exclusive and in milliseconds: with 1000 and 2000, times 1001 to 1999 pass.
    return info.start_time < nowMs && nowMs < info.end_time;
}

std::optional<PopInfo> firstPopInfoForPage(const QList<PopInfo> &pending, const QList<qint64> &shownIds,
                                           qint8 pageType, qint64 nowMs)
{
    // List order decides between several matches. Nothing is marked as shown here, so the same
    // entry comes back until the caller adds its id to shownIds.
    for (const PopInfo &info : pending) {
        if ((info.page_type == pageType || info.page_type == PageTypeAny) && isValidPopInfo(info, shownIds, nowMs))
            return info;
    }
    return std::nullopt;
}

QString targetLink(const PopInfo &info)
{
    switch (info.open_type) {
    case OpenTypeOuting:
        return QStringLiteral("Trevanos.openDetail://type=8&id=%1&source=%2").arg(info.target_id).arg(int(info.source));
    case OpenTypeTrackAlbum:
    case OpenTypeCloudPoint:
    case OpenTypeTeam:
        return QStringLiteral("Trevanos.openDetail://type=%1&id=%2").arg(int(info.open_type)).arg(info.target_id);
    default:
        return info.target_url.trimmed();
    }
}

QList<PopInfo> pendingFromReply(const QVariant &popInfos, const QList<qint64> &shownIds)
{
    QList<PopInfo> pending;
    for (const PopInfo &info : PopInfo::createWithData(popInfos)) {
        // Time windows are not checked yet, since an entry may start later; firstPopInfoForPage
        // checks them at the moment of showing.
        if (!isShowedPopInfo(info, shownIds))
            pending.append(info);
    }
    return pending;
}

QList<qint64> shownIdsFromDefaults(const QVariant &stored)
{
    QList<qint64> ids;
    if (stored.typeId() != QMetaType::QVariantList)
        return ids;
    for (const QVariant &id : stored.toList())
        ids.append(variantLongLongValue(id));
    // Trims from the front, which holds the oldest ids as long as new ones are appended. Only
    // reading trims; shownIdsForDefaults writes the list whole.
    if (ids.size() > kMaxShownIds)
        ids.remove(0, kShownIdsDropped);
    return ids;
}

QVariantList shownIdsForDefaults(const QList<qint64> &ids)
{
    QVariantList list;
    list.reserve(ids.size());
    for (qint64 id : ids)
        list.append(id);
    return list;
}

} // namespace AdPopupLogic
