/*
 * Turns an outing record into the texts, badge and frames a list card draws, with no widget and no
 * state of its own, so each result depends on the arguments alone. The text functions build on
 * each other: durationDays feeds dateAndDuration, which feeds firstInfoLine, and leadingInteger
 * decides how feeText words a fee. stateText and badge read the same state and member counts and
 * have to be changed together. For geometry, layoutForScreenWidth comes first and its result goes
 * to feeTagFrame once the fee text has been measured.
 */
#include "Outings/Logic/OutingList/OutingListRowLogic.h"

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"

#include <QRegularExpression>

// Trip days travel as UTC midnights of the days picked (see OutingTripDays), so they are read
// as UTC days: in the phone's zone a day west of UTC would show as the day before.
qint64 OutingListRowLogic::durationDays(const KRActivityBaseInfo &outing)
{
    // A missing date counts as a one-day outing, so the card still shows a duration.
    if (!outing.startTime.isValid() || !outing.endTime.isValid())
        return 1;
    // daysTo leaves out the first day, hence the 1: May 1 to May 3 gives 2 + 1 = 3, and a start
    // and end on the same day give 1.
    return outing.startTime.toUTC().date().daysTo(outing.endTime.toUTC().date()) + 1;
}

QString OutingListRowLogic::dateAndDuration(const KRActivityBaseInfo &outing)
{
    const QString day = outing.startTime.isValid() ? outing.startTime.toUTC().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return KRLocalizedString(QStringLiteral("%@ %zd天"))
        .replace(QStringLiteral("%@"), day)
        .replace(QStringLiteral("%zd"), QString::number(durationDays(outing)));
}

QString OutingListRowLogic::firstInfoLine(const KRActivityBaseInfo &outing)
{
    // dateAndDuration has already filled its own placeholders, so the %zd here is the sign-up
    // count alone.
    return KRLocalizedString(QStringLiteral("%@  %zd人已报名"))
        .replace(QStringLiteral("%zd"), QString::number(outing.signUpNum))
        .replace(QStringLiteral("%@"), dateAndDuration(outing));
}

QString OutingListRowLogic::firstDestination(const QString &destination)
{
    const qsizetype comma = destination.indexOf(u',');
    return comma < 0 ? destination : destination.left(comma);
}

std::optional<QString> OutingListRowLogic::stateText(const KRActivityBaseInfo &outing)
{
    // A full outing keeps the recruiting state, so the counts decide the text. This test is the
    // exact opposite of the one in badge, which keeps "已满员" and the yellow badge together.
    if (outing.activityState == KRActivityStateRecruiting && outing.memberJoinedCount >= outing.memberLimit)
        return KRLocalizedString(QStringLiteral("已满员"));
    const std::optional<QString> name = KRActivityBaseInfo::nameWithActivityState(outing.activityState);
    if (!name)
        return std::nullopt;
    return KRLocalizedString(*name);
}

OutingListRowLogic::Badge OutingListRowLogic::badge(const KRActivityBaseInfo &outing)
{
    switch (outing.activityState) {
    case KRActivityStateRecruiting:
        return outing.memberJoinedCount < outing.memberLimit ? Badge::Green : Badge::Yellow;
    case KRActivityStateStarted:
        return Badge::Red;
    case KRActivityStateFiling:
        return Badge::Yellow;
    case KRActivityStateSignUpStopped:
    case KRActivityStateEnded:
    case KRActivityStateCancelled:
    case KRActivityStateClosed:
        return Badge::Gray;
    default:
        return Badge::None;
    }
}

qint64 OutingListRowLogic::leadingInteger(const QString &text)
{
    // At most 18 digits are captured because any such number fits in a qint64, so toLongLong
    // cannot overflow. "200元" gives 200, " -5" gives -5 and "AA" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d{1,18})"));
    const auto match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

std::optional<QString> OutingListRowLogic::feeText(const QString &fee)
{
    if (fee.isEmpty())
        return std::nullopt;
    if (leadingInteger(fee) <= 0)
        return fee;
    // The fee text itself is inserted, not the parsed number: "200" becomes "¥200/人".
    return KRLocalizedString(QStringLiteral("¥%@/人")).replace(QStringLiteral("%@"), fee);
}

int OutingListRowLogic::guideStatus(const KRActivityMemberBriefInfo *publisher)
{
    // Each link of the chain may be absent, and a missing "status" also reads as 0.
    if (!publisher || !publisher->userSettingInfo || !publisher->userSettingInfo->guideAuthentication)
        return 0;
    return publisher->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
}

OutingListRowLogic::Layout OutingListRowLogic::layoutForScreenWidth(double width)
{
    Layout l;
    const double cardWidth = width - 16;
    // The height comes from the full screen width, not the card's. A width of 320 gives a card of
    // 304 by 180 and a row of 196, which leaves 8 points above and below.
    const double cardHeight = width * 9 / 16;
    l.card = QRectF(8, 8, cardWidth, cardHeight);
    l.rowHeight = cardHeight + 16;
    l.title = QRectF(12, 3, cardWidth - 12 - 81, 55);
    l.band = QRectF(0, l.title.bottom(), cardWidth, 34);
    l.bandBar = QRectF(14, 4, 3, 26);
    l.infoLine1 = QRectF(24, 0, cardWidth - 24 - 12, 17);
    l.infoLine2 = QRectF(24, 17, cardWidth - 24 - 12, 17);
    // The badge is placed from the screen's right edge, over the card's top.
    l.badge = QRectF(width - 25 - 56 - l.card.left(), 8 - l.card.top(), 56, 26);
    l.name = QRectF(cardWidth - 8 - 70, cardHeight - 8 - 30, 70, 30);
    // The avatar hangs on the name's frame, so name has to be set first. At width 320 the name
    // starts at 226 and the avatar at 226 - 4 - 30 = 192.
    l.avatar = QRectF(l.name.left() - 4 - 30, l.name.top(), 30, 30);
    l.feeHeight = 18;
    l.feeLeft = 15;
    l.feeTop = cardHeight - 15 - l.feeHeight;
    return l;
}

QRectF OutingListRowLogic::feeTagFrame(const Layout &layout, double textWidth)
{
    double w = textWidth + 16;
    // At width 320 the avatar starts at 192, so the tag may be 192 - 8 - 15 = 169 wide. A text of
    // 160 asks for 176 and is cut to 169; the max keeps a very narrow card from giving a negative
    // width.
    if (layout.feeLeft + w + 8 > layout.avatar.left())
        w = std::max(0.0, layout.avatar.left() - 8 - layout.feeLeft);
    return QRectF(layout.feeLeft, layout.feeTop, w, layout.feeHeight);
}
