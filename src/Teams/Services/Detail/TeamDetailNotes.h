#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QString>

// Posted by the team detail after the team and the personal setting were refreshed from the
// server; the team's chat and the team list listen for it too.
inline const QString kUpdateTeamInfoNote = QStringLiteral("updateTeamInfoNotification");
struct UpdateTeamInfoNote
{
    static const QString &name() { return kUpdateTeamInfoNote; }
    KorvaIMTeamInfoPtr team;
};
