#pragma once

#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <QList>
#include <QtGlobal>

class TeamAssistObject;
class TeamMemberOperateCell;

namespace platform {
class ViewController;
}

// The one invitation a row's button sends, shared by the invitation screens.
namespace TeamInvitation {

// Sends the invitation of one user into the team while the screen shows its loading overlay.
// Code 0 turns the row's button into a disabled "已邀请", as long as the row still shows that
// user; any other code shows the reply's message and leaves the button as it was. A reply
// after the screen has gone changes nothing.
void inviteUser(platform::ViewController *screen, TeamAssistObject *assistObject, qint64 teamId, qint64 userId,
                TeamMemberOperateCell *cell);

// The full user record a row shows for a user of any kind: the user itself when it is one,
// else a copy of its fields.
KorvaIMUserInfoPtr userInfoForRow(const KorvaIMBaseUserInfoPtr &user);

// The ids of the team's stored members (parent type 0).
QList<qint64> storedMemberIds(qint64 teamId);

} // namespace TeamInvitation
