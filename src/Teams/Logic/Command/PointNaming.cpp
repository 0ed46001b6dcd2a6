/*
 * Supplies the preset point names and holds typed names to a length limit.
 */
#include "Teams/Logic/Command/PointNaming.h"

#include "Platform/Foundation/Localization.h"

#include <QTextBoundaryFinder>

const QStringList &PointNaming::presetNames()
{
    // Localized once, at the first call, and kept for the rest of the run.
    static const QStringList names{KRLocalizedString(QStringLiteral("集合点")), KRLocalizedString(QStringLiteral("休息点")),
                                   KRLocalizedString(QStringLiteral("危险")), KRLocalizedString(QStringLiteral("下撤点"))};
    return names;
}

QString PointNaming::cutToLength(const QString &text, qint64 maxUnits)
{
    if (maxUnits <= 0 || text.size() <= maxUnits)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(int(maxUnits));
    // For "ab" plus a two-unit emoji and a limit of 3, position 3 falls inside the emoji, so the
    // cut moves back to 2 and leaves "ab".
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype end = finder.position();
    return text.left(end < 0 ? 0 : end);
}

QString PointNaming::tooLongMessage(qint64 maxUnits)
{
    return KRLocalizedString(QStringLiteral("文本最大长度为%ld")).replace(QLatin1String("%ld"), QString::number(maxUnits));
}
