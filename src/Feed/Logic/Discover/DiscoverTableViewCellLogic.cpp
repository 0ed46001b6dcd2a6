/*
 * Works out what a discover card shows and what its buttons do, from a screen width, an outing or
 * a FoundInfo item, and keeps no state between calls. The item's type or its payload picks the
 * branch: outings, tracks and malls each have their own counts, and an item that fits none gives
 * 0, false or an empty result. operateSuccess and markPraised write to the item they are given, so
 * the count methods must be read again afterwards to show the new numbers.
 */
#include "Feed/Logic/Discover/DiscoverTableViewCellLogic.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QRegularExpression>

namespace {

// The whole number a text starts with, as the fee was written on the phone: leading blanks,
// an optional sign and digits; anything else reads as 0.
qint64 discoverCellLeadingInteger(const QString &text)
{
    // Examples: "120元" gives 120, " -5" gives -5, and text with no leading digits gives 0. The
    // pattern is static so that it is compiled only once.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?\d+))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    // Digits past the range are still a positive number.
    return ok ? value : (match.captured(1).startsWith(u'-') ? -1 : 1);
}

} // namespace

// Every frame follows from the card width, which is the screen less 8 points on each side. A
// screen of 376 gives a card 360 wide with a cover 180 high, a card height of 315 and an action
// row starting at 276. The title ends 8 points before the type tag, because 56 + (W - 134) is W -
// 78 and the tag starts at W - 70.
DiscoverTableViewCellLogic::Layout DiscoverTableViewCellLogic::layoutForScreenWidth(double screenWidth)
{
    Layout l;
    const double W = screenWidth - 16;
    const double half = W / 2;
    l.cardWidth = W;
    l.titleLbW = W - 134;
    l.card = QRectF(8, 8, W, half + 135);
    l.head = QRectF(8, 8, 40, 40);
    l.typeTag = QRectF(W - 70, 0, 70, 40);
    l.title = QRectF(56, 8, l.titleLbW, 20);
    l.time = QRectF(56, 28, l.titleLbW, 20);
    l.cover = QRectF(0, 56, W, half);
    l.badge = QRectF(W - 70, 54, 55, 36);
    l.badgeLabel = QRectF(5, 0, 45, 30);
    // Measured from the top of the cover, not of the card: the cover is half high, so the band
    // ends at its lower edge.
    l.band = QRectF(0, half - kBandHeight, W, kBandHeight);
    // Has to be set before dates and members, whose widths derive from its x. They start at 22 and
    // are x - 30 wide, so both end 8 points before the tag.
    l.priceTag = QRectF(W - 65, 17, 45, kPriceTagHeight);
    l.bandMarker = QRectF(12, 12.5, 2, 30);
    l.dates = QRectF(22, 12.5, l.priceTag.x() - 30, 13);
    l.members = QRectF(22, 29.5, l.priceTag.x() - 30, 13);
    l.text = QRectF(8, half + 61, W - 16, 30);
    l.rule = QRectF(8, l.text.bottom() + 4, W - 16, 0.5);
    l.actionRow = QRectF(0, half + 96, W, 35);
    l.leftButton = QRectF(0, 0, half, 35);
    l.rightButton = QRectF(half, 0, half, 35);
    l.divider = QRectF(half, 12.5, 0.5, 10);
    return l;
}

DiscoverTableViewCellLogic::Badge DiscoverTableViewCellLogic::badgeForOuting(const KRActivityBaseInfo &outing)
{
    const qint8 state = outing.activityState;
    const std::optional<QString> name = KRActivityBaseInfo::nameWithActivityState(state);
    if (!name)
        return {};
    switch (state) {
    case KRActivityStateRecruiting:
        // With a limit of 10, nine joined members still show the state's name in green; the tenth
        // turns the badge to yellow and "full".
        if (outing.memberJoinedCount < outing.memberLimit)
            return {BadgeKind::Green, *name};
        return {BadgeKind::Yellow, KRLocalizedString(QStringLiteral("已满员"))};
    case KRActivityStateStarted:
        return {BadgeKind::Red, *name};
    case KRActivityStateFiling:
        return {BadgeKind::Yellow, *name};
    default:
        return {BadgeKind::Gray, *name};
    }
}

// An empty fee shows no tag at all. A fee that does not start with a positive number is shown as
// written, while "120" becomes "¥120/人" in the untranslated pattern. The original text is
// inserted, not the parsed number, so digits too long for 64 bits are kept in full.
std::optional<QString> DiscoverTableViewCellLogic::priceText(const QString &fee)
{
    if (fee.isEmpty())
        return std::nullopt;
    if (discoverCellLeadingInteger(fee) <= 0)
        return fee;
    return KRLocalizedString(QStringLiteral("¥%@/人")).replace(QStringLiteral("%@"), fee);
}

