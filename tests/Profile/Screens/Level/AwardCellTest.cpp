/*
 * Drives an award cell with coupon, change and lottery awards and reads its labels back: which are
 * visible, what they say and where they sit. The table gives a new cell to every row, so nothing
 * carries over between rows, while the cell at the end takes two awards in turn to show what the
 * second one leaves in place.
 */
#include "support/PendariTest.h"

#include "Profile/Screens/Level/AwardCell.h"

#include <QLabel>

namespace {

AwardPtr awardOf(qint64 type, qint64 num, double money)
{
    auto award = std::make_shared<AwardOfLevelArchivement>();
    award->type = type;
    award->num = num;
    award->money = money;
    return award;
}

} // namespace

using AwardCellTest = PendariTest;

TEST_F(AwardCellTest, CouponsAndChangeAreDrawnByKind)
{
    struct Case
    {
        AwardPtr award;
        bool coupon;
        QString face;
        QString badge; // empty: hidden
        QString money;
        const char *why;
    };
    const Case cases[] = {
        {awardOf(4, 1, 5), false, QString(), QString(), QString::fromUtf8("5元零钱"), "one change: no badge"},
        {awardOf(4, 3, 5), false, QString(), QStringLiteral("x3"), QString::fromUtf8("5元零钱"), "three: the badge"},
        {awardOf(1, 2, 20.6), true, QStringLiteral(" 21"), QStringLiteral("x2"), QString::fromUtf8("21元优惠券"),
         "a coupon's value is rounded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        AwardCell cell;
        // About 57.70, so the cell itself becomes 58 by 58 while the expected rectangles start
        // from the unrounded side: the badge's left edge is 42.70, which rounds to 43.
        const double side = 2135.0 / 37.0;
        cell.resize(QSizeF(side, side).toSize());
        cell.setAward(c.award);
        EXPECT_EQ(cell.award(), c.award);
        // The cell is never shown, so isVisible() would be false for both labels; isVisibleTo()
        // asks only about the label's own state.
        EXPECT_EQ(cell.couponLabel()->isVisibleTo(&cell), c.coupon);
        EXPECT_EQ(cell.couponLabel()->text(), c.face);
        EXPECT_EQ(cell.badgeLabel()->isVisibleTo(&cell), !c.badge.isEmpty());
        if (!c.badge.isEmpty()) {
            EXPECT_EQ(cell.badgeLabel()->text(), c.badge);
        }
        EXPECT_EQ(cell.moneyLabel()->text(), c.money);
        // The badge in the top right corner, the value along the bottom.
        EXPECT_EQ(cell.badgeLabel()->geometry(), QRectF(side - 15, 0, 15, 15).toRect());
        EXPECT_EQ(cell.moneyLabel()->geometry(), QRectF(0, side - 15, side, 15).toRect());
    }

    // A lottery chance leaves the item as the coupon left it.
    AwardCell cell;
    cell.resize(58, 58);
    cell.setAward(awardOf(1, 3, 10));
    cell.setAward(awardOf(3, 1, 0));
    EXPECT_EQ(cell.moneyLabel()->text(), QString::fromUtf8("10元优惠券"));
    EXPECT_EQ(cell.badgeLabel()->text(), QStringLiteral("x3"));
}
