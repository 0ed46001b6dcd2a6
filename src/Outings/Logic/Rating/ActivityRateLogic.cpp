/*
 * Holds the stateless rules behind an outing's rating form. Before rating, the server's
 * impressions are merged with the built-in tags and a touched fraction becomes a star level with
 * its verdict. On submission the selected texts become impression records, and the reply code is
 * sorted into an outcome with a text to show. The built-in tag list serves both ends, so changing
 * a tag alters what is offered and how a selected text is typed.
 */
#include "Outings/Logic/Rating/ActivityRateLogic.h"

#include "Platform/Foundation/Localization.h"

#include <cmath>

const QStringList &ActivityRateLogic::defaultTags()
{
    static const QStringList tags{QStringLiteral("体能好"),   QStringLiteral("技术流"),   QStringLiteral("安全卫士"),
                                  QStringLiteral("热情风趣"), QStringLiteral("有条不紊"), QStringLiteral("任劳任怨"),
                                  QStringLiteral("FB先锋"),   QStringLiteral("低调随和")};
    return tags;
}

// Null entries are skipped without using up the limit, so twelve entries with one null still give
// ten. With ten server impressions that match no default tag, the result has 18 entries.
QList<KRImpressionPtr> ActivityRateLogic::offeredImpressions(const std::optional<QList<KRImpressionPtr>> &fromServer)
{
    QList<KRImpressionPtr> offered;
    for (const KRImpressionPtr &impression : fromServer.value_or(QList<KRImpressionPtr>())) {
        if (offered.size() >= kMaxServerImpressions)
            break;
        if (impression)
            offered.append(impression);
    }
    // Fixed before the defaults are appended, so each tag is compared with the server's entries
    // only.
    const qsizetype fromServerCount = offered.size();
    for (const QString &tag : defaultTags()) {
        bool named = false;
        for (qsizetype i = 0; i < fromServerCount && !named; ++i)
            named = offered.at(i)->content == tag;
        if (named)
            continue;
        auto impression = std::make_shared<KRImpression>();
        impression->content = tag;
        impression->type = 0;
        impression->num = 0;
        offered.append(impression);
    }
    return offered;
}

QString ActivityRateLogic::tagTitle(const KRImpression &impression)
{
    if (impression.num == 0)
        return impression.content;
    return QStringLiteral("%1 %2").arg(impression.content).arg(impression.num);
}

int ActivityRateLogic::levelOfFraction(double fraction)
{
    // A little slack so that 3/5 × 5 is 3, not 2.9999.
    return int(std::floor(fraction * 5 + 1e-9));
}

// Levels outside 1 to 5 still get a text: 0 and below read as 1, above 5 as 5.
QString ActivityRateLogic::verdictText(int level)
{
    switch (level) {
    case 2: return KRLocalizedString(QStringLiteral("不满意，比较差"));
    case 3: return KRLocalizedString(QStringLiteral("一般，需要改善"));
    case 4: return KRLocalizedString(QStringLiteral("较满意，但仍可改善"));
    case 5: return KRLocalizedString(QStringLiteral("非常满意，无可挑剔"));
    default:
        if (level <= 1)
            return KRLocalizedString(QStringLiteral("非常不满意，各方面都很差"));
        return KRLocalizedString(QStringLiteral("非常满意，无可挑剔"));
    }
}

std::optional<QList<KRImpressionPtr>> ActivityRateLogic::impressionsToSend(const QStringList &selectedTexts)
{
    if (selectedTexts.isEmpty())
        return std::nullopt;
    QList<KRImpressionPtr> impressions;
    for (const QString &text : selectedTexts) {
        auto impression = std::make_shared<KRImpression>();
        impression->content = text;
        // The match is exact, so callers pass the bare tag; a title with a count, such as "体能好 3",
        // would become type 1.
        impression->type = defaultTags().contains(text) ? 0 : 1;
        impressions.append(impression);
    }
    return impressions;
}

ActivityRateLogic::Answer ActivityRateLogic::answerOf(qint32 code)
{
    if (code == 0)
        return Answer::Accepted;
    if (code == kAlreadyRatedCode)
        return Answer::AlreadyRated;
    return Answer::Refused;
}

QString ActivityRateLogic::refusalText(const QString &message)
{
    return message.isEmpty() ? KRLocalizedString(QStringLiteral("提交评价失败")) : message;
}
