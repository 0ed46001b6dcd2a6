/*
 * Checks a new team's name, cuts text to a length, builds the fields of the creation request and
 * turns the reply into a team record, with no state shared between the steps.
 */
#include "Teams/Logic/List/CreateTeamLogic.h"

#include "Platform/Foundation/Localization.h"

#include <QTextBoundaryFinder>

std::optional<QString> CreateTeamLogic::nameRefusal(const QString &name)
{
    if (name.isEmpty())
        return KRLocalizedString(QStringLiteral("队名不能为空"));
    if (name.size() == 1)
        return KRLocalizedString(QStringLiteral("队名至少两个字"));
    return std::nullopt;
}

QString CreateTeamLogic::cutAtGraphemeBoundary(const QString &text, int limit)
{
    if (limit <= 0)
        return QString();
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The limit may fall inside a character: for "a" plus an emoji of two units and limit 2,
    // position 2 is no boundary, so the finder steps back to 1 and "a" is left.
    finder.setPosition(limit);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype end = finder.position();
    return text.left(end < 0 ? 0 : end);
}

QVariantMap CreateTeamLogic::createInfo(const QString &name, qint64 picId, const std::optional<QString> &description)
{
    QVariantMap info{{QStringLiteral("name"), name}, {QStringLiteral("pic_id"), picId}};
    // An empty description is still sent; only an unset one leaves the key out.
    if (description)
        info.insert(QStringLiteral("desc"), *description);
    return info;
}

KorvaIMTeamInfoPtr CreateTeamLogic::createdTeam(const QVariantMap &reply, qint64 userId)
{
    KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithDictionary(reply);
    TeamPersonalSetting setting;
    setting.teamId = team->teamID;
    setting.userId = userId;
    team->personalSetting = setting;
    return team;
}
