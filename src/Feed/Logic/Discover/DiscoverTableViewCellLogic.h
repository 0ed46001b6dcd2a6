#pragma once

#include "Feed/Services/Model/FoundInfo.h"

#include <QRectF>
#include <QString>

#include <optional>

class KRActivityBaseInfo;

// The decisions of the discover card of an outing, a cloud track or a shop item, apart from
// its widgets: the card's frames for a screen width, what each kind shows, where a tap goes and
// how the host's answers change the item.
class DiscoverTableViewCellLogic
{
public:
    // What the cell reports to its host and the host answers with.
    enum OperateType : qint64 { OperatePraise = 1, OperateComment = 2, OperateDownload = 3 };

    // The plate behind an outing's state.
    enum class BadgeKind { None, Green, Yellow, Red, Gray };
    struct Badge
    {
        BadgeKind kind = BadgeKind::None;
        QString text; // empty with no plate
    };

    // Every frame of the card at one screen width, in points. The card is in the row, the
    // band in the cover, the price tag and the band's lines in the band, the buttons and the
    // divider in the action row; everything else in the card.
    struct Layout
    {
        double cardWidth = 0; // W = S - 16
        double titleLbW = 0;
        QRectF card, head, typeTag, title, time, cover, badge, badgeLabel;
        QRectF band, priceTag, bandMarker, dates, members;
        QRectF text, rule, actionRow, leftButton, rightButton, divider;
    };

    static constexpr int kCoverSpec = 92;
    static constexpr double kBandHeight = 55;
    static constexpr double kPriceTagHeight = 18;
    static constexpr double kPriceTagPadding = 16;
    static constexpr double kPriceTagInset = 20; // from the band's right and bottom edges

    static Layout layoutForScreenWidth(double screenWidth);
    // The row the discover page gives these cards: the card and its top margin.
    static double rowHeight(double screenWidth) { return screenWidth / 2 + 135; }

    // What the outing's state plate shows: a full recruiting outing reads "已满员" on yellow.
    static Badge badgeForOuting(const KRActivityBaseInfo &outing);
    // Nothing for an empty fee (the tag hides); the fee itself when it does not start with a
    // positive whole number (a note on the cost); "¥<fee>/人" otherwise.
    static std::optional<QString> priceText(const QString &fee);
    // The tag sized to its text, kept at the band's right and bottom insets.
    static QRectF priceTagFrame(const QRectF &band, double textWidth);
    // "<start date> <n>天", n counting calendar days of local time, both ends included.
    static QString datesText(const KRActivityBaseInfo &outing);
    static QString membersText(const KRActivityBaseInfo &outing);
    static QString countText(qint64 count);

    static bool leftButtonPraises(qint64 type) { return type == FoundTypeOuting || type == FoundTypeTrack; }
    // The report of a tap on the right button: a track's download, a comment otherwise; none
    // for a kind the cell does not draw.
    static std::optional<qint64> rightButtonOperate(qint64 type);

    // Whom a tap on the head shows: a partner outing's publisher by text id, this system's
    // publisher or the track's author by number; nobody for a shop item or a missing id.
    struct HeadTarget
    {
        std::optional<qint64> userId;
        std::optional<QString> userIdString;
    };
    static HeadTarget headTarget(const FoundInfo &item);

    // The host's answers; each returns whether the item changed. A praise adds one even to an
    // item praised already; other types count a comment of an outing or a download of a
    // track. Shop items never change.
    static bool operateSuccess(FoundInfo &item, qint64 type);
    static bool markPraised(FoundInfo &item);
    static qint64 praiseNum(const FoundInfo &item);
    // The right button's count: an outing's or shop item's comments, a track's downloads.
    static qint64 rightCount(const FoundInfo &item);
    // The left button's count: praises, or a shop item's views.
    static qint64 leftCount(const FoundInfo &item);
};
