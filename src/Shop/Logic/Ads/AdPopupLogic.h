#pragma once

#include "Shop/Logic/Ads/PopInfo.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the pop-up advertisements, without views: which screen a class name is, which
// advertisement a screen shows, what a tap opens and which shown ids are kept.
namespace AdPopupLogic {

// Page types: the screen an advertisement belongs to.
enum PageType : qint8 {
    PageTypeAny = 0, // any of the five main screens
    PageTypeMap = 1,
    PageTypeOutings = 2,
    PageTypeDiscover = 3,
    PageTypeShop = 4,
    PageTypeMe = 5,
    PageTypeOther = 6, // no advertisement is sought
};

// Open types with a link form of their own; any other opens target_url. Type 3 has none: its
// detail link opens no screen, so it opens its target_url too.
enum OpenType : qint8 {
    OpenTypeTrackAlbum = 4,
    OpenTypeCloudPoint = 5,
    OpenTypeTeam = 6,
    OpenTypeOuting = 8,
};

// The shown ids kept under "AdPop": past 70, the 20 oldest go.
inline constexpr int kMaxShownIds = 70;
inline constexpr int kShownIdsDropped = 20;

PageType pageTypeForInterface(const QString &className);

bool isShowedPopInfo(const PopInfo &info, const QList<qint64> &shownIds);
// Not shown yet and within its validity at nowMs: start < now < end (both strict), or no end
// at all (then the start is not looked at).
bool isValidPopInfo(const PopInfo &info, const QList<qint64> &shownIds, qint64 nowMs);
// The first pending advertisement, in reply order, of the page (or of any page) that is valid.
std::optional<PopInfo> firstPopInfoForPage(const QList<PopInfo> &pending, const QList<qint64> &shownIds,
                                           qint8 pageType, qint64 nowMs);
// What a tap opens; empty when there is nothing.
QString targetLink(const PopInfo &info);

// The advertisements of a reply's "popInfos" that were not shown yet, in reply order.
QList<PopInfo> pendingFromReply(const QVariant &popInfos, const QList<qint64> &shownIds);
// The ids stored under "AdPop" (numbers, oldest first), trimmed as a launch keeps them.
QList<qint64> shownIdsFromDefaults(const QVariant &stored);
QVariantList shownIdsForDefaults(const QList<qint64> &ids);

} // namespace AdPopupLogic
