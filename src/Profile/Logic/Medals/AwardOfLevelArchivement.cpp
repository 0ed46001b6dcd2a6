#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

#include "Platform/Foundation/Localization.h"

AwardPtr AwardOfLevelArchivement::initWithDictionary(const QVariantMap &dictionary)
{
    auto award = std::make_shared<AwardOfLevelArchivement>();
    award->type = dictionary.value(QStringLiteral("type")).toInt();
    award->picID = dictionary.value(QStringLiteral("picId")).toLongLong();
    award->urlString = dictionary.value(QStringLiteral("url")).toString();
    award->num = dictionary.value(QStringLiteral("num")).toInt();
    award->money = double(dictionary.value(QStringLiteral("amount")).toFloat());
    award->exp = dictionary.value(QStringLiteral("exp")).toInt();
    return award;
}

QString AwardOfLevelArchivement::title() const
{
    const QString format = type == Coupon ? KRLocalizedString(QStringLiteral("%.0f元优惠券"))
                                          : KRLocalizedString(QStringLiteral("%.0f元零钱"));
    return QString(format).replace(QLatin1String("%.0f"), QString::number(money, 'f', 0));
}

QString AwardOfLevelArchivement::countText() const
{
    return num >= 2 ? QStringLiteral("x%1").arg(num) : QString();
}

AwardSplit AwardSplit::fromList(const QVariant &awards)
{
    QList<AwardPtr> parsed;
    for (const QVariant &entry : awards.toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            parsed.append(AwardOfLevelArchivement::initWithDictionary(entry.toMap()));
    return fromAwards(parsed);
}

AwardSplit AwardSplit::fromAwards(const QList<AwardPtr> &awards)
{
    AwardSplit split;
    for (const AwardPtr &award : awards) {
        if (!award)
            continue;
        if (award->type == AwardOfLevelArchivement::Coupon || award->type == AwardOfLevelArchivement::Change)
            split.shown.append(award);
        else if (award->type == AwardOfLevelArchivement::Lottery)
            split.lottery.append(award);
    }
    return split;
}

qint64 AwardSplit::lotteryChances() const
{
    qint64 sum = 0;
    for (const AwardPtr &award : lottery)
        sum += award->num;
    return sum;
}

QString AwardSplit::lotteryUrl() const
{
    return lottery.isEmpty() ? QString() : lottery.last()->urlString;
}
