#pragma once

#include "Outings/Services/Records/KRAppraiseInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the outing rating form, without widgets: which impressions are offered, the
// verdict of a star level, what a submission sends and what each answer leads to.
class ActivityRateLogic
{
public:
    static constexpr int kMaxServerImpressions = 10;
    static constexpr int kTagRows = 3;
    static constexpr int kTagRowsWithOwnTag = 4;
    static constexpr int kOwnImpressionMaxLength = 12;
    static constexpr int kCommentMaxLength = 500;
    static constexpr qint32 kAlreadyRatedCode = 13028;
    static constexpr double kCloseDelaySeconds = 1.5;

    // "体能好" … "低调随和", in this order.
    static const QStringList &defaultTags();
    // The server's first ten impressions, then each default tag none of them already names.
    static QList<KRImpressionPtr> offeredImpressions(const std::optional<QList<KRImpressionPtr>> &fromServer);
    // A tag's text: the impression, and its count when that is not 0.
    static QString tagTitle(const KRImpression &impression);

    // The star level of a fraction of the five stars.
    static int levelOfFraction(double fraction);
    static QString verdictText(int level);

    // One impression per selected text, in the order of selection; a default tag's text is of
    // type 0, the user's own of type 1. None when nothing is selected.
    static std::optional<QList<KRImpressionPtr>> impressionsToSend(const QStringList &selectedTexts);

    // What the screen does with the rating's answer.
    enum class Answer { Accepted = 0, AlreadyRated = 1, Refused = 2 };
    static Answer answerOf(qint32 code);
    // The text shown for a refused or already-given rating.
    static QString refusalText(const QString &message);
};
