/*
 * Decides which screen a team opens in, using the local contact store to tell joined teams from
 * others. Both open functions check the id first, then look for a stored joined record, and fall
 * back to a profile request.
 */
#include "Teams/Services/List/TeamOpening.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/TeamsRoutes.h"

#include <QRegularExpression>

namespace {

// The stored record of a joined team, none otherwise.
KorvaIMTeamInfoPtr teamOpeningJoinedTeam(qint64 teamId)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    // A missing store counts as not joined, so the caller goes on to the profile.
    if (!contacts || !contacts->isTeamOfIdHasBennJoined(teamId))
        return nullptr;
    return contacts->teamInfoByteamId(teamId);
}

} // namespace

namespace TeamOpening {

bool isServerTeamId(qint64 teamId)
{
    return teamId > 0 && teamId != TemporaryTeamId;
}

std::optional<qint64> teamIdOfLinkParameters(const QVariantMap &parameters)
{
    const QString text = parameters.value(QStringLiteral("teamId")).toString();
    // Digits only, no sign, no spaces, at most what a 64-bit id has.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Nineteen digits can still be too large: 9999999999999999999 passes the pattern but does not
    // fit in 64 bits, so ok turns false.
    const qint64 id = text.toLongLong(&ok);
    if (!ok || !isServerTeamId(id))
        return std::nullopt;
    return id;
}

void openTeam(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)
{
    if (!team || !isServerTeamId(team->teamID))
        return;
    // The stored record is passed on instead of the caller's, which may be a copy from a list.
    if (KorvaIMTeamInfoPtr stored = teamOpeningJoinedTeam(team->teamID)) {
        TeamsRoutes::shared().openTeamDetail(from, stored);
        return;
    }
    TeamsRoutes::TeamProfileRequest request;
    request.team = team;
    request.teamId = team->teamID;
    request.title = team->teamName;
    TeamsRoutes::shared().openTeamProfile(from, request);
}

void openTeamWithId(platform::ViewController *from, qint64 teamId)
{
    if (!isServerTeamId(teamId))
        return;
    if (KorvaIMTeamInfoPtr stored = teamOpeningJoinedTeam(teamId)) {
        TeamsRoutes::shared().openTeamDetail(from, stored);
        return;
    }
    // Only the id is known here, so the request carries neither a record nor a title.
    TeamsRoutes::TeamProfileRequest request;
    request.teamId = teamId;
    TeamsRoutes::shared().openTeamProfile(from, request);
}

} // namespace TeamOpening
