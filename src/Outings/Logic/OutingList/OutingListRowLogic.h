#pragma once

#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QRectF>
#include <QString>

#include <optional>

// What the outing list card and the hot card show of an outing, without widgets.
class OutingListRowLogic
{
public:
    enum class Badge { None, Green, Yellow, Red, Gray };
    static constexpr int kCoverSpec = 92;
    static constexpr int kAvatarSpec = 21;

    // "yyyy-MM-dd N天": the start's trip day and N, the trip days from the start's to the end's, both
    // included; trip days are UTC midnights, so both are read as UTC days.
    static QString dateAndDuration(const KRActivityBaseInfo &outing);
    static qint64 durationDays(const KRActivityBaseInfo &outing);
    // The list card's first line: the date and duration, then "N人已报名".
    static QString firstInfoLine(const KRActivityBaseInfo &outing);
    // The first place of the destination (the text before its first comma).
    static QString firstDestination(const QString &destination);

    // The badge text: the state's name, "已满员" for a full recruiting outing; nothing for an
    // unknown state.
    static std::optional<QString> stateText(const KRActivityBaseInfo &outing);
    static Badge badge(const KRActivityBaseInfo &outing);

    // Nothing for no fee; a fee whose leading whole number is 0 or less ("AA", "免费", "0") as
    // it stands, a positive amount as "¥%@/人".
    static std::optional<QString> feeText(const QString &fee);
    // The leading whole number of a text, as the server's fee texts are read; 0 for none.
    static qint64 leadingInteger(const QString &text);

    // The publisher's leader certification status; 0 without one.
    static int guideStatus(const KRActivityMemberBriefInfo *publisher);

    // The list card's frames for a screen width W, each in the card's coordinates but the card.
    struct Layout
    {
        QRectF card;      // in the row
        QRectF title;
        QRectF band;
        QRectF bandBar;   // in the band
        QRectF infoLine1; // in the band
        QRectF infoLine2; // in the band
        QRectF badge;
        QRectF name;
        QRectF avatar;
        double feeLeft = 0;
        double feeTop = 0;
        double feeHeight = 0;
        double rowHeight = 0;
    };
    static Layout layoutForScreenWidth(double width);
    // The fee tag for a text width: as wide as the text plus 16, ending at least 8 points
    // before the avatar.
    static QRectF feeTagFrame(const Layout &layout, double textWidth);
};