// The right and bottom edges stay at a fixed inset from the band, so a longer price makes the tag
// grow to the left.
QRectF DiscoverTableViewCellLogic::priceTagFrame(const QRectF &band, double textWidth)
{
    const double width = textWidth + kPriceTagPadding;
    return QRectF(band.width() - kPriceTagInset - width, band.height() - kPriceTagInset - kPriceTagHeight, width,
                  kPriceTagHeight);
}

QString DiscoverTableViewCellLogic::datesText(const KRActivityBaseInfo &outing)
{
    // The 1 added makes both the first and the last day count: a day index of 2 is shown as 3
    // days.
    const qint64 days = DateUtility::unitIndexSinceDate(outing.endTime, outing.startTime, DateUtility::DayUnit) + 1;
    QString text = KRLocalizedString(QStringLiteral("%@ %zd天"));
    text.replace(QStringLiteral("%@"), outing.startTime.isValid() ? DateUtility::timeDateFormatter(outing.startTime, 3)
                                                                   : QString());
    return text.replace(QStringLiteral("%zd"), QString::number(days));
}

QString DiscoverTableViewCellLogic::membersText(const KRActivityBaseInfo &outing)
{
    return QStringLiteral("%1/%2").arg(outing.memberJoinedCount).arg(outing.memberLimit);
}

QString DiscoverTableViewCellLogic::countText(qint64 count)
{
    return QString::number(count);
}

std::optional<qint64> DiscoverTableViewCellLogic::rightButtonOperate(qint64 type)
{
    switch (type) {
    case FoundTypeTrack: return OperateDownload;
    case FoundTypeOuting:
    case FoundTypeMall: return OperateComment;
    default: return std::nullopt;
    }
}

// At most one of the two ids is set. An outing whose source is not 0 names its publisher by
// string, one with source 0 by number, and a track gives its author's number. A missing payload,
// publisher or id leaves the target as constructed.
DiscoverTableViewCellLogic::HeadTarget DiscoverTableViewCellLogic::headTarget(const FoundInfo &item)
{
    HeadTarget target;
    if (item.type == FoundTypeOuting) {
        const auto outing = item.payload<FoundActivityInfo>();
        const auto publisher = outing && outing->activityBaseInfo ? outing->activityBaseInfo->createrInfo : nullptr;
        if (!publisher)
            return target;
        if (outing->activityBaseInfo->source != 0) {
            if (!publisher->uidString.isEmpty())
                target.userIdString = publisher->uidString;
        } else if (publisher->uid != 0) {
            target.userId = publisher->uid;
        }
    } else if (item.type == FoundTypeTrack) {
        const auto track = item.payload<FoundTrackInfo>();
        if (track && track->trackAuthorId != 0)
            target.userId = track->trackAuthorId;
    }
    return target;
}

// Counts a finished operation on the item in place. Whatever is not a praise counts as a comment
// on an outing and as a download on a track. Each call adds one more, without looking at
// isPraised, so call it once per success.
bool DiscoverTableViewCellLogic::operateSuccess(FoundInfo &item, qint64 type)
{
    if (item.type == FoundTypeOuting) {
        const auto outing = item.payload<FoundActivityInfo>();
        if (!outing)
            return false;
        if (type == OperatePraise) {
            outing->praiseNum += 1;
            item.isPraised = true;
        } else {
            outing->commentNum += 1;
        }
        return true;
    }
    if (item.type == FoundTypeTrack) {
        const auto track = item.payload<FoundTrackInfo>();
        if (!track)
            return false;
        if (type == OperatePraise) {
            track->praiseNum += 1;
            item.isPraised = true;
        } else {
            track->downloadNum += 1;
        }
        return true;
    }
    return false;
}

// Sets the flag without touching the count, and returns true only when the flag really changed.
bool DiscoverTableViewCellLogic::markPraised(FoundInfo &item)
{
    if (item.isPraised || !leftButtonPraises(item.type))
        return false;
    item.isPraised = true;
    return true;
}

// Goes by the payload the item holds, not by its type; a mall has no praise count here and gives
// 0.
qint64 DiscoverTableViewCellLogic::praiseNum(const FoundInfo &item)
{
    if (const auto outing = item.payload<FoundActivityInfo>())
        return outing->praiseNum;
    if (const auto track = item.payload<FoundTrackInfo>())
        return track->praiseNum;
    return 0;
}

// A mall is asked for first, because its left number is the browse count and praiseNum would give
// 0 for it.
qint64 DiscoverTableViewCellLogic::leftCount(const FoundInfo &item)
{
    if (const auto mall = item.payload<FoundMallInfo>())
        return mall->browseNum;
    return praiseNum(item);
}

qint64 DiscoverTableViewCellLogic::rightCount(const FoundInfo &item)
{
    if (const auto outing = item.payload<FoundActivityInfo>())
        return outing->commentNum;
    if (const auto track = item.payload<FoundTrackInfo>())
        return track->downloadNum;
    if (const auto mall = item.payload<FoundMallInfo>())
        return mall->commentNum;
    return 0;
}
