#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// One award of a level or a medal as the server describes it.
class AwardOfLevelArchivement
{
public:
    enum Type : qint64 { Coupon = 1, Lottery = 3, Change = 4 };

    qint64 type = 0;
    qint64 picID = 0;
    QString urlString;
    qint64 num = 0;
    double money = 0;
    qint64 exp = 0;

    // "type", "picId", "url", "num", "amount" (single precision), "exp"; absent keys give 0 or
    // no text.
    static std::shared_ptr<AwardOfLevelArchivement> initWithDictionary(const QVariantMap &dictionary);

    // What the awards strip writes under an award: "%.0f元优惠券" or "%.0f元零钱".
    QString title() const;
    // "x%ld" for two or more, else nothing.
    QString countText() const;
};

using AwardPtr = std::shared_ptr<AwardOfLevelArchivement>;

// A reply's "awards" split as the screens use them: coupons and change for the strip, lottery
// chances for the question; any other kind is dropped.
struct AwardSplit
{
    QList<AwardPtr> shown;
    QList<AwardPtr> lottery;

    static AwardSplit fromList(const QVariant &awards);
    static AwardSplit fromAwards(const QList<AwardPtr> &awards);
    // Sum of the lottery chances; the page of the last lottery award goes with it.
    qint64 lotteryChances() const;
    QString lotteryUrl() const;
};
