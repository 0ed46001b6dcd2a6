#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QVariantMap>

#include <optional>

namespace platform {
class ViewController;
}

// Opens a team by membership: a team stored as joined opens its detail, any other its
// public profile. Ids from links and codes are outside input and are checked first.
namespace TeamOpening {

// An id that can name a team of the server: above 0 and not the temporary team's.
bool isServerTeamId(qint64 teamId);
// The "teamId" of a link's parameters: a plain decimal number naming a server team, else none.
std::optional<qint64> teamIdOfLinkParameters(const QVariantMap &parameters);

// A team record from a list: the stored record opens the detail when the team is joined,
// else the profile titled with the team's name.
void openTeam(platform::ViewController *from, const KorvaIMTeamInfoPtr &team);
// A team known only by its id; nothing opens for an id that names no server team.
void openTeamWithId(platform::ViewController *from, qint64 teamId);

} // namespace TeamOpening
